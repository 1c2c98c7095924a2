#!/usr/bin/env bash
# Sorts the same 1,000,000 lines with the editor's Sort and with sort(1) under LC_ALL=C and
# prints the ratio of CPU times (user + system; sort may use several threads, so wall time
# would flatter it on a busy machine and CPU time is the fairer measure here). Duplicate
# removal, trimming and tab conversion are set beside uniq, sed, expand and unexpand the same
# way. Our times are the command alone, in memory; the tools' include reading and writing.
# Usage: bench/sort_vs_sort.sh [build-folder] [lines]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
count=${2:-1000000}
tool="$build/bench/TransformTool"
[ -x "$tool" ] || cmake --build "$build" --target TransformTool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/lines.txt" "$count" <<'PY'
import sys, random
random.seed(7)
words = ["int", "Value", "return", "static", "for", "while", "buffer", "count", "Name", "x", "y", "_tmp", "42"]
# CP949 Hangul syllables (lead 0xB0-0xC8, trail 0xA1-0xFE)
def hangul():
    return bytes([random.randint(0xB0, 0xC8), random.randint(0xA1, 0xFE)])
out = bytearray()
count = int(sys.argv[2])
made = 0
while made < count:
    parts = []
    for _ in range(random.randint(1, 8)):
        parts.append(hangul() * random.randint(1, 3) if random.random() < 0.3 else random.choice(words).encode())
    sep = b"\t" if random.random() < 0.2 else b" "
    line = (b"    " if random.random() < 0.3 else b"") + sep.join(parts)
    if random.random() < 0.2:
        line += b" \t "
    copies = 2 if random.random() < 0.1 and made + 1 < count else 1
    out += (line + b"\n") * copies
    made += copies
open(sys.argv[1], "wb").write(out)
PY

cpu_of() {  # CPU ms (user + sys) of a command, best of three
  local b=999999999
  for _ in 1 2 3; do
    local t
    t=$( { TIMEFORMAT='%U %S'; time "$@" >/dev/null; } 2>&1 | tail -1 )
    local ms; ms=$(python3 -c "u,s='$t'.split(); print(int((float(u)+float(s))*1000))")
    [ "$ms" -lt "$b" ] && b=$ms
  done
  echo "$b"
}

ours() {  # best CPU ms of one of our commands, best of three; prints the tool's last report
  local cmd=$1 b=999999999 r v
  for _ in 1 2 3; do
    r=$("$tool" "$cmd" "$work/lines.txt")
    v=$(echo "$r" | sed -E "s/.*${cmd}_ms ([0-9]+).*/\1/")
    [ "$v" -lt "$b" ] && b=$v && echo "$r" >&2
  done
  echo "$b"
}
line() {  # name, ours, theirs, tool name
  python3 -c "print(f'{\"$1\":<22} ours {$2:>6} ms   $4 {$3:>6} ms   ratio {max($2,1)/max($3,1):.2f}')"
}

cat "$work/lines.txt" >/dev/null
echo "lines: $count ($(du -h "$work/lines.txt" | cut -f1)); CPU time (user + system), best of three"
sort_ms=$(cpu_of env LC_ALL=C sort -o "$work/sorted.txt" "$work/lines.txt")
our_sort=$(ours sort 2>"$work/report")
cat "$work/report"
line "sort" "$our_sort" "$sort_ms" "sort(LC_ALL=C)"
python3 -c "print('sort target: ratio at most 2.00 ->', 'met' if $our_sort <= 2 * $sort_ms else 'NOT met')"
line "duplicate lines" "$(ours dups 2>/dev/null)" "$(cpu_of env LC_ALL=C uniq "$work/lines.txt")" "uniq"
line "trailing blanks" "$(ours trim 2>/dev/null)" "$(cpu_of env LC_ALL=C sed -e 's/[ \t]*$//' "$work/lines.txt")" "sed"
line "tabs to blanks" "$(ours tabs 2>/dev/null)" "$(cpu_of expand "$work/lines.txt")" "expand"
line "blanks to tabs" "$(ours untabs 2>/dev/null)" "$(cpu_of unexpand -a "$work/lines.txt")" "unexpand -a"
