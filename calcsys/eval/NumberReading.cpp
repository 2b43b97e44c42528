// The decimal reader builds the cell digit by digit: it starts from a zero
// mantissa with exponent -1 and raises the exponent with Bcd4Add for every
// integer digit, so the exponent limits are those of the BCD word.
#include "calcsys/eval/NumberReading.h"

#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/EvalReducers.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/numbers/RealOps.h"

#include <cstring>

namespace number_reading {
namespace {

constexpr std::uint8_t kTokPoint = '.';
constexpr std::uint8_t kTokExponentMark = 0x0F;
constexpr std::uint8_t kTokMinus = 0x99;
constexpr std::uint8_t kTokPlus = 0x89;
// One step of the decimal exponent. The BCD word holds the exponent in its upper three digits and
// the first mantissa digit in its lowest nibble, so adding 0x0010 leaves the mantissa alone.
constexpr std::uint16_t kExponentStep = 0x0010;
constexpr int kMantissaDigits = 15;
constexpr int kMaxIndexValue = 9999;

// The cell keeps the exponent plus 100: the bytes 0x09 0x90 hold 99, which means -1, and 0x10 0x01
// hold 100, which means 0, with the mantissa digit 1. An underflow is final: whatever is read
// after it, the literal is zero.
struct DecimalReader {
    oneside_bcd cell{};
    int stored = 0;         // mantissa digits kept
    bool afterPoint = false;
    bool anyDigit = false;
    bool underflow = false; // the exponent went below -99: the value is zero
};

void StoreDigit(DecimalReader* r, int digit)
{
    // Digits past the fifteenth are dropped without rounding. MantissaToken still raises the
    // exponent for them when they stand before the point, so the magnitude stays right.
    if (r->stored >= kMantissaDigits) return;
    // Digit k (from 0) lies in the low nibble of byte 1, then bytes 2.. high first.
    const int nibble = r->stored + 1;
    // The last digit kept, k = 14, gives nibble 15 and lands in the low half of byte 8.
    std::uint8_t* b = &r->cell.b[1 + nibble / 2];
    if (nibble % 2 == 1)
        *b = static_cast<std::uint8_t>((*b & 0xF0) | digit);
    else
        *b = static_cast<std::uint8_t>((*b & 0x0F) | (digit << 4));
    ++r->stored;
}

// One mantissa token; 0 with an error value in the result.
int MantissaToken(DecimalReader* r, const TokenCell* cell, complex_bcd* result)
{
    if (cell->lead == kTokPoint) {
        if (r->afterPoint) return EvalErrSyntax(result);
        r->afterPoint = true;
        return 1;
    }
    const int digit = cell->lead - '0';
    r->anyDigit = true;
    // Starting from exponent -1, 12.5 rises twice to 1 and stores 1, 2 and 5, which is 1.25E1. In
    // 0.05 the zero before the point changes nothing, the zero after it lowers the exponent to -2,
    // and the 5 is stored without a step, which is 5E-2.
    if (!r->afterPoint) {
        if (digit == 0 && r->stored == 0) return 1; // leading zero
        StoreDigit(r, digit);
        return Bcd4Add(r->cell.b, kExponentStep) ? 1 : EvalErrMath(result);
    }
    if (digit == 0 && r->stored == 0) {
        if (!Bcd4Subtract(r->cell.b, kExponentStep)) r->underflow = true;
        return 1;
    }
    StoreDigit(r, digit);
    return 1;
}

bool IsZeroMantissa(const DecimalReader* r) { return r->stored == 0 || r->underflow; }

// After the mark 0x0F: signs, then one or two digits.
int ReadExponent(DecimalReader* r, const TokByte** readPos, TokenCell* cell, complex_bcd* result)
{
    // A mark with no mantissa digit before it counts as 1, so the mark followed by 3 reads as
    // 1000.
    if (!r->anyDigit) {
        std::memset(r->cell.b, 0, sizeof r->cell.b);
        r->cell.b[0] = 0x10; // 1E0
        r->cell.b[1] = 0x01;
        r->stored = 1;
    }
    bool negative = false;
    NextToken(cell, readPos);
    while (cell->lead == kTokMinus || cell->lead == kTokNegate || cell->lead == kTokPlus) {
        // Minus and negate each flip the sign, so two of them cancel out.
        if (cell->lead != kTokPlus) negative = !negative;
        NextToken(cell, readPos);
    }
    int exponent = 0, digits = 0;
    // A third digit is not taken; it stays in the cell for the caller.
    while (digits < 2 && IsDigitToken(cell)) {
        exponent = exponent * 10 + (cell->lead - '0');
        ++digits;
        NextToken(cell, readPos);
    }
    if (digits == 0) return EvalErrSyntax(result);
    // The exponent tokens are already read over here, so a zero literal leaves the cell past its
    // exponent as well.
    if (IsZeroMantissa(r)) return 1;
    // Exponent 12 becomes 0x0120, with tens and units in line with the exponent digits of the
    // cell. Going over the top is Ma ERROR, while going below the bottom makes the value zero.
    const std::uint16_t word = static_cast<std::uint16_t>(((exponent / 10) << 8) | ((exponent % 10) << 4));
    if (!negative) return Bcd4Add(r->cell.b, word) ? 1 : EvalErrMath(result);
    if (!Bcd4Subtract(r->cell.b, word)) r->underflow = true;
    return 1;
}

// The letter digits 0x1A to 0x1F carry their values 10 to 15 in the low nibble, and -1 ends a
// number. Each base constant equals the highest digit of its base, so callers test for a foreign
// digit with digit > base.
int DigitValue(const TokenCell* cell)
{
    if (cell->lead >= '0' && cell->lead <= '9') return cell->lead - '0';
    if (cell->lead >= 0x1A && cell->lead <= 0x1F) return cell->lead & 0x0F;
    return -1;
}

int Multiplier(int base)
{
    switch (base) {
    case kBaseBinary: return 2;
    case kBaseOctal: return 8;
    case kBaseDecimal: return 10;
    default: return 16;
    }
}

// The smallest total that may not take another digit. This keeps binary within 16 bits and octal
// and hex within 32. In decimal, 214748364 may still grow to at most 2147483649, which fits the
// unsigned total, and BaseNTotal then refuses what lies above 2147483647.
std::uint32_t Limit(int base)
{
    switch (base) {
    case kBaseBinary: return 0x8000u;
    case kBaseOctal: return 0x20000000u;
    case kBaseDecimal: return 0x0CCCCCCDu;
    default: return 0x10000000u;
    }
}

// The total as the signed word of its base.
bool BaseNTotal(std::uint32_t total, int base, std::int32_t* out)
{
    // A decimal literal is a magnitude and must fit the signed word. The other bases give a bit
    // pattern in two's complement: sixteen binary ones are -1, and so is hex FFFFFFFF.
    if (base == kBaseDecimal) {
        if (total >= 0x80000000u) return false;
        *out = static_cast<std::int32_t>(total);
    } else if (base == kBaseBinary) {
        *out = static_cast<std::int16_t>(static_cast<std::uint16_t>(total));
    } else {
        *out = static_cast<std::int32_t>(total);
    }
    return true;
}

// A base prefix: the next token must be a first digit of its base.
int PrefixedNumber(complex_bcd* result, const TokByte** readPos, TokenCell* cell, int base)
{
    NextToken(cell, readPos);
    const int digit = TokIsLeadByte(cell->lead) ? -1 : DigitValue(cell);
    // As the first digit after the octal prefix, 8 or 9 is Ma ERROR; later in the number
    // ReadBaseNNumber makes it Syntax ERROR.
    if (base == kBaseOctal && (digit == 8 || digit == 9)) return EvalErrMath(result);
    if (digit < 0 || digit > base) return EvalErrSyntax(result);
    return ReadBaseNNumber(readPos, cell, result, base);
}

} // namespace
} // namespace number_reading

