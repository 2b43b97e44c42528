// A list argument names the stored list itself; only list literals and the
// evaluated arguments of Augment( are temporaries, which every path frees.
#include "calcsys/eval/ListFunctions.h"

#include "calcsys/eval/CalculusFunctions.h"
#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/FunctionArguments.h"
#include "calcsys/eval/LetterOperands.h"
#include "calcsys/eval/LiteralOperands.h"
#include "calcsys/eval/NumberReading.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/ListCommands.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/numbers/ValueLayer.h"

#include <cstring>
#include <vector>

namespace list_functions {
namespace {

using function_arguments::Fail;
using function_arguments::ReadArgument;

constexpr unsigned kTokList = 0x7F51;
constexpr unsigned kTokList1 = 0x7F6A;
constexpr unsigned kTokList6 = 0x7F6F;
constexpr unsigned kTokMat = 0x7F40;
constexpr std::uint8_t kTokAns = 0xC0;
constexpr std::uint8_t kTokOpenBrace = '{';
constexpr std::uint8_t kTokOpenSquare = '[';
constexpr std::uint8_t kTokClose = ')';
constexpr std::uint8_t kTokMax = 0x20;
constexpr std::uint8_t kTokMin = 0x2D;
constexpr std::uint8_t kTokMean = 0x2E;
constexpr std::uint32_t kAnyKind = 0xF04;       // any kind, calculus level
constexpr std::uint32_t kRealArg = 0x8104;
constexpr int kMaxMatrixSide = 255;
constexpr int kComplexMode = 1;
constexpr int kElementCellBytes = static_cast<int>(sizeof(oneside_bcd));

// The temporaries of one handler, freed whatever the outcome.
struct Temporaries {
    std::vector<complex_bcd> held;
    void Keep(const complex_bcd& v) { held.push_back(v); }
    // The destructor runs after a handler has formed its result, so the workers still find a
    // literal's cells in place, and a handler can leave at any error without freeing anything
    // itself.
    ~Temporaries()
    {
        for (const complex_bcd& v : held) ValueReleaseTemp(&v);
    }
};

// ReadListArgument, keeping a literal among the temporaries.
int ReadList(const TokByte** readPos, TokenCell* cell, complex_bcd* out, EvalStacks* stacks, int allowNumber,
             Temporaries* temps)
{
    // Looked at before the read, which moves *readPos past the brace. Only a successful read is
    // kept: after a failure out holds an error value, not a reference.
    const bool literal = (*readPos)[0] == kTokOpenBrace;
    if (!ReadListArgument(readPos, cell, out, stacks, allowNumber)) return 0;
    if (literal) temps->Keep(*out);
    return 1;
}

// After the arguments: ')' is read over, an expression end stays.
int CloseArguments(const TokByte** readPos, TokenCell* cell, complex_bcd* result)
{
    return ReadOverClosing(readPos, cell, result, kTokClose);
}

bool IsListOrMatrixValue(const complex_bcd* v) { return ValueKind(v) == 2 || ValueKind(v) == 3; }

// The matrix argument of Mat→List(: Mat and a letter or Ans, a bare letter
// or Ans, or a matrix literal. The cell ends on the token after it.
int ReadMatrixArgument(const TokByte** readPos, TokenCell* cell, complex_bcd* out, EvalStacks* stacks,
                       Temporaries* temps)
{
    NextToken(cell, readPos);
    if (cell->lead == kTokOpenSquare) {
        if (!MatrixLiteral(out, readPos, cell, stacks)) return 0;
        temps->Keep(*out);
        return 1;
    }
    // The Mat token is optional: with it or without it, the cell has to be on the letter or Ans
    // from here on.
    if (TokenCellCode(cell) == kTokMat) NextToken(cell, readPos);
    if (!IsLetterToken(cell) && cell->lead != kTokAns) return EvalErrSyntax(out);
    // Saved first, because NextToken overwrites the cell that holds the name.
    const std::uint8_t name = cell->lead;
    NextToken(cell, readPos);
    if (!MatrixRefByToken(name, out)) return EvalErrDimension(out);
    return 1;
}

// The element cells of a real list as a column.
void CopyColumn(const ArrayOperand& list, std::uint8_t* cells, int column, int columns)
{
    const std::uint8_t* from = ArrayCells(list.handle);
    // Matrix cells lie row by row, so neighbours of one list end up a whole row apart. With 3
    // columns, element 2 of the list for column 1 goes to cell 2 * 3 + 1 = 7 (all counted from 0).
    for (int i = 0; i < list.count; ++i)
        std::memcpy(cells + (i * columns + column) * kElementCellBytes, from + i * kElementCellBytes, kElementCellBytes);
}

} // namespace
} // namespace list_functions

