/*
 * Turns a QTextDocument into one RTF byte array. The body refers to fonts and colours by their
 * index, so write() first walks the document to collect them, then writes the header that lists
 * them, and only then walks the frames: frames lead to tables and blocks, and a block becomes
 * paragraph properties, runs and a paragraph end. Everything is appended to m_out. m_current
 * follows the character properties a reader would have in force at that point, so it has to be put
 * back by hand wherever a closing brace restores them. m_delimit and m_lineStart describe the tail
 * of m_out and have to be kept in step with raw output.
 */
#include "writer.h"

#include "formats.h"
#include "listformats.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <utility>

namespace rtf {

namespace {

constexpr int TextWidth = 9638; // twips: the text width of an A4 page
constexpr int ListIndent = 720; // twips per list level
// The first line starts this far left of the item's text, which leaves room for the marker: at
// level 2 the text is at 1440 twips and the marker at 1080.
constexpr int ListHang = 360;

// The right edges of a table's columns, twips.
std::vector<int> columnEdges(const QTextTableFormat &format, int columns)
{
    // The edges are a running sum of widths. A column with neither a fixed nor a percentage width
    // gets an even share: three such columns in 9638 twips are 3212 wide each, with edges at 3212,
    // 6424 and 9636.
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    // Only a fixed table width is used as it is; a percentage or variable one counts as the full
    // text width.
    const int width = format.width().type() == QTextLength::FixedLength
                          ? pixelsToTwips(format.width().rawValue())
                          : TextWidth;
    std::vector<int> edges;
    int edge = 0;
    for (int c = 0; c < columns; ++c) {
        int w = width / std::max(columns, 1);
        if (c < constraints.size()) {
            const QTextLength &l = constraints.at(c);
            if (l.type() == QTextLength::FixedLength)
                w = pixelsToTwips(l.rawValue());
            else if (l.type() == QTextLength::PercentageLength)
                w = int(l.rawValue() * width / 100);
        }
        // The lower bound of 1 keeps the edges strictly increasing even when a column's width
        // comes out as zero.
        edge += std::clamp(w, 1, 31680); // Word's widest page
        edges.push_back(edge);
    }
    return edges;
}

// Separates the lists whose items share one fixed mark from the numbered ones. collectTables and
// writeListProps have to agree on this, or a bullet's font would be missing from the header.
bool isBullet(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// Every block inside a frame, nested frames and tables included, in order.
void collectBlocks(QTextFrame::iterator it, const QTextFrame::iterator &end,
                   std::vector<QTextBlock> &blocks)
{
    // At each step the iterator stands on either a child frame or a block. Recursing into frames
    // flattens them, so the text of a table nested in a cell becomes ordinary paragraphs of that
    // cell.
    for (; it != end; ++it) {
        if (QTextFrame *frame = it.currentFrame())
            collectBlocks(frame->begin(), frame->end(), blocks);
        else if (it.currentBlock().isValid())
            blocks.push_back(it.currentBlock());
    }
}

} // namespace

// Only a reference to the document is kept, so the document has to outlive the writer.
Writer::Writer(const QTextDocument &document) : m_document(document)
{
    const QFont font = document.defaultFont();
    // A document without a face of its own (one made outside the editor)
    // still names a real one: an empty name is read as a face called "0".
    m_defaultFamily = font.family().trimmed();
    if (m_defaultFamily.isEmpty())
        m_defaultFamily = QString::fromLatin1(FallbackFamily);
    // A font sized in pixels reports no positive point size. At 96 pixels to the inch a pixel is
    // 0.75 points, so 16 pixels give 12 points.
    m_defaultPointSize = font.pointSizeF() > 0  ? font.pointSizeF()
                         : font.pixelSize() > 0 ? font.pixelSize() * 0.75
                                                : 12.0;
}

// Call it once per Writer: m_out is not emptied first, so a second call would append another
// document to the first.
QByteArray Writer::write()
{
    // Only a guess at the final size, to save reallocations; the array still grows when the text
    // needs more.
    m_out.reserve(qsizetype(m_document.characterCount()) * 4 + 4096);
    collectTables();
    writeHeader();
    // The body starts in font entry 0, the one \deff0 names, so the tracked state has to say the
    // same before the first run is compared with it.
    m_current = CharProps();
    m_current.font = 0;
    writeFrame(m_document.rootFrame(), false);
    // Closes the group that writeHeader opened with {\rtf1 and left open.
    m_out += "}\n";
    return m_out;
}

// Tables of the header

int Writer::fontIndex(const QString &name)
{
    // A blank name shares the default face's entry. The index returned is the position in m_fonts,
    // which is also the N of \fN in the header and the body.
    const QString family = name.trimmed().isEmpty() ? m_defaultFamily : name;
    const auto it = m_fontIndex.constFind(family);
    if (it != m_fontIndex.constEnd())
        return it.value();
    m_fonts.append(family);
    m_fontIndex.insert(family, int(m_fonts.size()) - 1);
    return int(m_fonts.size()) - 1;
}

int Writer::bulletFont(QTextListFormat::Style style)
{
    // Entries of their own, declared as symbol fonts: text in a font of the
    // same name is written as Unicode under a Cyrillic entry, and symbol fonts
    // would read its ASCII letters as symbols.
    const auto entry = [this](int &index, const char *family) {
        // The index members start at -1, so the first call appends the entry and later calls
        // return the same one. It is not put into m_fontIndex, so fontIndex never hands it out for
        // ordinary text.
        if (index < 0) {
            m_fonts.append(QString::fromLatin1(family));
            index = int(m_fonts.size()) - 1;
        }
        return index;
    };
    switch (style) {
    case QTextListFormat::ListCircle:
        return entry(m_courierFont, "Courier New");
    case QTextListFormat::ListSquare:
        return entry(m_wingdingsFont, "Wingdings");
    default:
        return entry(m_symbolFont, "Symbol");
    }
}

// Indices count from one: the first colour added gets 1, the next new one 2. Transparency plays no
// part, so colours that differ only in alpha share an entry.
int Writer::colorIndex(const QColor &color)
{
    const QRgb rgb = color.rgb() | 0xFF000000u;
    const auto it = m_colorIndex.constFind(rgb);
    if (it != m_colorIndex.constEnd())
        return it.value();
    m_colors.append(rgb);
    m_colorIndex.insert(rgb, int(m_colors.size())); // index 0 is the automatic colour
    return int(m_colors.size());
}

// Has to run before writeHeader, since an entry added after it would be used in the body but not
// declared. The default face is registered first and so becomes entry 0.
void Writer::collectTables()
{
    // In the order of the document, so that the same document always gives
    // the same tables.
    fontIndex(m_defaultFamily);
    // This walks the blocks inside tables and frames too, without descending into frames.
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        // The results are dropped here; the calls are made for the fonts and colours they
        // register.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                formatInfo(fragment.charFormatIndex(), fragment.charFormat());
        }
        // A length of 1 is the paragraph separator alone. Such a block has no fragments, but
        // writeParagraphEnd will write the properties of its mark, so they are collected as well.
        if (block.length() == 1)
            propsOf(block.charFormat());
        if (const QTextList *list = block.textList(); list && isBullet(list->format().style()))
            bulletFont(list->format().style());
        // Cell backgrounds belong to the table's cells and not to any run, so they are looked up
        // through the block's position.
        if (const QTextTable *table = QTextCursor(block).currentTable()) {
            const QBrush background = table->cellAt(block.position()).format().background();
            if (background.style() != Qt::NoBrush)
                colorIndex(background.color());
        }
    }
}

