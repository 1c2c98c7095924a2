#!/bin/sh
# Find and replace in files against grep and sed on a generated tree of 2,000 source files
# (200 MB in /tmp). Prints each pair of times and their ratio.
#   bench/findinfiles_vs_grep.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
tool=$build/bench/FindInFilesTool
[ -x "$tool" ] || { echo "build the target FindInFilesTool first ($tool)" >&2; exit 1; }

work=$(mktemp -d /tmp/qe-fif-vs-grep-XXXXXX)
trap 'rm -rf "$work"' EXIT
echo "generating 2,000 files, 200 MB in $work ..."
python3 "$here/gen_source_tree.py" "$work/tree" 2000 200
du -sh "$work/tree" | sed 's/^/  /'

now() { date +%s.%N; }
# best of three runs of a command, in seconds
best() {
  b=
  for _ in 1 2 3; do
    t0=$(now); "$@" > /dev/null; t1=$(now)
    t=$(echo "$t1 - $t0" | bc -l)
    if [ -z "$b" ] || [ "$(echo "$t < $b" | bc -l)" = 1 ]; then b=$t; fi
  done
  echo "$b"
}
ratio() { echo "scale=2; $1 / $2" | bc -l; }
report() {  # name ours theirs limit
  r=$(ratio "$2" "$3")
  ok=$(echo "$r <= $4" | bc -l)
  printf '%-28s ours %6.3fs  %-14s %6.3fs  ratio %5sx (limit %sx) %s\n' "$1" "$2" "$5" "$3" "$r" "$4" \
    "$([ "$ok" = 1 ] && echo ok || echo SLOW)"
}

# warm the page cache
cat $(find "$work/tree" -name '*.c') > /dev/null

ours=$(best "$tool" find "$work/tree" '*.c' needle_token)
grep=$(best grep -r -c -F --include='*.c' needle_token "$work/tree")
"$tool" find "$work/tree" '*.c' needle_token | sed 's/^/  ours: /'
echo "  grep: $(grep -r -c -F --include='*.c' needle_token "$work/tree" | awk -F: '{s+=$NF} END {print s}') matching lines"
report "find, literal" "$ours" "$grep" 2 "grep -r -c -F"

ours=$(best "$tool" regex "$work/tree" '*.c' 'foo[0-9]+bar')
grep=$(best grep -r -c -P --include='*.c' 'foo[0-9]+bar' "$work/tree")
"$tool" regex "$work/tree" '*.c' 'foo[0-9]+bar' | sed 's/^/  ours: /'
echo "  grep: $(grep -r -c -P --include='*.c' 'foo[0-9]+bar' "$work/tree" | awk -F: '{s+=$NF} END {print s}') matching lines"
report "find, regular expression" "$ours" "$grep" 2 "grep -r -c -P"

# replace: each side on its own copy, one run each (a replacement changes the tree)
cp -r "$work/tree" "$work/a"
mv "$work/tree" "$work/b"
cat $(find "$work/a" "$work/b" -name '*.c') > /dev/null
t0=$(now); "$tool" replace "$work/a" '*.c' needle_token other_token | sed 's/^/  ours: /'; t1=$(now)
ours=$(echo "$t1 - $t0" | bc -l)
t0=$(now); find "$work/b" -name '*.c' -exec sed -i 's/needle_token/other_token/g' {} +; t1=$(now)
sed=$(echo "$t1 - $t0" | bc -l)
if diff -r "$work/a" "$work/b" > /dev/null; then echo "  replaced trees are identical"; else echo "  replaced trees DIFFER"; fi
report "replace in files" "$ours" "$sed" 3 "sed -i"
