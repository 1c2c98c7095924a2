#!/bin/sh
# Side by side: the difference engine and GNU diff on the same file pairs.
# Usage: bench/diff_vs_gnu.sh [build-dir]   (needs the VelDiffBench target built)
# Prints the medians of wall and processor time (QE_BENCH_RUNS runs each, default 3), changed
# lines and peak memory of each, and the ratios.
set -eu
target=VelDiffBench
. "$(dirname "$0")/diff_pairs.sh"

# Modes of BM_VelDiffFilePair: 0 heuristic on (the engine's default), 1 heuristic off as the
# compare window runs it (lines without partners set aside first), 2 minimal (nothing set aside).
ours() { # mode
  QE_DIFF_LEFT=$work/left QE_DIFF_RIGHT=$work/right "$bench" \
    --benchmark_filter="BM_VelDiffFilePair/mode:$1\$" --benchmark_min_time=0.01 \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null | awk -F, '/BM_VelDiffFilePair.*_median/ {
      # columns: name,iterations,real_time,cpu_time,time_unit,...,changed_lines,peak_rss_MB
      printf "%.3f %.3f %d %d\n", $3 / 1000, $4 / 1000, $(NF - 1), $NF }'
}

mode_name() { case $1 in 0) echo "heuristic on ";; 1) echo "heuristic off";; *) echo "minimal      ";; esac; }

report() { # title gnu-options mode
  g=$(gnu $2); o=$(ours "$3")
  echo "$1"
  echo "$g" | awk '{ printf "    GNU diff %-10s median wall %7.2f s  cpu %7.2f s  %8d changed lines  %5d MB\n", "'"$2"'", $1, $2, $3, $4 }'
  echo "$o" | awk '{ printf "    VelDiff %s  median wall %7.2f s  cpu %7.2f s  %8d changed lines  %5d MB\n", "'"$(mode_name "$3")"'", $1, $2, $3, $4 }'
  echo "$g $o" | awk '{ printf "    ratio VelDiff / GNU diff: cpu %.2f, wall %.2f, memory %.2f; changed lines %s\n",
    ($2 > 0 ? $6 / $2 : 0), ($1 > 0 ? $5 / $1 : 0), ($4 > 0 ? $8 / $4 : 0), ($3 == $7 ? "equal" : "differ") }'
}

window_only() { # title
  echo "$1: VelDiff $(ours 1 | awk '{ printf "wall %.2f s  cpu %.2f s  %d changed lines", $1, $2, $3 }')"
}

make_pair 1000000 1 1 0
echo "Two 1,000,000-line files, 1% of lines changed in scattered places ($(du -h "$work/left" | cut -f1) each)"
report "  default options" "" 0
report "  minimal" "--minimal" 2
window_only "  heuristic off, as the compare window"

make_pair 100000 100 2 0
echo "Two 100,000-line files, almost every line rewritten"
report "  heuristic on" "" 0
report "  minimal" "--minimal" 2
window_only "  heuristic off, as the compare window"

make_pair 100000 0 3 1000
echo "Two 100,000-line files of random lines over 1,000 distinct lines (every line has partners)"
report "  heuristic on" "" 0
window_only "  heuristic off, as the compare window"
if [ "${QE_DIFF_SLOW:-0}" = 1 ]; then  # GNU diff --minimal needs minutes here
  report "  minimal" "--minimal" 2
else
  echo "  (QE_DIFF_SLOW=1 adds the minimal script beside GNU diff --minimal)"
fi

echo "Peak memory of the engine's process by size (generated pairs, 1% changed; input lines included)"
for n in 250000 500000 1000000; do
  "$bench" --benchmark_filter="BM_VelDiffMemory/$n\$" --benchmark_format=csv 2>/dev/null |
    awk -F, -v n="$n" '/BM_VelDiffMemory/ { printf "    %8d lines  %6.0f MB  (%.0f bytes per line)\n", n, $NF, $NF * 1048576 / n }'
done
