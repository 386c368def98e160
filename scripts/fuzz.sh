#!/usr/bin/env bash
# Fuzzes the RTF reader for about a minute: builds its libFuzzer target with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer (build-fuzz/),
# seeds the corpus from the test fixtures and runs it with a memory limit.
# Any crash, hang or running out of memory fails the script.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
dir=build-fuzz
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DTARNAVEL_SANITIZE=ON -DTARNAVEL_FUZZ=ON -DTARNAVEL_BENCH=OFF >/dev/null
fi
cmake --build "$dir" --target rtf_fuzzer -j "$(nproc)"

# The corpus grows from run to run; the seeds are the fixtures.
corpus="$dir/rtf-corpus"
mkdir -p "$corpus"
cp tests/rtf/fixtures/*.rtf tests/rtf/fuzz/seeds/*.rtf "$corpus/"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log="$dir/rtf-fuzz.log"
echo "Fuzzing the RTF reader for ${seconds} s (log: $log)"
if ! "$dir/bin/rtf_fuzzer" "$corpus" -dict=tests/rtf/fuzz/rtf.dict \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=16384 \
    -artifact_prefix="$dir/rtf-" -print_final_stats=1 >"$log" 2>&1; then
    tail -n 80 "$log" >&2
    echo "The RTF fuzzer found a problem: the input is in $dir/rtf-*" >&2
    exit 1
fi
tail -n 12 "$log"
