#include "document.h"

#include "cp1251.h"
#include "documentio.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <mutex>
#include <optional>

namespace cli {

namespace {

// A paragraph as lines: its line breaks split it, pictures are no text.
void addParagraph(const QTextBlock &block, QStringList &lines)
{
    QString text = block.text();
    text.remove(QChar::ObjectReplacementCharacter);
    lines += text.split(QChar::LineSeparator);
}

// The paragraphs of a frame in reading order: a table row by row, each of its
// cells' paragraphs on lines of their own.
void addFrame(QTextFrame::iterator it, const QTextFrame::iterator &end, QStringList &lines)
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

QByteArray rawBytes(std::string_view bytes)
{
    return QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
}

// A rich-text or office document's lines, read as the editor reads it.
std::optional<QStringList> documentLines(std::string_view bytes, std::string *error)
{
    std::lock_guard<std::mutex> lock(documentLock());
    QTextDocument document;
    QString problem;
    if (!docio::loadBytes(rawBytes(bytes), &document, &problem)) {
        if (error)
            *error = problem.toStdString();
        return std::nullopt;
    }
    QStringList lines;
    addFrame(document.rootFrame()->begin(), document.rootFrame()->end(), lines);
    return lines;
}

std::unique_ptr<linetext::LineText> windows1251Lines(const QStringList &lines)
{
    linetext::LineText::Builder builder;
    for (const QString &line : lines)
        builder.add(cp1251::encode(line.toStdString()));
    return builder.finish();
}

enum class Content
{
    Text,     // plain text, read by the tool itself
    Document, // rich text or an office document, read as the editor reads it
    Foreign,  // what the editor refuses: a PDF, a picture, an archive, a program
};

Content contentOf(const linetext::FileBytes &file)
{
    constexpr size_t HeadBytes = 8192;
    if (docio::formatOfContent(rawBytes(file.bytes())) != docio::Format::Text)
        return Content::Document;
    return docio::isForeignContent(rawBytes(file.bytes().substr(0, HeadBytes))) ? Content::Foreign
                                                                                : Content::Text;
}

void refuseForeign(const std::string &path, std::string *error)
{
    if (error)
        *error =
            "cannot read " + path + ": not a document (a PDF, a picture, an archive or a program?)";
}

bool marksStresses(std::string_view utf8)
{
    return utf8.find("\xCC\x81") != std::string_view::npos; // U+0301
}

} // namespace

std::unique_ptr<linetext::LineText> readDocument(const std::string &path, std::string *error,
                                                  int threads)
{
    std::unique_ptr<linetext::FileBytes> file = linetext::FileBytes::open(path, error);
    if (!file)
        return nullptr;
    switch (contentOf(*file)) {
    case Content::Text:
        return linetext::plainText1251(std::move(file), threads);
    case Content::Foreign:
        refuseForeign(path, error);
        return nullptr;
    case Content::Document:
        break;
    }
    const auto lines = documentLines(file->bytes(), error);
    return lines ? windows1251Lines(*lines) : nullptr;
}

bool readMarkedDocument(const std::string &path, MarkedText *text, std::string *error,
                        int threads)
{
    std::unique_ptr<linetext::FileBytes> file = linetext::FileBytes::open(path, error);
    if (!file)
        return false;
    const Content content = contentOf(*file);
    if (content == Content::Foreign) {
        refuseForeign(path, error);
        return false;
    }
    if (content == Content::Document) {
        const auto lines = documentLines(file->bytes(), error);
        if (!lines)
            return false;
        text->utf16 = lines->join(QChar('\n'));
        return true;
    }
    const std::string_view bytes = file->bytes();
    const bool marked = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (marksStresses(bytes) && (marked || cp1251::isValidUtf8(bytes))) {
        const std::string_view utf8 = bytes.substr(marked ? 3 : 0);
        text->utf16 = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        return true;
    }
    text->lines = linetext::plainText1251(std::move(file), threads);
    return true;
}

textprobe::WordTally tallyWords(const MarkedText &text)
{
    textprobe::WordTally words;
    if (text.lines)
        words.addCp1251(text.lines->bytes());
    else
        words.addUtf16(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16.utf16()),
                                           size_t(text.utf16.size())));
    return words;
}

} // namespace cli
