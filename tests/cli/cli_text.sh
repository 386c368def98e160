#!/usr/bin/env bash
# tarnavel-cli text: the statistics of a small document, in its three
# encodings, and the tool's failures.
set -u
cli="$1"
fixtures="$2"
fail() { echo "FAIL: $*"; exit 1; }

out=$("$cli" text "$fixtures/short-utf8.txt") || fail "text exited with $?"
for enc in 1251 bom; do
    other=$("$cli" text "$fixtures/short-$enc.txt") || fail "$enc exited with $?"
    [ "$out" = "$other" ] || fail "the $enc file gives other statistics"
done

expect_line() { grep -qxF "$1" <<<"$out" || fail "missing line: $1"; }
expect_line $'sounds\t9'
expect_line $'vowels\t3'
expect_line $'м\t1\t0.11111\t1.6546'
expect_line $"т'"$'\t1\t0.11111\t1.9524'
expect_line $"л'"$'\t1\t0.11111\t2.1840'
expect_line $'ж\t1\t0.11111\t3.4723'
expect_line $'о\t0\t0.00000\t-1.0111'
expect_line $'mean\tж\t3.47233'
expect_line $'meanz\tо\t-1.01107'
[ "$(grep -c $'^[^\t]*\t[0-9]*\t[0-9.]*\t' <<<"$out")" -eq 45 ] || fail "not 45 sound rows"
[ "$(grep -c '^meanz' <<<"$out")" -gt "$(grep -c '^mean	' <<<"$out")" ] || fail "meanz should add absent sounds"

ukr=$("$cli" text "$fixtures/short-utf8.txt" UKR) || fail "UKR exited with $?"
[ "$(grep -c $'^[^\t]*\t[0-9]*\t[0-9.]*\t' <<<"$ukr")" -eq 46 ] || fail "not 46 sound rows with UKR"
grep -qxF $'и\t1\t0.11111\t1.3485' <<<"$ukr" || fail "UKR norm of и"

# Failures: a clear message and a non-zero status.
err=$("$cli" text /nonexistent/file.txt 2>&1 >/dev/null); status=$?
[ $status -ne 0 ] || fail "a missing file gave status 0"
grep -q "cannot open /nonexistent/file.txt" <<<"$err" || fail "message for a missing file: $err"

"$cli" text >/dev/null 2>&1; [ $? -eq 2 ] || fail "usage error should give status 2"
"$cli" --help | grep -q "text FILE" || fail "--help does not list the text command"

tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
cp "$cli" "$tmp/"
err=$("$tmp/$(basename "$cli")" text "$fixtures/short-utf8.txt" 2>&1 >/dev/null); status=$?
[ $status -ne 0 ] || fail "a missing phonostat.so gave status 0"
grep -q "cannot load phonostat.so" <<<"$err" || fail "message for a missing library: $err"
echo "cli text: ok"
