// The control words of the document's text: characters, paragraphs, breaks
// and special characters, table rows.
#include "reader.h"

#include "listformats.h"

#include <algorithm>

namespace rtf {

namespace {

constexpr int32_t MaxIndent = 31680;     // twips: 22 inches, as far as Word goes
constexpr int32_t MaxHalfPoints = 3276;  // 1638 points
constexpr int32_t MaxCellEdge = 1 << 24; // twips: far beyond any page, so edges stay apart

// A bare word or a nonzero parameter turns the property on: \b and \b1 give true, \b0 gives false.
inline bool on(const Token &t)
{
    return !t.hasParam || t.param != 0;
}
inline int32_t clampTwips(int32_t v)
{
    return std::clamp(v, -MaxIndent, MaxIndent);
}

} // namespace

// Offers the word to each group in turn and stops at the first that takes it. The switch handles
// what no group takes, and the rest is ignored without error.
void Reader::documentWord(Kw kw, const Token &t)
{
    if (characterWord(kw, t) || paragraphWord(kw, t) || breakWord(kw) || tableWord(kw, t))
        return;
    State &s = state();
    switch (kw) {
    case Kw::Ansi:
    case Kw::Mac:
    case Kw::Pc:
    case Kw::Pca:
        // A later \ansicpg replaces this value: \ansi\ansicpg1251 gives 1252 first, then 1251.
        m_documentCodePage = kw == Kw::Mac   ? 10000
                             : kw == Kw::Pc  ? 437
                             : kw == Kw::Pca ? 850
                                             : 1252;
        s.codePage = codePageOfFont(s.ch.font);
        break;
    case Kw::AnsiCpg:
        if (t.param > 0)
            m_documentCodePage = t.param;
        s.codePage = codePageOfFont(s.ch.font);
        break;
    case Kw::SbkNone:
    case Kw::SbkCol:
        // Cancels the flag that an earlier \sect raised, as long as paragraphEnd has not used it
        // yet.
        m_sectionBreak = false; // the section goes on on the same page
        break;
    case Kw::FtnAlt:
        noteIsEndnote();
        break;
    case Kw::Deff:
        m_defaultFont = t.param;
        if (s.ch.font < 0) {
            s.ch.font = t.param;
            s.codePage = codePageOfFont(s.ch.font);
            s.charFormat = -1;
        }
        break;
    default:
        break;
    }
}

// charFormat caches the index of the format built from ch, and -1 makes it be looked up again. A
// property set in one of these four functions needs no reset of its own.
bool Reader::characterWord(Kw kw, const Token &t)
{
    if (!fontWord(kw, t) && !emphasisWord(kw, t) && !underlineWord(kw, t) && !positionWord(kw, t))
        return false;
    state().charFormat = -1;
    return true;
}

bool Reader::fontWord(Kw kw, const Token &t)
{
    State &s = state();
    CharProps &ch = s.ch;
    switch (kw) {
    case Kw::Plain: {
        // Saved across the reset, or \plain within a hyperlink's text would cut the link off.
        const int32_t link = ch.link;
        ch = CharProps();
        ch.font = m_defaultFont;
        ch.link = link;
        // Held in State beside ch, so resetting ch does not reach it; without this line \par would
        // still be skipped after \plain.
        s.deleted = false;
        s.codePage = codePageOfFont(ch.font);
        break;
    }
    case Kw::F:
        ch.font = t.param;
        s.codePage = codePageOfFont(ch.font);
        break;
    case Kw::Fs:
        // Half-points: \fs22 is 11 points, a bare \fs gives 24, that is 12 points, and \fs0 is
        // raised to 2.
        ch.halfPoints = t.hasParam ? std::clamp(t.param, 2, MaxHalfPoints) : 24;
        break;
    case Kw::Cf:
        ch.color = t.param;
        break;
    case Kw::Cb:
    case Kw::Highlight:
    case Kw::ChCbPat:
        ch.background = t.param;
        break;
    default:
        return false;
    }
    return true;
}

bool Reader::emphasisWord(Kw kw, const Token &t)
{
    CharProps &ch = state().ch;
    switch (kw) {
    case Kw::B:
        ch.bold = on(t);
        break;
    case Kw::I:
        ch.italic = on(t);
        break;
    case Kw::Strike:
    case Kw::StrikeD:
        ch.strike = on(t);
        break;
    case Kw::Caps:
        ch.caps = on(t) ? Caps::All : Caps::None;
        break;
    case Kw::SCaps:
        ch.caps = on(t) ? Caps::Small : Caps::None;
        break;
    case Kw::V:
    case Kw::WebHidden:
        ch.hidden = on(t);
        break;
    case Kw::Deleted:
        // Hides the text as \v does, and also sets the flag that makes breakWord ignore \par. Text
        // hidden by \v alone still ends its paragraphs.
        ch.hidden = on(t);
        state().deleted = on(t);
        break;
    default:
        return false;
    }
    return true;
}

bool Reader::underlineWord(Kw kw, const Token &t)
{
    Underline style;
    switch (kw) {
    case Kw::Ul:
    case Kw::UlW:
    case Kw::UlDb:
    case Kw::UlTh:
        style = Underline::Single;
        break;
    case Kw::UlNone:
        state().ch.underline = Underline::None;
        return true;
    case Kw::UlD:
        style = Underline::Dotted;
        break;
    case Kw::UlDash:
        style = Underline::Dash;
        break;
    case Kw::UlDashD:
        style = Underline::DashDot;
        break;
    case Kw::UlDashDD:
        style = Underline::DashDotDot;
        break;
    case Kw::UlWave:
    case Kw::UlHWave:
        style = Underline::Wave;
        break;
    default:
        return false;
    }
    state().ch.underline = on(t) ? style : Underline::None;
    return true;
}

bool Reader::positionWord(Kw kw, const Token &t)
{
    VerticalAlign &vertical = state().ch.vertical;
    switch (kw) {
    case Kw::Super:
        vertical = on(t) ? VerticalAlign::Super : VerticalAlign::Normal;
        break;
    case Kw::Sub:
        vertical = on(t) ? VerticalAlign::Sub : VerticalAlign::Normal;
        break;
    case Kw::NoSuperSub:
        vertical = VerticalAlign::Normal;
        break;
    case Kw::Up:
        vertical = !t.hasParam || t.param > 0 ? VerticalAlign::Super : VerticalAlign::Normal;
        break;
    case Kw::Dn:
        vertical = !t.hasParam || t.param > 0 ? VerticalAlign::Sub : VerticalAlign::Normal;
        break;
    default:
        return false;
    }
    return true;
}

bool Reader::paragraphWord(Kw kw, const Token &t)
{
    ParaProps &p = state().para;
    switch (kw) {
    case Kw::Pard:
        // Resets list and table membership along with alignment and indents, so \intbl or \ls must
        // come after it to count.
        p = ParaProps();
        break;
    case Kw::Ql:
        p.align = Align::Left;
        break;
    case Kw::Qc:
        p.align = Align::Center;
        break;
    case Kw::Qr:
        p.align = Align::Right;
        break;
    case Kw::Qj:
    case Kw::Qd:
        p.align = Align::Justify;
        break;
    case Kw::Li:
        p.left = clampTwips(t.param);
        break;
    case Kw::Ri:
        p.right = clampTwips(t.param);
        break;
    case Kw::Fi:
        p.first = clampTwips(t.param);
        break;
    case Kw::Sb:
        p.before = std::clamp(t.param, 0, MaxIndent);
        break;
    case Kw::Sa:
        p.after = std::clamp(t.param, 0, MaxIndent);
        break;
    case Kw::Sl:
        p.line = clampTwips(t.param);
        break;
    case Kw::SlMult:
        p.lineMultiple = on(t);
        break;
    case Kw::PageBb:
        p.pageBreakBefore = on(t);
        break;
    case Kw::InTbl:
        p.inTable = on(t);
        break;
    case Kw::Itap:
        p.inTable = t.param > 0;
        break;
    case Kw::Ls:
        p.listOverride = std::max(t.param, 0);
        break;
    case Kw::Ilvl:
        // Levels 0 to 8 keep the index within the nine entries that wordListKey uses.
        p.listLevel = std::clamp(t.param, 0, 8);
        break;
    default:
        return false;
    }
    return true;
}

bool Reader::breakWord(Kw kw)
{
    const bool empty = m_builder.paragraphEmpty(state().flow);
    switch (kw) {
    case Kw::Par:
        if (!state().deleted) // a deleted paragraph mark joins the paragraphs
            endParagraph();
        break;
    case Kw::Sect: // a new section starts a page unless it says otherwise
    case Kw::Page:
    case Kw::Column:
        // Text before the break becomes a paragraph of its own; an empty paragraph stays open to
        // receive the break, so no blank one is added.
        if (!empty)
            endParagraph();
        // Raised after endParagraph, because paragraphEnd uses up the flags: in a\page b the break
        // must go to b, not to a. \column raises neither flag and only splits the paragraph.
        m_pageBreak = m_pageBreak || kw == Kw::Page;
        m_sectionBreak = m_sectionBreak || kw == Kw::Sect;
        break;
    case Kw::ChFtn:
        noteMark();
        break;
    default:
        if (const char32_t c = specialCharacter(kw)) {
            emitChar(c);
            break;
        }
        return false;
    }
    return true;
}

// Returns 0 for a word that is not one of these characters; breakWord then returns false, so that
// tableWord gets it.
char32_t Reader::specialCharacter(Kw kw)
{
    switch (kw) {
    case Kw::Line:
        return QChar::LineSeparator;
    case Kw::Tab:
        return u'\t';
    case Kw::EmDash:
        return 0x2014;
    case Kw::EnDash:
        return 0x2013;
    case Kw::EmSpace:
        return 0x2003;
    case Kw::EnSpace:
        return 0x2002;
    case Kw::QmSpace:
        return 0x2005;
    case Kw::Bullet:
        return 0x2022;
    case Kw::LQuote:
        return 0x2018;
    case Kw::RQuote:
        return 0x2019;
    case Kw::LDblQuote:
        return 0x201C;
    case Kw::RDblQuote:
        return 0x201D;
    case Kw::Zwj:
        return 0x200D;
    case Kw::Zwnj:
        return 0x200C;
    case Kw::LtrMark:
        return 0x200E;
    case Kw::RtlMark:
        return 0x200F;
    default:
        return 0;
    }
}

bool Reader::tableWord(Kw kw, const Token &t)
{
    switch (kw) {
    case Kw::Cell:
        endCell();
        return true;
    case Kw::NestCell:
        // Tables inside tables are not kept: their cells become paragraphs of
        // the outer cell.
        if (state().dest == Dest::Body || state().dest == Dest::Field)
            m_builder.endParagraph(state().flow, paragraphEnd(state()), true);
        return true;
    case Kw::Row:
        endRow();
        return true;
    case Kw::NestRow:
        return true;
    default:
        return rowDefinitionWord(kw, t) || cellDefinitionWord(kw, t) || borderWord(kw);
    }
}

bool Reader::rowDefinitionWord(Kw kw, const Token &t)
{
    switch (kw) {
    case Kw::TRowD:
        // Drops the cells collected so far. endRow does not reset m_row, so a following row
        // without its own \trowd is built from the same definition.
        m_row = RowDef();
        m_borderTarget = BorderTarget::None;
        break;
    case Kw::TrGaph:
        m_row.gap = std::clamp(t.param, 0, 1440);
        break;
    case Kw::TrLeft:
        m_row.left = clampTwips(t.param);
        break;
    case Kw::TrQl:
        m_row.align = Align::Left;
        break;
    case Kw::TrQc:
        m_row.align = Align::Center;
        break;
    case Kw::TrQr:
        m_row.align = Align::Right;
        break;
    case Kw::TrHdr:
        m_row.header = on(t);
        break;
    default:
        return false;
    }
    return true;
}

// Cell words describe the cell whose \cellx is still to come, so they gather in pending. For
// \clmgf\cellx2000\clmrg\cellx4000 the row gets two cells, with right edges 2000 and 4000 and
// hMerge 1 and 2.
bool Reader::cellDefinitionWord(Kw kw, const Token &t)
{
    CellDef &cell = m_row.pending;
    switch (kw) {
    case Kw::CellX:
        cell.right = std::clamp(t.param, -MaxCellEdge, MaxCellEdge);
        m_row.cells.push_back(cell);
        cell = CellDef();
        m_borderTarget = BorderTarget::None;
        break;
    case Kw::ClMgf:
        cell.hMerge = 1;
        break;
    case Kw::ClMrg:
        cell.hMerge = 2;
        break;
    case Kw::ClVmgf:
        cell.vMerge = 1;
        break;
    case Kw::ClVmrg:
        cell.vMerge = 2;
        break;
    case Kw::ClCbPat:
        cell.background = t.param;
        break;
    default:
        return false;
    }
    return true;
}

// Remembers whether the border words that follow speak of a cell or of the row. The side is not
// recorded: a style on one side, found by unknownWord, marks the whole cell or row as bordered.
bool Reader::borderWord(Kw kw)
{
    switch (kw) {
    case Kw::ClBrdrT:
    case Kw::ClBrdrB:
    case Kw::ClBrdrL:
    case Kw::ClBrdrR:
        m_borderTarget = BorderTarget::Cell;
        break;
    case Kw::TrBrdrT:
    case Kw::TrBrdrB:
    case Kw::TrBrdrL:
    case Kw::TrBrdrR:
    case Kw::TrBrdrH:
    case Kw::TrBrdrV:
        m_borderTarget = BorderTarget::Row;
        break;
    case Kw::BrdrNone:
    case Kw::BrdrTbl:
    case Kw::BrdrNil:
        m_borderTarget = BorderTarget::None;
        break;
    case Kw::BrdrW:
        break;
    default:
        return false;
    }
    return true;
}

void Reader::unknownWord(std::string_view name)
{
    // A border style (\brdrs, \brdrdb, ...) after \clbrdrX or \trbrdrX.
    if (name.size() > 4 && name.substr(0, 4) == "brdr" && name != "brdrcf" && name != "brdrsp" &&
        name != "brdrframe") {
        if (m_borderTarget == BorderTarget::Cell)
            m_row.pending.bordered = 1;
        else if (m_borderTarget == BorderTarget::Row)
            m_row.bordered = 1;
    }
}

// Paragraphs, cells, rows

ListRef Reader::listRef(const ParaProps &p)
{
    int64_t key; // of the list's format
    // \ls wins over \pn when a paragraph has both. The top bits, 1 or 2, keep the two kinds of key
    // apart; for \ls3\ilvl2 the low part is 3 * 256 + 2 = 770.
    if (p.listOverride > 0)
        key = (int64_t(1) << 48) | (int64_t(p.listOverride) << 8) | p.listLevel;
    else if (p.pn >= 0)
        key = (int64_t(2) << 48) | (int64_t(m_pnGeneration) << 28) | (int64_t(pnIndent(p)) << 24) |
              p.pn;
    else
        return ListRef();
    // Formats are built once per key. A list without a visible style is stored as -1, so later
    // paragraphs with that key are also treated as having no list.
    auto known = m_listFormats.find(key);
    if (known == m_listFormats.end()) {
        const QTextListFormat format = p.listOverride > 0 ? wordListFormat(p) : pnListFormat(p);
        const bool shown = format.style() != QTextListFormat::ListStyleUndefined;
        known = m_listFormats.emplace(key, shown ? m_formats.listFormat(format) : -1).first;
    }
    if (known->second < 0)
        return ListRef();
    // The \pn key can tell lists apart itself, since it holds the generation. The \ls key stays
    // the same when numbering restarts, so wordListKey supplies another.
    return ListRef{p.listOverride > 0 ? wordListKey(p) : key, known->second};
}

int64_t Reader::wordListKey(const ParaProps &p)
{
    // An item ends the lists of the levels below it: their next items
    // number from the start again.
    std::array<int64_t, 9> &lists = m_levelLists[p.listOverride];
    const size_t level = size_t(p.listLevel);
    // Zero means that no list is open at this level. Items at levels 0, 1, 1, 0, 1 get lists A, B,
    // B, A, C: the return to level 0 closes B.
    if (lists[level] == 0)
        lists[level] = m_nextList++;
    for (size_t below = level + 1; below < lists.size(); ++below)
        lists[below] = 0;
    return lists[level];
}

QTextListFormat Reader::wordListFormat(const ParaProps &p) const
{
    const auto override = m_overrides.find(p.listOverride);
    const auto list =
        override == m_overrides.end() ? m_lists.end() : m_lists.find(override->second);
    // An unknown override or a list without levels still gives a bullet, indented by level, so the
    // item does not lose its marker.
    if (list == m_lists.end() || list->second.levels.empty()) {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        format.setIndent(p.listLevel + 1);
        return format;
    }
    const auto &levels = list->second.levels;
    // A copy, so that the override's start number does not change the shared definition. A list
    // with fewer levels lends its last one to deeper items.
    ListLevelDef level = levels[std::min(size_t(p.listLevel), levels.size() - 1)];
    const auto starts = m_overrideStarts.find(p.listOverride);
    if (starts != m_overrideStarts.end() && size_t(p.listLevel) < starts->second.size() &&
        starts->second[size_t(p.listLevel)] >= 0)
        level.start = starts->second[size_t(p.listLevel)];
    return listFormat(level, p.listLevel);
}

// Turns the left indent into a depth from 1 to 9: 360 and 720 give 1, 1080 gives 2, 1800 gives 3,
// and from 6120 on it is 9.
int Reader::pnIndent(const ParaProps &p)
{
    // RichEdit indents bullets by 360 twips, Word by 720 a level.
    return p.left < 1080 ? 1 : std::min((p.left + 360) / 720, 9);
}

QTextListFormat Reader::pnListFormat(const ParaProps &p) const
{
    return listFormat(m_pnDefs[size_t(p.pn)], pnIndent(p));
}

ParagraphEnd Reader::paragraphEnd(const State &s)
{
    // A copy, because the break and the cleared list concern this paragraph only, while the state
    // carries over to the next.
    ParaProps p = s.para;
    if (m_pageBreak || m_sectionBreak) {
        p.pageBreakBefore = 1;
        // The flags serve one paragraph; left raised, they would start a page at each later one
        // too.
        m_pageBreak = m_sectionBreak = false;
    }
    const ListRef list = listRef(p);
    if (!list.key)
        p.listOverride = 0, p.pn = -1;
    const int mark = s.charFormat >= 0 ? s.charFormat : m_formats.charFormat(s.ch);
    ParagraphEnd end{m_formats.blockFormat(p), mark, list};
    // The builder also gets the same format without the break, so that it has both to choose from.
    if (p.pageBreakBefore) {
        p.pageBreakBefore = 0;
        end.unbrokenFormat = m_formats.blockFormat(p);
    }
    return end;
}

void Reader::endParagraph()
{
    endParagraphOf(state());
}

void Reader::endParagraphOf(const State &s)
{
    if (s.dest != Dest::Body && s.dest != Dest::Field)
        return;
    const bool inTable = s.flow == Flow::Main && s.para.inTable;
    if (s.flow == Flow::Main && !inTable && m_builder.rowPending())
        m_builder.closeRow(m_row); // a last row without \row
    const ParagraphEnd end = paragraphEnd(s);
    // Raised after paragraphEnd has built this paragraph's key. A paragraph outside any list thus
    // separates \pn items: those after it get a new key and so a new list.
    if (s.flow == Flow::Main && !end.list.key)
        ++m_pnGeneration;
    if (s.flow == Flow::Main)
        m_markStart = m_markEnd = -1;
    m_builder.endParagraph(s.flow, end, inTable);
}

void Reader::endCell()
{
    const State &s = state();
    if (s.dest != Dest::Body && s.dest != Dest::Field)
        return;
    if (s.flow != Flow::Main) {
        m_builder.endParagraph(s.flow, paragraphEnd(s), false);
        return;
    }
    m_builder.endCell(paragraphEnd(s));
    ++m_pnGeneration; // RichEdit's numbering runs within a cell
}

void Reader::endRow()
{
    const State &s = state();
    if ((s.dest != Dest::Body && s.dest != Dest::Field) || s.flow != Flow::Main)
        return;
    // Closes a cell that \row finds still open; this has to come before the row itself ends.
    if (m_builder.cellPending())
        m_builder.endCell(paragraphEnd(s));
    m_builder.endRow(m_row);
    ++m_pnGeneration;
}

} // namespace rtf
