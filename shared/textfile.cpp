/*
 * Turns the bytes of a text file into a QString and back, so that a file can be written again in
 * the form it was read in. Reading goes through decodeAs: encodingOf picks the encoding from the
 * bytes, the matching converter builds the text, lineEndOf takes the line end, and then line ends
 * become '\n'. encode runs the other way from a Form and may end up with a different encoding than
 * asked. toName and fromName turn a Form into a short string and back through two name tables. No
 * call changes state that another one reads.
 */
#include "textfile.h"

#include "cp1251.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace textfile {
namespace {

const char Utf8Mark[] = "\xEF\xBB\xBF";

// The length is tested first, so a file shorter than the mark is never read past its end.
bool startsWith(const QByteArray &bytes, const char *mark, qsizetype size)
{
    return bytes.size() >= size &&
           QByteArrayView(bytes.constData(), size) == QByteArrayView(mark, size);
}

// `cut`: the bytes are the head of a longer file.
Encoding encodingOf(const QByteArray &bytes, bool cut)
{
    // The marks are tested before the UTF-8 check because EF BB BF is itself valid UTF-8: tested
    // later, such a file would count as Utf8 and lose its mark when written back.
    if (startsWith(bytes, Utf8Mark, 3))
        return Encoding::Utf8Bom;
    if (startsWith(bytes, "\xFF\xFE", 2))
        return Encoding::Utf16LE;
    if (startsWith(bytes, "\xFE\xFF", 2))
        return Encoding::Utf16BE;
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    const char *wide = std::find_if(begin, end, [](char c) { return uchar(c) >= 0x80; });
    // Pure ASCII, an empty file included, fits both encodings, so `cut` decides.
    if (wide == end)
        return cut ? Encoding::Utf8 : Encoding::Windows1251;
    // What comes before the first non-ASCII byte is valid UTF-8 anyway.
    if (cp1251::isValidUtf8(std::string_view(wide, size_t(end - wide))))
        return Encoding::Utf8;
    return Encoding::Windows1251;
}

// The first line end of the text; for a text without one, the line ends the
// encoding is written with anew.
LineEnd lineEndOf(QStringView text, Encoding encoding)
{
    // Only the first line end counts: "a\rb\n" gives Cr, and encode then writes each line end of
    // that text as CR.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            return LineEnd::Lf;
        if (text[i] == QLatin1Char('\r'))
            return i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? LineEnd::CrLf
                                                                           : LineEnd::Cr;
    }
    return encoding == Encoding::Windows1251 ? LineEnd::CrLf : LineEnd::Lf;
}

QString fromUtf16(const QByteArray &bytes, bool bigEndian)
{
    // encodingOf has already seen the two-byte mark, so the size is at least 2. A file of 7 bytes
    // gives (7 - 2) / 2 = 2 units.
    const qsizetype units = (bytes.size() - 2) / 2;
    QString text(units, Qt::Uninitialized);
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData()) + 2;
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < units; ++i, b += 2)
        out[i] = bigEndian ? char16_t(b[0] << 8 | b[1]) : char16_t(b[1] << 8 | b[0]);
    // An odd last byte is no character; it is dropped as any reader would.
    return text;
}

QString fromWindows1251(const QByteArray &bytes)
{
    // Built once, on the first call; each byte is then a plain index into it.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = cp1251::toUnicode(uchar(b));
        return t;
    }();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = table[in[i]];
    return text;
}

// The text in Windows-1251, or false when a character has no byte there.
bool toWindows1251(QStringView text, QByteArray *bytes)
{
    // Each UTF-16 unit becomes one byte, so the size is known beforehand. On false the array is
    // left partly filled and must not be used.
    bytes->resize(text.size());
    char *out = bytes->data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out[i] = char(c);
            continue;
        }
        // Half of a surrogate pair is no character by itself, so it is refused without a lookup.
        const int b = QChar::isSurrogate(c) ? -1 : cp1251::fromUnicode(c);
        if (b < 0)
            return false;
        out[i] = char(b);
    }
    return true;
}

