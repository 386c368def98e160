// The journal of live safety copies. Every running program has an instance
// name of its own (random), and keeps in the user's state folder
// "$XDG_STATE_HOME/tarnavel/" (by default "~/.local/state/tarnavel/"):
// - "autosave-<instance>.lock", locked (flock) for as long as it runs: a
//   journal whose lock anyone can take belongs to a program no longer running,
//   whichever PID namespace it ran in;
// - "autosave-<instance>.json", the copies it wrote (the copy's file name, the
//   document's name and the form of its file, untitled or not, modified or
//   not, when written, and the stamp of the document's file then), written
//   whole and renamed into place, deleted when left empty;
// - its copies in "copies/" (0700), named "<instance>-<number>.rtf" (0600), one
//   per document window.
// The next start takes the lock of a dead program's journal while it offers
// its copies, so two starting programs never offer the same copies. Nothing
// in a journal is trusted: only regular files of the user of at most 1 MB are
// read, and only files in "copies/" named for that journal's instance are
// ever read or deleted.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct SafetyCopy
{
    QString copyPath; // inside the copies folder
    QString documentName;
    bool untitled = false;
    bool modified = true;
    QDateTime written;
    QString fileForm; // what the document's file is (docio::formName); empty: unknown
    // The document's file on disk when the copy was written
    // (autosave::fileStamp); empty: unknown.
    QString fileStamp;
};

class AutoSaveJournal
{
public:
    // The journal of instance `instanceName` in the state folder `folder`.
    AutoSaveJournal(const QString &folder, const QString &instanceName);
    // Releases the lock: what the journal still lists is left for the next
    // start, as after a crash.
    ~AutoSaveJournal();
    AutoSaveJournal(const AutoSaveJournal &) = delete;
    AutoSaveJournal &operator=(const AutoSaveJournal &) = delete;

    // This process's journal in the user's state folder.
    static AutoSaveJournal &instance();
    static QString defaultFolder();
    // A fresh random instance name (16 hexadecimal digits).
    static QString newInstanceName();

    QString instanceName() const { return m_instance; }
    QString copiesFolder() const;
    // The copy of the document window numbered `number` in this program.
    QString copyPath(int number) const;
    // Makes the state and copies folders private and takes the lock; false,
    // with the reason in *error, when the copies cannot be kept.
    bool prepare(QString *error = nullptr);

    // Notes the copy an owner (a document window) wrote last; an owner has
    // one copy at a time.
    void record(const void *owner, const SafetyCopy &copy);
    // The owner's copy is gone (deleted on close or on saving).
    void forget(const void *owner);

    QList<SafetyCopy> entries() const;
    QString fileName() const { return m_fileName; }
    QString lockName() const;

private:
    void save();

    QString m_folder;
    QString m_instance;
    QString m_fileName;
    int m_lockFd = -1;
    QHash<const void *, SafetyCopy> m_copies;
    QList<const void *> m_order; // owners in the order they first wrote
};

namespace autosavejournal {

// The copies left by programs no longer running, claimed: their journals'
// locks are held until this goes, so no other start offers them meanwhile.
class Orphans
{
public:
    explicit Orphans(const QString &folder);
    ~Orphans();
    Orphans(const Orphans &) = delete;
    Orphans &operator=(const Orphans &) = delete;

    // Oldest first. Entries whose copy is missing are dropped from their
    // journals; journals left with nothing are deleted.
    QList<SafetyCopy> copies() const;
    // Deletes these copies (restored or thrown away) and their entries.
    void remove(const QList<SafetyCopy> &copies);

private:
    struct Journal;
    QString m_folder;
    QList<std::shared_ptr<Journal>> m_journals;
};

// The copies Orphans would offer now (claimed and released at once).
QList<SafetyCopy> orphanedCopies(const QString &folder);

// True when `name` is a copy's file name for `instanceName`.
bool isCopyName(const QString &name, const QString &instanceName);

} // namespace autosavejournal
