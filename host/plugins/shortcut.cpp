#include "plugins/shortcut.h"

namespace shortcut {

namespace {

struct KeyRange
{
    int first;
    int last;
    int qtFirst;
};

// Virtual-key codes that map one to one onto a run of Qt keys.
constexpr KeyRange ranges[] = {
    {0x30, 0x39, Qt::Key_0},      // digits
    {0x41, 0x5A, Qt::Key_A},      // letters
    {0x70, 0x87, Qt::Key_F1},     // F1-F24
    {0x21, 0x22, Qt::Key_PageUp}, // PgUp, PgDn
    {0x25, 0x28, Qt::Key_Left},   // Left, Up, Right, Down
};

struct SingleKey
{
    int code;
    int qtKey;
};

constexpr SingleKey singles[] = {
    {0x08, Qt::Key_Backspace},   {0x09, Qt::Key_Tab},       {0x0D, Qt::Key_Return},
    {0x1B, Qt::Key_Escape},      {0x20, Qt::Key_Space},     {0x23, Qt::Key_End},
    {0x24, Qt::Key_Home},        {0x2D, Qt::Key_Insert},    {0x2E, Qt::Key_Delete},
    {0x6A, Qt::Key_Asterisk},    {0x6B, Qt::Key_Plus},      {0x6D, Qt::Key_Minus},
    {0x6E, Qt::Key_Period},      {0x6F, Qt::Key_Slash},     {0xBA, Qt::Key_Semicolon},
    {0xBB, Qt::Key_Equal},       {0xBC, Qt::Key_Comma},     {0xBD, Qt::Key_Minus},
    {0xBE, Qt::Key_Period},      {0xBF, Qt::Key_Slash},     {0xC0, Qt::Key_QuoteLeft},
    {0xDB, Qt::Key_BracketLeft}, {0xDC, Qt::Key_Backslash}, {0xDD, Qt::Key_BracketRight},
    {0xDE, Qt::Key_Apostrophe},
};

// The Qt key of a virtual-key code, or 0. Keys of the numeric pad (0x60-0x6F)
// carry the keypad modifier.
int qtKey(int code, Qt::KeyboardModifiers *keypad)
{
    if (code >= 0x60 && code <= 0x69) {
        *keypad = Qt::KeypadModifier;
        return Qt::Key_0 + (code - 0x60);
    }
    for (const KeyRange &range : ranges)
        if (code >= range.first && code <= range.last)
            return range.qtFirst + (code - range.first);
    for (const SingleKey &single : singles)
        if (single.code == code) {
            if (code >= 0x6A && code <= 0x6F)
                *keypad = Qt::KeypadModifier;
            return single.qtKey;
        }
    return 0;
}

} // namespace

QKeySequence fromVirtualKey(int code)
{
    code &= 0xFFFF;
    Qt::KeyboardModifiers modifiers;
    const int key = qtKey(code & 0xFF, &modifiers);
    if (key == 0)
        return QKeySequence();
    if (code & 0x2000)
        modifiers |= Qt::ShiftModifier;
    if (code & 0x4000)
        modifiers |= Qt::ControlModifier;
    if (code & 0x8000)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

} // namespace shortcut
