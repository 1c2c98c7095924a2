#!/bin/sh
# Side by side: the difference engine and GNU diff on the same file pairs.
# Usage: bench/diff_vs_gnu.sh [build-dir]   (needs the VelDiffBench target built)
# Prints wall time, changed lines and peak memory of each, and the time ratio.
set -eu
build=${1:-build}
bench=$build/bench/VelDiffBench
[ -x "$bench" ] || { echo "build the VelDiffBench target first ($bench)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Code-like file: a third of the lines repeat ("}", blank, ...), the rest are distinct.
# The second file changes about 1% of the lines in scattered places (replace, delete, insert).
make_pair() { # lines percent seed vocabulary
  awk -v n="$1" -v pct="$2" -v seed="$3" -v vocab="$4" -v left="$work/left" -v right="$work/right" 'BEGIN {
    srand(seed)
    split("|}|{|    return 0;|  }|    break;|#endif|  else", common, "|")
    for (i = 0; i < n; i++) {
      if (vocab > 0) line = "token " int(rand() * vocab)
      else if (rand() < 0.33) line = common[int(rand() * 8) + 1]
      else line = "    value_" i " = compute(state, " int(rand() * 100) ");"
      print line > left
      if (vocab > 0) { print "token " int(rand() * vocab) > right; continue }
      if (rand() * 100 >= pct) { print line > right; continue }
      k = int(rand() * 3); edited = "    edited_" e++
      if (k == 0) print edited > right
      else if (k == 2) { print edited > right; print line > right }
    }
  }'
}

# Each prints: wall seconds, CPU seconds (user + system), changed lines, peak memory in MB.
# CPU time is the fair figure on a shared machine; wall time is shown too.
gnu() { # options...
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" diff "$@" "$work/left" "$work/right" > "$work/out" || true
  changed=$(grep -c '^[<>] ' "$work/out" || true)
  tail -n 1 "$work/time" | awk -v c="$changed" '{ printf "%s %.2f %d %d\n", $1, $2 + $3, c, $4 / 1024 }'
}

ours() { # heuristic 0|1
  QE_DIFF_LEFT=$work/left QE_DIFF_RIGHT=$work/right "$bench" \
    --benchmark_filter="BM_VelDiffFilePair/heuristic:$1\$" --benchmark_min_time=0.01 \
    --benchmark_format=csv 2>/dev/null | awk -F, '/BM_VelDiffFilePair/ {
      # columns: name,iterations,real_time,cpu_time,time_unit,...,changed_lines,peak_rss_MB
      printf "%.3f %.3f %d %d\n", $3 / 1000, $4 / 1000, $(NF - 1), $NF }'
}

report() { # title gnu-options heuristic
  g=$(gnu $2); o=$(ours "$3")
  echo "$1"
  echo "$g" | awk '{ printf "    GNU diff %-10s wall %7.2f s  cpu %7.2f s  %8d changed lines  %5d MB\n", "'"$2"'", $1, $2, $3, $4 }'
  echo "$o" | awk '{ printf "    VelDiff heuristic %d  wall %7.2f s  cpu %7.2f s  %8d changed lines  %5d MB\n", '"$3"', $1, $2, $3, $4 }'
  echo "$g $o" | awk '{ printf "    ratio VelDiff / GNU diff: cpu %.2f, wall %.2f, memory %.2f; changed lines %s\n",
    ($2 > 0 ? $6 / $2 : 0), ($1 > 0 ? $5 / $1 : 0), ($4 > 0 ? $8 / $4 : 0), ($3 == $7 ? "equal" : "differ") }'
}

make_pair 1000000 1 1 0
echo "Two 1,000,000-line files, 1% of lines changed in scattered places ($(du -h "$work/left" | cut -f1) each)"
report "  default options" "" 1
report "  minimal" "--minimal" 0

make_pair 100000 100 2 0
echo "Two 100,000-line files, almost every line rewritten"
report "  heuristic on" "" 1
report "  heuristic off" "--minimal" 0

make_pair 100000 0 3 1000
echo "Two 100,000-line files of random lines over 1,000 distinct lines (every line has partners)"
report "  heuristic on" "" 1
if [ "${QE_DIFF_SLOW:-0}" = 1 ]; then  # GNU diff --minimal needs minutes here
  report "  heuristic off" "--minimal" 0
else
  echo "  heuristic off: VelDiff $(ours 0 | awk '{ printf "wall %.2f s  cpu %.2f s  %d changed lines", $1, $2, $3 }') (QE_DIFF_SLOW=1 adds GNU diff --minimal)"
fi

echo "Peak memory of the engine's process by size (generated pairs, 1% changed; input lines included)"
for n in 250000 500000 1000000; do
  "$bench" --benchmark_filter="BM_VelDiffMemory/$n\$" --benchmark_format=csv 2>/dev/null |
    awk -F, -v n="$n" '/BM_VelDiffMemory/ { printf "    %8d lines  %6.0f MB  (%.0f bytes per line)\n", n, $NF, $NF * 1048576 / n }'
done
