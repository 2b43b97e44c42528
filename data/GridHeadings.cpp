/*
 * Sizes a grid through its sink, then numbers the headings and sets the column widths.
 */
#include "data/GridHeadings.h"

#include "data/DataSinks.h"

namespace {
CString Number(long value)
{
    CString text;
    text.Format("%ld", value);
    return text;
}
} // namespace

void SetGridHeadings(IKesGridSink* grid, long rows, long columns)
{
    // Both counts include the heading line: rows = 4 gives headings 1 to 3, and cell (0, 0) is
    // left unwritten.
    grid->SetRows(rows);
    grid->SetCols(columns);
    grid->SetColWidth(0, 400);
    for (long r = 1; r < rows; ++r)
        grid->SetTextMatrix(r, 0, Number(r));
    for (long c = 1; c < columns; ++c) {
        grid->SetTextMatrix(0, c, Number(c));
        grid->SetColWidth(c, 650);
    }
}
