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
    WORKING_REAL_LOCAL WorkingReal r;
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
[[gnu::always_inline]] inline u64 Mantissa15(const WorkingReal& x)
{
    const u64 top = static_cast<u64>(x.digits >> 32); // nibbles 0-15
    return u64(BcdToBin8(static_cast<std::uint32_t>(top >> 32))) * kE8 + BcdToBin8(static_cast<std::uint32_t>(top));
}

[[gnu::always_inline]] inline bool HasFifteenDigits(const WorkingReal& x)
{
    return x.kind == WorkingReal::Kind::Number && static_cast<std::uint32_t>(x.digits) == 0;
}

// The value with sixteen leading digits `top16` (in [10^15, 10^16)) and
// exponent e, rounded half away from zero to fifteen.
[[gnu::always_inline]] inline WorkingReal Rounded16(u64 top16, int e, bool negative)
{
    u64 m = top16 / 10 + (top16 % 10 >= 5 ? 1 : 0);
    if (m == kE15) {
        m = kE14;
        ++e;
    }
    WORKING_REAL_LOCAL WorkingReal r;
    r.digits = u128(decimal_register::BinToBcd16(m)) << 32;
    r.magnitude = static_cast<std::int16_t>(1000 + e);
    r.negative = negative;
    r.kind = WorkingReal::Kind::Number;
    return r;
}

[[gnu::always_inline]] inline WorkingReal Product15(const WorkingReal& a, const WorkingReal& b)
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

// The register's sixteen digits from nibble `first` (0 or 1) on, rounded half
// away from zero to fifteen at the sixteenth, as the value with exponent e.
[[gnu::always_inline]] inline WorkingReal RoundedRegister(u128 r, int first, int e, bool negative)
{
    const u64 top16 = static_cast<u64>(r >> (32 - 4 * first)); // nibbles first .. first + 15
    u64 kept = top16 >> 4;
    if ((top16 & 0xF) >= 5) {
        kept = static_cast<u64>(decimal_register::BcdAdd(kept, 1));
        if ((kept >> 60) != 0) { // all nines carried into a sixteenth digit
            kept = u64(1) << 56;
            ++e;
        }
    }
    WORKING_REAL_LOCAL WorkingReal x;
    x.digits = u128(kept) << 32;
    x.magnitude = static_cast<std::int16_t>(1000 + e);
    x.negative = negative;
    x.kind = WorkingReal::Kind::Number;
    return x;
}

// The sum of two fifteen-digit values of one sign, on the register as the
// core forms it: the smaller shifted right by the exponent difference d and
// truncated to 23 digits, added in BCD. The larger's digits past the
// fifteenth are zero, so no carry comes from there into the sixteen digits
// that rounding looks at; from d = 16 on the smaller reaches none of them.
[[gnu::always_inline]] inline WorkingReal Sum15(const WorkingReal& a, const WorkingReal& b)
{
    const bool exchange = b.magnitude > a.magnitude; // equal exponents: the sum is the same either way
    const WorkingReal& large = exchange ? b : a;
    const WorkingReal& small = exchange ? a : b;
    const int d = large.magnitude - small.magnitude;
    u128 r = large.digits;
    if (d < 16) r = decimal_register::BcdAdd(r, small.digits >> (4 * d));
    const bool carry = (r >> 92) != 0;
    return RoundedRegister(r, carry ? 0 : 1, large.magnitude - 1000 + (carry ? 1 : 0), large.negative);
}

