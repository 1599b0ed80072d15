#!/usr/bin/env bash
# Resident memory of whole processes showing large photos at 1920 x 1080
# under Xvfb, a new photo every 2 seconds: the show, an earlier build of it
# when one is given, and feh (a measuring stick) on the same photos; then
# the show over the desktop's own wallpapers (plasma-workspace-wallpapers),
# all of them in name order, then seven of them in turn.
# Each line is one run: the peak (the kernel's high-water mark), the memory
# after the first minute and at the end, and the trend after the first
# minute (least squares over a sample every 2 seconds).
#   bench/show/memory-mix.sh BUILD_DIR [MINUTES] [RUNS] [EARLIER_GLIMMERLY]
# BUILD_DIR is a -DGLIMMERLY_BENCH=ON build. The photos are made once, by
# vips and ImageMagick, into BUILD_DIR/bench/memory-mix: 8000 x 6000 (48 MP)
# baseline and progressive JPEGs, a 12000 x 3000 panorama, 5120 x 2880
# wallpapers in JPEG and PNG, and a 16-bit PNG.
set -euo pipefail
build=${1:?usage: memory-mix.sh BUILD_DIR [MINUTES] [RUNS] [EARLIER_GLIMMERLY]}
minutes=${2:-10}
runs=${3:-3}
earlier=${4:-}
bench=$build/bench
photos=$bench/memory-mix
wallpapers=/usr/share/wallpapers

# A photo-like picture of w x h (soft colour fields with grain), made by vips.
photo() {  # photo FILE W H SEED [SAVE-OPTIONS]
  local out=$1 w=$2 h=$3 seed=$4 options=${5:-} tmp
  tmp=$(mktemp -d)
  for band in 1 2 3; do
    vips perlin "$tmp/$band.v" "$w" "$h" --cell-size $((w / 6)) --uchar --seed $((seed * 3 + band))
  done
  vips bandjoin "$tmp/1.v $tmp/2.v $tmp/3.v" "$tmp/rgb.v"
  vips gaussnoise "$tmp/grain.v" "$w" "$h" --sigma 5 --mean 0
  vips add "$tmp/rgb.v" "$tmp/grain.v" "$tmp/sum.v"
  vips cast "$tmp/sum.v" "$out$options" uchar
  rm -r "$tmp"
}

if [ ! -f "$photos/done" ]; then
  mkdir -p "$photos"
  photo "$photos/a-48mp.jpg" 8000 6000 1 "[Q=90]"
  photo "$photos/b-48mp-progressive.jpg" 8000 6000 2 "[Q=90,interlace]"
  photo "$photos/c-48mp.jpg" 6000 8000 3 "[Q=90]"
  photo "$photos/d-48mp-progressive.jpg" 6000 8000 4 "[Q=90,interlace]"
  photo "$photos/e-panorama.jpg" 12000 3000 5 "[Q=90]"
  photo "$photos/f-wallpaper.jpg" 5120 2880 6 "[Q=90]"
  photo "$photos/g-wallpaper.png" 5120 2880 7
  photo "$photos/h.png" 5120 2880 8
  convert "$photos/h.png" -depth 16 "$photos/h-deep16.png"
  rm "$photos/h.png"
  touch "$photos/done"
fi

show() { "$bench/show-process-bench" --only=memory --memory-minutes="$minutes" "$@"; }
for run in $(seq "$runs"); do
  echo "== run $run of $runs"
  echo -n "glimmerly: " && show --photos="$photos"
  if [ -n "$earlier" ]; then echo -n "earlier glimmerly: " && show --photos="$photos" --program="$earlier"; fi
  echo -n "feh: " && show --photos="$photos" --peer="feh --fullscreen --hide-pointer --slideshow-delay 2"
done
if [ -d "$wallpapers" ]; then
  for run in $(seq "$runs"); do
    echo -n "glimmerly, wallpapers: " && show --photos="$wallpapers"
    if [ -n "$earlier" ]; then echo -n "earlier glimmerly, wallpapers: " && show --photos="$wallpapers" --program="$earlier"; fi
  done
  # Seven of them in turn, so that the progressive ones (Autumn, and Flow's
  # 5120 x 2880) and a portrait to scroll come back every few photos.
  turns=$bench/memory-mix-turns
  if [ ! -d "$turns" ]; then
    mkdir -p "$turns"
    for f in Altai/contents/images/5120x2880.png Autumn/contents/images/2560x1600.jpg \
      Flow/contents/images/5120x2880.jpg Honeywave/contents/images/5120x2880.jpg \
      Kay/contents/images/1080x1920.png Kay/contents/images/5120x2880.png Kite/contents/images/2560x1600.jpg; do
      if [ -f "$wallpapers/$f" ]; then ln -s "$wallpapers/$f" "$turns/$(echo "$f" | tr / -)"; fi
    done
  fi
  for run in $(seq "$runs"); do
    echo -n "glimmerly, seven wallpapers in turn: " && show --photos="$turns"
    if [ -n "$earlier" ]; then echo -n "earlier glimmerly, seven wallpapers in turn: " && show --photos="$turns" --program="$earlier"; fi
  done
fi
