// The assignment arrow: the target table, letters and letter ranges, lists
// and matrices (whole, by element and by size), and the answer storage.
#include "calcsys/eval/Assignment.h"

#include "calcsys/eval/AssignmentTargets.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/OperandParsing.h"
#include "calcsys/eval/StatementClasses.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/eval/OperationDispatch.h"

namespace assignment {
namespace {

constexpr std::uint8_t kTokAns = 0xC0;
constexpr std::uint8_t kTokR = 0xCD;
constexpr std::uint8_t kTokTheta = 0xCE;
constexpr std::uint8_t kTokRange = 0x7E;  // '~' between two letters
constexpr unsigned kTokMat = 0x7F40;
constexpr unsigned kTokDim = 0x7F46;
constexpr unsigned kTokList = 0x7F51;
constexpr unsigned kTokList1 = 0x7F6A;
constexpr unsigned kTokList6 = 0x7F6F;
constexpr int kMaxMatrixSide = 255;
constexpr int kMaxListIndex = 999;

// The data of a list or matrix value went into main memory (or was freed):
// the cell no longer owns it.
void Forget(complex_bcd* value) { *value = complex_bcd{}; }

int Fail(unsigned code, complex_bcd* value) { return SetErrorValue(static_cast<int>(code), value); }

void ReadOverClosingBracket(const TokByte** readPos, TokenCell* cell)
{
    if (TokenCellCode(cell) == ']') NextToken(cell, readPos);
}

// 'A'-'Z', r or theta; with '~' a range of letters gets the value.
int AssignLetter(const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    const std::uint8_t first = cell->lead;
    if (IsArrayValue(value)) return Refuse(kErrSyntax, value);
    if (**readPos != kTokRange) {
        AlphaSet(first, value);
        NextToken(cell, readPos);
        return 1;
    }
    if (first == kTokR || first == kTokTheta) return Fail(kErrSyntax, value);
    NextToken(cell, readPos);  // '~'
    NextToken(cell, readPos);
    if (!IsLetterToken(cell) || cell->lead < first) return Fail(kErrSyntax, value);
    for (unsigned letter = first; letter <= cell->lead; ++letter) AlphaSet(letter, value);
    NextToken(cell, readPos);
    return 1;
}

// [row, column] of matrix n; the cell holds the token after the letter.
int AssignMatrixElement(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int n)
{
    if (IsArrayValue(value)) return Refuse(kErrArgument, value);
    if (ValueIsComplex(value) == 1) return Refuse(kErrMath, value);
    const complex_bcd element = *value;
    int row = 0, column = 0;
    if (!ExpectBracket(readPos, cell, value, 1) || !EvalIntArgument(readPos, cell, value, &row, kMaxMatrixSide) ||
        !ExpectComma(cell, value, 1) || !EvalIntArgument(readPos, cell, value, &column, kMaxMatrixSide) ||
        !ExpectBracket(readPos, cell, value, 0))
        return 0;
    if (MatSetElement(n, row, column, &element) != 0) return Fail(kErrDimension, value);
    ReadOverClosingBracket(readPos, cell);
    *value = element;
    return 1;
}

int AssignMatrix(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                 std::uint32_t* answerNumber)
{
    NextToken(cell, readPos);
    if (!IsLetterToken(cell)) return Fail(kErrSyntax, value);
    const int n = cell->lead - 'A' + 1;
    *answerNumber = static_cast<std::uint32_t>(n);
    const int statementClass = GetStatementClass(readPos);
    NextToken(cell, readPos);
    switch (statementClass) {
    case kClassExpression: return AssignMatrixElement(readPos, cell, value, n);
    case kClassNewline:
    case kClassSeparator:
    case kClassEnd: {
        if (ValueKind(value) != 3) return Refuse(kErrSyntax, value);
        const int rows = RefCellCount(&value->re), columns = RefCellColumns(&value->re);
        if (rows < 1 || rows > kMaxMatrixSide || columns < 1 || columns > kMaxMatrixSide)
            return Refuse(kErrArgument, value);
        state->outputMode = kRunOutputMatrix;
        return StoreMatrixAnswer(value, answerNumber);
    }
    default: return Fail(kErrSyntax, value);
    }
}

// {rows, columns}->Dim Mat X: a zero matrix, the value becomes a reference to it.
int AssignMatrixSize(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state)
{
    if (ValueKind(value) != 2) return Refuse(kErrSyntax, value);
    if (RefCellCount(&value->re) != 2) return Refuse(kErrArgument, value);
    complex_bcd first{}, second{};
    if (!ListElementAt(1, value, &first) || !ListElementAt(2, value, &second)) return Fail(kErrMemory, value);
    std::uint16_t rows = 0, columns = 0;
    if (!ValueToSmallInt(&first, &rows, kMaxMatrixSide) || !ValueToSmallInt(&second, &columns, kMaxMatrixSide))
        return Refuse(kErrArgument, value);
    FreeTempValue(&value->re);
    Forget(value);
    NextToken(cell, readPos);
    if (!IsLetterToken(cell)) return Fail(kErrSyntax, value);
    const std::uint8_t letter = cell->lead;
    const int n = letter - 'A' + 1;
    if (MatCreateReplace(n, rows, columns) != 0) return Fail(kErrMemory, value);
    if (!MatrixRefByToken(letter, value)) return 0;
    value->re.b[1] = static_cast<std::uint8_t>(n);
    state->outputMode = kRunOutputMatrix;
    NextToken(cell, readPos);
    return 1;
}

// count->Dim List n: a list of that many zeros.
int AssignListSize(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state)
{
    if (IsArrayValue(value)) return Refuse(kErrSyntax, value);
    std::uint16_t count = 0;
    if (!ValueToSmallInt(value, &count, kListMaxElements)) return Refuse(kErrArgument, value);
    int n = 0;
    if (!ParseListNumber(readPos, cell, value, &n)) return 0;
    if (ListCreateReplace(0, n, count) != 0) {
        UngetToken(cell, readPos, state->statementStart);
        return Fail(kErrMemory, value);
    }
    InvalidateGraphScreen(1);
    return 1;
}

int AssignSize(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
               std::uint32_t*)
{
    state->outputMode = kRunOutputText;
    NextToken(cell, readPos);
    const unsigned code = TokenCellCode(cell);
    if (code == kTokMat) return AssignMatrixSize(readPos, cell, value, state);
    if (IsListNumberToken(code)) return AssignListSize(readPos, cell, value, state);
    return Fail(kErrSyntax, value);
}

// A whole list value stored as list n.
int AssignWholeList(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state, int n)
{
    if (ValueKind(value) != 2) {
        UngetToken(cell, readPos, state->statementStart);
        return Refuse(kErrSyntax, value);
    }
    if (ListAssign(0, n, &value->re) != 0) {
        Forget(value);
        UngetToken(cell, readPos, state->statementStart);
        return Fail(kErrMemory, value);
    }
    state->outputMode = kRunOutputText;
    InvalidateGraphScreen(1);
    return 1;
}

// Index 1 of a missing list makes a one-element list, deleted again when the
// element cannot be set; a list item with no elements (kept for its
// sub-name) takes the element as its first and keeps the sub-name.
bool StoreFirstElement(int n, const complex_bcd* element)
{
    if (ListCreate(0, n, 1) != 0) return ListSetElement(0, n, 1, element) == 0;
    if (ListSetElement(0, n, 1, element) == 0) return true;
    ListDelete(0, n);
    return false;
}

// [index] of list n: an index one past the end appends; a missing or empty
// list takes index 1 only.
int AssignListElement(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int n)
{
    if (IsArrayValue(value)) return Refuse(kErrArgument, value);
    const complex_bcd element = *value;
    int index = 0;
    if (!ExpectBracket(readPos, cell, value, 1) || !EvalIntArgument(readPos, cell, value, &index, kMaxListIndex) ||
        !ExpectBracket(readPos, cell, value, 0))
        return 0;
    const int count = ListGetSize(0, n);
    if (count > 0) {
        if (index > count + 1) return Fail(kErrDimension, value);
        if (ListSetElement(0, n, index, &element) != 0) return Fail(kErrMemory, value);
    } else {
        if (index != 1) return Fail(kErrDimension, value);
        if (!StoreFirstElement(n, &element)) return Fail(kErrMemory, value);
    }
    ReadOverClosingBracket(readPos, cell);
    *value = element;
    InvalidateGraphScreen(1);
    return 1;
}

int AssignList(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
               std::uint32_t* answerNumber)
{
    int n = 0;
    if (!ParseListNumber(readPos, cell, value, &n)) return 0;
    *answerNumber = static_cast<std::uint32_t>(n);
    if (IsStatementEnd(cell)) return AssignWholeList(readPos, cell, value, state, n);
    return AssignListElement(readPos, cell, value, n);
}

// The two-byte targets by code range.
struct TargetRow {
    unsigned first;
    unsigned last;
    TargetHandler handler;
};

const TargetRow kTargets[] = {
    {0x7F00, 0x7F02, AssignWindowField},     // Xmin, Xmax, Xscl
    {0x7F04, 0x7F06, AssignWindowField},     // Ymin, Ymax, Yscl
    {0x7F08, 0x7F0A, AssignWindowField},     // Tθmin, Tθmax, Tθptch
    {0x7F0B, 0x7F0C, AssignZoomFactor},      // Xfct, Yfct
    {0x7F0D, 0x7F0F, AssignDynaRange},       // D Start, D End, D pitch
    {0x7F10, 0x7F12, AssignWindowField},     // the right window's fields
    {0x7F14, 0x7F16, AssignWindowField},
    {0x7F18, 0x7F1A, AssignWindowField},
    {kTokMat, kTokMat, AssignMatrix},
    {kTokDim, kTokDim, AssignSize},
    {kTokList, kTokList, AssignList},
    {kTokList1, kTokList6, AssignList},
    {0x7F91, 0x7F93, AssignTableRange},      // F Start, F End, F pitch
    {0x7F95, 0x7F96, AssignRecurRange},      // R Start, R End
    {0x7F97, 0x7F98, AssignHistogramRange},  // H Start, H pitch
    {0x7FA4, 0x7FA6, AssignRecurRange},      // a0, a1, a2
    {0x7FAA, 0x7FAE, AssignRecurRange},      // b0, b1, b2, anStart, bnStart
    {0xF900, 0xF9FF, AssignF9Target},
};

} // namespace

int Refuse(unsigned code, complex_bcd* value)
{
    SetErrorValue(static_cast<int>(code), value);
    return -1;
}

bool TakeReal(complex_bcd* value) { return ToRealOperand(value, 1) == 1; }

} // namespace assignment

int AssignCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                  std::uint32_t* answerNumber)
{
    NextToken(cell, readPos);
    const unsigned code = TokenCellCode(cell);
    if (!TokIsLeadByte(cell->lead)) {
        if (IsLetterToken(cell) || code == assignment::kTokR || code == assignment::kTokTheta) return assignment::AssignLetter(readPos, cell, value);
        return assignment::Fail(kErrSyntax, value);
    }
    for (const assignment::TargetRow& row : assignment::kTargets)
        if (code >= row.first && code <= row.last) return row.handler(readPos, cell, value, state, answerNumber);
    return assignment::Fail(kErrSyntax, value);
}

int StoreAnswer(complex_bcd* value, std::uint32_t* answerNumber)
{
    const int n = static_cast<int>(*answerNumber);
    switch (ValueKind(value)) {
    case 2:
        if (ListAssign(0, n, &value->re) != 0) {
            assignment::Forget(value);
            return assignment::Fail(kErrMemory, value);
        }
        // The data now belongs to the stored list: the cell names that list,
        // so that nothing frees the adopted buffer through it.
        if (!ListRefByFileAndNumber(0, n, value)) assignment::Forget(value);
        return 1;
    case 3: return StoreMatrixAnswer(value, answerNumber);
    default: AlphaSet(assignment::kTokAns, value); return 1;
    }
}

