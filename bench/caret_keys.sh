#!/usr/bin/env bash
# Caret keys in the running editor on a 1,000,000-line C file, near line 1 and near the last
# line: the editor's CPU time per key (all its threads, from /proc), keys sent with xdotool
# to the window under Xvfb, each key given time to be handled and painted.
# Usage: bench/caret_keys.sh [build-folder]   (KEYS=n keys per measurement, default 40)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
editor=${QUOREDIT_BIN:-$build/src/app/quoredit}
keys=${KEYS:-40}
[ -x "$editor" ] || cmake --build "$build" --target quoredit
for t in Xvfb xdotool; do command -v $t > /dev/null || { echo "needs $t" >&2; exit 1; }; done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

python3 - "$work/big.c" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    for i in range(1_000_000):
        n = "%07d" % i
        f.write(('    if (value_%s > 0x1F) { count += compute("한글", %s); } // 가나\n' % (n, n)).encode("cp949"))
PY
mkdir -p "$work/home" "$work/run" "$work/tmp"
chmod 700 "$work/run"
printf '[General]\nPromptLargeFile=False\nSaveBookmark=False\nMaximizeEditor=True\n' > "$work/home/QUOREDIT.INI"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$display
# Its own temporary folder too: the editor is killed at the end, and what it keeps there
# (the function list's tag files of big.c) goes with the work folder.
QUOREDIT_HOME="$work/home" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" "$editor" "$work/big.c" > /dev/null 2>&1 &
qe=$!
pids+=($qe)

cpu_ns() {  # CPU time of every thread of the editor, in ns
  cat /proc/$qe/task/*/schedstat 2> /dev/null | awk '{s += $1} END {printf "%d\n", s}'
}
settle() {  # waits until the editor used under 1 ms of CPU in 300 ms
  local a b
  while :; do
    a=$(cpu_ns); sleep 0.3; b=$(cpu_ns)
    [ $((b - a)) -lt 1000000 ] && return
  done
}
win=$(xdotool search --sync --onlyvisible --name 'QuorEdit' | head -1)
settle
xdotool windowfocus --sync "$win"
settle

measure() {  # label count key...: CPU ms per key over count presses of the key sequence
  local label=$1 count=$2; shift 2
  local a b
  settle
  a=$(cpu_ns)
  for _ in $(seq 1 "$count"); do xdotool key --delay 30 "$@"; done
  settle
  b=$(cpu_ns)
  kill -0 "$qe" 2> /dev/null || { echo "the editor ended during: $label" >&2; exit 1; }
  # settle's own quiet sampling is part of the window: at most 1 ms per 300 ms, left in.
  python3 -c "print(f'{\"$label\":<34} {($b - $a) / 1e6 / ($count * $#):8.2f} ms CPU per key')"
}

echo "Machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
measure "PgDn near line 1" "$keys" Next
measure "PgUp near line 1" "$keys" Prior
measure "Down near line 1" "$keys" Down
measure "Up near line 1" "$keys" Up
measure "Ctrl+End, first time" 1 ctrl+End
measure "PgUp near the last line" "$keys" Prior
measure "PgDn near the last line" "$keys" Next
measure "Up near the last line" "$keys" Up
measure "Down near the last line" "$keys" Down
measure "Ctrl+Home, Ctrl+End again" 5 ctrl+Home ctrl+End
[ -n "${SHOT:-}" ] && /usr/bin/import -window root "$SHOT"
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
