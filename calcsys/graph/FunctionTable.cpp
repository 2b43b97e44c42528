// The function table's rows: generation from a range or a list, one row's
// cells, the cursor moves, the row commands and the column store.
#include "calcsys/graph/FunctionTable.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphSlopes.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"

#include <vector>

namespace function_table {

// SET UP item holding the list that gives the variable's values (0: the range).
constexpr int kSetupTableList = 47;
// A range may span at most this many steps before the row limit is tested.
constexpr int kRangeStepsBound = 32767;

// Entries end at the first pen of kPenEnd or at the capacity of the array, so a full table needs
// no end mark.
int EntryCount(const GraphContext* ctx)
{
    int n = 0;
    while (n < kGraphTableEntries && ctx->table[n].style != kPenEnd)
        ++n;
    return n;
}

bool Derivative(const GraphContext* ctx) { return (ctx->mode1 & kMode1Derivative) != 0; }

// Any store failure becomes kErrMemory. Since the result is 0 or that one number, callers may join
// several results with | and still return a valid error number.
int Put(int m, int row, int column, const oneside_bcd* value)
{
    return MatPutElement(m, row, column, value) == 0 ? 0 : kErrMemory;
}

// The cells of function i at the row's variable, stored from column first.
int ComputeFunctionCells(const oneside_bcd* value, GraphContext* ctx, int i, int row, int first)
{
    const int m = ctx->tableMatrix;
    const std::uint32_t type = ctx->table[i].type;
    const bool derivative = Derivative(ctx);
    // The record points at these locals. For a plain function x keeps the variable's value, while
    // EvalCurvePoint overwrites x, y and r; t holds the variable in both cases, so the slope
    // routines still find it as the parameter.
    oneside_bcd t = *value;
    oneside_bcd x = *value;
    oneside_bcd y{};
    oneside_bcd r{};
    GraphPointRecord record{};
    record.type = static_cast<std::uint16_t>(type);
    record.x = &x;
    record.y = &y;
    record.parameter = &t;
    record.value = &r;
    if ((type & kGraphCurve) == 0) {
        if (const int error = EvalGraphFunction(value, &y, ctx, i, 0); error != 0)
            return error;
        // The slope goes to the right of the value, in the second of the function's two columns.
        if (derivative) {
            if (const int error = GraphPointSlope(&record, ctx, i, 0); error != 0)
                return error;
            if (const int error = Put(m, row, first + 1, &record.slope); error != 0)
                return error;
        }
        return Put(m, row, first, &y);
    }
    if (const int error = EvalCurvePoint(value, &x, &y, &r, ctx, i, 0); error != 0)
        return error;
    const bool polar = (type & kGraphKindMask) == kGraphKindPolar;
    if (!derivative)
        return polar ? Put(m, row, first, &r) : Put(m, row, first, &x) | Put(m, row, first + 1, &y);
    const int error = polar ? PolarPointSlopes(&record, ctx, i, 0) : ParametricPointSlopes(&record, ctx, i, 0);
    if (error != 0)
        return error;
    // Parametric order is x, y, the two parameter derivatives, then the slope; polar order is r,
    // one derivative, then the slope. The counts 5 and 3 must agree with TableColumnsPerFunction,
    // or neighbouring functions would overwrite each other's columns.
    const oneside_bcd* cells[5] = {&x, &y, &record.second, &record.third, &record.slope};
    if (polar) {
        cells[0] = &r;
        cells[1] = &record.second;
        cells[2] = &record.slope;
    }
    int failed = 0;
    for (int k = 0; k < (polar ? 3 : 5); ++k)
        failed |= Put(m, row, first + k, cells[k]);
    return failed;
}

// Drops the unfinished table and hands the error back, so a caller can clean up and return in one
// statement.
int Delete(const GraphContext* ctx, int error)
{
    MatDeleteResetGraph(ctx->tableMatrix);
    return error;
}

int FromList(GraphContext* ctx, int list, int columns)
{
    const int count = ListGetSize(0, list);
    // The size is tested before the matrix is replaced, so a list that is empty or too long leaves
    // the previous table as it was.
    if (count < 1 || count > kTableRowsMax)
        return kErrDimension;
    if (MatCreateReplace(ctx->tableMatrix, count, columns) != 0)
        return kErrMemory;
    for (int i = 1; i <= count; ++i) {
        complex_bcd v{};
        if (ListGetElement(0, list, i, &v) != 0)
            return Delete(ctx, kErrMemory);
        if (IsComplexCell(&v.re) != 0)
            return Delete(ctx, kErrComplexInList);
        // No Delete here: ComputeTableRow has already dropped the matrix when it reports an error.
        if (const int error = ComputeTableRow(&v.re, ctx, i); error != 0)
            return error;
    }
    return 0;
}

// When no range can be read, the default one is stored and read back; an error is returned only if
// that fails too.
int ReadRange(range* r)
{
    if (TableRangeGet(r) == 0)
        return 0;
    if (TableRangeSetDefault() != 0 || TableRangeGet(r) != 0)
        return kErrMemory;
    return 0;
}

// The row count of the range, its step turned toward the end first (and the
// range written back then): rows, or the negated error number.
int RangeRows(range* r)
{
    if (VWinCheckLimit(&r->start) != 0 || VWinCheckLimit(&r->end) != 0 || VWinCheckLimit(&r->step) != 0)
        return -kErrRange;
    oneside_bcd zero{};
    // Only a nonzero step pointing away from the end is turned. Start 5, end 1, step 1 becomes
    // step -1, giving the quotient (1 - 5) / -1 = 4 and five rows.
    const bool away = (RealIsGreater(&r->start, &r->end) == 1 && RealIsGreater(&r->step, &zero) == 1) ||
                      (RealIsLess(&r->start, &r->end) == 1 && RealIsLess(&r->step, &zero) == 1);
    if (away) {
        DecNegate(&r->step, &r->step);
        if (TableRangeSet(r) != 0)
            return -kErrMemory;
    }
    oneside_bcd q{};
    DecSubtract(&r->end, &r->start, &q);
    DecDivide(&q, &r->step, &q);
    oneside_bcd bound{};
    IntToValue(kRangeStepsBound, &bound);
    // The quotient must be free of errors and lie within 0 and the bound before it becomes an int;
    // this keeps both the conversion and the + 1 in range.
    if (ValueErrorCode(&q) != 0 || RealIsLess(&q, &zero) != 0 || RealIsLess(&q, &bound) != 1)
        return -kErrRange;
    // A last partial step is dropped: 1 to 2 by 0.3 gives 3.33, cut to 3, so four rows ending at
    // 1.9.
    RealIntg(&q, &q);
    const int rows = ValueToInt(&q) + 1;
    return rows > kTableRowsMax ? -kErrRange : rows;
}

// start + i * step, cleaned after the product and the sum, and 0 when tiny
// against the step.
void RowValue(const range* r, int i, oneside_bcd* out)
{
    GraphStepValue(out, &r->start, i, &r->step, &r->step);
}

int FromRange(GraphContext* ctx, int columns)
{
    range r{};
    if (const int error = ReadRange(&r); error != 0)
        return error;
    const int rows = RangeRows(&r);
    // RangeRows returns errors negated to tell them from row counts; the sign is turned back here.
    if (rows < 0)
        return -rows;
    if (MatCreateReplace(ctx->tableMatrix, rows, columns) != 0)
        return kErrMemory;
    // Steps count from 0 so that the first row holds the start itself, while matrix rows count
    // from 1.
    for (int i = 0; i < rows; ++i) {
        oneside_bcd x{};
        RowValue(&r, i, &x);
        if (const int error = ComputeTableRow(&x, ctx, i + 1); error != 0)
            return error;
    }
    return 0;
}

// The matrix row under the cursor. Both parts count from 1, hence the - 1: top row 4 with the
// cursor on screen row 3 is row 6.
int Row(const GraphContext* ctx) { return static_cast<int>(ctx->tableTop + ctx->tableCursorRow) - 1; }

// Moves the cursor down the screen and scrolls once it is on the last visible line. It knows
// nothing of the table's end, so callers must make sure that a next row exists.
void RowDown(GraphContext* ctx)
{
    if (ctx->tableCursorRow < kTableVisibleRows)
        ++ctx->tableCursorRow;
    else
        ++ctx->tableTop;
}

// Scrolls only when the cursor is on the first screen line; on row 1 of the table it does nothing.
void RowUp(GraphContext* ctx)
{
    if (ctx->tableCursorRow == 1 && ctx->tableTop > 1)
        --ctx->tableTop;
    else if (ctx->tableCursorRow > 1)
        --ctx->tableCursorRow;
}

// Left and right over `width` screen columns: the last value column shown
// at offset f is f + width - 1.
void MoveSideways(GraphContext* ctx, int key, int rows, int columns, int width)
{
    auto& c = ctx->tableCursorColumn;
    auto& f = ctx->tableLeft;
    const int row = Row(ctx);
    // Screen column 1 stays on the variable, and screen column c > 1 shows matrix column f + c -
    // 1. With 6 columns and width 4 the last offset is 3, where screen columns 2 to 4 show 4 to 6.
    // For a table narrower than the screen this unsigned value is meaningless, so its uses are
    // guarded by columns >= width.
    const auto lastOffset = static_cast<std::uint32_t>(columns - width + 1);
    if (key == KEY_CTRL_LEFT) {
        if (c > 2) {
            --c;
        } else if (c == 2) {
            // From the first value column, scroll back as long as values are hidden on the left;
            // only then step onto the variable column.
            if (f > 1)
                --f;
            else
                c = 1;
        } else if (row > 1) {
            // Left from the variable column wraps to the last column of the row above, scrolled
            // fully right if the table is wider than the screen.
            if (columns >= width) {
                c = static_cast<std::uint32_t>(width);
                f = lastOffset;
            } else {
                c = static_cast<std::uint32_t>(columns);
            }
            RowUp(ctx);
        }
        return;
    }
    if (static_cast<int>(c) < width && static_cast<int>(c) < columns) {
        ++c;
    } else if (f < lastOffset && columns >= width) {
        // With the cursor on the last screen column, the values scroll beneath it until the last
        // one shows; the next move right wraps to the start of the following row.
        ++f;
    } else if (row < rows) {
        c = 1;
        f = 1;
        RowDown(ctx);
    }
}

} // namespace function_table