void Writer::writeHeader()
{
    m_out += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\\deflang1049\n{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        // The Courier New entry is left out on purpose: its mark is the plain letter "o", so it
        // needs no symbol character set. Fonts that were not registered are -1 and match no entry.
        const bool symbol = i == m_symbolFont || i == m_wingdingsFont;
        m_out += "{\\f";
        number(i);
        m_out += symbol ? "\\fnil\\fcharset2 " : "\\fnil\\fcharset204 ";
        // The literal above already ends in a space, which delimits the control word; a second
        // space would become part of the font name.
        m_delimit = false;
        writeFontName(m_fonts.at(i));
        m_out += ";}";
    }
    // The semicolon right after \colortbl is the empty entry 0, which is why the entries from
    // m_colors start at 1.
    m_out += "}\n{\\colortbl;";
    for (const QRgb rgb : std::as_const(m_colors)) {
        m_out += "\\red";
        number(qRed(rgb));
        m_out += "\\green";
        number(qGreen(rgb));
        m_out += "\\blue";
        number(qBlue(rgb));
        m_out += ';';
    }
    m_out += "}\n{\\*\\generator Tarnavel;}\\viewkind4\n";
    m_lineStart = m_out.size();
    m_delimit = false;
}

// Structure

void Writer::writeFrame(const QTextFrame *frame, bool inTable)
{
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        // A frame that is not a table leaves no trace of its own in the output; its contents are
        // written in place.
        if (QTextFrame *child = it.currentFrame()) {
            const auto *table = qobject_cast<const QTextTable *>(child);
            if (table && !inTable)
                writeTable(table);
            else
                writeFrame(child, inTable);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (!block.isValid())
            continue;
        // The empty paragraph that a document needs before a table that starts
        // it: reading the table back makes it again.
        QTextFrame::iterator next = it;
        ++next;
        // The paragraph is left out only if nothing is lost with it: it is the document's very
        // first block, empty, without block or character properties, and directly followed by a
        // table.
        if (frame == m_document.rootFrame() && block == m_document.begin() && block.length() == 1 &&
            block.blockFormat().properties().isEmpty() &&
            block.charFormat().properties().isEmpty() && !next.atEnd() &&
            qobject_cast<QTextTable *>(next.currentFrame()))
            continue;
        writeBlock(block, inTable, "par");
    }
}

