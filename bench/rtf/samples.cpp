/*
 * Builds whole RTF documents in memory from seeded random numbers, so equal arguments give equal
 * bytes. The two text writers pass a callback to one word generator, which calls it per word with
 * the paragraph, the position, the word and a style from 0 to 3. The style indexes each writer's
 * own table of control words, so for one seed and paragraph count both encode the same words and
 * formatting. The picture writer works alone and repeats one noise image until the size is
 * reached.
 */
#include "samples.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace samples {

namespace {

QStringList russianWords()
{
    // The literals join into one string before the split, so each piece but the last needs its
    // trailing space; otherwise two words would merge. A space at the very end would add an empty
    // word, which has no first letter to capitalise.
    return QString::fromUtf8(
               "и в не на я быть он с что а по это она этот к но они мы как из у который то "
               "за свой весь год от так о для ты же все тот мочь вы человек такой его "
               "сказать только или ещё бы себя один уже до время если сам когда другой "
               "вот говорить наш мой знать стать при чтобы дело жизнь кто первый очень "
               "два день её новый рука даже во со раз где там под можно ну какой после их "
               "работа без самый потом надо хотеть ли слово идти большой должен место "
               "иметь ничто спокойно глубоко тепло дыхание расслабление внимание голос "
               "тело сознание образ покой сон ощущение медленно тихо свет волна")
        .split(QLatin1Char(' '));
}

// Each paragraph: 3 to 8 words, every third word bold, italic or coloured in
// turn.
template <typename Sink> void text(int paragraphs, unsigned seed, Sink sink)
{
    const QStringList words = russianWords();
    QRandomGenerator random(seed);
    int formatted = 0;
    for (int p = 0; p < paragraphs; ++p) {
        const int count = 3 + int(random.bounded(6));
        for (int w = 0; w < count; ++w) {
            QString word = words.at(int(random.bounded(int(words.size()))));
            if (w == 0)
                word[0] = word.at(0).toUpper();
            // Paragraph 0 formats words 1, 4 and 7, paragraph 1 words 0, 3 and 6, paragraph 2
            // words 2 and 5, so a formatted word is always followed by a plain one. formatted runs
            // on across paragraphs, which keeps the bold, italic, colour cycle going.
            const int style = (w + p) % 3 == 1 ? 1 + (formatted++ % 3) : 0;
            sink(p, w, count, word, style);
        }
    }
}

void appendUnicodeLo(QByteArray &out, const QString &word)
{
    for (const QChar c : word) {
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
        } else {
            out += "\\u";
            out += QByteArray::number(int(c.unicode()));
            out += "\\'3f";
        }
    }
}

// Leaves the outermost group open; libreOfficeStyle closes it at the end. The body depends on two
// entries here: paragraph style \s27 and colour 17, the last in the table (192, 0, 0).
const char loHeader[] =
    "{\\rtf1\\ansi\\deff3\\adeflang1025\n"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\froman\\fprq2\\fcharset2 "
    "Symbol;}{\\f2\\fswiss\\fprq2\\fcharset0 Arial;}{\\f3\\froman\\fprq2\\fcharset0 Liberation "
    "Serif{\\*\\falt Times New Roman};}{\\f4\\fswiss\\fprq2\\fcharset0 Liberation Sans{\\*\\falt "
    "Arial};}{\\f5\\fnil\\fprq2\\fcharset0 Liberation Sans Unicode MS;}}\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0"
    "\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;"
    "\\red255\\green255\\blue255;\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0"
    "\\green128\\blue0;\\red128\\green0\\blue128;\\red128\\green0\\blue0;\\red128\\green128\\blue0;"
    "\\red128\\green128\\blue128;\\red192\\green192\\blue192;\\red192\\green0\\blue0;}\n"
    "{\\stylesheet{\\s0\\snext0\\rtlch\\af6\\afs24\\alang1081 \\ltrch\\lang1049\\langfe2052\\hich"
    "\\af3\\loch\\nowidctlpar\\hyphpar0\\ltrpar\\cf0\\f3\\fs24\\lang1049\\dbch\\af6\\langfe2052 "
    "Normal;}\n{\\*\\cs15\\snext15 Footnote Characters;}\n{\\s27\\sbasedon0\\snext27\\loch\\sb0"
    "\\sa283 Text Body;}\n}{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 "
    "LibreOffice_project/40$Build-2}{\\info{\\creatim\\yr0\\mo0\\dy0\\hr0\\min0}{\\revtim\\yr0\\mo0"
    "\\dy0\\hr0\\min0}{\\printim\\yr0\\mo0\\dy0\\hr0\\min0}}{\\*\\userprops{\\propname "
    "}\\proptype30"
    "{\\staticval "
    "}}\n\\hyphauto1\\viewscale100\n{\\*\\pgdsctbl\n{\\pgdsc0\\pgdscuse451\\pgwsxn11906"
    "\\pghsxn16838\\marglsxn1134\\margrsxn1134\\margtsxn1134\\margbsxn1134\\pgdscnxt0 Default Page "
    "Style;}}\n\\formshade{\\*\\pgdscno0}"
    "\\paperh16838\\paperw11906\\margl1134\\margr1134\\margt1134"
    "\\margb1134\\sectd\\sbknone\\pgndec\\sftnnar\\saftnnrlc\\sectunlocked1\\pgwsxn11906\\pghsxn168"
    "38"
    "\\marglsxn1134\\margrsxn1134\\margtsxn1134\\margbsxn1134\\ftnbj\\ftnstart1\\ftnrstcont\\ftnnar"
    "\\aenddoc\\aftnrstcont\\aftnstart1\\aftnnrlc\n{\\*\\ftnsep\\chftnsep}\\pgndec";

} // namespace

