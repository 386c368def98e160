# Sourced by the shell tests: `require PROGRAM WHAT` ends the test as skipped
# (status 77) with the reason when PROGRAM is not on PATH; tests/support/runtest.sh
# turns the skip into a failure under TARNAVEL_TEST_REQUIRE_ALL=1, as CI runs.
# `require_python_module MODULE WHAT` does the same for a module of Debian's python3.
require() {
    command -v "$1" >/dev/null 2>&1 && return 0
    echo "missing prerequisite: $2"
    exit 77
}
require_python_module() {
    /usr/bin/python3 -c "import $1" >/dev/null 2>&1 && return 0
    echo "missing prerequisite: $2"
    exit 77
}