// RTF has no table object, so each row is written complete: first its definition, with one \cellx
// per cell, then the contents, with one \cell per cell, then \row. Collecting the cells while
// defining them keeps the two counts equal.
void Writer::writeTable(const QTextTable *table)
{
    const QTextTableFormat format = table->format();
    const int rows = table->rows();
    const int columns = table->columns();
    // Computed once for the whole table, so that cells of different rows meet at exactly the same
    // edges.
    const std::vector<int> edges = columnEdges(format, columns);
    const bool bordered = format.border() > 0;
    // A table that starts a page: its first paragraph does, as Word and
    // LibreOffice write it.
    m_tablePageBreak = format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    for (int r = 0; r < rows; ++r) {
        breakLineIfLong();
        word("trowd");
        word("trgaph", pixelsToTwips(format.cellPadding()));
        word("trleft", 0);
        if (format.alignment() & Qt::AlignHCenter)
            word("trqc");
        else if (format.alignment() & Qt::AlignRight)
            word("trqr");
        if (r < format.headerRowCount())
            word("trhdr");
        std::vector<QTextTableCell> cells;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt returns the same cell for every position it covers. For a cell spanning
            // columns 0 and 1, c = 1 gives column() 0 and is skipped.
            if (cell.column() != c)
                continue; // inside a cell that spans columns
            // A cell spanning rows is defined again in each row it covers. With a row span of 2
            // the first row says \clvmgf and the second \clvmrg, both with the same \cellx.
            if (cell.row() != r)
                word("clvmrg");
            else if (cell.rowSpan() > 1)
                word("clvmgf");
            if (bordered)
                literal(
                    "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                    "\\clbrdrr\\brdrs\\brdrw10");
            const QBrush background = cell.format().background();
            if (background.style() != Qt::NoBrush)
                word("clcbpat", colorIndex(background.color()));
            // \cellx ends the definition of a cell, so the cell's other properties have to come
            // before it. Its value is the edge of the last column covered: at c = 1 with a span of
            // 2 in a three-column table, edges[2].
            word("cellx", edges[size_t(std::min(c + cell.columnSpan(), columns) - 1)]);
            cells.push_back(cell);
        }
        m_out += '\n';
        m_lineStart = m_out.size();
        for (const QTextTableCell &cell : cells) {
            std::vector<QTextBlock> blocks;
            // The text belongs to the first row of a vertical merge; in the rows below, the list
            // stays empty and the cell gets an empty paragraph.
            if (cell.row() == r)
                collectBlocks(cell.begin(), cell.end(), blocks);
            if (blocks.empty()) {
                word("pard");
                word("intbl");
                if (std::exchange(m_tablePageBreak, false))
                    word("pagebb");
                word("cell");
                continue;
            }
            // \cell ends the last paragraph itself. A \par before it would add an empty paragraph
            // to the cell.
            for (size_t i = 0; i < blocks.size(); ++i)
                writeBlock(blocks[i], true, i + 1 == blocks.size() ? "cell" : "par");
        }
        word("row");
        m_out += '\n';
        m_lineStart = m_out.size();
    }
}

