// The one seam through which windows show the print and font dialogs, pick a
// file or hand an address to the desktop. Production code uses Qt's dialogs and
// QDesktopServices; tests install handlers that answer instead. Message boxes
// go through prompts.h.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class FileDialogState;
struct FontChoice;
class QPrinter;
class QWidget;

namespace dialogs {

// Shows the print dialog for `printer` (printer choice and print to file, the
// number of copies and their collation, no page range, no selection). True
// when the user confirmed it.
bool print(QWidget *parent, QPrinter &printer);

// Shows the open or save dialog described by `state`, starting in its folder
// with its last filter. On confirmation stores the chosen file name and filter
// index into `state` and returns true.
bool openFile(QWidget *parent, FileDialogState &state);
bool saveFile(QWidget *parent, FileDialogState &state);

// Shows the font dialog starting from `choice`. On confirmation stores the
// chosen font and colour into `choice` and returns true.
bool chooseFont(QWidget *parent, FontChoice &choice);

// Hands a file, web or mail address to the desktop's handler. Returns false
// when the desktop has no handler; nothing is reported either way. With
// `failedLater`, that runs (on this thread, later) when the desktop's opener
// reports that no program took the address (desktoplaunch.h).
bool openUrl(const QUrl &url, std::function<void()> failedLater = {});

struct Handlers
{
    std::function<bool(QWidget *, QPrinter &)> print;
    std::function<bool(QWidget *, FileDialogState &)> openFile;
    std::function<bool(QWidget *, FileDialogState &)> saveFile;
    std::function<bool(const QUrl &)> openUrl;
};

// Installs handlers for later calls (an empty member keeps the real dialog for
// that call). Returns the previous handlers.
Handlers setHandlers(Handlers handlers);

// Installs a handler that answers the font dialog instead (empty: the real
// dialog). Returns the previous one.
using FontHandler = std::function<bool(QWidget *, FontChoice &)>;
FontHandler setFontHandler(FontHandler handler);

} // namespace dialogs
