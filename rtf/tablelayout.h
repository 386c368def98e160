// Where the cells of RTF table rows go on a grid of columns. RTF defines each
// row on its own by the right edges of its cells (\cellx); a cell that spans
// several edges of other rows spans several columns. Edges of different rows
// a hair apart are one edge of the grid. Cells merged with \clmgf/\clmrg or
// \clvmgf/\clvmrg become merged grid cells.
#pragma once

#include "properties.h"

#include <set>
#include <vector>

namespace rtf {

struct CellPlacement
{
    int column = 0;
    int span = 1;
};

struct CellMerge
{
    int row, column, rows, columns;
};

struct TableLayout
{
    int columns = 0;
    std::vector<int> columnWidths;                 // twips; empty when unknown
    std::vector<std::vector<CellPlacement>> cells; // per row, per cell of the row
    std::vector<CellMerge> merges;
};

// The most columns a table gets; further cells of a row share its last column.
constexpr int MaxTableColumns = 256;

// Edges of different rows at most this far apart are one edge of the grid
// (twips: 1/48 inch, two pixels on the screen).
constexpr int EdgeTolerance = 30;

// The right edges of a row's `count` cells, strictly increasing from its left
// edge (cells without \cellx get a default width).
std::vector<int> rightEdges(const RowDef &def, int count);

// The distinct column edges of a table as its rows come, and the number of
// grid columns they make once close edges are merged.
class GridEdges
{
public:
    void add(const std::vector<int> &edges);
    size_t columns() const { return m_columns; }
    void clear()
    {
        m_edges.clear();
        m_columns = 0;
    }

private:
    std::set<int> m_edges;
    size_t m_columns = 0;
};

// rows[r] is the definition of row r; cellCounts[r] the number of cells it has.
TableLayout layoutTable(const std::vector<const RowDef *> &rows,
                        const std::vector<int> &cellCounts);

} // namespace rtf