void Writer::writeBlock(const QTextBlock &block, bool inTable, const char *end)
{
    writeParagraphProps(block, inTable);
    QString openLink;
    // What m_current was before the link's group opened. A reader returns to that state at the
    // closing braces, so m_current has to return to it too.
    CharProps outside;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const FormatInfo &info = formatInfo(fragment.charFormatIndex(), fragment.charFormat());
        if (info.image) {
            const QTextImageFormat image = fragment.charFormat().toImageFormat();
            // Equal neighbouring images share one fragment, one character for each, so the image
            // is written once per character.
            for (qsizetype i = 0; i < fragment.length(); ++i)
                writeImage(image);
            continue;
        }
        // Runs with the same target stay in one field, however their formatting differs. A change
        // from one link straight to another closes the first field and opens the next.
        if (info.href != openLink) {
            if (!openLink.isEmpty()) {
                literal("}}");
                m_current = outside;
            }
            openLink = info.href;
            if (!openLink.isEmpty()) {
                outside = m_current;
                literal("{\\field{\\*\\fldinst HYPERLINK \"");
                // Quoting for the field instruction. Backslashes are doubled first; the other way
                // round, those added before the quotes would be doubled as well.
                QString quoted = openLink;
                quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
                    .replace(QLatin1Char('"'), QLatin1String("\\\""));
                writeText(quoted);
                literal("\"}{\\fldrslt");
                // \fldrslt was written as a literal, so the flag is set by hand; without a
                // delimiter, text such as "abc" would run on into the control word's name.
                m_delimit = true;
            }
        }
        writeCharProps(info.props);
        writeText(fragment.text());
    }
    // Closed before the paragraph mark, so a field stays within its paragraph.
    if (!openLink.isEmpty()) {
        literal("}}");
        m_current = outside;
    }
    writeParagraphEnd(block, end);
    // The line end also delimits the last control word, hence the cleared flag. Paragraphs inside
    // a cell that end with \par continue on the same line.
    if (!inTable || std::strcmp(end, "par") != 0) {
        m_out += '\n';
        m_lineStart = m_out.size();
        m_delimit = false;
    }
}

// The paragraph ends with every character property its runs opened closed
// again, so no reader carries one across the mark (LibreOffice drops a
// superscript run left open across \par, with the paragraph break). The
// mark keeps the face and size: an empty paragraph's line is as high as its
// mark. An empty paragraph's other mark properties go in a group of their
// own, so that typing there takes them again.
void Writer::writeParagraphEnd(const QTextBlock &block, const char *end)
{
    // An empty paragraph has no run that could have set m_current, which still describes earlier
    // text, so its mark is taken from the block's own format.
    const CharProps mark = block.length() == 1 ? propsOf(block.charFormat()) : m_current;
    CharProps closed;
    closed.font = mark.font;
    closed.halfPoints = mark.halfPoints;
    writeCharProps(closed);
    if (block.length() != 1 || mark == closed) {
        word(end);
        return;
    }
    literal("{");
    writeCharProps(mark);
    word(end);
    literal("}");
    // The closing brace has undone the mark's properties for the reader, so the tracked state goes
    // back to what it was before the group.
    m_current = closed;
}

