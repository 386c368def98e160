// Files the program keeps for itself and files it reads from outside, handled
// so that nothing is written or read through a link the program did not make:
// private folders (0700, the user's own), private files (0600, written whole
// and renamed into place), and reading with a size bound, regular files only.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QSaveFile;

namespace privatefiles {

// The program's state folder: "$XDG_STATE_HOME/tarnavel", by default
// "~/.local/state/tarnavel" (not made here: see ensureFolder).
QString stateFolder();

// The message for a system error number, in the program's language; a full
// disk is "Недостаточно места на диске".
QString errorText(int errorNumber);

// Makes `path` (and its missing parents) a folder of the user's own with mode
// 0700. A link, a file, or a folder owned by someone else in its place is
// refused with the reason in *error; an own folder with a wider mode is
// narrowed.
bool ensureFolder(const QString &path, QString *error = nullptr);

// True when `path` is a folder (not a link) owned by the user with no access
// for group or others.
bool isPrivateFolder(const QString &path);

// Writes all of `bytes` to the descriptor, however many calls it takes;
// false (errno set) on a failure.
bool writeAll(int fd, QByteArrayView bytes);

// Writes `bytes` to `path` with mode 0600: into a new file beside it, then
// renamed over the name, so a link at `path` is replaced, never followed, and
// a failure leaves the old file whole. The folder must exist.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

struct ReadLimits
{
    qint64 maxBytes = 0;
    bool ownedByUser = false; // refuse a file someone else owns
    bool followLinks = false; // a link the user made to a document is theirs
};

// Reads a whole regular file of at most `limits.maxBytes` bytes, checked
// before anything is read, without following a link at `path` (unless
// allowed) and without waiting on a FIFO or device. A
// file that grows or shrinks while read is read as far as it goes (up to the
// bound). On refusal *error says why (in the program's language).
bool read(const QString &path, const ReadLimits &limits, QByteArray *bytes,
          QString *error = nullptr);

// Finishes what was written into `file` and puts it in place of the old file:
// Qt's buffer is flushed and checked first, since commit() alone misses a
// buffered write that failed (a full disk) and puts an empty or cut file in
// place of the old one, answering true. False, with the old file whole, when
// any write failed; file.errorString() says why.
bool commitWhole(QSaveFile &file);

// The message for a file above the size bound, with the bound in megabytes or
// gigabytes.
QString tooLargeText(qint64 maxBytes);

} // namespace privatefiles
