#!/usr/bin/env bash
# What Orca, the screen reader, says while a person works the calculator with
# the keyboard (orca/session.sh): Orca speaks through a speech server of the
# test's (orca/tovikspeech.py) that writes each utterance to a file. Exits 77
# (skipped) when a tool is missing, except in CI.
# Usage: screenreader.sh PROGRAM (TOVIKBIT_KEEP_SPEECH=FILE keeps the log)
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

me=screenreader
# shellcheck source=tests/dist/orca/session.sh
. "$here/orca/session.sh"

# TOVIKBIT_KEEP_SPEECH=FILE keeps what Orca said, for a look afterwards.
keep_on_exit() {
  if [ -n "${TOVIKBIT_KEEP_SPEECH:-}" ]; then
    cp "$speech" "$TOVIKBIT_KEEP_SPEECH" || true
  fi
}

start_orca "$here/orca/user-settings.conf"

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

hear() { # regex, what it shows
  await_line heard "$1" "$2" said
}

hear '^say: Screen reader on' "that it started"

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

# Tab to the audio rate (past the check box): the box says its rate, 64, and
# no other (Orca 48 says the list's selected entry as the box's value too).
# An arrow step says the new rate once, then the result.
press Tab Tab
hear 'editable combo box' "the audio rate"
hear '^say: in kilobits per second' "the audio rate's unit"
said_rate() { # rate, regex: said before the first line that matches
  [ "$(count_heard_words "$1" "$2")" != 0 ]
}
said_rate 64 'in kilobits per second' || fail "the audio rate 64 was not said: $(heard)"
for rate in 56 96; do
  ! said_rate "$rate" 'in kilobits per second' || fail "the audio box, at 64, was said to be $rate: $(heard)"
done
press Down
hear '^say: notification Average Video Bit Rate 632 KBits/s\.?$' "the result of the next rate"
said=$(count_heard_words 96 'notification Average')
[ "$said" = 1 ] || fail "the rate 96 was said $said times: $(heard)"
# Back to the box after the step: 96, and no other rate.
press shift+Tab
hear 'check box' "the audio check box"
press Tab
hear '^say: in kilobits per second' "the audio rate's unit after the step"
said_rate 96 'in kilobits per second' || fail "the audio rate 96 was not said: $(heard)"
! said_rate 64 'in kilobits per second' || fail "the audio box, at 96, was said to be 64: $(heard)"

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
restart_program $'[Default]\nLength=0\n'
hear_after '^say: Length of Video' '^say: notification Invalid length of video\.?$' \
  "the focused box and then the stored problem"
said=$(count_heard 'notification')
[ "$said" = 1 ] || fail "the stored problem was told $said times: $(heard)"
echo "$me: Orca said what the calculator shows"
