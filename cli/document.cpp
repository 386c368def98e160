#include "document.h"

#include "cp1251.h"
#include "documentio.h"
#include "rtfcodec.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace cli {

std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

namespace {

bool readBytes(const std::string &path, std::string &bytes, std::string *error)
{
    if (path == "-") {
        std::ostringstream all;
        all << std::cin.rdbuf();
        bytes = all.str();
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error)
            *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// A paragraph as lines: its line breaks split it, pictures are no text.
void addParagraph(const QTextBlock &block, std::vector<std::string> &lines)
{
    QString text = block.text();
    text.remove(QChar::ObjectReplacementCharacter);
    for (const QString &line : text.split(QChar::LineSeparator))
        lines.push_back(cp1251::encode(line.toStdString()));
}

// The paragraphs of a frame in reading order: a table row by row, each of its
// cells' paragraphs on lines of their own.
void addFrame(QTextFrame::iterator it, const QTextFrame::iterator &end,
              std::vector<std::string> &lines)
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

// Rich text: read by the same reader as the editor's, so the lines are what
// the editor shows.
bool readRtfLines(const std::string &bytes, std::vector<std::string> &lines, std::string *error)
{
    QTextDocument document;
    QString problem;
    if (!rtf::read(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), &document,
                   &problem)) {
        if (error)
            *error = problem.toStdString();
        return false;
    }
    lines.clear();
    addFrame(document.rootFrame()->begin(), document.rootFrame()->end(), lines);
    return true;
}

// Word and OpenDocument files: read as the program opens them.
bool readOfficeLines(const std::string &path, std::vector<std::string> &lines, std::string *error)
{
    QTextDocument document;
    QString problem;
    if (!docio::load(QString::fromStdString(path), &document, &problem)) {
        if (error)
            *error = problem.toStdString();
        return false;
    }
    lines.clear();
    addFrame(document.rootFrame()->begin(), document.rootFrame()->end(), lines);
    return true;
}

} // namespace

bool readDocumentLines(const std::string &path, std::vector<std::string> &lines, std::string *error)
{
    std::string bytes;
    if (!readBytes(path, bytes, error))
        return false;
    if (rtf::isRtf(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()))))
        return readRtfLines(bytes, lines, error);
    if (path != "-" && docio::needsOffice(docio::formatOfContent(QByteArray::fromStdString(bytes))))
        return readOfficeLines(path, lines, error);
    const std::string utf8 = cp1251::plainTextToUtf8(bytes);
    lines = splitLines(cp1251::encode(utf8));
    return true;
}

} // namespace cli
