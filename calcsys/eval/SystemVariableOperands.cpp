// The scalar system variables: V-Window fields, zoom factors, the
// dynamic-graph and table ranges, the recursion ranges and working terms, the
// finance variables and Getkey. The list and matrix ones are in
// SystemVariableArrays.cpp.
#include "calcsys/eval/SystemVariableOperands.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/memory/DynaCond.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/KeyQueue.h"

namespace {

// A variable's token (one byte, or lead * 256 + second byte) and what it
// selects: a field number or a read code.
struct VariableToken {
    unsigned token;
    int field;
};

// Fields of VWIN: Xmin 0, Xmax 1, Xscl 2, Xdot 3, Ymin 4, Ymax 5, Yscl 6,
// T-theta min 7, max 8, pitch 9.
constexpr VariableToken kViewWindowTokens[] = {
    {0x7F00, 0}, {0x7F01, 1}, {0x7F02, 2}, {0xF921, 3}, {0x7F04, 4},
    {0x7F05, 5}, {0x7F06, 6}, {0x7F08, 7}, {0x7F09, 8}, {0x7F0A, 9},
};
// The same fields of VWINR; RightXdot is its field 10.
constexpr VariableToken kRightViewWindowTokens[] = {
    {0x7F10, 0}, {0x7F11, 1}, {0x7F12, 2}, {0x7F14, 4}, {0x7F15, 5},
    {0x7F16, 6}, {0x7F18, 7}, {0x7F19, 8}, {0x7F1A, 9}, {0xF922, 10},
};
// Xfct 0, Yfct 1.
constexpr VariableToken kZoomFactorTokens[] = {{0x7F0B, 0}, {0x7F0C, 1}};
// D Start, D End, D pitch.
constexpr VariableToken kDynaRangeTokens[] = {{0x7F0D, 0}, {0x7F0E, 1}, {0x7F0F, 2}};
// F Start, F End, F pitch.
constexpr VariableToken kTableRangeTokens[] = {{0x7F91, 0}, {0x7F92, 1}, {0x7F93, 2}};
// Recursion range codes (R Start, R End, the start values a0 .. cnStart) and
// the working terms of a table generation (codes with bit 0x100).
constexpr VariableToken kRecursionTokens[] = {
    {0x7F95, 1},      {0x7F96, 2},      {0x7FA4, 3},      {0x7FAA, 4},      {0xF915, 5},
    {0x7FA5, 6},      {0x7FAB, 7},      {0xF916, 8},      {0x7FA6, 9},      {0x7FAC, 10},
    {0xF917, 11},     {0x7FAD, 12},     {0x7FAE, 13},     {0xF918, 14},     {0x7FA0, 0x110},
    {0x7FA1, 0x111},  {0x7FA7, 0x113},  {0x7FA8, 0x114},  {0xF912, 0x116},  {0xF913, 0x117},
    {0x7FA3, 0x119},
};
constexpr int kLastRangeCode = 0xFF;
// n, I%, PV, PMT, FV, P/Y, C/Y.
constexpr VariableToken kFinanceTokens[] = {
    {0x7F64, kFinanceN},           {0x7F65, kFinanceInterest},        {0x7F66, kFinancePresentValue},
    {0x7F67, kFinancePayment},     {0x7F68, kFinanceFutureValue},     {0x7FCC, kFinancePaymentsPerYear},
    {0x7FCD, kFinanceCompoundingsPerYear},
};

constexpr oneside_bcd DynaCond::*kDynaFields[] = {&DynaCond::start, &DynaCond::end, &DynaCond::pitch};
constexpr oneside_bcd range::*kTableFields[] = {&range::start, &range::end, &range::step};

// The AC/Break key's position in the key matrix.
constexpr int kBreakColumn = 1;
constexpr int kBreakRow = 1;

// The token's entry in a table; -1 when the token is not there (a handler
// reached through a wrong table row).
template <std::size_t N>
int FieldOf(const TokenCell* token, const VariableToken (&table)[N])
{
    const unsigned code = TokenCellCode(token);
    for (const VariableToken& row : table)
        if (row.token == code) return row.field;
    return -1;
}

// A stored number as the operand: a real with a zero imaginary part. A stored
// error value is the operand's error. A list or matrix reference, which only
// a damaged item holds, is refused as unreadable: the evaluator would take its
// handle for a temporary of its own and free it.
int RealOperand(complex_bcd* result, const oneside_bcd& value)
{
    if (ValueErrorCode(&value) != 0) {
        result->re = value;
        return 0;
    }
    const int kind = ValueKind(&value);
    if (kind == 2 || kind == 3) return EvalErrMemory(result);
    result->re = value;
    result->re.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
    RealZero(&result->im);
    return 1;
}

// A read code passed on as the error value.
int ReadFailed(complex_bcd* result, int code)
{
    MakeErrorResult(static_cast<unsigned>(code), result);
    return 0;
}

// A variable of an application range (D Start .., F Start ..): what cannot be
// read gets its defaults written (a failed write is Memory ERROR) and is read
// again (a second failure is System ERROR). The readers answer 0 on success.
template <typename Record, std::size_t N>
int RangeVariable(complex_bcd* result, const TokenCell* token, const VariableToken (&tokens)[N],
                  oneside_bcd Record::*const (&fields)[3], int (*read)(Record*), int (*writeDefaults)())
{
    const int field = FieldOf(token, tokens);
    if (field < 0) return EvalErrSystem(result);
    Record record{};
    if (read(&record) != 0) {
        if (writeDefaults() != 0) return EvalErrMemory(result);
        if (read(&record) != 0) return EvalErrSystem(result);
    }
    return RealOperand(result, record.*fields[field]);
}

template <std::size_t N>
int WindowField(complex_bcd* result, const TokenCell* token, const VariableToken (&table)[N],
                int (*getField)(oneside_bcd*, int))
{
    const int field = FieldOf(token, table);
    if (field < 0) return EvalErrSystem(result);
    oneside_bcd value{};
    if (const int rc = getField(&value, field); rc != 0) return ReadFailed(result, rc);
    return RealOperand(result, value);
}

} // namespace

