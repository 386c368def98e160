// Recovering documents after a crash: at start, the safety copies that
// programs no longer running left behind are offered in the recovery dialog;
// a restored copy opens in a document window under its document's name
// (an untitled one keeps its number when no open window has it), marked
// modified if it was. And on
// SIGTERM or SIGHUP the program writes fresh copies of changed documents
// before it ends.
#pragma once

#include "recovery/autosavejournal.h"
#include "recovery/recoverydialog.h"

#include <QString>

#include <functional>

class DocumentList;
class QWidget;
class TfmTavEditor;

namespace recovery {

// The seam for the recovery dialog: tests answer it instead. Returns the
// previous chooser; an empty one shows the real dialog.
using Chooser = std::function<Answer(QWidget *parent, const QList<SafetyCopy> &copies)>;
Chooser setChooser(Chooser chooser);

// Offers the copies left in the journal folder, if any, and does what the
// user chose. "Удалить" asks first; a refusal shows the list again. After a
// restore, the user is told of files another program changed or removed
// since their copies were written.
void offer(DocumentList &documents, const QString &folder = AutoSaveJournal::defaultFolder());

// Opens one copy in a new document window of `documents`, or in the window
// that shows the copy's file as it is on disk (opened meanwhile), so that a
// file has one window. Null, with the reason in *error, when the copy cannot
// be read; no window is left then.
TfmTavEditor *restore(DocumentList &documents, const SafetyCopy &copy, QString *error = nullptr);

// For the running program, once its main window is shown: offers the copies
// as soon as the event loop runs, and watches SIGTERM and SIGHUP.
void install(DocumentList &documents);

} // namespace recovery
