// The save dialogs of the plug-ins' report windows, through one seam: the
// real dialog in use, a handler in tests. A dialog state lives as long as its
// window, so the dialog offers the last name and filter again.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace pluginkit {

struct SaveDialogState
{
    // Qt's form: "Файлы HTML (*.htm)".
    QStringList filters;
    // 1-based, as the last choice left it.
    int filterIndex = 1;
    QString fileName;
    // Appended by the dialog to a name typed without an extension; empty for
    // none.
    QString defaultSuffix;
};

// Shows the dialog (it asks nothing about overwriting: the callers do). On
// confirmation stores the name and the filter in `state` and returns true.
bool runSaveDialog(QWidget *parent, SaveDialogState &state);

using SaveDialogHandler = std::function<bool(QWidget *, SaveDialogState &)>;
// Answers later dialogs instead (empty: the real dialog). Returns the previous.
SaveDialogHandler setSaveDialogHandler(SaveDialogHandler handler);

} // namespace pluginkit
