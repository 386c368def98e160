/*
 * Carries the page margins from the settings to a printer, turning centimetres into millimetres.
 * applyStoredMargins asks the printer's current layout for paper size and minimum margins, has
 * fitMargins limit each stored value, and hands the changed layout back.
 */
#include "previewmargins.h"

#include "settingsstore.h"

#include <QPageLayout>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace pagepeek {
namespace {

const qreal initialMarginCm = 2.0;
const qreal largestShare = 0.4;

qreal storedMarginMm(const char *key)
{
    const QString name = QString::fromLatin1(key);
    if (!SettingsStore::CheckValueExists(name))
        return initialMarginCm * 10;
    return SettingsStore::GetFloatValue(name) * 10;
}

// The minimum is applied last and so wins over the cap. On a side of 210 mm the cap is 84 mm: 100
// becomes 84, while 2 with a minimum of 4 becomes 4.
qreal fit(qreal wanted, qreal minimum, qreal side)
{
    if (!std::isfinite(wanted))
        wanted = 0;
    return std::max(std::min(wanted, side * largestShare), minimum);
}

} // namespace

QMarginsF storedMargins()
{
    return QMarginsF(storedMarginMm("LeftMargin"), storedMarginMm("TopMargin"),
                     storedMarginMm("RightMargin"), storedMarginMm("BottomMargin"));
}

QMarginsF fitMargins(const QMarginsF &wanted, const QMarginsF &minimum, const QSizeF &page)
{
    return QMarginsF(fit(wanted.left(), minimum.left(), page.width()),
                     fit(wanted.top(), minimum.top(), page.height()),
                     fit(wanted.right(), minimum.right(), page.width()),
                     fit(wanted.bottom(), minimum.bottom(), page.height()));
}

void applyStoredMargins(QPrinter &printer)
{
    QPageLayout layout = printer.pageLayout();
    // Comes first because minimumMargins and setMargins work in the layout's current units.
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF margins = fitMargins(storedMargins(), layout.minimumMargins(),
                                         layout.fullRect(QPageLayout::Millimeter).size());
    layout.setMode(QPageLayout::StandardMode);
    if (!layout.setMargins(margins))
        qWarning("pagepeek: the printer refused the margins");
    printer.setPageLayout(layout);
}

} // namespace pagepeek
