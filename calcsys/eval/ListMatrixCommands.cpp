// The row operations and fills write into items of main memory, which move
// whenever an item grows or shrinks: references are taken only once an item
// has its final form.
#include "calcsys/eval/ListMatrixCommands.h"

#include "calcsys/eval/LineDocAnswers.h"
#include "calcsys/eval/Assignment.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/EvalStacks.h"
#include "calcsys/eval/OperandParsing.h"
#include "calcsys/eval/apps/MatrixRowOps.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ListCommands.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/numbers/linalg/ListSort.h"

#include <cstring>

namespace list_matrix_commands {
namespace {

constexpr unsigned kTokRowScale = 0x7F42;
constexpr unsigned kTokRowScaleAdd = 0x7F43;
constexpr unsigned kTokRowAdd = 0x7F44;
constexpr unsigned kTokRowSwap = 0x7F45;
constexpr unsigned kTokFill = 0x7F47;
constexpr unsigned kTokSortA = 0xF7B0;
constexpr unsigned kTokSortD = 0xF7B1;
constexpr unsigned kTokMat = 0x7F40;
constexpr std::uint8_t kTokAns = 0xC0;
constexpr int kMaxRow = 255;
constexpr int kMaxSortLists = 6;
constexpr int kBracketReadOver = 2;

// Clears the whole value cell first, so that nothing of an operand evaluated into it stays beside
// the error. It answers 0 so that callers can return it directly.
int Fail(unsigned code, complex_bcd* value)
{
    std::memset(value, 0, sizeof *value);
    MakeErrorResult(code, value);
    return 0;
}

// A worker's code: 0 goes on, anything else is the error.
int Code(int code, complex_bcd* value) { return code == 0 ? 1 : Fail(static_cast<unsigned>(code), value); }

// [Mat] letter or Ans; the cell ends on the token after it. The letter into
// *letter (0xC0 for Mat Ans).
int MatrixOperand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, std::uint32_t* answerNumber,
                  int* letter)
{
    // The look ahead works on copies. Without a Mat token the position and cell stay untouched,
    // and ParseLetterOrAns still finds the name as its next token.
    const TokByte* p = *readPos;
    TokenCell peek = *cell;
    NextToken(&peek, &p);
    if (TokenCellCode(&peek) == kTokMat) {
        *readPos = p;
        *cell = peek;
    }
    const int name = ParseLetterOrAns(readPos, cell, value);
    if (name == 0) return 0;
    if (name == kTokAns) {
        if (SetupGetByte(SETUP_EVAL_STATE) & kEvalDocumentLine) {
            // Mat Ans is the last matrix result above the line: store it first.
            complex_bcd last{};
            // The row operations are given only a letter, so the matrix has to be in Mat Ans
            // before they run. DocStoreAnswer copies cells that belong to a document line, so the
            // row operation changes the copy and not the result shown above.
            if (!FindLastMatrixAnswer(&last) || !DocStoreAnswer(&last)) return Fail(kErrMemory, value);
        }
        *answerNumber = 0;
    } else {
        *answerNumber = static_cast<std::uint32_t>(name - '@');
    }
    *letter = name;
    NextToken(cell, readPos);
    return 1;
}

// The cell is const here: the comma stays the current token, and the operand reader that follows
// moves on from it.
int Comma(const TokenCell* cell, complex_bcd* value) { return ExpectComma(cell, value, 1); }

int Row(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* row)
{
    return EvalIntArgument(readPos, cell, value, row, kMaxRow);
}

// *Row k, Mat X, m and *Row+ k, Mat X, m, n.
int RowScale(unsigned code, const TokByte** readPos, TokenCell* cell, complex_bcd* value,
             std::uint32_t* answerNumber)
{
    if (!EvalRealExpression(readPos, cell, value, 0)) return 0;
    // Copied out because value is also the working and error cell of the operand readers below.
    const complex_bcd k = *value;
    if (!Comma(cell, value)) return 0;
    int letter = 0, m = 0, n = 0;
    if (!MatrixOperand(readPos, cell, value, answerNumber, &letter)) return 0;
    if (!Comma(cell, value) || !Row(readPos, cell, value, &m)) return 0;
    // *Row has no second row number, so it is carried out here; *Row+ goes on to read n.
    if (code == kTokRowScale) return Code(MatRowScale(letter, &k, m), value);
    if (!Comma(cell, value) || !Row(readPos, cell, value, &n)) return 0;
    return Code(MatRowScaleAdd(letter, &k, m, n), value);
}

// Row+ Mat X, m, n and Swap Mat X, m, n.
int RowPair(unsigned code, const TokByte** readPos, TokenCell* cell, complex_bcd* value,
            std::uint32_t* answerNumber)
{
    int letter = 0, m = 0, n = 0;
    if (!MatrixOperand(readPos, cell, value, answerNumber, &letter)) return 0;
    if (!Comma(cell, value) || !Row(readPos, cell, value, &m)) return 0;
    if (!Comma(cell, value) || !Row(readPos, cell, value, &n)) return 0;
    // MatRowAdd is given n before m, while the swap below gets m before n. Keep the orders apart
    // when changing either call.
    if (code == kTokRowAdd) return Code(MatRowAdd(letter, n, m), value);
    return Code(MatRowSwap(letter, m, n), value);
}

int FillList(const complex_bcd& fill, const TokByte** readPos, TokenCell* cell, complex_bcd* value,
             std::uint32_t* answerNumber)
{
    int n = 0;
    if (!ParseListNumberLoose(readPos, cell, value, &n)) return 0;
    complex_bcd list{};
    // This first reference only shows that the list exists and whether it is complex. It must not
    // be used for the fill, because the steps below can change the item's size.
    if (!ListRefByNumber(n, &list)) return Fail(kErrDimension, value);
    const bool complexValue = ValueIsComplex(&fill) == 1;
    // The list has to match the kind of the fill value. A real value drops the imaginary half; for
    // a complex value, element 1 is stored first so that the item takes its complex form before
    // the rest is filled.
    if (!complexValue && ValueIsComplex(&list.re) == 1) {
        if (ListCutImaginary(0, n) != 0) return Fail(kErrMemory, value);
    } else if (complexValue && ListSetElement(0, n, 1, &fill) != 0) {
        return Fail(kErrMemory, value);
    }
    // The item has its final form: only now is its reference taken.
    if (!ListRefByNumber(n, &list) || !ListFill(&fill, &list)) return Fail(kErrMemory, value);
    InvalidateGraphScreen(1);
    *answerNumber = static_cast<std::uint32_t>(n);
    return 1;
}

int FillMatrix(const complex_bcd& fill, const TokByte** readPos, TokenCell* cell, complex_bcd* value,
               std::uint32_t* answerNumber)
{
    // Fill( writes only real values into a matrix. For the two-byte Mat token 0x7F40 the position
    // goes back by 2.
    if (ValueIsComplex(&fill) == 1) {
        // The error is shown on the Mat token, so the read position goes back in front of it.
        *readPos -= TokIsLeadByte(cell->lead) != 0 ? 2 : 1;
        return Fail(kErrMath, value);
    }
    NextToken(cell, readPos);
    // Only a letter is accepted here, not Ans as in MatrixOperand.
    if (!IsLetterToken(cell)) return Fail(kErrArgument, value);
    // 'A' follows '@' directly, so A is matrix 1 and C is matrix 3.
    const int n = cell->lead - '@';
    complex_bcd matrix{};
    if (!MatrixRefByNumber(n, &matrix)) return Fail(kErrDimension, value);
    // A real fill makes the imaginary half useless. Cutting it can move the item, which is why the
    // reference is taken again on the next line.
    if (ValueIsComplex(&matrix.re) == 1 && MatCutImaginary(n) != 0) return Fail(kErrMemory, value);
    if (!MatrixRefByNumber(n, &matrix) || !MatrixFill(&fill, &matrix)) return Fail(kErrMemory, value);
    *answerNumber = static_cast<std::uint32_t>(n);
    // Moves past the letter so that the bracket check in Fill sees the token behind the operand.
    NextToken(cell, readPos);
    return 1;
}

int Fill(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* flag, std::uint32_t* answerNumber)
{
    if (!EvalRealExpression(readPos, cell, value, 1)) return 0;
    const complex_bcd fill = *value;
    if (!Comma(cell, value)) return 0;
    NextToken(cell, readPos);
    // The token after the comma decides between matrix and list. The flag is set before the work
    // starts, so it names the kind even when the fill fails.
    if (TokenCellCode(cell) == kTokMat) {
        *flag = kWorkedOnMatrix;
        if (!FillMatrix(fill, readPos, cell, value, answerNumber)) return 0;
    } else {
        *flag = kWorkedOnList;
        if (!FillList(fill, readPos, cell, value, answerNumber)) return 0;
    }
    return ExpectBracket(readPos, cell, value, kBracketReadOver);
}

// Everything is read and checked up to the end of the statement before any list is reordered, so
// an error in the text leaves the lists as they were. The number reported is that of the first
// list.
int Sort(unsigned code, const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* flag,
         std::uint32_t* answerNumber)
{
    complex_bcd lists[kMaxSortLists]{};
    int numbers[kMaxSortLists]{};
    int count = 0, size = 0;
    do {
        // Tested at the top of the loop, before the arrays are written: a seventh list is a Syntax
        // ERROR.
        if (count == kMaxSortLists) return Fail(kErrSyntax, value);
        NextToken(cell, readPos);
        int n = 0;
        if (!ParseListNumber(readPos, cell, value, &n)) return 0;
        const int elements = ListGetSize(0, n);
        // The first list must not be empty and sets the size for the others: sizes 5, 5 and 4 fail
        // at the third list.
        if (count == 0 ? elements == 0 : elements != size) return Fail(kErrDimension, value);
        size = elements;
        // A list named twice would put two references to the same cells into one sort.
        for (int k = 0; k < count; ++k)
            if (numbers[k] == n) return Fail(kErrDimension, value);
        // On failure the list's cell holds the error value, which is handed on unchanged.
        if (!ListRefByNumber(n, &lists[count])) {
            *value = lists[count];
            return 0;
        }
        numbers[count++] = n;
    } while (IsCommaToken(cell));
    if (!ExpectBracket(readPos, cell, value, kBracketReadOver)) return 0;
    if (!IsStatementEnd(cell)) return Fail(kErrSyntax, value);
    // The sorts take pointers to reference cells. These point into the local array lists, which
    // outlives the call.
    RefCell* refs[kMaxSortLists];
    for (int k = 0; k < count; ++k) refs[k] = reinterpret_cast<RefCell*>(&lists[k].re);
    const int rc = code == kTokSortA ? SortLists(count, refs) : SortListsDescending(count, refs);
    *flag = kWorkedOnList;
    *answerNumber = static_cast<std::uint32_t>(numbers[0]);
    return Code(rc, value);
}

} // namespace
} // namespace list_matrix_commands

int ListMatrixCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* flag,
                      std::uint32_t* answerNumber)
{
    using namespace list_matrix_commands;
    // Taken before any operand is read, since the readers overwrite the cell. The matrix flag set
    // next is right for the row operations; Fill and Sort set their own.
    const unsigned code = TokenCellCode(cell);
    *flag = kWorkedOnMatrix;
    switch (code) {
    case kTokRowScale:
    case kTokRowScaleAdd: return RowScale(code, readPos, cell, value, answerNumber);
    case kTokRowAdd:
    case kTokRowSwap: return RowPair(code, readPos, cell, value, answerNumber);
    case kTokFill: return Fill(readPos, cell, value, flag, answerNumber);
    case kTokSortA:
    case kTokSortD: return Sort(code, readPos, cell, value, flag, answerNumber);
    default: return Fail(kErrSyntax, value);
    }
}
