#!/usr/bin/env bash
# What Orca, the screen reader, shows on a braille display while a person
# works the calculator with the keyboard (orca/session.sh), with braille on and
# speech off: every answer of the window flashes on the braille line, and no
# answer blanks it. No display is needed: Orca's debug log has each line it
# sends to the display ("BRAILLE LINE:  '...'"), and orca/sitecustomize.py has
# Orca write that log a line at a time. Exits 77 (skipped) when a tool is
# missing, except in CI.
# Usage: braille.sh PROGRAM (TOVIKBIT_KEEP_BRAILLE=FILE keeps the log)
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

me=braille
# shellcheck source=tests/dist/orca/session.sh
. "$here/orca/session.sh"

braille=$work/orca-debug.log
: >"$braille"
keep_on_exit() {
  if [ -n "${TOVIKBIT_KEEP_BRAILLE:-}" ]; then
    cp "$braille" "$TOVIKBIT_KEEP_BRAILLE" || true
  fi
}

cp "$here/orca/sitecustomize.py" "$work/orca/"
TOVIKBIT_ORCA_DEBUG=$braille start_orca "$here/orca/braille-settings.conf" --debug-file "$braille"

# The lines shown since `mark`, which each key sets before it is pressed, one
# a line, as Orca wrote them to the display.
shown_from=1
mark() { shown_from=$(($(wc -l <"$braille") + 1)); }
shown() {
  tail -n +"$shown_from" "$braille" | sed -n "s/^.*BRAILLE LINE:  '\(.*\)'\$/\1/p"
}

see() { # regex, what it shows
  await_line shown "$1" "$2" showed
}

see '^Screen reader on' "that it started"

# From here on, every line the display is sent must say something.
first_line=$(($(wc -l <"$braille") + 1))
never_blank() {
  local from=$shown_from
  shown_from=$first_line
  if shown | grep -qx ''; then
    echo "$me: an empty line was flashed; Orca showed:" >&2
    shown >&2
    exit 1
  fi
  shown_from=$from
}

start_program
see 'Length of Video' "the focused length box"

result='Average Video Bit Rate [0-9]+ KBits/s'
press ctrl+a
typein 60
press Return
see '^Average Video Bit Rate 1392 KBits/s\.?$' "the new result"

press ctrl+a
typein 0
press Return
see '^Invalid length of video\.?$' "the problem"

# Mended and committed with Tab: the size box, then the result.
press ctrl+a
typein 120
press Tab
see '^Average Video Bit Rate 664 KBits/s\.?$' "the result once the problem is mended"

# Ticks of the audio check box (off, which leaves the rate no stop, and on
# again), then a rate step.
press Tab
see 'bit rate taken off' "the audio check box"
press space
see '^Average Video Bit Rate 728 KBits/s\.?$' "the result after a tick"
press space
see '^Average Video Bit Rate 664 KBits/s\.?$' "the result after a second tick"
press Tab Down
see "^$result\\.?\$" "the result of the next rate"

# Restore defaults says what it did, with the result.
press Tab Tab Tab
see 'Restore defaults' "the restore button"
press Return
see "^Defaults restored\\. $result\\.?\$" "the restored defaults"
never_blank

# A problem in the stored defaults, told once the window is shown.
restart_program $'[Default]\nLength=0\n'
see '^Invalid length of video\.?$' "the stored problem"
never_blank
echo "$me: Orca showed every answer on the braille line"
