#!/bin/sh
# Find and replace in files against grep and sed: a generated tree of 2,000 source files
# (200 MB), one 100 MB file, and ten 100 MB files (1 GB), all in /tmp.
#   bench/findinfiles_vs_grep.sh [BUILD_DIR]      (QE_BENCH_RUNS=n runs per side, default 5)
# Find runs whole processes of both sides in turn and prints the medians of processor and wall
# time and the matching lines each side counted (grep -c counts matching lines, and so does
# find in files). Replace changes the tree, so it runs once per side, on its own copy.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
tool=$build/bench/FindInFilesTool
[ -x "$tool" ] || { echo "build the target FindInFilesTool first ($tool)" >&2; exit 1; }
measure() { python3 "$here/measure.py" "$@"; }
export LC_ALL=C  # grep reads bytes, as find in files does

work=$(mktemp -d /tmp/qe-fif-vs-grep-XXXXXX)
trap 'rm -rf "$work"' EXIT
echo "generating 2,000 files, 200 MB, and one 100 MB file in $work ..."
python3 "$here/gen_source_tree.py" "$work/tree" 2000 200
python3 "$here/gen_source_tree.py" "$work/one" 1 100
mkdir "$work/ten"
for i in 0 1 2 3 4 5 6 7 8 9; do cp "$(find "$work/one" -name '*.c')" "$work/ten/part$i.c"; done
echo "load before the runs: $(cut -d' ' -f1-3 /proc/loadavg)"

sum_grep='awk -F: "{ s += \$NF } END { print s }"'
our_total='sed -E "s/.* total ([0-9]+) .*/\1/"'

for set in tree one ten; do
  cat $(find "$work/$set" -name '*.c') > /dev/null  # warm the page cache
  case $set in
    tree) what="2,000 files, 200 MB";;
    one) what="one 100 MB file";;
    ten) what="ten 100 MB files, 1 GB";;
  esac
  measure --limit 1.5 "find literal, $what" \
    "grep -r -c -F --include='*.c' needle_token '$work/$set'" \
    "'$tool' find '$work/$set' '*.c' needle_token" "$sum_grep" "$our_total"
  measure --limit 2 "find regular expression, $what" \
    "grep -r -c -P --include='*.c' 'foo[0-9]+bar' '$work/$set'" \
    "'$tool' regex '$work/$set' '*.c' 'foo[0-9]+bar'" "$sum_grep" "$our_total"
done
rm -rf "$work/one" "$work/ten"

# replace: each side on its own copy, one run each
cp -r "$work/tree" "$work/a"
mv "$work/tree" "$work/b"
cat $(find "$work/a" "$work/b" -name '*.c') > /dev/null
measure --runs 1 --limit 3 "replace in files, 2,000 files, 200 MB (one run)" \
  "find '$work/b' -name '*.c' -exec sed -i 's/needle_token/other_token/g' {} +" \
  "'$tool' replace '$work/a' '*.c' needle_token other_token"
if diff -r "$work/a" "$work/b" > /dev/null; then echo "  replaced trees are identical"; else echo "  replaced trees DIFFER"; fi
