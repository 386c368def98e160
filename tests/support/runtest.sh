#!/usr/bin/env bash
# Runs one test on its own; ctest starts every test of the suite through this
# script (see tarnavel_test in cmake/TarnavelTargets.cmake):
# - the test program from a fresh program folder, holding the program
#   (hard-linked, or copied across file systems) and only the files its
#   manifest names beside it, so that a main window loads just the plug-ins
#   the test asked for and what the test writes into "the program's folder"
#   goes with it;
# - with fresh private folders: HOME, XDG_CONFIG_HOME (settings),
#   XDG_STATE_HOME (safety copies, journals), XDG_DATA_HOME (the personal word
#   list), XDG_CACHE_HOME and XDG_RUNTIME_DIR (sockets), all 0700, and TMPDIR,
#   open to all as /tmp is (sticky): a test may hand a folder to another user;
# - in a fresh working folder, unless the test names its own.
# Everything is wiped after the run (TARNAVEL_KEEP_TEST_FOLDERS=1 keeps it
# and says where); what a killed run left behind goes at the next run.
#
# A test that skipped something (Qt Test's "SKIP", GoogleTest's "SKIPPED", a
# script's status 77) ends with status 77, which ctest lists as "Not Run"
# (Skipped), and its reasons are repeated last. Under the CI switch
# TARNAVEL_TEST_REQUIRE_ALL=1 a skip fails the test instead.
#
# Under the sanitizers, LeakSanitizer reports the leaks at exit but leaves the
# verdict to this script (exitcode=0): a report fails the test, unless it is
# exactly the one known leak of Qt 6.4 below.
#
# Usage: runtest.sh --name NAME --runs DIR [--default-dir DIR] [--files MANIFEST]
#                   [--program] -- COMMAND [ARGS...]
#   --runs DIR         where program folders are made (on the build's file
#                      system, so that the program can be hard-linked)
#   --default-dir DIR  ctest's default working folder for the test: when the
#                      test runs there, it runs in a fresh folder instead
#   --files MANIFEST   lines "SOURCE<TAB>NAME": files or folders put beside the
#                      program under NAME
#   --program          COMMAND is the test program: it runs from the program
#                      folder
set -uo pipefail

name=test runs="" default_dir="" manifest="" program=0
while [ $# -gt 0 ]; do
    case "$1" in
        --name) name=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --default-dir) default_dir=$2; shift 2 ;;
        --files) manifest=$2; shift 2 ;;
        --program) program=1; shift ;;
        --) shift; break ;;
        *) echo "runtest.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