void Writer::writeParagraphProps(const QTextBlock &block, bool inTable)
{
    const QTextBlockFormat f = block.blockFormat();
    breakLineIfLong();
    // \pard resets everything, \intbl included, so each paragraph repeats what it needs and leaves
    // out values that are zero.
    word("pard");
    if (inTable)
        word("intbl");
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        word("qc");
    else if (align & Qt::AlignJustify)
        word("qj");
    else if (align & (Qt::AlignRight | Qt::AlignTrailing))
        word("qr");
    // A list item is indented by its list's level alone; the block's own left margin, indent and
    // text indent are not written.
    if (const QTextList *list = block.textList()) {
        writeListProps(block, list);
    } else {
        const qreal left = f.leftMargin() + f.indent() * m_document.indentWidth();
        if (const int li = pixelsToTwips(left))
            word("li", li);
        if (const int fi = pixelsToTwips(f.textIndent()))
            word("fi", fi);
    }
    if (const int ri = pixelsToTwips(f.rightMargin()))
        word("ri", ri);
    if (const int sb = pixelsToTwips(f.topMargin()))
        word("sb", sb);
    if (const int sa = pixelsToTwips(f.bottomMargin()))
        word("sa", sa);
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // \sl counts in 240ths of a line when \slmult is 1: 150 percent becomes 360.
        if (qRound(f.lineHeight()) != 100) {
            word("sl", qRound(f.lineHeight() * 240 / 100));
            word("slmult", 1);
        }
        break;
    case QTextBlockFormat::FixedHeight:
        // A negative \sl means exactly this height, a positive one at least this height.
        word("sl", -pixelsToTwips(f.lineHeight()));
        word("slmult", 0);
        break;
    case QTextBlockFormat::MinimumHeight:
        word("sl", pixelsToTwips(f.lineHeight()));
        word("slmult", 0);
        break;
    default:
        break;
    }
    if ((f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ||
        (inTable && std::exchange(m_tablePageBreak, false)))
        word("pagebb");
}

// Writes each marker twice: \pntext holds it as finished text for readers that do not number, and
// the ignorable \pn group describes it for those that do.
void Writer::writeListProps(const QTextBlock &block, const QTextList *list)
{
    const QTextListFormat f = list->format();
    const int indent = std::max(1, f.indent());
    word("fi", -ListHang);
    word("li", ListIndent * indent);
    const QTextListFormat::Style style = f.style();
    if (isBullet(style)) {
        const int font = bulletFont(style);
        const char *mark = style == QTextListFormat::ListCircle   ? "o"
                           : style == QTextListFormat::ListSquare ? "\\'a7"
                                                                  : "\\'b7";
        literal("{\\pntext\\f");
        number(font);
        literal(" ");
        literal(mark);
        literal("\\tab}{\\*\\pn\\pnlvlblt\\pnf");
        number(font);
        literal("\\pnindent0{\\pntxtb ");
        literal(mark);
        literal("}}");
        m_delimit = false;
        return;
    }
    // The list's first number, not this item's; \pnstart repeats it unchanged for every item.
    const int start = f.hasProperty(ListStartProperty) ? f.intProperty(ListStartProperty) : 1;
    const QString prefix = f.numberPrefix();
    // Only an unset suffix becomes a full stop; one set to an empty string stays empty.
    const QString suffix =
        f.hasProperty(QTextFormat::ListNumberSuffix) ? f.numberSuffix() : QStringLiteral(".");
    literal("{\\pntext\\f0 ");
    // itemNumber counts from zero: the third item of a list that starts at 5 gets 2 + 5 = 7.
    writeText(prefix + listNumberText(list->itemNumber(block) + start, style) + suffix);
    literal("\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0");
    word("pnstart", start);
    switch (numberFormatOf(style)) {
    case 1:
        word("pnucrm");
        break;
    case 2:
        word("pnlcrm");
        break;
    case 3:
        word("pnucltr");
        break;
    case 4:
        word("pnlcltr");
        break;
    default:
        word("pndec");
        break;
    }
    literal("{\\pntxtb ");
    writeText(prefix);
    literal("}{\\pntxta ");
    writeText(suffix);
    literal("}}");
    m_delimit = false;
}

} // namespace rtf
