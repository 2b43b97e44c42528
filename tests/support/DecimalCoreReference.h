// Addition, multiplication, division and square root of the decimal core in
// their straightforward form on the BCD register, for the differential tests
// of the forms the core runs. Add takes every operand (zero, marked, not
// normalised); the others only ordinary ones: non-zero, normalised, unmarked.
#pragma once

#include "calcsys/numbers/kernels/DecimalRegister.h"

namespace decimal_core_reference {

using namespace decimal_register;

// a + b read as the register: the smaller magnitude shifted right by the
// difference of the exponents (falling off from 23 places on) and added to or
// taken from the larger, the result normalised. With clean, a difference
// whose first 14 digits are 0 is zero.
inline void Add(BcdExtended* a, const BcdExtended* b, bool clean)
{
    Value va{}, vb{};
    const bool za = !Decode(a, va);
    const bool zb = !Decode(b, vb);
    if (za && zb) {
        StoreZero(a);
        return;
    }
    if (za || zb) { // the other operand as read
        const Value& v = za ? vb : va;
        StoreForm(a, v.r, v.w);
        return;
    }
    // Magnitudes compare by the exponent (BCD order is numeric order), then by
    // the digit words.
    const bool exchange = vb.mag > va.mag || (vb.mag == va.mag && vb.r > va.r);
    const Value& large = exchange ? vb : va;
    const Value& small = exchange ? va : vb;
    const int d = large.mag - small.mag;
    if (d >= 23) {
        StoreForm(a, large.r, large.w);
        return;
    }
    const u128 shifted = small.r >> (4 * d);
    u128 r;
    if (large.neg == small.neg) {
        r = BcdAdd(large.r, shifted);
        if ((r >> 92) == 0 && (r >> 88) != 0) { // no carry and digit 1 leads: the word stays
            StoreForm(a, r, large.w);
            return;
        }
    } else {
        r = BcdSub(large.r, shifted);
        if (clean && (r >> 40) == 0) {
            StoreZero(a);
            return;
        }
        if ((r >> 92) == 0 && (r >> 88) != 0) { // no mark left in nibble 0, digit 1 leads: normal
            StoreForm(a, r, large.w);
            return;
        }
    }
    NormaliseAndStore(a, r, large.mag, large.neg);
}

// b's digits from 23 up to 1: the accumulator shifted right one digit (the
// digit falling off lost), then the digit's multiple of a added as 3a, 2a, a.
inline void Multiply(BcdExtended* a, const BcdExtended* b)
{
    Value va, vb;
    Decode(a, va);
    Decode(b, vb);
    const bool neg = va.neg != vb.neg;
    const int e = (va.mag - 1000) + (vb.mag - 1000);
    if (e >= 1000) {
        StoreOverflow(a, neg);
        return;
    }
    if (e <= -1001) {
        StoreZero(a);
        return;
    }
    const u128 a2 = BcdAdd(va.r, va.r), a3 = BcdAdd(a2, va.r);
    u128 acc = 0;
    for (int k = 23; k >= 1; --k) {
        acc >>= 4;
        unsigned d = static_cast<unsigned>((vb.r >> NibbleShift(k)) & 0xF);
        for (; d >= 3; d -= 3) acc = BcdAdd(acc, a3);
        if (d == 2) acc = BcdAdd(acc, a2);
        if (d == 1) acc = BcdAdd(acc, va.r);
    }
    NormaliseAndStore(a, acc, 1000 + e, neg);
}

// 23 quotient digits: the quotient shifted left one digit, 3b taken while the
// remainder allows, then 2b and b once each if they fit, the remainder shifted
// left one digit. A smaller dividend is shifted left one digit first and the
// exponent is one lower.
inline void Divide(BcdExtended* a, const BcdExtended* b)
{
    Value va, vb;
    Decode(a, va);
    Decode(b, vb);
    const bool neg = va.neg != vb.neg;
    const bool smaller = va.r < vb.r;
    const int t = 1000 + (va.mag - vb.mag) - (smaller ? 1 : 0);
    if (t <= 0) {
        StoreZero(a);
        return;
    }
    if (t >= 2000) {
        StoreOverflow(a, neg);
        return;
    }
    const u128 b2 = BcdAdd(vb.r, vb.r), b3 = BcdAdd(b2, vb.r);
    u128 rem = smaller ? (va.r << 4) & kMask96 : va.r;
    u128 q = 0;
    for (int step = 0; step < 23; ++step) {
        q = (q << 4) & kMask96;
        unsigned digit = 0;
        while (rem >= b3) {
            rem = BcdSub(rem, b3);
            digit += 3;
        }
        if (rem >= b2) {
            rem = BcdSub(rem, b2);
            digit += 2;
        }
        if (rem >= vb.r) {
            rem = BcdSub(rem, vb.r);
            digit += 1;
        }
        q |= digit;
        rem = (rem << 4) & kMask96;
    }
    NormaliseAndStore(a, q, t, neg);
}

// The subtract-five method on 5x: y holds the root found so far with a 5 one
// digit behind it; each root digit counts how often y can be taken from the
// remainder, adding 1 to that digit of y each time.
inline void Sqrt(BcdExtended* a)
{
    Value v;
    Decode(a, v);
    int e = v.mag - 1000;
    const u128 x2 = BcdAdd(v.r, v.r);
    u128 rem = BcdAdd(BcdAdd(x2, x2), v.r);
    if (e & 1)
        e -= 1;
    else
        rem >>= 4;
    u128 y = u128(5) << NibbleShift(2);
    for (int i = 1; i <= 23; ++i) {
        while (rem >= y) {
            rem = BcdSub(rem, y);
            y = BcdAdd(y, u128(1) << NibbleShift(i));
        }
        if (i == 23) break;
        rem = (rem << 4) & kMask96;
        y &= ~(u128(0xF) << NibbleShift(i + 1));
        if (i + 2 <= 23) y |= u128(5) << NibbleShift(i + 2);
    }
    NormaliseAndStore(a, y, 1000 + e / 2, false);
}

} // namespace decimal_core_reference
