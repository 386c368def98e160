/*
 * Turns a picture number into its icon, built from an SVG resource when first asked for and kept
 * for later calls.
 */
#include "frame/toolbarimages.h"

#include "app/resources.h"

#include <QVector>

namespace ToolbarImages {
namespace {

// Indexed by the Image numbers, so the order must match them.
const char *const files[Count] = {
    "tb00-new",         "tb01-open",       "tb02-save",      "tb03-print",
    "tb04-undo",        "tb05-cut",        "tb06-copy",      "tb07-paste",
    "tb08-bold",        "tb09-italic",     "tb10-underline", "tb11-alignleft",
    "tb12-aligncenter", "tb13-alignright", "tb14-bullets",   "tb15-fullreport",
    "tb16-redo",
};

} // namespace

QIcon icon(int n)
{
    if (n < 0 || n >= Count)
        return {};
    static QVector<QIcon> cache(Count);
    // A null entry counts as not loaded yet.
    if (cache[n].isNull())
        cache[n] = resources::svgIcon(
            QStringLiteral(":/tarnavel/images/%1.svg").arg(QLatin1String(files[n])));
    return cache[n];
}

} // namespace ToolbarImages
