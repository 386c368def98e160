#!/usr/bin/env bash
# Remakes the two fonts the window tests draw with, testsans.ttf and
# testserif.ttf: DejaVu Sans and DejaVu Serif cut down to Latin, Cyrillic,
# Greek, the combining marks (the stress mark U+0301 among them), punctuation,
# currency and a few symbols, without hinting, and renamed "Tarnavel Test Sans"
# and "Tarnavel Test Serif", so that no installed font can stand in for them
# unseen. Needs fonttools and fonts-dejavu-core (Debian's packages).
# Usage: make-font.sh [FOLDER OF DejaVuSans.ttf AND DejaVuSerif.ttf]
set -euo pipefail
cd "$(dirname "$0")"
source="${1:-/usr/share/fonts/truetype/dejavu}"
for face in Sans Serif; do
    lower=$(tr '[:upper:]' '[:lower:]' <<<"$face")
    pyftsubset "$source/DejaVu$face.ttf" --output-file="test$lower.ttf" --no-hinting \
        --layout-features='*' \
        --unicodes="U+0020-007E,U+00A0-017F,U+0300-036F,U+0370-03FF,U+0400-052F,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+2212,U+221A,U+221E,U+2248,U+2260-2265,U+25A0-25FF,U+FFFD"
    /usr/bin/python3 - "test$lower.ttf" "Tarnavel Test $face" <<'PY'
import sys
from fontTools.ttLib import TTFont
path, family = sys.argv[1], sys.argv[2]
font = TTFont(path)
for record in font["name"].names:
    if record.nameID in (1, 3, 4, 16):
        record.string = family
    elif record.nameID == 6:
        record.string = family.replace(" ", "")
font.save(path)
PY
done
