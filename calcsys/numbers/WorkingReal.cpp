// The unpacked working form of a real: its 23-digit operations on the core's
// register steps, and the cell-to-cell arithmetic of fifteen-digit values on
// binary mantissas.
#include "calcsys/numbers/WorkingReal.h"

#include <cstring>

#include "calcsys/numbers/RealOpcode.h"
#include "calcsys/numbers/kernels/DecimalRegister.h"
#include "calcsys/numbers/kernels/RegisterSteps.h"
#include "calcsys/numbers/kernels/RomStubs.h"

namespace working_real {

using decimal_register::u128;
using decimal_register::u64;
using decimal_register::Value;

namespace {

// Bit 3 of a nibble together with bit 2 or bit 1: a nibble above 9.
constexpr u64 kNibbleHighBits = 0x8888888888888888ULL;

bool AllDecimal(u64 nibbles)
{
    return (nibbles & ((nibbles << 1) | (nibbles << 2)) & kNibbleHighBits) == 0;
}

// The core's view of a working value. The steps read register, exponent and
// sign only (an operand's word is at most copied into a result, and FromStep
// drops the result's word), so the word is not built: its BCD conversion cost
// a fifth of an addition.
Value ToValue(const WorkingReal& x)
{
    return Value{x.digits, x.magnitude, x.negative, 0};
}

// A step's result: false for zero; a register with nibble 0 set is the
// overflow or division-by-zero mark.
WorkingReal FromStep(bool nonZero, const Value& v)
{
    WorkingReal r;
    if (!nonZero) return r;
    r.digits = v.r;
    r.magnitude = static_cast<std::int16_t>(v.mag);
    r.negative = v.neg;
    r.kind = (v.r >> 92) != 0 ? WorkingReal::Kind::Marked : WorkingReal::Kind::Number;
    return r;
}

bool IsFailure(const WorkingReal& x)
{
    return x.kind == WorkingReal::Kind::Marked || x.kind == WorkingReal::Kind::Refused;
}

// The working value for the packed path's division-by-zero forms: the mark in
// nibble 0 (zero over zero included, which the core writes as a marked zero).
WorkingReal MarkedQuotient(const WorkingReal& a)
{
    WorkingReal r = a;
    r.digits = (a.digits & ~(u128(0xFF) << 88)) | (u128(kMarkDivideByZero) << 88);
    r.kind = WorkingReal::Kind::Marked;
    return r;
}

// ---------------------------------------------------------------- fifteen-digit results on binary mantissas
//
// For two fifteen-digit operands the core's product is floor(P / 10^6) of the
// exact product P of the mantissas (23 or 24 digits), its quotient the first
// 23 digits of the exact quotient; rounding to fifteen digits then looks at
// digit 16 only, which both keep exact. So the rounded result is the exact
// product's (quotient's) first fifteen digits, plus one when its digit 16 is 5
// or more. The binary mantissas below give those digits without converting
// the 23-digit register to binary and back.

constexpr u64 kE8 = 100000000ULL;
constexpr u64 kE13 = 10000000000000ULL;
constexpr u64 kE14 = 100000000000000ULL;
constexpr u64 kE15 = 1000000000000000ULL;

// Digits 1-15 of a value read from a cell as a binary integer in [10^14, 10^15).
u64 Mantissa15(const WorkingReal& x)
{
    const u64 top = static_cast<u64>(x.digits >> 32); // nibbles 0-15
    return u64(BcdToBin8(static_cast<std::uint32_t>(top >> 32))) * kE8 + BcdToBin8(static_cast<std::uint32_t>(top));
}

bool HasFifteenDigits(const WorkingReal& x)
{
    return x.kind == WorkingReal::Kind::Number && static_cast<std::uint32_t>(x.digits) == 0;
}

// The value with sixteen leading digits `top16` (in [10^15, 10^16)) and
// exponent e, rounded half away from zero to fifteen.
WorkingReal Rounded16(u64 top16, int e, bool negative)
{
    u64 m = top16 / 10 + (top16 % 10 >= 5 ? 1 : 0);
    if (m == kE15) {
        m = kE14;
        ++e;
    }
    WorkingReal r;
    r.digits = u128(decimal_register::BinToBcd16(m)) << 32;
    r.magnitude = static_cast<std::int16_t>(1000 + e);
    r.negative = negative;
    r.kind = WorkingReal::Kind::Number;
    return r;
}

WorkingReal Product15(const WorkingReal& a, const WorkingReal& b)
{
    const u64 ma = Mantissa15(a), mb = Mantissa15(b);
    const u64 a1 = ma / kE8, a0 = ma % kE8, b1 = mb / kE8, b0 = mb % kE8;
    const u64 c0 = a0 * b0;
    const u64 c1 = a1 * b0 + a0 * b1 + c0 / kE8;
    const u64 t2 = a1 * b1 + c1 / kE8, t1 = c1 % kE8; // P = t2 10^16 + t1 10^8 + (c0 mod 10^8)
    int e = (a.magnitude - 1000) + (b.magnitude - 1000);
    u64 top16;
    if (t2 >= kE13) { // P >= 10^29: the product has a carry digit
        top16 = t2 * 100 + t1 / 1000000;
        ++e;
    } else {
        top16 = t2 * 1000 + t1 / 100000;
    }
    return Rounded16(top16, e, a.negative != b.negative);
}

constexpr u64 kPowers[17] = {1ULL,          10ULL,          100ULL,          1000ULL,          10000ULL,
                             100000ULL,     1000000ULL,     10000000ULL,     kE8,              1000000000ULL,
                             10000000000ULL, 100000000000ULL, 1000000000000ULL, kE13,            kE14,
                             kE15,          kE15 * 10};

// The number of digits of n > 0.
int DigitCount(u64 n)
{
    int k = 1;
    while (k < 17 && n >= kPowers[k]) ++k;
    return k;
}

// The sum of two fifteen-digit values of one sign. The core adds the smaller
// shifted right by the exponent difference d and truncated to 23 digits: the
// first sixteen digits of that sum are those of T = 10 a + floor(10 b / 10^d)
// (one digit more when T reaches 10^16, the carry), and rounding looks at no
// others. From d = 16 on the smaller adds nothing there.
WorkingReal Sum15(const WorkingReal& a, const WorkingReal& b)
{
    const bool exchange = b.magnitude > a.magnitude; // equal exponents: the sum is the same either way
    const WorkingReal& large = exchange ? b : a;
    const WorkingReal& small = exchange ? a : b;
    const int d = large.magnitude - small.magnitude;
    u64 t = Mantissa15(large) * 10;
    if (d < 16) t += Mantissa15(small) * 10 / kPowers[d];
    int e = large.magnitude - 1000;
    if (t >= kE15 * 10) {
        t /= 10;
        ++e;
    }
    return Rounded16(t, e, large.negative);
}

// The difference of two fifteen-digit values of opposite signs (a + b with
// b's sign the other). The core takes the smaller, shifted right by d and
// truncated to 23 digits, from 10^8 times the larger: S = 10^8 L - floor(10^8 S'
// / 10^d), here held as H 10^8 + R with R below 10^8; clean makes S zero below
// 10^10. S's first sixteen digits are then exact, and rounding looks at no
// others.
WorkingReal Difference15(const WorkingReal& a, const WorkingReal& b, bool clean)
{
    const u64 ma = Mantissa15(a), mb = Mantissa15(b);
    const bool exchange = b.magnitude > a.magnitude || (b.magnitude == a.magnitude && mb > ma);
    const WorkingReal& large = exchange ? b : a;
    const u64 mLarge = exchange ? mb : ma, mSmall = exchange ? ma : mb;
    const int d = large.magnitude - (exchange ? a.magnitude : b.magnitude);
    if (d >= 23) return large;
    u64 q = 0, r = 0; // the shifted smaller: q 10^8 + r
    if (d <= 8) {
        q = mSmall / kPowers[d];
        r = (mSmall % kPowers[d]) * kPowers[8 - d];
    } else if (d <= 15) {
        q = mSmall / kPowers[d];
        r = (mSmall % kPowers[d]) / kPowers[d - 8];
    } else {
        r = mSmall / kPowers[d - 8];
    }
    u64 high = mLarge - q, low = 0;
    if (r != 0) {
        --high;
        low = kE8 - r;
    }
    if ((high == 0 && low == 0) || (clean && high < 100)) return WorkingReal{};
    const int e = large.magnitude - 1000;
    if (high < kE8) { // S below 10^16: every digit exact
        const u64 all = high * kE8 + low;
        const int n = DigitCount(all);
        return Rounded16(all * kPowers[16 - n], e + n - 23, large.negative);
    }
    const int k = DigitCount(high);
    return Rounded16(high * kPowers[16 - k] + low / kPowers[k - 8], e + k - 15, large.negative);
}

// floor(n / d) for a quotient below 10^17: a floating estimate corrected on
// the exact remainder.
u64 Quotient(u128 n, u64 d)
{
    u64 q = static_cast<u64>(decimal_register::ToDouble(n) / static_cast<double>(d));
    u128 product = u128(q) * d;
    while (product > n) {
        --q;
        product -= d;
    }
    u128 rem = n - product;
    while (rem >= d) {
        ++q;
        rem -= d;
    }
    return q;
}

WorkingReal Quotient15(const WorkingReal& a, const WorkingReal& b)
{
    u64 ma = Mantissa15(a);
    const u64 mb = Mantissa15(b);
    int e = (a.magnitude - 1000) - (b.magnitude - 1000);
    if (ma < mb) { // the quotient's first digit comes one place lower
        ma *= 10;
        --e;
    }
    return Rounded16(Quotient(u128(ma) * kE15, mb), e, a.negative != b.negative);
}

} // namespace
} // namespace working_real

