// The safety copy of a changed document: written as rich text into the user's
// private copies folder under a name of this program and window
// (autosavejournal.h), noted in the journal, and removed once the document is
// saved or closed.
#pragma once

#include <QString>

class QTextDocument;
class QWidget;

namespace autosave {

// A number for a new document window, unique in this program.
int nextWindowNumber();

// The copy's path for the document window numbered `number`.
QString copyPath(int number);

// Writes the document as RTF to `path` (0600), atomically, after making the
// copies folder private. On failure returns false with the reason in *error.
bool write(const QTextDocument &document, const QString &path, QString *error = nullptr);

// Deletes the copy if it exists; failures are ignored.
void remove(const QString &path);

// How often a document window writes its copy: a minute, or the number of
// milliseconds in TARNAVEL_AUTOSAVE_MS (at least 50), so tests need not wait.
int interval(int normalMs);

// Notes in the journal that `owner` (a document window) wrote its copy of
// `documentName` to `path` just now, with the form of the document's file
// (docio::formName) that a restored document is saved in again, and the
// stamp of the file as the window last read or wrote it (FileStamp::toText),
// by which recovery tells whether another program changed the file since the
// text was the file's; forgetCopy notes that it is gone.
void noteCopy(const void *owner, const QString &path, const QString &documentName,
              const QString &fileForm, bool modified, const QString &fileStamp);
void forgetCopy(const void *owner);

// The file `documentName` names as it is on disk now, as a journal keeps it
// (device, inode, size and modification time); "none" when there is no file,
// empty for an untitled document.
QString fileStamp(const QString &documentName);

// Tells the user, once per run, that safety copies cannot be written; the
// work goes on.
void warnOnce(QWidget *parent, const QString &error);
// Lets the next failure warn again, as in a new run.
void rearmWarning();

} // namespace autosave
