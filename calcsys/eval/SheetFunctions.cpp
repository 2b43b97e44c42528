/*
 * Parses the arguments of the spreadsheet's range functions and of its conditional out of the
 * token stream, and reports the outcome as the evaluator's 1 or 0. Both handlers give a Syntax
 * ERROR unless the spreadsheet's folder is current. The range handler reads its two corner cells
 * straight from the bytes, restarts the token reader behind them and leaves the arithmetic to
 * CellRangeFunction. The conditional evaluates three ordinary arguments and then picks one of the
 * last two.
 */
#include "calcsys/eval/SheetFunctions.h"

#include "calcsys/eval/SheetCells.h"
#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/FunctionArguments.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/AppManager.h"

namespace sheet_functions {
namespace {

using function_arguments::Fail;
using function_arguments::ReadArgument;

constexpr const char* kSheetFolder = "@SSHEET";
constexpr std::uint32_t kRealArg = 0x8104;
constexpr std::uint32_t kScalarArg = 0x904;
constexpr TokByte kDollar = '$';
constexpr TokByte kRangeMark = ':';
constexpr std::uint8_t kTokClose = ')';
constexpr int kMaxRowDigits = 3;

bool InSheet() { return IsCurrentFolder(kSheetFolder) != 0; }

// [$]column[$]row at p; false when the text holds no such cell.
bool ReadCell(const TokByte** p, int* column, int* row)
{
    // Works on a copy, so the caller's position moves only once a whole cell has been read.
    // Columns count from 1: 'C' - '@' is 3.
    const TokByte* q = *p;
    if (*q == kDollar) ++q;
    if (*q < 'A' || *q > 'Z') return false;
    *column = *q++ - '@';
    if (*q == kDollar) ++q;
    if (*q < '1' || *q > '9') return false;
    int value = 0, digits = 0;
    // A fourth digit stays unread: A1234 gives row 123, and the 4 is then not the ':' a range
    // needs.
    while (digits < kMaxRowDigits && *q >= '0' && *q <= '9') {
        value = value * 10 + (*q++ - '0');
        ++digits;
    }
    *row = value;
    *p = q;
    return true;
}

} // namespace
} // namespace sheet_functions

int CellRangeStatFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell)
{
    using namespace sheet_functions;
    if (!InSheet()) return EvalErrSyntax(result);
    const std::uint8_t function = cell->second;
    const TokByte* p = *readPos;
    int column1 = 0, row1 = 0, column2 = 0, row2 = 0;
    if (!ReadCell(&p, &column1, &row1) || *p++ != kRangeMark || !ReadCell(&p, &column2, &row2))
        return EvalErrSyntax(result);
    *readPos = p;
    cell->lead = '0';
    NextToken(cell, readPos);
    if (!ReadOverClosing(readPos, cell, result, kTokClose)) return 0;
    const CellRange range{{static_cast<std::int16_t>(column1), static_cast<std::int16_t>(row1)},
                          {static_cast<std::int16_t>(column2), static_cast<std::int16_t>(row2)}};
    if (!CellRangeFunction(function, range, result)) return 0;
    return ValueErrorCode(result) == 0 ? 1 : 0;
}

int CellIfFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks, std::uint32_t)
{
    using namespace sheet_functions;
    if (!InSheet()) return EvalErrSyntax(result);
    complex_bcd condition{}, a{}, b{};
    if (!ReadArgument(readPos, cell, &condition, stacks, kRealArg)) return Fail(condition, result);
    if (!IsCommaToken(cell)) return EvalErrSyntax(result);
    if (!ReadArgument(readPos, cell, &a, stacks, kScalarArg)) return Fail(a, result);
    if (!IsCommaToken(cell)) return EvalErrSyntax(result);
    if (!ReadArgument(readPos, cell, &b, stacks, kScalarArg)) return Fail(b, result);
    if (!ReadOverClosing(readPos, cell, result, kTokClose)) return 0;
    // Both branches are evaluated before the choice, so a failing argument ends the function even
    // when the condition would not have picked it.
    oneside_bcd zero;
    RealZero(&zero);
    *result = RealIsEqual(&condition.re, &zero) == 1 ? b : a;
    return 1;
}
