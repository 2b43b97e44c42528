/*
 * Turns list and matrix literals in the token stream into newly allocated arrays, in two passes.
 * The first pass walks the tokens on copies of the read position and cell, evaluates nothing and
 * finds the dimensions. The second allocates cells for that size, evaluates each element and
 * stores it, checking again that the elements it meets agree with the count. On success the result
 * holds a reference to the new cells, which the caller must release if it is a temporary. In
 * list-element mode a list literal gives just one evaluated element and no array.
 */
#include "calcsys/eval/LiteralOperands.h"

#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/LetterOperands.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/eval/GraphListElement.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ArrayOperands.h"

#include <cstring>

namespace literal_operands {
namespace {

constexpr std::uint8_t kTokCloseBrace = '}';
constexpr std::uint8_t kTokOpenSquare = '[';
constexpr std::uint8_t kTokCloseSquare = ']';
constexpr int kMaxListElements = 999;
constexpr int kMaxMatrixSide = 255;
constexpr std::uint32_t kListElementFlags = 0x0901;   // real or complex scalar, own level
constexpr std::uint32_t kGraphElementFlags = 0x0101;  // real scalar, own level
constexpr std::uint32_t kMatrixElementFlags = 0x0102; // real scalar, own level

// The scans take each comma as the end of an element, so a function with commas of its own would
// spoil the count. Matrix and list references are refused because an element must be a single
// number.
bool IsForbiddenInLiteral(const TokenCell* cell)
{
    return IsArgFunctionToken(cell) || IsMatToken(cell) || IsListRefToken(cell);
}

// ---- list literal

struct ListScan {
    // Starts at 1 because there is one more element than there are commas: {5,6,7} has two commas
    // and counts 3.
    int count = 1;
    const TokByte* elementStart = nullptr; // of the graph list element, when asked for
};

// Counts the elements from '{' to '}' or an expression end; wanted (from 1)
// asks for the read position of that element's start.
int ScanList(const TokByte* pos, TokenCell scanCell, int wanted, ListScan* scan, complex_bcd* result)
{
    // The first element has no comma before it, so its start is the position just behind the
    // brace. With wanted 0 no start is ever recorded.
    if (wanted == 1) scan->elementStart = pos;
    for (;;) {
        NextToken(&scanCell, &pos);
        if (IsCommaToken(&scanCell)) {
            // 999 elements pass; the comma that announces the 1000th is a Dimension ERROR.
            if (++scan->count > kMaxListElements) return EvalErrDimension(result);
            if (scan->count == wanted) scan->elementStart = pos;
            continue;
        }
        if (scanCell.lead == kTokCloseBrace || IsExprEndToken(&scanCell)) return 1;
        if (IsForbiddenInLiteral(&scanCell)) return EvalErrSyntax(result);
    }
}

// List-element mode: only the element the graph application draws.
int GraphElementOfLiteral(const ListScan& scan, const TokByte** readPos, TokenCell* cell, complex_bcd* result,
                          EvalStacks* stacks)
{
    // The list is shorter than the index asked for, such as element 5 of {4,5,6}.
    if (scan.elementStart == nullptr) return EvalErrDimension(result);
    *readPos = scan.elementStart;
    NextToken(cell, readPos);
    if (!EvalExprCore(readPos, cell, result, stacks, kGraphElementFlags)) return 0;
    // Step over the remaining elements to the literal's end.
    while (IsCommaToken(cell)) {
        do NextToken(cell, readPos);
        while (!IsCommaToken(cell) && cell->lead != kTokCloseBrace && !IsExprEndToken(cell));
    }
    return ReadOverClosing(readPos, cell, result, kTokCloseBrace);
}

// The first complex element: the buffer doubles, the imaginary cells of the
// elements before it are zero.
McsHandle WidenList(McsHandle h, int count)
{
    const McsHandle wide = ResizeCells(h, 2 * count);
    // The real cells stay in front. With count 4 the buffer grows from 4 to 8 cells and cells 4 to
    // 7 are cleared, since the elements already stored wrote no imaginary part.
    if (wide != kNullHandle) std::memset(ArrayCells(wide) + count * 12, 0, static_cast<std::size_t>(count) * 12);
    return wide;
}

int FillList(int count, const TokByte** readPos, TokenCell* cell, complex_bcd* result, EvalStacks* stacks)
{
    McsHandle h = NewCells(count);
    if (h == kNullHandle) return EvalErrMemory(result);
    bool wide = false;
    int done = 0;
    for (;;) {
        NextToken(cell, readPos);
        if (!EvalExprCore(readPos, cell, result, stacks, kListElementFlags)) break;
        // Keeps the store inside the buffer if evaluation meets more elements than the scan
        // counted.
        if (done >= count) {
            EvalErrSyntax(result);
            break;
        }
        if (!wide && ValueIsComplex(result) == 1) {
            h = WidenList(h, count);
            if (h == kNullHandle) return EvalErrMemory(result);
            wide = true;
        }
        // The address is looked up for each element, as evaluating an expression may allocate and
        // move the cells. In a widened list of 3, element 1 goes to cells 1 and 4.
        StoreElement(ArrayCells(h), done, wide ? count + done : -1, *result);
        ++done;
        if (IsCommaToken(cell)) continue;
        if (!ReadOverClosing(readPos, cell, result, kTokCloseBrace)) break;
        // Fewer elements than counted would leave cells without a value.
        if (done != count) {
            EvalErrSyntax(result);
            break;
        }
        // result served as the cell for each element; the last one is already stored, so the
        // reference can replace it.
        SetListRefCell(result, h, count, wide);
        return 1;
    }
    FreeCells(h);
    return 0;
}

// ---- matrix literal

struct MatrixScan {
    int rows = 0;
    int columns = 0;
};

// One row from just behind its '[' to its ']': the element count.
int ScanRow(const TokByte** pos, TokenCell* scanCell, int* elements, complex_bcd* result)
{
    *elements = 1;
    for (;;) {
        NextToken(scanCell, pos);
        if (IsCommaToken(scanCell)) {
            // A row may have 255 elements; the comma before the 256th is refused.
            if (++*elements > kMaxMatrixSide) return EvalErrDimension(result);
            continue;
        }
        if (scanCell->lead == kTokCloseSquare || IsExprEndToken(scanCell)) return 1;
        if (IsForbiddenInLiteral(scanCell)) return EvalErrSyntax(result);
    }
}

int ScanMatrix(const TokByte* pos, TokenCell scanCell, MatrixScan* scan, complex_bcd* result)
{
    NextToken(&scanCell, &pos);
    if (scanCell.lead != kTokOpenSquare) return EvalErrSyntax(result);
    for (;;) {
        int elements = 0;
        if (!ScanRow(&pos, &scanCell, &elements, result)) return 0;
        if (++scan->rows > kMaxMatrixSide) return EvalErrDimension(result);
        // The first row fixes the width, so [[1,2][3]] is a Dimension ERROR at its second row.
        if (scan->rows == 1) scan->columns = elements;
        else if (elements != scan->columns) return EvalErrDimension(result);
        // An expression end closes the row and the whole matrix at once.
        if (scanCell.lead != kTokCloseSquare) return 1; // the text ended inside the row
        NextToken(&scanCell, &pos);
        // Rows follow each other without a comma between them, as in [[1,2][3,4]].
        if (scanCell.lead == kTokOpenSquare) continue;
        if (scanCell.lead == kTokCloseSquare || IsExprEndToken(&scanCell)) return 1;
        return EvalErrSyntax(result);
    }
}

// The cells being filled and the position of the next element, counted from 0.
struct MatrixFill {
    McsHandle handle = kNullHandle;
    int row = 0;
    int column = 0;
};

// Element (row, column) evaluated and written, after the position check.
int MatrixElement(const MatrixScan& scan, MatrixFill* fill, const TokByte** readPos, TokenCell* cell,
                  complex_bcd* result, EvalStacks* stacks)
{
    NextToken(cell, readPos);
    if (!EvalExprCore(readPos, cell, result, stacks, kMatrixElementFlags)) return 0;
    // Checked after the evaluation and before the store, so that a surplus element cannot be
    // written outside the cells.
    if (fill->row >= scan.rows || fill->column >= scan.columns) return EvalErrSyntax(result);
    // Cells lie row by row: row 1, column 2 of a matrix with 3 columns is cell 1 * 3 + 2 = 5.
    StoreElement(ArrayCells(fill->handle), fill->row * scan.columns + fill->column, -1, *result);
    ++fill->column;
    return 1;
}

// After a row's ']': 1 another row follows, 2 the literal ended, 0 a failure.
int AfterRow(const MatrixScan& scan, MatrixFill* fill, const TokByte** readPos, TokenCell* cell, complex_bcd* result)
{
    // The column has moved past the last element stored, so it equals the width exactly when the
    // row is full.
    if (fill->column != scan.columns) return EvalErrSyntax(result);
    ++fill->row;
    fill->column = 0;
    if (cell->lead != kTokCloseSquare) return IsExprEndToken(cell) ? 2 : EvalErrSyntax(result);
    NextToken(cell, readPos);
    if (cell->lead == kTokOpenSquare) return 1;
    return ReadOverClosing(readPos, cell, result, kTokCloseSquare) ? 2 : 0;
}

int FillMatrix(const MatrixScan& scan, const TokByte** readPos, TokenCell* cell, complex_bcd* result,
               EvalStacks* stacks)
{
    MatrixFill fill;
    fill.handle = NewCells(scan.rows * scan.columns);
    if (fill.handle == kNullHandle) return EvalErrMemory(result);
    NextToken(cell, readPos); // the first row's '['
    for (;;) {
        if (!MatrixElement(scan, &fill, readPos, cell, result, stacks)) break;
        if (IsCommaToken(cell)) continue;
        const int next = AfterRow(scan, &fill, readPos, cell, result);
        if (next == 0) break;
        if (next == 1) continue;
        // The literal ended before all the scanned rows were filled.
        if (fill.row != scan.rows) {
            EvalErrSyntax(result);
            break;
        }
        SetMatrixRefCell(result, fill.handle, scan.rows, scan.columns, false);
        return 1;
    }
    FreeCells(fill.handle);
    return 0;
}

} // namespace
} // namespace literal_operands

int ListLiteral(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    const bool graphElement = (SetupGetByte(SETUP_GRAPH_EVAL) & kListElementMode) != 0;
    literal_operands::ListScan scan;
    // The position and cell are passed by value, so the second pass starts again at the first
    // element.
    if (!literal_operands::ScanList(*readPos, *cell, graphElement ? GraphListElementIndex : 0, &scan, result)) return 0;
    if (graphElement) return literal_operands::GraphElementOfLiteral(scan, readPos, cell, result, stacks);
    return literal_operands::FillList(scan.count, readPos, cell, result, stacks);
}

int MatrixLiteral(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    literal_operands::MatrixScan scan;
    if (!literal_operands::ScanMatrix(*readPos, *cell, &scan, result)) return 0;
    return literal_operands::FillMatrix(scan, readPos, cell, result, stacks);
}
