// Operators popped from the operator stack are applied here through the
// operation dispatch of the value layer; the fraction mark, the engineering
// symbols and degrees-minutes-seconds have rules of their own.
#include "calcsys/eval/EvalReducers.h"

#include "calcsys/eval/EvalErrors.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/NumberReading.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/ValueLayer.h"

#include <cstring>

namespace {

constexpr std::uint8_t kTokDivide = 0xB9;
constexpr std::uint8_t kTokAdd = 0x89;
constexpr std::uint8_t kLastEngineeringSymbol = 0x0B;
constexpr std::uint16_t kBcdOneDigit = 0x0010; // one step of the exponent
constexpr int kCellBytes = 12;

bool IsArray(const complex_bcd* v)
{
    const int kind = ValueKind(v);
    return kind == 2 || kind == 3;
}

// An operand's temporary is freed unless the result took its buffer over.
void ReleaseUnlessResult(const complex_bcd* operand, const complex_bcd* result)
{
    if (!IsArray(operand)) return;
    if (IsArray(result) && RefCellHandle(&result->re) == RefCellHandle(&operand->re)) return;
    FreeTempValue(&operand->re);
}

// Rounding noise removed; 0 when the result is an error value.
int CheckResultValue(complex_bcd* result)
{
    ValueCleanNoise(result, result);
    return ValueErrorCode(result) == 0 ? 1 : 0;
}

int AngleUnit() { return SetupAngleUnit(); }
int ComplexMode() { return SetupGetByte(SETUP_COMPLEX_MODE); }

void TokenBytes(const TokenCell* op, std::uint8_t bytes[2])
{
    bytes[0] = op->lead;
    bytes[1] = op->second;
}

bool IsZeroCell(const oneside_bcd* c)
{
    if ((c->b[0] & 0x7F) != 0) return false;
    for (int i = 1; i < 9; ++i)
        if (c->b[i] != 0) return false;
    return true;
}

bool IsZeroValue(const complex_bcd* v)
{
    return IsZeroCell(&v->re) && (ValueIsComplex(v) != 1 || IsZeroCell(&v->im));
}

bool IsNegativeCell(const oneside_bcd* c)
{
    const int code = (c->b[0] & 0x70) >> 4;
    return code == 5 || code == 6;
}

// Sign codes 0 <-> 5 and 1 <-> 6 in the high nibble (the complex flag kept).
void SwapSign(oneside_bcd* c)
{
    if (IsZeroCell(c)) return;
    const std::uint8_t flag = c->b[0] & kValueComplexFlag;
    const int code = (c->b[0] & 0x70) >> 4;
    const int swapped = code >= 5 ? code - 5 : code + 5;
    c->b[0] = static_cast<std::uint8_t>(flag | (swapped << 4) | (c->b[0] & 0x0F));
}

// Answers 1 when it negated: the real part's sign decides, the imaginary
// part's when the real part is zero.
int AbsIfNegative(complex_bcd* v)
{
    const bool complex = ValueIsComplex(v) == 1;
    const oneside_bcd* decider = (!IsZeroCell(&v->re) || !complex) ? &v->re : &v->im;
    if (!IsNegativeCell(decider)) return 0;
    NegateInPlace(v);
    return 1;
}

std::uint16_t ReadWord(const std::uint8_t* b) { return static_cast<std::uint16_t>(b[0] << 8 | b[1]); }

void WriteWord(std::uint8_t* b, std::uint16_t w)
{
    b[0] = static_cast<std::uint8_t>(w >> 8);
    b[1] = static_cast<std::uint8_t>(w);
}

// The exponent shift of an engineering symbol as a BCD word aligned with the
// exponent digits, and its direction.
std::uint16_t EngineeringShift(int symbol, bool* up)
{
    const int shift = symbol <= 5 ? (6 - symbol) * 3 : (symbol - 5) * 3;
    *up = symbol > 5;
    return static_cast<std::uint16_t>(((shift / 10) << 8) | ((shift % 10) << 4));
}

// One cell scaled by 10^shift; false for an exponent of 100 or more, and for
// a cell of no sign code, which the shift could turn into a reference.
bool ScaleCell(oneside_bcd* c, std::uint16_t word, bool up)
{
    if (!IsSoundValueCell(c)) return false;
    if (IsFraction(c)) {
        complex_bcd v{};
        v.re = *c;
        v.re.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
        ValueToDecimal(&v, &v);
        v.re.b[0] |= c->b[0] & kValueComplexFlag;
        *c = v.re;
    }
    if (IsZeroCell(c)) return true;
    const std::uint8_t flag = c->b[0] & kValueComplexFlag;
    const bool negative = IsNegativeCell(c);
    c->b[0] &= 0x7F;
    if (negative) c->b[0] = static_cast<std::uint8_t>(c->b[0] - 0x50);
    if (up ? !Bcd4Add(c->b, word) : !Bcd4Subtract(c->b, word)) {
        if (up) return false;
        std::memset(c->b, 0, 9); // below 1E-99: zero
        c->b[0] = flag;
        return true;
    }
    if (negative) c->b[0] = static_cast<std::uint8_t>(c->b[0] + 0x50);
    c->b[0] |= flag;
    return true;
}

// A list is scaled in a heap buffer of its own (a copy when it lies elsewhere).
int ScaleList(complex_bcd* v, std::uint16_t word, bool up)
{
    const int count = RefCellCount(&v->re);
    const bool wide = (v->re.b[0] & kValueComplexFlag) != 0;
    const int cells = count * (wide ? 2 : 1);
    McsHandle h = RefCellHandle(&v->re);
    if (MemoryRegionOf(h) != kRegionHeap) {
        const McsHandle copy = NewCells(cells);
        if (copy == kNullHandle) return EvalErrMemory(v);
        std::memcpy(ArrayCells(copy), ArrayCells(h), static_cast<std::size_t>(cells) * kCellBytes);
        h = copy;
        for (int i = 0; i < 4; ++i) v->re.b[8 + i] = static_cast<std::uint8_t>(h >> (8 * i));
    }
    std::uint8_t* data = ArrayCells(h);
    for (int k = 0; k < cells; ++k) {
        if (!ScaleCell(reinterpret_cast<oneside_bcd*>(data + k * kCellBytes), word, up))
            return EvalFailFreeing(v, EvalErrMath);
    }
    return 1;
}

// Adds the ten's complement digit by digit; false when it borrows.
bool SubtractBcd(std::uint16_t a, std::uint16_t b, std::uint16_t* out)
{
    int borrow = 0;
    std::uint16_t r = 0;
    for (int i = 0; i < 4; ++i) {
        int d = ((a >> (4 * i)) & 0xF) - ((b >> (4 * i)) & 0xF) - borrow;
        borrow = d < 0;
        if (borrow) d += 10;
        r = static_cast<std::uint16_t>(r | (d << (4 * i)));
    }
    *out = r;
    return borrow == 0;
}

// After a postfix token or ')': the token that follows. 1 done (an operator
// or end in the cell), 3 go on with the closing bracket or postfix token in
// the cell, 0 a failure.
int AfterPostfix(TokenCell* cell, complex_bcd* result)
{
    if (cell->lead == kTokNegate) return EvalFailFreeing(result, EvalErrSyntax);
    if (CheckAfterPostfix(cell)) return 1;
    return 3;
}

// Closing ')': reduce to the opening bracket (applied when it is P( Q( R(
// t(), or to the level's end (2).
int CloseBracket(const TokByte** readPos, TokenCell* cell, complex_bcd* result, EvalStacks* stacks,
                 std::uint32_t flags)
{
    TokenCell op;
    for (;;) {
        if (!PopOperator(stacks->operators, &op) || IsArgFunctionToken(&op)) return 2;
        if (IsOpeningBracket(&op)) break;
        if (!ApplyPoppedOperator(&op, result, stacks, flags)) return 0;
    }
    if (!ApplyUnaryOperator(result, &op)) return 0;
    NextToken(cell, readPos);
    return AfterPostfix(cell, result);
}

int ReduceToLevelEnd(complex_bcd* result, EvalStacks* stacks, std::uint32_t flags)
{
    TokenCell op;
    while (PopOperator(stacks->operators, &op))
        if (!ApplyPoppedOperator(&op, result, stacks, flags)) return 0;
    return 2;
}

int OtherPostfix(const TokByte** readPos, TokenCell* cell, complex_bcd* result)
{
    const TokenCell op = *cell;
    if (!ApplyUnaryOperator(result, &op)) return 0;
    NextToken(cell, readPos);
    const int next = AfterPostfix(cell, result);
    if (next == 3 && cell->lead == kTokDegreesMark) return EvalFailFreeing(result, EvalErrSyntax);
    return next;
}

// One part of degrees-minutes-seconds: 2 absent, 1 added (the token after
// its closing 0x8C read), 0 a failure.
int AddDmsPart(const TokByte** readPos, TokenCell* cell, complex_bcd* result, int divisor)
{
    if (!IsDecimalNumberChar(cell)) return 2;
    complex_bcd part{};
    if (!ReadNumber(readPos, cell, &part)) {
        *result = part;
        return 0;
    }
    if (cell->lead != kTokDegreesMark) return EvalErrSyntax(result);
    complex_bcd d{};
    IntToBcd(divisor, &d);
    DecDivide(&part.re, &d.re, &part.re);
    DecAdd(&result->re, &part.re, &result->re);
    if (ValueErrorCode(result) != 0) return 0;
    NextToken(cell, readPos);
    return 1;
}

// The whole-number part a of a⌟b⌟c from the value stack; it must be real.
int PopWholePart(complex_bcd* whole, complex_bcd* result, EvalStacks* stacks)
{
    if (!ValueStackPop(whole, stacks->values)) return EvalErrSystem(result);
    if (ValueIsComplex(whole) != 0 || IsArray(whole)) {
        FreeTempValue(&whole->re);
        return EvalErrMath(result);
    }
    return 1;
}

bool TopIsFractionMark(const OperatorStack* ops)
{
    TokenCell top;
    return TopOperator(ops, &top) && top.lead == kTokFractionMark;
}

// a⌟b⌟c: |a| + |b/c|, negative when exactly one of a and b/c was.
int MixedNumber(complex_bcd* quotient, EvalStacks* stacks)
{
    complex_bcd whole{};
    if (!PopWholePart(&whole, quotient, stacks)) return 0;
    const int negativeWhole = AbsIfNegative(&whole);
    const int negativeQuotient = AbsIfNegative(quotient);
    const TokenCell add{kTokAdd, kTokAdd};
    if (!ApplyBinaryOperator(&whole, &add, quotient)) return 0;
    if (negativeWhole != negativeQuotient) return NegateInPlace(quotient);
    return 1;
}

} // namespace

