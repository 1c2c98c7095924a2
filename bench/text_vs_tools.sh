#!/usr/bin/env bash
# Loads and saves 100 MB files through the line store and runs standard tools on the same
# files, printing the ratios. Usage: bench/text_vs_tools.sh [build-folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
tool="$build/bench/TextFileTool"
[ -x "$tool" ] || cmake --build "$build" --target TextFileTool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import sys, random
work = sys.argv[1]
random.seed(1)
words = ["int", "value", "return", "static", "for", "while", "buffer", "count", "name", "x", "y"]
ansi_lines, kor_lines = [], []
size = 0
i = 0
while size < 100 * 1024 * 1024:
    line = " ".join(random.choice(words) for _ in range(random.randint(2, 12))) + ";"
    ansi_lines.append(line)
    size += len(line) + 1
    i += 1
with open(f"{work}/ansi.txt", "w", newline="\n") as f:
    f.write("\n".join(ansi_lines) + "\n")
hangul = "가나다라마바사아자차카타파하한국어문서편집기"
size = 0
while size < 100 * 1024 * 1024:
    line = "".join(random.choice(hangul) for _ in range(random.randint(5, 30))) + " text " + str(size)
    kor_lines.append(line)
    size += len(line.encode("utf-8")) + 1
text = "\n".join(kor_lines) + "\n"
open(f"{work}/utf8.txt", "wb").write(text.encode("utf-8"))
open(f"{work}/utf16.txt", "wb").write(b"\xff\xfe" + text.encode("utf-16-le"))
PY

measure() { python3 "$top/bench/measure.py" "$@"; }
ansi=$work/ansi.txt
size_mb=$(( $(stat -c %s "$ansi") / 1048576 ))
cat "$work"/*.txt >/dev/null  # warm the page cache
echo "Whole processes on both sides (start-up and tables included), run in turn; medians."
echo "load before the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
measure --limit 1.5 "ANSI ${size_mb} MB load, line count printed" "wc -l < '$ansi'" "'$tool' lines '$ansi'" cat cat
echo "  (the loader's peak above against the file's ${size_mb} MB: goal <= 1.3x)"
measure --limit 1.5 "UTF-8 ${size_mb} MB to CP949 written out" "iconv -f UTF-8 -t CP949 '$work/utf8.txt' > '$work/iconv.out'" \
  "'$tool' convert '$work/utf8.txt' '$work/ours.out'"
cmp "$work/iconv.out" "$work/ours.out" && echo "  outputs are byte for byte equal"
measure --limit 1.5 "UTF-16 to CP949 written out" "iconv -f UTF-16 -t CP949 '$work/utf16.txt' > '$work/iconv.out'" \
  "'$tool' convert '$work/utf16.txt' '$work/ours.out'"
cmp "$work/iconv.out" "$work/ours.out" && echo "  outputs are byte for byte equal"
measure --limit 2 "ANSI ${size_mb} MB load and save (ours with fsync and rename)" \
  "cp '$ansi' '$work/copy.txt' && sync '$work/copy.txt'" "'$tool' save '$ansi' '$work/saved.txt'"
cmp "$ansi" "$work/saved.txt" && cmp "$ansi" "$work/copy.txt" && echo "  both copies are byte for byte equal"
