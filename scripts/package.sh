#!/usr/bin/env bash
# Builds everything and makes the Debian package quoredit_<version>_<arch>.deb in the build
# folder (CPack). Install it with: apt-get install ./build/quoredit_*.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QE_BUILD_DIR:-$top/build}
bash "$top/scripts/build.sh"
cd "$build"
cpack -G DEB
ls -l "$build"/quoredit_*.deb
