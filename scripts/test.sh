#!/usr/bin/env bash
# Installs what the tests need, builds and runs every test: the normal build,
# then the sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer).
# Everything the tests need is installed first, so nothing may be skipped:
# TARNAVEL_TEST_REQUIRE_ALL turns a missing prerequisite into a failure. No
# test is run twice: a failure fails at once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
export QT_QPA_PLATFORM=offscreen
export TARNAVEL_TEST_REQUIRE_ALL=1

scripts/build.sh build -DBUILD_TESTING=ON -DTARNAVEL_BENCH=ON -DTARNAVEL_LINE_TABLES=ON
(cd build && ctest --output-on-failure -j "$(nproc)")

# LeakSanitizer reports leaks at exit; tests/support/runtest.sh fails a test
# on any report but the one known leak of Qt 6.4 that it recognises.
scripts/build.sh build-asan -DTARNAVEL_SANITIZE=ON -DTARNAVEL_BENCH=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j "$(nproc)" -LE no-asan)

if [ -x scripts/fuzz.sh ]; then
    scripts/fuzz.sh
fi
echo "All tests passed."