// The new item must fit before matrix n is deleted, so that a failed store
// leaves matrix n as it was.
int StoreMatrixAnswer(complex_bcd* value, std::uint32_t* number)
{
    const int n = static_cast<int>(*number);
    if (MemoryRegionOf(RefCellHandle(&value->re)) != 0) {
        // Data held in main memory (a stored matrix) moves when items are
        // deleted and created: store a copy of it.
        complex_bcd copy{};
        if (!CopyArrayToTemp(value, &copy)) return assignment::Fail(kErrMemory, value);
        *value = copy;
    }
    const McsHandle handle = RefCellHandle(&value->re);
    const int rows = RefCellCount(&value->re), columns = RefCellColumns(&value->re);
    const bool complex = (value->re.b[0] & kValueComplexFlag) != 0;
    const std::uint64_t cells = std::uint64_t(rows) * std::uint64_t(columns) * (complex ? 2 : 1);
    const std::uint32_t blockSize = HandleHeapSize(handle);
    if (blockSize < cells * kCellSize) return assignment::Fail(kErrMemory, value);
    char name[16] = {};
    MatItemName(n, name);
    // Every item takes a directory entry besides its bytes: deleting matrix n
    // gives back both, and a new item needs both.
    std::uint32_t total = 0, used = 0, free = 0;
    if (McsMemoryInfo(&total, &used, &free) != MCS_OK) return assignment::Fail(kErrMemory, value);
    std::uint64_t room = free;
    std::uint32_t oldSize = 0;
    if (McsSelectByKind(MCS_KIND_MATRIX, name, &oldSize) == MCS_OK)
        room += std::uint64_t(oldSize) + kMcsItemEntrySize;
    const std::uint64_t itemSize = (std::uint64_t(kMatListHeaderSize) + blockSize + 3) / 4 * 4;
    if (room < itemSize + kMcsItemEntrySize) return assignment::Fail(kErrMemory, value);
    MatrixItem header;
    MatHeaderInit(&header, rows, columns);
    MatDelete(n);
    const McsErrorCode rc = McsStoreHandle(MCS_KIND_MATRIX, name, handle, kMatListHeaderSize, &header);
    assignment::Forget(value);  // the block was taken over or freed
    if (rc != MCS_OK) return assignment::Fail(kErrMemory, value);
    if (!MatrixRefByNumber(n, value)) return 0;
    value->re.b[1] = static_cast<std::uint8_t>(n);
    return 1;
}
