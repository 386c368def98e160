/*
 * Keeps the pictures as SVG text inside the program and turns one into a QIcon on request. The
 * text is picked by enumerator, parsed once per call and painted at four sizes into the same icon.
 * Nothing is cached, so a caller that needs a picture often should keep the icon. Pixmaps are
 * involved, so the Qt GUI application object must exist before the first call.
 */
#include "icons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cstring>

namespace sonprobe {

// A speech bubble with the stress mark over a letter, and three bars.
const char ItemIconSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<path d="M1.5 2.5h13v8h-7l-3 3v-3h-3z" fill="#fff8dc" stroke="#6b4f1d"/>
<path d="M4 9V5h1.5v4zM7 9V4h1.5v5zM10 9V6h1.5v3z" fill="#d22"/>
<path d="M7.4 3.2l2-1.7" stroke="#1a3fa0" stroke-width="1.2" stroke-linecap="round"/>
</svg>)";
// sizeof counts the array's closing zero, which the subtraction leaves out. It works only while
// ItemIconSvg is an array; for a pointer it would give the pointer's size.
const unsigned ItemIconSvgSize = sizeof(ItemIconSvg) - 1;

namespace {

// What it returns is static text that lives as long as the program's code, and icon() relies on
// that.
const char *svgOf(Picture picture)
{
    // There is no default case, so a compiler with switch warnings on can point out a new
    // enumerator without a picture. The return after the switch serves values outside the
    // enumeration.
    switch (picture) {
    case Picture::Item:
        return ItemIconSvg;
    case Picture::LineView:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M1.5 1v13.5H15" fill="none" stroke="#555"/><path d="M2.5 12l4-5 3 3 5-7" fill="none" stroke="#d22" stroke-width="1.6" stroke-linejoin="round"/></svg>)";
    case Picture::BarView:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M1.5 1v14" stroke="#555"/><path d="M2 2h9v3H2zM2 6.5h12v3H2zM2 11h6v3H2z" fill="#d22" stroke="#8a1010" stroke-width=".6"/></svg>)";
    case Picture::Depth:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M2 6h8v8H2z" fill="#e33" stroke="#8a1010"/><path d="M2 6l4-4h8l-4 4z" fill="#f88" stroke="#8a1010"/><path d="M10 6l4-4v8l-4 4z" fill="#a11" stroke="#8a1010"/></svg>)";
    case Picture::SaveChart:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M1.5 1.5h11l2 2v11h-13z" fill="#3a6fc4" stroke="#1d3d73"/><path d="M4 2h7v4H4z" fill="#fff"/><path d="M3.5 9h9v5h-9z" fill="#fff"/><path d="M5 13v-2M7.5 13v-3M10 13v-1.5" stroke="#d22" stroke-width="1.4"/></svg>)";
    case Picture::SaveReport:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M2.5 .5h8l3 3v12h-11z" fill="#fff" stroke="#555"/><path d="M4.5 5h7M4.5 7.5h7M4.5 10h7M4.5 12.5h5" stroke="#3a6fc4"/><path d="M4.5 2.5h3" stroke="#d22" stroke-width="1.2"/></svg>)";
    case Picture::Print:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M4.5 1.5h7v4h-7z" fill="#fff" stroke="#555"/><path d="M1.5 5.5h13v6h-13z" fill="#bbb" stroke="#444"/><path d="M4.5 9.5h7v5h-7z" fill="#fff" stroke="#555"/><path d="M6 11.5h4M6 13h4" stroke="#3a6fc4"/><circle cx="12.5" cy="7.5" r=".8" fill="#2a2"/></svg>)";
    case Picture::Copy:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M1.5 1.5h8v10h-8z" fill="#fff" stroke="#555"/><path d="M6.5 4.5h8v10h-8z" fill="#fff" stroke="#555"/><path d="M8 7.5h5M8 9.5h5M8 11.5h5" stroke="#3a6fc4"/></svg>)";
    case Picture::Next:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M2 6h7V2.5L14.5 8 9 13.5V10H2z" fill="#2a9a2a" stroke="#176017" stroke-linejoin="round"/></svg>)";
    case Picture::Cancel:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M3.5 3.5l9 9M12.5 3.5l-9 9" stroke="#c22" stroke-width="2.6" stroke-linecap="round"/></svg>)";
    case Picture::Ok:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M2.5 8.5l4 4 7-9" fill="none" stroke="#2a9a2a" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"/></svg>)";
    }
    return ItemIconSvg;
}

} // namespace

QIcon icon(Picture picture)
{
    // fromRawData wraps the text without copying it, which is allowed because the text is static.
    QSvgRenderer renderer(QByteArray::fromRawData(svgOf(picture), int(std::strlen(svgOf(picture)))));
    QIcon result;
    // For a 16-pixel icon these sizes match pixel ratios of 1, 1.5, 2 and 3, so Qt need not
    // enlarge a smaller picture there.
    for (int side : {16, 24, 32, 48}) {
        QPixmap pixmap(side, side);
        // A new pixmap has undefined contents, and the drawings do not cover their whole square.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // Without a target rectangle the drawing is scaled to the whole pixmap, so one renderer
        // serves every size.
        renderer.render(&painter);
        // Painting has to be finished before the pixmap is shared with the icon.
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

} // namespace sonprobe
