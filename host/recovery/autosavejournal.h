// The journal of live safety copies: every program notes each copy it writes
// (where it lies, the document's name, whether the document was untitled,
// when it was written) in a small file of its own in the user's state folder,
// "$XDG_STATE_HOME/tarnavel/" (by default "~/.local/state/tarnavel/"). A copy
// deleted on close leaves the journal; a journal left empty is deleted. After
// a crash the dead program's journal still lists its copies, and the next
// start offers them back. One file per process, written atomically, so one
// program's normal exit never hides another's crash.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct SafetyCopy
{
    QString copyPath;
    QString documentName;
    bool untitled = false;
    QDateTime written;
};

// A running process: its id and its start time in clock ticks since boot,
// so that an id the system handed on to another process is not taken for the
// one that wrote a journal.
struct ProcessId
{
    qint64 pid = 0;
    quint64 started = 0;

    static ProcessId current();
    // The process running under `pid` now; started is 0 when there is none.
    static ProcessId of(qint64 pid);
    bool isRunning() const;
};

class AutoSaveJournal
{
public:
    AutoSaveJournal(const QString &folder, const ProcessId &process);

    // This process's journal in the user's state folder.
    static AutoSaveJournal &instance();
    static QString defaultFolder();

    // Notes the copy an owner (a document window) wrote last; an owner has
    // one copy at a time. Two owners may share a copy.
    void record(const void *owner, const SafetyCopy &copy);
    // The owner's copy is gone (deleted on close or on renaming).
    void forget(const void *owner);

    QList<SafetyCopy> entries() const;
    QString fileName() const { return m_fileName; }

private:
    void save() const;

    QString m_fileName;
    ProcessId m_process;
    QHash<const void *, SafetyCopy> m_copies;
    QList<const void *> m_order; // owners in the order they first wrote
};

namespace autosavejournal {

// Copies listed by journals of programs no longer running whose files still
// exist, oldest first; a copy that a running program lists too is its own and
// not offered. Journals left with nothing that exists are deleted.
QList<SafetyCopy> orphanedCopies(const QString &folder);

// Removes copies (by path) from the journals of programs no longer running.
void dropCopies(const QString &folder, const QStringList &copyPaths);

// Moves each copy to a name of its own beside it ("~" and its time appended)
// and notes that in its journal, so that a window of this program writing a
// copy under the same document name cannot overwrite it while it waits.
// Returns the copies under their new names (a copy that cannot be moved keeps
// its name).
QList<SafetyCopy> setAside(const QString &folder, const QList<SafetyCopy> &copies);

} // namespace autosavejournal