bool WorkingFromCell(const oneside_bcd* cell, WorkingReal& out)
{
    // Cell: byte 0 sign code and exponent tens digit, byte 1 exponent units
    // digit and digit 1, bytes 2-8 digits 2-15 (as UnpackReal reads it).
    const unsigned signCode = cell->b[0] >> 4;
    if (signCode != 0 && signCode != 1 && signCode != 5 && signCode != 6) return false;
    if ((cell->b[0] & 0x0F) > 9) return false; // an exact fraction (0xA) or not decimal
    working_real::u64 bytes1to8;
    std::memcpy(&bytes1to8, cell->b + 1, 8);
    if (!working_real::AllDecimal(bytes1to8)) return false;
    WorkingReal x;
    if ((cell->b[1] & 0x0F) == 0) { // digit 1 zero: the value zero
        out = x;
        return true;
    }
    // Digits 1-15 into register nibbles 1-15 (the high nibble of byte 1, the
    // exponent's units digit, cleared).
    const working_real::u64 digits = __builtin_bswap64(bytes1to8) & 0x0FFFFFFFFFFFFFFFULL;
    x.digits = working_real::u128(digits) << 32;
    const int exponentField = 10 * (cell->b[0] & 0x0F) + (cell->b[1] >> 4); // e or 100 + e
    const bool belowOne = signCode == 0 || signCode == 5;
    x.magnitude = static_cast<std::int16_t>(1000 + (belowOne ? exponentField - 100 : exponentField));
    x.negative = signCode >= 5;
    x.kind = WorkingReal::Kind::Number;
    out = x;
    return true;
}

