// A document window's files: loading, saving under its name or a chosen one,
// and Word and OpenDocument documents through the office bridge. A document
// is saved back as what its file is: the format Open found (by content, then
// extension), and for plain text the encoding and line ends it was read
// with; the save dialog's filter matters only for Save As.
#include "dialogs/dialogseam.h"
#include "dialogs/filedialogstate.h"
#include "document/diskfile.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "documentio.h"
#include "filenames.h"
#include "prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

using docio::FileForm;
using docio::Format;

namespace {

void reportUnlessCancelled(QWidget *parent, const QString &error)
{
    // A cancelled office call leaves everything as it was; nothing to say.
    if (office::lastStatus() != office::Status::Cancelled)
        office::showError(parent, error);
}

// The form a Save As writes in `format`: a text file keeps the encoding and
// line ends of the document's own text file, any other document is written
// as a new text (Windows-1251, CR LF).
FileForm formFor(Format format, const FileForm &current)
{
    FileForm form;
    form.format = format;
    if (format == Format::Text && current.format == Format::Text)
        form.text = current.text;
    return form;
}

} // namespace

bool TfmTavEditor::readDocument(const QString &path, QString *error)
{
    // Read away from the editor, the text grows without layout or signals;
    // the editor then lays it out from the top, a piece at a time.
    std::unique_ptr<QTextDocument> read(m_editor->createDocument());
    FileForm form;
    if (!docio::load(path, read.get(), error, &form))
        return false;
    read->clearUndoRedoStacks();
    m_editor->adoptDocument(read.release());
    m_fileForm = form;
    m_plainTextAgreed = false;
    return true;
}

bool TfmTavEditor::LoadDocumentFile(const QString &path)
{
    QString error;
    if (!readDocument(path, &error)) {
        prompts::error(this, error);
        return false;
    }
    AssignDocumentName(path);
    m_editor->setReadOnly(false);
    m_editor->setFocus();
    m_editor->moveCursor(QTextCursor::Start);
    m_editor->document()->setModified(false);
    ShowModifiedMark(false);
    return true;
}

bool TfmTavEditor::ReadThroughWord(const QString &path)
{
    QString error;
    if (!readDocument(path, &error)) {
        reportUnlessCancelled(this, error);
        return false;
    }
    AssignDocumentName(path);
    m_editor->setFocus();
    m_editor->moveCursor(QTextCursor::Start);
    m_editor->document()->setModified(false);
    ShowModifiedMark(false);
    ShowCaretPosition();
    return true;
}

TfmTavEditor::ReadResult TfmTavEditor::ReadDocumentFile(const QString &path)
{
    // Word and OpenDocument files are told by their content, so REPORT.DOC
    // or a Word file without extension go to the office too.
    if (!docio::needsOffice(docio::formatOfFile(path)))
        return LoadDocumentFile(path) ? ReadResult::Read : ReadResult::Failed;
    if (!ConnectWord())
        return ReadResult::NoOffice;
    const bool read = ReadThroughWord(path);
    ReleaseWord();
    return read ? ReadResult::Read : ReadResult::Failed;
}

bool TfmTavEditor::WriteThroughWord(const QString &path, Format format)
{
    if (!ConnectWord())
        return false;
    QString error;
    FileForm form;
    form.format = format;
    const bool written = docio::save(*m_editor->document(), path, form, &error);
    ReleaseWord();
    if (!written)
        reportUnlessCancelled(this, error);
    else
        m_fileForm = form;
    return written;
}

bool TfmTavEditor::writeDocument(const QString &path, const FileForm &form)
{
    if (docio::needsOffice(form.format))
        return WriteThroughWord(path, form.format);
    QString error;
    FileForm written;
    if (!docio::save(*m_editor->document(), path, form, &error, &written)) {
        prompts::error(this, error);
        return false;
    }
    // Said once: the file is UTF-8 from now on.
    if (form.format == Format::Text && written.text.encoding != form.text.encoding)
        emit notice(QStringLiteral("Файл %1 сохранен в кодировке %2: в тексте есть знаки, "
                                   "которых нет в %3.")
                        .arg(QFileInfo(path).fileName(),
                             textfile::encodingName(written.text.encoding),
                             textfile::encodingName(form.text.encoding)));
    m_fileForm = written;
    return true;
}

int TfmTavEditor::agreeToPlainText()
{
    if (m_plainTextAgreed || !docio::hasFormatting(*m_editor->document()))
        return QMessageBox::Yes;
    const auto answer = prompts::question(
        this, QStringLiteral("Подтвердить"),
        QStringLiteral("Документ содержит оформление, которое не сохранится в текстовом файле. "
                       "Сохранить как текст?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    m_plainTextAgreed = answer == QMessageBox::Yes;
    return answer;
}

bool TfmTavEditor::SaveDocument()
{
    if (!m_documentName.contains(QLatin1Char('/')))
        return SaveDocumentAs();
    // A document never read from its file (restored, or named by hand) is
    // told by the file's head, never by reading it whole.
    const FileForm form =
        m_fileForm.format != Format::Unknown ? m_fileForm : docio::formOfFile(m_documentName);
    if (form.format == Format::Text) {
        const int answer = agreeToPlainText();
        if (answer == QMessageBox::No)
            return saveAs(m_documentName);
        if (answer != QMessageBox::Yes)
            return false;
    }
    if (!MayOverwriteFile())
        return false;
    if (!writeDocument(m_documentName, form))
        return false;
    m_diskFile->follow(m_documentName); // our own write: no other program's change
    m_editor->document()->setModified(false);
    ShowModifiedMark(false);
    return true;
}

bool TfmTavEditor::SaveDocumentAs()
{
    return saveAs(QString());
}

bool TfmTavEditor::saveAs(const QString &asRtf)
{
    if (!m_saveDialog)
        return false;
    FileDialogState &dialog = *m_saveDialog;
    if (!asRtf.isEmpty()) {
        dialog.setFilterIndex(dialogfilters::SaveRtf);
        dialog.setFileName(dialogfilters::withExtension(asRtf, QStringLiteral("rtf")));
    }
    if (!dialogs::saveFile(this, dialog))
        return false;
    const dialogfilters::SaveTarget target =
        dialogfilters::saveTarget(dialog.fileName(), dialog.filterIndex());
    dialog.setFileName(target.name);
    if (target.format == Format::Text) {
        const int answer = agreeToPlainText();
        if (answer == QMessageBox::No)
            return saveAs(target.name);
        if (answer != QMessageBox::Yes)
            return false;
    }
    // Another window's text, saved or not, would be overwritten behind its
    // back, and two windows would then hold one file.
    if (m_openElsewhere && m_openElsewhere(target.name)) {
        prompts::error(this, QStringLiteral("Файл %1 открыт в другом окне. Закройте то окно или "
                                            "сохраните документ под другим именем.")
                                 .arg(QDir::toNativeSeparators(filenames::display(target.name))));
        return false;
    }
    if (QFileInfo::exists(target.name)) {
        const auto answer = prompts::question(
            this, QStringLiteral("Подтвердить"),
            QStringLiteral("Файл %1 уже существует, переписать?").arg(target.name),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer != QMessageBox::Yes)
            return false;
    }
    if (!writeDocument(target.name, formFor(target.format, m_fileForm)))
        return false;
    AssignDocumentName(target.name);
    m_editor->document()->setModified(false);
    ShowModifiedMark(false);
    dialog.setInitialDir(QFileInfo(target.name).path());
    return true;
}
