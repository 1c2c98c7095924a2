#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  qt6-l10n-tools qt6-translations-l10n
  libpcre2-dev libcurl4-openssl-dev libicu-dev libmuparser-dev libsecret-1-dev zlib1g-dev
  adwaita-icon-theme libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  universal-ctags unicode-data
  fonts-nanum fonts-noto-cjk
  python3 python3-pyftpdlib microsocks gnome-keyring dbus-daemon dbus-bin
  source-highlight python3-pygments
  xvfb xauth xdotool xclip imagemagick
  poppler-utils cups-daemon cups-client
  desktop-file-utils appstream dpkg-dev file
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
