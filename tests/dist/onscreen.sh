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
*)
  echo "usage: onscreen.sh x11|wayland PROGRAM [ARG...]" >&2
  exit 2
  ;;
esac

"$@"
