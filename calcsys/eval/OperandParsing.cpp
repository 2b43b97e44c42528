// The operand routines the statement handlers share: real and integer
// arguments, small numbers and list numbers, brackets and commas, and the
// window and dynamic-graph records read with their defaults.
#include "calcsys/eval/OperandParsing.h"

#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/NumberReading.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/RealOps.h"

namespace operand_parsing {
namespace {

constexpr std::uint8_t kTokAns = 0xC0;
constexpr std::uint8_t kTokR = 0xCD;
constexpr std::uint8_t kTokTheta = 0xCE;
// Two-byte tokens are compared as one code with the lead byte 0x7F in the high half. The codes of
// List1 to List6 are consecutive, and both the range tests and the number taken from the code rely
// on that.
constexpr unsigned kTokList = 0x7F51;
constexpr unsigned kTokList1 = 0x7F6A;
constexpr unsigned kTokList6 = 0x7F6F;
constexpr int kMaxListNumber = 26;
constexpr int kMaxFunctionNumber = 20;

void FractionToDecimalInPlace(complex_bcd* value)
{
    if (IsFraction(&value->re)) FractionToDecimal(&value->re, &value->re);
}

int DigitOf(const TokenCell* cell) { return cell->lead - '0'; }

} // namespace
} // namespace operand_parsing

bool IsArrayValue(const complex_bcd* value)
{
    const int kind = ValueKind(value);
    return kind == 2 || kind == 3;
}

bool IsListNumberToken(unsigned code) { return code == operand_parsing::kTokList || (code >= operand_parsing::kTokList1 && code <= operand_parsing::kTokList6); }

int EvalRealExpression(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int mode)
{
    if (!EvalExpression(readPos, cell, value, 1)) return 0;
    // The array test comes before the complex test, so a list or matrix is Syntax ERROR in every
    // mode, whatever its elements are.
    if (IsArrayValue(value)) return SetErrorValue(kErrSyntax, value);
    if (mode != 1 && ValueIsComplex(value) == 1) return SetErrorValue(mode == 2 ? kErrSyntax : kErrMath, value);
    if (mode == 2 || mode == 3) operand_parsing::FractionToDecimalInPlace(value);
    return 1;
}

int EvalIntArgument(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out, int maximum)
{
    // The expression is evaluated into a local cell, so value is written only on failure. A Break
    // keeps its own code, so that an interruption is not reported as a bad argument.
    complex_bcd argument{};
    if (!EvalRealExpression(readPos, cell, &argument, 2))
        return SetErrorValue(ValueErrorCode(&argument) == kErrBreak ? kErrBreak : kErrArgument, value);
    std::uint16_t n = 0;
    if (!ValueToSmallInt(&argument, &n, maximum)) return SetErrorValue(kErrArgument, value);
    *out = n;
    return 1;
}

int ValueToSmallInt(const complex_bcd* value, std::uint16_t* out, int maximum)
{
    // ValueToIndex writes an error over its argument when it refuses it, so it gets a copy and the
    // caller's value stays as it was. An accepted index is at most 9999 and fits the 16-bit
    // output.
    complex_bcd copy = *value;
    int index = 0;
    if (!ValueToIndex(&copy, &index, maximum)) return 0;
    *out = static_cast<std::uint16_t>(index);
    return 1;
}

int ToRealOperand(complex_bcd* value, int complexFlag)
{
    // An error value also answers 1, so a caller must still test value for an error before using
    // it as a number.
    if (ValueErrorCode(value) != 0) return 1;
    if (IsArrayValue(value)) return SetErrorValue(kErrSyntax, value);
    if (ValueIsComplex(value) == 1) return SetErrorValue(complexFlag != 0 ? kErrMath : kErrSyntax, value);
    operand_parsing::FractionToDecimalInPlace(value);
    return 1;
}

int CheckVariableToken(const TokenCell* cell, complex_bcd* value, int rAndTheta)
{
    if (IsLetterToken(cell)) return 1;
    if (rAndTheta != 0 && (TokenCellCode(cell) == operand_parsing::kTokR || TokenCellCode(cell) == operand_parsing::kTokTheta)) return 1;
    return SetErrorValue(kErrSyntax, value);
}

