#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
# BUILD_DIR and CMAKE_ARGS choose another build (CI uses them for sanitizers);
# WERROR=ON makes compiler warnings errors, as CI does.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh run build test

build=${BUILD_DIR:-build/release}
werror=${WERROR:-OFF}
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVIKBIT_GUI=ON -DTOVIKBIT_TESTS=ON \
  -DTOVIKBIT_BENCH=ON -DTOVIKBIT_WERROR=$werror ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