int ReadNumber(const TokByte** readPos, TokenCell* cell, complex_bcd* result)
{
    number_reading::DecimalReader r{};
    r.cell.b[0] = 0x09; // exponent -1 (stored as 99), digits zero
    r.cell.b[1] = 0x90;
    std::memset(result, 0, sizeof *result);
    while (!TokIsLeadByte(cell->lead) && (cell->lead == number_reading::kTokPoint || IsDigitToken(cell))) {
        if (!number_reading::MantissaToken(&r, cell, result)) return 0;
        NextToken(cell, readPos);
    }
    if (cell->lead == number_reading::kTokExponentMark && !number_reading::ReadExponent(&r, readPos, cell, result)) return 0;
    // A zero literal keeps the cleared result, because the reader's own cell would still carry
    // exponent digits beside an empty mantissa.
    if (!number_reading::IsZeroMantissa(&r)) result->re = r.cell;
    return 1;
}

int ReadBaseNNumber(const TokByte** readPos, TokenCell* cell, complex_bcd* result, int base)
{
    std::uint32_t total = 0;
    bool first = true;
    for (int digit = number_reading::DigitValue(cell); digit >= 0 && !TokIsLeadByte(cell->lead); digit = number_reading::DigitValue(cell)) {
        if (digit > base) return EvalErrSyntax(result);
        if (!first && total >= number_reading::Limit(base)) return EvalErrMath(result);
        total = total * static_cast<std::uint32_t>(number_reading::Multiplier(base)) + static_cast<std::uint32_t>(digit);
        first = false;
        NextToken(cell, readPos);
    }
    if (!CheckAfterOperand(cell)) return EvalErrSyntax(result);
    std::int32_t value;
    if (!number_reading::BaseNTotal(total, base, &value)) return EvalErrMath(result);
    IntToBcd(value, result);
    // A prefix names its own base, which may differ from the Mode, so the value is checked against
    // the word of the Mode and not that of the literal. In Mode 0 no word applies.
    const int mode = SetupGetByte(SETUP_MODE);
    if (mode == 0) return 1;
    FromBaseNResult(result, result, mode == kBaseBinary ? 1 : 0);
    return ValueErrorCode(result) == 0 ? 1 : 0;
}

