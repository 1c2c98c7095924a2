#!/usr/bin/env bash
# A 50 MB file down and up over loopback through the editor's FTP client and through curl,
# against the same pyftpdlib server; prints the best wall time of five runs and the ratio.
# Usage: bench/ftp_vs_curl.sh [build-folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
tool="$build/bench/FtpTransferTool"
[ -x "$tool" ] || cmake --build "$build" --target FtpTransferTool
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/root"
head -c $((50 * 1024 * 1024)) /dev/urandom > "$work/root/big.bin"
cp "$work/root/big.bin" "$work/up.bin"
password="bench-$RANDOM$RANDOM"
printf 'machine 127.0.0.1 login work password %s\n' "$password" > "$work/netrc"
chmod 600 "$work/netrc"

mkfifo "$work/in"
/usr/bin/python3 "$top/tests/ftp/fixtures/ftp_test_server.py" --root "$work/root" --log "$work/server.log" \
  < "$work/in" > "$work/port" &
server_pid=$!
exec 3>"$work/in"
echo "$password" >&3
for _ in $(seq 50); do grep -q PORT "$work/port" 2>/dev/null && break; sleep 0.1; done
port=$(awk '{print $2}' "$work/port")
url="ftp://127.0.0.1:$port"

ms() { echo $(( $(date +%s%N) / 1000000 )); }
# Best wall time in ms of seven runs of each, the two taken turn about so that both see the
# same load on the machine. Prints "ours curl".
race() {
  local ours=$1 theirs=$2 best_ours=999999999 best_theirs=999999999 t0 t1 t2
  for _ in 1 2 3 4 5 6 7; do
    t0=$(ms); bash -c "$ours" > /dev/null; t1=$(ms); bash -c "$theirs" > /dev/null; t2=$(ms)
    (( t1 - t0 < best_ours )) && best_ours=$((t1 - t0))
    (( t2 - t1 < best_theirs )) && best_theirs=$((t2 - t1))
  done
  echo "$best_ours $best_theirs"
}

read -r ours_down curl_down < <(race "echo '$password' | '$tool' down $port work /big.bin '$work/down1.bin'" \
  "curl -s --netrc-file '$work/netrc' '$url/big.bin' -o '$work/down2.bin'")
cmp "$work/down1.bin" "$work/root/big.bin"
read -r ours_up curl_up < <(race "echo '$password' | '$tool' up $port work /up1.bin '$work/up.bin'" \
  "curl -s --netrc-file '$work/netrc' -T '$work/up.bin' '$url/up2.bin'")
cmp "$work/root/up1.bin" "$work/up.bin"

printf '%-10s %10s %10s %8s\n' "50 MB" "editor ms" "curl ms" "ratio"
printf '%-10s %10d %10d %8.2f\n' download "$ours_down" "$curl_down" "$(echo "$ours_down / $curl_down" | bc -l)"
printf '%-10s %10d %10d %8.2f\n' upload "$ours_up" "$curl_up" "$(echo "$ours_up / $curl_up" | bc -l)"
