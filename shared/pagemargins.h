// Page margins: the settings hold each margin in centimetres ("LeftMargin",
// ... initially 2.0, the usual 2 cm); the settings dialog shows and edits
// them in whole millimetres (stored × 10, 0 to 100 mm); printing lays the text
// out inside them. Shared by the program and the print preview.
#pragma once

#include <QMarginsF>

class QPrinter;

namespace pagemargins {

// The range the dialog allows, in millimetres.
constexpr int MinimumMillimetres = 0;
constexpr int MaximumMillimetres = 100;

// A stored margin (centimetres) as the dialog's millimetres, rounded and held
// within the range; a value that is no number shows as 0.
int millimetresOf(double storedCentimetres);
// The dialog's millimetres as the value to store (centimetres).
double storedOf(int millimetres);

// The four stored margins in millimetres (left, top, right, bottom), each
// held within the range; a missing store gives 0 mm.
QMarginsF stored();

// Sets the printer's page margins to `millimetres`, but never closer to the
// paper's edge than the printer can print. The text is then laid out inside
// printer.pageRect().
void apply(QPrinter &printer, const QMarginsF &millimetres);

// Narrows the printer's margins where those of two opposite sides leave the
// text less than 2 cm of the paper (the paper chosen in the print dialog may
// be smaller than the one the margins were set for), keeping their proportion
// and the least margins the printer needs: the text then gets half the
// paper's width or height, where it would else be laid out in no room.
// Margins that leave room are kept as they are.
void fitToPaper(QPrinter &printer);

} // namespace pagemargins
