#!/usr/bin/env bash
# Runs every benchmark executable found under the given folder.
set -euo pipefail
dir="$1"
found=0
for exe in $(find "$dir" -maxdepth 2 -type f -executable -name 'bench_*' | sort); do
  found=1
  echo "== $exe"
  "$exe" --benchmark_counters_tabular=true
done
[ "$found" -eq 1 ] || echo "No benchmarks built."
