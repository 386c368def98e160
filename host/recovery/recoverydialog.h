// "Восстановление документов": the safety copies a crashed program left, with
// the document's name, folder, time of the copy and size, each with a tick;
// "Восстановить", "Удалить" or "Позже".
#pragma once

#include "recovery/autosavejournal.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTreeWidget;

namespace recovery {

enum class Action
{
    Restore,
    Delete,
    Later
};

// What the user chose: the action and the copies it applies to (indexes into
// the list shown).
struct Answer
{
    Action action = Action::Later;
    QList<int> chosen;
};

} // namespace recovery

class RecoveryDialog : public QDialog
{
    Q_OBJECT

public:
    RecoveryDialog(const QList<SafetyCopy> &copies, QWidget *parent = nullptr);

    recovery::Answer answer() const { return m_answer; }

    // The texts of a copy's row.
    static QString documentText(const SafetyCopy &copy);
    static QString folderText(const SafetyCopy &copy);
    static QString sizeText(qint64 bytes);

private:
    void finish(recovery::Action action);
    QList<int> ticked() const;
    void updateButtons();

    QTreeWidget *m_list = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_delete = nullptr;
    recovery::Answer m_answer;
};
