// A document window's files: loading, saving under its name or a chosen one,
// and Word and OpenDocument documents through the office bridge.
#include "dialogs/dialogseam.h"
#include "dialogs/filedialogstate.h"
#include "document/diskfile.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "documentio.h"
#include "prompts.h"

#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

using docio::Format;

namespace {

// The save dialog's filters: 1 Word, 2 RTF, 3 text, 4 all files, then
// Word 2007 and OpenDocument.
Format formatOfFilter(int index)
{
    switch (index) {
    case 1:
        return Format::Word;
    case 2:
        return Format::Rtf;
    case 3:
        return Format::Text;
    case 5:
        return Format::Docx;
    case 6:
        return Format::Odt;
    default:
        return Format::Unknown;
    }
}

// The name with its extension replaced by the filter's (or, for all files,
// with the default extension when it has none).
QString nameForFilter(const QString &name, int index)
{
    const QFileInfo info(name);
    const int dot = info.fileName().lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(name.size() - info.fileName().size() + dot);
    const Format format = formatOfFilter(index);
    if (format == Format::Unknown)
        return dot < 0 ? name + QStringLiteral(".doc") : name;
    static const char *const extensions[] = {"", "", ".rtf", ".doc", ".docx", ".odt"};
    const QString ext =
        format == Format::Text ? QStringLiteral(".txt") : QLatin1String(extensions[int(format)]);
    return stem + ext;
}

// Word and OpenDocument files are written through the office whatever the
// letter case of their extension, and so is an existing Word file without
// one: never is rich text written over them.
Format officeFormatOf(const QString &name)
{
    const Format byName = docio::formatOfName(name);
    if (docio::needsOffice(byName))
        return byName;
    const Format byContent = QFileInfo::exists(name) ? docio::formatOfFile(name) : Format::Unknown;
    return docio::needsOffice(byContent) ? byContent : Format::Unknown;
}

void reportUnlessCancelled(QWidget *parent, const QString &error)
{
    // A cancelled office call leaves everything as it was; nothing to say.
    if (office::lastStatus() != office::Status::Cancelled)
        prompts::error(parent, error);
}

} // namespace

bool TfmTavEditor::readDocument(const QString &path, QString *error)
{
    // Read away from the editor, the text grows without layout or signals;
    // the editor then lays it out from the top, a piece at a time.
    std::unique_ptr<QTextDocument> read(m_editor->createDocument());
    if (!docio::load(path, read.get(), error))
        return false;
    read->clearUndoRedoStacks();
    m_editor->adoptDocument(read.release());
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
    const bool written = docio::save(*m_editor->document(), path, format, &error);
    ReleaseWord();
    if (!written)
        reportUnlessCancelled(this, error);
    return written;
}

bool TfmTavEditor::writeDocument(const QString &path, Format format)
{
    if (docio::needsOffice(format))
        return WriteThroughWord(path, format);
    QString error;
    if (!docio::save(*m_editor->document(), path, format, &error)) {
        prompts::error(this, error);
        return false;
    }
    return true;
}

bool TfmTavEditor::SaveDocument()
{
    if (!m_documentName.contains(QLatin1Char('/')))
        return SaveDocumentAs();
    if (!MayOverwriteFile())
        return false;
    Format format = officeFormatOf(m_documentName);
    if (format == Format::Unknown)
        format = m_saveDialog && m_saveDialog->filterIndex() == 3 ? Format::Text : Format::Rtf;
    if (!writeDocument(m_documentName, format))
        return false;
    m_diskFile->follow(m_documentName); // our own write: no other program's change
    m_editor->document()->setModified(false);
    ShowModifiedMark(false);
    return true;
}

bool TfmTavEditor::SaveDocumentAs()
{
    if (!m_saveDialog)
        return false;
    FileDialogState &dialog = *m_saveDialog;
    if (!dialogs::saveFile(this, dialog))
        return false;
    const int index = dialog.filterIndex();
    const QString name = nameForFilter(dialog.fileName(), index);
    if (QFileInfo::exists(name)) {
        const auto answer =
            prompts::question(this, QStringLiteral("Подтвердить"),
                              QStringLiteral("Файл %1 уже существует, переписать?").arg(name),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer != QMessageBox::Yes)
            return false;
    }
    Format format = formatOfFilter(index);
    if (format == Format::Unknown) {
        const Format office = docio::formatOfName(name);
        format = docio::needsOffice(office) ? office : Format::Rtf;
    }
    if (!writeDocument(name, format))
        return false;
    AssignDocumentName(name);
    m_editor->document()->setModified(false);
    ShowModifiedMark(false);
    dialog.setInitialDir(QFileInfo(name).path());
    return true;
}
