#!/usr/bin/env bash
# The start of a show over one image list of 1,000,000 local entries against
# a list of one, as whole processes (`glimmerly /s` at 1920 x 1080 on a
# private Xvfb): the time from the process start to the start panel's splash
# on screen, to the first photo whole on screen, and the resident memory at
# that moment. The list names 970 hard links to four flat grey JPEGs, so
# that the screen's centre tells when the first photo is there.
#   bench/show/compare-biglist.sh BUILD_DIR [ROUNDS] [BEFORE_PROGRAM]
# BEFORE_PROGRAM, another build of glimmerly, runs in the same rounds
# (interleaved) and gives the "before" rows. Prints medians.
set -euo pipefail
build=${1:?usage: compare-biglist.sh BUILD_DIR [ROUNDS] [BEFORE_PROGRAM]}
rounds=${2:-5}
before=${3:-}
command -v Xvfb >/dev/null || { echo "Xvfb is missing (Debian xvfb)"; exit 1; }
args=(--only=biglist "--rounds=$rounds")
[ -n "$before" ] && args+=("--before=$before")
exec "$build/bench/show-process-bench" "${args[@]}"
