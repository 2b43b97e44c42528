// The value layer: polar values and the coordinate conversions.
#include <cstring>
#include <initializer_list>

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueDispatch.h"
#include "calcsys/numbers/ValueLayer.h"

using namespace value_dispatch;

namespace {

constexpr int kComplexAllowed = 1; // the conversions compute in complex mode
constexpr std::uint8_t kRealListRef = 0x20;
constexpr std::uint16_t kPairCount = 2;

// Neither operand a list, a matrix or complex; errors already passed.
bool BothRealNumbers(const complex_bcd* a, const complex_bcd* b)
{
    for (const complex_bcd* v : {a, b})
        if (IsList(v) || IsMatrix(v) || IsComplexValue(v)) return false;
    return true;
}

// x = r cos θ and y = r sin θ in the unit.
void Rectangular(const complex_bcd& radius, const complex_bcd& angle, int u, complex_bcd* x, complex_bcd* y)
{
    complex_bcd c{}, s{};
    ValueCos(&angle, &c, u, kComplexAllowed);
    ValueSin(&angle, &s, u, kComplexAllowed);
    ValueMultiply(&radius, &c, x, kComplexAllowed);
    ValueMultiply(&radius, &s, y, kComplexAllowed);
}

// A new real list of the two cells in the handle heap; the first error of the
// two cells, or Memory ERROR when the block cannot be allocated.
complex_bcd* NewPairList(const complex_bcd& first, const complex_bcd& second, complex_bcd* r)
{
    if (PassErrors(&first, &second, r)) return r;
    const McsHandle handle = HandleHeapAlloc(2 * sizeof(oneside_bcd));
    if (handle == kNullHandle) return Fail(kErrMemory, r);
    std::uint8_t* block = HandleHeapBlock(handle);
    std::memcpy(block, first.re.b, sizeof first.re.b);
    std::memcpy(block + sizeof first.re.b, second.re.b, sizeof second.re.b);
    std::memset(r, 0, sizeof *r);
    r->re.b[0] = kRealListRef;
    r->re.b[2] = static_cast<std::uint8_t>(kPairCount & 0xFF);
    r->re.b[3] = static_cast<std::uint8_t>(kPairCount >> 8);
    for (int i = 0; i < 4; ++i) r->re.b[8 + i] = static_cast<std::uint8_t>(handle >> (8 * i));
    return r;
}

} // namespace

complex_bcd* ValueFromPolar(const complex_bcd* radius, const complex_bcd* angle, complex_bcd* r, int u)
{
    if (IsMatrix(radius) || IsMatrix(angle)) return Fail(kErrMath, r);
    if (PassErrors(radius, angle, r)) return r;
    // Lists are refused as by the other coordinate conversions: the r < 0 test
    // would otherwise be applied to the reference cell itself.
    if (!BothRealNumbers(radius, angle)) return Fail(kErrMath, r);
    oneside_bcd zero;
    RealZero(&zero);
    if (RealIsLess(&radius->re, &zero) == 1) return Fail(kErrMath, r);
    const complex_bcd rr = *radius, theta = *angle;
    complex_bcd x{}, y{}, i{}, yi{};
    Rectangular(rr, theta, u, &x, &y);
    oneside_bcd one;
    RealOne(&one);
    ValueFromComplexPair(&zero, &one, &i);
    ValueMultiply(&y, &i, &yi, kComplexAllowed);
    return ValueAddPlain(&x, &yi, r, kComplexAllowed);
}

complex_bcd* ValueToPolar(const complex_bcd* x, const complex_bcd* y, complex_bcd* r, int u)
{
    if (PassErrors(x, y, r)) return r;
    if (!BothRealNumbers(x, y)) return Fail(kErrMath, r);
    // An error is its whole 12-byte cell; every byte no step writes stays zero.
    complex_bcd z{}, modulus{}, angle{};
    ValueFromComplexPair(&x->re, &y->re, &z);
    ValueAbs(&z, &modulus, kComplexAllowed);
    ValueArg(&z, &angle, u, kComplexAllowed);
    return NewPairList(modulus, angle, r);
}

complex_bcd* ValueToRectangular(const complex_bcd* radius, const complex_bcd* angle, complex_bcd* r, int u)
{
    if (PassErrors(radius, angle, r)) return r;
    if (!BothRealNumbers(radius, angle)) return Fail(kErrMath, r);
    const complex_bcd rr = *radius, theta = *angle;
    complex_bcd x{}, y{};
    Rectangular(rr, theta, u, &x, &y);
    return NewPairList(x, y, r);
}