// The difference of two fifteen-digit values of opposite signs (a + b with
// b's sign the other), on the register as the core forms it: the smaller
// shifted right by d and truncated to 23 digits, taken from the larger in
// BCD. Clean makes a difference below 10^10 units of the 23rd digit (nibbles
// 0-13 all zero) zero. The first digit is brought to nibble 1 and the
// sixteen digits from there rounded.
[[gnu::always_inline]] inline WorkingReal Difference15(const WorkingReal& a, const WorkingReal& b, bool clean)
{
    const bool exchange = b.magnitude > a.magnitude || (b.magnitude == a.magnitude && b.digits > a.digits);
    const WorkingReal& large = exchange ? b : a;
    const WorkingReal& small = exchange ? a : b;
    const int d = large.magnitude - small.magnitude;
    if (d >= 23) return large;
    const u128 r = decimal_register::BcdSub(large.digits, small.digits >> (4 * d));
    if (r == 0 || (clean && (r >> 40) == 0)) return WorkingReal{};
    const int shift = decimal_register::LeadingZeroNibbles(r) - 1; // nibble 0 is zero: the larger is larger
    return RoundedRegister(r << (4 * shift), 1, large.magnitude - 1000 - shift, large.negative);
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



namespace working_real {
namespace {

[[gnu::always_inline]] inline bool ReadCell(const oneside_bcd* cell, WorkingReal& out)
{
    // Cell: byte 0 sign code and exponent tens digit, byte 1 exponent units
    // digit and digit 1, bytes 2-8 digits 2-15 (as UnpackReal reads it).
    const unsigned signCode = cell->b[0] >> 4;
    if (signCode != 0 && signCode != 1 && signCode != 5 && signCode != 6) return false;
    if ((cell->b[0] & 0x0F) > 9) return false; // an exact fraction (0xA) or not decimal
    u64 bytes1to8;
    std::memcpy(&bytes1to8, cell->b + 1, 8);
    if (!AllDecimal(bytes1to8)) return false;
    WORKING_REAL_LOCAL WorkingReal x;
    if ((cell->b[1] & 0x0F) == 0) { // digit 1 zero: the value zero
        out = x;
        return true;
    }
    // Digits 1-15 into register nibbles 1-15 (the high nibble of byte 1, the
    // exponent's units digit, cleared).
    const u64 digits = __builtin_bswap64(bytes1to8) & 0x0FFFFFFFFFFFFFFFULL;
    x.digits = u128(digits) << 32;
    const int exponentField = 10 * (cell->b[0] & 0x0F) + (cell->b[1] >> 4); // e or 100 + e
    const bool belowOne = signCode == 0 || signCode == 5;
    x.magnitude = static_cast<std::int16_t>(1000 + (belowOne ? exponentField - 100 : exponentField));
    x.negative = signCode >= 5;
    x.kind = WorkingReal::Kind::Number;
    out = x;
    return true;
}

[[gnu::always_inline]] inline oneside_bcd* WriteCell(const WorkingReal& x, oneside_bcd* cell)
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
    const u64 top = __builtin_bswap64(static_cast<u64>(x.digits >> 32));
    std::uint8_t bytes[8];
    std::memcpy(bytes, &top, 8);
    cell->b[0] = static_cast<std::uint8_t>(signCode << 4 | field / 10);
    cell->b[1] = static_cast<std::uint8_t>((field % 10) << 4 | (bytes[0] & 0x0F));
    std::memcpy(cell->b + 2, bytes + 1, 7);
    return cell;
}

[[gnu::always_inline]] inline bool CellResult(const WorkingReal& rounded, WorkingReal& out)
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
    out.digits &= ~u128(0xFFFFFFFFu); // digits 16-23: dropped by the packing
    return true;
}

} // namespace
} // namespace working_real

bool WorkingFromCell(const oneside_bcd* cell, WorkingReal& out) { return working_real::ReadCell(cell, out); }

oneside_bcd* WorkingToCell(const WorkingReal& x, oneside_bcd* cell) { return working_real::WriteCell(x, cell); }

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
        WORKING_REAL_LOCAL WorkingReal refused;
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
[[gnu::always_inline]] inline WorkingReal RoundedBinary(int op, const WorkingReal& x, const WorkingReal& y)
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
    WORKING_REAL_LOCAL WorkingReal r;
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


bool WorkingCellResult(const WorkingReal& rounded, WorkingReal& out) { return working_real::CellResult(rounded, out); }

bool WorkingCellBinary(int op, const WorkingReal& x, const WorkingReal& y, WorkingReal& out)
{
    if (!working_real::KnownBinary(op)) return false;
    return working_real::CellResult(working_real::RoundedBinary(op, x, y), out);
}

namespace working_real {
namespace {

// The element loop with the operation fixed, so that reading, the arithmetic,
// the rounding and writing compile into one body.
template <int Op>
int CellArithmeticRun(const oneside_bcd* a, bool stepA, const oneside_bcd* b, bool stepB, oneside_bcd* out, int count)
{
    WORKING_REAL_LOCAL WorkingReal x, y, r;
    // A number operand (no step) is read once.
    if ((!stepA && !ReadCell(a, x)) || (!stepB && !ReadCell(b, y))) return 0;
    for (int k = 0; k < count; ++k) {
        if ((stepA && !ReadCell(a + k, x)) || (stepB && !ReadCell(b + k, y))) return k;
        if (!CellResult(RoundedBinary(Op, x, y), r)) return k;
        std::memset(out[k].b, 0, sizeof out[k].b);
        WriteCell(r, out + k);
    }
    return count;
}

} // namespace
} // namespace working_real

int WorkingCellArithmeticRun(int op, const oneside_bcd* a, bool stepA, const oneside_bcd* b, bool stepB,
                             oneside_bcd* out, int count)
{
    switch (op) {
    case kOpAdd: return working_real::CellArithmeticRun<kOpAdd>(a, stepA, b, stepB, out, count);
    case kOpAddClean: return working_real::CellArithmeticRun<kOpAddClean>(a, stepA, b, stepB, out, count);
    case kOpSubtract: return working_real::CellArithmeticRun<kOpSubtract>(a, stepA, b, stepB, out, count);
    case kOpSubtractClean: return working_real::CellArithmeticRun<kOpSubtractClean>(a, stepA, b, stepB, out, count);
    case kOpMultiply: return working_real::CellArithmeticRun<kOpMultiply>(a, stepA, b, stepB, out, count);
    case kOpDivide: return working_real::CellArithmeticRun<kOpDivide>(a, stepA, b, stepB, out, count);
    default: return 0;
    }
}

