#!/usr/bin/env bash
# Whole processes side by side: glimmerly-compose composing a Normal frame
# (load, orient, size, shadow, paste on the background colour) against
# vipsthumbnail making the same size, and against the decode alone at the
# size our decode uses (djpeg at the same reduction, or libpng for a PNG),
# over a matrix of pictures and two screens. Runs are interleaved and the
# medians taken, since the machine is shared; peak memory is one run's.
# BEFORE=PATH adds another glimmerly-compose (an earlier build) to the runs.
#   bench/compose/compare-vipsthumbnail.sh BUILD_DIR [RUNS]
# Prints a Markdown table (for bench/README.md).
set -euo pipefail
build=${1:?usage: compare-vipsthumbnail.sh BUILD_DIR [RUNS]}
runs=${2:-9}
bin="$build/bench"
for tool in vipsthumbnail djpeg; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian libvips-tools, libjpeg-turbo-progs)"; exit 1; }
done
pictures="$bin/matrix"
mkdir -p "$pictures"
make_picture() {  # NAME KIND WIDTH HEIGHT
  [ -f "$pictures/$1" ] || "$bin/glimmerly-bench-photo" $2 "$pictures/$1" "$3" "$4"
}
make_picture progressive-5120x2880.jpg --progressive 5120 2880
make_picture baseline-5120x2880.jpg "" 5120 2880
make_picture noisy-6000x4000.jpg --noisy 6000 4000
make_picture photo-6000x4000.png "" 6000 4000
make_picture deep-photo-6000x4000.png --deep 6000 4000
make_picture palette-photo-6000x4000.png --palette 6000 4000
make_picture panorama-12000x2000.jpg "" 12000 2000
work=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$work"' EXIT

ms() { local a b; a=$(date +%s%N); "$@" >/dev/null 2>&1; b=$(date +%s%N); echo $(( (b - a) / 1000000 )); }
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

before=${BEFORE:-}
echo "| picture | screen | frame | decoded at |${before:+ before |} glimmerly-compose | vipsthumbnail | ratio |" \
     "decode alone | ratio | peak MB (${before:+before / }ours / vips) |"
echo "|---|---|---|---|${before:+---:|}---:|---:|---:|---:|---:|---|"
for picture in progressive-5120x2880.jpg baseline-5120x2880.jpg noisy-6000x4000.jpg photo-6000x4000.png \
               deep-photo-6000x4000.png palette-photo-6000x4000.png panorama-12000x2000.jpg; do
  file="$pictures/$picture"
  stored=${picture##*-}; stored=${stored%.*}
  sw=${stored%x*}; sh=${stored#*x}
  for screen in 1920x1080 3840x2160; do
    # The size we make (the same for vipsthumbnail), and the size our decode
    # works at: the largest of libjpeg's reductions that still covers it.
    size=$("$bin/glimmerly-compose" --verbose --screen "$screen" "$file" | sed -n 's/.*image \([0-9]*x[0-9]*\) .*/\1/p')
    w=${size%x*}; h=${size#*x}
    ours=("$bin/glimmerly-compose" --screen "$screen" "$file")
    theirs=(vipsthumbnail "$file" --size "${w}x${h}" -o "$work/thumb.v")
    if [ "${picture##*.}" = png ]; then
      used="whole"
      floor=("$bin/glimmerly-png-decode" "$file")
    else
      d=1
      for r in 8 4 2; do
        if (( (sw + r - 1) / r >= w && (sh + r - 1) / r >= h )); then d=$r; break; fi
      done
      used="1/$d"
      floor=(djpeg -scale "1/$d" -outfile /dev/null "$file")
    fi
    earlier=("${before:-true}" --screen "$screen" "$file")
    "${ours[@]}" >/dev/null && "${theirs[@]}" && "${floor[@]}" >/dev/null  # warm the file cache
    : >"$work/o"; : >"$work/t"; : >"$work/f"; : >"$work/b"
    for ((i = 0; i < runs; i++)); do
      [ -z "$before" ] || ms "${earlier[@]}" >>"$work/b"
      ms "${ours[@]}" >>"$work/o"
      ms "${theirs[@]}" >>"$work/t"
      ms "${floor[@]}" >>"$work/f"
    done
    o=$(median <"$work/o"); t=$(median <"$work/t"); f=$(median <"$work/f")
    po=$(( $(peak "${ours[@]}") / 1024 )); pt=$(( $(peak "${theirs[@]}") / 1024 ))
    b=""; pb=""
    if [ -n "$before" ]; then b="$(median <"$work/b") ms |"; pb="$(( $(peak "${earlier[@]}") / 1024 )) / "; fi
    awk -v p="$picture" -v s="$screen" -v z="$size" -v u="$used" -v o="$o" -v t="$t" -v f="$f" -v po="$po" -v pt="$pt" \
      -v b="$b" -v pb="$pb" \
      'BEGIN { printf "| %s | %s | %s | %s |%s %d ms | %d ms | %.2f | %d ms | %.2f | %s%d / %d |\n", p, s, z, u, (b == "" ? "" : " " b), o, t, o / t, f, o / f, pb, po, pt }'
  done
done
