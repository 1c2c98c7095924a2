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

best() {  # best processor time (user + system) in ms of five runs of a command
  python3 - "$@" <<'PY'
import resource, subprocess, sys
best = None
for _ in range(5):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    ms = (after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime) * 1000
    best = ms if best is None else min(best, ms)
print(round(best, 1))
PY
}
ours() {  # best processor time in ms of one field the tool reports, of five runs
  local field=$1; shift
  for _ in 1 2 3 4 5; do
    "$tool" "$@" | tr ' ' '\n' | grep -A1 "^$field\$" | tail -1
  done | sort -g | head -1
}
ratio() { python3 -c "print(f'{max($1,1)/max($2,1):.2f}')"; }

cat "$work"/*.txt >/dev/null  # warm the page cache
echo "Processor times (user + system), best of five; the machine may be shared."
wc_ms=$(best wc -l "$work/ansi.txt")
load_ms=$(ours load_cpu_ms load "$work/ansi.txt")
rss=$("$tool" load "$work/ansi.txt" | sed 's/.*maxrss_kb //')
size_kb=$(( $(stat -c %s "$work/ansi.txt") / 1024 ))
floor_ms=$(ours floor_cpu_ms floor "$work/ansi.txt")
echo "ANSI 100 MB load: ${load_ms} ms, wc -l ${wc_ms} ms, ratio $(ratio "$load_ms" "$wc_ms") (target <= 3)"
echo "  reading the file into memory alone costs ${floor_ms} ms here; the rest is finding the lines"
echo "ANSI 100 MB peak memory: ${rss} KiB for ${size_kb} KiB, ratio $(ratio "$rss" "$size_kb") (target <= 2)"
iconv_ms=$(best sh -c "iconv -f UTF-8 -t CP949 '$work/utf8.txt' > '$work/out.txt'")
utf8_ms=$(ours load_cpu_ms load "$work/utf8.txt")
echo "UTF-8 100 MB load: ${utf8_ms} ms, iconv ${iconv_ms} ms, ratio $(ratio "$utf8_ms" "$iconv_ms") (target <= 1.5)"
iconv16_ms=$(best sh -c "iconv -f UTF-16 -t CP949 '$work/utf16.txt' > '$work/out.txt'")
utf16_ms=$(ours load_cpu_ms load "$work/utf16.txt")
echo "UTF-16 load: ${utf16_ms} ms, iconv ${iconv16_ms} ms, ratio $(ratio "$utf16_ms" "$iconv16_ms") (target <= 1.5)"
cp_ms=$(best cp "$work/ansi.txt" "$work/copy.txt")
cpsync_ms=$(best sh -c "cp '$work/ansi.txt' '$work/copy.txt' && sync '$work/copy.txt'")
save_ms=$(ours save_cpu_ms save "$work/ansi.txt" "$work/saved.txt")
cmp "$work/ansi.txt" "$work/saved.txt"
echo "ANSI 100 MB save (with fsync): ${save_ms} ms, cp ${cp_ms} ms (ratio $(ratio "$save_ms" "$cp_ms")), cp+sync ${cpsync_ms} ms (ratio $(ratio "$save_ms" "$cpsync_ms")) (target <= 2)"
