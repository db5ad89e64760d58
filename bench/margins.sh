#!/usr/bin/env bash
# Measures what each encoder and container add to the rates asked for, with
# Debian's ffmpeg, and prints the margin table that core/fit.cpp holds (and
# the same as a table for README).
#
# For every row, two-pass encodes of noisy 320x240 clips (8 and 16 seconds,
# 25 frames a second; no, one and two audio tracks; several video rates):
#   - the container's overhead is the file's size less its streams' packets
#     (ffprobe), fitted as fixed bytes plus bytes per packet (the packets
#     counted as the companion counts them: frames, and 50 a second for each
#     audio track); the fixed part is then raised until every encode is
#     covered;
#   - the video tolerance is the largest share by which a video stream came
#     out above its rate, the audio tolerance likewise for the audio (AAC,
#     Opus in WebM); never below zero.
# Usage: bench/margins.sh [ROW...]   rows as encoder/container, e.g. x264/mp4;
#        all of them when none is named. Takes some minutes on two cores.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/twopass.sh
. "$here/twopass.sh"

rows=("$@")
[ ${#rows[@]} -gt 0 ] || rows=(x264/mp4 x264/mkv x265/mp4 x265/mkv vp9/webm vp9/mkv av1/mkv av1/webm av1/mp4)
for tool in ffmpeg ffprobe; do
  command -v $tool >/dev/null || { echo "margins: needs $tool (tools/setup.sh test)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for seconds in 8 16; do
  twopass_source "$work/source$seconds.mkv" $seconds 320x240
done

# seconds, audio tracks, video kbit/s, audio kbit/s of each track
encodes=("8 0 250 0" "16 2 600 96" "16 1 250 128" "8 2 900 64")

declare -A enc_name=([x264]=X264 [x265]=X265 [vp9]=Vp9 [av1]=Av1)
declare -A box_name=([mp4]=Mp4 [mkv]=Matroska [webm]=WebM)
cpp=() md=()
for row in "${rows[@]}"; do
  encoder=${row%/*} container=${row#*/}
  points=()
  passes=two
  for e in "${encodes[@]}"; do
    read -r seconds tracks video audio <<<"$e"
    args=(-b:v "${video}k")
    for ((i = 0; i < tracks; i++)); do args+=("-b:a:$i" "${audio}k"); done
    [ "$tracks" -gt 0 ] || args+=(-an)
    out="$work/out.$container"
    if ! twopass_encode "$work/source$seconds.mkv" "$out" "$encoder" "$tracks" "$work" "${args[@]}" 2>"$work/err"; then
      echo "margins: $row could not be encoded:" >&2
      cat "$work/err" >&2
      exit 1
    fi
    grep -q one-pass "$work/err" && passes=one
    file=$(stat -c %s "$out")
    # Bytes of the video stream, of all audio, and of all packets.
    read -r vbytes abytes all < <(ffprobe -v error -show_entries packet=codec_type,size -of csv=p=0 "$out" |
      awk -F, '$1=="video"{v+=$2} $1=="audio"{a+=$2} {t+=$2} END{printf "%d %d %d\n", v, a, t}')
    points+=("$seconds $tracks $video $audio $file $vbytes $abytes $all")
    echo "margins: $row ${seconds}s tracks=$tracks video=${video}k: file $file, video $vbytes, audio $abytes" >&2
  done
  line=$(printf '%s\n' "${points[@]}" | awk -v e="${enc_name[$encoder]}" -v c="${box_name[$container]}" '
    function ceil(x) { return x == int(x) ? x : (x > 0 ? int(x) + 1 : int(x)) }
    {
      s = $1; t = $2; n++
      p[n] = ceil(s * 25) + t * ceil(s * 50); o[n] = $5 - $8
      vt = $6 / ($3 * 1000 / 8 * s) - 1; if (vt > vtol) vtol = vt
      if (t > 0) { at = $7 / (t * $4 * 1000 / 8 * s) - 1; if (at > atol) atol = at }
      sx += p[n]; sy += o[n]; sxx += p[n] * p[n]; sxy += p[n] * o[n]
    }
    END {
      slope = (n * sxy - sx * sy) / (n * sxx - sx * sx); if (slope < 0) slope = 0
      slope = ceil(slope * 100) / 100
      fixed = -1e18
      for (i = 1; i <= n; i++) if (o[i] - slope * p[i] > fixed) fixed = o[i] - slope * p[i]
      if (fixed < 0) fixed = 0
      printf "%s %s %d %.2f %.4f %.4f\n", e, c, ceil(fixed), slope, ceil(vtol * 10000) / 10000, ceil(atol * 10000) / 10000
    }')
  read -r e c fixed per vtol atol <<<"$line"
  cpp+=("    {Encoder::$e, Container::$c, $fixed, $per, $vtol, $atol},")
  md+=("| $encoder | $container | $passes | $fixed | $per | $(awk -v v="$vtol" 'BEGIN{printf "%.2f", v*100}') % | $(awk -v v="$atol" 'BEGIN{printf "%.2f", v*100}') % |")
done

echo "// ffmpeg $(ffmpeg -version | awk 'NR==1{print $3}'), bench/margins.sh"
printf '%s\n' "${cpp[@]}"
echo
echo "| encoder | container | passes | fixed bytes | bytes per packet | video tolerance | audio tolerance |"
echo "|---|---|---|---|---|---|---|"
printf '%s\n' "${md[@]}"
