#!/usr/bin/env bash
# The larger matrix behind README's table of how close encodes land: for
# every measured encoder and container, longer and larger noisy clips at
# several limits, each encoded in two passes at `tovikbit-rate fit`'s rate and
# read back with `tovikbit-rate check`. A measurement, not a test: it prints a
# line per encode (and exits 1 if any missed its limit). Heavy: at the
# defaults some hours of CPU on two cores.
# Usage: bench/fitmatrix.sh TOVIKBIT-RATE [SECONDS [SIZE [LIMIT...]]]
#   defaults: 60 seconds of 1280x720, limits 5MiB 8MB 25MiB; ROWS="vp9/webm
#   av1/mkv" in the environment measures only those rows
set -euo pipefail
rate=${1:?usage: bench/fitmatrix.sh TOVIKBIT-RATE [SECONDS [SIZE [LIMIT...]]]}
seconds=${2:-60}
size=${3:-1280x720}
shift $(($# < 3 ? $# : 3))
limits=("$@")
[ ${#limits[@]} -gt 0 ] || limits=(5MiB 8MB 25MiB)
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/twopass.sh
. "$here/twopass.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
twopass_source "$work/source.mkv" "$seconds" "$size"

read -ra rows <<<"${ROWS:-x264/mp4 x264/mkv x265/mp4 x265/mkv vp9/webm vp9/mkv av1/mkv av1/webm av1/mp4}"
missed=0
echo "| encoder | container | clip | limit | audio | rate (kbit/s) | file (bytes) | of the limit |"
echo "|---|---|---|---|---|---|---|---|"
for row in "${rows[@]}"; do
  encoder=${row%/*} container=${row#*/}
  for limit in "${limits[@]}"; do
    for tracks in 0 1 2; do
      audio=(--no-audio)
      [ $tracks -ge 1 ] && audio=(--audio 128)
      [ $tracks -ge 2 ] && audio+=(--audio 64)
      args=$("$rate" fit "$work/source.mkv" --limit "$limit" --encoder "$encoder" --container "$container" \
        "${audio[@]}" --ffmpeg) || continue
      read -ra args <<<"$args"
      out="$work/out.$container"
      twopass_encode "$work/source.mkv" "$out" "$encoder" $tracks "$work" "${args[@]}" 2>/dev/null
      status=0
      "$rate" check "$out" --limit "$limit" >/dev/null 2>&1 || status=$?
      bytes=$(stat -c %s "$out")
      share=$("$rate" check "$out" --limit "$limit" --json 2>/dev/null |
        awk -v b="$bytes" 'match($0, /"limit":\{"text":"[^"]*","bytes":[0-9]+/) {
          s = substr($0, RSTART, RLENGTH); sub(/.*:/, "", s); printf "%.2f %%", b * 100 / s }')
      [ $status -eq 0 ] || missed=1
      echo "| $encoder | $container | ${seconds}s $size | $limit | $tracks | ${args[1]%k} | $bytes | $share$([ $status -eq 0 ] || echo ' MISSED') |"
    done
  done
done
exit $missed
