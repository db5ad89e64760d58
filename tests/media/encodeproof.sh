#!/usr/bin/env bash
# The companion's promise, proven with Debian's ffmpeg: a two-pass encode of a
# short noisy clip at `fit`'s rate fits its limit and fills at least 95% of
# it, and `check` agrees with the file's size to the byte. One encode for
# each of the usual encoders and containers, with no, one and two audio
# tracks, at limits in decimal and binary units. SVT-AV1, to which Debian's
# ffmpeg (5.1 and 7.1 alike) gives no first pass, encodes in one pass: its
# far wider tolerance (17% on Debian 13's SVT-AV1) is kept back, so it is
# held to fit and to fill at least 80%.
# Usage: encodeproof.sh TOVIKBIT-RATE
set -euo pipefail
rate=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/twopass.sh
. "$here/../../bench/twopass.sh"
command -v ffmpeg >/dev/null || { echo "encodeproof: needs ffmpeg (tools/setup.sh test)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
twopass_source "$work/source.mkv" 12 320x240

# encoder, container, limit as given, the same in bytes, audio options
cases=(
  "x264 mp4 2MB 2000000 --audio 128"
  "x264 mkv 2MiB 2097152 --audio 96 --audio 64"
  "x265 mp4 1500KiB 1536000 --no-audio"
  "vp9 webm 1800kB 1800000 --audio 96"
  "av1 mkv 1.5MiB 1572864 --audio 64 --audio 48"
)
failed=0
printf '%-5s %-5s %-8s %6s %9s %9s %7s\n' encoder box limit rate bytes left used
for c in "${cases[@]}"; do
  read -r encoder container limit bytes audio <<<"$c"
  read -ra audio <<<"$audio"
  tracks=0
  for a in "${audio[@]}"; do [ "$a" = --audio ] && tracks=$((tracks + 1)); done
  out="$work/out.$container"
  args=$("$rate" fit "$work/source.mkv" --limit "$limit" --encoder "$encoder" --container "$container" \
    "${audio[@]}" --ffmpeg)
  read -ra args <<<"$args"
  twopass_encode "$work/source.mkv" "$out" "$encoder" "$tracks" "$work" "${args[@]}" 2>"$work/err" || {
    echo "encodeproof: $encoder in $container could not be encoded:" >&2
    cat "$work/err" >&2
    exit 1
  }
  size=$(stat -c %s "$out")
  status=0
  left=$("$rate" check "$out" --limit "$limit" 2>/dev/null) || status=$?
  used=$(awk -v s="$size" -v l="$bytes" 'BEGIN{printf "%.1f%%", s * 100 / l}')
  printf '%-5s %-5s %-8s %6s %9s %9s %7s %s\n' "$encoder" "$container" "$limit" "${args[1]}" "$size" "$left" "$used" \
    "$(grep -o one-pass "$work/err" || true)"
  if [ "$size" -gt "$bytes" ]; then
    echo "encodeproof: $encoder in $container: $size bytes, over the limit of $bytes" >&2
    failed=1
  fi
  least=95
  grep -q one-pass "$work/err" && least=80
  if [ $((size * 100)) -lt $((bytes * least)) ]; then
    echo "encodeproof: $encoder in $container: $size bytes, under $least% of the limit of $bytes" >&2
    failed=1
  fi
  if [ "$size" -le "$bytes" ] && { [ "$status" -ne 0 ] || [ "$left" != $((bytes - size)) ]; }; then
    echo "encodeproof: check says '$left' (status $status), the file leaves $((bytes - size))" >&2
    failed=1
  fi
done
exit $failed
