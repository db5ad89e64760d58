#!/usr/bin/env bash
# What Orca, the screen reader, says while a person works the calculator with
# the keyboard: on a private Xvfb, with a D-Bus session and an AT-SPI bus of
# the test's own. Orca speaks through a speech server of the test's
# (orca/tovikspeech.py) that writes each utterance to a file; the keys come
# from xdotool. Exits 77 (skipped) when a tool is missing, except in CI.
# Usage: screenreader.sh PROGRAM (TOVIKBIT_KEEP_SPEECH=FILE keeps the log)
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

me=screenreader
# shellcheck source=tests/dist/common.sh
. "$here/common.sh"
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
. "$here/../../tools/private-display.sh"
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
  # TOVIKBIT_KEEP_SPEECH=FILE keeps what Orca said, for a look afterwards.
  if [ -n "${TOVIKBIT_KEEP_SPEECH:-}" ] && [ -n "${speech:-}" ]; then
    cp "$speech" "$TOVIKBIT_KEEP_SPEECH" || true
  fi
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

speech=$work/speech.log
: >"$speech"
cp "$here/orca/tovikspeech.py" "$here/orca/user-settings.conf" "$work/orca/"
TOVIKBIT_SPEECH_LOG=$speech PYTHONPATH=$work/orca PYTHONDONTWRITEBYTECODE=1 \
  env "$tag" orca --replace --user-prefs "$work/orca" >"$work/orca.log" 2>&1 &
orca=$!

# The lines said since `mark`, which each key sets before it is pressed.
heard_from=1
mark() { heard_from=$(($(wc -l <"$speech") + 1)); }

# What was said since `mark`, one utterance a line. Orca 48 says the role of
# an announcement ("notification") apart from its text; they are joined, as
# Orca 43 says them.
heard() {
  tail -n +"$heard_from" "$speech" | awk '
    $0 == "say: notification" { held = 1; next }
    held && /^say: / { sub(/^say: /, "say: notification "); held = 0 }
    { print }'
}

# Waits until Orca has said a line matching the extended regular expression,
# for up to 30 s: generous, since Orca and the bus run on a busy machine,
# and a stall guard, since a program that loops never answers.
hear() { # regex, what it shows
  local _
  for _ in $(seq 300); do
    heard | grep -Eq "$1" && return 0
    running "$orca" || fail "Orca ended; its output: $(tail -n 20 "$work/orca.log")"
    [ -z "$app" ] || running "$app" || fail "the calculator ended"
    sleep 0.1
  done
  echo "$me: Orca never said $2 (/$1/); it said:" >&2
  heard >&2
  exit 1
}

press() { # xdotool key names
  mark
  timeout 20 xdotool key --delay 150 "$@"
}

typein() { # text
  mark
  timeout 20 xdotool type --delay 150 "$1"
}

hear '^say: Screen reader on' "that it started"

# Starts the program and gives its window the focus (no window manager does).
start_program() {
  mark
  QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 env "$tag" "$program" >>"$work/app.log" 2>&1 &
  app=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" | head -n 1) || fail "no window appeared"
  timeout 20 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
}

# The number of the first line of `heard` that matches; 0 for none.
line_of() { # regex
  local found
  found=$(heard | grep -En "$1" | head -n 1 | cut -d: -f1)
  echo "${found:-0}"
}

# Hears the first, then the second, and nothing cut short in between: what
# Orca says of the focused box is not interrupted by the announcement.
hear_after() { # first regex, second regex, what it shows
  hear "$1" "$3 (first part)"
  hear "$2" "$3"
  local first second
  first=$(line_of "$1")
  second=$(line_of "$2")
  if [ "$first" -gt "$second" ] || heard | sed -n "${first},${second}p" | grep -q '^stop:'; then
    echo "$me: Orca did not say /$1/ and then /$2/ uncut ($3); it said:" >&2
    heard >&2
    exit 1
  fi
}

# How often a word was said before the first line that matches the regex.
count_heard_words() { # word, regex
  local until
  until=$(line_of "$2")
  heard | head -n "$((until - 1))" | grep '^say:' | tr -c '0-9A-Za-z\n' '\n' | grep -cx "$1" || true
}

# How many lines of `heard` match, once what was said has settled.
count_heard() { # regex
  sleep 2
  heard | grep -Ec "$1" || true
}

