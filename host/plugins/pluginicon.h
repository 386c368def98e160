// The pictures of plug-in items: PNG or SVG bytes a plug-in exports as
// ItemIcn<n>, made into a 16 by 16 icon.
#pragma once

#include <QByteArray>
#include <QIcon>

namespace pluginicon {

// The picture of PNG or SVG bytes, fitted into 16 by 16 (and 32 by 32 for
// high-density screens) with its proportions kept; a null icon when the bytes
// are no picture.
QIcon fromData(const QByteArray &data);

// The picture of item n of a loaded library (its ItemIcn<n> export), or the
// neutral placeholder when the library has none or it is no picture.
QIcon forItem(void *library, int n);

// A plain grey tile that stands for an item without a picture of its own.
QIcon placeholder();

} // namespace pluginicon
