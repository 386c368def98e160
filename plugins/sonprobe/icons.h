// The plug-in's pictures, drawn as SVG: its item icon and the pictures of the
// report's and the dialogs' buttons.
#pragma once

#include <QByteArray>
#include <QIcon>

namespace sonprobe {

// The item's icon, as the program shows it in its menu and tool bar.
extern const char ItemIconSvg[];
extern const unsigned ItemIconSvgSize;

enum class Picture
{
    Item,
    LineView,
    BarView,
    Depth,
    SaveChart,
    SaveReport,
    Print,
    Copy,
    Next,
    Cancel,
    Ok
};

// A picture as an icon, sharp at 16 x 16 and at higher pixel ratios.
QIcon icon(Picture picture);

} // namespace sonprobe