[ $# -gt 0 ] && [ -n "$runs" ] || { echo "usage: runtest.sh --name NAME --runs DIR [...] -- COMMAND" >&2; exit 2; }

runs=$(realpath -m "$runs")
[ -n "$manifest" ] && manifest=$(realpath -m "$manifest")
mkdir -p "$runs" || exit 2
umask 077
prefix="tarnavel-test-$name"
# Makes the folders under $@ removable (a test may leave read-only ones behind,
# after a refused save); files are left as they are: the program folder's are
# hard links to the build's own.
unlock_folders() {
    find "$@" -type d ! -perm -u+rwx -exec chmod u+rwx {} + 2>/dev/null
}
# Folders of earlier runs of this test whose runner is gone.
wipe_stale() {
    local folder pid
    for folder in "$1/$prefix".*; do
        [ -f "$folder/.runner" ] || continue
        pid=$(cat "$folder/.runner")
        if ! kill -0 "$pid" 2>/dev/null; then
            unlock_folders "$folder"
            rm -rf "$folder"
        fi
    done
}
private_root=${TMPDIR:-/tmp}
wipe_stale "$runs"
wipe_stale "$private_root"
bin=$(mktemp -d "$runs/$prefix.XXXXXX") || exit 2
home=$(mktemp -d "$private_root/$prefix.XXXXXX") || exit 2
echo $$ >"$bin/.runner"
echo $$ >"$home/.runner"

cleanup() {
    if [ -n "${TARNAVEL_KEEP_TEST_FOLDERS:-}" ]; then
        echo "runtest.sh: kept $bin and $home"
        return
    fi
    unlock_folders "$bin" "$home"
    rm -rf "$bin" "$home"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# Hard links where the file system allows them, copies where it does not: a
# test reads what it is given beside it and never writes into it.
place() {
    local source=$1 target=$2
    mkdir -p "$(dirname "$target")"
    if [ -d "$source" ]; then
        cp -al "$source" "$target" 2>/dev/null || cp -a "$source" "$target"
    else
        ln "$source" "$target" 2>/dev/null || cp -p "$source" "$target"
    fi || { echo "runtest.sh: cannot place $source in the program folder" >&2; exit 2; }
}
if [ -n "$manifest" ]; then
    while IFS=$'\t' read -r source target; do
        [ -n "$source" ] && place "$source" "$bin/$target"
    done <"$manifest"
fi
command=("$@")
if [ $program = 1 ]; then
    place "$(realpath "$1")" "$bin/$(basename "$1")"
    command[0]="$bin/$(basename "$1")"
fi

for folder in config state data cache runtime tmp work; do
    mkdir -p "$home/$folder"
done
# Other users pass through to the temporary folder, and may run the program.
chmod 0711 "$home" "$bin"
chmod 1777 "$home/tmp"
export HOME="$home"
export XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" XDG_DATA_HOME="$home/data"
export XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" TMPDIR="$home/tmp"
if [ -z "$default_dir" ] || [ "$PWD" = "$default_dir" ]; then
    cd "$home/work" || exit 2
fi

# The test dies with this script, whatever ends it.
log="$home/.output"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}exitcode=0"
setpriv --pdeathsig KILL -- "${command[@]}" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

# Qt 6.4.2 (Debian 12's 6.4.2+dfsg-10) now and then leaves one object behind
# at exit: the 152-byte QThreadData that QThreadPrivate's constructor makes
# for a new QThread (libQt6Core.so.6 at 0x1f347d: `mov $0x98,%edi; call
# operator new`). Qt starts its threads detached, and a thread of its own (a
# thread-pool worker, Qt Test's watchdog) that is still ending while the
# process exits holds the last reference. The unwinder stops in Qt's frames,
# so the report shows no caller and no suppression can name it; it is
# accepted when it is the whole report: that one object, nothing else. After
# an update of Qt the offset moves: check with objdump that it still is this
# allocation before changing known_leak_frame.
known_leak_frame='(/lib/x86_64-linux-gnu/libQt6Core.so.6+0x1f3481)'
only_known_leak() {
    local report
    report=$(sed -n '/ERROR: LeakSanitizer: detected memory leaks/,/^SUMMARY: /p' "$log" | grep -v '^$')
    [ "$(grep -c 'ERROR: LeakSanitizer' <<<"$report")" = 1 ] || return 1
    [ "$(grep -c ' leak of ' <<<"$report")" = 1 ] || return 1
    grep -qx 'Direct leak of 152 byte(s) in 1 object(s) allocated from:' <<<"$report" || return 1
    grep -qE '^ +#0 0x[0-9a-f]+ in operator new\(unsigned long\) ' <<<"$report" || return 1
    grep -qE "^ +#1 0x[0-9a-f]+ +$(sed 's/[.+()]/\\&/g' <<<"$known_leak_frame")\$" <<<"$report" || return 1
    [ "$(grep -cE '^ +#[0-9]+ ' <<<"$report")" = 2 ] || return 1
    grep -qx 'SUMMARY: AddressSanitizer: 152 byte(s) leaked in 1 allocation(s).' <<<"$report"
}
if grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$log"; then
    if only_known_leak; then
        echo "--- $name: the one known leak of Qt at exit (152 bytes, its QThreadData) is accepted"
    else
        echo "--- $name: LeakSanitizer found leaks: the test fails"
        [ $status = 0 ] && status=1
    fi
fi

skips=$(grep -E '^SKIP   : |^\[  SKIPPED \] [^0-9]|missing prerequisite:' "$log" | sort -u)
if [ $status = 0 ] && [ -n "$skips" ]; then
    status=77
fi
if [ $status = 77 ]; then
    echo "--- $name skipped:"
    [ -n "$skips" ] && echo "$skips"
    if [ -n "${TARNAVEL_TEST_REQUIRE_ALL:-}" ] && [ "${TARNAVEL_TEST_REQUIRE_ALL}" != 0 ]; then
        echo "--- TARNAVEL_TEST_REQUIRE_ALL is set: a skip fails the test"
        status=1
    fi
fi
exit $status
