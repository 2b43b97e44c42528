// Base-n words and the bitwise operations.
#include "calcsys/numbers/BaseNWords.h"

#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"

namespace {

using Cell = oneside_bcd;

// The span links signed and unsigned readings of a word: in 16 bits, -1 + 65536 = 65535.
struct WordRange {
    Cell low, high, span; // smallest, largest, 2^bits
    int bits;
};

WordRange RangeOf(int mode)
{
    WordRange w{};
    if (mode == kBitWords16) {
        RealInt16Min(&w.low);
        RealInt16Max(&w.high);
        Real65536(&w.span);
        w.bits = 16;
    } else {
        RealInt32Min(&w.low);
        RealInt32Max(&w.high);
        Real2To32(&w.span);
        w.bits = 32;
    }
    return w;
}

// The word size of the bitwise operations is the base-n mode of the moment.
int WordMode() { return SetupGet(SETUP_MODE); }

using BitRule = std::int32_t (*)(bool, bool);

std::int32_t Differ(bool x, bool y) { return x != y; }

// The default mode is evaluated anew at each call, so a changed setup takes effect at once. An
// error in a is passed on before one in b.
oneside_bcd* Combine(const Cell* a, const Cell* b, Cell* result, BitRule rule, int mode = WordMode())
{
    if (PassError(a, result) || PassError(b, result)) return result;
    BitArray x, y;
    if (RealToBits(a, &x, mode) == 0 || RealToBits(b, &y, mode) == 0) return MakeErrorValue(kErrMath, result);
    // The rule runs over all 32 elements even for 16-bit words. XNOR then sets the unused upper
    // ones, which does no harm because BitsToReal reads only the word's own bits.
    for (int i = 0; i < kMaxWordBits; ++i) x.bit[i] = rule(x.bit[i] != 0, y.bit[i] != 0);
    return BitsToReal(&x, result, mode);
}

} // namespace

int RealToBits(const oneside_bcd* x, BitArray* bits, int mode)
{
    const WordRange w = RangeOf(mode);
    if (RealIsGreater(x, &w.high) == 1 || RealIsLess(x, &w.low) == 1) return 0;
    Cell v = *x, zero{}, two{};
    RealZero(&zero);
    RealTwo(&two);
    // Negative values move to their two's-complement reading: -2 in 16 bits becomes 65534.
    if (RealIsLess(&v, &zero) == 1) RealAdd(&v, &w.span, &v);
    for (int i = 0; i < kMaxWordBits; ++i) {
        if (i >= w.bits || RealIsGreater(&v, &zero) != 1) {
            bits->bit[i] = 0;
            continue;
        }
        Cell q{}, low{};
        // Repeated halving takes the lowest bit first: 13 gives quotients 6, 3, 1, 0 and bits 1,
        // 0, 1, 1. Each quotient is whole, so only the first remainder can carry a fraction.
        RealInt(RealDivide(&v, &two, &q), &q);
        RealSubtract(&v, RealMultiply(&q, &two, &low), &low);
        bits->bit[i] = ValueToInt(&low);
        v = q;
    }
    return 1;
}

oneside_bcd* BitsToReal(const BitArray* bits, oneside_bcd* result, int mode)
{
    const WordRange w = RangeOf(mode);
    Cell v{}, two{}, one{}, zero{};
    RealZero(&v);
    RealTwo(&two);
    RealOne(&one);
    RealZero(&zero);
    // Doubles and adds from the top bit down, so bits 1, 0, 1 read from the top give 1, 2, 5.
    for (int i = w.bits - 1; i >= 0; --i) {
        RealMultiply(&v, &two, &v);
        RealAdd(&v, bits->bit[i] != 0 ? &one : &zero, &v);
    }
    // A result above the signed maximum has its top bit set and stands for a negative number:
    // 65535 - 65536 = -1.
    if (RealIsGreater(&v, &w.high) == 1) RealSubtract(&v, &w.span, &v);
    return CopyCell(&v, result);
}

oneside_bcd* RealBitAnd(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return Combine(a, b, r, [](bool x, bool y) -> std::int32_t { return x && y; });
}

oneside_bcd* RealBitOr(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return Combine(a, b, r, [](bool x, bool y) -> std::int32_t { return x || y; });
}

oneside_bcd* RealBitXor(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r) { return Combine(a, b, r, Differ); }

oneside_bcd* RealBitXorInWords(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r, int mode)
{
    return Combine(a, b, r, Differ, mode);
}

oneside_bcd* RealBitXnor(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return Combine(a, b, r, [](bool x, bool y) -> std::int32_t { return x == y; });
}

oneside_bcd* RealBitNot(const oneside_bcd* a, oneside_bcd* r)
{
    if (PassError(a, r)) return r;
    // Read once, so that splitting and rebuilding use the same word size.
    const int mode = WordMode();
    BitArray x;
    if (RealToBits(a, &x, mode) == 0) return MakeErrorValue(kErrMath, r);
    // Inverting 5 in 16 bits gives 65530, which BitsToReal returns as -6.
    for (int i = 0; i < kMaxWordBits; ++i) x.bit[i] = 1 - (x.bit[i] != 0);
    return BitsToReal(&x, r, mode);
}