// The number of value columns one function takes, without the shared variable column.
// ComputeFunctionCells fills exactly this many.
int TableColumnsPerFunction(std::uint32_t type, int derivative)
{
    switch (type & kGraphKindMask) {
    case kGraphKindParam: return derivative ? 5 : 2;
    case kGraphKindPolar: return derivative ? 3 : 1;
    default: return derivative ? 2 : 1;
    }
}

// Maps a value column, counted from 1 without the variable column, to a function index from 0. The
// first entry's label decides the grouping for the whole table: with parametric derivatives,
// columns 1 to 5 give 0 and 6 to 10 give 1.
int TableColumnFunction(int column, const GraphContext* ctx)
{
    const bool derivative = function_table::Derivative(ctx);
    const int v = column - 1;
    switch (ctx->table[0].label) {
    case kLabelParam: return v / (derivative ? 5 : 2);
    case kLabelR: return derivative ? v / 3 : v;
    default: return derivative ? v / 2 : v;
    }
}

// Writes the variable to column 1 and each function's cells after it, stopping at the first error.
// An error deletes the whole table, not just this row, so a caller must not go on using the
// matrix.
int ComputeTableRow(const oneside_bcd* value, GraphContext* ctx, int row)
{
    using namespace function_table;
    // The matrix may have been made or resized since the texts were found.
    RefreshGraphTextPointers(ctx->table);
    int error = Put(ctx->tableMatrix, row, 1, value);
    const int n = EntryCount(ctx);
    // One width, taken from the first entry, serves all functions, so function i starts at column
    // k * i + 2; with k = 2, the second function starts at column 4.
    const int k = n > 0 ? TableColumnsPerFunction(ctx->table[0].type, Derivative(ctx)) : 0;
    for (int i = 0; i < n && error == 0; ++i)
        error = ComputeFunctionCells(value, ctx, i, row, k * i + 2);
    return error != 0 ? Delete(ctx, error) : 0;
}

