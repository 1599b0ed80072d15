#!/usr/bin/env bash
# Loads, orients and sizes a 6000 x 4000 JPEG for a 3840 x 2160 screen with
# glimmerly-compose and makes the same size with vipsthumbnail, alternating
# runs, and prints their median wall times, the ratio, and peak memory.
#   bench/compose/compare-vipsthumbnail.sh BUILD_DIR [RUNS] [IMAGE]
set -euo pipefail
build=${1:?usage: compare-vipsthumbnail.sh BUILD_DIR [RUNS] [IMAGE]}
runs=${2:-9}
bin="$build/bench"
photo=${3:-$bin/bench-photo-6000x4000.jpg}
command -v vipsthumbnail >/dev/null || { echo "vipsthumbnail is missing (Debian libvips-tools)"; exit 1; }
[ -f "$photo" ] || "$bin/glimmerly-bench-photo" "$photo" 6000 4000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ours=("$bin/glimmerly-compose" --screen 3840x2160 "$photo")
theirs=(vipsthumbnail "$photo" --size 3840x2160 -o "$work/thumb.v")

ms() { local a b; a=$(date +%s%N); "$@" >/dev/null; b=$(date +%s%N); echo $(( (b - a) / 1000000 )); }
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

"${ours[@]}" && "${theirs[@]}"  # warm the file cache
: >"$work/ours" ; : >"$work/theirs"
for ((i = 0; i < runs; i++)); do
  ms "${ours[@]}" >>"$work/ours"
  ms "${theirs[@]}" >>"$work/theirs"
done
o=$(median <"$work/ours")
t=$(median <"$work/theirs")
echo "glimmerly-compose median ${o} ms, vipsthumbnail median ${t} ms over $runs runs"
awk -v o="$o" -v t="$t" 'BEGIN { printf "ratio glimmerly-compose / vipsthumbnail = %.2f\n", o / t }'
if [ -x /usr/bin/time ]; then
  peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
  echo "peak memory: glimmerly-compose $(( $(peak "${ours[@]}") / 1024 )) MiB," \
       "vipsthumbnail $(( $(peak "${theirs[@]}") / 1024 )) MiB"
fi
