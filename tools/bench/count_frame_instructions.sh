#!/usr/bin/env bash
# Counts the instructions a frame benchmark's frames cost, on the main thread and on the software
# rasteriser's threads, with callgrind. Unlike the wall clock, the counts repeat exactly from run to run
# whatever else the machine is doing, so they show changes smaller than a shared host's noise.
#   tools/bench/count_frame_instructions.sh BENCHMARK_REGEX [build-dir]
# e.g. tools/bench/count_frame_instructions.sh StreetLevel   (takes a few minutes: callgrind is slow)
set -euo pipefail
filter=${1:?benchmark name or regex, e.g. StreetLevel}
build=${2:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes --callgrind-out-file="$out/cg" \
    "$build/citydrive_bench" --benchmark_filter="$filter" >"$out/log" 2>&1 || { cat "$out/log"; exit 1; }
frames=$(grep -o 'callgrind measured frames: [0-9]*' "$out/log" | awk '{s += $4} END {print s + 0}')
[ "$frames" -gt 0 ] || { echo "no measured frames (was the benchmark skipped?)"; cat "$out/log"; exit 1; }
total() { callgrind_annotate "$1" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1 + 0}'; }
main=0 others=0
for f in "$out"/cg-*; do
    n=$(total "$f")
    n=${n:-0}
    # Thread 1 is the main thread; the others doing work in the measured frames are the raster threads.
    if [[ $f == *-01 ]]; then main=$n; else others=$((others + n)); fi
done
echo "$filter: $frames frames; per frame: main thread $((main / frames / 1000))k instructions," \
     "raster threads $((others / frames / 1000))k"
