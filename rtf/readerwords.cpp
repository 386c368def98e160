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

inline bool on(const Token &t)
{
    return !t.hasParam || t.param != 0;
}
inline int32_t clampTwips(int32_t v)
{
    return std::clamp(v, -MaxIndent, MaxIndent);
}

} // namespace

void Reader::documentWord(Kw kw, const Token &t)
{
    if (characterWord(kw, t) || paragraphWord(kw, t) || breakWord(kw) || tableWord(kw, t))
        return;
    State &s = state();
    switch (kw) {
    case Kw::Ansi:
        m_documentCodePage = 1252;
        break;
    case Kw::Mac:
        m_documentCodePage = 10000;
        break;
    case Kw::Pc:
        m_documentCodePage = 437;
        break;
    case Kw::Pca:
        m_documentCodePage = 850;
        break;
    case Kw::AnsiCpg:
        if (t.param > 0)
            m_documentCodePage = t.param;
        s.codePage = codePageOfFont(s.ch.font);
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

bool Reader::characterWord(Kw kw, const Token &t)
{
    State &s = state();
    CharProps &ch = s.ch;
    switch (kw) {
    case Kw::Plain: {
        const int32_t link = ch.link;
        ch = CharProps();
        ch.font = m_defaultFont;
        ch.link = link;
        s.codePage = codePageOfFont(ch.font);
        break;
    }
    case Kw::F:
        ch.font = t.param;
        s.codePage = codePageOfFont(ch.font);
        break;
    case Kw::Fs:
        ch.halfPoints = t.hasParam ? std::clamp(t.param, 2, MaxHalfPoints) : 24;
        break;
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
    case Kw::Deleted:
        ch.hidden = on(t);
        break;
    case Kw::Ul:
    case Kw::UlW:
    case Kw::UlDb:
    case Kw::UlTh:
        ch.underline = on(t) ? Underline::Single : Underline::None;
        break;
    case Kw::UlNone:
        ch.underline = Underline::None;
        break;
    case Kw::UlD:
        ch.underline = on(t) ? Underline::Dotted : Underline::None;
        break;
    case Kw::UlDash:
        ch.underline = on(t) ? Underline::Dash : Underline::None;
        break;
    case Kw::UlDashD:
        ch.underline = on(t) ? Underline::DashDot : Underline::None;
        break;
    case Kw::UlDashDD:
        ch.underline = on(t) ? Underline::DashDotDot : Underline::None;
        break;
    case Kw::UlWave:
    case Kw::UlHWave:
        ch.underline = on(t) ? Underline::Wave : Underline::None;
        break;
    case Kw::Cf:
        ch.color = t.param;
        break;
    case Kw::Cb:
    case Kw::Highlight:
    case Kw::ChCbPat:
        ch.background = t.param;
        break;
    case Kw::Super:
        ch.vertical = on(t) ? VerticalAlign::Super : VerticalAlign::Normal;
        break;
    case Kw::Sub:
        ch.vertical = on(t) ? VerticalAlign::Sub : VerticalAlign::Normal;
        break;
    case Kw::NoSuperSub:
        ch.vertical = VerticalAlign::Normal;
        break;
    case Kw::Up:
        ch.vertical = !t.hasParam || t.param > 0 ? VerticalAlign::Super : VerticalAlign::Normal;
        break;
    case Kw::Dn:
        ch.vertical = !t.hasParam || t.param > 0 ? VerticalAlign::Sub : VerticalAlign::Normal;
        break;
    default:
        return false;
    }
    s.charFormat = -1;
    return true;
}

bool Reader::paragraphWord(Kw kw, const Token &t)
{
    ParaProps &p = state().para;
    switch (kw) {
    case Kw::Pard:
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
        p.listLevel = std::clamp(t.param, 0, 8);
        break;
    default:
        return false;
    }
    return true;
}

bool Reader::breakWord(Kw kw)
{
    switch (kw) {
    case Kw::Par:
    case Kw::Sect:
        endParagraph();
        break;
    case Kw::Page:
        if (!m_builder.paragraphEmpty(state().flow))
            endParagraph();
        m_pageBreak = true;
        break;
    case Kw::Line:
        emitChar(QChar::LineSeparator);
        break;
    case Kw::Tab:
        emitChar(u'\t');
        break;
    case Kw::Cell:
        endCell();
        break;
    case Kw::NestCell:
        // Tables inside tables are not kept: their cells become paragraphs of
        // the outer cell.
        if (state().dest == Dest::Body || state().dest == Dest::Field)
            m_builder.endParagraph(state().flow, paragraphEnd(state()), true);
        break;
    case Kw::Row:
        endRow();
        break;
    case Kw::NestRow:
        break;
    case Kw::EmDash:
        emitChar(0x2014);
        break;
    case Kw::EnDash:
        emitChar(0x2013);
        break;
    case Kw::EmSpace:
        emitChar(0x2003);
        break;
    case Kw::EnSpace:
        emitChar(0x2002);
        break;
    case Kw::QmSpace:
        emitChar(0x2005);
        break;
    case Kw::Bullet:
        emitChar(0x2022);
        break;
    case Kw::LQuote:
        emitChar(0x2018);
        break;
    case Kw::RQuote:
        emitChar(0x2019);
        break;
    case Kw::LDblQuote:
        emitChar(0x201C);
        break;
    case Kw::RDblQuote:
        emitChar(0x201D);
        break;
    case Kw::Zwj:
        emitChar(0x200D);
        break;
    case Kw::Zwnj:
        emitChar(0x200C);
        break;
    case Kw::LtrMark:
        emitChar(0x200E);
        break;
    case Kw::RtlMark:
        emitChar(0x200F);
        break;
    case Kw::ChFtn: {
        const int number = state().flow == Flow::Notes ? m_noteCount : m_noteCount + 1;
        emitText(QString::number(number));
        break;
    }
    default:
        return false;
    }
    return true;
}

bool Reader::tableWord(Kw kw, const Token &t)
{
    CellDef &cell = m_row.pending;
    switch (kw) {
    case Kw::TRowD:
        m_row = RowDef();
        m_borderTarget = BorderTarget::None;
        break;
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
    int64_t key;
    if (p.listOverride > 0)
        key = (int64_t(1) << 48) | (int64_t(p.listOverride) << 8) | p.listLevel;
    else if (p.pn >= 0)
        key = (int64_t(2) << 48) | (int64_t(m_pnGeneration) << 28) | (int64_t(pnIndent(p)) << 24) |
              p.pn;
    else
        return ListRef();
    auto known = m_listFormats.find(key);
    if (known == m_listFormats.end()) {
        const QTextListFormat format = p.listOverride > 0 ? wordListFormat(p) : pnListFormat(p);
        const bool shown = format.style() != QTextListFormat::ListStyleUndefined;
        known = m_listFormats.emplace(key, shown ? m_formats.listFormat(format) : -1).first;
    }
    if (known->second < 0)
        return ListRef();
    return ListRef{key, known->second};
}

QTextListFormat Reader::wordListFormat(const ParaProps &p) const
{
    const auto override = m_overrides.find(p.listOverride);
    const auto list =
        override == m_overrides.end() ? m_lists.end() : m_lists.find(override->second);
    if (list == m_lists.end() || list->second.levels.empty()) {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        format.setIndent(p.listLevel + 1);
        return format;
    }
    const auto &levels = list->second.levels;
    return listFormat(levels[std::min(size_t(p.listLevel), levels.size() - 1)], p.listLevel);
}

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
    ParaProps p = s.para;
    if (m_pageBreak) {
        p.pageBreakBefore = 1;
        m_pageBreak = false;
    }
    const ListRef list = listRef(p);
    if (!list.key)
        p.listOverride = 0, p.pn = -1;
    const int mark = s.charFormat >= 0 ? s.charFormat : m_formats.charFormat(s.ch);
    return {m_formats.blockFormat(p), mark, list};
}

void Reader::endParagraph()
{
    endParagraphOf(state());
}

void Reader::endParagraphOf(const State &s)
{
    if (s.dest != Dest::Body && s.dest != Dest::Field)
        return;
    const ParagraphEnd end = paragraphEnd(s);
    if (s.flow == Flow::Main && !end.list.key)
        ++m_pnGeneration;
    m_builder.endParagraph(s.flow, end, s.flow == Flow::Main && s.para.inTable);
}

void Reader::endCell()
{
    const State &s = state();
    if (s.dest != Dest::Body && s.dest != Dest::Field)
        return;
    if (s.flow == Flow::Notes)
        m_builder.endParagraph(Flow::Notes, paragraphEnd(s), false);
    else
        m_builder.endCell(paragraphEnd(s));
}

void Reader::endRow()
{
    const State &s = state();
    if ((s.dest != Dest::Body && s.dest != Dest::Field) || s.flow == Flow::Notes)
        return;
    if (m_builder.cellPending())
        m_builder.endCell(paragraphEnd(s));
    m_builder.endRow(m_row);
}

} // namespace rtf
