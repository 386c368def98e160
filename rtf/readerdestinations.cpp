// The destinations of the RTF reader other than the text: the font and colour
// tables, Word's list tables, RichEdit's numbering, pictures and fields.
#include "reader.h"

#include "listformats.h"

#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <atomic>

namespace rtf {

namespace {

// The next argument of a field instruction from `pos`: a quoted string (with
// \" and \\ for a quote and a backslash) or a word. Empty at the end.
QString fieldArgument(const QString &instruction, qsizetype &pos)
{
    // Leaves pos behind the argument, ready for the next call. From HYPERLINK "a b" the first call
    // returns HYPERLINK and the second a b, without the quotes. After a quote that is not closed,
    // pos ends one past the size, so callers compare it with less-than.
    const qsizetype n = instruction.size();
    while (pos < n && instruction.at(pos).isSpace())
        ++pos;
    QString arg;
    if (pos < n && instruction.at(pos) == QLatin1Char('"')) {
        for (++pos; pos < n && instruction.at(pos) != QLatin1Char('"'); ++pos) {
            // Other backslashes stay as they are, so "C:\dir" keeps its own.
            if (instruction.at(pos) == QLatin1Char('\\') && pos + 1 < n &&
                (instruction.at(pos + 1) == QLatin1Char('"') ||
                 instruction.at(pos + 1) == QLatin1Char('\\')))
                ++pos;
            arg += instruction.at(pos);
        }
        ++pos;
        return arg;
    }
    while (pos < n && !instruction.at(pos).isSpace())
        arg += instruction.at(pos++);
    return arg;
}

// The target of a HYPERLINK field: HYPERLINK "url" [\l "place"] [\o "tip"].
QString hyperlinkTarget(const QString &instruction)
{
    qsizetype pos = 0;
    if (fieldArgument(instruction, pos).compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return QString();
    QString target, place;
    // An empty argument alone does not end the loop, since "" in the middle of an instruction is
    // empty too; pos has to have reached the end as well.
    for (QString arg = fieldArgument(instruction, pos); !arg.isEmpty() || pos < instruction.size();
         arg = fieldArgument(instruction, pos)) {
        if (arg == QLatin1String("\\l"))
            place = fieldArgument(instruction, pos);
        else if (arg == QLatin1String("\\o") || arg == QLatin1String("\\t"))
            fieldArgument(instruction, pos); // tip, target frame
        else if (target.isEmpty() && !arg.startsWith(QLatin1Char('\\')))
            target = arg;
    }
    // With \l alone the target is just the place: \l "part2" gives #part2, a link within the
    // document.
    if (!place.isEmpty())
        target += QLatin1Char('#') + place;
    target.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return target.trimmed();
}

// Word numbers lists up to 32767.
constexpr int MaxListStart = 32767;

QString nextImageName()
{
    // Shared by all readers in the process and atomic, so pictures read on different threads or
    // into the same document do not get the same name.
    static std::atomic<int> counter{0};
    return QStringLiteral("rtfimage:%1").arg(++counter);
}

} // namespace

bool Reader::beginDestination(Kw kw)
{
    // The first group of destinations that knows the word takes it. False means that nothing was
    // changed, and controlWord then skips the group if it was starred.
    return headerDestination(kw) || listDestination(kw) || textDestination(kw);
}

// The font and colour tables, and \upr's two forms of the same text.
bool Reader::headerDestination(Kw kw)
{
    State &s = state();
    switch (kw) {
    case Kw::FontTbl:
        enter(Dest::FontTable);
        m_fontOpen = false;
        return true;
    case Kw::ColorTbl:
        enter(Dest::ColorTable);
        m_colorSet = false;
        return true;
    case Kw::Upr:
        s.uprOuter = s.dest;
        s.dest = Dest::Upr;
        return true;
    case Kw::Ud:
        if (s.dest != Dest::Upr)
            return false;
        s.dest = s.uprOuter;
        return true;
    default:
        return false;
    }
}

// Word's list and override tables, and RichEdit's numbering.
bool Reader::listDestination(Kw kw)
{
    State &s = state();
    switch (kw) {
    case Kw::ListTable:
        enter(Dest::ListTable);
        return true;
    case Kw::List:
        enter(Dest::List);
        m_list = ListDef();
        return true;
    case Kw::ListLevel:
        enter(Dest::ListLevel);
        m_level = ListLevelDef();
        return true;
    case Kw::LevelText:
        if (s.dest != Dest::ListLevel)
            return false;
        enter(Dest::LevelText);
        m_level.text.clear();
        return true;
    case Kw::ListOverrideTable:
        enter(Dest::ListOverrideTable);
        return true;
    case Kw::ListOverride:
        enter(Dest::ListOverride);
        m_overrideList = m_overrideNumber = 0;
        m_lfoLevel = -1;
        m_overrideStart.clear();
        return true;
    case Kw::LfoLevel:
        if (s.dest != Dest::ListOverride)
            return false;
        enter(Dest::LfoLevel);
        // Levels are numbered by their order in the override, and the count starts from -1, so the
        // first \lfolevel is level 0.
        ++m_lfoLevel;
        m_lfoStartAt = false;
        m_lfoStart = 1;
        return true;
    case Kw::Pn:
        if (!inText())
            return false;
        enter(Dest::Pn);
        m_pn = PnDef();
        return true;
    case Kw::PnTxtA:
    case Kw::PnTxtB:
        if (s.dest != Dest::Pn)
            return false;
        // The owner flag stays unset, so closing this group stores nothing. The text gathers in
        // m_pn until the enclosing \pn group commits it whole.
        s.dest = kw == Kw::PnTxtA ? Dest::PnTextAfter : Dest::PnTextBefore;
        return true;
    default:
        return false;
    }
}

// Pictures, fields, notes and the wrappers of text and pictures.
bool Reader::textDestination(Kw kw)
{
    State &s = state();
    switch (kw) {
    case Kw::Pict:
        if (!inText())
            return false;
        enter(Dest::Picture);
        m_picture = Picture();
        return true;
    case Kw::Field:
        if (!inText())
            return false;
        enter(Dest::Field);
        // Fields can nest, so they form a stack whose last entry is the innermost. The entry is
        // removed when the group that entered Dest::Field closes.
        m_fields.emplace_back();
        return true;
    case Kw::FldInst:
        if (s.dest != Dest::Field)
            return false;
        enter(Dest::FieldInst);
        return true;
    case Kw::FldRslt:
        if (s.dest != Dest::Field)
            return false;
        // The result is read as body text without owning it, so its end does not run the steps
        // meant for notes and text boxes. The link goes into this group's character state and
        // therefore ends with the group. It is known here because the instruction comes first.
        s.dest = Dest::Body;
        if (!m_fields.empty() && m_fields.back().link >= 0) {
            s.ch.link = m_fields.back().link;
            s.charFormat = -1;
        }
        return true;
    case Kw::Footnote:
        if (!inText())
            return false;
        // A note is body text in a flow of its own. Owning the destination makes finishDestination
        // end the note's last paragraph. It counts as a footnote until noteIsEndnote moves it to
        // the other count.
        enter(Dest::Body);
        s.flow = Flow::Notes;
        ++m_footnoteCount;
        return true;
    default:
        return shapeDestination(kw);
    }
}

// Shapes and Word's older drawing objects: their text boxes are text where
// they stand; their properties are not.
bool Reader::shapeDestination(Kw kw)
{
    State &s = state();
    switch (kw) {
    case Kw::Shp:
        // A new shape has no text box read yet. beginTextBox sets the flag, and \shprslt then
        // knows that its copy would be a repeat.
        m_shapeText = false;
        s.shape = true;
        [[fallthrough]];
    case Kw::Object:
    case Kw::Result:
    case Kw::ShpPict:
        // Wrappers whose content is text or pictures.
        if (s.dest == Dest::Field)
            s.dest = Dest::Body;
        return true;
    case Kw::ShpRslt:
        // The copy of a shape for programs that do not read shapes: once the
        // text box is read, it would repeat its text.
        if (m_shapeText)
            skipGroup();
        else if (s.dest == Dest::Field)
            s.dest = Dest::Body;
        return true;
    case Kw::ShpInst:
    case Kw::Do:
        // Inside a shape's properties the word changes nothing but still counts as taken.
        // Otherwise a starred group would be skipped, along with any text box in it.
        if (!inText())
            return s.dest == Dest::Shape;
        enter(Dest::Shape);
        return true;
    case Kw::ShpTxt:
    case Kw::DpTxbxText:
        if (s.dest != Dest::Shape)
            return false;
        beginTextBox();
        return true;
    default:
        return false;
    }
}

void Reader::beginTextBox()
{
    m_shapeText = true;
    State &s = state();
    State *text = nullptr; // the state of the text the shape stands in
    // The search runs from the innermost group outwards and has to come before enter() below,
    // which makes the top state a body itself and would end the search there.
    for (auto it = m_stack.rbegin(); it != m_stack.rend() && !text; ++it)
        if (it->dest == Dest::Body || it->dest == Dest::Field)
            text = &*it;
    // Text before the shape becomes a paragraph of its own, with its own properties, so that the
    // text box does not run on from it.
    if (text && !m_builder.paragraphEmpty(text->flow))
        endParagraphOf(*text);
    enter(Dest::Body);
    s.box = true;
}

void Reader::finishDestination(const State &closed)
{
    switch (closed.dest) {
    case Dest::FontTable: {
        // The last font may lack its semicolon, so an entry still open is stored here.
        commitFont();
        // The default font's code page is known only now.
        State &s = state();
        s.codePage = codePageOfFont(s.ch.font);
        break;
    }
    case Dest::ListLevel:
        // A level's place in the list is its \ilvl, so levels are appended in the order they
        // close.
        m_list.levels.push_back(m_level);
        break;
    case Dest::List:
        // RTF has nine list levels; further ones are dropped.
        if (m_list.levels.size() > 9)
            m_list.levels.resize(9);
        m_lists[m_list.id] = m_list;
        break;
    case Dest::ListOverride:
        // Paragraphs refer to overrides from 1 up, as 0 stands for no list, so an override without
        // a number is of no use.
        if (m_overrideNumber > 0) {
            m_overrides[m_overrideNumber] = m_overrideList;
            if (!m_overrideStart.empty())
                m_overrideStarts[m_overrideNumber] = m_overrideStart;
        }
        break;
    case Dest::LfoLevel:
        if (m_lfoStartAt && m_lfoLevel >= 0 && m_lfoLevel < 9) {
            // Levels passed over are filled with -1, for no start of their own. If only the third
            // level sets a start of 5, the result is -1, -1, 5. The maximum keeps entries already
            // there.
            m_overrideStart.resize(std::max(m_overrideStart.size(), size_t(m_lfoLevel) + 1), -1);
            m_overrideStart[size_t(m_lfoLevel)] = m_lfoStart;
        }
        break;
    case Dest::Pn:
        // The \pn group has been popped, so this sets the numbering in the enclosing group, where
        // the paragraphs it applies to are.
        state().para.pn = commitPn();
        break;
    case Dest::Picture:
        finishPicture(closed);
        break;
    case Dest::FieldInst:
        finishFieldInstruction();
        break;
    case Dest::Field:
        if (!m_fields.empty())
            m_fields.pop_back();
        break;
    case Dest::Body:
        if (closed.flow != Flow::Main)
            m_markStart = m_markEnd = -1; // the note's mark is numbered for good
        // A text box ends its last paragraph in whichever flow it stands. A note does so when the
        // reader returns from its flow to the main one, so a destination nested within the note
        // does not break its paragraph early.
        if (closed.box && !m_builder.paragraphEmpty(closed.flow))
            endParagraphOf(closed); // the text box's last paragraph
        else if (closed.flow != Flow::Main && state().flow == Flow::Main &&
                 !m_builder.paragraphEmpty(closed.flow))
            m_builder.endParagraph(closed.flow, paragraphEnd(closed), false);
        break;
    default:
        break;
    }
}

// The numbering just read, as an index of m_pnDefs (the same numbering once);
// -1 for a paragraph of a list without a number.
int Reader::commitPn()
{
    int index = -1;
    if (m_pn.level > 0) {
        // The two texts go in through a single arg() call, which fills both places at once. In
        // separate calls, a %6 inside the text before the number would be taken for a place to
        // fill.
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                .arg(m_pn.kind)
                                .arg(m_pn.level)
                                .arg(m_pn.style)
                                .arg(m_pn.start)
                                .arg(m_pn.before, m_pn.after);
        const auto known = m_pnIndex.find(key);
        if (known != m_pnIndex.end()) {
            index = known->second;
        } else {
            // The index is the size before the push, which is where the new entry lands.
            // Paragraphs hold this index, so entries are not moved or removed.
            index = int(m_pnDefs.size());
            m_pnDefs.push_back(m_pn);
            m_pnIndex.emplace(key, index);
        }
    }
    return index;
}

// Fonts

void Reader::fontTableWord(Kw kw, const Token &t)
{
    switch (kw) {
    case Kw::F:
        // A new \f also ends the entry before it, in case that had no semicolon. The code page
        // goes back to the document's until this font names its own, as it decodes the font's
        // name.
        commitFont();
        m_font = FontInfo();
        m_fontNumber = t.param;
        m_fontOpen = true;
        state().codePage = m_documentCodePage;
        break;
    case Kw::FCharset:
        m_font.charset = t.param;
        state().codePage =
            codePageOfCharset(t.param) ? codePageOfCharset(t.param) : m_documentCodePage;
        if (state().codePage < 0) // a symbol font's name is plain text
            state().codePage = 1252;
        break;
    case Kw::Cpg:
        // Takes precedence over the character set, which commitFont consults only while the code
        // page is 0.
        if (t.param > 0) {
            m_font.codePage = t.param;
            state().codePage = t.param;
        }
        break;
    default:
        break;
    }
}

void Reader::fontTableText(QStringView text)
{
    for (const QChar c : text) {
        // Text outside an entry is ignored, and a name stops growing at 256 characters, so a
        // missing semicolon cannot make it swallow the rest of the table.
        if (c == QLatin1Char(';'))
            commitFont();
        else if (m_fontOpen && m_font.name.size() < 256)
            m_font.name += c;
    }
}

void Reader::commitFont()
{
    if (!m_fontOpen)
        return;
    // Cleared first, so that the semicolon, the next \f and the end of the table can each call
    // this and the font is stored once.
    m_fontOpen = false;
    FontInfo font = m_font;
    font.name = font.name.trimmed();
    if (font.codePage == 0) {
        font.codePage = codePageOfCharset(font.charset);
        // Fonts with the symbol character set other than Symbol itself have glyphs of their own,
        // so they get a separate code page instead of Symbol's mapping.
        if (font.codePage == SymbolCodePage &&
            font.name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) != 0)
            font.codePage = PrivateSymbolCodePage;
    }
    m_formats.fonts[m_fontNumber] = font;
}

// Colours

void Reader::colorTableWord(Kw kw, const Token &t)
{
    const int value = std::clamp(t.param, 0, 255);
    switch (kw) {
    case Kw::Red:
        m_red = value;
        break;
    case Kw::Green:
        m_green = value;
        break;
    case Kw::Blue:
        m_blue = value;
        break;
    default:
        return;
    }
    m_colorSet = true;
}

void Reader::colorTableText(std::string_view bytes)
{
    for (const char c : bytes) {
        if (c != ';')
            continue;
        // An entry without components is stored as an invalid colour rather than left out, since
        // \cf counts entries by position. In \colortbl;\red255; entry 0 is the automatic colour
        // and entry 1 is red.
        m_formats.colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
        m_red = m_green = m_blue = 0;
        m_colorSet = false;
    }
}

// Word's lists

void Reader::listWord(Kw kw, const Token &t)
{
    const Dest d = state().dest;
    switch (kw) {
    // The same word names a list in the list table and refers to one in the override table; the
    // destination tells which.
    case Kw::ListId:
        if (d == Dest::List)
            m_list.id = t.param;
        else if (d == Dest::ListOverride)
            m_overrideList = t.param;
        break;
    case Kw::Ls:
        if (d == Dest::ListOverride)
            m_overrideNumber = t.param;
        break;
    case Kw::LevelNfc:
    case Kw::LevelNfcN:
        if (d == Dest::ListLevel)
            m_level.nfc = t.param;
        break;
    // Held within 0 to 32767. In an override the value has no effect unless \listoverridestartat
    // is there too, which is checked when the group closes, so the two may come in either order.
    case Kw::LevelStartAt:
        if (d == Dest::ListLevel)
            m_level.start = std::clamp(t.param, 0, MaxListStart);
        else if (d == Dest::LfoLevel)
            m_lfoStart = std::clamp(t.param, 0, MaxListStart);
        break;
    case Kw::ListOverrideStartAt:
        if (d == Dest::LfoLevel)
            m_lfoStartAt = true;
        break;
    default:
        break;
    }
}

// RichEdit's numbering

void Reader::pnWord(Kw kw, const Token &t)
{
    switch (kw) {
    case Kw::PnLvlBlt:
        m_pn.kind = PnDef::Bullet;
        m_pn.level = 1;
        break;
    case Kw::PnLvlBody:
        m_pn.kind = PnDef::Numbered;
        m_pn.level = 1;
        break;
    case Kw::PnLvl:
        m_pn.kind = PnDef::Numbered;
        m_pn.level = std::clamp(t.param, 1, 9);
        break;
    case Kw::PnLvlCont:
        // Level 0 makes commitPn return -1, so the paragraph gets no numbering.
        m_pn.level = 0;
        break; // a paragraph of the list without a number
    // Cardinal and ordinal words are all shown as plain decimal numbers.
    case Kw::PnDec:
    case Kw::PnCard:
    case Kw::PnOrd:
    case Kw::PnOrdT:
        m_pn.style = 0;
        break;
    case Kw::PnUcRm:
        m_pn.style = 1;
        break;
    case Kw::PnLcRm:
        m_pn.style = 2;
        break;
    case Kw::PnUcLtr:
        m_pn.style = 3;
        break;
    case Kw::PnLcLtr:
        m_pn.style = 4;
        break;
    case Kw::PnStart:
        m_pn.start = std::clamp(t.param, 0, MaxListStart);
        break;
    case Kw::PnF:
        // The groups of the text before and after the number copy this state, so their bytes are
        // decoded with the numbering's font.
        state().codePage = codePageOfFont(t.param);
        break;
    default:
        break;
    }
}

// Pictures

void Reader::pictureWord(Kw kw, const Token &t)
{
    // The format words matter before the data: addHex and addBinary drop what arrives once the
    // format is Other.
    switch (kw) {
    case Kw::PngBlip:
        m_picture.format = Picture::Png;
        break;
    case Kw::JpegBlip:
        m_picture.format = Picture::Jpeg;
        break;
    case Kw::OtherBlip:
        m_picture.format = Picture::Other;
        break;
    case Kw::PicW:
        m_picture.width = t.param;
        break;
    case Kw::PicH:
        m_picture.height = t.param;
        break;
    case Kw::PicWGoal:
        m_picture.goalWidth = t.param;
        break;
    case Kw::PicHGoal:
        m_picture.goalHeight = t.param;
        break;
    case Kw::PicScaleX:
        m_picture.scaleX = t.param;
        break;
    case Kw::PicScaleY:
        m_picture.scaleY = t.param;
        break;
    default:
        break;
    }
}

void Reader::finishPicture(const State &closed)
{
    // Both results are taken before m_picture is reset. The reset frees the data even when the
    // picture is not shown in the end.
    const QImage image = m_picture.decode();
    const QSizeF size = m_picture.displaySize(image);
    m_picture = Picture();
    if (image.isNull() || closed.ch.hidden)
        return;
    const State &s = state();
    // The picture's own group is closed, so this is the destination around it. A picture standing
    // straight in a field group, outside its result, is dropped.
    if (s.dest != Dest::Body)
        return;
    const QString name = nextImageName();
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    // An empty size leaves width and height unset, and Qt then shows the image at its own size.
    if (!size.isEmpty()) {
        format.setWidth(size.width());
        format.setHeight(size.height());
    }
    const int id = m_formats.imageFormat(format);
    // Qt stands an image in the text as this one character, whose format names the resource added
    // above.
    m_builder.textFor(s.flow, id) += QChar(QChar::ObjectReplacementCharacter);
}

// Fields

void Reader::finishFieldInstruction()
{
    if (m_fields.empty())
        return;
    FieldState &field = m_fields.back();
    const QString target = hyperlinkTarget(field.instruction);
    // Without a target the link stays -1, and the result of the field is read as ordinary text.
    if (!target.isEmpty()) {
        field.link = int(m_formats.links.size());
        m_formats.links.push_back(target);
    }
}

// Notes

void Reader::noteMark()
{
    const State &s = state();
    if (s.flow == Flow::Endnotes) {
        emitText(listNumberText(m_endnoteCount, QTextListFormat::ListLowerRoman));
        return;
    }
    if (s.flow == Flow::Notes) {
        emitText(QString::number(m_footnoteCount));
        return;
    }
    // In the body, the mark of the note that follows: a footnote's number
    // until the note says it is an endnote.
    const bool body = s.dest == Dest::Body && !s.ch.hidden;
    // The mark's start and end are kept so that noteIsEndnote can find it again. The number is one
    // more than the count because the note itself has not begun: after two footnotes the mark is
    // 3.
    const qsizetype start = m_builder.paragraphSize(Flow::Main);
    emitText(QString::number(m_footnoteCount + 1));
    if (body && s.flow == Flow::Main) {
        m_markStart = start;
        m_markEnd = m_builder.paragraphSize(Flow::Main);
    }
}

void Reader::noteIsEndnote()
{
    State &s = state();
    // A second call finds the flow already changed and returns, so the counts move once per note.
    if (s.flow != Flow::Notes)
        return;
    s.flow = Flow::Endnotes;
    --m_footnoteCount;
    ++m_endnoteCount;
    // The mark is replaced only while it still ends the body's paragraph; with text after it, the
    // stored positions would cut that text off. After two footnotes and no endnote, the mark 3
    // becomes i and the footnote count goes back to 2.
    if (m_markStart >= 0 && m_markEnd == m_builder.paragraphSize(Flow::Main))
        m_builder.replaceEnd(Flow::Main, m_markStart,
                             listNumberText(m_endnoteCount, QTextListFormat::ListLowerRoman));
    m_markStart = m_markEnd = -1;
}

} // namespace rtf
