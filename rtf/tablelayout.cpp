/*
 * Puts table cells on one shared grid of columns, giving each a column and a span, plus column
 * widths and merged areas. layoutTable first tries a grid made of the rows' real right edges; when
 * that needs more than MaxTableColumns columns it starts again and places the cells by their order
 * alone, leaving the widths empty. Merges come last, since they read the placements of either way.
 * GridEdges separately keeps the number of columns up to date while rows are still being added.
 */
#include "tablelayout.h"

#include <algorithm>

namespace rtf {

namespace {

constexpr int DefaultCellWidth = 1440; // twips, for cells without \cellx
constexpr int MaxColumnWidth = 31680;  // twips: 22 inches, Word's widest page

// The grid's edges: the last of each run of edges at most EdgeTolerance apart.
std::vector<int> mergeCloseEdges(const std::vector<int> &sorted)
{
    std::vector<int> merged;
    // Each edge is compared with its neighbour, not with the start of its run, so a run can be
    // wider than the tolerance: 100, 120, 145 leave only 145.
    for (size_t i = 0; i < sorted.size(); ++i)
        if (i + 1 == sorted.size() || sorted[i + 1] - sorted[i] > EdgeTolerance)
            merged.push_back(sorted[i]);
    return merged;
}

// Places the rows' cells on the grid, whose edges stand for the edges up to
// `tolerance` before them; false when two edges of one row fall on one.
bool placeRows(const std::vector<const RowDef *> &rows, const std::vector<std::vector<int>> &edges,
               const std::vector<int> &grid, int tolerance, TableLayout &layout)
{
    const auto edgeIndex = [&grid](int edge) {
        return int(std::lower_bound(grid.begin(), grid.end(), edge) - grid.begin());
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        auto &placed = layout.cells.emplace_back();
        const int left = rows[r]->left;
        // Column c ends at grid[c], so a row that starts at that edge begins in column c + 1. On
        // the grid 1000, 2000, 3000 a row from 990 to 3000 starts in column 1 with a span of 2,
        // while a row from 500 starts in column 0. A row without cells may start past the last
        // edge, hence the size check.
        int column = edgeIndex(left);
        if (size_t(column) < grid.size() && grid[size_t(column)] - left <= tolerance)
            ++column; // the row starts at that edge
        for (const int right : edges[r]) {
            const int last = edgeIndex(right);
            if (last < column)
                return false;
            placed.push_back({column, last - column + 1});
            column = last + 1;
        }
    }
    return true;
}

bool placeOnGrid(const std::vector<const RowDef *> &rows, const std::vector<int> &counts,
                 TableLayout &layout)
{
    std::vector<std::vector<int>> edges;
    std::vector<int> exact;
    int left = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        edges.push_back(rightEdges(*rows[r], counts[r]));
        exact.insert(exact.end(), edges.back().begin(), edges.back().end());
        // The leftmost start of the rows is where the first column's width is measured from.
        left = r == 0 ? rows[r]->left : std::min(left, rows[r]->left);
    }
    std::sort(exact.begin(), exact.end());
    exact.erase(std::unique(exact.begin(), exact.end()), exact.end());
    std::vector<int> grid = mergeCloseEdges(exact);
    if (grid.size() > size_t(MaxTableColumns))
        return false;
    // A cell no wider than the tolerance can lose its column when its two edges merge. The exact
    // edges then serve as the grid, and the rows already placed are dropped first. This second
    // pass cannot fail, because rightEdges returns strictly increasing edges.
    if (!placeRows(rows, edges, grid, EdgeTolerance, layout)) {
        layout.cells.clear();
        grid = exact;
        // The exact grid can have more columns than the merged one, so the limit is tested again.
        if (grid.size() > size_t(MaxTableColumns))
            return false;
        placeRows(rows, edges, grid, 0, layout);
    }
    layout.columns = int(grid.size());
    for (size_t c = 0; c < grid.size(); ++c)
        layout.columnWidths.push_back(
            std::min(grid[c] - (c == 0 ? left : grid[c - 1]), MaxColumnWidth));
    return true;
}

// Cells in order, one column each; what does not fit shares the last column.
void placeInOrder(const std::vector<int> &counts, TableLayout &layout)
{
    // Starting at one keeps columns - 1 a valid index even when no row has cells.
    int columns = 1;
    for (const int n : counts)
        columns = std::max(columns, std::min(n, MaxTableColumns));
    layout.columns = columns;
    for (const int n : counts) {
        auto &placed = layout.cells.emplace_back();
        for (int i = 0; i < n; ++i)
            placed.push_back({std::min(i, columns - 1), 1});
    }
}

void addMerges(const std::vector<const RowDef *> &rows, TableLayout &layout)
{
    // Null for a cell beyond the row's definitions, since a row may hold more cells than it
    // defines; such a cell counts as unmerged.
    const auto cellDef = [&](size_t r, size_t i) -> const CellDef * {
        return i < rows[r]->cells.size() ? &rows[r]->cells[i] : nullptr;
    };
    for (size_t r = 0; r < layout.cells.size(); ++r) {
        const auto &placed = layout.cells[r];
        for (size_t i = 0; i < placed.size(); ++i) {
            int columns = placed[i].span;
            const CellDef *def = cellDef(r, i);
            if (def && (def->hMerge == 2 || def->vMerge == 2))
                continue; // covered by the merge of the cell it continues
            if (def && def->hMerge == 1) {
                size_t j = i + 1;
                while (j < placed.size() && cellDef(r, j) && cellDef(r, j)->hMerge == 2)
                    ++j;
                // From the start of the first cell to the end of the last: cells at column 1 with
                // span 1 and column 2 with span 2 give 2 + 2 - 1 = 3.
                columns = placed[j - 1].column + placed[j - 1].span - placed[i].column;
            }
            int rowCount = 1;
            if (def && def->vMerge == 1) {
                for (size_t below = r + 1; below < layout.cells.size(); ++below) {
                    const auto &next = layout.cells[below];
                    // Rows can be divided differently, so the cell below is found by its starting
                    // column and not by its index in the row.
                    const auto same = std::find_if(next.begin(), next.end(), [&](const auto &p) {
                        return p.column == placed[i].column;
                    });
                    const CellDef *d =
                        same == next.end() ? nullptr : cellDef(below, size_t(same - next.begin()));
                    if (!d || d->vMerge != 2)
                        break;
                    ++rowCount;
                }
            }
            if (columns > 1 || rowCount > 1)
                layout.merges.push_back({int(r), placed[i].column, rowCount, columns});
        }
    }
}

} // namespace

