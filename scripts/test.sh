#!/usr/bin/env bash
# Builds everything and runs every test: first the Windows programs and their
# unit tests with mingw-w64 into build-win/ (scripts/build-windows.sh), then
# the Linux build with AddressSanitizer and UndefinedBehaviorSanitizer into
# build/. ctest runs the Windows tests under Wine, then the Linux tests, among
# which the ones that run the Windows programs from build-win/ under Wine.
# Extra arguments go to both ctest runs (e.g. -R Log).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/build-windows.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DD9_SANITIZE=ON >/dev/null
cmake --build build
status=0
ctest --test-dir build-win --output-on-failure -j"$(nproc)" "$@" || status=1
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@" || status=1
exit $status
