#!/usr/bin/env bash
# Draws the GDI scenes of gdi_scenes.cpp through real Win32 (mingw-w64 build
# run under Wine on a virtual display) and through the platform layer, and
# reports per scene how many pixels differ and where.
# Needs the Debian packages g++-mingw-w64-x86-64, wine and xvfb.
# Usage: compare.sh PATH-TO-LINUX-gdi_scenes [--show]
# Exits 77 (skipped) when a tool is missing, 1 when pixels differ beyond the
# accepted differences.
set -euo pipefail
for tool in x86_64-w64-mingw32-g++ wine xvfb-run python3; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing, comparison skipped"; exit 77; }
done
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
linux="${1:?usage: compare.sh build-release/bin/gdi_scenes [--show]}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
x86_64-w64-mingw32-g++ -std=c++20 -O2 -I"$root" "$here/gdi_scenes.cpp" -static -lgdi32 -lmsimg32 -o "$work/gdi_scenes.exe"
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-gdi-compare}" WINEDEBUG=-all
xvfb-run -a wine "$work/gdi_scenes.exe" | tr -d '\r' > "$work/wine.txt" || true
[ -s "$work/wine.txt" ] || { echo "compare.sh: Wine drew nothing, comparison skipped"; exit 77; }
"$linux" > "$work/linux.txt"
python3 "$here/compare.py" "$work/wine.txt" "$work/linux.txt" "${2:-}"