oneside_bcd* WorkingToCell(const WorkingReal& x, oneside_bcd* cell)
{
    switch (x.kind) {
    case WorkingReal::Kind::Zero: return RealZero(cell);
    case WorkingReal::Kind::Marked:
    case WorkingReal::Kind::Refused: return MakeErrorValue(kErrMath, cell);
    case WorkingReal::Kind::Number: break;
    }
    const int e = x.magnitude - 1000;
    if (e >= 100) return MakeErrorValue(kErrMath, cell);
    if (e < -99) return RealZero(cell);
    const unsigned signCode = e >= 0 ? (x.negative ? 6 : 1) : (x.negative ? 5 : 0);
    const unsigned field = static_cast<unsigned>(e >= 0 ? e : 100 + e);
    // Nibbles 1-15 of the register: digit 1 joins the exponent's units digit
    // in byte 1, digits 2-15 fill bytes 2-8.
    const working_real::u64 top = __builtin_bswap64(static_cast<working_real::u64>(x.digits >> 32));
    std::uint8_t bytes[8];
    std::memcpy(bytes, &top, 8);
    cell->b[0] = static_cast<std::uint8_t>(signCode << 4 | field / 10);
    cell->b[1] = static_cast<std::uint8_t>((field % 10) << 4 | (bytes[0] & 0x0F));
    std::memcpy(cell->b + 2, bytes + 1, 7);
    return cell;
}