int ExpectComma(const TokenCell* cell, complex_bcd* value, int required)
{
    if (IsCommaToken(cell)) return 1;
    // A missing optional comma answers 0 with value untouched, so here 0 alone does not mean an
    // error.
    if (required != 0) SetErrorValue(kErrSyntax, value);
    return 0;
}

int ExpectBracket(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int mode)
{
    const unsigned code = TokenCellCode(cell);
    switch (mode) {
    case 1: return code == '[' ? 1 : SetErrorValue(kErrSyntax, value);
    // The end of the statement stands in for ']', so a closing bracket may be left out.
    case 0: return code == ']' || IsStatementEnd(cell) ? 1 : SetErrorValue(kErrSyntax, value);
    case 2:
        if (code == ')') NextToken(cell, readPos);
        return 1;
    default: return SetErrorValue(kErrSyntax, value);
    }
}

int ParseSmallNumber(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out, int maximum)
{
    NextToken(cell, readPos);
    // The first digit may not be zero, so both 0 and 05 are Argument ERROR.
    if (!IsNonzeroDigitToken(cell)) return SetErrorValue(kErrArgument, value);
    int n = operand_parsing::DigitOf(cell);
    NextToken(cell, readPos);
    // At most two digits are taken: for 125, n becomes 12 and the 5 stays in the cell for the
    // caller. When n is then too large, the tokens have already been read over.
    if (IsDigitToken(cell)) {
        n = n * 10 + operand_parsing::DigitOf(cell);
        NextToken(cell, readPos);
    }
    if (n > maximum) return SetErrorValue(kErrArgument, value);
    *out = n;
    return 1;
}

int ParseFunctionNumber(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out)
{
    return ParseSmallNumber(readPos, cell, value, out, operand_parsing::kMaxFunctionNumber);
}

int ParseListNumber(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out)
{
    const unsigned code = TokenCellCode(cell);
    // The number comes from the distance to the first code: 0x7F6C lies 2 above 0x7F6A and gives
    // list 3.
    if (code >= operand_parsing::kTokList1 && code <= operand_parsing::kTokList6) {
        *out = static_cast<int>(code - operand_parsing::kTokList1) + 1;
        NextToken(cell, readPos);
        return 1;
    }
    if (code != operand_parsing::kTokList) return SetErrorValue(kErrSyntax, value);
    // The cell still holds the List token, hence the last argument 1. ParseListNumberLoose passes
    // 0 because its cell already holds the first digit.
    const int n = ReadListNumber(readPos, cell, 1);
    if (n < 1 || n > operand_parsing::kMaxListNumber) return SetErrorValue(kErrSyntax, value);
    *out = n;
    return 1;
}

int ParseListNumberLoose(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out)
{
    if (cell->lead == 0x7F) return ParseListNumber(readPos, cell, value, out);
    // The token already read is the first digit of a bare list number.
    const int n = ReadListNumber(readPos, cell, 0);
    if (n < 1 || n > operand_parsing::kMaxListNumber) return SetErrorValue(kErrSyntax, value);
    *out = n;
    return 1;
}

int ParseLetterOrAns(const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    NextToken(cell, readPos);
    // Success answers the token byte itself and not 1, so the caller learns from the return value
    // which variable was named.
    if (IsLetterToken(cell) || TokenCellCode(cell) == operand_parsing::kTokAns) return cell->lead;
    return SetErrorValue(kErrArgument, value);
}

int VWinGetOrInit(complex_bcd* value, ViewWindow* window)
{
    // The window functions answer 0 on success. VWinSetInit is not handed the caller's window, so
    // after the preset is written a second read has to fill it.
    if (VWinGet(window) == 0) return 1;
    if (VWinSetInit(1) != 0 || VWinGet(window) != 0) return SetErrorValue(kErrMemory, value);
    return 1;
}

int LoadDynaCond(complex_bcd* value, DynaCond* cond)
{
    // The same sequence as in VWinGetOrInit: read, write the defaults if that fails, and read
    // again. A failed first read is not reported by itself.
    if (DynaReadCond(cond) == 0) return 1;
    if (DynaDefaultCond() != 0 || DynaReadCond(cond) != 0) return SetErrorValue(kErrMemory, value);
    return 1;
}
