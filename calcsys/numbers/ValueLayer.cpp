// The value layer.
#include "calcsys/numbers/ValueLayer.h"

complex_bcd* ListWorkerPlaceholder(const complex_bcd* /*list*/, complex_bcd* result)
{
    MakeErrorValue(kErrMath, &result->re);
    return result;
}

complex_bcd* ValueRealPart(const complex_bcd* a, complex_bcd* result)
{
    switch (ValueKind(a)) {
    case 2: return ListWorkerPlaceholder(a, result);
    case 3: MakeErrorValue(kErrMath, &result->re); return result;
    default: break;
    }
    CopyCell(&a->re, &result->re);
    if (ValueErrorCode(a) == 0) result->re.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
    return result;
}
