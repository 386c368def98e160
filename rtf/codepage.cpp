/*
 * Turns bytes of old code pages into UTF-16. A character set number is first mapped to a code
 * page; TextDecoder then prepares one entry per code page on first use and keeps it for its own
 * lifetime. An entry holds either a table of 256 characters or a stateful Qt decoder, never both,
 * and table() and decode() both go through it. Whatever Qt has no codec for ends in a Windows-1252
 * table, so decoding has no failure to report.
 */
#include "codepage.h"

#include "cp1251.h"

#include <QByteArray>
#include <QStringDecoder>

namespace rtf {

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest is Latin-1. Undefined bytes keep
// their value, so that every byte survives.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The font "Symbol", bytes 0x20..0xFF (Adobe's symbol encoding).
constexpr char16_t symbolTable[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217,
    0x002B, 0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035,
    0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, // 0x20
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1,
    0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5,
    0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, // 0x40
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5,
    0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5,
    0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0xF07F, // 0x60
    0xF080, 0xF081, 0xF082, 0xF083, 0xF084, 0xF085, 0xF086, 0xF087, 0xF088, 0xF089, 0xF08A,
    0xF08B, 0xF08C, 0xF08D, 0xF08E, 0xF08F, 0xF090, 0xF091, 0xF092, 0xF093, 0xF094, 0xF095,
    0xF096, 0xF097, 0xF098, 0xF099, 0xF09A, 0xF09B, 0xF09C, 0xF09D, 0xF09E, 0xF09F, // 0x80
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660,
    0x2194, 0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D,
    0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, // 0xA0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287,
    0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F,
    0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, // 0xC0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2,
    0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0xF0F0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321,
    0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0xF0FF, // 0xE0
};

// Decides between table and decoder: in these code pages a character can take several bytes, which
// a table indexed by one byte cannot express.
bool isMultiByte(int codePage)
{
    switch (codePage) {
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
    case 10001:
    case 10002:
    case 10003:
    case 10008:
    case 20932:
    case 20936:
    case 20949:
    case 50220:
    case 50221:
    case 50222:
    case 50225:
    case 51932:
    case 51936:
    case 51949:
    case 54936:
    case 65001:
        return true;
    default:
        return false;
    }
}

// Several numbers share a name where they are treated as one encoding, such as 932 and 10001. The
// result may be a name Qt does not know, so callers must check isValid() on the decoder they make
// from it.
QByteArray codecName(int codePage)
{
    switch (codePage) {
    case 932:
    case 10001:
        return "Shift_JIS";
    case 936:
    case 10008:
        return "GBK";
    case 949:
    case 10003:
        return "windows-949";
    case 950:
    case 10002:
        return "Big5";
    case 20932:
    case 51932:
        return "EUC-JP";
    case 20936:
    case 51936:
        return "GB2312";
    case 20949:
    case 51949:
        return "EUC-KR";
    case 50220:
    case 50221:
    case 50222:
        return "ISO-2022-JP";
    case 50225:
        return "ISO-2022-KR";
    case 54936:
        return "GB18030";
    case 65001:
        return "UTF-8";
    case 10000:
        return "macintosh";
    case 10006:
        return "x-mac-greek";
    case 10007:
        return "x-mac-cyrillic";
    case 10029:
        return "x-mac-ce";
    case 10079:
        return "x-mac-icelandic";
    case 10081:
        return "x-mac-turkish";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    default:
        break;
    }
    // The part number is the distance from 28590: 28605 gives ISO-8859-15.
    if (codePage >= 28591 && codePage <= 28606)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    if (codePage == 874)
        return "windows-874";
    // Any other number is tried as an IBM page: 437 gives IBM437. A number without such a codec
    // makes an invalid decoder, which leads to the Windows-1252 fallback.
    return "IBM" + QByteArray::number(codePage);
}

} // namespace

// A result of 0 has to be replaced by the caller before decoding, since the decoder would treat 0
// as just another unknown page.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        // The number does not tell which symbol font is meant, so PrivateSymbolCodePage is never
        // returned; choosing it is up to whoever knows the font.
        return SymbolCodePage;
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 83:
        return 10005;
    case 84:
        return 10004;
    case 85:
        return 10006;
    case 86:
        return 10081;
    case 87:
        return 10021;
    case 88:
        return 10029;
    case 89:
        return 10007;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
    case 179:
    case 180:
    case 181:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

