// A stored list or matrix becomes an operand only as a copy, so that the
// evaluator may free or reuse every array it holds; element access reads the
// stored cells directly.
#include "calcsys/eval/StoredArrayOperands.h"

#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/LetterOperands.h"
#include "calcsys/eval/NumberReading.h"
#include "calcsys/eval/GraphListElement.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/eval/OperationDispatch.h"

#include <cstring>

namespace stored_array_operands {
namespace {

constexpr unsigned kTokList = 0x7F51;
constexpr unsigned kTokList1 = 0x7F6A;
constexpr std::uint8_t kTokAns = 0xC0;
constexpr std::uint8_t kTokOpenSquare = '[';
constexpr std::uint8_t kTokCloseSquare = ']';
constexpr int kMaxListNumber = 26;
// Upper limits for the typed index only. The array's own size is checked afterwards, in
// ListElementAt and MatrixElementAt.
constexpr int kMaxListIndex = 999;
constexpr int kMaxMatrixIndex = 255;
constexpr int kCellBytes = 12;
constexpr std::uint32_t kIndexFlags = 0x8100; // real scalar, as a decimal

// Element k (from 0): the real cell and, for a complex element of a wide
// array, its imaginary cell. A real array's element is real whatever flag its
// cell carries.
void ElementAt(const complex_bcd* ref, int k, complex_bcd* out)
{
    const ArrayOperand array = SnapshotOperand(ref);
    const std::uint8_t* cells = ArrayCells(array.handle);
    // Cleared before the handle is resolved, so an array without cells gives an all-zero cell
    // instead of whatever out held before.
    std::memset(out, 0, sizeof *out);
    if (cells == nullptr) return;
    LoadOperandElement(array, cells, k, true, out);
    // Masks out just the flag bit and keeps the rest of the byte.
    if (!array.complexHalf) out->re.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
}

// An index expression after '[': its value must be followed by ']' (read
// over), by ',' when more follow, or by an expression end.
int ReadIndex(const TokByte** readPos, TokenCell* cell, complex_bcd* result, EvalStacks* stacks, std::uint32_t level,
              int maximum, int* index)
{
    // Steps over the token in the cell, '[' for a first index and ',' for a matrix column, which
    // is why one function serves both.
    NextToken(cell, readPos);
    // The token that ended the expression stays in the cell, where the caller looks for a comma or
    // ']'.
    if (!EvalExprCore(readPos, cell, result, stacks, kIndexFlags | level)) return 0;
    return ValueToIndex(result, index, maximum);
}

// The cell runs one token ahead, so the byte at the position is the one after '['. A second '['
// there means that no index follows: in List 1[[ the list is taken whole and the '[' stays in the
// cell.
bool ElementFollows(const TokByte* const* readPos, const TokenCell* cell)
{
    return cell->lead == kTokOpenSquare && **readPos != kTokOpenSquare;
}

// Both ways leave the token after the list's name in the cell. The codes of List1 to List6 are
// consecutive, so 0x7F6C gives 0x7F6C - 0x7F6A + 1 = 3. The caller must pass a list token, since
// other codes are not refused here.
int ListNumberOf(const TokByte** readPos, TokenCell* cell)
{
    const unsigned code = TokenCellCode(cell);
    if (code == kTokList) return ReadListNumber(readPos, cell, 1);
    NextToken(cell, readPos);
    return static_cast<int>(code - kTokList1) + 1;
}

int ListElementOperand(int number, const TokByte** readPos, TokenCell* cell, complex_bcd* result, EvalStacks* stacks)
{
    int index = 0;
    // The index is evaluated into result, which serves as scratch space. The list is looked up
    // only afterwards, into a cell of its own, so the reference describes the list as it is once
    // the index expression has run.
    if (!ReadIndex(readPos, cell, result, stacks, kEvalOpenLevel1, kMaxListIndex, &index)) return 0;
    if (!ReadOverClosing(readPos, cell, result, kTokCloseSquare)) return 0;
    complex_bcd list{};
    // A missing list and an index beyond its end give the same error; the element is read only
    // when the reference was found.
    if (!ListRefByNumber(number, &list) || !ListElementAt(index, &list, result)) return EvalErrDimension(result);
    return 1;
}

// Uses the shared GraphListElementIndex, counted from 1, which must be set before the evaluation
// starts. An index outside the list is a dimension error, and a complex element is a math error.
int GraphListElement(const complex_bcd* list, complex_bcd* result)
{
    if (!ListElementAt(GraphListElementIndex, list, result)) return EvalErrDimension(result);
    if (ValueIsComplex(result) == 1) return EvalErrMath(result);
    return 1;
}

int MatElementOperand(std::uint8_t name, const TokByte** readPos, TokenCell* cell, complex_bcd* result,
                      EvalStacks* stacks)
{
    int row = 0, column = 0;
    if (!ReadIndex(readPos, cell, result, stacks, kEvalOpenLevel2, kMaxMatrixIndex, &row)) return 0;
    // The comma must still be in the cell here, because the next ReadIndex steps over it to reach
    // the column.
    if (!IsCommaToken(cell)) return EvalErrSyntax(result);
    if (!ReadIndex(readPos, cell, result, stacks, kEvalOpenLevel2, kMaxMatrixIndex, &column)) return 0;
    if (!ReadOverClosing(readPos, cell, result, kTokCloseSquare)) return 0;
    complex_bcd matrix{};
    if (!MatrixRefByToken(name, &matrix) || !MatrixElementAt(row, column, &matrix, result))
        return EvalErrDimension(result);
    return 1;
}

} // namespace
} // namespace stored_array_operands

