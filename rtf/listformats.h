// Bulleted and numbered paragraphs: Word's list levels and RichEdit's
// paragraph numbering as Qt list formats, and the way back for the writer.
#pragma once

#include "properties.h"

#include <QTextFormat>

namespace rtf {

// The first number of a list. Qt 6.4 has no property of its own for it, so the
// codec keeps it in a user property that the writer reads back.
constexpr int ListStartProperty = QTextFormat::UserProperty + 0x5254;

// The list shape a bullet character shows: circle, square or disc.
QTextListFormat::Style bulletStyle(QChar bullet);

// The format of a Word list level (ilvl counts from 0). Not valid when the
// level shows no number.
QTextListFormat listFormat(const ListLevelDef &level, int ilvl);

// The format of a RichEdit paragraph numbering, indented by `indent` levels.
QTextListFormat listFormat(const PnDef &pn, int indent);

// The number n as a list of the style shows it: 3, c, C, iii or III.
QString listNumberText(int n, QTextListFormat::Style style);

// \levelnfc of a Qt list style (23 for bullets).
int numberFormatOf(QTextListFormat::Style style);

} // namespace rtf
