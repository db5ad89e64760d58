#!/usr/bin/env bash
# Runs a Qt test program on a display server of its own, the way a desktop
# session would start the calculator:
#   x11      a private Xvfb, with DISPLAY set;
#   wayland  a headless weston, with WAYLAND_DISPLAY and XDG_SESSION_TYPE=wayland
#            set and no DISPLAY, so Qt has to choose Wayland by itself;
#   weston-x11  weston with its X11 backend inside a private Xvfb, set up as
#            for wayland, so that keys typed on that X display (with xdotool,
#            TOVIKBIT_KEYS_DISPLAY names it) reach weston's own key bindings.
# Settings go to a temporary folder. Exits 77 (skipped) when the display
# server is not installed, except in CI, which installs it.
# Usage: onscreen.sh x11|wayland|weston-x11 PROGRAM [ARG...]
set -euo pipefail
session=$1
shift

me=onscreen
# shellcheck source=tests/dist/common.sh
. "$(dirname "$0")/common.sh"

# shellcheck source=tools/private-display.sh
. "$(dirname "$0")/../../tools/private-display.sh"
unset QT_QPA_PLATFORM XDG_SESSION_TYPE

case $session in
x11)
  need Xvfb xvfb
  start_private_display x11
  export TOVIKBIT_EXPECTED_PLATFORM=xcb
  ;;
wayland)
  need weston weston
  start_private_display wayland
  export XDG_SESSION_TYPE=wayland TOVIKBIT_EXPECTED_PLATFORM=wayland
  ;;
weston-x11)
  need Xvfb xvfb
  need weston weston
  need xdotool xdotool
  start_private_display x11
  # No on-screen keyboard: it would open over the window for every text box.
  printf '[input-method]\npath=/bin/true\n' >"$work/weston.ini"
  weston --backend=x11-backend.so --use-pixman --config="$work/weston.ini" --idle-time=0 --socket=tovikbit \
    --width=1024 --height=768 >"$work/weston.log" 2>&1 &
  compositor=$!
  trap 'kill "$compositor" 2>/dev/null; wait "$compositor" 2>/dev/null; stop_private_display' EXIT
  for _ in $(seq 200); do
    [ -S "$XDG_RUNTIME_DIR/tovikbit" ] && break
    kill -0 "$compositor" 2>/dev/null || break
    sleep 0.05
  done
  [ -S "$XDG_RUNTIME_DIR/tovikbit" ] || {
    cat "$work/weston.log" >&2
    fail "weston did not start"
  }
  export TOVIKBIT_KEYS_DISPLAY=$DISPLAY WAYLAND_DISPLAY=tovikbit
  unset DISPLAY
  export XDG_SESSION_TYPE=wayland TOVIKBIT_EXPECTED_PLATFORM=wayland
  ;;
*)
  echo "usage: onscreen.sh x11|wayland|weston-x11 PROGRAM [ARG...]" >&2
  exit 2
  ;;
esac

"$@"