int GenerateFunctionTable(GraphContext* ctx)
{
    using namespace function_table;
    BreakEnable();
    int count = 0;
    if (const int error = CheckAllGraphSyntax(ctx, &count); error != 0)
        return error;
    const int n = EntryCount(ctx);
    // Entries of these types are refused before the matrix is touched, so the previous table
    // survives the syntax error.
    for (int i = 0; i < n; ++i)
        if (ctx->table[i].type & (kGraphListValued | kGraphOwnRange | kGraphSubstitution))
            return kErrSyntax;
    const int k = n > 0 ? TableColumnsPerFunction(ctx->table[0].type, Derivative(ctx)) : 0;
    const int list = SetupGet(kSetupTableList);
    const int error = list != 0 ? FromList(ctx, list, 1 + k * n) : FromRange(ctx, 1 + k * n);
    if (error != 0)
        return error;
    // The cursor and scroll position return to the first cell only after success; all four count
    // from 1.
    ctx->tableTop = ctx->tableLeft = ctx->tableCursorColumn = ctx->tableCursorRow = 1;
    return 0;
}

void TableCursorMove(GraphContext* ctx, int key, int rows, int columns)
{
    using namespace function_table;
    const int row = Row(ctx);
    switch (key) {
    case KEY_CTRL_UP:
        RowUp(ctx);
        break;
    case KEY_CTRL_DOWN:
        // RowUp stops by itself at the first row, but RowDown does not, so the end is tested here.
        if (row < rows)
            RowDown(ctx);
        break;
    case KEY_CTRL_LEFT:
    case KEY_CTRL_RIGHT: {
        const int width = GraphArrangement(ctx) >= 2 ? kTableDualColumns : kTableScreenColumns;
        MoveSideways(ctx, key, rows, columns, width);
        break;
    }
    default: break;
    }
}

