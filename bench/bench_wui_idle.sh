#!/usr/bin/env bash
# CPU cost of the UI main loop while a dialog idles: the wui runner shows a
# one-colour dialog and is stopped after SECONDS (5 by default); prints the
# CPU time it used and that time as a share of one core. The dialog shows on
# DISPLAY when it is set, in memory otherwise.
# Usage: bench/bench_wui_idle.sh WUI_BINARY [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wui="$1"
seconds="${2:-5}"
out=$(mktemp)
# time waits for timeout, which waits for the runner, so the figures include
# the runner; the last line of its report holds them.
/usr/bin/time -f "%U %S %e" -o "$out" timeout -s TERM "$seconds" "$wui" "$here/bench_wui_idle.gs" || true
read -r user system elapsed < <(tail -n 1 "$out")
rm -f "$out"
awk -v u="$user" -v s="$system" -v e="$elapsed" -v d="${DISPLAY:-}" 'BEGIN {
  printf "idle dialog (%s): %.2f s user + %.2f s system over %.2f s = %.2f%% of one core\n",
         d == "" ? "headless" : "X11 " d, u, s, e, 100 * (u + s) / e }'
