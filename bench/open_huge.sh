#!/usr/bin/env bash
# Opens huge files in the editor and times command line -> first painted screen of the
# document, with the process's CPU time and peak memory, against the loader alone
# (TextFileTool load: the line store reading the same file, no window).
# Usage: bench/open_huge.sh [build-folder] [size in MB]...   (default sizes: 100 1000)
# RUNS=n sets the number of runs per size (default 5; medians are printed); OPEN_HUGE_DATA=dir
# keeps the generated files there between calls (otherwise a temporary folder, removed).
# The editor runs offscreen with its own profile (QUOREDIT_HOME) and runtime folder, the
# large-file question turned off by its settings key, and ends itself at its first paint
# (QUOREDIT_TRACE_FIRST_PAINT=1 QUOREDIT_EXIT_AFTER_FIRST_PAINT=1).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
[ $# -gt 0 ] && shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 1000)
runs=${RUNS:-5}
editor=${QUOREDIT_BIN:-$build/src/app/quoredit}
loader="$build/bench/TextFileTool"
[ -x "$editor" ] || cmake --build "$build" --target quoredit
[ -x "$loader" ] || cmake --build "$build" --target TextFileTool

work=$(mktemp -d)
data=${OPEN_HUGE_DATA:-$work/data}
mkdir -p "$data"
trap 'rm -rf "$work"' EXIT

# Files of CP949 text: source-like lines, every tenth with Hangul, 10 MB blocks repeated.
make_file() {  # size_mb path
  [ -f "$2" ] && [ "$(stat -c %s "$2")" -ge $(($1 * 1000000)) ] && return
  local block="$data/block10.txt"
  [ -f "$block" ] || python3 - "$block" <<'PY'
import random, sys
random.seed(7)
words = ["int", "value", "return", "static", "for", "while", "buffer", "count", "name", "x", "y", "if"]
out, size, n = [], 0, 0
while size < 10_000_000:
    line = " ".join(random.choice(words) for _ in range(random.randint(2, 14))) + ";"
    if n % 10 == 0:
        line += " // 한글 주석 " + str(n)
    data = line.encode("cp949") + b"\n"
    out.append(data)
    size += len(data)
    n += 1
open(sys.argv[1], "wb").write(b"".join(out))
PY
  : > "$2"
  for _ in $(seq 1 "$(( ($1 + 9) / 10 ))"); do cat "$block" >> "$2"; done
}

home="$work/home"
mkdir -p "$home" "$work/run" "$work/tmp"
chmod 700 "$work/run"
printf '[General]\nPromptLargeFile=False\nSaveBookmark=False\n' > "$home/QUOREDIT.INI"

median() { sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "nan"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

# One start of the editor: prints "wall_ms cpu_ms rss_mb lines".
open_once() {
  local file=$1 log="$work/time.txt" err="$work/err.txt" t0 t1
  t0=$(date +%s%N)
  env QT_QPA_PLATFORM=offscreen QUOREDIT_HOME="$home" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" \
    QUOREDIT_TRACE_FIRST_PAINT=1 QUOREDIT_EXIT_AFTER_FIRST_PAINT=1 \
    /usr/bin/time -v -o "$log" "$editor" "$file" 2> "$err" > /dev/null || true
  local trace
  trace=$(grep -m1 '^quoredit: first paint' "$err" || true)
  if [ -z "$trace" ]; then
    echo "no first paint reported; the editor said:" >&2
    cat "$err" >&2
    exit 1
  fi
  t1=$(echo "$trace" | awk '{print $4}')
  local cpu lines rss
  cpu=$(echo "$trace" | awk '{print $6}')
  lines=$(echo "$trace" | awk '{print $8}')
  rss=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$log")
  echo "$(( (t1 - t0) / 1000000 )) $cpu $rss $lines"
}

# The loader alone: "wall_ms cpu_ms rss_mb lines".
load_once() {
  local out
  out=$("$loader" load "$1")
  echo "$out" | awk '{for (i = 1; i < NF; i++) v[$i] = $(i + 1); printf "%.0f %.0f %.0f %d\n", v["load_ms"], v["load_cpu_ms"], v["maxrss_kb"] / 1024, v["lines"]}'
}

echo "Machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start; $runs runs per size, medians."
printf '%-8s %-22s %10s %10s %10s %12s %10s\n' size what wall_ms cpu_ms peak_MB peak/file lines
for mb in "${sizes[@]}"; do
  file="$data/huge_${mb}MB.txt"
  make_file "$mb" "$file"
  bytes=$(stat -c %s "$file")
  cat "$file" > /dev/null  # page cache warm for both sides
  for what in editor loader; do
    : > "$work/rows"
    for _ in $(seq 1 "$runs"); do
      if [ $what = editor ]; then open_once "$file"; else load_once "$file"; fi >> "$work/rows"
    done
    wall=$(awk '{print $1}' "$work/rows" | median)
    cpu=$(awk '{print $2}' "$work/rows" | median)
    rss=$(awk '{print $3}' "$work/rows" | median)
    lines=$(awk 'NR == 1 {print $4}' "$work/rows")
    label=$([ $what = editor ] && echo "quoredit to 1st paint" || echo "loader alone")
    printf '%-8s %-22s %10s %10s %10s %12s %10s\n' "${mb}MB" "$label" "$wall" "$cpu" "$rss" \
      "$(python3 -c "print(f'{$rss * 1048576 / $bytes:.2f}')")" "$lines"
  done
done
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
