# shellcheck shell=bash disable=SC2154
# Sourced by the scripts that listen to Orca, the screen reader, while a
# person works the calculator with the keyboard ($me names the script,
# $program is the calculator): the session of atspi.sh, and Orca with the
# settings the script gives (start_orca). Exits 77 (skipped) when a tool is
# missing, except in CI.
session_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=tests/dist/atspi.sh
. "$session_here/../atspi.sh"
need orca orca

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


# Starts the program again, with the stored defaults given.
restart_program() { # contents of the settings file
  stop "$app"
  app=''
  mkdir -p "$XDG_CONFIG_HOME/TovikBit"
  printf '%s' "$1" >"$XDG_CONFIG_HOME/TovikBit/TovikBit.conf"
  start_program
}
