#!/usr/bin/env bash
# Builds an optimised tree in build-release/ and runs the benchmarks.
# Extra arguments go to every Google Benchmark binary (e.g. --benchmark_filter=Mem).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh bench
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release
for b in build-release/bin/bench_*; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
echo "== DO9 beside Lua 5.4"
bench/do9_vs_lua.sh build-release/bin/gs
