#!/usr/bin/env bash
# Installs what is missing, builds the calculator in release mode and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
  exit 1
fi

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVIKBIT_GUI=ON >/dev/null
cmake --build "$build" --target tovikbit
exec "$build/app/tovikbit" "$@"