namespace number_reading {
namespace {
bool& KeepLiteralDigits()
{
    static bool keep = false;
    return keep;
}
} // namespace
} // namespace number_reading

// The earlier setting is saved before the body raises the flag. With nested objects the end of the
// inner one therefore leaves the flag set for the outer one.
LiteralDigitsKept::LiteralDigitsKept() : m_before(number_reading::KeepLiteralDigits())
{
    number_reading::KeepLiteralDigits() = true;
}

LiteralDigitsKept::~LiteralDigitsKept() { number_reading::KeepLiteralDigits() = m_before; }

bool LiteralDigitsAreKept() { return number_reading::KeepLiteralDigits(); }

int NumberOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell)
{
    const int mode = SetupGetByte(SETUP_MODE);
    // A nonzero Mode is itself a base constant and is passed on as the base. The point and the
    // exponent mark are then no part of a number.
    if (mode != 0) return ReadBaseNNumber(readPos, cell, result, mode);
    if (!ReadNumber(readPos, cell, result)) return 0;
    if (!number_reading::KeepLiteralDigits()) RealCleanNoise(&result->re, &result->re);
    return 1;
}

int BinNumberOperand(complex_bcd* r, const TokByte** p, TokenCell* c) { return number_reading::PrefixedNumber(r, p, c, kBaseBinary); }
int DecNumberOperand(complex_bcd* r, const TokByte** p, TokenCell* c) { return number_reading::PrefixedNumber(r, p, c, kBaseDecimal); }
int HexNumberOperand(complex_bcd* r, const TokByte** p, TokenCell* c) { return number_reading::PrefixedNumber(r, p, c, kBaseHex); }
int OctNumberOperand(complex_bcd* r, const TokByte** p, TokenCell* c) { return number_reading::PrefixedNumber(r, p, c, kBaseOctal); }

int IntToBcd(std::int32_t value, complex_bcd* result)
{
    std::memset(result, 0, sizeof *result);
    LongToValue(value, &result->re);
    return 1;
}

void MakeMinusOne(complex_bcd* result) { IntToBcd(-1, result); }

int ClassifyNumberKind(const complex_bcd* value)
{
    if (IsFraction(&value->re)) return 5;
    return IsIntegerValue(&value->re) == 1 ? 3 : 0;
}

int ValueToIndex(complex_bcd* value, int* index, int maximum)
{
    // Anything but a plain real integer becomes 0 and fails the lower bound, so all refusals share
    // the one error return. That return overwrites value, so a caller who still needs it must pass
    // a copy.
    const bool integer = ValueKind(value) == 1 && ValueIsComplex(value) == 0 && !IsFraction(&value->re) &&
                         IsIntegerValue(&value->re) == 1;
    const std::int32_t n = integer ? ValueToLong(&value->re) : 0;
    if (n >= 1 && n <= number_reading::kMaxIndexValue && n <= maximum) {
        *index = static_cast<int>(n);
        return 1;
    }
    return EvalErrArgument(value);
}