// Opens a row at the given position and fills it with a copy of the row it pushed down: inserting
// at 3 in a table of 5 leaves 6 rows, with 3 and 4 equal.
int TableInsertRow(int row, int matrix)
{
    int rows = 0;
    int columns = 0;
    if (MatGetSize(matrix, &rows, &columns) != 0 || MatInsertRows(matrix, row, 1) != 0)
        return kErrMemory;
    std::vector<complex_bcd> cells(static_cast<std::size_t>(columns));
    if (MatGetRow(matrix, row + 1, cells.data(), columns) != 0 ||
        MatSetRow(matrix, row, cells.data(), columns) != 0)
        return kErrMemory;
    return 0;
}

int TableRowCommand(int code, GraphContext* ctx)
{
    using namespace function_table;
    const int m = ctx->tableMatrix;
    int rows = 0;
    int columns = 0;
    if (MatGetSize(m, &rows, &columns) != 0 || rows == 0)
        return 0;
    const int row = Row(ctx);
    if (code == kTableDeleteRow) {
        // A matrix keeps at least one row: deleting the only one leaves an
        // empty table of the same columns, to which a traced point can still
        // be appended as a row.
        if (rows == 1) {
            MatDelete(m);
            MatCreate(m, 0, columns);
            return 0;
        }
        MatDeleteRows(m, row, 1);
        // Deleting the last row leaves the cursor one past the end, so it moves up; otherwise it
        // stays and now stands on the row that followed.
        if (row > rows - 1)
            RowUp(ctx);
        return 0;
    }
    // A full table ignores the command without an error.
    if (rows >= kTableRowsMax)
        return 0;
    if (TableInsertRow(row, m) != 0) {
        ShowErrorBox(kErrMemory);
        return kErrMemory;
    }
    // Both insertions make the same two equal rows; adding differs only in moving the cursor to
    // the lower one, so the new row appears below the old.
    if (code == kTableAddRow)
        RowDown(ctx);
    return 0;
}

// Cells that can't be read or hold an error value are skipped and the rest close up, so list
// positions need not match table rows: if row 2 of 3 is an error, row 3 becomes element 2. With
// nothing to keep, the list is left untouched and 0 is returned.
int StoreTableColumnToList(int list, int column, int matrix)
{
    int rows = 0;
    int columns = 0;
    if (MatGetSize(matrix, &rows, &columns) != 0)
        return 0;
    // Values are gathered first because the list is created with its final length.
    std::vector<complex_bcd> kept;
    for (int r = 1; r <= rows; ++r) {
        complex_bcd v{};
        if (MatGetElement(matrix, r, column, &v) == 0 && ValueErrorCode(&v.re) == 0)
            kept.push_back(v);
    }
    if (kept.empty())
        return 0;
    const int count = static_cast<int>(kept.size());
    if (ListCreateReplace(0, list, count) != 0)
        return kErrMemory;
    for (int i = 0; i < count; ++i)
        if (ListSetElement(0, list, i + 1, &kept[static_cast<std::size_t>(i)]) != 0)
            return kErrMemory;
    return 0;
}

// Rebuilds the graph point from stored cells without evaluating the function again. Polar rows
// convert r and the angle in column 1, parametric rows take their first two value columns, and the
// others pair the variable with the function value.
void TableRowPoint(int row, oneside_bcd* x, oneside_bcd* y, GraphContext* ctx, int function)
{
    const int m = ctx->tableMatrix;
    const std::uint32_t type = ctx->table[function].type;
    const bool derivative = function_table::Derivative(ctx);
    const int k = TableColumnsPerFunction(type, derivative);
    const int first = k * function + 2;
    complex_bcd a{};
    complex_bcd b{};
    switch (type & kGraphKindMask) {
    case kGraphKindPolar:
        MatGetElement(m, row, 1, &a);
        MatGetElement(m, row, first, &b);
        PolarToRectangular(&b.re, &a.re, x, y, GraphAngleUnit(ctx));
        return;
    case kGraphKindParam:
        MatGetElement(m, row, first, &a);
        MatGetElement(m, row, first + 1, &b);
        break;
    default:
        MatGetElement(m, row, 1, &a);
        MatGetElement(m, row, first, &b);
        break;
    }
    *x = a.re;
    *y = b.re;
}
