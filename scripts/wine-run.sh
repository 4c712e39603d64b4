#!/usr/bin/env bash
# Runs a Windows console program under Wine, quietly, in the private Wine
# prefix of build-win/ (created on first use). No display is needed.
#   wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$root/build-win/wineprefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
