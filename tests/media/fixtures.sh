#!/usr/bin/env bash
# The media files the bad-input tests start from, made once per test run with
# Debian's ffmpeg: one second of picture and sound in MP4 (which states each
# stream's rate), sound alone, and a raw H.264 stream (no container, so no
# duration). Usage: fixtures.sh FOLDER
set -euo pipefail
folder=$1
mkdir -p "$folder"
encode() { ffmpeg -nostdin -v error -y "$@"; }
encode -f lavfi -i testsrc2=size=160x120:rate=25 -f lavfi -i sine=sample_rate=48000 -t 1 \
  -c:v libx264 -preset ultrafast -c:a aac -b:a 64k "$folder/clip.mp4"
encode -f lavfi -i sine=sample_rate=48000 -t 1 -c:a aac "$folder/sound.m4a"
encode -f lavfi -i testsrc2=size=160x120:rate=25 -t 1 -c:v libx264 -preset ultrafast "$folder/raw.h264"
