#!/usr/bin/env bash
# Opens the setup program on the demo game. Installs what is missing, builds
# the program and the demo game without sanitizers in build-run/, copies both
# into a fresh folder there (build-run/game) and starts the setup program in
# it: in a window on the display when one works, otherwise under Xvfb, where
# a screenshot of the first page is saved, its path printed, and the program
# closed again.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-run"
game="$build/game"

scripts/install-deps.sh run
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DD9_SANITIZE=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target setup demo_game

rm -rf "$game"
cp -r "$build/demo" "$game"
cp "$build/bin/setup" "$game/setup"
cd "$game"

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  echo "run-demo: the setup program of the demo game, in $game"
  exec ./setup
fi

# No display that works: a virtual one, just for the first page.
number=$((90 + RANDOM % 100))
while [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
export DISPLAY=":$number"
echo "run-demo: no display; running under Xvfb on $DISPLAY"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
./setup &
setup=$!
cleanup() {
  kill "$setup" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

window=""
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name '^Tumblekit Setup$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "run-demo: the setup window did not appear" >&2
  exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$window")"
shot="$build/setup-first-page.png"
xwd -root -silent | xwdtopnm 2>/dev/null | pamcut -left "$X" -top "$Y" -width "$WIDTH" -height "$HEIGHT" | pnmtopng >"$shot"
echo "run-demo: screenshot of the first page: $shot"

# The exit button closes the program.
xdotool mousemove --sync $((X + 120)) $((Y + 242)) click 1
for _ in $(seq 100); do
  kill -0 "$setup" 2>/dev/null || break
  sleep 0.1
done