// Accepting an expression end lets a line finish without the bracket: List 1[2 reads the same
// element as List 1[2].
int ReadOverClosing(const TokByte** readPos, TokenCell* cell, complex_bcd* result, std::uint8_t closing)
{
    if (cell->lead == closing) {
        NextToken(cell, readPos);
        return 1;
    }
    return IsExprEndToken(cell) ? 1 : EvalErrSyntax(result);
}

// Takes at most two digits: 123 gives 12 and leaves 3 in the cell. A first token that is neither
// Ans nor 1-9 gives -1 and is not read over, while 27 gives -1 with both digits already consumed.
int ReadListNumber(const TokByte** readPos, TokenCell* cell, int readFirst)
{
    if (readFirst == 1) NextToken(cell, readPos);
    if (cell->lead == stored_array_operands::kTokAns) {
        NextToken(cell, readPos);
        return 0;
    }
    if (!IsNonzeroDigitToken(cell)) return -1;
    int n = cell->lead - '0';
    NextToken(cell, readPos);
    if (IsDigitToken(cell)) {
        n = n * 10 + (cell->lead - '0');
        NextToken(cell, readPos);
    }
    return n <= stored_array_operands::kMaxListNumber ? n : -1;
}

int ListElementAt(int index, const complex_bcd* list, complex_bcd* out)
{
    const int n = RefCellCount(&list->re);
    // The index counts from 1 and ElementAt from 0. When the index is out of range, out is left
    // untouched.
    if (index < 1 || index > n) return 0;
    stored_array_operands::ElementAt(list, index - 1, out);
    return 1;
}

int MatrixElementAt(int row, int column, const complex_bcd* matrix, complex_bcd* out)
{
    const int rows = RefCellCount(&matrix->re), columns = RefCellColumns(&matrix->re);
    if (row < 1 || row > rows || column < 1 || column > columns) return 0;
    // Cells lie row by row: row 2, column 3 of a matrix with 4 columns is element (2 - 1) * 4 + (3
    // - 1) = 6, counted from 0.
    stored_array_operands::ElementAt(matrix, (row - 1) * columns + (column - 1), out);
    return 1;
}

void SetListRefCell(complex_bcd* cell, McsHandle handle, int count, bool complex)
{
    // MakeListRef takes the flag the other way round: 1 for real, 0 for complex. SetMatrixRefCell
    // turns it in the same way.
    MakeListRef(cell, handle, count, complex ? 0 : 1);
}

void SetMatrixRefCell(complex_bcd* cell, McsHandle handle, int rows, int columns, bool complex)
{
    MakeMatrixRef(cell, handle, rows, columns, complex ? 0 : 1);
}

int CopyArrayToTemp(const complex_bcd* reference, complex_bcd* result)
{
    const ArrayOperand op = SnapshotOperand(reference);
    // A complex array has a second, imaginary cell for each element, so a complex list of 3 takes
    // 6 cells, or 72 bytes.
    const int cells = op.Elements() * (op.complexHalf ? 2 : 1);
    const McsHandle copy = NewCells(cells);
    // Resolved after NewCells, so that the pointer is still right should the allocation move
    // blocks in the handle heap.
    const std::uint8_t* from = ArrayCells(op.handle);
    // An empty array may have no source cells and still succeeds. On failure the new buffer is
    // freed before the error value is set, so nothing is left allocated.
    if (copy == kNullHandle || (from == nullptr && cells > 0)) {
        FreeCells(copy);
        return EvalErrMemory(result);
    }
    if (cells > 0) std::memcpy(ArrayCells(copy), from, static_cast<std::size_t>(cells) * stored_array_operands::kCellBytes);
    if (op.isMatrix)
        SetMatrixRefCell(result, copy, op.count, op.columns, op.complexHalf);
    else
        SetListRefCell(result, copy, op.count, op.complexHalf);
    return 1;
}

int ListOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    const int number = stored_array_operands::ListNumberOf(readPos, cell);
    if (number < 0) return EvalErrSyntax(result);
    // Tested before the list is looked up as a whole, so an explicit index is honoured even when
    // kListElementMode is set.
    if (stored_array_operands::ElementFollows(readPos, cell)) return stored_array_operands::ListElementOperand(number, readPos, cell, result, stacks);
    complex_bcd list{};
    if (!ListRefByNumber(number, &list)) return EvalErrDimension(result);
    // In this mode a whole list stands for one element, and no temporary copy is made.
    if (SetupGetByte(SETUP_GRAPH_EVAL) & kListElementMode) return stored_array_operands::GraphListElement(&list, result);
    return CopyArrayToTemp(&list, result);
}

int MatOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    NextToken(cell, readPos);
    if (!IsLetterToken(cell) && cell->lead != stored_array_operands::kTokAns) return EvalErrSyntax(result);
    // Saved before the next token overwrites the cell; the name is needed for the lookup in both
    // the element and the whole-matrix case.
    const std::uint8_t name = cell->lead;
    NextToken(cell, readPos);
    if (stored_array_operands::ElementFollows(readPos, cell)) return stored_array_operands::MatElementOperand(name, readPos, cell, result, stacks);
    complex_bcd matrix{};
    if (!MatrixRefByToken(name, &matrix)) return EvalErrDimension(result);
    return CopyArrayToTemp(&matrix, result);
}
