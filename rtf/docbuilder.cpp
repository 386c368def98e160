#include "docbuilder.h"

#include "listformats.h"
#include "tablelayout.h"

#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <unordered_set>

namespace rtf {

namespace {

// A table is inserted and a new one begun when its grid would hold more cells.
constexpr size_t MaxTableCells = 200000;
// A row begins a new table when its grid would have more cells than this and
// SparseFactor times the cells of the rows: a row of hundreds of cells among
// rows of one would otherwise make every row hundreds of merged grid cells.
constexpr size_t SparseGridCells = 4096;
constexpr size_t SparseFactor = 8;
// The most items of one list (see attachList).
constexpr int MaxBulletListItems = 256;
constexpr int MaxNumberedListItems = 1000;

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
    } else if (flow == Flow::Endnotes) {
        m_endnotes.push_back(std::move(p));
    } else if (inTable) {
        if (end.unbrokenFormat >= 0) { // Qt would break pages inside the cell
            p.blockFormat = end.unbrokenFormat;
            m_row.pageBreak = true;
        }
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
    const std::vector<int> edges = rightEdges(row, int(m_row.cells.size()));
    const size_t cells = m_row.cells.size();
    m_grid.add(edges);
    if (!m_rows.empty() && (m_row.pageBreak || tooSparse(cells))) {
        insertTable();
        m_grid.add(edges);
    }
    m_tableCells += cells;
    m_widestRow = std::max(m_widestRow, cells);
    m_rows.push_back(std::move(m_row));
    m_row = Row();
    if (gridCells(m_rows.size(), m_widestRow) > MaxTableCells)
        insertTable();
}

void DocumentBuilder::closeRow(const RowDef &row)
{
    if (!m_cell.paragraphs.empty()) {
        m_row.cells.push_back(std::move(m_cell));
        m_cell = Cell();
    }
    endRow(row);
}

size_t DocumentBuilder::gridCells(size_t rows, size_t widestRow) const
{
    // Past the most columns, cells are placed in order: the widest row counts.
    const size_t columns = m_grid.columns() <= size_t(MaxTableColumns)
                               ? m_grid.columns()
                               : std::min(widestRow, size_t(MaxTableColumns));
    return columns * rows;
}

bool DocumentBuilder::tooSparse(size_t cells) const
{
    const size_t grid = gridCells(m_rows.size() + 1, std::max(m_widestRow, cells));
    return grid > SparseGridCells && grid > SparseFactor * (m_tableCells + cells);
}

void DocumentBuilder::replaceEnd(Flow flow, qsizetype from, const QString &text)
{
    Paragraph &p = m_current[size_t(flow)];
    if (from < 0 || from > p.text.size())
        return;
    p.text.truncate(from);
    p.text += text;
    while (!p.runs.empty() && p.runs.back().start > p.text.size())
        p.runs.pop_back();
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
    // items costs n * n. Long lists are made of lists of a bounded length:
    // bullets look the same whichever list they are in, and each numbered
    // part starts at the number the part before it stopped at.
    const QTextListFormat &format = m_formats.listFormatAt(ref.format);
    const bool bullets = format.style() == QTextListFormat::ListDisc ||
                         format.style() == QTextListFormat::ListCircle ||
                         format.style() == QTextListFormat::ListSquare;
    OpenList &open = m_lists[ref.key];
    if (open.list && open.items < (bullets ? MaxBulletListItems : MaxNumberedListItems)) {
        open.list->add(cursor.block());
        ++open.items;
        ++open.next;
        return;
    }
    if (!open.list || bullets) {
        open.list = cursor.createList(format);
        open.next = format.intProperty(ListStartProperty);
        if (!format.hasProperty(ListStartProperty))
            open.next = 1;
    } else {
        // A list of its own that numbers on from where the last one stopped.
        QTextListFormat next = format;
        next.setProperty(ListStartProperty, open.next);
        open.list = cursor.createList(next);
    }
    open.items = 1;
    ++open.next;
}

void DocumentBuilder::flushTable()
{
    closePendingRow();
    insertTable();
}

void DocumentBuilder::insertTable()
{
    m_grid.clear();
    m_tableCells = m_widestRow = 0;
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
    if (m_rows.front().pageBreak)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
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
    for (Paragraph &p : m_endnotes)
        insertParagraph(m_cursor, m_fresh, p);
    m_notes.clear();
    m_endnotes.clear();
}

} // namespace rtf
