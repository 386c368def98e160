// A document window and its file on disk: the check when the window becomes
// the active one, reading the file again, and the question before Save
// writes over what another program wrote.
#include "document/diskfile.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "filenames.h"
#include "prompts.h"

#include <QApplication>
#include <QMdiArea>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

void TfmTavEditor::watchDiskFile()
{
    m_diskFile = new TDiskFile(this);
    // Becoming the active window, by the user's choice or with the whole
    // program coming back to the front.
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                if (!(before & Qt::WindowActive) && (now & Qt::WindowActive))
                    queueDiskCheck();
            });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive && isCurrentDocument())
                    queueDiskCheck();
            });
    // A change while the user looks at the window is told at once.
    connect(m_diskFile, &TDiskFile::touched, this, [this] {
        if (isCurrentDocument() && QGuiApplication::applicationState() == Qt::ApplicationActive)
            queueDiskCheck();
    });
}

bool TfmTavEditor::isCurrentDocument() const
{
    return mdiArea() && mdiArea()->currentSubWindow() == this;
}

// The question waits until the activation under way is done: a message box
// in the middle of it would activate windows again.
void TfmTavEditor::queueDiskCheck()
{
    if (m_diskCheckQueued)
        return;
    m_diskCheckQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_diskCheckQueued = false;
        CheckDiskFile();
    });
}

bool TfmTavEditor::ShowsFile(const QString &path) const
{
    return m_diskFile->isFile(path);
}

void TfmTavEditor::CheckDiskFile()
{
    // Over another window's question (a plug-in's, the settings) this waits
    // until that closes and the window is active again.
    if (m_checkingDisk || QApplication::activeModalWidget())
        return;
    m_checkingDisk = true;
    const auto done = qScopeGuard([this] { m_checkingDisk = false; });
    switch (m_diskFile->takeChange()) {
    case TDiskFile::Change::None:
        return;
    case TDiskFile::Change::Vanished: {
        prompts::Message message;
        message.parent = this;
        message.icon = QMessageBox::Warning;
        message.caption = QStringLiteral("Предупреждение");
        message.text = QStringLiteral("Файл %1 удален или переименован другой программой. "
                                      "Текст остается в окне; сохраните его, чтобы не потерять.")
                           .arg(filenames::display(m_documentName));
        prompts::show(message);
        m_editor->document()->setModified(true);
        return;
    }
    case TDiskFile::Change::Changed:
        break;
    }
    // Reading the file again replaces the text, undo history and all: text
    // typed since the last save would be gone for good, so the question says
    // so and the default keeps it.
    const bool typed = m_editor->document()->isModified();
    prompts::Message question;
    question.parent = this;
    question.icon = typed ? QMessageBox::Warning : QMessageBox::Question;
    question.caption = QStringLiteral("Подтвердить");
    question.text = QStringLiteral("Файл %1 изменен другой программой. Загрузить его заново?")
                        .arg(filenames::display(m_documentName));
    if (typed)
        question.text += QStringLiteral(" Несохраненные изменения в этом окне будут потеряны.");
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    question.defaultButton = typed ? QMessageBox::No : QMessageBox::Yes;
    if (prompts::show(question) == QMessageBox::Yes)
        ReloadDocumentFile();
    else
        m_editor->document()->setModified(true); // the text no longer is the file's
}

bool TfmTavEditor::ReloadDocumentFile()
{
    const int caret = m_editor->textCursor().position();
    if (ReadDocumentFile(m_documentName) != ReadResult::Read) {
        m_editor->document()->setModified(true);
        return false;
    }
    // The caret stays about where it was, as far as the new text reaches.
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(qMin(caret, m_editor->document()->characterCount() - 1));
    m_editor->setTextCursor(cursor);
    m_editor->ensureCursorVisible();
    return true;
}

bool TfmTavEditor::MayOverwriteFile()
{
    if (!m_diskFile->changedSinceRead())
        return true;
    const auto answer = prompts::question(
        this, QStringLiteral("Подтвердить"),
        QStringLiteral("Файл %1 изменен другой программой после того, как был открыт или "
                       "сохранен. Записать текст поверх него?")
            .arg(filenames::display(m_documentName)),
        QMessageBox::Yes | QMessageBox::No);
    return answer == QMessageBox::Yes;
}
