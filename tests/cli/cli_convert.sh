#!/usr/bin/env bash
# tarnavel-cli convert: RTF to Word to OpenDocument to text keeps the text;
# an office document on standard input reads as from its file; a missing file,
# an unknown format and a missing office suite fail clearly. With --to, many
# files in one call: each converted, a failing one reported and the others
# done; an office that exits at once is reported with its reason.
# Usage: cli_convert.sh TARNAVEL-CLI WORD.RTF
set -u
cli=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" # settings of its own, none from earlier runs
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
# What is there but no file is named for what it is.
mkfifo "$work/pipe"
"$cli" convert "$work/pipe" "$work/x.txt" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] && grep -q "pipe: not a regular file" "$work/err" || fail "FIFO: status $rc, $(cat "$work/err")"
"$cli" convert "$work" "$work/x.txt" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] && grep -q "a folder, not a file" "$work/err" || fail "folder: status $rc, $(cat "$work/err")"
"$cli" convert "$work/a.rtf" "$work/x.pdf" 2>"$work/err"; rc=$?
[ $rc -eq 2 ] && grep -q "unknown output format" "$work/err" || fail "unknown format: status $rc"
PATH=/nonexistent "$cli" convert "$work/a.rtf" "$work/x.doc" 2>"$work/err"; rc=$?
[ $rc -eq 3 ] && grep -q "no office suite" "$work/err" || fail "no office: status $rc"
[ ! -e "$work/x.doc" ] || fail "something was written without an office"
# Many files in one call, one of them missing: the others are written, the
# missing one is named, the status says a file failed.
mkdir "$work/out"
cp "$work/a.rtf" "$work/one.rtf"; cp "$work/b.txt" "$work/two.doc"
"$cli" convert --to odt "$work/one.rtf" "$work/gone.rtf" "$work/two.doc" --out "$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] || fail "batch with a missing file: status $rc"
grep -q "gone.rtf: no such file" "$work/err" || fail "missing file not named: $(cat "$work/err")"
for f in one two; do
    head -c 2 "$work/out/$f.odt" | grep -q PK || fail "out/$f.odt not written"
done
[ ! -e "$work/out/gone.odt" ] || fail "something written for the missing file"
# Beside their inputs when --out is not given; a second file of the same name
# is not written over the first one's result.
cp "$work/a.rtf" "$work/same.rtf"; cp "$work/a.rtf" "$work/same.txt"
"$cli" convert --to docx "$work/same.rtf" "$work/same.txt" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] && grep -q "earlier file" "$work/err" || fail "same output twice: status $rc"
head -c 2 "$work/same.docx" | grep -q PK || fail "same.docx not written"
# An office that exits at once: reported at once with its reason, status 3.
mkdir -p "$XDG_CONFIG_HOME/tarnavel"
printf '[Settings]\nOfficePath=string:/bin/false\n' >"$XDG_CONFIG_HOME/tarnavel/tarnavel.ini"
"$cli" convert --to doc "$work/one.rtf" "$work/two.doc" --out "$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 3 ] || fail "office exiting at once: status $rc"
grep -q "OfficePath" "$work/err" || fail "no reason given: $(cat "$work/err")"
[ ! -e "$work/out/one.doc" ] || fail "written without an office"
echo "PASS"
