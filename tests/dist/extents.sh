#!/usr/bin/env bash
# Where the calculator tells a magnifier (through AT-SPI) its window, its
# controls and the characters and caret of its text boxes are, against where
# X has them: at scale 1, and at scale 2 set by QT_SCALE_FACTOR and by
# QT_SCREEN_SCALE_FACTORS (extents.py says what each Qt gets right), on a
# private Xvfb with an AT-SPI bus of the test's own (atspi.sh). Exits 77
# (skipped) when a tool is missing, except in CI.
# Usage: extents.sh PROGRAM QT_VERSION
set -euo pipefail
program=$1 qt_version=$2
here=$(cd "$(dirname "$0")" && pwd)

me=extents
# shellcheck source=tests/dist/atspi.sh
. "$here/atspi.sh"
# Debian's Python, which has the AT-SPI bindings.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || need pyatspi-module python3-pyatspi

# Reads the extents with the program started in the environment given, into
# $work/NAME.json, and the window's place on X into $work/NAME.window.
measure() { # name, NAME=VALUE...
  local name=$1 X Y WIDTH HEIGHT
  shift
  start_program "$@"
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo "$X,$Y,$WIDTH,$HEIGHT" >"$work/$name.window"
  # The bridge answers once the window is up; the first answers may come
  # before every control has been laid out.
  sleep 1
  "$python" "$here/extents.py" read "$app" >"$work/$name.json" || fail "could not read the extents"
  stop "$app"
  app=''
}

measure base QT_SCALE_FACTOR=1
status=0
"$python" "$here/extents.py" check "$qt_version" 1 "$(cat "$work/base.window")" "$work/base.json" \
  "$(cat "$work/base.window")" "$work/base.json" || status=1
for scaling in QT_SCALE_FACTOR=2 QT_SCREEN_SCALE_FACTORS=2; do
  measure scaled "$scaling"
  echo "extents: $scaling"
  "$python" "$here/extents.py" check "$qt_version" 2 "$(cat "$work/scaled.window")" "$work/base.json" \
    "$(cat "$work/base.window")" "$work/scaled.json" || status=1
done
exit "$status"