WorkingReal WorkingAdd(const WorkingReal& a, const WorkingReal& b, bool clean)
{
    if (working_real::IsFailure(a)) return a;
    if (working_real::IsFailure(b)) return b;
    const bool aNonZero = a.kind == WorkingReal::Kind::Number, bNonZero = b.kind == WorkingReal::Kind::Number;
    decimal_register::Value out{};
    const bool nonZero = decimal_register::AddStep(aNonZero, working_real::ToValue(a), bNonZero,
                                                   working_real::ToValue(b), out, clean);
    return working_real::FromStep(nonZero, out);
}

WorkingReal WorkingSubtract(const WorkingReal& a, const WorkingReal& b, bool clean)
{
    WorkingReal minusB = b;
    if (b.kind == WorkingReal::Kind::Number) minusB.negative = !b.negative;
    return WorkingAdd(a, minusB, clean);
}

WorkingReal WorkingMultiply(const WorkingReal& a, const WorkingReal& b)
{
    if (working_real::IsFailure(a)) return a;
    if (working_real::IsFailure(b)) return b;
    if (a.kind != WorkingReal::Kind::Number || b.kind != WorkingReal::Kind::Number) return WorkingReal{};
    decimal_register::Value out{};
    const bool nonZero = decimal_register::MultiplyStep(working_real::ToValue(a), working_real::ToValue(b), out);
    return working_real::FromStep(nonZero, out);
}

WorkingReal WorkingDivide(const WorkingReal& a, const WorkingReal& b)
{
    if (working_real::IsFailure(a)) return a;
    if (working_real::IsFailure(b)) return b;
    if (b.kind != WorkingReal::Kind::Number) return working_real::MarkedQuotient(a);
    if (a.kind != WorkingReal::Kind::Number) return WorkingReal{};
    decimal_register::Value out{};
    const bool nonZero = decimal_register::DivideStep(working_real::ToValue(a), working_real::ToValue(b), out);
    return working_real::FromStep(nonZero, out);
}

WorkingReal WorkingSqrt(const WorkingReal& a)
{
    if (a.kind != WorkingReal::Kind::Number) return a;
    if (a.negative) {
        WorkingReal refused;
        refused.kind = WorkingReal::Kind::Refused;
        return refused;
    }
    decimal_register::Value out{};
    const bool nonZero = decimal_register::SqrtStep(working_real::ToValue(a), out);
    return working_real::FromStep(nonZero, out);
}

WorkingReal WorkingRound15(const WorkingReal& a)
{
    if (a.kind != WorkingReal::Kind::Number) return a;
    decimal_register::Value out{};
    const bool nonZero = decimal_register::Round15Step(working_real::ToValue(a), out);
    return working_real::FromStep(nonZero, out);
}

