#!/usr/bin/env bash
# Installs the build into a temporary prefix with `cmake --install` and checks what a packager
# and a desktop rely on: the layout, the desktop files and metadata, and that the installed
# programs find their plug-in and their data there (not in the build or source tree).
# Usage: check_install.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/qe-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1 || { cat "$prefix.log"; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"

for f in bin/quoredit bin/quordiff lib/quoredit/libqeditcv.so lib/quoredit/libqeditcm.so \
         share/quoredit/Languages/QE_KOR.lang share/quoredit/KeyMappings/default.qkm share/quoredit/Syntax/c.stx \
         share/quoredit/help/ko/index.html share/quoredit/help/en/index.html share/quoredit/help/help.css \
         share/applications/quoredit.desktop share/applications/quordiff.desktop \
         share/metainfo/org.quoredit.QuorEdit.metainfo.xml \
         share/icons/hicolor/scalable/apps/quoredit.svg share/icons/hicolor/48x48/apps/quoredit.png \
         share/icons/hicolor/256x256/apps/quordiff.png \
         share/man/man1/quoredit.1.gz share/man/man1/quordiff.1.gz; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/quoredit" ] || fail "bin/quoredit is not executable"

# The editor finds its plug-in relative to itself, wherever the prefix is.
runpath=$(readelf -d "$prefix/bin/quoredit" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$runpath" = '$ORIGIN/../lib/quoredit' ] || fail "quoredit RUNPATH is '$runpath'"
resolved=$(env -u LD_LIBRARY_PATH ldd "$prefix/bin/quoredit" | awk '$1 == "libqeditcv.so" {print $3}')
[ "$resolved" = "$prefix/bin/../lib/quoredit/libqeditcv.so" ] || fail "libqeditcv.so resolves to '$resolved'"

# Started from the prefix, both programs read their data from <prefix>/share/quoredit first.
home="$prefix/home"
for program in quoredit quordiff; do
  out=$(env -u LD_LIBRARY_PATH QUOREDIT_HOME="$home" "$prefix/bin/$program" --version) || fail "$program --version failed"
  first=$(printf '%s\n' "$out" | sed -n 's/^data folder: //p' | head -n 1)
  [ "$first" = "$prefix/share/quoredit/" ] || fail "$program reads data first from '$first'"
  printf '%s\n' "$out" | grep -qx "user folder: $home/" || fail "$program user folder: $out"
  env -u LD_LIBRARY_PATH "$prefix/bin/$program" --help | grep -q "^Usage: $program" || fail "$program --help"
done

desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/org.quoredit.QuorEdit.metainfo.xml" > /dev/null \
  || fail "appstreamcli validate"
grep -q '^Exec=quoredit %F$' "$prefix/share/applications/quoredit.desktop" || fail "quoredit.desktop Exec"
grep -q '^Icon=quoredit$' "$prefix/share/applications/quoredit.desktop" || fail "quoredit.desktop Icon"
for page in quoredit quordiff; do
  gzip -dc "$prefix/share/man/man1/$page.1.gz" | grep -q "^\.TH ${page^^} 1" || fail "man page $page"
done

[ "$failures" -eq 0 ] || exit 1
echo "installed layout OK in $prefix"
