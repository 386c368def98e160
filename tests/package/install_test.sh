#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds the Debian package,
# extracts it, and runs tarnavel-cli and the program (offscreen) from each,
# started from another folder through the links in bin/.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u
build="$1"
source="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/../support/prerequisites.sh"
require dpkg-shlibdeps "dpkg-dev (scripts/deps.sh test installs it)"
require file "file (scripts/deps.sh test installs it)"
require desktop-file-validate "desktop-file-utils (scripts/deps.sh test installs it)"
require appstreamcli "appstream (scripts/deps.sh test installs it)"

# The installed tree under PREFIX works from any folder.
check_tree() {
    local prefix="$1" what="$2"
    local folder="$prefix/lib/tarnavel"
    for f in tarnavel tarnavel-cli phonostat.so cfgvault.so pagepeek.so sonprobe.so textprobe.so wordpick.so phonostat.html; do
        [ -e "$folder/$f" ] || fail "$what: $folder/$f is missing"
    done
    # The guide's pictures lie beside it.
    for f in "$source"/host/app/guide/help/*.png; do
        [ -f "$folder/help/$(basename "$f")" ] || fail "$what: the guide's picture help/$(basename "$f") is missing"
    done
    [ -L "$prefix/bin/tarnavel" ] && [ -L "$prefix/bin/tarnavel-cli" ] || fail "$what: bin/ holds no links"
    [ "$(readlink -f "$prefix/bin/tarnavel")" = "$(readlink -f "$folder/tarnavel")" ] || fail "$what: bin/tarnavel points elsewhere"
    [ -f "$prefix/share/icons/hicolor/scalable/apps/tarnavel.svg" ] || fail "$what: no scalable icon"
    [ -f "$prefix/share/icons/hicolor/48x48/apps/tarnavel.png" ] || fail "$what: no 48 x 48 icon"
    file "$prefix/share/icons/hicolor/48x48/apps/tarnavel.png" | grep -q "48 x 48" || fail "$what: the 48 x 48 icon has another size"
    desktop-file-validate "$prefix/share/applications/example.tarnavel.Tarnavel.desktop" || fail "$what: desktop entry"
    appstreamcli validate --no-net "$prefix/share/metainfo/example.tarnavel.Tarnavel.metainfo.xml" >/dev/null \
        || fail "$what: metainfo"

    # The tool finds phonostat.so in its own folder through the link.
    printf 'Мать жила у моря\n' >"$work/sample.txt"
    local out
    out=$(cd / && "$prefix/bin/tarnavel-cli" text "$work/sample.txt") || fail "$what: tarnavel-cli text exited with $?"
    grep -q $'^sounds\t' <<<"$out" || fail "$what: tarnavel-cli printed no statistics"
    # The writing aids' commands find their library code and the thesaurus.
    out=$(cd / && "$prefix/bin/tarnavel-cli" synonyms лес --pole Нежный) || fail "$what: tarnavel-cli synonyms exited with $?"
    grep -q $'^бор\t' <<<"$out" || fail "$what: tarnavel-cli synonyms printed no synonyms"

    # The program starts, finds the settings store beside itself (it writes
    # the style sheet's path of its own folder at start) and keeps running.
    local config="$work/config-$what"
    mkdir -p "$config"
    (cd / && QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$config" XDG_STATE_HOME="$config" \
        timeout 12 "$prefix/bin/tarnavel" >"$work/run.log" 2>&1)
    local status=$?
    [ $status -eq 124 ] || { cat "$work/run.log"; fail "$what: the program ended with $status before it was stopped"; }
    grep -q "error while loading shared libraries" "$work/run.log" && fail "$what: a library is missing"
    grep -qF "CSSPath=string:$(readlink -f "$folder")/phonostat.css" "$config/tarnavel/tarnavel.ini" \
        || fail "$what: the program did not reach its settings store in its own folder"
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install"
check_tree "$work/prefix" prefix

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/package/tarnavel_*_amd64.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no tarnavel_<version>_amd64.deb"
info=$(dpkg-deb -I "$deb")
grep -q "^ Depends:.*libqt6widgets6" <<<"$info" || fail "the package's dependencies were not computed: $info"
grep -q "^ Recommends:.*libreoffice-writer" <<<"$info" || fail "LibreOffice's writer is not recommended"
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
check_tree "$work/root/usr" package

echo "install and package: ok"
