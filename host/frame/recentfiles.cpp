/*
 * Keeps the recent paths in the captions of menu actions, with no separate list of them. Entries
 * are found by menu position, so the items before them must be in place first. Actions are made
 * until the count reaches its limit; after that only captions change.
 */
#include "frame/recentfiles.h"

#include "settingsstore.h"

#include <QAction>
#include <QMenu>

namespace {

const char entryProperty[] = "recentFileEntry";

QString caption(int n, const QString &path)
{
    // The path goes in last, so a "%1" inside it stays as it is.
    return QStringLiteral("&%1: %2").arg(n).arg(path);
}

} // namespace

RecentFiles::RecentFiles(QMenu *fileMenu, QObject *parent) : QObject(parent), m_menu(fileMenu) {}

QString RecentFiles::pathOf(const QAction *entry)
{
    // Cutting four characters relies on n having one digit: "&2: /a.txt" gives "/a.txt".
    return entry->text().mid(4);
}

bool RecentFiles::isEntry(const QAction *action)
{
    return action && action->property(entryProperty).toBool();
}

QAction *RecentFiles::entryAt(int n) const
{
    const QList<QAction *> actions = m_menu->actions();
    const int index = FirstPosition + n - 1;
    return index < actions.size() ? actions[index] : nullptr;
}

QString RecentFiles::path(int n) const
{
    QAction *entry = n >= 1 && n <= m_count ? entryAt(n) : nullptr;
    return entry ? pathOf(entry) : QString();
}

// A new entry at position m_count (already counted) of the list.
QAction *RecentFiles::makeEntry()
{
    auto *entry = new QAction(m_menu);
    entry->setProperty(entryProperty, true);
    connect(entry, &QAction::triggered, this, [this, entry] { emit entryTriggered(entry); });
    const QList<QAction *> actions = m_menu->actions();
    const int index = FirstPosition + m_count - 1;
    m_menu->insertAction(index < actions.size() ? actions[index] : nullptr, entry);
    m_items << entry;
    return entry;
}

void RecentFiles::add(const QString &path)
{
    if (++m_count > MaxCount)
        m_count = MaxCount;
    else
        makeEntry();
    // Runs from the bottom up, so each path is copied before its caption is overwritten: of three
    // entries, 3 takes 2's path, then 2 takes 1's.
    for (int n = m_count; n >= 2; --n)
        entryAt(n)->setText(caption(n, pathOf(entryAt(n - 1))));
    entryAt(1)->setText(caption(1, path));
}

bool RecentFiles::load()
{
    m_count = 0;
    for (int k = 1; k <= MaxCount; ++k) {
        const QString value = SettingsStore::GetStringValue(QStringLiteral("File%1").arg(k));
        // Gaps close up: if only File1 and File3 are set, they become entries 1 and 2.
        if (value.isEmpty())
            continue;
        ++m_count;
        makeEntry()->setText(caption(m_count, value));
    }
    return true;
}

bool RecentFiles::store() const
{
    for (int n = 1; n <= m_count; ++n)
        if (!SettingsStore::SetStringValue(QStringLiteral("File%1").arg(n), path(n)))
            return false;
    return true;
}