start_program
# The whole number in the focused box, its last digit too.
hear '^say: Length of Video' "the length box"
hear '^say: 120\.?$' "the length 120"

# Word steps at the end of the text leave the program answering.
press End ctrl+Left ctrl+Right Tab
hear '^say: Desired File Size' "the size box after word steps"

press shift+Tab ctrl+a
typein 60
press Return
hear '^say: notification Average Video Bit Rate 1392 KBits/s\.?$' "the new result"
# Enter is always answered, also when nothing changed.
press Return
hear '^say: notification Average Video Bit Rate 1392 KBits/s\.?$' "the result again on Enter"

press ctrl+a
typein 0
press Return
hear '^say: notification Invalid length of video\.?$' "the problem"
typein abc
press Return
hear '^say: notification Invalid length of video\.?$' "the problem that stands, on Enter"

# A commit in another box while the problem stands: the problem again.
press Tab
hear '^say: Desired File Size' "the size box"
press ctrl+a
typein 800
press Return
hear '^say: notification Invalid length of video\.?$' "the problem that stands, on Enter in another box"
# Two problems, heard apart.
press ctrl+a
typein 0
press Return
hear '^say: notification Invalid final video size\. Invalid length of video\.?$' "two problems apart"
press ctrl+a
typein 640
press Return
hear '^say: notification Invalid length of video\.?$' "the problem left"

# Mended and committed with Tab: the size box is presented, then the result.
press shift+Tab ctrl+a
typein 120
press Tab
hear_after '^say: Desired File Size' '^say: notification Average Video Bit Rate 664 KBits/s\.?$' \
  "the size box and then the result once the problem is mended"

# Flat review from the top of the window: the mode frame's line, then the
# inputs' line; no announcement is left above them.
press KP_Insert+KP_Home
reviewed=$heard_from
hear '^say: .' "the top line in flat review"
sleep 1
press KP_Page_Up
hear '^say: .' "the next line in flat review"
sleep 1
heard_from=$reviewed
if heard | grep -Eq '^say: (notification|Average Video Bit Rate)'; then
  fail "flat review found an announcement: $(heard)"
fi

# Tab to the audio rate (past the check box); an arrow step says the new rate
# once, then the result.
press Tab Tab
hear 'editable combo box' "the audio rate"
hear '^say: in kilobits per second' "the audio rate's unit"
press Down
hear '^say: notification Average Video Bit Rate 632 KBits/s\.?$' "the result of the next rate"
said=$(count_heard_words 96 'notification Average')
[ "$said" = 1 ] || fail "the rate 96 was said $said times: $(heard)"

# Save as default asks, as a question; Escape answers No.
press Tab Tab
hear '^say: Save as default' "the save button"
press Return
hear 'Save the current values as default\?' "the question in the message box"
hear 'Question' "the kind of the message box"
press Escape
# With no window manager, the window takes the focus back from the test.
timeout 20 xdotool windowfocus --sync "$window" || fail "the window did not take the focus back"
hear '^say: Save as default' "the save button again"

# Restore defaults says what it did, and answers as Enter does.
press Tab
hear '^say: Restore defaults' "the restore button"
press Return
hear '^say: notification Defaults restored\. Average Video Bit Rate 664 KBits/s\.?$' "the restored defaults"
press Return
hear '^say: notification Defaults already in place\. Average Video Bit Rate 664 KBits/s\.?$' \
  "that the defaults were in place"

# Back to the mode buttons; the arrow key selects audio mode.
press shift+Tab shift+Tab
hear '^say: Calculate Video Bitrate' "the video mode button"
press Right
hear '^say: notification Best Audio Bit Rate [0-9]+ KBits/s\.?$' "the audio rate after the mode switch"

# A problem in the stored defaults is told once, after the window and its
# focused box.
stop "$app"
app=''
mkdir -p "$XDG_CONFIG_HOME/TovikBit"
printf '[Default]\nLength=0\n' >"$XDG_CONFIG_HOME/TovikBit/TovikBit.conf"
start_program
hear_after '^say: Length of Video' '^say: notification Invalid length of video\.?$' \
  "the focused box and then the stored problem"
said=$(count_heard 'notification')
[ "$said" = 1 ] || fail "the stored problem was told $said times: $(heard)"
echo "$me: Orca said what the calculator shows"
