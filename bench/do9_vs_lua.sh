#!/usr/bin/env bash
# DO9 beside Lua 5.4 on the same programs: median wall time of alternating
# runs (hyperfine) and instruction counts (callgrind), as a Markdown table.
# Usage: bench/do9_vs_lua.sh GS_BINARY [NAME...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
gs="$1"
shift
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(fib loop nested strcat table strlib calls heapsort globals records sieve)

median_ms() { # hyperfine JSON -> median in ms of command $2
  python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][int(sys.argv[2])]; print("%.1f" % (r["median"]*1000))' "$1" "$2"
}
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | awk '/refs:/ {gsub(",", "", $NF); print $NF}'
}

echo "| benchmark | DO9 ms | Lua ms | time ratio | DO9 instructions | Lua instructions | instruction ratio |"
echo "|---|---|---|---|---|---|---|"
for n in "${names[@]}"; do
  json=$(mktemp)
  hyperfine -N --warmup 1 --runs 7 --export-json "$json" "$gs $here/do9/$n.gs" "lua5.4 $here/lua/$n.lua" >/dev/null 2>&1
  d=$(median_ms "$json" 0); l=$(median_ms "$json" 1); rm -f "$json"
  di=$(instructions "$gs" "$here/do9/$n.gs"); li=$(instructions lua5.4 "$here/lua/$n.lua")
  awk -v n="$n" -v d="$d" -v l="$l" -v di="$di" -v li="$li" \
    'BEGIN { printf "| %s | %s | %s | %.2f | %.0f | %.0f | %.2f |\n", n, d, l, d / l, di, li, di / li }'
done
