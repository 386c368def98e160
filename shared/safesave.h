// Writing a user's document so that no failure leaves it half written.
//
// The bytes go into a new file beside the document, which then replaces it
// in one rename (QSaveFile): the old file stays whole until the new one is
// complete. A folder that takes no new files (one the user may not write,
// though the document in it is the user's to write) has no room for that
// new file; there the document's old content is first copied into a private
// backup (the state folder's "backups/", 0700, the copy 0600), then the
// document is written in place, keeping its inode, owner, mode and links. A
// write that fails there puts the old content back from the backup; the
// backup goes once the document is whole again, and is kept (and named in
// the message) only when even that fails.
#pragma once

#include <QByteArray>
#include <QString>

namespace safesave {

// Writes `bytes` as the file `path` as above. On failure *error says why
// ("Не удалось записать файл …: …") and the old file is whole.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The private folder the backups of in-place writes go to.
QString backupFolder();

} // namespace safesave
