#!/usr/bin/env bash
# Installs what the tests need, builds and runs every test: the normal build,
# then the sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
export QT_QPA_PLATFORM=offscreen

scripts/build.sh build -DBUILD_TESTING=ON -DTARNAVEL_BENCH=ON
(cd build && ctest --output-on-failure -j "$(nproc)")

scripts/build.sh build-asan -DTARNAVEL_SANITIZE=ON -DTARNAVEL_BENCH=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j "$(nproc)" -LE no-asan)

if [ -x scripts/fuzz.sh ]; then
    scripts/fuzz.sh
fi
echo "All tests passed."