// The table starts at 0x20, so control bytes pass unchanged. Byte 0x61 reads index 0x41 and gives
// U+03B1, the small alpha.
char16_t symbolCharacter(unsigned char b)
{
    return b < 0x20 ? char16_t(b) : symbolTable[b - 0x20];
}

TextDecoder::TextDecoder() = default;
// Defined here because the header only declares QStringDecoder, and unique_ptr needs the complete
// type to delete it.
TextDecoder::~TextDecoder() = default;

// On return exactly one of table and decoder is set. Even a lookup may change the cache, so one
// TextDecoder must not be used from two threads at once.
TextDecoder::Entry &TextDecoder::entry(int codePage)
{
    // Runs of text mostly repeat the code page, so the last entry is tried before the map. The
    // null check matters at the start, when m_lastCodePage is 0 without an entry behind it.
    if (m_last && codePage == m_lastCodePage)
        return *m_last;
    Entry &e = m_entries[codePage];
    if (!e.table && !e.decoder) {
        if (isMultiByte(codePage)) {
            e.decoder = std::make_unique<QStringDecoder>(codecName(codePage).constData());
            // Dropping the invalid decoder lets the next step build a table, so table() can return
            // one even for a multi-byte page.
            if (!e.decoder->isValid())
                e.decoder.reset();
        }
        if (!e.decoder) {
            e.table = std::make_unique<Table>();
            fillTable(codePage, *e.table);
        }
    }
    // The pointer stays good as the map grows: unordered_map does not move its elements when it
    // rehashes, and none is erased.
    m_last = &e;
    m_lastCodePage = codePage;
    return e;
}

// Begins with every byte standing for itself, then overwrites what the code page changes, so a
// byte without a mapping still yields a character.
void TextDecoder::fillTable(int codePage, Table &t)
{
    for (int b = 0; b < 256; ++b)
        t[size_t(b)] = char16_t(b);
    if (codePage == 1251) {
        for (int b = 0x80; b < 256; ++b)
            t[size_t(b)] = cp1251::toUnicode(uint8_t(b));
        return;
    }
    if (codePage == SymbolCodePage || codePage == PrivateSymbolCodePage) {
        // For the private page byte 0x41 becomes U+F041; bytes below 0x20 keep their value in
        // both.
        for (int b = 0x20; b < 256; ++b)
            t[size_t(b)] =
                codePage == SymbolCodePage ? symbolCharacter(uint8_t(b)) : char16_t(0xF000 + b);
        return;
    }
    // A multi-byte page comes here only after entry() failed to get a decoder for it, so it goes
    // straight to the fallback.
    if (codePage != 1252 && !isMultiByte(codePage)) {
        QStringDecoder decoder(codecName(codePage).constData());
        if (decoder.isValid()) {
            for (int b = 0; b < 256; ++b) {
                const char byte = char(b);
                const QString s = decoder.decode(QByteArrayView(&byte, 1));
                // Each byte is decoded alone; without the reset, one that left the decoder waiting
                // for more would spoil the next.
                decoder.resetState();
                // A byte that gives nothing, several units or the replacement character keeps its
                // own value.
                if (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter)
                    t[size_t(b)] = s.at(0).unicode();
            }
            return;
        }
    }
    // Byte 0x93 reads index 0x13 and gives U+201C; from 0xA0 on the values set at the start
    // already fit.
    for (int b = 0x80; b < 0xA0; ++b) // Windows-1252, also for what Qt cannot decode
        t[size_t(b)] = cp1252High[b - 0x80];
}

// The pointer stays valid as long as this TextDecoder. On nullptr the bytes have to go through
// decode().
const std::array<char16_t, 256> *TextDecoder::table(int codePage)
{
    return entry(codePage).table.get();
}

// With a table each byte gives exactly one UTF-16 unit, so the string grows once and is filled in
// place.
void TextDecoder::decode(int codePage, std::string_view bytes, QString &out)
{
    Entry &e = entry(codePage);
    if (const Table *t = e.table.get()) {
        const qsizetype old = out.size();
        out.resize(old + qsizetype(bytes.size()));
        // Taken after the resize, which may move the string's data.
        QChar *d = out.data() + old;
        // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
        for (const char c : bytes)
            *d++ = QChar((*t)[uint8_t(c)]);
        return;
    }
    // Each call starts afresh, so all bytes of a character must come in the same call: a lead byte
    // at the end of one is not joined to the start of the next.
    e.decoder->resetState();
    out += e.decoder->decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

} // namespace rtf
