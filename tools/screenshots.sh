#!/usr/bin/env bash
# Takes pictures of the real calculator window for the documentation: video
# mode, audio mode and an invalid input, as video-mode.png, audio-mode.png and
# invalid-input.png, and video mode under a dark palette as dark-palette.png,
# in FOLDER (docs/ by default). Installs what is missing,
# builds the picture taker and runs it on an X server of its own (Xvfb), where
# it drives the window through its widgets and reads the screen back.
# BUILD_DIR chooses the build folder (build/release by default).
# Usage: tools/screenshots.sh [FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$here/docs}")
build=$(realpath -m "${BUILD_DIR:-$here/build/release}")

"$here/tools/setup.sh" run build shots
# The tool is built with the tests, or on its own with TOVIKBIT_SCREENSHOTS.
# A new build folder gets the tool alone, as the shots group installs nothing
# the tests need; an existing one keeps its tests and benchmarks as they are.
alone=()
[ -f "$build/CMakeCache.txt" ] || alone=(-DTOVIKBIT_TESTS=OFF -DTOVIKBIT_BENCH=OFF)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVIKBIT_SCREENSHOTS=ON "${alone[@]}" >/dev/null
cmake --build "$build" --target ui_screenshots

mkdir -p "$out"
# 96 dots per inch: the window's layout is in twips, 15 to a pixel at 96 dpi.
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" \
  env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 "$build/tools/screenshots/ui_screenshots" "$out"