int EvalFailFreeing(complex_bcd* result, int (*error)(complex_bcd*))
{
    FreeTempValue(&result->re);
    return error(result);
}

int Bcd4Add(std::uint8_t* target, std::uint16_t addend)
{
    const std::uint16_t a = ReadWord(target);
    int carry = 0;
    std::uint16_t r = 0;
    for (int i = 0; i < 4; ++i) {
        int d = ((a >> (4 * i)) & 0xF) + ((addend >> (4 * i)) & 0xF) + carry;
        carry = d >= 10;
        if (carry) d -= 10;
        r = static_cast<std::uint16_t>(r | (d << (4 * i)));
    }
    WriteWord(target, r);
    return (carry == 0 && (r >> 12) < 2) ? 1 : 0;
}

int Bcd4Subtract(std::uint8_t* target, std::uint16_t subtrahend)
{
    std::uint16_t r;
    const bool noBorrow = SubtractBcd(ReadWord(target), subtrahend, &r);
    WriteWord(target, r);
    return (noBorrow && r >= kBcdOneDigit) ? 1 : 0;
}

int NegateInPlace(complex_bcd* value)
{
    if (IsArray(value)) return EvalFailFreeing(value, EvalErrMath);
    SwapSign(&value->re);
    if (ValueIsComplex(value) == 1) SwapSign(&value->im);
    return 1;
}

