/*
 * Gives the matrix and list routines their element access and arithmetic. GridOf turns a reference
 * cell into a CellGrid, whose accessors then reach the elements by index. The binary operations
 * test both operands first: two plain reals go straight to the real routine, and other pairs go
 * through the value layer with complex results allowed. Results come back by value, so calls can
 * be nested.
 */
#include "calcsys/numbers/linalg/CellGrid.h"

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"

namespace {

constexpr int kComplexAllowed = 1;

// Both values real numbers (decimal or fraction, no complex flag, no error or
// reference): the value layer would hand them to the real operation as it is.
bool PlainReals(const complex_bcd& a, const complex_bcd& b)
{
    const auto plain = [](const complex_bcd& v) {
        // The whole top nibble is compared, so a set 0x80 bit also fails: 0x52 gives 5 and passes,
        // 0xD2 gives 13 and does not.
        const int code = v.re.b[0] >> 4;
        return code == 0 || code == 1 || code == 5 || code == 6;
    };
    return plain(a) && plain(b);
}

// The real operation as the value layer applies it to two real numbers; the
// decomposition's inner loops call it without the dispatch.
complex_bcd OnReals(oneside_bcd* (*op)(const oneside_bcd*, const oneside_bcd*, oneside_bcd*), const complex_bcd& a,
                    const complex_bcd& b)
{
    // The operation writes only the real half, so this zeroing supplies the imaginary part.
    complex_bcd r{};
    op(&a.re, &b.re, &r.re);
    return r;
}

} // namespace

CellGrid GridOf(const complex_bcd* ref)
{
    CellGrid g;
    g.handle = RefCellHandle(&ref->re);
    // The mask ignores bit 0x80, so 0x30 and 0xB0 both count as a matrix.
    const bool matrix = (ref->re.b[0] & 0x70) == 0x30;
    g.side = matrix ? RefCellColumns(&ref->re) : 1;
    // For 2 rows of 3 columns this is 6, and element k's imaginary cell is at 6 + k.
    g.elements = RefCellCount(&ref->re) * g.side;
    g.wide = (ref->re.b[0] & kValueComplexFlag) != 0;
    return g;
}

complex_bcd VAdd(const complex_bcd& a, const complex_bcd& b)
{
    if (PlainReals(a, b)) return OnReals(RealAddClean, a, b);
    complex_bcd r{};
    return *ValueAdd(&a, &b, &r, kComplexAllowed);
}

complex_bcd VSub(const complex_bcd& a, const complex_bcd& b)
{
    if (PlainReals(a, b)) return OnReals(RealSubtractClean, a, b);
    complex_bcd r{};
    return *ValueSubtract(&a, &b, &r, kComplexAllowed);
}

complex_bcd VMul(const complex_bcd& a, const complex_bcd& b)
{
    if (PlainReals(a, b)) return OnReals(RealMultiply, a, b);
    complex_bcd r{};
    return *ValueMultiply(&a, &b, &r, kComplexAllowed);
}

complex_bcd VDiv(const complex_bcd& a, const complex_bcd& b)
{
    if (PlainReals(a, b)) return OnReals(RealDivideExact, a, b);
    complex_bcd r{};
    return *ValueDivideExact(&a, &b, &r, kComplexAllowed);
}

complex_bcd VAbs(const complex_bcd& a)
{
    complex_bcd r{};
    return *ValueAbs(&a, &r, kComplexAllowed);
}

complex_bcd VNeg(const complex_bcd& a)
{
    complex_bcd r{};
    return *ValueNegate(&a, &r, kComplexAllowed);
}

complex_bcd VClean(const complex_bcd& a)
{
    complex_bcd r{};
    return *ValueCleanNoise(&a, &r);
}

complex_bcd VReal(const oneside_bcd& re)
{
    complex_bcd v{};
    v.re = re;
    return v;
}

complex_bcd VInt(int n)
{
    complex_bcd v{};
    // The cast keeps only 16 bits, so n must lie within -32768 to 32767.
    IntToValue(static_cast<std::int16_t>(n), &v.re);
    return v;
}

int FailValue(unsigned code, complex_bcd* result)
{
    // Clearing must come first, or it would wipe the error code.
    std::memset(result, 0, sizeof *result);
    MakeErrorResult(code, result);
    return 0;
}
