# shellcheck shell=bash disable=SC2154
# Sourced by the scripts that listen to Orca, the screen reader, while a
# person works the calculator with the keyboard ($me names the script,
# $program is the calculator): a private Xvfb, with a D-Bus session and an
# AT-SPI bus of the script's own, Orca with the settings the script gives
# (start_orca), and the keys from xdotool. Exits 77 (skipped) when a tool is
# missing, except in CI.
session_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=tests/dist/common.sh
. "$session_here/../common.sh"
need Xvfb xvfb
need orca orca
need dbus-launch dbus-x11
need xdotool xdotool
bus_launcher=/usr/libexec/at-spi-bus-launcher
if ! [ -x "$bus_launcher" ]; then
  echo "$me: $bus_launcher is not installed (Debian package at-spi2-core; tools/setup.sh test installs it)" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi

# shellcheck source=tools/private-display.sh
. "$session_here/../../../tools/private-display.sh"
unset QT_QPA_PLATFORM XDG_SESSION_TYPE DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# Every process started here carries $tag in its environment, and so does
# what they start in turn (the accessibility bus and its registry, which the
# buses start as children of init). Each is ended by its id: asked first, and
# killed when it has not ended within 5 s (Orca, shutting down on a busy
# machine, can take minutes). The program and Orca go first, the buses last.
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

# Orca speaks through the test's speech server (orca/tovikspeech.py), which
# writes each utterance to $speech.
speech=$work/speech.log
: >"$speech"

start_orca() { # settings file, more arguments for Orca
  local settings=$1
  shift
  cp "$session_here/tovikspeech.py" "$work/orca/"
  cp "$settings" "$work/orca/user-settings.conf"
  TOVIKBIT_SPEECH_LOG=$speech PYTHONPATH=$work/orca PYTHONDONTWRITEBYTECODE=1 \
    env "$tag" orca --replace --user-prefs "$work/orca" "$@" >"$work/orca.log" 2>&1 &
  orca=$!
}

# Fails when Orca or the calculator has ended; called while waiting.
check_running() {
  running "$orca" || fail "Orca ended; its output: $(tail -n 20 "$work/orca.log")"
  [ -z "$app" ] || running "$app" || fail "the calculator ended"
}

# Waits until a line of what Orca gave (the lines that the function `lister`
# prints) matches the extended regular expression, for up to 30 s: generous,
# since Orca and the bus run on a busy machine, and a stall guard, since a
# program that loops never answers.
await_line() { # lister, regex, what it shows, what Orca did ("said")
  local _
  for _ in $(seq 300); do
    "$1" | grep -Eq "$2" && return 0
    check_running
    sleep 0.1
  done
  echo "$me: Orca never $4 $3 (/$2/); it $4:" >&2
  "$1" >&2
  exit 1
}

# Each key sets the mark (`mark`, the script's own) before it is pressed.
press() { # xdotool key names
  mark
  timeout 20 xdotool key --delay 150 "$@"
}

typein() { # text
  mark
  timeout 20 xdotool type --delay 150 "$1"
}

# Starts the program and gives its window the focus (no window manager does).
start_program() {
  mark
  QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 env "$tag" "$program" >>"$work/app.log" 2>&1 &
  app=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" | head -n 1) || fail "no window appeared"
  timeout 20 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
}

# Starts the program again, with the stored defaults given.
restart_program() { # contents of the settings file
  stop "$app"
  app=''
  mkdir -p "$XDG_CONFIG_HOME/TovikBit"
  printf '%s' "$1" >"$XDG_CONFIG_HOME/TovikBit/TovikBit.conf"
  start_program
}
