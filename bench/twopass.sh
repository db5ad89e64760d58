# shellcheck shell=bash
# Two-pass encodes with Debian's ffmpeg, as the companion's margin table
# assumes them; sourced by bench/margins.sh, bench/fitmatrix.sh and the
# encode proof (tests/media/encodeproof.sh), so that all three encode alike.
#
# twopass_encode SOURCE OUTPUT ENCODER TRACKS WORKDIR RATE-ARGUMENT...
#   ENCODER is x264, x265, vp9 or av1; TRACKS the number of audio tracks to
#   take from SOURCE (its first TRACKS); the rate arguments are what
#   `tovikbit-rate fit --ffmpeg` prints (-b:v NNNk and the audio rates, or
#   -an). The container follows OUTPUT's extension; audio is AAC, Opus in
#   WebM. Prints "one-pass" on standard error when the encoder ignored the
#   first pass: neither Debian 12's ffmpeg 5.1 nor Debian 13's 7.1 gives
#   SVT-AV1 one (its statistics file stays empty), so AV1 is one pass.

twopass_video_args() {
  case $1 in
  x264) echo "-c:v libx264 -preset medium" ;;
  x265) echo "-c:v libx265 -preset medium" ;;
  vp9) echo "-c:v libvpx-vp9 -deadline good -cpu-used 4 -row-mt 1" ;;
  # SVT-AV1 gets no first pass from ffmpeg (see below); its one-pass rate
  # control held to the rate asked for lands within 6% of it on these clips
  # on Debian 12 (13% with its defaults), within 17% on Debian 13.
  av1) echo "-c:v libsvtav1 -preset 10 -svtav1-params overshoot-pct=0:undershoot-pct=0" ;;
  *) return 1 ;;
  esac
}

twopass_encode() {
  local source=$1 output=$2 encoder=$3 tracks=$4 work=$5
  shift 5
  local video audio_codec=aac maps=(-map 0:v:0) log="$work/passlog" i
  video=$(twopass_video_args "$encoder") || return 1
  [[ $output == *.webm ]] && audio_codec=libopus
  for ((i = 0; i < tracks; i++)); do maps+=(-map "0:a:$i"); done
  local pass1=() pass2=()
  if [ "$encoder" = x265 ]; then
    # ffmpeg 5.1's libx265 wrapper does not take -pass; x265 takes its own.
    pass1=(-x265-params "pass=1:stats=$log.x265:log-level=error")
    pass2=(-x265-params "pass=2:stats=$log.x265:log-level=error")
  else
    pass1=(-pass 1 -passlogfile "$log")
    pass2=(-pass 2 -passlogfile "$log")
  fi
  rm -f "$log"*
  # shellcheck disable=SC2086
  ffmpeg -nostdin -v error -y -i "$source" -map 0:v:0 $video "${pass1[@]}" "$@" -an -f null /dev/null || return 1
  if [ "$encoder" = av1 ] && ! [ -s "$log-0.log" ]; then
    echo one-pass >&2
    pass2=()
  fi
  # shellcheck disable=SC2086
  ffmpeg -nostdin -v error -y -i "$source" "${maps[@]}" $video "${pass2[@]}" -c:a "$audio_codec" "$@" \
    "$output" || return 1
}

# A hard-to-compress clip: moving test pattern under strong noise, and noise
# for each of its two audio tracks (so rate control has to work).
# twopass_source OUTPUT SECONDS SIZE
twopass_source() {
  ffmpeg -nostdin -v error -y \
    -f lavfi -i "testsrc2=size=$3:rate=25,noise=alls=30:allf=t+u" \
    -f lavfi -i "anoisesrc=color=pink:sample_rate=48000:amplitude=0.3" \
    -f lavfi -i "anoisesrc=color=brown:sample_rate=48000:amplitude=0.3" \
    -map 0 -map 1 -map 2 -t "$2" -c:v libx264 -preset ultrafast -crf 14 -c:a flac "$1"
}
