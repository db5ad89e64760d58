#!/usr/bin/env bash
# How long `tovikbit-rate fit` takes on a two-hour file: it reads the
# container's headers, not the frames, so the answer should not grow with the
# length beyond the index it reads.
# The files are made cheaply: one minute of a small picture at 25 frames a
# second with AAC sound, looped 120 times by stream copy into MP4 and
# Matroska, so that their indexes hold the 180,000 frames of a real two-hour
# file. Prints the median of RUNS runs (default 11) of each: wall time, and
# CPU time (user and system), which a shared machine disturbs less.
# Usage: bench/fittime.sh TOVIKBIT-RATE [RUNS]
set -euo pipefail
rate=${1:?usage: bench/fittime.sh TOVIKBIT-RATE [RUNS]}
runs=${2:-11}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=160x90:rate=25 -f lavfi -i sine=sample_rate=48000 -t 60 \
  -c:v libx264 -preset ultrafast -g 250 -c:a aac -b:a 64k "$work/minute.mp4"
for box in mp4 mkv; do
  ffmpeg -nostdin -v error -stream_loop 119 -i "$work/minute.mp4" -c copy "$work/twohours.$box"
done

median() { sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }
for box in mp4 mkv; do
  file="$work/twohours.$box"
  # Once first, so that the file is in the page cache for every timed run.
  "$rate" fit "$file" --limit 700MB --no-audio >/dev/null
  walls=() cpus=()
  for ((i = 0; i < runs; i++)); do
    TIMEFORMAT='%R %U %S'
    read -r wall user sys < <({ time "$rate" fit "$file" --limit 700MB --no-audio >/dev/null; } 2>&1)
    walls+=("$wall")
    cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN{print u + s}')")
  done
  wall=$(printf '%s\n' "${walls[@]}" | median)
  cpu=$(printf '%s\n' "${cpus[@]}" | median)
  duration=$("$rate" fit "$file" --limit 700MB --no-audio --json | grep -o '"duration":[0-9.]*' | cut -d: -f2)
  echo "fit on a two-hour $box ($(stat -c %s "$file") bytes, $duration s): median of $runs runs:" \
    "wall $wall s, CPU $cpu s"
done
