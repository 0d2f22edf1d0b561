#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: a window when a display is available,
# otherwise a short headless demo. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" --parallel --target citydrive
if [ $# -gt 0 ]; then
  exec "$BUILD_DIR/citydrive" "$@"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "citydrive: opening the game window"
  echo "  drive and walk: W A S D or the arrows (a game controller works too); click or tap the buttons"
  echo "  F11 fullscreen, F12 screenshot (saved in the data folder), F1 developer overlay, close the window to quit"
  echo "  all controls and how to rebind them: README.md, 'Controls'"
  exec "$BUILD_DIR/citydrive" --window
fi
echo "citydrive: no display found; running a 20-second headless demo"
trace=$(mktemp --suffix=.jsonl)
"$BUILD_DIR/citydrive" --headless --seconds 20 --dt 0.0166667 --trace "$trace"
echo "trace summary ($trace):"
grep -o '"kind":"[a-z]*"' "$trace" | sort | uniq -c
