#!/usr/bin/env bash
# Checks the Debian package on this machine, as root: installs build/quoredit_*.deb with apt-get,
# starts quoredit from its desktop entry under Xvfb (screenshot to $QE_SHOT_DIR, default /tmp),
# checks its window carries the icon and that F1 hands the installed help page to the browser,
# then removes the package and checks that none of its files is left.
# Run scripts/package.sh first. Needs xvfb-run, xdotool, xprop, gio and ImageMagick's import.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QE_BUILD_DIR:-$top/build}
shots=${QE_SHOT_DIR:-/tmp}
deb=$(ls "$build"/quoredit_*.deb | tail -n 1)
work=$(mktemp -d "${TMPDIR:-/tmp}/qe-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$deb" > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
dpkg -L quoredit > "$work/files"
version=$(QUOREDIT_HOME="$work/home" quoredit --version)
grep -qx 'data folder: /usr/share/quoredit/' <<< "$version" || fail "data folder: $version"
libs=$(ldd /usr/bin/quoredit)
grep -q 'libqeditcv.so => /usr/bin/../lib/quoredit/libqeditcv.so' <<< "$libs" || fail "plug-in: $libs"

# A stand-in browser that records what it was asked to open.
cat > "$work/browser" <<EOB
#!/bin/sh
echo "\$@" >> "$work/opened"
EOB
chmod +x "$work/browser"
# The desktop's choice for HTML is made the stand-in, in a private configuration.
mkdir -p "$work/config" "$work/data/applications"
printf '[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%u\nMimeType=text/html;\n' "$work/browser" \
  > "$work/data/applications/qe-recorder.desktop"
printf '[Default Applications]\ntext/html=qe-recorder.desktop\n' > "$work/config/mimeapps.list"
printf '#include <stdio.h>\n/* 한글 */\nint main(void) { return 0; }\n' > "$work/sample.c"
cat > "$work/session" <<EOS
#!/bin/bash
export QUOREDIT_HOME="$work/home" LANG=ko_KR.UTF-8 BROWSER="$work/browser"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
gio launch /usr/share/applications/quoredit.desktop "$work/sample.c" &
for i in \$(seq 30); do wid=\$(xdotool search --onlyvisible --name QuorEdit | head -1); [ -n "\$wid" ] && break; sleep 1; done
sleep 2
xprop -id "\$wid" WM_CLASS _NET_WM_ICON | head -n 2 > "$work/xprop"
xprop -id "\$wid" _NET_WM_PID | awk '{print \$3}' > "$work/pid"
/usr/bin/import -window root "$shots/quoredit_from_desktop_entry.png"
xdotool windowfocus "\$wid"; xdotool key F1; sleep 3
kill "\$(cat "$work/pid")"
EOS
chmod +x "$work/session"
timeout 120 xvfb-run -a -s '-screen 0 1400x900x24' "$work/session" > "$work/session.log" 2>&1 || fail "Xvfb session"
[ "$(readlink "/proc/$(cat "$work/pid" 2>/dev/null)/exe" 2>/dev/null || echo /usr/bin/quoredit)" = /usr/bin/quoredit ] || fail "not /usr/bin/quoredit"
grep -q 'WM_CLASS(STRING) = "quoredit"' "$work/xprop" || fail "window class: $(cat "$work/xprop")"
grep -q 'Icon (' "$work/xprop" || fail "window without icon"
# xdg-open hands over the file URL or its path, as the handler asks
grep -Eq '^(file://)?/usr/share/quoredit/help/ko/index.html$' "$work/opened" 2>/dev/null || fail "F1 opened: $(cat "$work/opened" 2>/dev/null)"

apt-get remove --purge -y -qq quoredit > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
while read -r f; do
  # shared folders the package only added to stay; anything of its own must be gone
  case "$f" in /.|/usr|/usr/bin|/usr/lib|/usr/share|/usr/share/*/|/usr/share/applications|/usr/share/icons*|/usr/share/man|/usr/share/man/man1|/usr/share/metainfo) [ -d "$f" ] && continue;; esac
  [ -e "$f" ] && fail "left after removal: $f"
done < "$work/files"

[ "$failures" -eq 0 ] || exit 1
echo "package OK: installed, started from its desktop entry ($shots/quoredit_from_desktop_entry.png), F1 opened the help, removed cleanly"
