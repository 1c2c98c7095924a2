#!/usr/bin/env bash
# Sets everything up, builds and starts quoredit; file names given are passed on.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QE_BUILD_DIR:-$top/build}
bash "$top/scripts/build.sh" --target quoredit >&2
exec "$build/src/app/quoredit" "$@"
