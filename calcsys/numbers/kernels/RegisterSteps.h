// The core's addition, multiplication, division, square root and rounding on the
// decoded register, for the steps inside a routine. Each gives exactly the
// value that the packed operation's result reads back as (its normalisation,
// truncation, marks and zero included), so a routine may chain them without
// writing and reading the 14-byte form in between; the packed operations are
// these steps between a read and a store. Private to the kernel sources.
#pragma once

#include "calcsys/numbers/kernels/DecimalRegister.h"

namespace decimal_register {

// Each step returns false for a zero result (out untouched) and otherwise
// leaves in out the value as the routines would read it back.
bool MultiplyStep(const Value& a, const Value& b, Value& out);
// b non-zero.
bool DivideStep(const Value& a, const Value& b, Value& out);
bool SqrtStep(const Value& a, Value& out);
// a x 10^n (RomScalePow10Ext) and the rounding to fifteen digits (RomRound15,
// on an unmarked value).
bool ScaleStep(const Value& a, int n, Value& out);
bool Round15Step(const Value& a, Value& out);
// RomRoundDigits (added 5) and RomRoundUpDigits (added 9) on an unmarked value.
bool RoundDigitsStep(const Value& a, unsigned n, unsigned added, Value& out);

// A division by zero: the dividend's byte 0 becomes the division-by-zero mark.
inline bool DivideByZeroValue(const Value& a, Value& out)
{
    out = a;
    out.r = (a.r & ~(u128(0xFF) << 88)) | (u128(kMarkDivideByZero) << 88);
    return true;
}

// a / b for operands that may be zero (the flags): the step or the mark.
inline bool QuotientValue(bool aNonZero, const Value& a, bool bNonZero, const Value& b, Value& out)
{
    if (!aNonZero) return false;
    return bNonZero ? DivideStep(a, b, out) : DivideByZeroValue(a, out);
}

// The packed form of a step's result.
inline void StoreStep(BcdExtended* out, bool nonZero, const Value& v)
{
    if (nonZero)
        StoreForm(out, v.r, v.w);
    else
        StoreZero(out);
}

// a / b stored as the packed division stores it: zero over zero is the zero
// with the division-by-zero mark in byte 0, a form no step value holds.
inline void StoreQuotient(BcdExtended* out, bool aNonZero, const Value& a, bool bNonZero, const Value& b)
{
    if (!aNonZero && !bNonZero) {
        StoreZero(out);
        out->b[0] = kMarkDivideByZero;
        return;
    }
    Value q{};
    StoreStep(out, QuotientValue(aNonZero, a, bNonZero, b, q), q);
}

// The overflow mark as the routines read it back.
inline bool OverflowValue(bool neg, Value& out)
{
    out = Value{u128(kMarkOverflow >> 4) << 92, 1000, neg, static_cast<std::uint16_t>(neg ? 0x6000 : 0x1000)};
    return true;
}

// What the routines read back from a value stored as NormaliseAndStore stores it.
inline bool NormalisedValue(u128 r, int mag, bool neg, Value& out)
{
    switch (Normalise(r, mag)) {
    case NormResult::Number: out = Value{r, mag, neg, EncodeWord(mag, neg)}; return true;
    case NormResult::Zero: return false;
    case NormResult::Overflow: break;
    }
    return OverflowValue(neg, out);
}

// What the routines read back from a value stored as it stands (StoreValue).
inline bool StoredValue(u128 r, int mag, bool neg, Value& out)
{
    if ((r >> 88) != 0) { // a mark in nibble 0 or digit 1: read as it is
        out = Value{r, mag, neg, EncodeWord(mag, neg)};
        return mag != 0; // an exponent word of 0 or 0x5000 counts as zero
    }
    return NormalisedValue(r, mag, neg, out);
}

// a + b (RomAdd; with clean, RomAddClean's zero test on a difference) for
// operands as every routine reads them (zero by the flags, marked ones
// included). The smaller magnitude is shifted right to the
// larger one's exponent, the digits falling off lost, then added or taken
// away digit by digit and the result normalised; 23 or more places apart the
// larger operand stands as read, and a result that is already normal keeps
// its word: what the packed addition does in each of its paths.
inline bool AddStep(bool aNonZero, const Value& a, bool bNonZero, const Value& b, Value& out, bool clean = false)
{
    if (!aNonZero || !bNonZero) {
        if (aNonZero || bNonZero) out = aNonZero ? a : b;
        return aNonZero || bNonZero;
    }
    const bool exchange = b.mag > a.mag || (b.mag == a.mag && b.r > a.r);
    const Value& large = exchange ? b : a;
    const Value& small = exchange ? a : b;
    const int d = large.mag - small.mag;
    if (d >= 23) { // a marked operand must not pass its mark on
        out = large;
        return true;
    }
    const u128 shifted = small.r >> (4 * d);
    const bool sum = large.neg == small.neg;
    const u128 r = sum ? BcdAdd(large.r, shifted) : BcdSub(large.r, shifted);
    if (clean && !sum && (r >> 40) == 0) return false; // what is left is below the clean limit
    if ((r >> 92) == 0 && (r >> 88) != 0) { // no carry, digit 1 leads: normal as it stands
        out = Value{r, large.mag, large.neg, large.w};
        return true;
    }
    return NormalisedValue(r, large.mag, large.neg, out);
}

} // namespace decimal_register