QByteArray toUtf16(QStringView text, bool bigEndian)
{
    // The extra unit is the byte-order mark: "ab" takes (2 + 1) * 2 = 6 bytes.
    QByteArray bytes((text.size() + 1) * 2, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(bytes.data());
    const auto put = [&out, bigEndian](char16_t c) {
        *out++ = uchar(bigEndian ? c >> 8 : c & 0xFF);
        *out++ = uchar(bigEndian ? c & 0xFF : c >> 8);
    };
    // Going through put, the mark comes out as FF FE or FE FF, the same bytes encodingOf looks
    // for.
    put(0xFEFF);
    for (const QChar c : text)
        put(c.unicode());
    return bytes;
}

// The value is an int so that nameOf and valueOf serve both enums.
struct Named
{
    const char *name;
    int value;
};

// fromName accepts these exact spellings only, so changing one makes names stored earlier
// unreadable.
const Named encodingNames[] = {
    {"utf-8", int(Encoding::Utf8)},
    {"utf-8-bom", int(Encoding::Utf8Bom)},
    {"windows-1251", int(Encoding::Windows1251)},
    {"utf-16le", int(Encoding::Utf16LE)},
    {"utf-16be", int(Encoding::Utf16BE)},
};
const Named lineEndNames[] = {
    {"lf", int(LineEnd::Lf)}, {"crlf", int(LineEnd::CrLf)}, {"cr", int(LineEnd::Cr)}};

// A value that is not in the table gets the first entry's name.
template <size_t N> const char *nameOf(const Named (&names)[N], int value)
{
    for (const Named &n : names)
        if (n.value == value)
            return n.name;
    return names[0].name;
}

template <size_t N> bool valueOf(const Named (&names)[N], QStringView name, int *value)
{
    for (const Named &n : names)
        if (name == QLatin1String(n.name)) {
            *value = n.value;
            return true;
        }
    return false;
}

QString decodeAs(const QByteArray &bytes, bool cut, Form *form)
{
    const Encoding encoding = encodingOf(bytes, cut);
    QString text;
    switch (encoding) {
    case Encoding::Utf8Bom:
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
        break;
    case Encoding::Utf8:
        text = QString::fromUtf8(bytes);
        break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        text = fromUtf16(bytes, encoding == Encoding::Utf16BE);
        break;
    case Encoding::Windows1251:
        text = fromWindows1251(bytes);
        break;
    }
    // The line end must be taken before the replacement below, which removes every '\r'.
    if (form)
        *form = Form{encoding, lineEndOf(text, encoding)};
    if (text.contains(QLatin1Char('\r'))) {
        // CR LF goes first; the other way round each pair would become two line ends.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return text;
}

} // namespace

bool isUtf16(const QByteArray &bytes)
{
    return startsWith(bytes, "\xFF\xFE", 2) || startsWith(bytes, "\xFE\xFF", 2);
}

Form formOf(const QByteArray &bytes, bool head)
{
    QByteArray whole = bytes;
    if (head) {
        // A UTF-8 sequence cut by the end of the head: its lead byte (11xxxxxx)
        // within the last three bytes, with fewer following bytes than it needs.
        for (qsizetype back = 1; back <= 3 && back <= whole.size(); ++back) {
            // Example: a head ending in E2 82 skips 82, finds E2 needing 3 bytes with 2 present,
            // and drops both. With E2 82 AC all 3 are there and nothing is cut.
            const uchar c = uchar(whole[whole.size() - back]);
            if ((c & 0xC0) == 0x80)
                continue;
            const int needs = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (needs > back)
                whole.chop(back);
            break;
        }
    }
    Form form;
    // The text is thrown away; going through decodeAs keeps the rules the same as for decode.
    decodeAs(whole, head, &form);
    return form;
}

QString decode(const QByteArray &bytes, Form *form)
{
    return decodeAs(bytes, false, form);
}

QByteArray encode(const QString &source, const Form &form, Form *written)
{
    QString text = source;
    if (form.lineEnd == LineEnd::CrLf)
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    else if (form.lineEnd == LineEnd::Cr)
        text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    Form used = form;
    QByteArray bytes;
    switch (form.encoding) {
    case Encoding::Windows1251:
        if (toWindows1251(text, &bytes))
            break;
        // The line ends in `text` are already converted, so the switch to UTF-8 keeps them.
        used.encoding = Encoding::Utf8Bom;
        bytes = QByteArray(Utf8Mark) + text.toUtf8();
        break;
    case Encoding::Utf8Bom:
        bytes = QByteArray(Utf8Mark) + text.toUtf8();
        break;
    case Encoding::Utf8:
        bytes = text.toUtf8();
        break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        bytes = toUtf16(text, form.encoding == Encoding::Utf16BE);
        break;
    }
    if (written)
        *written = used;
    return bytes;
}

QString encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf8Bom:
        return QStringLiteral("UTF-8 (с меткой порядка байтов)");
    case Encoding::Windows1251:
        return QStringLiteral("Windows-1251");
    case Encoding::Utf16LE:
        return QStringLiteral("UTF-16 LE");
    case Encoding::Utf16BE:
        return QStringLiteral("UTF-16 BE");
    }
    return QString();
}

QString toName(const Form &form)
{
    return QStringLiteral("%1/%2").arg(QLatin1String(nameOf(encodingNames, int(form.encoding))),
                                       QLatin1String(nameOf(lineEndNames, int(form.lineEnd))));
}

bool fromName(const QString &name, Form *form)
{
    const QStringList parts = name.split(QLatin1Char('/'));
    int encoding = 0, lineEnd = 0;
    // Both halves are looked up before *form is set, so a good encoding with a bad line end
    // changes nothing.
    if (parts.size() != 2 || !valueOf(encodingNames, parts[0], &encoding) ||
        !valueOf(lineEndNames, parts[1], &lineEnd))
        return false;
    *form = Form{Encoding(encoding), LineEnd(lineEnd)};
    return true;
}

} // namespace textfile
