// Plug-in shortcuts: a plug-in gives its item's shortcut as a Windows
// virtual-key code in the low byte plus modifier bits (0x2000 Shift, 0x4000
// Ctrl, 0x8000 Alt); the program turns it into a Qt key sequence.
#pragma once

#include <QKeySequence>

namespace shortcut {

// The key sequence of a virtual-key shortcut (only its low 16 bits count). An
// empty sequence for 0 and for a key code the program does not know.
QKeySequence fromVirtualKey(int code);

} // namespace shortcut
