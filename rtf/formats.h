// The reader's tables (fonts, colours, link targets) and its caches of Qt
// formats: every distinct character or paragraph state becomes one shared
// QTextCharFormat or QTextBlockFormat, so the document stores each once.
#pragma once

#include "properties.h"

#include <QColor>
#include <QTextFormat>

#include <unordered_map>
#include <vector>

namespace rtf {

struct FontInfo
{
    QString name;
    int charset = -1; // \fcharset; -1: not given
    int codePage = 0; // the code page of its text; 0: the document's
};

// The font's name once more, as a string. Qt hashes a format's list of font
// families by its type alone, so the formats of thousands of fonts would
// share one hash and every new one be compared with all the others; the
// string keeps their hashes apart. Nothing reads it.
constexpr int FontKeyProperty = QTextFormat::UserProperty + 0x5255;

// Twips to the document's pixels (1/96 inch) and back.
inline qreal twipsToPixels(int twips)
{
    return twips / 15.0;
}
inline int pixelsToTwips(qreal pixels)
{
    return qRound(pixels * 15.0);
}

class Formats
{
public:
    // Tables filled while reading.
    std::unordered_map<int, FontInfo> fonts;
    std::vector<QColor> colors; // an invalid colour is the automatic one
    std::vector<QString> links;

    // The id of the character format of a state (cached).
    int charFormat(const CharProps &props);
    // The id of the paragraph format of a state (cached). In a list, the
    // list's indent replaces the paragraph's own left and first-line indents.
    int blockFormat(const ParaProps &props);
    // A picture as a character format of its own.
    int imageFormat(const QTextImageFormat &format);
    // The id of a list format (cached by the caller's key).
    int listFormat(const QTextListFormat &format);

    const QTextCharFormat &charFormatAt(int id) const { return m_charFormats[size_t(id)]; }
    const QTextBlockFormat &blockFormatAt(int id) const { return m_blockFormats[size_t(id)]; }
    const QTextListFormat &listFormatAt(int id) const { return m_listFormats[size_t(id)]; }

    QColor color(int index) const;

private:
    QTextCharFormat makeCharFormat(const CharProps &props) const;
    static QTextBlockFormat makeBlockFormat(const ParaProps &props);

    std::vector<QTextCharFormat> m_charFormats;
    std::vector<QTextBlockFormat> m_blockFormats;
    std::vector<QTextListFormat> m_listFormats;
    std::unordered_map<CharProps, int, PodHash<CharProps>> m_charIds;
    std::unordered_map<ParaProps, int, PodHash<ParaProps>> m_blockIds;
};

} // namespace rtf