QByteArray libreOfficeStyle(int paragraphs, unsigned seed)
{
    QByteArray out = loHeader;
    // Widened before multiplying, so a large count does not overflow int. 60,000 paragraphs
    // reserve 21.6 MB; the array still grows if the text needs more.
    out.reserve(qsizetype(paragraphs) * 360);
    static const char *const runStyles[] = {"{\\loch\n", "{\\loch\\b\\loch\n", "{\\loch\\i\\loch\n",
                                            "{\\loch\\cf17\\loch\n"};
    // Kept across the callbacks; -1 means that no run group is open.
    int open = -1; // the style of the open run
    text(paragraphs, seed, [&](int p, int w, int count, const QString &word, int style) {
        // \par ends a paragraph, so it is written before each one but the first; the last gets its
        // own after the loop. The previous paragraph has already closed its run, hence the reset
        // without a brace.
        if (w == 0) {
            out += p == 0 ? "\\pard\\plain \\s27\\loch\\sb0\\sa283\\ql\\ltrpar"
                          : "\\par \\pard\\plain \\s27\\loch\\sb0\\sa283\\ql\\sb0\\sa283\\ltrpar";
            open = -1;
        }
        // Neighbouring plain words share one group; a change of style closes it and opens another.
        if (open != style) {
            if (open >= 0)
                out += '}';
            out += runStyles[style];
            open = style;
        }
        appendUnicodeLo(out, word);
        if (w + 1 < count) {
            // Setting open to 0 lets the next word, which is plain, join this group. Styles 0, 1,
            // 0 thus give three groups: the first word and its space, the bold word, then a space
            // and the last word.
            if (style != 0) { // the space goes with the plain text that follows
                out += "}";
                out += runStyles[0];
                open = 0;
            }
            out += ' ';
        } else {
            // The full stop is plain too, and the brace after it closes whichever group is open.
            // open can stay stale, as the next paragraph resets it.
            if (style != 0) {
                out += "}";
                out += runStyles[0];
            }
            out += ".}\n";
        }
    });
    out += "\\par }";
    return out;
}

QByteArray wordStyle(int paragraphs, unsigned seed)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\froman"
                     "\\fcharset204 Times New Roman;}}\n{\\colortbl ;\\red192\\green0\\blue0;}\n"
                     "\\viewkind4\\uc1\\pard\\f0\\fs24 ";
    out.reserve(qsizetype(paragraphs) * 200);
    // The space after each control word is its delimiter and is not text. Without it, \b0 would
    // swallow the real space between two words.
    static const char *const on[] = {"", "\\b ", "\\i ", "\\cf1 "};
    static const char *const off[] = {"", "\\b0 ", "\\i0 ", "\\cf0 "};
    text(paragraphs, seed, [&](int, int w, int count, const QString &word, int style) {
        out += on[style];
        for (const QChar c : word) {
            static const char hex[] = "0123456789abcdef";
            // А to я are contiguous in both encodings: U+0410 to U+044F map to 0xC0 to 0xFF, so д
            // (U+0434) gives 0xE4. ё (U+0451) would give 0x101 and come out as \'01, so it has its
            // own branch below. No word in the list starts with ё, so its capital does not arise.
            const int b = c.unicode() < 0x80 ? c.unicode() : 0xC0 + (c.unicode() - 0x410);
            if (c.unicode() < 0x80) {
                out += char(b);
            } else if (c == QChar(0x451)) {
                out += "\\'b8";
            } else {
                out += "\\'";
                out += hex[(b >> 4) & 15];
                out += hex[b & 15];
            }
        }
        out += off[style];
        out += w + 1 < count ? " " : ".\\par\n";
    });
    out += "}";
    return out;
}

QByteArray pictures(int megabytes, unsigned seed)
{
    QRandomGenerator random(seed);
    QImage image(256, 256, QImage::Format_RGB32);
    // Noise hardly compresses, so the PNG stays near 256 * 256 * 3 = 196,608 bytes, and its hex
    // form is twice that.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray hex = png.toHex();
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n";
    // The size is tested before a picture is added, so the result can exceed the target by about
    // one picture; 0 megabytes gives no picture at all.
    while (out.size() < qsizetype(megabytes) * 1000000) {
        // The goal size is in twips: 256 pixels * 15 = 3840, which is 96 pixels per inch.
        out += "\\pard Picture {\\pict\\pngblip\\picw256\\pich256\\picwgoal3840\\pichgoal3840\n";
        // 128 digits are 64 bytes a line; mid() shortens the last piece where fewer remain.
        for (qsizetype i = 0; i < hex.size(); i += 128) {
            out += hex.mid(i, 128);
            out += '\n';
        }
        out += "}\\par\n";
    }
    out += "}";
    return out;
}

} // namespace samples