int ApplyBinaryOperator(const complex_bcd* left, const TokenCell* op, complex_bcd* rightAndResult)
{
    const complex_bcd right = *rightAndResult;
    std::memset(rightAndResult, 0, sizeof *rightAndResult);
    std::uint8_t token[2];
    TokenBytes(op, token);
    ApplyBinaryToken(token, left, &right, rightAndResult, AngleUnit(), ComplexMode());
    ReleaseUnlessResult(left, rightAndResult);
    ReleaseUnlessResult(&right, rightAndResult);
    return CheckResultValue(rightAndResult);
}

int ApplyUnaryOperator(complex_bcd* valueAndResult, const TokenCell* op)
{
    if (op->lead == '(') return 1;
    const complex_bcd value = *valueAndResult;
    std::uint8_t token[2];
    TokenBytes(op, token);
    if (!TokIsLeadByte(op->lead) && op->lead >= 0x01 && op->lead <= kLastEngineeringSymbol)
        return ApplyEngineeringSymbol(valueAndResult, op->lead) && CheckResultValue(valueAndResult);
    std::memset(valueAndResult, 0, sizeof *valueAndResult);
    if (IsPrefixFuncToken(op)) {
        ApplyUnaryToken(token, &value, valueAndResult, AngleUnit(), ComplexMode());
    } else if (IsPostfixToken(op)) {
        ApplyPostfixToken(token, &value, valueAndResult, AngleUnit(), ComplexMode());
    } else {
        FreeTempValue(&value.re);
        return EvalErrSyntax(valueAndResult);
    }
    ReleaseUnlessResult(&value, valueAndResult);
    // A sign change is exact: while the digits typed are kept (an input screen's entry), the
    // negative of a number typed keeps them as well (-7.77777777770005 is not -7.7777777777).
    if (op->lead == kTokNegate && LiteralDigitsAreKept() && ValueErrorCode(valueAndResult) == 0) return 1;
    return CheckResultValue(valueAndResult);
}

