#!/bin/sh
# Side by side: the compare window and GNU diff on the same pair of 1,000,000-line files with
# 1% of the lines changed. GNU diff writes its differences; the window opens both files,
# compares them (on its worker thread) and paints itself. Then single steps at the end of the
# files: scrolling (the other side follows) and the next difference, each with its repaint.
# Usage: bench/quordiff_vs_gnu.sh [build-dir]   (needs the QuordiffWindowQtBench target built)
set -eu
target=QuordiffWindowQtBench
. "$(dirname "$0")/diff_pairs.sh"

# name real_ms cpu_ms per line of the benchmark's CSV
window() { # filter
  QE_DIFF_LEFT=$work/left QE_DIFF_RIGHT=$work/right QT_QPA_PLATFORM=offscreen "$bench" \
    --benchmark_filter="$1" --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"?BM_/ { gsub(/"/, "", $1); printf "%s %.3f %.3f\n", $1, $3, $4 }'
}

make_pair 1000000 1 1 0
echo "Two 1,000,000-line files, 1% of lines changed in scattered places ($(du -h "$work/left" | cut -f1) each)"
g=$(gnu)
o=$(window 'BM_QuordiffOpenCompareAndPaint')
echo "$g" | awk '{ printf "  GNU diff                        wall %7.2f s  cpu %7.2f s  %d changed lines\n", $1, $2, $3 }'
echo "$o" | awk '{ printf "  quordiff open, compare, paint   wall %7.2f s  cpu %7.2f s  (both threads)\n", $2 / 1000, $3 / 1000 }'
echo "$g $o" | awk '{ printf "  ratio quordiff / GNU diff: cpu %.2f, wall %.2f (goal: at most 2)\n",
  ($2 > 0 ? $7 / 1000 / $2 : 0), ($1 > 0 ? $6 / 1000 / $1 : 0) }'
echo "Single steps at the end of the files (goal: under 5 ms each)"
window 'BM_QuordiffScrollStepAtEnd|BM_QuordiffNextDifferenceAtEnd' |
  awk '{ printf "  %-40s wall %6.2f ms  cpu %6.2f ms\n", $1, $2, $3 }'
echo "(cpu is the fair figure on a shared machine; wall includes waiting for a core)"
