#!/usr/bin/env bash
# Start-up of the calculator against the floor of the toolkit: runs
# tovikbit_firstpaint (the program up to its first painted window) and
# tovikbit_barewindow (a bare window with one label) alternately on a private
# Xvfb (x11, the default) or headless weston (wayland), and prints the medians of wall time and peak resident memory of each,
# and their ratios (CPU time too, which shifts less when the machine is busy).
# Each run is one process from start to exit, and has 30 seconds to end
# (past the programs' own 20-second watchdog for a window that never paints).
# A run that does not end is killed, and reported with its threads'
# backtraces; its time is no start-up, so it is left out of the figures. The
# script goes on, as one hang at exit says nothing of the other runs'
# start-up, but stops after three hangs, and exits 1 after the figures when
# any run hung, so that a measurement with a hang is never taken for a clean
# one.
# Usage: bench/startup.sh [runs of each, at least 20; default 30] [x11|wayland]
# BUILD_DIR chooses the build (default build/bench); it is built in release
# mode when anything is out of date.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-30}
session=${2:-x11}
case $session in
x11) server=Xvfb ;;
wayland) server=weston ;;
*)
  echo "startup: the session is x11 or wayland (got '$session')" >&2
  exit 2
  ;;
esac
if ! [[ $runs =~ ^[0-9]+$ ]] || [ "$runs" -lt 20 ]; then
  echo "startup: give at least 20 runs of each (got '$runs')" >&2
  exit 2
fi
build=${BUILD_DIR:-$root/build/bench}
limit=30
maxHung=3

for tool in cmake ninja "$server"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "startup: '$tool' is missing; tools/setup.sh installs it" >&2
    exit 1
  fi
done

# --- Build ---
configure=(-DCMAKE_BUILD_TYPE=Release -DTOVIKBIT_GUI=ON -DTOVIKBIT_BENCH=ON)
# A first configure needs no tests; an existing build keeps its own choice.
[ -f "$build/CMakeCache.txt" ] || configure+=(-DTOVIKBIT_TESTS=OFF)
cmake -S "$root" -B "$build" -G Ninja "${configure[@]}" >/dev/null
cmake --build "$build" --target tovikbit_firstpaint tovikbit_barewindow tovikbit_runonce >/dev/null
program=$build/bench/tovikbit_firstpaint
bare=$build/bench/tovikbit_barewindow
runonce=$build/bench/tovikbit_runonce

# --- A private display and settings ---
me=startup
# shellcheck source=tools/private-display.sh
. "$root/tools/private-display.sh"
start_private_display "$session"
if [ "$session" = x11 ]; then
  export QT_QPA_PLATFORM=xcb
  where="Xvfb 1024x768x24, xcb"
else
  export QT_QPA_PLATFORM=wayland
  where="headless weston 1024x768, wayland"
fi

# Appends "<wall ms> <peak KiB> <CPU ms>" of one run of $1 to $2; a run that
# hangs is reported and appended to nothing.
hung=0
measure() {
  local line status=0
  line=$("$runonce" --limit "$limit" "$1" 2>"$work/run.log" | tail -n 1) || status=$?
  cat "$work/run.log" >>"$work/programs.log"
  if [ "$status" -eq 124 ]; then
    hung=$((hung + 1))
    echo "startup: a run of $(basename "$1") did not end within $limit s and was killed; it is not counted:" >&2
    cat "$work/run.log" >&2
    basename "$1" >>"$work/hung"
    if [ "$hung" -ge "$maxHung" ]; then
      echo "startup: stopping after $hung runs that hung" >&2
      exit 1
    fi
    return 0
  fi
  if [ "$status" -ne 0 ]; then
    echo "startup: $(basename "$1") failed (status $status):" >&2
    tail -n 20 "$work/run.log" >&2
    exit 1
  fi
  if ! [[ $line =~ ^[0-9.]+\ [0-9]+\ [0-9.]+$ ]]; then
    echo "startup: unexpected measurement '$line' from $(basename "$1")" >&2
    exit 1
  fi
  echo "$line" >>"$2"
}

# One unmeasured run of each brings the libraries, fonts and caches in.
measure "$program" "$work/warmup"
measure "$bare" "$work/warmup"
for _ in $(seq "$runs"); do
  measure "$program" "$work/program"
  measure "$bare" "$work/bare"
done

# Median, first and third quartile of column $2 of file $1.
stats() {
  cut -d' ' -f"$2" "$1" | sort -g | awk '
    { v[NR] = $1 }
    function q(p,   i, f) { i = 1 + p * (NR - 1); f = int(i); return v[f] + (i - f) * (v[f + 1] - v[f]) }
    END { printf "%.1f %.1f %.1f", q(0.5), q(0.25), q(0.75) }'
}
read -r pw pw1 pw3 <<<"$(stats "$work/program" 1)"
read -r bw bw1 bw3 <<<"$(stats "$work/bare" 1)"
read -r pm pm1 pm3 <<<"$(stats "$work/program" 2)"
read -r bm bm1 bm3 <<<"$(stats "$work/bare" 2)"
read -r pc pc1 pc3 <<<"$(stats "$work/program" 3)"
read -r bc bc1 bc3 <<<"$(stats "$work/bare" 3)"

echo "start-up to first paint: $(wc -l <"$work/program") and $(wc -l <"$work/bare") runs, alternating; $(nproc) cores; $where"
row='%-20s %8.1f (%5.1f-%5.1f) %8.0f (%5.0f-%5.0f) %8.1f (%5.1f-%5.1f)\n'
printf '%-20s %23s %23s %23s\n' "median (IQR)" "wall ms" "peak RSS KiB" "CPU ms"
# shellcheck disable=SC2059
printf "$row" tovikbit_firstpaint "$pw" "$pw1" "$pw3" "$pm" "$pm1" "$pm3" "$pc" "$pc1" "$pc3"
# shellcheck disable=SC2059
printf "$row" tovikbit_barewindow "$bw" "$bw1" "$bw3" "$bm" "$bm1" "$bm3" "$bc" "$bc1" "$bc3"
awk -v pw="$pw" -v bw="$bw" -v pm="$pm" -v bm="$bm" -v pc="$pc" -v bc="$bc" 'BEGIN {
  printf "%-20s %8.3fx (%+6.1f ms) %8.3fx (%+6.0f KiB) %8.3fx (%+6.1f ms)\n",
    "program / bare", pw / bw, pw - bw, pm / bm, pm - bm, pc / bc, pc - bc
  print "aim: wall time and peak RSS each at most 1.05x the bare window"
}'
if [ "$hung" -gt 0 ]; then
  echo "startup: $hung runs did not end within $limit s, were killed and are left out of the figures above:" \
    "$(sort "$work/hung" | uniq -c | awk '{ printf "%s%s of %s", (NR > 1 ? ", " : ""), $1, $2 }')" >&2
  exit 1
fi
