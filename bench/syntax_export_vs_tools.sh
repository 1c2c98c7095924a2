#!/usr/bin/env bash
# Writes a 10 MB C file as highlighted HTML with our exporter, source-highlight and
# pygmentize, and prints the times and ratios (ours / theirs, smaller is better).
# Usage: [RUNS=n] bench/syntax_export_vs_tools.sh [build-folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
tool="$build/bench/SyntaxExportTool"
[ -x "$tool" ] || cmake --build "$build" --target SyntaxExportTool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/big.c" <<'PY'
import sys, random
random.seed(7)
names = ["count", "buffer", "length", "index", "total", "value", "result", "node", "next", "size"]
types = ["int", "char", "long", "unsigned", "double", "size_t", "const char *"]
out, size, n = [], 0, 0
while size < 10 * 1024 * 1024:
    n += 1
    block = [
        "/* function %d: adds up the values of a buffer */" % n,
        "static %s f%d(%s *%s, size_t %s)" % (random.choice(types), n, random.choice(types), random.choice(names), random.choice(names)),
        "{",
        "    %s %s = 0x%X; // start" % (random.choice(types), random.choice(names), random.randint(0, 65535)),
        "    for (size_t i = 0; i < %d; ++i) {" % random.randint(1, 999),
        "        if (%s[i] > %d && %s != NULL)" % (random.choice(names), random.randint(0, 99), random.choice(names)),
        "            %s += %s[i] * %d.%d;" % (random.choice(names), random.choice(names), random.randint(0, 9), random.randint(0, 99)),
        "        else",
        "            printf(\"%%s: %%d\\n\", \"%s\", %s);" % (random.choice(names), random.choice(names)),
        "    }",
        "    return %s;" % random.choice(names),
        "}",
        "",
    ]
    for line in block:
        out.append(line)
        size += len(line) + 1
open(sys.argv[1], "w").write("\n".join(out) + "\n")
PY

runs=${RUNS:-3}  # pygmentize takes tens of seconds a run; RUNS=1 for a quick look
best() {  # best wall time in ms of $runs runs of a command
  local b=999999
  for _ in $(seq "$runs"); do
    local s e
    s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N)
    local ms=$(( (e - s) / 1000000 )); [ "$ms" -lt "$b" ] && b=$ms
  done
  echo "$b"
}
ratio() { python3 -c "print(f'{max($1,1)/max($2,1):.3f}')"; }

cat "$work/big.c" >/dev/null
ours=$(best "$tool" html "$top/data/Syntax/c.stx" "$work/big.c" "$work/ours.htm")
size_mb=$(python3 -c "print(round($(stat -c %s "$work/big.c")/1048576, 1))")
echo "HTML export of a ${size_mb} MB C file (load, highlight, write): ours ${ours} ms"
if command -v source-highlight >/dev/null; then
  sh=$(best source-highlight -s c -f html -i "$work/big.c" -o "$work/sh.htm")
  echo "  source-highlight ${sh} ms, ratio ours/source-highlight $(ratio "$ours" "$sh")"
else
  echo "  source-highlight not installed (scripts/setup.sh installs it)"
fi
pyg=/usr/bin/pygmentize
[ -x "$pyg" ] || pyg=$(command -v pygmentize || true)
if [ -n "$pyg" ]; then
  pg=$(best "$pyg" -l c -f html -o "$work/pyg.htm" "$work/big.c")
  echo "  pygmentize ${pg} ms, ratio ours/pygmentize $(ratio "$ours" "$pg")"
else
  echo "  pygmentize not installed (scripts/setup.sh installs python3-pygments)"
fi
