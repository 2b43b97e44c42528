// The packed path of the real arithmetic, digit by digit through the kernels:
// both cells unpacked into 12-byte working forms, the kernel run on them in
// place (widen, core routine, round to fifteen digits, narrow) and the result
// packed. The reference for the differential tests of the unpacked working
// form, which the library's entry points take for plain operands.
#pragma once

#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/kernels/RealKernels.h"

namespace packed_real_reference {

using BinaryKernel = std::uint16_t (*)(BcdUnpacked*, const BcdUnpacked*);

inline BinaryKernel KernelOf(int op)
{
    switch (op) {
    case kOpAdd: return KernelAdd;
    case kOpAddClean: return KernelAddClean;
    case kOpSubtract: return KernelSubtract;
    case kOpSubtractClean: return KernelSubtractClean;
    case kOpMultiply: return KernelMultiply;
    case kOpDivide: return KernelDivide;
    default: return nullptr;
    }
}

inline oneside_bcd* Binary(int op, const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result)
{
    if (PassError(a, result) || PassError(b, result)) return result;
    BcdUnpacked wa, wb;
    UnpackReal(a, &wa);
    UnpackReal(b, &wb);
    KernelOf(op)(&wa, &wb);
    return PackReal(&wa, result);
}

inline oneside_bcd* Sqrt(const oneside_bcd* a, oneside_bcd* result)
{
    if (PassError(a, result)) return result;
    BcdUnpacked wa;
    UnpackReal(a, &wa);
    KernelSqrt(&wa);
    return PackReal(&wa, result);
}

// The noise clean: an exact fraction copied as it is, anything else through the kernel.
inline oneside_bcd* CleanNoise(const oneside_bcd* a, oneside_bcd* result)
{
    if (ValueErrorCode(a) == 0 && IsFraction(a)) return CopyCell(a, result);
    if (PassError(a, result)) return result;
    BcdUnpacked wa;
    UnpackReal(a, &wa);
    KernelCleanNoise(&wa);
    return PackReal(&wa, result);
}

// 1 equal, 2 a < b, 4 a > b, 0xF0 for an error operand.
inline std::uint16_t Compare(const oneside_bcd* a, const oneside_bcd* b)
{
    BcdUnpacked wa, wb;
    UnpackReal(a, &wa);
    UnpackReal(b, &wb);
    return KernelCompare(&wa, &wb);
}

} // namespace packed_real_reference
