// Where the cells of RTF table rows go on a grid of columns. RTF defines each
// row on its own by the right edges of its cells (\cellx); a cell that spans
// several edges of other rows spans several columns. Cells merged with
// \clmgf/\clmrg or \clvmgf/\clvmrg become merged grid cells.
#pragma once

#include "properties.h"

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

// rows[r] is the definition of row r; cellCounts[r] the number of cells it has.
TableLayout layoutTable(const std::vector<const RowDef *> &rows,
                        const std::vector<int> &cellCounts);

} // namespace rtf
