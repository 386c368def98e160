#!/usr/bin/env bash
# Configures and builds one build folder. It configures again only when the
# folder is new or the options differ from those it was configured with.
# Usage: scripts/build.sh [FOLDER] [extra cmake options]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
shift || true
options="-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $*"
if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/.configured-with" 2>/dev/null)" != "$options" ]; then
    # shellcheck disable=SC2086
    cmake -S . -B "$dir" $options >/dev/null
    echo "$options" >"$dir/.configured-with"
fi
cmake --build "$dir" -j "$(nproc)"
