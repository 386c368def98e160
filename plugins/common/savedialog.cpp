/*
 * Asks for a file name through the installed handler if there is one, otherwise through a
 * QFileDialog filled from the caller's state. A choice accepted in the QFileDialog goes back into
 * that state, and a cancelled one leaves it as it was.
 */
#include "savedialog.h"

#include <QFileDialog>

namespace pluginkit {
namespace {
SaveDialogHandler &current()
{
    static SaveDialogHandler handler;
    return handler;
}
} // namespace

bool runSaveDialog(QWidget *parent, SaveDialogState &state)
{
    if (current())
        return current()(parent, state);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(state.filters);
    if (state.filterIndex >= 1 && state.filterIndex <= state.filters.size())
        dialog.selectNameFilter(state.filters[state.filterIndex - 1]);
    dialog.setDefaultSuffix(state.defaultSuffix);
    if (!state.fileName.isEmpty())
        dialog.selectFile(state.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    state.fileName = dialog.selectedFiles().constFirst();
    // A filter not found in the list gives -1 + 1 = 0, which the range check above passes over
    // next time; the second filter gives 1 + 1 = 2.
    state.filterIndex = int(state.filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

SaveDialogHandler setSaveDialogHandler(SaveDialogHandler handler)
{
    SaveDialogHandler previous = std::move(current());
    current() = std::move(handler);
    return previous;
}

} // namespace pluginkit
