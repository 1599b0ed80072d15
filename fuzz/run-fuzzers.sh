#!/usr/bin/env bash
# Runs every fuzz target of a -DGLIMMERLY_FUZZ=ON build for SECONDS each.
#   fuzz/run-fuzzers.sh BUILD_DIR [SECONDS]
# Each target keeps its corpus in BUILD_DIR/fuzz/corpus/<name> and starts from
# the seeds in fuzz/corpus/<name> and those fuzz-seeds writes, when there are any.
# TARGETS (a space-separated list of names) runs only those. Findings (crash, leak,
# time-out, sanitizer report) land in BUILD_DIR/fuzz and end the run with a
# non-zero status.
set -uo pipefail
build=${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)

# The seeds the program's own writers make, beside the ones kept in fuzz/corpus.
made=$(mktemp -d "$build/fuzz/seeds.XXXXXX")
trap 'rm -rf "$made"' EXIT
if [ -x "$build/fuzz/fuzz-seeds" ]; then
  "$build/fuzz/fuzz-seeds" "$made" || { echo "!! fuzz-seeds failed" >&2; exit 1; }
fi

status=0
found=0
for target in "$build"/fuzz/*-fuzz; do
  [ -x "$target" ] || continue
  found=1
  name=$(basename "$target")
  if [ -n "${TARGETS:-}" ] && [[ " $TARGETS " != *" $name "* ]]; then continue; fi
  corpus="$build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  args=(-max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 -print_final_stats=1
        -artifact_prefix="$build/fuzz/$name-")
  for dict in "$here"/*/"$name".dict; do
    [ -f "$dict" ] && args+=(-dict="$dict")
  done
  seeds=()
  [ -d "$here/corpus/$name" ] && seeds+=("$here/corpus/$name")
  [ -d "$made/$name" ] && seeds+=("$made/$name")
  echo "== $name for ${seconds}s"
  if ! "$target" "${args[@]}" "$corpus" "${seeds[@]}"; then
    echo "!! $name found a problem; see $build/fuzz"
    status=1
  fi
done
[ "$found" = 1 ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }
exit "$status"
