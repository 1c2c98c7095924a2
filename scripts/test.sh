#!/usr/bin/env bash
# Sets everything up, builds everything and runs the whole test suite with ctest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QE_BUILD_DIR:-$top/build}
bash "$top/scripts/build.sh"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
