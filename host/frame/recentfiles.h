// The recently opened files in the File menu: at most four entries directly
// after the item "Печать", captioned "&1: " + the full path and so on, the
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
    // Entry n stands at position n + FirstPosition - 1 of the menu (from 0).
    static constexpr int FirstPosition = 9;

    explicit RecentFiles(QMenu *fileMenu, QObject *parent = nullptr);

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
    QList<QAction *> m_items;
    int m_count = 0;
};
