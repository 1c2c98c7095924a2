#!/usr/bin/env bash
# Sets everything up, builds quoredit and quordiff and starts quoredit; file names given are passed on.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QE_BUILD_DIR:-$top/build}
# The compare program too: the editor starts it from beside itself.
bash "$top/scripts/build.sh" --target quoredit quordiff >&2
exec "$build/src/app/quoredit" "$@"
