/*
 * Shows the safety copies as a list of ticked rows and turns the button clicked into an Answer.
 * Rows keep the order of the list handed in and a row number serves as the index into it, so rows
 * must not be sorted or removed. A changed tick leads to updateButtons(), and finish() stores the
 * ticks before it closes the dialog. Leaving by "Позже" or Escape stores nothing, so the answer
 * keeps its default: Later, with no copies chosen.
 */
#include "recovery/recoverydialog.h"

#include "filenames.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order must match the header labels below, and SizeColumn must stay last because the width
// loop ends with it.
enum Column
{
    DocumentColumn,
    FolderColumn,
    TimeColumn,
    SizeColumn
};

} // namespace

RecoveryDialog::RecoveryDialog(const QList<SafetyCopy> &copies, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmRecovery"));
    setProperty("helpSection", QStringLiteral("recovery"));
    setWindowTitle(QStringLiteral("Восстановление документов"));
    auto *layout = new QVBoxLayout(this);
    auto *label =
        new QLabel(QStringLiteral("Программа завершилась, не закрыв эти документы. Остались их "
                                  "страховые копии: отметьте те, что нужно открыть снова."),
                   this);
    label->setWordWrap(true);
    layout->addWidget(label);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvCopies"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Документ"), QStringLiteral("Папка"),
                             QStringLiteral("Время копии"), QStringLiteral("Размер")});
    const QLocale locale;
    for (const SafetyCopy &copy : copies) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(DocumentColumn, documentText(copy));
        item->setText(FolderColumn, folderText(copy));
        item->setText(TimeColumn, locale.toString(copy.written.toLocalTime(),
                                                  QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        // The size is read from disk while the dialog is built; a copy that is gone by then shows
        // as 0 bytes.
        item->setText(SizeColumn, sizeText(QFileInfo(copy.copyPath).size()));
        item->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(DocumentColumn, QDir::toNativeSeparators(copy.copyPath));
        item->setCheckState(DocumentColumn, Qt::Checked);
    }
    for (int column = 0; column <= SizeColumn; ++column)
        m_list->resizeColumnToContents(column);
    // The last column would otherwise take the spare width; the folder column gets it, as paths
    // are the longest texts.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(FolderColumn, QHeaderView::Stretch);
    layout->addWidget(m_list);

    auto *buttons = new QDialogButtonBox(this);
    m_restore = buttons->addButton(QStringLiteral("Восстановить"), QDialogButtonBox::AcceptRole);
    m_restore->setObjectName(QStringLiteral("btRestore"));
    m_delete = buttons->addButton(QStringLiteral("Удалить"), QDialogButtonBox::DestructiveRole);
    m_delete->setObjectName(QStringLiteral("btDelete"));
    QPushButton *later = buttons->addButton(QStringLiteral("Позже"), QDialogButtonBox::RejectRole);
    later->setObjectName(QStringLiteral("btLater"));
    m_restore->setDefault(true);
    layout->addWidget(buttons);
    connect(m_restore, &QPushButton::clicked, this, [this] { finish(recovery::Action::Restore); });
    connect(m_delete, &QPushButton::clicked, this, [this] { finish(recovery::Action::Delete); });
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the rows are filled: setting a text or a tick emits itemChanged too, and
    // updateButtons() needs both buttons to exist.
    connect(m_list, &QTreeWidget::itemChanged, this, &RecoveryDialog::updateButtons);
    resize(640, 320);
}

QString RecoveryDialog::documentText(const SafetyCopy &copy)
{
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole name. In "/home/a/x.rtf" the
    // last slash is at 7 and mid(8) leaves "x.rtf".
    return filenames::display(
        copy.documentName.mid(copy.documentName.lastIndexOf(QLatin1Char('/')) + 1));
}

QString RecoveryDialog::folderText(const SafetyCopy &copy)
{
    // An untitled document has no folder; absolutePath() would make one up from the current
    // directory.
    if (copy.untitled)
        return QStringLiteral("(не сохранялся)");
    return QDir::toNativeSeparators(
        filenames::display(QFileInfo(copy.documentName).absolutePath()));
}

// The unit changes at 1024 and at 1024 * 1024 bytes: 1023 stays in bytes, 1536 gives 1.5 КБ and
// 1572864 gives 1.5 МБ, with the locale's decimal sign.
QString RecoveryDialog::sizeText(qint64 bytes)
{
    const QLocale locale;
    if (bytes < 1024)
        return QStringLiteral("%1 байт").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 КБ").arg(locale.toString(bytes / 1024.0, 'f', 1));
    return QStringLiteral("%1 МБ").arg(locale.toString(bytes / (1024.0 * 1024.0), 'f', 1));
}

QList<int> RecoveryDialog::ticked() const
{
    QList<int> rows;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        if (m_list->topLevelItem(row)->checkState(DocumentColumn) == Qt::Checked)
            rows << row;
    return rows;
}

// Restoring and deleting need at least one ticked row; "Позже" stays available whatever is ticked.
void RecoveryDialog::updateButtons()
{
    const bool any = !ticked().isEmpty();
    m_restore->setEnabled(any);
    m_delete->setEnabled(any);
}

void RecoveryDialog::finish(recovery::Action action)
{
    m_answer.action = action;
    m_answer.chosen = ticked();
    accept();
}
