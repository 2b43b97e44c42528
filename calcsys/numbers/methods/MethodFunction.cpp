// The function interface's evaluation at a point and the methods' real-cell
// helpers.
#include "calcsys/numbers/methods/MethodFunction.h"

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"

#include <cstring>

// Set and Rewind must both precede Evaluate, which reads from the current position and would
// otherwise use the old value of the variable. The variable keeps x afterwards.
int MethodFunction::At(unsigned variable, const oneside_bcd& x, oneside_bcd* out, std::uint32_t flags) const
{
    Set(variable, method_cell::Whole(x));
    Rewind();
    complex_bcd value{};
    const int ok = Evaluate(&value, flags);
    *out = value.re;
    // Only the real half is handed out, so its complex flag is cleared to let it stand as a real
    // cell. After a failure the byte stays as the evaluator wrote it, keeping the error value
    // intact.
    if (ok) out->b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
    return ok;
}

namespace method_cell {

oneside_bcd Text(const char* text)
{
    oneside_bcd c{};
    return *TextToValue(text, &c);
}

oneside_bcd Int(std::int32_t n)
{
    oneside_bcd c;
    RealZero(&c);
    return *LongToValue(n, &c);
}

oneside_bcd Error(unsigned code)
{
    oneside_bcd c;
    RealZero(&c);
    return *MakeErrorValue(code, &c);
}

oneside_bcd AddPlain(const oneside_bcd& a, const oneside_bcd& b) { return real_cell::Of(RealAdd, a, b); }
oneside_bcd SubPlain(const oneside_bcd& a, const oneside_bcd& b) { return real_cell::Of(RealSubtract, a, b); }
oneside_bcd Abs(const oneside_bcd& a) { return real_cell::Of(RealAbs, a); }

oneside_bcd Round(const oneside_bcd& a, int n)
{
    oneside_bcd r;
    RealZero(&r);
    return *RealRoundDigits(&a, &r, n);
}

complex_bcd Whole(const oneside_bcd& re)
{
    // The cleared start is what makes the imaginary part 0.
    complex_bcd v{};
    v.re = re;
    return v;
}

int Fail(unsigned code, complex_bcd* result)
{
    // Clearing comes first, since afterwards it would wipe out the error just written.
    std::memset(result, 0, sizeof *result);
    MakeErrorResult(code, result);
    return 0;
}

} // namespace method_cell
