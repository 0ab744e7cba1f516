#!/bin/sh
# Runs the benchmarks and prints one summary line per measure.
set -e
build=$1
"$build/bin/zrn_bench" --benchmark_min_time=0.2
"$(dirname "$0")/idle-cpu.sh" "$build"
