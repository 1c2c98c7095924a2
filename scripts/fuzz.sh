#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/*Fuzz.cpp) with clang's libFuzzer, AddressSanitizer and UBSan
# into build-fuzz/ (or $QE_FUZZ_BUILD_DIR) and runs each for a given time or number of inputs.
#
#   scripts/fuzz.sh [-t SECONDS] [-r RUNS] [-m] [Target...]
#     -t SECONDS  run each target this long (default 60 when -r is not given)
#     -r RUNS     run each target for this many inputs (with -t: whichever comes first)
#     -m          afterwards, merge what each run found new into the committed seeds
#                 (fuzz/corpus/<Target>/, minimised by libFuzzer)
#     Target      names such as IniFileFuzz; all targets when none are given
#
# Each target grows its own working corpus in build-fuzz/corpus/<Target>/ (seeded from
# fuzz/corpus/<Target>/); an input that crashes, leaks, hangs or breaks an invariant is saved
# in build-fuzz/findings/<Target>/. A line per target reports runs, time, corpus size and
# reports; the script fails when any target reported. A saved finding replays with
# build-fuzz/fuzz/<Target> <file>, or in an ordinary build with build/fuzz/fuzz_<Target> <file>.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QE_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds="" runs="" merge=0
while getopts "t:r:m" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    r) runs=$OPTARG ;;
    m) merge=1 ;;
    *) sed -n '2,/^set -e/p' "$0" | grep '^#'; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

bash "$top/scripts/setup.sh"
# libFuzzer comes with Debian's clang; only fuzzing needs it, so it is installed here.
have=$(dpkg-query -W -f='${Status}\n' clang-14 libclang-rt-14-dev 2>/dev/null | grep -c "install ok installed" || true)
if [ "$have" != 2 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang-14 libclang-rt-14-dev
fi

if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
  CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQE_FUZZ=ON -DQE_SANITIZE=address,undefined -DQE_BUILD_GUI=OFF -DQE_BUILD_TESTS=OFF -DQE_BUILD_BENCH=OFF \
    "${launcher[@]}"
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$top"/fuzz/*Fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
# Several runs of this script may share the build (one per core, each with its targets).
mkdir -p "$build"
flock "$build/.fuzz-build.lock" cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

# A smaller quarantine and no fill of fresh blocks more than double the speed of the allocating
# readers; use-after-free is still caught within the last 16 MB freed.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:quarantine_size_mb=16:max_malloc_fill_size=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
limit=()
if [ -n "$runs" ]; then limit+=(-runs="$runs"); fi
if [ -n "$seconds" ] || [ -z "$runs" ]; then limit+=(-max_total_time="${seconds:-60}"); fi
failed=0
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t findings=$build/findings/$t seeds=$top/fuzz/corpus/$t
  mkdir -p "$corpus" "$findings" "$seeds"
  log=$build/logs/$t.log
  mkdir -p "$(dirname "$log")"
  start=$(date +%s)
  status=0
  "$build/fuzz/$t" "${limit[@]}" -timeout=30 -rss_limit_mb=4096 -use_value_profile=1 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$seeds" >"$log" 2>&1 || status=$?
  elapsed=$(( $(date +%s) - start ))
  executed=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
  size=$(find "$corpus" -type f | wc -l)
  reports=$(find "$findings" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then
    failed=1
    echo "$t: runs $executed, ${elapsed}s, corpus $size, reports: $reports (exit $status; see $log)"
  else
    echo "$t: runs $executed, ${elapsed}s, corpus $size, reports: none"
  fi
  if [ "$merge" = 1 ]; then
    "$build/fuzz/$t" -merge=1 "$seeds" "$corpus" >>"$log" 2>&1
  fi
done
exit $failed
