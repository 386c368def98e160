#!/usr/bin/env bash
# Checks the user's guide as it lies in a folder (the source's host/app/guide/ or the
# program's folder): the page passes tidy without errors, every window's
# section that F1 opens has its heading, in-page links lead somewhere, and
# every picture is there beside the page with a description.
# Usage: check_guide.sh FOLDER [sections|pictures]
set -u
folder="$1"
what="${2:-sections}"
page="$folder/phonostat.html"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
. "$(dirname "$0")/../support/prerequisites.sh"

[ -f "$page" ] || { echo "FAIL: no $page"; exit 1; }

# The section ids the program's windows name in their helpSection property.
sections=(start main-window documents files office printing preview settings
          spelling recovery plugins full-report word-dialog stress word-report
          scales text-sounds text-profile synonyms pole-marks inventory cli storage)

case "$what" in
sections)
    require tidy "tidy (scripts/deps.sh test installs it)"
    tidy_out=$(tidy -q -e "$page" 2>&1)
    tidy_status=$?
    [ -n "$tidy_out" ] && echo "$tidy_out"
    [ $tidy_status -ge 2 ] && fail "tidy reports errors in $page"
    grep -q '<meta charset="utf-8">' "$page" || fail "the page does not declare UTF-8"
    iconv -f UTF-8 -t UTF-8 "$page" >/dev/null 2>&1 || fail "the page is not valid UTF-8"

    for id in "${sections[@]}"; do
        count=$(grep -c "id=\"$id\"" "$page")
        [ "$count" -eq 1 ] || fail "id \"$id\" occurs $count times, not once"
        grep -Eq "<h[1-3][^>]* id=\"$id\"" "$page" || fail "section \"$id\" does not start with a heading"
    done

    duplicates=$(grep -o ' id="[^"]*"' "$page" | sort | uniq -d)
    [ -z "$duplicates" ] || fail "ids used twice: $duplicates"
    while read -r anchor; do
        grep -q " id=\"$anchor\"" "$page" || fail "the link #$anchor leads nowhere"
    done < <(grep -o 'href="#[^"]*"' "$page" | sed 's/^href="#//; s/"$//' | sort -u)
    ;;
pictures)
    pictures=$(tr '\n' ' ' <"$page" | grep -o '<img [^>]*>')
    [ -n "$pictures" ] || fail "the page shows no pictures"
    while read -r img; do
        [ -n "$img" ] || continue
        src=$(sed -n 's/.* src="\([^"]*\)".*/\1/p' <<<"$img")
        case "$src" in
            help/*.png) ;;
            *) fail "picture \"$src\" does not lie in help/ as a PNG" ;;
        esac
        [ -f "$folder/$src" ] || fail "picture \"$src\" is missing beside $page"
        grep -Eq ' alt="[^"]{10,}"' <<<"$img" || fail "picture \"$src\" has no description (alt)"
    done <<<"$pictures"
    ;;
*)
    echo "usage: $0 FOLDER [sections|pictures]" >&2
    exit 2
    ;;
esac

[ $failures -eq 0 ] && echo "$what of $page: ok"
[ $failures -eq 0 ]
