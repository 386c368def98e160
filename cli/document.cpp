#include "document.h"

#include "cp1251.h"
#include "documentio.h"
#include "rtfcodec.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <mutex>

namespace cli {

namespace {

// A paragraph as lines: its line breaks split it, pictures are no text.
void addParagraph(const QTextBlock &block, linetext::LineText::Builder &lines)
{
    QString text = block.text();
    text.remove(QChar::ObjectReplacementCharacter);
    for (const QString &line : text.split(QChar::LineSeparator))
        lines.add(cp1251::encode(line.toStdString()));
}

// The paragraphs of a frame in reading order: a table row by row, each of its
// cells' paragraphs on lines of their own.
void addFrame(QTextFrame::iterator it, const QTextFrame::iterator &end,
              linetext::LineText::Builder &lines)
{
    for (; it != end; ++it) {
        QTextFrame *frame = it.currentFrame();
        if (!frame) {
            if (it.currentBlock().isValid())
                addParagraph(it.currentBlock(), lines);
            continue;
        }
        const auto *table = qobject_cast<QTextTable *>(frame);
        if (!table) {
            addFrame(frame->begin(), frame->end(), lines);
            continue;
        }
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() == r && cell.column() == c)
                    addFrame(cell.begin(), cell.end(), lines);
            }
    }
}

// Documents are read one at a time: each builds a QTextDocument, which is not
// made for many threads without an application, and the office is one process.
std::mutex &documentLock()
{
    static std::mutex lock;
    return lock;
}

// Rich text: read by the same reader as the editor's, so the lines are what
// the editor shows. One document at a time: the reader builds a
// QTextDocument, which is not made for many threads without an application.
std::unique_ptr<linetext::LineText> readRtf(std::string_view bytes, std::string *error)
{
    std::lock_guard<std::mutex> lock(documentLock());
    QTextDocument document;
    QString problem;
    if (!rtf::read(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), &document,
                   &problem)) {
        if (error)
            *error = problem.toStdString();
        return nullptr;
    }
    linetext::LineText::Builder lines;
    addFrame(document.rootFrame()->begin(), document.rootFrame()->end(), lines);
    return lines.finish();
}

// Word and OpenDocument files: read as the program opens them, through the
// office, one at a time like rich text.
std::unique_ptr<linetext::LineText> readOffice(const std::string &path, std::string *error)
{
    std::lock_guard<std::mutex> lock(documentLock());
    QTextDocument document;
    QString problem;
    if (!docio::load(QString::fromStdString(path), &document, &problem)) {
        if (error)
            *error = problem.toStdString();
        return nullptr;
    }
    linetext::LineText::Builder lines;
    addFrame(document.rootFrame()->begin(), document.rootFrame()->end(), lines);
    return lines.finish();
}

} // namespace

std::unique_ptr<linetext::LineText> readDocument(const std::string &path, std::string *error,
                                                  int threads)
{
    std::unique_ptr<linetext::FileBytes> file = linetext::FileBytes::open(path, error);
    if (!file)
        return nullptr;
    const std::string_view bytes = file->bytes();
    if (rtf::isRtf(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()))))
        return readRtf(bytes, error);
    if (path != "-" &&
        docio::needsOffice(docio::formatOfContent(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())))))
        return readOffice(path, error);
    return linetext::plainText1251(std::move(file), threads);
}

} // namespace cli
