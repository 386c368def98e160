#include "docbuilder.h"

#include "tablelayout.h"

#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <unordered_set>

namespace rtf {

namespace {

// A table is inserted and a new one begun when it would hold more cells.
constexpr size_t MaxTableCells = 200000;
// The most items of one bulleted list (see attachList).
constexpr int MaxBulletListItems = 256;

void fixLoneSurrogates(QString &text)
{
    const qsizetype n = text.size();
    QChar *d = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i].isHighSurrogate() && i + 1 < n && d[i + 1].isLowSurrogate())
            ++i;
        else if (d[i].isSurrogate())
            d[i] = QChar::ReplacementCharacter;
    }
}

} // namespace

DocumentBuilder::DocumentBuilder(QTextDocument *document, Formats &formats)
    : m_formats(formats), m_cursor(document)
{}

QString &DocumentBuilder::textFor(Flow flow, int format)
{
    Paragraph &p = m_current[size_t(flow)];
    if (p.runs.empty() || p.runs.back().format != format) {
        if (!p.runs.empty() && p.runs.back().start == p.text.size())
            p.runs.back().format = format;
        else
            p.runs.push_back({int(p.text.size()), format});
    }
    return p.text;
}

void DocumentBuilder::endParagraph(Flow flow, const ParagraphEnd &end, bool inTable)
{
    Paragraph &p = m_current[size_t(flow)];
    p.blockFormat = end.blockFormat;
    p.markFormat = end.markFormat;
    p.list = end.list;
    fixLoneSurrogates(p.text);
    if (flow == Flow::Notes) {
        m_notes.push_back(std::move(p));
    } else if (inTable) {
        m_cell.paragraphs.push_back(std::move(p));
    } else {
        if (!m_rows.empty() || !m_row.cells.empty() || !m_cell.paragraphs.empty())
            flushTable();
        insertParagraph(m_cursor, m_fresh, p);
    }
    p = Paragraph();
}

bool DocumentBuilder::paragraphBlank(Flow flow) const
{
    for (const QChar c : m_current[size_t(flow)].text)
        if (!c.isSpace())
            return false;
    return true;
}

bool DocumentBuilder::cellPending() const
{
    return !m_cell.paragraphs.empty() || !paragraphEmpty(Flow::Main);
}

void DocumentBuilder::endCell(const ParagraphEnd &end)
{
    endParagraph(Flow::Main, end, true);
    m_row.cells.push_back(std::move(m_cell));
    m_cell = Cell();
}

void DocumentBuilder::endRow(const RowDef &row)
{
    if (m_row.cells.empty())
        return;
    m_row.def = row;
    m_rows.push_back(std::move(m_row));
    m_row = Row();
    size_t columns = 0;
    for (const Row &r : m_rows)
        columns = std::max(columns, r.cells.size());
    if (columns * m_rows.size() > MaxTableCells)
        flushTable();
}

void DocumentBuilder::insertParagraph(QTextCursor &cursor, bool &fresh, Paragraph &p, bool inCell)
{
    const QTextBlockFormat &block = m_formats.blockFormatAt(p.blockFormat);
    const QTextCharFormat &mark = m_formats.charFormatAt(p.markFormat);
    if (fresh) {
        cursor.setBlockFormat(block);
        // The first block of a table cell shares its character format with
        // the cell itself: setting it would replace the cell's format.
        if (!inCell)
            cursor.setBlockCharFormat(mark);
        fresh = false;
    } else {
        cursor.insertBlock(block, mark);
    }
    const int size = int(p.text.size());
    for (size_t i = 0; i < p.runs.size(); ++i) {
        const int start = p.runs[i].start;
        const int end = i + 1 < p.runs.size() ? p.runs[i + 1].start : size;
        if (end > start)
            cursor.insertText(p.text.mid(start, end - start),
                              m_formats.charFormatAt(p.runs[i].format));
    }
    if (p.list.key)
        attachList(cursor, p.list);
}

void DocumentBuilder::attachList(QTextCursor &cursor, const ListRef &ref)
{
    // Qt visits every item of a list each time one is added, so a list of n
    // items costs n * n. Bullets look the same whichever list they are in:
    // long bulleted lists are made of lists of a few hundred items. Numbers
    // count within their list, so numbered lists stay whole.
    const QTextListFormat &format = m_formats.listFormatAt(ref.format);
    const bool bullets = format.style() == QTextListFormat::ListDisc ||
                         format.style() == QTextListFormat::ListCircle ||
                         format.style() == QTextListFormat::ListSquare;
    OpenList &open = m_lists[ref.key];
    if (open.list && !(bullets && open.items >= MaxBulletListItems)) {
        open.list->add(cursor.block());
        ++open.items;
    } else {
        open.list = cursor.createList(format);
        open.items = 1;
    }
}

