// The page margins of the preview: the program's settings ("LeftMargin",
// "TopMargin", "RightMargin", "BottomMargin", in centimetres), never closer to
// the paper's edge than the printer can print.
#pragma once

#include <QMarginsF>
#include <QSizeF>

class QPrinter;

namespace pagepeek {

// The stored margins in millimetres; a key that is missing gives the initial
// 2 cm.
QMarginsF storedMargins();

// The margins to lay the page out with, in millimetres: each at least the
// printer's `minimum`; a margin that is not a number counts as 0; a margin
// may take at most 40% of the page's width or height, so text always keeps
// room on a page of `page` size.
QMarginsF fitMargins(const QMarginsF &wanted, const QMarginsF &minimum, const QSizeF &page);

// Gives the printer the stored margins, fitted to its page.
void applyStoredMargins(QPrinter &printer);

} // namespace pagepeek
