/*
 * Turns the reader's character and paragraph states into Qt formats and hands out integer ids for
 * them. A state is first looked up in a hash map; on a miss its Qt format is built and appended to
 * a vector, and its index there becomes the id. The vectors only grow, so an id once given keeps
 * its meaning. Fonts, colours and links are read when a format is built, and a cached format is
 * not built again, so these tables must be filled before a state that uses them is asked for.
 */
#include "formats.h"

#include <QFont>

namespace rtf {

namespace {

QTextCharFormat::UnderlineStyle qtUnderline(Underline u)
{
    switch (u) {
    case Underline::None:
        return QTextCharFormat::NoUnderline;
    case Underline::Single:
        return QTextCharFormat::SingleUnderline;
    case Underline::Dotted:
        return QTextCharFormat::DotLine;
    case Underline::Dash:
        return QTextCharFormat::DashUnderline;
    case Underline::DashDot:
        return QTextCharFormat::DashDotLine;
    case Underline::DashDotDot:
        return QTextCharFormat::DashDotDotLine;
    case Underline::Wave:
        return QTextCharFormat::WaveUnderline;
    }
    return QTextCharFormat::NoUnderline;
}

} // namespace

// Index 0 gives the invalid colour whatever the table holds there, as does a negative index or one
// past the end. makeCharFormat then leaves the colour unset.
QColor Formats::color(int index) const
{
    if (index <= 0 || size_t(index) >= colors.size())
        return QColor();
    return colors[size_t(index)];
}

int Formats::charFormat(const CharProps &props)
{
    const auto it = m_charIds.find(props);
    if (it != m_charIds.end())
        return it->second;
    const int id = int(m_charFormats.size());
    m_charFormats.push_back(makeCharFormat(props));
    m_charIds.emplace(props, id);
    return id;
}

QTextCharFormat Formats::makeCharFormat(const CharProps &props) const
{
    QTextCharFormat f;
    const auto font = fonts.find(props.font);
    if (font != fonts.end() && !font->second.name.isEmpty()) {
        f.setFontFamilies(QStringList{font->second.name});
        f.setProperty(FontKeyProperty, font->second.name);
    }
    // Dividing by 2.0 keeps the half: 25 half-points give 12.5 points, not 12.
    f.setFontPointSize(props.halfPoints / 2.0);
    if (props.bold)
        f.setFontWeight(QFont::Bold);
    if (props.italic)
        f.setFontItalic(true);
    if (props.underline != Underline::None)
        f.setUnderlineStyle(qtUnderline(props.underline));
    if (props.strike)
        f.setFontStrikeOut(true);
    if (const QColor c = color(props.color); c.isValid())
        f.setForeground(c);
    if (const QColor c = color(props.background); c.isValid())
        f.setBackground(c);
    if (props.vertical == VerticalAlign::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (props.vertical == VerticalAlign::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (props.caps == Caps::All)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (props.caps == Caps::Small)
        f.setFontCapitalization(QFont::SmallCaps);
    if (props.link >= 0 && size_t(props.link) < links.size()) {
        f.setAnchor(true);
        f.setAnchorHref(links[size_t(props.link)]);
    }
    return f;
}

int Formats::blockFormat(const ParaProps &props)
{
    // Fields the Qt format does not depend on are levelled, so paragraphs that differ only in them
    // share one id. listed() must be asked before the list fields are overwritten; its answer
    // stays in the key as a pn of 0 or -1.
    ParaProps key = props;
    const bool listed = props.listed();
    key.listOverride = key.listLevel = 0;
    key.pn = listed ? 0 : -1;
    key.inTable = 0;
    if (listed)
        key.left = key.first = 0;
    const auto it = m_blockIds.find(key);
    if (it != m_blockIds.end())
        return it->second;
    const int id = int(m_blockFormats.size());
    m_blockFormats.push_back(makeBlockFormat(key));
    m_blockIds.emplace(key, id);
    return id;
}

QTextBlockFormat Formats::makeBlockFormat(const ParaProps &p)
{
    QTextBlockFormat f;
    switch (p.align) {
    case Align::Left:
        break;
    case Align::Center:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case Align::Right:
        f.setAlignment(Qt::AlignRight);
        break;
    case Align::Justify:
        f.setAlignment(Qt::AlignJustify);
        break;
    }
    if (p.left)
        f.setLeftMargin(twipsToPixels(p.left));
    if (p.right)
        f.setRightMargin(twipsToPixels(p.right));
    if (p.first)
        f.setTextIndent(twipsToPixels(p.first));
    if (p.before)
        f.setTopMargin(twipsToPixels(p.before));
    if (p.after)
        f.setBottomMargin(twipsToPixels(p.after));
    // 240 stands for single spacing when the value is a multiple: 360 gives 150 percent, and 240
    // itself needs no property. Otherwise the sign chooses the rule: 300 twips mean at least 20
    // pixels, -300 exactly 20.
    if (p.line != 0) {
        if (p.lineMultiple) {
            if (p.line > 0 && p.line != 240)
                f.setLineHeight(p.line * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        } else if (p.line > 0) {
            f.setLineHeight(twipsToPixels(p.line), QTextBlockFormat::MinimumHeight);
        } else {
            f.setLineHeight(twipsToPixels(-p.line), QTextBlockFormat::FixedHeight);
        }
    }
    if (p.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

// Nothing is looked up, so equal pictures get separate ids. The ids share the numbering of the
// character formats and are read back through charFormatAt.
int Formats::imageFormat(const QTextImageFormat &format)
{
    m_charFormats.push_back(format);
    return int(m_charFormats.size()) - 1;
}

int Formats::listFormat(const QTextListFormat &format)
{
    m_listFormats.push_back(format);
    return int(m_listFormats.size()) - 1;
}

} // namespace rtf