int ViewWindowVar(complex_bcd* result, const TokenCell* token)
{
    return WindowField(result, token, kViewWindowTokens, VWinGetField);
}

int RightViewWindowVar(complex_bcd* result, const TokenCell* token)
{
    return WindowField(result, token, kRightViewWindowTokens, VWinRGetField);
}

int ZoomFactorVar(complex_bcd* result, const TokenCell* token)
{
    const int axis = FieldOf(token, kZoomFactorTokens);
    if (axis < 0) return EvalErrSystem(result);
    oneside_bcd value{};
    return RealOperand(result, *FactorGet(axis, &value)); // an unreadable item gives Memory ERROR
}

int DynaRangeVar(complex_bcd* result, const TokenCell* token)
{
    return RangeVariable(result, token, kDynaRangeTokens, kDynaFields, DynaReadCond, DynaDefaultCond);
}

int TableRangeVar(complex_bcd* result, const TokenCell* token)
{
    return RangeVariable(result, token, kTableRangeTokens, kTableFields, TableRangeGet, TableRangeSetDefault);
}

int RecursionVar(complex_bcd* result, const TokenCell* token, std::uint32_t flags)
{
    const int code = FieldOf(token, kRecursionTokens);
    if (code < 0) return EvalErrSystem(result);
    if (code > kLastRangeCode && (flags & kEvalRecursionTerms) == 0) return EvalErrSyntax(result);
    oneside_bcd value{};
    switch (RecurRangeGet(code, &value)) {
    case 0: return RealOperand(result, value);
    case kRangeRefused: return EvalErrSyntax(result); // a term the current Recur Type lacks
    default: return EvalErrMemory(result);
    }
}

int FinanceVar(complex_bcd* result, const TokenCell* token)
{
    std::uint8_t memory[kFinanceMemorySize];
    std::uint32_t length = 0;
    if (ReadFinanceMemory(memory, &length) != 0) return EvalErrMemory(result);
    const int field = FieldOf(token, kFinanceTokens);
    if (field < 0) return EvalErrSystem(result);
    // An item cut short (from a memory image) lacks the variable like a missing item.
    const std::uint32_t at = static_cast<std::uint32_t>(field) * kFinanceValueSize;
    if (at + kFinanceValueSize > length) return EvalErrMemory(result);
    oneside_bcd value{};
    std::memcpy(value.b, memory + at, sizeof value.b);
    return RealOperand(result, value);
}

int GetkeyOperand(complex_bcd* result)
{
    int column = 0, row = 0;
    int code = 0;
    if (KeyQueueTakeLast(&column, &row) == 1) {
        if (column == kBreakColumn && row == kBreakRow) return EvalErrBreak(result);
        // Character and control events (negative column and row) come out negative: 0.
        code = std::max(0, 10 * column + row - 1);
    }
    oneside_bcd value{};
    RealZero(&value);
    return RealOperand(result, *LongToValue(code, &value));
}
