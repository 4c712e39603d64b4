#!/usr/bin/env bash
# Start-up benchmark: the time from starting the setup program to its first
# painted window, and its peak memory (max RSS), beside the floor - a bare
# Xlib program that opens and paints a window of the same size - in the same
# run, round by round, under Xvfb. Prints each round, the medians and the
# ratio of the medians (goal: at most 3), also of the processor time each
# used, which a busy machine disturbs less than the wall time.
#
#     bench/setup_startup.sh [BUILD] [ROUNDS]
#
# BUILD (default build-bench) is configured without sanitizers and built; the
# setup program runs in a fresh copy of the demo game (BUILD/demo). Another
# program can stand in for it: SETUP_PROGRAM (its path), SETUP_ARGS (its
# arguments) and SETUP_SIZE (its window's size, default 240x315).
# The bench folder, and with it the observer and the floor, is built where
# Google Benchmark is installed (scripts/install-deps.sh bench).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
rounds=${2:-10}
size=${SETUP_SIZE:-240x315}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DD9_SANITIZE=OFF -DBUILD_TESTING=OFF >/dev/null
targets=(setup_startup_floor setup_startup_observer demo_game)
if [ -z "${SETUP_PROGRAM:-}" ]; then
  targets+=(setup)
fi
cmake --build "$build" --target "${targets[@]}" >/dev/null
program=${SETUP_PROGRAM:-$build/bin/setup}
observer="$build/bin/setup_startup_observer"
floor="$build/bin/setup_startup_floor"

game=$(mktemp -d)
cp -r "$build/demo/." "$game"
cp "$program" "$game/"
run="$game/$(basename "$program")"

# A black root: a window not yet painted shows one uniform colour.
number=$((90 + RANDOM % 100))
while [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
export DISPLAY=":$number"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -br -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$game"
}
trap cleanup EXIT
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

floor_ms=() floor_kb=() floor_cpu=() setup_ms=() setup_kb=() setup_cpu=()
printf '%-6s %10s %10s %10s %10s %10s %10s\n' round "floor ms" "floor KB" "floor cpu" "setup ms" "setup KB" \
  "setup cpu"
for round in $(seq "$rounds"); do
  out=$("$observer" --size 240x315 "$floor")
  read -r fms _ fkb _ fcpu _ <<<"$out"
  # shellcheck disable=SC2086
  out=$("$observer" --cwd "$game" --size "$size" "$run" ${SETUP_ARGS:-})
  read -r sms _ skb _ scpu _ <<<"$out"
  floor_ms+=("$fms") floor_kb+=("$fkb") floor_cpu+=("$fcpu")
  setup_ms+=("$sms") setup_kb+=("$skb") setup_cpu+=("$scpu")
  printf '%-6s %10s %10s %10s %10s %10s %10s\n' "$round" "$fms" "$fkb" "$fcpu" "$sms" "$skb" "$scpu"
done

fm=$(printf '%s\n' "${floor_ms[@]}" | median)
fk=$(printf '%s\n' "${floor_kb[@]}" | median)
fc=$(printf '%s\n' "${floor_cpu[@]}" | median)
sm=$(printf '%s\n' "${setup_ms[@]}" | median)
sk=$(printf '%s\n' "${setup_kb[@]}" | median)
sc=$(printf '%s\n' "${setup_cpu[@]}" | median)
echo "median: floor $fm ms, $fk KB, $fc ms processor; $(basename "$program") $sm ms, $sk KB, $sc ms processor"
awk -v s="$sm" -v f="$fm" -v sk="$sk" -v fk="$fk" -v sc="$sc" -v fc="$fc" 'BEGIN {
  printf "ratio of the medians: time %.2fx (goal: at most 3x), peak memory %.2fx, processor time %.2fx\n",
    s / f, sk / fk, sc / fc }'
