#include "pagemargins.h"

#include "settingskeys.h"
#include "settingsstore.h"

#include <QPageLayout>
#include <QPrinter>

#include <cmath>

namespace pagemargins {

int millimetresOf(double storedCentimetres)
{
    // Comparisons with NaN are false, so it would slip past both limits below; infinities also
    // give 0 here.
    if (!std::isfinite(storedCentimetres))
        return MinimumMillimetres;
    // The limits are compared as doubles, so a huge value cannot overflow the int. 2.54 cm gives
    // 25.4 and rounds to 25.
    const double millimetres = storedCentimetres * 10.0;
    if (millimetres <= MinimumMillimetres)
        return MinimumMillimetres;
    if (millimetres >= MaximumMillimetres)
        return MaximumMillimetres;
    return int(std::lround(millimetres));
}

double storedOf(int millimetres)
{
    return qBound(MinimumMillimetres, millimetres, MaximumMillimetres) / 10.0;
}

QMarginsF stored()
{
    using SettingsStore::GetFloatValue;
    const auto read = [](const char *key) { return qreal(millimetresOf(GetFloatValue(key))); };
    return QMarginsF(read(settingskeys::LeftMargin), read(settingskeys::TopMargin),
                     read(settingskeys::RightMargin), read(settingskeys::BottomMargin));
}

void apply(QPrinter &printer, const QMarginsF &millimetres)
{
    QPageLayout layout = printer.pageLayout();
    // Must come before the limits are read, since the layout reports them in its current unit.
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF least = layout.minimumMargins();
    const QMarginsF most = layout.maximumMargins();
    const auto bound = [](qreal wanted, qreal low, qreal high) {
        // The lower limit wins if the two cross: bound(5, 10, 8) gives 10.
        return qMin(qMax(wanted, low), qMax(low, high));
    };
    layout.setMargins(QMarginsF(bound(millimetres.left(), least.left(), most.left()),
                                bound(millimetres.top(), least.top(), most.top()),
                                bound(millimetres.right(), least.right(), most.right()),
                                bound(millimetres.bottom(), least.bottom(), most.bottom())));
    printer.setPageLayout(layout);
}

namespace {

// Less room than this between two margins holds no readable text (a word or
// two a line, a line or two a page).
constexpr qreal LeastTextMm = 20;

// Where the margins `near` and `far` of one direction leave the text less
// than LeastTextMm of `extent`, shrinks them to half of it together, in their
// proportion, but not below the printer's least margins. Margins that leave
// room stay as the user set them, however wide.
void fitPair(qreal &near, qreal &far, qreal extent, qreal leastNear, qreal leastFar)
{
    const qreal most = extent / 2;
    const qreal both = near + far;
    if (extent - both >= LeastTextMm || both <= most)
        return;
    const qreal scale = most / both;
    near = qMax(near * scale, leastNear);
    far = qMax(far * scale, leastFar);
}

} // namespace

void fitToPaper(QPrinter &printer)
{
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QSizeF paper = layout.fullRect().size(); // as the paper lies
    const QMarginsF least = layout.minimumMargins();
    QMarginsF margins = layout.margins();
    qreal left = margins.left(), right = margins.right();
    qreal top = margins.top(), bottom = margins.bottom();
    fitPair(left, right, paper.width(), least.left(), least.right());
    fitPair(top, bottom, paper.height(), least.top(), least.bottom());
    if (QMarginsF(left, top, right, bottom) == margins)
        return;
    if (!layout.setMargins(QMarginsF(left, top, right, bottom)))
        qWarning("The page margins could not be fitted to the paper");
    printer.setPageLayout(layout);
}

} // namespace pagemargins
