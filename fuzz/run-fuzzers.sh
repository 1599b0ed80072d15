#!/usr/bin/env bash
# Runs every fuzz target of a -DGLIMMERLY_FUZZ=ON build for SECONDS each,
# keeping each target's corpus in BUILD_DIR/fuzz/corpus/<name>.
#   fuzz/run-fuzzers.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)

status=0
for target in "$build"/fuzz/*-fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  args=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/fuzz/$name-")
  for dict in "$here"/*/"$name".dict; do
    [ -f "$dict" ] && args+=(-dict="$dict")
  done
  echo "== $name for ${seconds}s"
  "$target" "${args[@]}" "$corpus" || status=1
done
exit $status
