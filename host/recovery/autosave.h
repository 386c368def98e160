// The safety copy of a document: its name, hidden beside the document (or in
// the default folder for an untitled one), its writing as rich text, and its
// entry in the journal of live copies (autosavejournal.h).
#pragma once

#include <QString>

class QTextDocument;

namespace autosave {

// The copy's name for a document name: the document's folder, then ".~$",
// then its file name. A name without a folder (an untitled document) is first
// put into `defaultFolder`, a folder path ending with '/' or empty for the
// current folder. "/texts/a.rtf" gives "/texts/.~$a.rtf".
QString copyName(const QString &documentName, const QString &defaultFolder);

// Writes the document as RTF to `path`, atomically. On failure returns false
// with the reason in *error.
bool write(const QTextDocument &document, const QString &path, QString *error = nullptr);

// Deletes the copy if it exists; failures are ignored.
void remove(const QString &path);

// How often a document window writes its copy: a minute, or the number of
// milliseconds in TARNAVEL_AUTOSAVE_MS (at least 50), so tests need not wait.
int interval(int normalMs);

// Notes in the journal that `owner` (a document window) wrote its copy of
// `documentName` to `path` just now; forgetCopy notes that it is gone.
void noteCopy(const void *owner, const QString &path, const QString &documentName);
void forgetCopy(const void *owner);

} // namespace autosave
