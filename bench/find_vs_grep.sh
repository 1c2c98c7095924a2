#!/usr/bin/env bash
# Finds a literal and a regular expression in the same generated 100 MB file with grep and with
# the editor's find engine (VelFindBench, FindAllInText line by line), and prints the ratios.
# Usage: bench/find_vs_grep.sh [build-dir]   (default: build)
# The bytes are CP949 text, so grep runs in the C locale: bytes, as the editor sees them.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
bench=$build/bench/VelFindBench
[ -x "$bench" ] || { echo "build VelFindBench first: cmake --build $build --target VelFindBench" >&2; exit 1; }

data=${QE_BENCH_DIR:-/tmp}/qe_find_bench_100mb.txt
# Keep in step with Literal and Expression in VelFindBench.cpp.
literal=needle
expression='id_[0-9]+x'

if [ ! -s "$data" ]; then
  echo "generating $data ..."
  python3 - "$data" <<'EOF'
import random, sys
random.seed(20261212)
ascii_words = ("int", "return", "value", "count", "index", "buffer", "string", "begin", "end",
               "if", "else", "while", "for", "=", "+", "(", ")", "{", "}", ";", "//", "0", "1",
               "42", "result", "Needle", "needles", "haystack", "id_7", "id_123x", "idx_9x",
               "alpha", "beta", "gamma", "delta", "TVelEditor", "Lines", "Strings", "caret")
korean = [w.encode("cp949") for w in ("한글", "검색", "바꾸기", "문서", "줄", "편집기", "찾기")]
words = [w.encode() for w in ascii_words] + korean
rare = b"needle"
target = 100 * 1024 * 1024
out = bytearray()
choices, randint, rnd = random.choices, random.randint, random.random
while len(out) < target:
    chunk = []
    for _ in range(10000):
        line = b" ".join(choices(words, k=randint(2, 18)))
        if rnd() < 0.02:
            line += b" " + rare
        chunk.append(line)
    out += b"\n".join(chunk) + b"\n"
open(sys.argv[1], "wb").write(out[:target].rsplit(b"\n", 1)[0] + b"\n")
EOF
fi

# ReplaceAll against sed: 1,000,000 lines, every tenth holding the literal once.
rdata=${QE_BENCH_DIR:-/tmp}/qe_replace_bench_1m.txt
if [ ! -s "$rdata" ]; then
  echo "generating $rdata ..."
  python3 - "$rdata" <<'EOF'
import random, sys
random.seed(11)
words = [w.encode() for w in ("int", "value", "count", "return", "buffer", "index", "alpha", "beta")]
lines = []
for i in range(1000000):
    line = b" ".join(random.choices(words, k=random.randint(4, 11))) + b" "
    if i % 10 == 0:
        line += b"needle"
    lines.append(line)
open(sys.argv[1], "wb").write(b"\n".join(lines) + b"\n")
EOF
fi

export LC_ALL=C
cat "$data" "$rdata" >/dev/null  # into the page cache for both sides
json=$(mktemp)
trap 'rm -f "$json"' EXIT
QE_FIND_BENCH_FILE=$data QE_REPLACE_BENCH_FILE=$rdata "$bench" --benchmark_filter='BM_' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$json"

# The machine is shared, so both sides are compared by processor time (user + system), the
# median of several runs; grep writes to a pipe (to /dev/null it would stop at the first match).
python3 - "$json" "$data" "$literal" "$expression" "$rdata" <<'EOF'
import json, os, statistics, subprocess, sys
results, data, literal, expression, rdata = sys.argv[1:6]
ours = {b["run_name"]: b for b in json.load(open(results))["benchmarks"]
        if b.get("aggregate_name") == "median"}

def cpu_ms(args, runs=5):
    """Median processor time (user + system, children included) and the last run's output."""
    times, out = [], b""
    for _ in range(runs):
        p = subprocess.Popen(args, stdout=subprocess.PIPE)
        out = p.stdout.read()
        _, _, ru = os.wait4(p.pid, 0)
        times.append((ru.ru_utime + ru.ru_stime) * 1000)
    return statistics.median(times), out.decode().strip()

# Both sides count matches (a line can hold several): grep -o prints each one and wc counts them.
cases = [("FindAllLiteral", f"grep -o -F '{literal}'"),
         ("FindAllLiteralCaseless", f"grep -o -i -F '{literal}'"),
         ("FindAllRegExpr", f"grep -o -P '{expression}'"),
         ("FindAllRegExprCaseless", f"grep -o -i -P '{expression}'")]
print("In memory: the engine's FindAll over the loaded lines (median of 3 benchmark repetitions)")
print("against grep reading the file (median of 5 runs); processor time, limit 1.5")
print(f"{'search':24} {'engine ms':>10} {'grep ms':>8} {'ratio':>6}")
for name, command in cases:
    g, counted = cpu_ms(["sh", "-c", f"{command} '{data}' | wc -l"])
    b = ours["BM_" + name]
    ratio = b["cpu_time"] / max(g, 1e-3)
    mark = "ok" if ratio <= 1.5 else "SLOW"
    same = "equal" if int(counted) == int(b["matches"]) else "DIFFER"
    print(f"{name:24} {b['cpu_time']:10.1f} {g:8.1f} {ratio:6.2f}  {mark:4}  "
          f"{command} | wc -l: matches {counted} vs engine {int(b['matches'])} ({same})")

if "BM_ReplaceAll" in ours:
    sed, _ = cpu_ms(["sed", "s/" + literal + "/thread/g", rdata])
    rep, undo = ours["BM_ReplaceAll"], ours["BM_ReplaceAllUndo"]
    print(f"\n{'replace':24} {'engine ms':>10} {'sed ms':>8} {'ratio':>6}  (processor time, limit 3)")
    for name, b in (("ReplaceAll", rep), ("Undo of ReplaceAll", undo)):
        ratio = b["cpu_time"] / max(sed, 1e-3)
        print(f"{name:24} {b['cpu_time']:10.1f} {sed:8.1f} {ratio:6.2f}  {'ok' if ratio <= 3 else 'SLOW':4}  "
              f"sed s/{literal}/thread/g: {int(rep['replaced'])} replaced in {int(rep['lines'])} lines, "
              f"{int(rep['undo_records'])} undo records, {int(undo['undo_left'])} left after one undo")
else:
    print("(ReplaceAll not built: the editor model is missing)")
EOF

# From the file to a count, both sides whole processes reading the same file and counting
# matching lines: find in files on that one file against grep -c.
tool=$build/bench/FindInFilesTool
if [ -x "$tool" ]; then
  echo
  total='sed -E "s/.* total ([0-9]+) .*/\1/"'
  python3 "$here/measure.py" --limit 1.5 "file -> matching lines, literal" "grep -c -F '$literal' '$data'" \
    "'$tool' count '$data' '$literal'" cat "$total"
  python3 "$here/measure.py" --limit 1.5 "file -> matching lines, regular expression" \
    "grep -c -P '$expression' '$data'" "'$tool' count-regex '$data' '$expression'" cat "$total"
else
  echo "(build FindInFilesTool for the file -> count runs)"
fi