int ApplyEngineeringSymbol(complex_bcd* value, int symbol)
{
    bool up = false;
    const std::uint16_t word = EngineeringShift(symbol, &up);
    switch (ValueKind(value)) {
    case -1: return 0;
    case 3: return EvalFailFreeing(value, EvalErrMath);
    case 2: return ScaleList(value, word, up);
    default: break;
    }
    if (ValueIsComplex(value) != 1) ValueToDecimal(value, value);
    if (!ScaleCell(&value->re, word, up)) return EvalErrMath(value);
    if (ValueIsComplex(value) == 1 && !ScaleCell(&value->im, word, up)) return EvalErrMath(value);
    return 1;
}

int ApplyPoppedOperator(const TokenCell* op, complex_bcd* result, EvalStacks* stacks, std::uint32_t flags)
{
    if (!IsInfixOpToken(op)) return ApplyUnaryOperator(result, op);
    complex_bcd left{};
    // Every binary operator is pushed with its left operand; an empty stack
    // here means a damaged text state, never a read outside the stack.
    if (!ValueStackPop(&left, stacks->values)) return EvalFailFreeing(result, EvalErrSystem);
    if (op->lead == kTokFractionMark) return ApplyFractionMark(&left, result, stacks, flags);
    return ApplyBinaryOperator(&left, op, result);
}

int ApplyFractionMark(const complex_bcd* left, complex_bcd* rightAndResult, EvalStacks* stacks, std::uint32_t)
{
    OperatorStack* ops = stacks->operators;
    const bool fourthPart = ops->count >= 2 && ops->bytes[ops->count - 1] == kTokFractionMark &&
                            ops->bytes[ops->count - 2] == kTokFractionMark;
    if (fourthPart || IsArray(left) || IsArray(rightAndResult)) {
        FreeTempValue(&left->re);
        return EvalFailFreeing(rightAndResult, EvalErrSyntax);
    }
    if (IsZeroValue(rightAndResult)) return EvalErrMath(rightAndResult);
    const bool real = ValueIsComplex(left) == 0 && ValueIsComplex(rightAndResult) == 0;
    TokenCell below;
    if (IsZeroValue(left)) {
        if (!TopIsFractionMark(ops)) {
            std::memset(rightAndResult, 0, sizeof *rightAndResult);
            return 1;
        }
        PopOperator(ops, &below);
        if (!real) return EvalErrMath(rightAndResult);
        return PopWholePart(rightAndResult, rightAndResult, stacks); // a⌟0⌟c is a
    }
    const complex_bcd right = *rightAndResult;
    if (SetupGetByte(SETUP_MODE) != 0) {
        const TokenCell divide{kTokDivide, kTokDivide};
        if (!ApplyBinaryOperator(left, &divide, rightAndResult)) return 0;
    } else {
        ValueDivideExact(left, &right, rightAndResult, ComplexMode());
        if (ValueErrorCode(rightAndResult) != 0) return 0;
    }
    if (!TopIsFractionMark(ops)) return 1;
    PopOperator(ops, &below);
    if (!real) return EvalErrMath(rightAndResult);
    return MixedNumber(rightAndResult, stacks);
}

int ApplyDegreesMinutesSeconds(const TokByte** readPos, TokenCell* cell, complex_bcd* result)
{
    if (IsArray(result)) return EvalFailFreeing(result, EvalErrSyntax);
    if (ValueIsComplex(result) == 1) return EvalErrMath(result);
    ValueToDecimal(result, result);
    NextToken(cell, readPos);
    const int minutes = AddDmsPart(readPos, cell, result, 60);
    if (minutes == 0) return 0;
    if (minutes == 1 && AddDmsPart(readPos, cell, result, 3600) == 0) return 0;
    const int next = AfterPostfix(cell, result);
    if (next == 3 && cell->lead == kTokDegreesMark) return EvalErrSyntax(result);
    return next;
}

int ApplyClosingAndPostfix(const TokByte** readPos, TokenCell* cell, complex_bcd* result, EvalStacks* stacks,
                           std::uint32_t flags)
{
    for (;;) {
        int step;
        if (!IsPostfixToken(cell))
            return EvalFailFreeing(result, EvalErrSyntax);
        if (cell->lead == ')')
            step = CloseBracket(readPos, cell, result, stacks, flags);
        else if (cell->lead == ']' || cell->lead == '}')
            step = ReduceToLevelEnd(result, stacks, flags);
        else if (cell->lead == kTokDegreesMark)
            step = ApplyDegreesMinutesSeconds(readPos, cell, result);
        else
            step = OtherPostfix(readPos, cell, result);
        if (step != 3) return step;
    }
}
