#!/usr/bin/env bash
# tarnavel-cli convert: RTF to Word to OpenDocument to text keeps the text;
# an office document on standard input reads as from its file; a missing file,
# an unknown format and a missing office suite fail clearly.
# Usage: cli_convert.sh TARNAVEL-CLI WORD.RTF
set -u
cli=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/../support/prerequisites.sh"
require soffice "LibreOffice (scripts/deps.sh installs it)"
require_python_module uno "python3-uno (scripts/deps.sh installs it)"

cp "$source" "$work/a.rtf"
"$cli" convert "$work/a.rtf" "$work/b.doc" || fail "rtf to doc"
head -c 8 "$work/b.doc" | od -An -tx1 | grep -q "d0 cf 11 e0 a1 b1 1a e1" || fail "b.doc is no Word file"
# Told by content: a Word file named .txt still reads as Word.
mv "$work/b.doc" "$work/b.txt"
"$cli" convert "$work/b.txt" "$work/c.odt" || fail "doc to odt"
"$cli" convert "$work/c.odt" "$work/d.txt" || fail "odt to txt"
grep -q "Заголовок документа" "$work/d.txt" || fail "text lost: $(head -c 200 "$work/d.txt")"
grep -q "Ячейка два" "$work/d.txt" || fail "table text lost"
# An office document on standard input is read as it is from its file.
"$cli" text "$work/c.odt" >"$work/file.out" || fail "text of c.odt"
"$cli" text - <"$work/c.odt" >"$work/stdin.out" || fail "text of c.odt on standard input"
cmp -s "$work/file.out" "$work/stdin.out" || fail "standard input read otherwise: $(head -c 200 "$work/stdin.out")"

"$cli" convert "$work/missing.rtf" "$work/x.txt" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] && grep -q "no such file" "$work/err" || fail "missing file: status $rc"
"$cli" convert "$work/a.rtf" "$work/x.pdf" 2>"$work/err"; rc=$?
[ $rc -eq 2 ] && grep -q "unknown output format" "$work/err" || fail "unknown format: status $rc"
PATH=/nonexistent "$cli" convert "$work/a.rtf" "$work/x.doc" 2>"$work/err"; rc=$?
[ $rc -eq 3 ] && grep -q "no office suite" "$work/err" || fail "no office: status $rc"
[ ! -e "$work/x.doc" ] || fail "something was written without an office"
echo "PASS"
