#!/usr/bin/env bash
# Runs every libFuzzer harness of a sanitizer build for a while and prints how many inputs each ran.
#   scripts/fuzz.sh [--seconds N] [--runs N] [BUILD_DIR]     (default: 5 seconds each, build-asan)
# CI runs a few seconds each; a long run (scripts/fuzz.sh --runs 1000000) is for a developer's machine.
# Inputs are mutated from the committed seeds in fuzz/corpus/NAME into a scratch folder, so the committed
# corpus never changes; a crash leaves its input as crash-* in the current folder and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=5
runs=-1
build=build-asan
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; seconds=0; shift 2 ;;
    *) build=$1; shift ;;
  esac
done
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
scratch=$(mktemp -d /tmp/citydrive-fuzz-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
status=0
for harness in "$build"/fuzz/fuzz_*; do
  name=$(basename "$harness")
  mkdir -p "$scratch/$name"
  args=(-max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
  if [ "$runs" -ge 0 ]; then args+=(-runs="$runs"); else args+=(-max_total_time="$seconds"); fi
  log="$scratch/$name.log"
  if "$harness" "${args[@]}" "$scratch/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
    echo "fuzz: $name: $(grep -o 'number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*') inputs, no crash"
  else
    echo "fuzz: $name FAILED"
    grep -E "ERROR|SUMMARY|Test unit written|==[0-9]+==" "$log" | head -20
    status=1
  fi
done
exit $status
