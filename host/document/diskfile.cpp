/*
 * Tells a document window when its file may have changed on disk and decides by comparing stamps
 * whether it really did. One watcher, shared through reference counts, reports file and folder
 * events to the followers, and each follower picks out its own and lets them settle before it
 * emits `touched`. That signal carries no verdict: the caller then asks `takeChange`, which stats
 * the file afresh. Two stamps drive the answers, one for what the window read or wrote and one for
 * what was last reported. `follow` must run again after each read or save, or the window's own
 * write would count as foreign.
 */
#include "document/diskfile.h"

#include "filenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QPointer>

#include <sys/stat.h>

namespace {

// The program's one watcher: each watch is counted, so windows on files of one
// folder share it, and a file dropped from the watch when it was removed or
// renamed over is watched again once its folder shows it back.
class WatchHub : public QObject
{
    Q_OBJECT

public:
    explicit WatchHub(QObject *parent) : QObject(parent)
    {
        connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &WatchHub::changed);
        connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &dir) {
            rewatchFilesOf(dir);
            emit changed(dir);
        });
    }

    static WatchHub *instance()
    {
        // The application owns the hub, so the pointer clears itself when the hub is destroyed;
        // callers must accept null.
        static QPointer<WatchHub> hub;
        if (!hub && QCoreApplication::instance())
            hub = new WatchHub(QCoreApplication::instance());
        return hub;
    }

    void add(const QString &path)
    {
        // A missing path is counted but not watched; `rewatchFilesOf` adds it once it appears in
        // its watched folder.
        if (m_count[path]++ == 0 && QFileInfo::exists(path))
            m_watcher.addPath(path);
    }

    void remove(const QString &path)
    {
        auto it = m_count.find(path);
        // With two files open in /a, the count for /a is 2, so closing one leaves the folder
        // watched.
        if (it == m_count.end() || --*it > 0)
            return;
        m_count.erase(it);
        m_watcher.removePath(path);
    }

signals:
    void changed(const QString &path);

private:
    void rewatchFilesOf(const QString &dir)
    {
        const QStringList watched = m_watcher.files();
        for (auto it = m_count.cbegin(); it != m_count.cend(); ++it)
            if (QFileInfo(it.key()).path() == dir && !watched.contains(it.key()) &&
                QFileInfo::exists(it.key()))
                m_watcher.addPath(it.key());
    }

    QFileSystemWatcher m_watcher;
    QHash<QString, int> m_count;
};

QString folderOf(const QString &path)
{
    return QFileInfo(path).path();
}

} // namespace

FileStamp FileStamp::of(const QString &path)
{
    FileStamp stamp;
    struct stat st;
    if (path.isEmpty() || ::stat(filenames::toNative(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    // The cast comes first so the product is 64-bit: 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

QString FileStamp::toText() const
{
    if (!exists)
        return QStringLiteral("none");
    return QStringLiteral("%1:%2:%3:%4").arg(device).arg(inode).arg(size).arg(modifiedNs);
}

FileStamp FileStamp::fromText(const QString &text)
{
    FileStamp stamp;
    const QStringList parts = text.split(QLatin1Char(':'));
    // "none" yields a single part and so returns the default stamp, as for a missing file.
    if (parts.size() != 4)
        return stamp;
    bool ok[4] = {};
    stamp.device = parts[0].toULongLong(&ok[0]);
    stamp.inode = parts[1].toULongLong(&ok[1]);
    stamp.size = parts[2].toLongLong(&ok[2]);
    stamp.modifiedNs = parts[3].toLongLong(&ok[3]);
    stamp.exists = ok[0] && ok[1] && ok[2] && ok[3];
    return stamp.exists ? stamp : FileStamp();
}

bool FileStamp::operator==(const FileStamp &other) const
{
    // Two missing files are equal whatever their other fields hold.
    if (!exists || !other.exists)
        return exists == other.exists;
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs;
}

TDiskFile::TDiskFile(QObject *parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &TDiskFile::touched);
    if (WatchHub *hub = WatchHub::instance())
        connect(hub, &WatchHub::changed, this, &TDiskFile::seen);
}

TDiskFile::~TDiskFile()
{
    watch(false);
}

void TDiskFile::follow(const QString &path)
{
    const QString absolute =
        path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (absolute != m_path) {
        // Must precede the assignment, because `watch` releases the counts of the current
        // `m_path`.
        watch(false);
        m_path = absolute;
        watch(true);
    }
    m_read = FileStamp::of(m_path);
    m_told = m_read;
    // Drops a notice still pending from before the fresh stamps.
    m_settle.stop();
}

void TDiskFile::followAsOf(const QString &path, const FileStamp &read)
{
    follow(path);
    // `m_told` keeps the present state, so an older difference shows in `changedSinceRead`, not in
    // `takeChange`.
    if (!m_path.isEmpty())
        m_read = read;
}

void TDiskFile::watch(bool on)
{
    WatchHub *hub = WatchHub::instance();
    if (!hub || m_path.isEmpty())
        return;
    for (const QString &watched : {m_path, folderOf(m_path)})
        on ? hub->add(watched) : hub->remove(watched);
}

void TDiskFile::seen(const QString &path)
{
    // Each event restarts the timer: events at 0, 100 and 200 ms give one `touched` at about 450
    // ms.
    if (!m_path.isEmpty() && (path == m_path || path == folderOf(m_path)))
        m_settle.start();
}

bool TDiskFile::isFile(const QString &other) const
{
    return !m_path.isEmpty() && sameFile(m_path, other);
}

bool TDiskFile::sameFile(const QString &a, const QString &b)
{
    const FileStamp first = FileStamp::of(a);
    const FileStamp second = FileStamp::of(b);
    if (first.exists && second.exists)
        return first.device == second.device && first.inode == second.inode;
    // Without two inodes to compare, only the cleaned absolute names can decide; links are not
    // resolved here.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

TDiskFile::Change TDiskFile::takeChange()
{
    if (m_path.isEmpty())
        return Change::None;
    const FileStamp now = FileStamp::of(m_path);
    if (now == m_told)
        return Change::None;
    // Recorded before the comparison with `m_read`, so going from A to B, back to A and to B again
    // reports B twice.
    m_told = now;
    if (now == m_read)
        return Change::None;
    return now.exists ? Change::Changed : Change::Vanished;
}

bool TDiskFile::changedSinceRead() const
{
    if (m_path.isEmpty())
        return false;
    const FileStamp now = FileStamp::of(m_path);
    // A file that appeared where none was read also counts as changed.
    return now.exists && now != m_read;
}

bool TDiskFile::vanished() const
{
    return !m_path.isEmpty() && m_read.exists && !FileStamp::of(m_path).exists;
}

#include "diskfile.moc"
