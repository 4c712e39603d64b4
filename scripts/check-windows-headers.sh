#!/usr/bin/env bash
# Compiles the engine (Common, Files, Render, Gs), the window UI, the setup
# application and the tools against the real Win32 headers of mingw-w64,
# syntax only, so that code which strays from the Win32 API (a
# platform-private header, a POSIX call) is caught at once on Linux. The
# generated lexer and grammar come from the build tree. libpng has no
# mingw-w64 package: its headers come from the host.
# Files named *_posix.cpp are the POSIX side of a piece chosen per system in
# CMake, and are left out.
# Usage: check-windows-headers.sh BUILD-DIR [COMPILER]
# Exits 77 (skipped) when the compiler is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: check-windows-headers.sh BUILD-DIR [COMPILER]}" && pwd)"
cxx="${2:-x86_64-w64-mingw32-g++}"
command -v "$cxx" >/dev/null || { echo "check-windows-headers: $cxx is missing, check skipped"; exit 77; }
cd "$root"
sources=(Engine/Common/*.cpp Engine/Files/*.cpp Engine/Render/*.cpp Engine/Gs/*.cpp Setup/Wui/*.cpp Setup/*.cpp Setup/pictures/*.cpp tools/*/*.cpp
         "$build"/include/engine_gs.generated/Engine/Gs/gsparser.cpp "$build"/Engine/Gs/gslexer.cpp)
kept=()
for f in "${sources[@]}"; do [[ "$f" == *_posix.cpp ]] || kept+=("$f"); done
sources=("${kept[@]}")
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -I"$root" -I"$build/include/engine_gs.generated" -I/usr/include/libpng16)
printf '%s\0' "${sources[@]}" | xargs -0 -n1 -P"$(nproc)" "$cxx" "${flags[@]}"
echo "check-windows-headers: ${#sources[@]} files compile against mingw-w64's <windows.h>"
