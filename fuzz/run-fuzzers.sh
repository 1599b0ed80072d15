#!/bin/sh
# Runs every fuzz target of a fuzz build for a while.
#   fuzz/run-fuzzers.sh BUILD_DIR SECONDS
# Each target keeps its corpus in BUILD_DIR/fuzz-corpus/<target> and starts
# from the seeds in fuzz/corpus/<target> when there are any. Findings (crash,
# leak, time-out, sanitizer report) land in BUILD_DIR/fuzz-findings and end
# the run with a non-zero status.
set -u
build=${1:?usage: run-fuzzers.sh BUILD_DIR SECONDS}
seconds=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
findings="$build/fuzz-findings"
mkdir -p "$findings"

status=0
found=0
for target in "$build"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  seeds=""
  [ -d "$here/corpus/$name" ] && seeds="$here/corpus/$name"
  found=$((found + 1))
  echo "== $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$findings/$name-" "$corpus" $seeds; then
    echo "!! $name found a problem; see $findings"
    status=1
  fi
done
if [ "$found" -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz" >&2
  exit 1
fi
exit $status