std::uint16_t WorkingCompare(const WorkingReal& a, const WorkingReal& b)
{
    const auto signOf = [](const WorkingReal& x) {
        if (x.kind != WorkingReal::Kind::Number) return 0;
        return x.negative ? -1 : 1;
    };
    const int sa = signOf(a), sb = signOf(b);
    if (sa != sb) return sa < sb ? 2 : 4;
    if (sa == 0) return 1;
    int cmp = 0;
    if (a.magnitude != b.magnitude)
        cmp = a.magnitude < b.magnitude ? -1 : 1;
    else if (a.digits != b.digits)
        cmp = a.digits < b.digits ? -1 : 1;
    if (sa < 0) cmp = -cmp;
    return cmp == 0 ? 1 : (cmp < 0 ? 2 : 4);
}

namespace working_real {
namespace {

// The real operation `op` on two values read from cells, rounded to fifteen
// digits as the packed entry point rounds it; a Refused kind for an operation
// the form does not take.
WorkingReal RoundedBinary(int op, const WorkingReal& x, const WorkingReal& y)
{
    if (HasFifteenDigits(x) && HasFifteenDigits(y)) {
        const bool add = op == kOpAdd || op == kOpAddClean, subtract = op == kOpSubtract || op == kOpSubtractClean;
        if (add || subtract) {
            WorkingReal other = y;
            if (subtract) other.negative = !y.negative;
            const bool clean = op == kOpAddClean || op == kOpSubtractClean;
            return x.negative == other.negative ? Sum15(x, other) : Difference15(x, other, clean);
        }
        if (op == kOpMultiply) return Product15(x, y);
        if (op == kOpDivide) return Quotient15(x, y);
    }
    WorkingReal r;
    switch (op) {
    case kOpAdd: r = WorkingAdd(x, y); break;
    case kOpAddClean: r = WorkingAdd(x, y, true); break;
    case kOpSubtract: r = WorkingSubtract(x, y); break;
    case kOpSubtractClean: r = WorkingSubtract(x, y, true); break;
    case kOpMultiply: r = WorkingMultiply(x, y); break;
    case kOpDivide: r = WorkingDivide(x, y); break;
    default: r.kind = WorkingReal::Kind::Refused; return r;
    }
    return WorkingRound15(r);
}

bool KnownBinary(int op)
{
    return op == kOpAdd || op == kOpAddClean || op == kOpSubtract || op == kOpSubtractClean || op == kOpMultiply ||
           op == kOpDivide;
}

} // namespace
} // namespace working_real

bool WorkingFormInUse() { return !RomStubsInterpreted(); }

bool WorkingCellResult(const WorkingReal& rounded, WorkingReal& out)
{
    if (rounded.kind == WorkingReal::Kind::Zero) {
        out = WorkingReal{};
        return true;
    }
    if (rounded.kind != WorkingReal::Kind::Number) return false;
    const int e = rounded.magnitude - 1000;
    if (e >= 100) return false;
    if (e < -99) {
        out = WorkingReal{};
        return true;
    }
    out = rounded;
    out.digits &= ~working_real::u128(0xFFFFFFFFu); // digits 16-23: dropped by the packing
    return true;
}

bool WorkingCellBinary(int op, const WorkingReal& x, const WorkingReal& y, WorkingReal& out)
{
    if (!working_real::KnownBinary(op)) return false;
    return WorkingCellResult(working_real::RoundedBinary(op, x, y), out);
}

oneside_bcd* WorkingRealBinary(int op, const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result)
{
    if (RomStubsInterpreted() || !working_real::KnownBinary(op)) return nullptr;
    WorkingReal x, y;
    if (!WorkingFromCell(a, x) || !WorkingFromCell(b, y)) return nullptr;
    return WorkingToCell(working_real::RoundedBinary(op, x, y), result);
}

oneside_bcd* WorkingRealSqrt(const oneside_bcd* a, oneside_bcd* result)
{
    if (RomStubsInterpreted()) return nullptr;
    WorkingReal x;
    if (!WorkingFromCell(a, x)) return nullptr;
    return WorkingToCell(WorkingRound15(WorkingSqrt(x)), result);
}
