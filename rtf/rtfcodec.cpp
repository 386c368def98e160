/*
 * Recognises RTF by its opening bytes and connects a Qt document to the classes that parse and
 * produce the format. The check and the reading share one search for the start, so they agree on
 * what counts as RTF. Input that fails it leaves the document untouched; otherwise the document is
 * cleared and filled within one edit block.
 */
#include "rtfcodec.h"

#include "reader.h"
#include "writer.h"

#include <QTextCursor>
#include <QTextDocument>

namespace rtf {

namespace {

// Where "{\rtf" starts, after blanks and a UTF-8 byte-order mark; -1: not RTF.
qsizetype rtfStart(const QByteArray &bytes)
{
    qsizetype i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' ||
                                bytes[i] == '\n' || bytes[i] == '\0'))
        ++i;
    return QByteArrayView(bytes.constData() + i, bytes.size() - i).startsWith("{\\rtf") ? i : -1;
}

} // namespace

bool isRtf(const QByteArray &bytes)
{
    return rtfStart(bytes) >= 0;
}

bool read(const QByteArray &bytes, QTextDocument *document, QString *error)
{
    const qsizetype start = rtfStart(bytes);
    if (start < 0) {
        if (error)
            *error = QStringLiteral("the file is not in RTF");
        return false;
    }
    const bool undo = document->isUndoRedoEnabled();
    // Turning undo off also empties the stack, so the old content cannot be brought back.
    document->setUndoRedoEnabled(false);
    document->clear();
    {
        QTextCursor editing(document);
        editing.beginEditBlock();
        Reader reader(document);
        reader.read(std::string_view(bytes.constData() + start, size_t(bytes.size() - start)));
        editing.endEditBlock();
    }
    document->setUndoRedoEnabled(undo);
    return true;
}

QByteArray write(const QTextDocument &document)
{
    return Writer(document).write();
}

} // namespace rtf
