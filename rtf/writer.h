// The RTF writer: a QTextDocument as RTF that Word, LibreOffice and WordPad
// read. Windows-1251 is the declared code page; every character outside ASCII
// is written as \uN with a Windows-1251 fallback byte, so nothing depends on the
// reader's code page.
#pragma once

#include "properties.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTextFormat>

#include <vector>

class QTextBlock;
class QTextDocument;
class QTextFrame;
class QTextTable;
class QTextList;

namespace rtf {

class Writer
{
public:
    // The face named for a document that has none of its own: the editor's.
    static constexpr const char *FallbackFamily = "Times New Roman";

    explicit Writer(const QTextDocument &document);
    QByteArray write();

private:
    struct FormatInfo
    {
        CharProps props;
        QString href; // a hyperlink's target
        bool image = false;
        bool known = false;
    };

    // Tables of the header
    void collectTables();
    // An empty name stands for the document's default face.
    int fontIndex(const QString &name);
    int colorIndex(const QColor &color);
    int bulletFont(QTextListFormat::Style style);
    void writeHeader();

    // Structure
    void writeFrame(const QTextFrame *frame, bool inTable);
    void writeTable(const QTextTable *table);
    void writeBlock(const QTextBlock &block, bool inTable, const char *end);
    void writeParagraphProps(const QTextBlock &block, bool inTable);
    void writeParagraphEnd(const QTextBlock &block, const char *end);
    void writeListProps(const QTextBlock &block, const QTextList *list);

    // Runs
    const FormatInfo &formatInfo(int index, const QTextCharFormat &format);
    CharProps propsOf(const QTextCharFormat &format);
    void writeCharProps(const CharProps &next);
    void writeText(QStringView text);
    void writeFontName(QStringView name);
    void writeImage(const QTextImageFormat &format);

    // Output
    void word(const char *name);
    void word(const char *name, int value);
    void number(int value);
    void literal(const char *text);
    void breakLineIfLong();

    const QTextDocument &m_document;
    QByteArray m_out;
    qsizetype m_lineStart = 0;
    bool m_delimit = false;        // a control word waits for its delimiter
    bool m_tablePageBreak = false; // the table being written starts a page

    QString m_defaultFamily;
    qreal m_defaultPointSize = 12;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    int m_symbolFont = -1, m_wingdingsFont = -1, m_courierFont = -1;
    std::vector<FormatInfo> m_formatInfo;
    CharProps m_current;
};

} // namespace rtf
