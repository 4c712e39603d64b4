#!/usr/bin/env bash
# Builds the Windows programs with mingw-w64 into build-win/: bin/gs.exe,
# bin/pak.exe and the unit-test executables, which ctest runs under Wine.
#   scripts/build-windows.sh [TARGET...]
# libpng comes from Debian's libpng1.6 source package (deb-src entries are
# added by scripts/install-deps.sh windows), unpacked with its Debian patches
# and built once with the same toolchain into build-win/deps/; zlib is Debian's
# libz-mingw-w64-dev, linked statically like the rest. flex and bison run on
# the host. Nothing is downloaded from anywhere but Debian's archive.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh windows
build="$root/build-win"
deps="$build/deps"
toolchain="$root/cmake/mingw-w64.cmake"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

if [ ! -f "$deps/lib/libpng16.a" ]; then
  src="$deps/src"
  rm -rf "$src" && mkdir -p "$src"
  # The newest source version the archive still serves: a security update's
  # sources may already be gone from a mirror that lists them.
  fetched=false
  for version in $(apt-cache showsrc libpng1.6 | awk '/^Version:/ {print $2}' | sort -Vr); do
    if (cd "$src" && apt-get source -qq --download-only "libpng1.6=$version" >/dev/null 2>&1); then
      fetched=true
      break
    fi
  done
  $fetched || { echo "build-windows: libpng1.6 sources not found in Debian's archive" >&2; exit 1; }
  (cd "$src" && dpkg-source -q -x ./*.dsc libpng)
  cmake -S "$src/libpng" -B "$src/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        "${launcher[@]}" -DCMAKE_INSTALL_PREFIX="$deps" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON >/dev/null
  cmake --build "$src/build" --target install >/dev/null
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      -DPNG_LIBRARY="$deps/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$deps/include" \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-run.sh" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$build" --target "$@"
else
  cmake --build "$build"
fi
