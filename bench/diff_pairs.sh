# Shared by the side-by-side difference scripts (sourced after they set $target, their
# benchmark program; $1 names the build folder): the scratch folder $work, generating file
# pairs and timing GNU diff on them.
build=${1:-build}
bench=$build/bench/$target
[ -x "$bench" ] || { echo "build the $target target first ($bench)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Code-like file: a third of the lines repeat ("}", blank, ...), the rest are distinct.
# The second file changes about pct% of the lines in scattered places (replace, delete, insert);
# with a vocabulary, every line is a random token of it instead.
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

# Prints: wall seconds, CPU seconds (user + system), changed lines, peak memory in MB, each the
# median of $runs runs (QE_BENCH_RUNS, default 3). CPU time is the fair figure on a shared
# machine; wall time is shown too.
runs=${QE_BENCH_RUNS:-3}
gnu() { # options...
  : > "$work/times"
  i=0
  while [ $i -lt "$runs" ]; do
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" diff "$@" "$work/left" "$work/right" > "$work/out" || true
    tail -n 1 "$work/time" >> "$work/times"
    i=$((i + 1))
  done
  changed=$(grep -c '^[<>] ' "$work/out" || true)
  median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
  w=$(awk '{ print $1 }' "$work/times" | median)
  c=$(awk '{ print $2 + $3 }' "$work/times" | median)
  m=$(awk '{ print $4 }' "$work/times" | median)
  echo "$w $c $changed $m" | awk '{ printf "%s %.2f %d %d\n", $1, $2, $3, $4 / 1024 }'
}
