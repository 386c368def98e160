// Builds the QTextDocument from the reader's paragraphs. A paragraph is
// collected whole (its text and the runs of its formats) and inserted with one
// call per run; table rows are collected until the table ends, then laid out
// on a column grid taken from the cells' right edges.
#pragma once

#include "formats.h"
#include "tablelayout.h"

#include <QPointer>
#include <QTextCursor>
#include <QTextList>
#include <QTextTableFormat>

#include <cstdint>
#include <unordered_map>
#include <vector>

class QTextDocument;
class QTextTable;

namespace rtf {

// Where text goes: the document's body, or its notes: the footnotes follow
// the body, the endnotes the footnotes.
enum class Flow : uint8_t
{
    Main,
    Notes,
    Endnotes
};

// The list a paragraph belongs to: paragraphs with the same key form one list.
struct ListRef
{
    int64_t key = 0; // 0: none
    int format = -1; // Formats::listFormatAt
};

struct Run
{
    int start;
    int format;
};

struct Paragraph
{
    QString text;
    std::vector<Run> runs;
    int blockFormat = -1;
    int markFormat = -1;
    ListRef list;
};

// The end of a paragraph: its formats as in force at \par.
struct ParagraphEnd
{
    int blockFormat;
    int markFormat;
    ListRef list;
    // The paragraph's format without its page break, for a paragraph that
    // starts a page; -1 otherwise. In a table the break goes to the table.
    int unbrokenFormat = -1;
};

class DocumentBuilder
{
public:
    DocumentBuilder(QTextDocument *document, Formats &formats);

    // The text of the flow's current paragraph, to append to in the format.
    QString &textFor(Flow flow, int format);
    bool paragraphEmpty(Flow flow) const { return m_current[size_t(flow)].text.isEmpty(); }
    // Whether the paragraph holds nothing but white space.
    bool paragraphBlank(Flow flow) const;
    void discardParagraph(Flow flow) { m_current[size_t(flow)] = Paragraph(); }

    void endParagraph(Flow flow, const ParagraphEnd &end, bool inTable);
    // \cell: the current paragraph is the cell's last one.
    void endCell(const ParagraphEnd &end);
    bool cellPending() const;
    // \row: the cells since the last row form a row of the definition.
    void endRow(const RowDef &row);
    // Whether cells wait for their \row.
    bool rowPending() const { return !m_row.cells.empty() || !m_cell.paragraphs.empty(); }
    // A last row without \row ends as \row would end it.
    void closeRow(const RowDef &row);
    // The size of the flow's current paragraph, and the replacing of its end.
    qsizetype paragraphSize(Flow flow) const { return m_current[size_t(flow)].text.size(); }
    void replaceEnd(Flow flow, qsizetype from, const QString &text);

    // Inserts what is still pending (the last table, the notes). The caller
    // ends the flows' last paragraphs first.
    void finish();

private:
    struct Cell
    {
        std::vector<Paragraph> paragraphs;
    };
    struct Row
    {
        std::vector<Cell> cells;
        RowDef def;
        bool pageBreak = false; // the row starts a page
    };

    void insertParagraph(QTextCursor &cursor, bool &fresh, Paragraph &p, bool inCell = false);
    void attachList(QTextCursor &cursor, const ListRef &ref);
    // Inserts the rows collected so far, and a row not ended, as one table.
    void flushTable();
    void insertTable();
    void closePendingRow();
    // The cells of the grid the table's edges make for so many rows.
    size_t gridCells(size_t rows, size_t widestRow) const;
    // Whether a row of so many cells, its edges on the grid, would leave the
    // table's grid mostly merged cells.
    bool tooSparse(size_t cells) const;
    TableLayout layoutRows() const;
    QTextTableFormat tableFormat(const TableLayout &layout) const;
    void fillCells(QTextTable *table, const TableLayout &layout);

    Formats &m_formats;
    QTextCursor m_cursor;
    bool m_fresh = true; // the cursor's block is empty and not yet used
    Paragraph m_current[3];
    std::vector<Paragraph> m_notes, m_endnotes;
    std::vector<Row> m_rows;
    Row m_row;
    Cell m_cell;
    // The table's column edges as the grid will merge them, and its cells.
    GridEdges m_grid;
    size_t m_tableCells = 0;
    size_t m_widestRow = 0;
    struct OpenList
    {
        QPointer<QTextList> list; // Qt deletes a list that loses its last item
        int items = 0;
        int next = 0; // the number of the next item
    };
    std::unordered_map<int64_t, OpenList> m_lists;
};

} // namespace rtf
