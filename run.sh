#!/usr/bin/env bash
# Installs what running and building need, builds the calculator in release
# mode (no tests, no benchmarks) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh run build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
  exit 1
fi

# A folder of its own: ./test.sh's build/release has the tests turned on.
build=build/run
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVIKBIT_GUI=ON -DTOVIKBIT_TESTS=OFF \
  -DTOVIKBIT_BENCH=OFF -DTOVIKBIT_SCREENSHOTS=OFF >/dev/null
cmake --build "$build" --target tovikbit
exec "$build/app/tovikbit" "$@"
