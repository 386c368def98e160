/*
 * Turns the token stream into text for the document builder, under a stack of group states. read()
 * sends each token to the handler of its kind, and the destination in the top state decides what
 * becomes of it. Raw bytes wait in m_bytes and have to be flushed before anything changes the
 * state they are decoded under. An opening brace copies the state, a closing one drops it and lets
 * the destination that group began store its result.
 */
#include "reader.h"

#include <QTextDocument>

namespace rtf {

namespace {

// Whether a character may stand in the document's text. Control characters
// (other than the tab), and the noncharacters Qt uses to mark frames, may not.
inline bool acceptable(char16_t c)
{
    if (c < 0x20)
        return c == u'\t';
    return !(c >= 0xFDD0 && c <= 0xFDEF) && c != 0xFFFE && c != 0xFFFF;
}

const Keyword unicodeKeyword{Kw::U, KwKind::Word};

} // namespace

Reader::Reader(QTextDocument *document) : m_document(document), m_builder(document, m_formats)
{
    m_stack.reserve(64);
    // The bottom state stands outside the groups. groupClose does not pop it, so state() has
    // something to return even after extra closing braces.
    m_stack.emplace_back();
}

void Reader::read(std::string_view rtf)
{
    Tokenizer tokens(rtf.data(), rtf.size());
    for (;;) {
        const Token t = tokens.next();
        if (t.kind == Token::End)
            break;
        // While skipping, just the braces are counted. A group skipped from inside had its state
        // pushed and needs groupClose at its end; one dropped for its depth had none, and closing
        // it would pop its parent's.
        if (m_skipDepth > 0) {
            if (t.kind == Token::GroupOpen) {
                ++m_skipDepth;
            } else if (t.kind == Token::GroupClose && --m_skipDepth == 0 && m_skipPops) {
                groupClose();
            }
            continue;
        }
        switch (t.kind) {
        case Token::GroupOpen:
            groupOpen();
            break;
        case Token::GroupClose:
            groupClose();
            break;
        case Token::ControlWord:
            controlWord(t);
            break;
        case Token::ControlSymbol:
            controlSymbol(t.byte);
            break;
        case Token::Text:
            text(t.text);
            break;
        case Token::HexByte:
            hexByte(t.byte);
            break;
        case Token::Binary:
            binary(t.text);
            break;
        case Token::End:
            break;
        }
    }
    // Input cut short can leave groups open. Closing them here stores their destinations and ends
    // their paragraphs as the missing braces would have done.
    flushBytes();
    while (m_stack.size() > 1)
        groupClose();
    if (m_documentClosed && m_builder.paragraphBlank(Flow::Main))
        m_builder.discardParagraph(Flow::Main); // line ends and padding after the last "}"
    if (!m_builder.paragraphEmpty(Flow::Main))
        endParagraphOf(state());
    if (m_builder.rowPending())
        m_builder.closeRow(m_row);
    m_builder.finish();
}

// Groups

void Reader::groupOpen()
{
    flushBytes();
    m_ucLeft = 0;
    if (m_stack.size() >= MaxDepth) {
        m_skipDepth = 1;
        m_skipPops = false;
        return;
    }
    m_stack.push_back(m_stack.back());
    State &s = m_stack.back();
    // These flags describe one group alone. An inherited owner flag would finish the destination
    // again at the end of each inner group.
    s.owner = false;
    s.star = false;
    s.shape = false;
}

void Reader::groupClose()
{
    flushBytes();
    m_ucLeft = 0;
    if (m_stack.size() <= 1)
        return; // an extra "}"
    // A copy, since the pop destroys the original. finishDestination runs after the pop, so that
    // state() is then the enclosing group, where results such as a numbering belong.
    const State closed = m_stack.back();
    m_stack.pop_back();
    if (closed.owner)
        finishDestination(closed);
    if (closed.shape)
        m_shapeText = false; // a copy after the shape is not one of it
    if (m_stack.size() == 1) {
        // The document's group ends: so does its last paragraph, with the
        // properties in force inside it. Text after it (a "}" too many) is
        // kept, in the document's default font and code page.
        if (!m_builder.paragraphEmpty(Flow::Main))
            endParagraphOf(closed);
        m_documentClosed = true;
        State &base = state();
        if (base.ch.font < 0)
            base.ch.font = m_defaultFont;
        base.codePage = codePageOfFont(base.ch.font);
        // The font may just have changed, so the cached format id no longer holds.
        base.charFormat = -1;
    }
}

void Reader::skipGroup()
{
    m_skipDepth = 1;
    m_skipPops = true;
}

// Tokens

void Reader::controlWord(const Token &t)
{
    if (m_ucLeft > 0) { // a control word can be the fallback of \u
        --m_ucLeft;
        return;
    }
    flushBytes();
    State &s = state();
    const Keyword *kw =
        t.text.size() == 1 && t.text[0] == 'u' ? &unicodeKeyword : findKeyword(t.text);
    // The star counts for the next control word alone, so it is noted and cleared before the word
    // is acted on.
    const bool starred = s.star;
    if (s.star) {
        s.star = false;
        // After \*, a word that is unknown or begins no destination drops the whole group, as RTF
        // asks of readers.
        if (!kw || kw->kind != KwKind::Destination) {
            skipGroup();
            return;
        }
    }
    if (!kw) {
        unknownWord(t.text);
        return;
    }
    if (kw->kind == KwKind::Skip) {
        skipGroup();
        return;
    }
    if (kw->kind == KwKind::Destination) {
        // A starred destination that has no place here is skipped whole.
        if (!beginDestination(kw->id) && starred)
            skipGroup();
        return;
    }
    if (kw->id == Kw::U) {
        if (t.hasParam)
            emitUnicode(t.param);
        m_ucLeft = s.ucSkip;
        return;
    }
    if (kw->id == Kw::Uc) {
        s.ucSkip = t.hasParam && t.param > 0 ? t.param : 0;
        return;
    }
    switch (s.dest) {
    case Dest::Body:
    case Dest::Field:
        documentWord(kw->id, t);
        break;
    case Dest::FontTable:
        fontTableWord(kw->id, t);
        break;
    case Dest::ColorTable:
        colorTableWord(kw->id, t);
        break;
    case Dest::ListTable:
    case Dest::List:
    case Dest::ListLevel:
    case Dest::LevelText:
    case Dest::ListOverrideTable:
    case Dest::ListOverride:
    case Dest::LfoLevel:
        listWord(kw->id, t);
        break;
    case Dest::Pn:
    case Dest::PnTextBefore:
    case Dest::PnTextAfter:
        pnWord(kw->id, t);
        break;
    case Dest::Picture:
        pictureWord(kw->id, t);
        break;
    case Dest::FieldInst:
    case Dest::Upr:
    case Dest::Shape:
        break;
    }
}

void Reader::controlSymbol(unsigned char c)
{
    if (m_ucLeft > 0) {
        --m_ucLeft;
        return;
    }
    switch (c) {
    case '*':
        flushBytes();
        state().star = true;
        break;
    case '\\':
    case '{':
    case '}': {
        const char byte = char(c);
        // An escaped brace or backslash is ordinary text, so it joins the waiting bytes and is
        // subject to the same destination rules.
        text(std::string_view(&byte, 1));
        break;
    }
    case '~':
        flushBytes();
        emitChar(0x00A0);
        break;
    case '-':
        flushBytes();
        emitChar(0x00AD);
        break;
    case '_':
        flushBytes();
        emitChar(0x2011);
        break;
    case '|':
    case ':':
        break; // formula and index entry marks
    default:
        break;
    }
}

void Reader::text(std::string_view bytes)
{
    if (m_ucLeft > 0) {
        // The fallback may end inside a run of text: with two characters left to skip, "abcd"
        // keeps "cd". If the run is shorter, the rest of the count carries over to the next token.
        const size_t skipped = size_t(std::min<int64_t>(m_ucLeft, int64_t(bytes.size())));
        m_ucLeft -= int64_t(skipped);
        bytes.remove_prefix(skipped);
        if (bytes.empty())
            return;
    }
    // Colour separators and picture digits are plain ASCII and are used at once. The other text
    // needs the group's code page and waits for flushBytes.
    switch (state().dest) {
    case Dest::ColorTable:
        colorTableText(bytes);
        break;
    case Dest::Picture:
        m_picture.addHex(bytes);
        break;
    case Dest::Shape:
        break;
    default:
        m_bytes.append(bytes);
        break;
    }
}

void Reader::hexByte(unsigned char byte)
{
    if (m_ucLeft > 0) {
        --m_ucLeft;
        return;
    }
    const Dest d = state().dest;
    if (d != Dest::Picture && d != Dest::ColorTable && d != Dest::Shape)
        m_bytes.push_back(char(byte));
}

void Reader::binary(std::string_view data)
{
    // A whole \bin block counts as one fallback character, whatever its length.
    if (m_ucLeft > 0) {
        --m_ucLeft;
        return;
    }
    flushBytes();
    if (state().dest == Dest::Picture)
        m_picture.addBinary(data);
}

// Text

int Reader::codePageOfFont(int font) const
{
    const auto it = m_formats.fonts.find(font);
    // A font without a code page of its own, or one not in the table, falls back on the
    // document's.
    if (it != m_formats.fonts.end() && it->second.codePage != 0)
        return it->second.codePage;
    return m_documentCodePage;
}

int Reader::currentFormat()
{
    State &s = state();
    // Looking up a format is put off until text needs it. Code that changes s.ch has to set
    // charFormat back to -1, or text keeps the old look.
    if (s.charFormat < 0)
        s.charFormat = m_formats.charFormat(s.ch);
    return s.charFormat;
}

void Reader::flushBytes()
{
    if (m_bytes.empty())
        return;
    const State &s = state();
    if (s.dest == Dest::Body) {
        if (!s.ch.hidden)
            emitBodyBytes(m_bytes);
    } else {
        QString decoded;
        m_decoder.decode(s.codePage, m_bytes, decoded);
        emitText(decoded);
    }
    m_bytes.clear();
}

void Reader::emitBodyBytes(std::string_view bytes)
{
    const int codePage = state().codePage;
    const auto *table = m_decoder.table(codePage);
    // Without a table, a byte does not map to one character by itself, so the general decoder
    // takes the whole run.
    if (!table) {
        QString decoded;
        m_decoder.decode(codePage, bytes, decoded);
        emitBody(decoded);
        return;
    }
    QString &out = m_builder.textFor(state().flow, currentFormat());
    const qsizetype old = out.size();
    // Room is made for one character per byte, filled in place and cut back at the end, since
    // control characters other than the tab are left out.
    out.resize(old + qsizetype(bytes.size()));
    QChar *d = out.data() + old;
    for (const char b : bytes) {
        const char16_t c = (*table)[uint8_t(b)];
        if (c >= 0x20 || c == u'\t')
            *d++ = QChar(c);
    }
    out.resize(d - out.constData());
}

void Reader::emitBody(QStringView text)
{
    if (state().ch.hidden || text.isEmpty())
        return;
    QString &out = m_builder.textFor(state().flow, currentFormat());
    for (const QChar c : text) {
        // Qt ends a block at U+2029, so inside a paragraph it becomes a line break instead.
        if (c.unicode() == 0x2029)
            out += QChar(QChar::LineSeparator);
        else if (acceptable(c.unicode()))
            out += c;
    }
}

void Reader::emitText(QStringView text)
{
    switch (state().dest) {
    case Dest::Body:
        emitBody(text);
        break;
    case Dest::FontTable:
        fontTableText(text);
        break;
    case Dest::LevelText:
        m_level.text += text;
        break;
    case Dest::PnTextBefore:
        m_pn.before += text;
        break;
    case Dest::PnTextAfter:
        m_pn.after += text;
        break;
    case Dest::FieldInst:
        if (!m_fields.empty())
            m_fields.back().instruction += text;
        break;
    default:
        break;
    }
}

void Reader::emitChar(char32_t c)
{
    if (c > 0xFFFF) {
        const char16_t pair[2] = {QChar::highSurrogate(c), QChar::lowSurrogate(c)};
        emitText(QStringView(pair, 2));
    } else {
        const char16_t single = char16_t(c);
        emitText(QStringView(&single, 1));
    }
}

void Reader::emitUnicode(int32_t value)
{
    // Values above 32767 are written as negative numbers.
    if (value < 0)
        value += 65536;
    // A value below -65536 is still negative after the correction and is dropped, as is one past
    // the end of Unicode.
    if (value < 0 || value > 0x10FFFF)
        return;
    char32_t c = char32_t(value);
    const int codePage = state().codePage;
    // Symbol fonts place their bytes at U+F000. -3913 becomes 61623, which is 0xF0B7, and so byte
    // 0xB7 is looked up as a symbol.
    if (codePage == SymbolCodePage && c >= 0xF020 && c <= 0xF0FF)
        c = symbolCharacter(uint8_t(c - 0xF000));
    emitChar(c);
}

} // namespace rtf
