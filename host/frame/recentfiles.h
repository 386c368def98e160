// The recently opened files in the File menu: at most four entries directly
// after the item "Печать" (wherever the commands above it put that item),
// captioned "&1: " + the full path and so on, the
// newest first. Opening a file adds it again even when it is listed already.
// The entries are read from the settings store at start ("File1" to "File4")
// and written back at exit, both only while "SaveRecentFiles" is on.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;

class RecentFiles : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxCount = 4;

    // The entries follow the item `after` of `fileMenu`.
    RecentFiles(QMenu *fileMenu, QAction *after, QObject *parent = nullptr);

    // The menu position (from 0) of entry 1; entry n stands n - 1 further on.
    int firstPosition() const;

    int RecentCount() const { return m_count; }
    // The entries in the order they were made.
    QList<QAction *> RecentItems() const { return m_items; }
    // The path entry n (1-based, in menu order) stands for.
    QString path(int n) const;
    // The path an entry stands for: its caption without "&n: ".
    static QString pathOf(const QAction *entry);
    // Whether an action is a recent-file entry.
    static bool isEntry(const QAction *action);

    // Makes the path entry 1; the others move down, the fifth falls off.
    void add(const QString &path);

    // Builds the entries from the store; false when the store could not be
    // read. Stores them; false when the store could not write.
    bool load();
    bool store() const;

signals:
    // An entry was clicked.
    void entryTriggered(QAction *entry);

private:
    QAction *makeEntry();
    QAction *entryAt(int n) const;

    QMenu *m_menu;
    QAction *m_after;
    QList<QAction *> m_items;
    int m_count = 0;
};
