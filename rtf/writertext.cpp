// The writer's runs: character formats as control words, text as ASCII with
// \uN escapes, pictures as PNG, and the output's line breaking.
#include "writer.h"

#include "cp1251.h"
#include "formats.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>

#include <charconv>

namespace rtf {

namespace {

// The limit is tested only where a break cannot alter the text, so a line may run past it.
constexpr qsizetype LineLimit = 200; // output lines are broken after this many bytes

const char hexDigits[] = "0123456789abcdef";

QImage imageOf(const QVariant &resource)
{
    // A pixmap or encoded bytes are turned into an image. Any other type, or bytes that do not
    // decode, gives a null image, which writeImage takes as nothing to write.
    switch (resource.typeId()) {
    case QMetaType::QImage:
        return resource.value<QImage>();
    case QMetaType::QPixmap:
        return resource.value<QPixmap>().toImage();
    case QMetaType::QByteArray:
        return QImage::fromData(resource.toByteArray());
    default:
        return QImage();
    }
}

} // namespace

// Runs

const Writer::FormatInfo &Writer::formatInfo(int index, const QTextCharFormat &format)
{
    if (index < 0)
        index = 0;
    if (size_t(index) >= m_formatInfo.size())
        m_formatInfo.resize(size_t(index) + 1);
    FormatInfo &info = m_formatInfo[size_t(index)];
    // The entry is filled on the first request for an index and the format argument is ignored
    // after that, so within one writer an index must keep meaning the same format.
    if (!info.known) {
        info.known = true;
        info.image = format.isImageFormat();
        info.props = propsOf(format);
        if (format.isAnchor())
            info.href = format.anchorHref();
    }
    return info;
}

CharProps Writer::propsOf(const QTextCharFormat &f)
{
    CharProps p;
    // The first entry of the family list wins over the single-family property. If neither is set,
    // or the chosen name is empty, the default family is used.
    QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    const QString family = !families.isEmpty() ? families.constFirst()
                           : f.hasProperty(QTextFormat::FontFamily)
                               ? f.property(QTextFormat::FontFamily).toString()
                               : m_defaultFamily;
    p.font = fontIndex(family.isEmpty() ? m_defaultFamily : family);
    // A positive point size wins over a pixel size, and without either the default stays. Pixels
    // count as 1/96 inch: 16 px * 0.75 is 12 pt, stored below as 24 half-points.
    qreal points = m_defaultPointSize;
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        points = f.fontPointSize();
    else if (f.hasProperty(QTextFormat::FontPixelSize) &&
             f.intProperty(QTextFormat::FontPixelSize) > 0)
        points = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    // \fs counts half-points, so 10.5 pt becomes 21. The clamp keeps sizes between 1 and 1638 pt.
    p.halfPoints = std::clamp(qRound(points * 2), 2, 3276);
    // RTF bold is only on or off, so weights above Medium, from DemiBold up, become bold.
    p.bold = f.fontWeight() > QFont::Medium;
    p.italic = f.fontItalic();
    switch (f.underlineStyle()) {
    case QTextCharFormat::SingleUnderline:
        p.underline = Underline::Single;
        break;
    case QTextCharFormat::DashUnderline:
        p.underline = Underline::Dash;
        break;
    case QTextCharFormat::DotLine:
        p.underline = Underline::Dotted;
        break;
    case QTextCharFormat::DashDotLine:
        p.underline = Underline::DashDot;
        break;
    case QTextCharFormat::DashDotDotLine:
        p.underline = Underline::DashDotDot;
        break;
    case QTextCharFormat::WaveUnderline:
        p.underline = Underline::Wave;
        break;
    default:
        p.underline = f.fontUnderline() ? Underline::Single : Underline::None;
        break;
    }
    p.strike = f.fontStrikeOut();
    // A brush that is unset or has no style registers no colour, and the property keeps its
    // default.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        p.color = colorIndex(f.foreground().color());
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        p.background = colorIndex(f.background().color());
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        p.vertical = VerticalAlign::Super;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        p.vertical = VerticalAlign::Sub;
    if (f.fontCapitalization() == QFont::AllUppercase)
        p.caps = Caps::All;
    else if (f.fontCapitalization() == QFont::SmallCaps)
        p.caps = Caps::Small;
    return p;
}

void Writer::writeCharProps(const CharProps &n)
{
    // m_current has to mirror what the output has already switched on, since only differences are
    // written. Going from bold 12 pt to plain 12 pt writes just \b0.
    const CharProps &c = m_current;
    if (n == c)
        return;
    if (n.font != c.font)
        word("f", n.font);
    if (n.halfPoints != c.halfPoints)
        word("fs", n.halfPoints);
    if (n.bold != c.bold)
        n.bold ? word("b") : word("b", 0);
    if (n.italic != c.italic)
        n.italic ? word("i") : word("i", 0);
    if (n.underline != c.underline) {
        switch (n.underline) {
        case Underline::None:
            word("ulnone");
            break;
        case Underline::Single:
            word("ul");
            break;
        case Underline::Dotted:
            word("uld");
            break;
        case Underline::Dash:
            word("uldash");
            break;
        case Underline::DashDot:
            word("uldashd");
            break;
        case Underline::DashDotDot:
            word("uldashdd");
            break;
        case Underline::Wave:
            word("ulwave");
            break;
        }
    }
    if (n.strike != c.strike)
        n.strike ? word("strike") : word("strike", 0);
    if (n.color != c.color)
        word("cf", n.color);
    if (n.background != c.background)
        word("highlight", n.background);
    if (n.vertical != c.vertical)
        word(n.vertical == VerticalAlign::Super ? "super"
             : n.vertical == VerticalAlign::Sub ? "sub"
                                                : "nosupersub");
    // \caps and \scaps are separate switches, so the old one is turned off before the new one goes
    // on: from All to Small writes \caps0\scaps.
    if (n.caps != c.caps) {
        if (c.caps == Caps::All)
            word("caps", 0);
        else if (c.caps == Caps::Small)
            word("scaps", 0);
        if (n.caps != Caps::None)
            word(n.caps == Caps::All ? "caps" : "scaps");
    }
    // c refers to m_current itself, so this assignment must follow all the comparisons.
    m_current = n;
}

void Writer::writeText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c < 0x7F) {
            // These three are RTF syntax and need a backslash. That backslash also ends a pending
            // control word, so no separating space is written.
            if (c == u'\\' || c == u'{' || c == u'}') {
                m_out += '\\';
                m_out += char(c);
                m_delimit = false;
                continue;
            }
            // m_delimit means a control word was just written and is still open. A letter would
            // extend its name, a digit or minus would read as its parameter, and a space would be
            // swallowed as its delimiter. So "x" after \b gives "\b x", while "(" gives "\b(".
            if (m_delimit) {
                const bool letterLike = (c >= u'0' && c <= u'9') ||
                                        ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') || c == u' ' ||
                                        c == u'-';
                if (letterLike)
                    m_out += ' ';
                m_delimit = false;
            }
            // RTF readers skip a bare line feed, and the space itself still follows it, so the
            // text is unchanged.
            if (c == u' ' && m_out.size() - m_lineStart > LineLimit) {
                m_out += '\n';
                m_lineStart = m_out.size();
            }
            m_out += char(c);
            continue;
        }
        switch (c) {
        case u'\t':
            word("tab");
            continue;
        case 0x2028:
            word("line");
            continue;
        // Control symbols such as \~ end by themselves, so they go through literal() and leave no
        // delimiter pending, unlike \tab and \line.
        case 0x00A0:
            literal("\\~");
            continue;
        case 0x00AD:
            literal("\\-");
            continue;
        case 0x2011:
            literal("\\_");
            continue;
        default:
            break;
        }
        if (c < 0x20)
            continue; // control characters have no place in RTF text
        // Text made mostly of escapes has few other places to break. A line feed here also ends an
        // open control word harmlessly.
        breakLineIfLong();
        m_out += "\\u";
        number(int(int16_t(c)));
        const int byte = QChar::isSurrogate(c) ? -1 : cp1251::fromUnicode(c);
        if (byte >= 0x80) {
            m_out += "\\'";
            m_out += hexDigits[byte >> 4];
            m_out += hexDigits[byte & 15];
        } else {
            m_out += '?';
        }
        // Both fallbacks have a fixed length, so a letter or digit may follow directly.
        m_delimit = false;
    }
}

