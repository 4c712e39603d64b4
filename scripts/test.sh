#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build/ and runs every test. Extra arguments go to ctest (e.g. -R Log).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DD9_SANITIZE=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
