// ToolbarImages: the image list of the main window's menus and standard tool
// bar, pictures 0 to 16 (16 by 16).
#pragma once

#include <QIcon>

namespace ToolbarImages {

enum Image
{
    New = 0,
    Open = 1,
    Save = 2,
    Print = 3,
    Undo = 4,
    Cut = 5,
    Copy = 6,
    Paste = 7,
    Bold = 8,
    Italic = 9,
    Underline = 10,
    AlignLeft = 11,
    AlignCenter = 12,
    AlignRight = 13,
    Bullets = 14,
    PrintAllReport = 15,
    Redo = 16,
};

constexpr int Count = 17;

// Picture n (0 to Count - 1); a null icon for any other number.
QIcon icon(int n);

} // namespace ToolbarImages
