#!/usr/bin/env bash
# Seeds the run corpus with the project's DO9 scripts and a few sources
# that touch every kind of token. Usage: seed-parser.sh CORPUS
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=$1
n=0
while IFS= read -r -d '' script; do
  cp "$script" "$corpus/script-$n.gs"
  n=$((n + 1))
done < <(find tests bench Setup -name '*.gs' -print0 2>/dev/null)
printf '#def A -5\n#def B -1.5e3\n#def S "a\\"b" `c` "d"\n#ifndef X #include `x.gs`\n#scope 2\n#abort\n' > "$corpus/directives.gs"
printf 'int a, b\nfunc f(p, q) { x = 0x1F + 0b101 * 12.5e-1 - '"'"'c'"'"'; s[[1]] = ?p; goto L; L: return (p<q)?p:-q; }\n' > "$corpus/function.gs"
printf 'x = {1, {2.0, "s"}, NUL, NULL, VOID};\ny = (str "%%d") str(3) + tab(2);\n*p[1] <<= ~a[2] >> 1 && !b || c;\n' > "$corpus/expressions.gs"
printf 'for (i = 0; i < 3; i++) { if (a) break; else continue; }\ndo var(1)++; while (sizeof(t) != typeof(u))\n/* c */ // d\r\n' > "$corpus/statements.gs"