oneside_bcd* WorkingRealBinary(int op, const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result)
{
    if (RomStubsInterpreted() || !working_real::KnownBinary(op)) return nullptr;
    WORKING_REAL_LOCAL WorkingReal x, y;
    if (!WorkingFromCell(a, x) || !WorkingFromCell(b, y)) return nullptr;
    return WorkingToCell(working_real::RoundedBinary(op, x, y), result);
}

oneside_bcd* WorkingRealSqrt(const oneside_bcd* a, oneside_bcd* result)
{
    if (RomStubsInterpreted()) return nullptr;
    WORKING_REAL_LOCAL WorkingReal x;
    if (!WorkingFromCell(a, x)) return nullptr;
    return WorkingToCell(WorkingRound15(WorkingSqrt(x)), result);
}

namespace working_real {
namespace {

// Digits 12-15 of a register (nibbles 12-15, bits 47-32).
constexpr u128 kNoiseDigits = u128(0xFFFF) << 32;
// Digits 16-23, which the 12-byte form does not hold.
constexpr u128 kPastFifteen = 0xFFFFFFFFu;

// How the clean treats a value whose digits 12-15 are `noise` (in BCD).
enum class NoiseClean { Keep, Clear, RoundUp };

[[gnu::always_inline]] inline NoiseClean NoiseCleanOf(unsigned noise)
{
    if (noise >= 0x9991) return NoiseClean::RoundUp;
    if (noise <= 0x0009) return NoiseClean::Clear;
    return NoiseClean::Keep;
}

// Digits 12-15 cleared and one unit added to digit 11; a carry out of digit 1
// moves the digits one place right, the exponent one up.
WorkingReal RoundedUpAtEleven(const WorkingReal& x)
{
    WorkingReal r = x;
    u128 digits = (x.digits & ~(kNoiseDigits | kPastFifteen));
    digits = decimal_register::BcdAdd(digits, u128(1) << decimal_register::NibbleShift(11));
    if ((digits >> 92) != 0) {
        digits >>= 4;
        if (++r.magnitude >= 2000) { // the core's overflow form: the mark, exponent 0
            r.digits = u128(kMarkOverflow >> 4) << 92;
            r.magnitude = 1000;
            r.kind = WorkingReal::Kind::Marked;
            return r;
        }
    }
    r.digits = digits;
    return r;
}

} // namespace
} // namespace working_real

WorkingReal WorkingCleanNoise(const WorkingReal& x)
{
    if (x.kind != WorkingReal::Kind::Number) return x;
    const auto noise = static_cast<unsigned>(static_cast<std::uint64_t>(x.digits >> 32) & 0xFFFF);
    WorkingReal r = x;
    switch (working_real::NoiseCleanOf(noise)) {
    case working_real::NoiseClean::RoundUp: return working_real::RoundedUpAtEleven(x);
    case working_real::NoiseClean::Clear: r.digits &= ~(working_real::kNoiseDigits | working_real::kPastFifteen); break;
    case working_real::NoiseClean::Keep: r.digits &= ~working_real::kPastFifteen; break;
    }
    return r;
}

oneside_bcd* WorkingRealCleanNoise(const oneside_bcd* a, oneside_bcd* result)
{
    if (RomStubsInterpreted()) return nullptr;
    WORKING_REAL_LOCAL WorkingReal x;
    if (!working_real::ReadCell(a, x)) return nullptr;
    // A number with exponent -100 (field 00 below one) packs as zero: the
    // general road below writes it.
    if (x.kind == WorkingReal::Kind::Number && x.magnitude > 1000 - 100) {
        // Digits 12-15 are bytes 7 and 8 of the cell.
        const unsigned noise = (unsigned(a->b[7]) << 8) | a->b[8];
        const working_real::NoiseClean clean = working_real::NoiseCleanOf(noise);
        if (clean != working_real::NoiseClean::RoundUp) {
            if (result != a) std::memcpy(result->b, a->b, 9);
            if (clean == working_real::NoiseClean::Clear) {
                result->b[7] = 0;
                result->b[8] = 0;
            }
            return result;
        }
    }
    return working_real::WriteCell(WorkingCleanNoise(x), result);
}

bool WorkingCellCleanNoise(const WorkingReal& x, WorkingReal& out)
{
    return working_real::CellResult(WorkingCleanNoise(x), out);
}
