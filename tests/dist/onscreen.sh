#!/usr/bin/env bash
# Runs a Qt test program on a display server of its own, the way a desktop
# session would start the calculator:
#   x11      a private Xvfb, with DISPLAY set;
#   wayland  a headless weston, with WAYLAND_DISPLAY and XDG_SESSION_TYPE=wayland
#            set and no DISPLAY, so Qt has to choose Wayland by itself.
# Settings go to a temporary folder. Exits 77 (skipped) when the display
# server is not installed, except in CI, which installs it.
# Usage: onscreen.sh x11|wayland PROGRAM [ARG...]
set -euo pipefail
session=$1
shift

me=onscreen
# shellcheck source=tests/dist/common.sh
. "$(dirname "$0")/common.sh"

work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE

# Waits for what the server makes once it accepts clients.
await() { # test operator, file
  for _ in $(seq 200); do
    test "$1" "$2" && return 0
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  echo "onscreen: the $session server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
}

case $session in
x11)
  need Xvfb xvfb
  # -displayfd picks a free display, so parallel runs do not clash.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
  server=$!
  await -s "$work/display"
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY TOVIKBIT_EXPECTED_PLATFORM=xcb
  ;;
wayland)
  need weston weston
  weston --backend=headless-backend.so --no-config --idle-time=0 --socket=tovikbit \
    --width=1024 --height=768 >"$work/server.log" 2>&1 &
  server=$!
  await -S "$XDG_RUNTIME_DIR/tovikbit"
  export WAYLAND_DISPLAY=tovikbit XDG_SESSION_TYPE=wayland TOVIKBIT_EXPECTED_PLATFORM=wayland
  ;;
*)
  echo "usage: onscreen.sh x11|wayland PROGRAM [ARG...]" >&2
  exit 2
  ;;
esac

"$@"
