// TDiskFile: the file a document window shows, as the window last read or
// wrote it and as the user was last told about it. Another program may change
// the file, replace it (as editors do that write a new file and rename it over
// the old one) or remove it; the stamps tell each apart from the window's own
// saves, which take a fresh stamp. One inotify watch for the whole program
// tells the window early; the stamps decide.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

struct FileStamp
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0; // a file renamed over the old one has another
    qint64 size = -1;
    qint64 modifiedNs = 0;

    // The file's state now (by the name's bytes, through links, as reading it
    // would go).
    static FileStamp of(const QString &path);
    // As a line of text, for the safety copies' journal: "none" for a file
    // that is not there, else "device:inode:size:modified"; and back (text
    // that is neither reads as a file not there).
    QString toText() const;
    static FileStamp fromText(const QString &text);
    bool operator==(const FileStamp &other) const;
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};

class TDiskFile : public QObject
{
    Q_OBJECT

public:
    enum class Change
    {
        None,
        Changed, // another program wrote or replaced it
        Vanished,
    };

    // How long a flurry of changes must calm down before `touched`.
    static constexpr int SettleMs = 250;

    explicit TDiskFile(QObject *parent = nullptr);
    ~TDiskFile() override;

    // Follows `path` (empty: no file), taking the file as it is now as the
    // one the window read or wrote.
    void follow(const QString &path);
    // Follows `path` as the window read or wrote it when it was as `read`
    // (a restored safety copy's text is the file as it was then): a change
    // since then is the user's to hear of before a save writes over it.
    void followAsOf(const QString &path, const FileStamp &read);
    QString path() const { return m_path; }
    // The file as the window last read or wrote it.
    FileStamp readStamp() const { return m_read; }

    // Whether `other` names the followed file (the same file through another
    // path or a link counts).
    bool isFile(const QString &other) const;

    // What happened to the file since the user was last told; from now on
    // that counts as told. A file back as the window knows it is no change.
    Change takeChange();
    // Whether the file on disk is other than the window last read or wrote
    // (false when it is gone: then nothing would be overwritten).
    bool changedSinceRead() const;
    // Whether the file was there when the window last read or wrote it and
    // is gone now (removed, renamed, its disk taken away).
    bool vanished() const;

    // Whether two paths name one file.
    static bool sameFile(const QString &a, const QString &b);

signals:
    // Something happened to the file or its folder; the stamps tell what.
    void touched();

private:
    void watch(bool on);
    void seen(const QString &path);

    QString m_path;
    FileStamp m_read; // as the window last read or wrote it
    FileStamp m_told; // as the user was last told
    QTimer m_settle;
};
