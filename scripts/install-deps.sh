#!/usr/bin/env bash
# Installs the Debian packages that a command of this project needs, skipping
# what is already there. Usage: install-deps.sh [build|test|bench|fuzz|run|windows|all]...
# The windows set (and the test set, which holds it) also enables Debian's
# source packages for the configured suites: scripts/build-windows.sh builds
# libpng from its Debian source.
set -euo pipefail

build=(cmake ninja-build g++ flex bison pkg-config zlib1g-dev libpng-dev
       libfreetype-dev libfontconfig-dev libx11-dev libxext-dev fonts-liberation)
windows=(g++-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64 xvfb dpkg-dev)
# The tests include the Windows build and its tests under Wine.
test=(googletest libgtest-dev xvfb xdotool unzip zip "${windows[@]}")
bench=(libbenchmark-dev hyperfine lua5.4 unzip zip valgrind python3)
fuzz=(clang libclang-rt-14-dev zip)
# Without a display, run-demo.sh opens the program under Xvfb and takes a
# screenshot of it.
run=(xvfb xdotool x11-apps netpbm)

wanted=()
for what in "${@:-build}"; do
  case "$what" in
    build) wanted+=("${build[@]}") ;;
    run)   wanted+=("${build[@]}" "${run[@]}") ;;
    test)  wanted+=("${build[@]}" "${test[@]}") ;;
    bench) wanted+=("${build[@]}" "${bench[@]}") ;;
    fuzz)  wanted+=("${build[@]}" "${fuzz[@]}") ;;
    windows) wanted+=("${build[@]}" "${windows[@]}") ;;
    all)   wanted+=("${build[@]}" "${test[@]}" "${bench[@]}" "${fuzz[@]}" "${run[@]}" "${windows[@]}") ;;
    *) echo "install-deps: unknown set '$what'" >&2; exit 2 ;;
  esac
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
refresh=false
sources=/etc/apt/sources.list.d/debian.sources
sources_src=/etc/apt/sources.list.d/debian-src.sources
if [[ " ${wanted[*]} " == *" wine64 "* && -f "$sources" && ! -f "$sources_src" ]]; then
  sed 's/^Types: deb$/Types: deb-src/' "$sources" | $sudo tee "$sources_src" >/dev/null
  refresh=true
fi

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  if $refresh; then $sudo apt-get update -qq; fi
  exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
