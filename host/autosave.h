// The safety copy of a document: its name, hidden beside the document (or in
// the default folder for an untitled one), and its writing as rich text.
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

} // namespace autosave
