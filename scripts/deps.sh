#!/usr/bin/env bash
# Installs the Debian 12 packages Tarnavel needs. Quick when they are already
# there. Usage: scripts/deps.sh run|test
set -euo pipefail

run_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev
    fonts-dejavu-core fonts-liberation
    libreoffice-writer-nogui          # the office bridge for .doc, .docx and .odt files
    python3-uno                       # the office bridge's helper drives LibreOffice through UNO
    xvfb xauth                        # to start the program where there is no display
    libhunspell-dev hunspell-ru hunspell-uk  # spell checking and its dictionaries
    libmythes-dev mythes-ru mythes-uk        # the synonyms: the thesaurus library and the thesauri
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev          # libFuzzer targets
    pandoc abiword                    # RTF written by other programs, for the codec's tests
    dpkg-dev file                     # building and checking the Debian package
    desktop-file-utils appstream      # validating the launcher and the software centre's description
    poppler-utils                     # pdftotext: reading back printed and previewed pages
    tidy                              # checking the user's guide
)

case "${1:-test}" in
    run) wanted=("${run_packages[@]}") ;;
    test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
