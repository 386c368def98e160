#!/usr/bin/env bash
# Installs what Tarnavel needs, builds it and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
scripts/build.sh build -DBUILD_TESTING=OFF -DTARNAVEL_BENCH=OFF
program=build/bin/tarnavel
if [ ! -x "$program" ]; then
    exec build/bin/tarnavel-cli --help
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
    echo "No display here. Start the program under Xvfb with: xvfb-run -a $PWD/$program [UKR]"
    exit 0
fi
exec "$program" "$@"