int ReadListArgument(const TokByte** readPos, TokenCell* cell, complex_bcd* out, EvalStacks* stacks,
                     int allowNumber)
{
    using namespace list_functions;
    NextToken(cell, readPos);
    if (cell->lead == kTokOpenBrace) {
        // In this mode ListLiteral yields the single element the graph draws, a plain number,
        // while the callers of this function go on to use a list reference.
        if (SetupGetByte(SETUP_GRAPH_EVAL) & kListElementMode) return EvalErrSyntax(out);
        return ListLiteral(out, readPos, cell, stacks);
    }
    const unsigned code = TokenCellCode(cell);
    // A negative number means that none could be read. It is kept apart from a readable number
    // whose list is missing, so that the two get different errors below.
    int number = -1;
    if (code == kTokList) {
        number = ReadListNumber(readPos, cell, 1);
    } else if (code >= kTokList1 && code <= kTokList6) {
        // The six tokens are consecutive: 0x7F6C - 0x7F6A + 1 gives list 3.
        number = static_cast<int>(code - kTokList1) + 1;
        NextToken(cell, readPos);
    } else if (allowNumber == 1 && (IsDigitToken(cell) || cell->lead == kTokAns)) {
        // ListToMatFunction asks for this form and ListStatFunction does not, so a digit after
        // Max( ends in the Argument ERROR below.
        number = ReadListNumber(readPos, cell, 0);
    } else {
        return EvalErrArgument(out);
    }
    if (number < 0) return EvalErrSyntax(out);
    if (!ListRefByNumber(number, out)) return EvalErrDimension(out);
    return 1;
}

int ListStatFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace list_functions;
    // The function token must be saved now: reading the arguments overwrites the cell.
    const std::uint8_t which = cell->second;
    Temporaries temps;
    complex_bcd first{}, second{};
    if (!ReadList(readPos, cell, &first, stacks, 0, &temps)) return Fail(first, result);
    // The comma alone selects the two-list form. There is no loop, so a third list is never read.
    const bool two = IsCommaToken(cell) != 0;
    if (two && !ReadList(readPos, cell, &second, stacks, 0, &temps)) return Fail(second, result);
    if (!CloseArguments(readPos, cell, result)) return 0;
    // The workers write here and the value is copied to result whether they succeed or not, which
    // is how their error value reaches the caller. The first and second lists are still held at
    // that point.
    complex_bcd value{};
    int ok = 0;
    if (which == kTokMax || which == kTokMin) {
        const int smallest = which == kTokMin ? 1 : 0;
        ok = two ? ListMinMax2(&first, &second, &value, smallest) : ListMinMax(&first, &value, smallest);
    } else if (which == kTokMean) {
        ok = two ? ListMeanWeighted(&first, &second, &value) : ListMean(&first, &value);
    } else {
        ok = two ? ListMedianWeighted(&first, &second, &value) : ListMedian(&first, &value);
    }
    *result = value;
    return ok;
}

int AugmentFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace list_functions;
    Temporaries temps;
    complex_bcd a{}, b{};
    if (!ReadArgument(readPos, cell, &a, stacks, kAnyKind)) return Fail(a, result);
    // Kept before its kind is tested, so that the error returns below release it as well.
    temps.Keep(a);
    if (!IsListOrMatrixValue(&a)) return EvalErrSyntax(result);
    if (!IsCommaToken(cell)) return EvalErrSyntax(result);
    if (!ReadArgument(readPos, cell, &b, stacks, kAnyKind)) return Fail(b, result);
    temps.Keep(b);
    if (!IsListOrMatrixValue(&b)) return EvalErrSyntax(result);
    // Two lists or two matrices can be joined, but not one of each.
    if (ValueKind(&a) != ValueKind(&b)) return EvalErrArgument(result);
    if (!CloseArguments(readPos, cell, result)) return 0;
    complex_bcd value{};
    const int ok = ValueKind(&a) == 3 ? MatrixAugment(&a, &b, &value) : ListAugment(&a, &b, &value);
    *result = value;
    return ok;
}

int ListToMatFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace list_functions;
    Temporaries temps;
    // Snapshots of the lists in argument order, which becomes the column order. They carry handles
    // rather than cell addresses, so the cells can be looked up again after the allocation.
    std::vector<ArrayOperand> columns;
    do {
        complex_bcd list{};
        if (!ReadList(readPos, cell, &list, stacks, 1, &temps)) return Fail(list, result);
        const ArrayOperand op = SnapshotOperand(&list);
        // Each list becomes a column, so its length is the number of rows and falls under the side
        // limit of a matrix.
        if (op.count > kMaxMatrixSide) return EvalErrDimension(result);
        // The first list sets the length. The empty test comes first because front() needs an
        // element.
        if (!columns.empty() && op.count != columns.front().count) return EvalErrDimension(result);
        // The result is built with real cells only, so there is no place for an imaginary half.
        if (op.complexHalf) return EvalErrMath(result);
        // Tested before the list is added: 255 lists fit and the 256th is refused.
        if (static_cast<int>(columns.size()) == kMaxMatrixSide) return EvalErrDimension(result);
        columns.push_back(op);
    } while (IsCommaToken(cell));
    if (!CloseArguments(readPos, cell, result)) return 0;
    // Lists {1,2,3} and {4,5,6} give 3 rows and a width of 2, stored as 1,4,2,5,3,6.
    const int rows = columns.front().count, width = static_cast<int>(columns.size());
    // All lists are checked before memory is taken, so a failure here leaves no new cells to free.
    // An empty list needs no cell address.
    for (const ArrayOperand& op : columns)
        if (OutsideRegions(op) || (op.count > 0 && ArrayCells(op.handle) == nullptr)) return EvalErrMemory(result);
    const McsHandle h = NewCells(rows * width);
    if (h == kNullHandle) return EvalErrMemory(result);
    for (int j = 0; j < width; ++j) CopyColumn(columns[static_cast<std::size_t>(j)], ArrayCells(h), j, width);
    SetMatrixRefCell(result, h, rows, width, false);
    return 1;
}

int MatToListFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace list_functions;
    Temporaries temps;
    complex_bcd matrix{}, index{};
    if (!ReadMatrixArgument(readPos, cell, &matrix, stacks, &temps)) return Fail(matrix, result);
    if (!IsCommaToken(cell)) return EvalErrSyntax(result);
    if (!ReadArgument(readPos, cell, &index, stacks, kRealArg)) return Fail(index, result);
    int column = 0;
    // ValueToIndex may leave an error value in index, and the test below needs the number as it
    // was typed.
    const complex_bcd asRead = index;
    if (!ValueToIndex(&index, &column, 9999)) {
        // A positive integer too large for an index is past every matrix's columns.
        if (ClassifyNumberKind(&asRead) == 3 && IsPositiveReal(&asRead.re)) return EvalErrDimension(result);
        return Fail(index, result);
    }
    const ArrayOperand M = SnapshotOperand(&matrix);
    // The column counts from 1 and may equal the number of columns. The test must come before the
    // cells are addressed, or the offsets below would run into the next row.
    if (column > kMaxMatrixSide || column > M.columns) return EvalErrDimension(result);
    if (!CloseArguments(readPos, cell, result)) return 0;
    const std::uint8_t* from = ArrayCells(M.handle);
    if (from == nullptr) return EvalErrMemory(result);
    // Only the chosen column decides whether the list is complex: a matrix with a complex half
    // still gives a real list when this column has no flagged element. With 3 columns, column 2 of
    // row 1 (from 0) is cell 1 * 3 + 2 - 1 = 4.
    bool complex = false;
    for (int i = 0; i < M.count; ++i)
        if (M.complexHalf && (from[(i * M.columns + column - 1) * kElementCellBytes] & kValueComplexFlag)) complex = true;
    // The count of a matrix operand is its number of rows, hence the length of the list. A complex
    // list has its real cells first and as many imaginary cells behind them.
    const McsHandle h = NewCells(complex ? 2 * M.count : M.count);
    if (h == kNullHandle) return EvalErrMemory(result);
    for (int i = 0; i < M.count; ++i) {
        const complex_bcd e = OperandElement(M, i * M.columns + column - 1, true);
        // The cells are looked up through the handle for each element. Index -1 means that there
        // is no imaginary cell to write.
        StoreElement(ArrayCells(h), i, complex ? M.count + i : -1, e);
    }
    SetListRefCell(result, h, M.count, complex);
    return 1;
}

int DeltaListFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace list_functions;
    Temporaries temps;
    complex_bcd list{};
    NextToken(cell, readPos);
    if (cell->lead == kTokOpenBrace) {
        if (!ListLiteral(&list, readPos, cell, stacks)) return Fail(list, result);
        temps.Keep(list);
    } else {
        // Unlike ReadListArgument, this takes the number without looking for a List token, and a
        // bad one is an Argument ERROR. No closing bracket is read in this function either.
        const int number = ReadListNumber(readPos, cell, 0);
        if (number < 0) return EvalErrArgument(result);
        if (!ListRefByNumber(number, &list)) return EvalErrDimension(result);
    }
    const ArrayOperand L = SnapshotOperand(&list);
    // Differences need a pair of neighbours; n elements give n - 1 results.
    if (L.count < 2) return EvalErrDimension(result);
    if (OutsideRegions(L) || ArrayCells(L.handle) == nullptr) return EvalErrMemory(result);
    const int n = L.count - 1;
    // Whether a difference is complex is known only after it is calculated, so there is room for
    // both halves from the start.
    const McsHandle h = NewCells(2 * n);
    if (h == kNullHandle) return EvalErrMemory(result);
    // Nothing below allocates: the arrays stay where they are.
    const std::uint8_t* cells = ArrayCells(L.handle);
    std::uint8_t* out = ArrayCells(h);
    bool complex = false;
    for (int k = 0; k < n; ++k) {
        complex_bcd a{}, b{}, d{};
        LoadOperandElement(L, cells, k, true, &a);
        LoadOperandElement(L, cells, k + 1, true, &b);
        // The later element minus the earlier one: {1,4,9} gives 4 - 1 = 3 and 9 - 4 = 5.
        ValueDifferenceClean(&b, &a, &d, kComplexMode);
        if (ValueErrorCode(&d) != 0) {
            // The new cells are not among the temporaries, so they must be freed here before the
            // error is handed on.
            FreeCells(h);
            *result = d;
            return 0;
        }
        if (ValueIsComplex(&d) == 1) complex = true;
        // The imaginary cell is written for real differences too, so that a complex one found
        // later needs no filling in of the earlier cells.
        StoreElement(out, k, n + k, d);
    }
    // The imaginary cells are the second half, so an all-real result just drops them by shrinking
    // to the first n cells.
    const McsHandle fitted = complex ? h : ResizeCells(h, n);
    if (fitted == kNullHandle) return EvalErrMemory(result);
    SetListRefCell(result, fitted, n, complex);
    return 1;
}