std::vector<int> rightEdges(const RowDef &def, int count)
{
    std::vector<int> edges;
    edges.reserve(size_t(count));
    int previous = def.left;
    for (int i = 0; i < count; ++i) {
        int right =
            size_t(i) < def.cells.size() ? def.cells[size_t(i)].right : previous + DefaultCellWidth;
        // An edge that does not advance is moved one twip past the previous one, which keeps the
        // order placeRows relies on: 1000 followed by 800 becomes 1000, 1001.
        if (right <= previous)
            right = previous + 1;
        edges.push_back(right);
        previous = right;
    }
    return edges;
}

void GridEdges::add(const std::vector<int> &edges)
{
    // Columns are one more than the gaps wider than the tolerance.
    const auto wide = [](int from, int to) { return size_t(to - from > EdgeTolerance); };
    for (const int edge : edges) {
        const auto [at, inserted] = m_edges.insert(edge);
        if (!inserted)
            continue;
        const bool hasBefore = at != m_edges.begin();
        const auto after = std::next(at);
        const bool hasAfter = after != m_edges.end();
        if (!hasBefore && !hasAfter) {
            m_columns = 1;
            continue;
        }
        const int before = hasBefore ? *std::prev(at) : 0;
        // A new edge splits the gap between its neighbours, so that gap's share is taken back
        // before the two new gaps are counted. The count can fall: 0 and 50 make two columns, but
        // adding 25 leaves two gaps of 25 and one column.
        if (hasBefore && hasAfter)
            m_columns -= wide(before, *after);
        if (hasBefore)
            m_columns += wide(before, edge);
        if (hasAfter)
            m_columns += wide(edge, *after);
    }
}

// Both vectors must have the same length, as rows and counts are indexed by the same row number.
TableLayout layoutTable(const std::vector<const RowDef *> &rows, const std::vector<int> &counts)
{
    TableLayout layout;
    if (!placeOnGrid(rows, counts, layout)) {
        layout = TableLayout();
        placeInOrder(counts, layout);
    }
    addMerges(rows, layout);
    return layout;
}

} // namespace rtf