void Writer::writeFontName(QStringView name)
{
    // As Word writes names: bytes of the font's code page (Windows-1251, as
    // declared), \uN only for what it lacks.
    for (const QChar c : name) {
        // ASCII is given -1 here so that it goes through writeText, which escapes braces and
        // backslashes.
        const int byte =
            c.unicode() < 0x80 || c.isSurrogate() ? -1 : cp1251::fromUnicode(c.unicode());
        if (byte >= 0x80) {
            m_out += "\\'";
            m_out += hexDigits[byte >> 4];
            m_out += hexDigits[byte & 15];
            m_delimit = false;
        } else if (c != QLatin1Char(';')) {
            // A semicolon ends an entry of the RTF font table, so one inside the name is dropped.
            writeText(QStringView(&c, 1));
        }
    }
}

void Writer::writeImage(const QTextImageFormat &format)
{
    const QVariant resource =
        m_document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    const QImage image = imageOf(resource);
    if (image.isNull())
        return;
    QByteArray png;
    // Bytes that already carry the PNG signature are embedded unchanged. Everything else is
    // encoded again from the decoded image.
    if (resource.typeId() == QMetaType::QByteArray &&
        resource.toByteArray().startsWith("\x89PNG\r\n\x1a\n")) {
        png = resource.toByteArray();
    } else {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // With one side given, the other follows the image's proportions: a 400x200 image with width
    // 100 gets height 50. With neither given, the pixel size is used.
    qreal width = format.width() > 0 ? format.width() : image.width();
    qreal height = format.height() > 0 ? format.height() : image.height();
    if (format.width() > 0 && format.height() <= 0 && image.width() > 0)
        height = image.height() * width / image.width();
    else if (format.height() > 0 && format.width() <= 0 && image.height() > 0)
        width = image.width() * height / image.height();
    literal("{\\pict\\pngblip");
    word("picw", image.width());
    word("pich", image.height());
    word("picwgoal", pixelsToTwips(width));
    word("pichgoal", pixelsToTwips(height));
    for (qsizetype i = 0; i < png.size(); ++i) {
        // Each line holds 64 bytes as 128 hex digits. The line feed at i = 0 is needed too: it
        // ends \pichgoal, whose number would otherwise absorb the first digits of the data.
        if (i % 64 == 0) {
            m_out += '\n';
            m_lineStart = m_out.size();
        }
        const uint8_t b = uint8_t(png[i]);
        m_out += hexDigits[b >> 4];
        m_out += hexDigits[b & 15];
    }
    m_out += "}\n";
    m_lineStart = m_out.size();
    m_delimit = false;
}

// Output

void Writer::breakLineIfLong()
{
    // Call this only between complete tokens, since a line feed inside a control word would cut it
    // short.
    if (m_out.size() - m_lineStart > LineLimit) {
        m_out += '\n';
        m_lineStart = m_out.size();
    }
}

void Writer::word(const char *name)
{
    m_out += '\\';
    m_out += name;
    // The delimiter stays pending instead of being written at once, because a following backslash
    // or brace ends the word without an extra byte.
    m_delimit = true;
}

void Writer::word(const char *name, int value)
{
    m_out += '\\';
    m_out += name;
    number(value);
    m_delimit = true;
}

void Writer::literal(const char *text)
{
    m_out += text;
    // The text must end by itself or be followed by a backslash or line feed, as the \pngblip in
    // writeImage is by \picw.
    m_delimit = false;
}

void Writer::number(int value)
{
    // The longest 32-bit value, -2147483648, takes 11 characters. to_chars writes no terminator,
    // hence the explicit length.
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    m_out.append(buffer, qsizetype(end - buffer));
}

} // namespace rtf