void DocumentBuilder::flushTable()
{
    closePendingRow();
    if (m_rows.empty())
        return;
    const TableLayout layout = layoutRows();
    const int rowCount = int(m_rows.size());
    QTextTable *table = m_cursor.insertTable(rowCount, layout.columns, tableFormat(layout));
    // Merge first: a cell that a merge covers then adds its text, if any, to
    // the merged cell.
    for (const CellMerge &m : layout.merges)
        table->mergeCells(m.row, m.column, qMin(m.rows, rowCount - m.row),
                          qMin(m.columns, layout.columns - m.column));
    fillCells(table, layout);
    m_rows.clear();
    m_cursor = table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_fresh = true;
}

void DocumentBuilder::closePendingRow()
{
    if (!m_cell.paragraphs.empty()) {
        m_row.cells.push_back(std::move(m_cell));
        m_cell = Cell();
    }
    if (!m_row.cells.empty()) {
        m_rows.push_back(std::move(m_row));
        m_row = Row();
    }
}

TableLayout DocumentBuilder::layoutRows() const
{
    std::vector<const RowDef *> defs;
    std::vector<int> counts;
    defs.reserve(m_rows.size());
    counts.reserve(m_rows.size());
    for (const Row &r : m_rows) {
        defs.push_back(&r.def);
        counts.push_back(int(r.cells.size()));
    }
    return layoutTable(defs, counts);
}

QTextTableFormat DocumentBuilder::tableFormat(const TableLayout &layout) const
{
    bool bordered = false;
    int header = 0;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const RowDef &def = m_rows[r].def;
        bordered = bordered || def.bordered;
        for (const CellDef &c : def.cells)
            bordered = bordered || c.bordered;
        if (def.header && header == int(r))
            ++header;
    }
    const RowDef &first = m_rows.front().def;
    QTextTableFormat format;
    format.setBorder(bordered ? 1 : 0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(twipsToPixels(qBound(0, first.gap, 1440)));
    format.setHeaderRowCount(header);
    if (first.align == Align::Center)
        format.setAlignment(Qt::AlignHCenter);
    else if (first.align == Align::Right)
        format.setAlignment(Qt::AlignRight);
    if (!layout.columnWidths.empty()) {
        QList<QTextLength> widths;
        for (const int w : layout.columnWidths)
            widths.append(QTextLength(QTextLength::FixedLength, twipsToPixels(w)));
        format.setColumnWidthConstraints(widths);
    }
    return format;
}

void DocumentBuilder::fillCells(QTextTable *table, const TableLayout &layout)
{
    // Only the first paragraphs a cell gets use the block the cell starts
    // with; later ones (of cells that share it) follow as blocks of their own.
    std::unordered_set<int> filled;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        Row &row = m_rows[size_t(r)];
        for (size_t i = 0; i < row.cells.size(); ++i) {
            const int column = layout.cells[size_t(r)][i].column;
            QTextTableCell cell = table->cellAt(r, column);
            auto &paragraphs = row.cells[i].paragraphs;
            const bool covered = cell.row() != r || cell.column() != column;
            if (covered && paragraphs.size() == 1 && paragraphs.front().text.isEmpty())
                continue;
            QTextCursor cursor = cell.lastCursorPosition();
            bool fresh = filled.insert(cell.row() * layout.columns + cell.column()).second;
            for (Paragraph &p : paragraphs)
                insertParagraph(cursor, fresh, p, true);
            const QColor background =
                i < row.def.cells.size() ? m_formats.color(row.def.cells[i].background) : QColor();
            if (background.isValid() && !covered) {
                QTextTableCellFormat cf = cell.format().toTableCellFormat();
                cf.setBackground(background);
                cell.setFormat(cf);
            }
        }
    }
}

void DocumentBuilder::finish()
{
    flushTable();
    for (Paragraph &p : m_notes)
        insertParagraph(m_cursor, m_fresh, p);
    m_notes.clear();
}

} // namespace rtf
