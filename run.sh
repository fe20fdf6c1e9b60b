#!/usr/bin/env bash
# Sets up, builds and runs the app: in a window where a display exists, else headless.
# Extra arguments go to the app (see ./run.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)" --target globeledger
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [[ " $* " == *" --headless "* ]]; then
  exec ./build/globeledger "$@"
fi
exec ./build/globeledger --headless --frames 600 "$@"
