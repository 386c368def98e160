// The format controls of the main window's standard tool bar: the face, the
// size with its arrows, and the colour.
#pragma once

class QComboBox;
class QLineEdit;
class TColorBox;
class TUpDown;

struct FormatControls
{
    QComboBox *FontName = nullptr;
    QLineEdit *FontSize = nullptr;
    TUpDown *UpDown2 = nullptr;
    TColorBox *ColorBox = nullptr;
};
