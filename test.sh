#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCITYDRIVE_WERROR=ON >/dev/null
cmake --build "$BUILD_DIR" --parallel
# Tests that open a window use the offscreen driver; headless audio uses the dummy device.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
