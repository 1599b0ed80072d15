#!/usr/bin/env bash
# Runs every benchmark program of a -DGLIMMERLY_BENCH=ON build, then every
# whole-process comparison (bench/<area>/compare-*.sh BUILD_DIR).
#   bench/run-benchmarks.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: run-benchmarks.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)

status=0
for program in "$build"/bench/*-bench; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" --benchmark_counters_tabular=true || status=1
done
for script in "$here"/*/compare-*.sh; do
  [ -x "$script" ] || continue
  echo "== $(basename "$(dirname "$script")")/$(basename "$script")"
  "$script" "$build" || status=1
done
exit "$status"
