// The private folder of one module's office work: the helper script, the
// office's profile and the operations' temporary files, in
// "<temporary folder>/tarnavel-office-XXXXXX" (0700). The folder holds a lock
// file, locked (flock) for as long as the folder is in use: a folder whose
// lock anyone can take belongs to a run that has ended (killed, crashed, or
// its power cut), and any later run removes it. Liveness is told by that
// lock alone, never by process ids, which other PID namespaces reuse.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace office {

class PrivateFolder
{
public:
    // Makes the folder and takes its lock; on failure isValid() is false and
    // *error says why.
    explicit PrivateFolder(QString *error);
    ~PrivateFolder();

    bool isValid() const { return m_lock >= 0; }
    QString path() const { return m_dir ? m_dir->path() : QString(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_lock = -1;
};

// The name pattern's stem, for the tests.
inline constexpr char FolderPrefix[] = "tarnavel-office-";
inline constexpr char LockName[] = "lock";

// Removes from `parent` the office folders of runs that have ended: folders
// of our name pattern, owned by the user, private, not links, whose lock file
// (a regular file of the user's) nobody holds. Anything else is left alone,
// also a folder without a lock. Returns how many were removed.
int removeStaleFolders(const QString &parent);

} // namespace office
