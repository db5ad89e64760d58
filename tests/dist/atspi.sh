# shellcheck shell=bash disable=SC2154
# Sourced by the scripts that ask about the calculator as assistive technology
# does ($me names the script, $program is the calculator): a private Xvfb,
# with a D-Bus session and an AT-SPI bus of the script's own, the program
# started on it (start_program) and keys from xdotool. Exits 77 (skipped)
# when a tool is missing, except in CI.
atspi_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=tests/dist/common.sh
. "$atspi_here/common.sh"
need Xvfb xvfb
need dbus-launch dbus-x11
need xdotool xdotool
bus_launcher=/usr/libexec/at-spi-bus-launcher
if ! [ -x "$bus_launcher" ]; then
  echo "$me: $bus_launcher is not installed (Debian package at-spi2-core; tools/setup.sh test installs it)" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi

# shellcheck source=tools/private-display.sh
. "$atspi_here/../../tools/private-display.sh"
unset QT_QPA_PLATFORM XDG_SESSION_TYPE DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# Every process started here carries $tag in its environment, and so does
# what they start in turn (the accessibility bus and its registry, which the
# buses start as children of init). Each is ended by its id: asked first, and
# killed when it has not ended within 5 s (Orca, shutting down on a busy
# machine, can take minutes). The program and Orca (when a script starts it)
# go first, the buses last.
app='' orca='' launcher='' session_bus=''
tag=TOVIKBIT_SCREENREADER_TEST=$$
running() { # pid; a zombie has ended
  local state
  [ -r "/proc/$1/stat" ] && read -r _ _ state _ <"/proc/$1/stat" 2>/dev/null && [ "$state" != Z ]
}
stop() { # pid
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do
    running "$1" || break
    sleep 0.1
  done
  kill -9 "$1" 2>/dev/null || true
  # Our own children are reaped; the others by their parents.
  wait "$1" 2>/dev/null || true
}
marked() { # the ids of the running processes that carry $tag
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    if running "$pid" && tr '\0' '\n' 2>/dev/null <"$environ" | grep -qx "$tag"; then
      echo "$pid"
    fi
  done
}
# What a script keeps of the run, for a look afterwards, when the session ends.
keep_on_exit() { :; }
stop_all() {
  local pid
  for pid in $app $orca; do
    stop "$pid"
  done
  for pid in $(marked); do
    if [ "$pid" != "$launcher" ] && [ "$pid" != "$session_bus" ]; then
      stop "$pid"
    fi
  done
  for pid in $launcher $session_bus; do
    stop "$pid"
  done
  keep_on_exit
  stop_private_display
}
trap stop_all EXIT

start_private_display x11
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache GSETTINGS_BACKEND=memory
# Orca's own words ("notification", "Screen reader on") in English.
export LC_ALL=C.UTF-8
unset LANGUAGE
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$work/orca"

eval "$(env "$tag" dbus-launch --sh-syntax)"
session_bus=$DBUS_SESSION_BUS_PID
env "$tag" "$bus_launcher" --launch-immediately >"$work/bus.log" 2>&1 &
launcher=$!

# Sets where what comes next begins; a script that reads what came of a key
# gives its own.
mark() { :; }

# Starts the program, with the environment given on top of the script's, and
# gives its window the focus (no window manager does).
start_program() { # NAME=VALUE...
  mark
  QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 env "$tag" "$@" "$program" >>"$work/app.log" 2>&1 &
  app=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" | head -n 1) || fail "no window appeared"
  timeout 20 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
}
