#!/usr/bin/env bash
# Builds everything and runs every test: first the Windows programs and their
# unit tests with mingw-w64 into build-win/ (scripts/build-windows.sh), then
# the Linux build with AddressSanitizer and UndefinedBehaviorSanitizer into
# build/. ctest runs the Windows tests under Wine, then the Linux tests, among
# which the ones that run the Windows programs from build-win/ under Wine.
#   scripts/test.sh [--linux] [CTEST ARGUMENTS...]
# --linux builds and runs the Linux half only, for quick iteration: the Wine
# tests of the Linux build then run against whatever build-win/ holds, or
# skip when it holds nothing. Other arguments go to both ctest runs (-R Log).
set -euo pipefail
cd "$(dirname "$0")/.."
linux_only=false
if [ "${1:-}" = "--linux" ]; then
  linux_only=true
  shift
fi
scripts/install-deps.sh test
$linux_only || scripts/build-windows.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DD9_SANITIZE=ON >/dev/null
cmake --build build
status=0
$linux_only || ctest --test-dir build-win --output-on-failure -j"$(nproc)" "$@" || status=1
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@" || status=1
exit $status
