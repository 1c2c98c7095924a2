#!/usr/bin/env bash
# Runs a command on a private session bus with an unlocked keyring of its own, so the
# Secret Service code meets a real one without touching the user's keyring. The keyring
# daemon ends with its bus when the command is done.
set -euo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
  printf "keyring" | gnome-keyring-daemon --unlock --components=secrets > /dev/null
  exec "$@"' keyring "$@"
