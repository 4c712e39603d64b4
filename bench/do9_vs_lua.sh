#!/usr/bin/env bash
# DO9 beside Lua 5.4 on the same programs, as a Markdown table: CPU time
# (user + system) of alternating runs, and instruction counts (callgrind).
# Each DO9 run is paired with the Lua run right after it; the time ratio is
# the median of the pairs' ratios, so a stretch in which the machine is slow
# weighs on both sides of a pair alike.
# Usage: bench/do9_vs_lua.sh GS_BINARY [NAME...]   (RUNS=15 pairs by default)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
gs="$1"
shift
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(fib loop nested strcat table strlib calls heapsort globals records sieve)

timing() { # -> "do9_ms lua_ms ratio": medians over RUNS alternating pairs
  python3 - "$gs" "$here/do9/$1.gs" "$here/lua/$1.lua" "${RUNS:-15}" <<'PY'
import resource, statistics, subprocess, sys
gs, do9, lua, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
def cpu(cmd):
    r0 = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    r1 = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (r1.ru_utime - r0.ru_utime) + (r1.ru_stime - r0.ru_stime)
cpu([gs, do9]); cpu(["lua5.4", lua])  # warm-up
pairs = [(cpu([gs, do9]), cpu(["lua5.4", lua])) for _ in range(runs)]
d = statistics.median(p[0] for p in pairs) * 1000
l = statistics.median(p[1] for p in pairs) * 1000
r = statistics.median(p[0] / p[1] for p in pairs)
print(f"{d:.1f} {l:.1f} {r:.2f}")
PY
}
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | awk '/refs:/ {gsub(",", "", $NF); print $NF}'
}

echo "| benchmark | DO9 ms | Lua ms | time ratio | DO9 instructions | Lua instructions | instruction ratio |"
echo "|---|---|---|---|---|---|---|"
for n in "${names[@]}"; do
  read -r d l r <<<"$(timing "$n")"
  di=$(instructions "$gs" "$here/do9/$n.gs"); li=$(instructions lua5.4 "$here/lua/$n.lua")
  awk -v n="$n" -v d="$d" -v l="$l" -v r="$r" -v di="$di" -v li="$li" \
    'BEGIN { printf "| %s | %s | %s | %s | %.0f | %.0f | %.2f |\n", n, d, l, r, di, li, di / li }'
done
