#!/usr/bin/env bash
# Runs every benchmark binary of a bench build: run-benchmarks.sh <build folder>
set -euo pipefail
build="${1:?usage: run-benchmarks.sh <build folder>}"
status=0
found=0
for b in "$build"/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true || status=1
done
[ "$found" = 1 ] || { echo "no benchmarks in $build/bench" >&2; exit 1; }
exit "$status"
