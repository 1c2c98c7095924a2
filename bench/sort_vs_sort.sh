#!/usr/bin/env bash
# Sorts the same 1,000,000 lines with the editor's Sort and with sort(1) under LC_ALL=C: the
# whole path (load, sort, save) as whole processes on both sides, medians of interleaved runs
# (CPU time is the fairer measure on a busy machine; sort may use several threads). Then the
# sort step, duplicate removal, trimming and tab conversion alone, set beside sort, uniq, sed,
# expand and unexpand reading and writing the same file.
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

# Lines both orders agree on: KS X 1001 Hangul syllables only. Their CP949 codes follow Hangul
# order, which the Korean collation keeps; it puts Hangul before Latin letters, and blanks, digits
# and symbols get places byte order does not give them, so those stay out of this file.
python3 - "$work/comparable.txt" "$count" <<'PY'
import sys, random
random.seed(9)
count = int(sys.argv[2])
def word():
    return b"".join(bytes([random.randint(0xB0, 0xC8), random.randint(0xA1, 0xFE)]) for _ in range(random.randint(1, 3)))
open(sys.argv[1], "wb").write(b"".join(b"".join(word() for _ in range(random.randint(1, 4))) + b"\n" for _ in range(count)))
PY

measure() { python3 "$top/bench/measure.py" "$@"; }
median_of() {  # median CPU ms (user + sys) of five runs of a command
  local t
  for _ in 1 2 3 4 5; do
    t=$( { TIMEFORMAT='%U %S'; time "$@" >/dev/null; } 2>&1 | tail -1 )
    python3 -c "u,s='$t'.split(); print(int((float(u)+float(s))*1000))"
  done | sort -n | sed -n 3p
}
ours() {  # median CPU ms of the command alone (the tool's own figure) of five runs
  local cmd=$1
  for _ in 1 2 3 4 5; do
    "$tool" "$cmd" "$work/lines.txt" | sed -E "s/.*${cmd}_ms ([0-9]+).*/\1/"
  done | sort -n | sed -n 3p
}
line() {  # name, ours, theirs, tool name
  python3 -c "print(f'{\"$1\":<22} ours {$2:>6} ms   $4 {$3:>6} ms   ratio {max($2,1)/max($3,1):.2f}')"
}

cat "$work"/*.txt >/dev/null
echo "lines: $count ($(du -h "$work/lines.txt" | cut -f1)); load before the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Load, sort with the default options (Korean collation, case ignored) and save, as whole processes:"
measure --limit 1.5 "sort $count lines, file to file" "LC_ALL=C sort -o '$work/sorted.txt' '$work/lines.txt'" \
  "'$tool' sortfile '$work/lines.txt' '$work/ours.txt'"
echo "  lines written: sort $(wc -l < "$work/sorted.txt"), ours $(wc -l < "$work/ours.txt")"
# the orders differ here, so the outputs are compared as sets of lines
if LC_ALL=C sort "$work/ours.txt" | cmp -s - "$work/sorted.txt"; then
  echo "  same lines on both sides (ours re-sorted in byte order equals sort's output)"
else
  echo "  the outputs hold DIFFERENT lines"
fi
LC_ALL=C sort -o "$work/sorted.txt" "$work/comparable.txt"
"$tool" sortfile "$work/comparable.txt" "$work/ours.txt" >/dev/null
if cmp -s "$work/sorted.txt" "$work/ours.txt"; then
  echo "  on $count lines of Hangul syllables, where both orders agree: outputs byte for byte equal"
else
  echo "  on $count lines of Hangul syllables, where both orders agree: outputs DIFFER"
fi
echo "The command alone, in memory (its own CPU time), against the tool reading and writing; medians of five:"
line "sort step" "$(ours sort)" "$(median_of env LC_ALL=C sort -o "$work/sorted.txt" "$work/lines.txt")" "sort(LC_ALL=C)"
line "duplicate lines" "$(ours dups)" "$(median_of env LC_ALL=C uniq "$work/lines.txt")" "uniq"
line "trailing blanks" "$(ours trim)" "$(median_of env LC_ALL=C sed -e 's/[ \t]*$//' "$work/lines.txt")" "sed"
line "tabs to blanks" "$(ours tabs)" "$(median_of expand "$work/lines.txt")" "expand"
line "blanks to tabs" "$(ours untabs)" "$(median_of unexpand -a "$work/lines.txt")" "unexpand -a"
