#!/usr/bin/env bash
# Builds a libFuzzer target with clang in build-fuzz/ and runs it for a while
# with one job. Usage: fuzz.sh NAME SECONDS [libFuzzer options...]
# The corpus lives in build-fuzz/corpus-NAME and is seeded on the first run
# (fuzz/seed-NAME.sh, when there is one); fuzz/NAME.dict, when there is one,
# is the fuzzer's dictionary.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: fuzz.sh NAME SECONDS [libFuzzer options...]" >&2; exit 2; }
name=$1 seconds=$2
shift 2
scripts/install-deps.sh fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DD9_SANITIZE=ON -DD9_FUZZ=ON >/dev/null
cmake --build build-fuzz --target "fuzz_$name"
# Absolute paths: a target may change its current folder while it runs.
corpus=$PWD/build-fuzz/corpus-$name
mkdir -p "$corpus"
if [ -z "$(ls -A "$corpus")" ] && [ -x "fuzz/seed-$name.sh" ]; then
  "fuzz/seed-$name.sh" "$corpus"
fi
dict=()
[ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
exec "build-fuzz/bin/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=256 \
  -artifact_prefix="$PWD/build-fuzz/$name-" "${dict[@]}" "$@" "$corpus"
