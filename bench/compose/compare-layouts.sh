#!/usr/bin/env bash
# Whole frames of the three layouts for a 3840 x 2160 screen from a
# 6000 x 4000 JPEG, each frame timed by glimmerly-compose itself: Normal
# (shadow on the background colour), and four-up sets and piles of four
# frames with shadows, a mask and a tiled background. Prints the median
# milliseconds per frame of each and its ratio to the Normal frame.
#   bench/compose/compare-layouts.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: compare-layouts.sh BUILD_DIR [RUNS]}
runs=${2:-5}
bin="$build/bench"
photo=$bin/bench-photo-6000x4000.jpg
mask=$bin/bench-mask-1200x900.jpg
tile=$bin/bench-tile-512.jpg
[ -f "$photo" ] || "$bin/glimmerly-bench-photo" "$photo" 6000 4000
[ -f "$mask" ] || "$bin/glimmerly-bench-photo" --mask "$mask" 1200 900
[ -f "$tile" ] || "$bin/glimmerly-bench-photo" --tile "$tile" 512 512
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compose() { "$bin/glimmerly-compose" --screen 3840x2160 --time "$@" "$photo" | awk '/^frame/ {print $3}'; }
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

compose >/dev/null  # warm the file cache
for ((i = 0; i < runs; i++)); do
  compose >>"$work/normal"
  compose --layout fourup --frames 4 --mask "$mask" --background "$tile" >>"$work/fourup"
  compose --layout stack --frames 4 --mask "$mask" --background "$tile" >>"$work/stack"
done
n=$(median <"$work/normal")
for layout in normal fourup stack; do
  m=$(median <"$work/$layout")
  awk -v l="$layout" -v m="$m" -v n="$n" 'BEGIN { printf "%-7s median %6.1f ms per frame, %.2f x the Normal frame\n", l, m, m / n }'
done
