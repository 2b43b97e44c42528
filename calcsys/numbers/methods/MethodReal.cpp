#include "calcsys/numbers/methods/MethodReal.h"

#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/RealOpcode.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/kernels/RomStubs.h"

#include <cstring>

namespace method_real {
namespace {

real_cell::Binary PackedOperation(int op)
{
    switch (op) {
    case kOpAdd: return RealAdd;
    case kOpAddClean: return RealAddClean;
    case kOpSubtract: return RealSubtract;
    case kOpSubtractClean: return RealSubtractClean;
    case kOpMultiply: return RealMultiply;
    default: return RealDivide;
    }
}

// Both values in the working form, and the form in use: the constants of a
// method are read once, possibly before a test turns the stubs on.
bool BothWorking(bool a, bool b) { return a && b && !RomStubsInterpreted(); }

// A zero read from a cell is taken only in the form the operations write
// (nine zero bytes): a cell whose first digit is zero but whose other bytes
// are not keeps the packed path, where its absolute value and comparisons
// are the kernels' business.
bool Canonical(const oneside_bcd& cell, const WorkingReal& value)
{
    if (value.kind != WorkingReal::Kind::Zero) return true;
    for (int i = 0; i < 9; ++i)
        if (cell.b[i] != 0) return false;
    return true;
}

} // namespace
} // namespace method_real

MethodReal::MethodReal() : working_(!RomStubsInterpreted()) {}

MethodReal::MethodReal(const oneside_bcd& cell) : cell_(cell)
{
    working_ = !RomStubsInterpreted() && WorkingFromCell(&cell, value_) && method_real::Canonical(cell, value_);
}

MethodReal::MethodReal(const WorkingReal& value) : value_(value), working_(true), packed_(false) {}

void MethodReal::Pack() const
{
    // The packed operations write into a cleared cell: bytes 9-11 stay zero.
    std::memset(cell_.b, 0, sizeof cell_.b);
    WorkingToCell(value_, &cell_);
    packed_ = true;
}

bool MethodReal::IsError() const { return !working_ && ValueErrorCode(&cell_) != 0; }

bool MethodReal::IsZero() const
{
    if (working_) return value_.kind == WorkingReal::Kind::Zero;
    oneside_bcd zero;
    RealZero(&zero);
    return RealIsEqual(&cell_, &zero) == 1;
}

MethodReal MethodReal::Step(int op, const MethodReal& a, const MethodReal& b)
{
    WORKING_REAL_LOCAL WorkingReal r;
    if (method_real::BothWorking(a.working_, b.working_) && WorkingCellBinary(op, a.value_, b.value_, r))
        return MethodReal(r);
    return MethodReal(real_cell::Of(method_real::PackedOperation(op), a.Cell(), b.Cell()));
}

MethodReal Add(const MethodReal& a, const MethodReal& b) { return MethodReal::Step(kOpAddClean, a, b); }
MethodReal AddPlain(const MethodReal& a, const MethodReal& b) { return MethodReal::Step(kOpAdd, a, b); }
MethodReal Sub(const MethodReal& a, const MethodReal& b) { return MethodReal::Step(kOpSubtractClean, a, b); }
MethodReal SubPlain(const MethodReal& a, const MethodReal& b) { return MethodReal::Step(kOpSubtract, a, b); }
MethodReal Mul(const MethodReal& a, const MethodReal& b) { return MethodReal::Step(kOpMultiply, a, b); }
MethodReal Div(const MethodReal& a, const MethodReal& b) { return MethodReal::Step(kOpDivide, a, b); }

MethodReal Abs(const MethodReal& a)
{
    if (!method_real::BothWorking(a.working_, true)) return MethodReal(real_cell::Of(RealAbs, a.Cell()));
    WorkingReal r = a.value_;
    r.negative = false;
    return MethodReal(r);
}

int MethodReal::Compare(int op, const MethodReal& a, const MethodReal& b)
{
    if (method_real::BothWorking(a.working_, b.working_)) {
        const std::uint16_t code = WorkingCompare(a.value_, b.value_);
        switch (op) {
        case kOpLess: return code == 2;
        case kOpGreater: return code == 4;
        case kOpEqual: return code == 1;
        case kOpLessEqual: return code == 2 || code == 1;
        default: return code == 4 || code == 1;
        }
    }
    return RealCompare(op, &a.Cell(), &b.Cell()) == 1;
}

bool IsLess(const MethodReal& a, const MethodReal& b) { return MethodReal::Compare(kOpLess, a, b) != 0; }
bool IsGreater(const MethodReal& a, const MethodReal& b) { return MethodReal::Compare(kOpGreater, a, b) != 0; }
bool IsEqual(const MethodReal& a, const MethodReal& b) { return MethodReal::Compare(kOpEqual, a, b) != 0; }
bool IsGreaterEqual(const MethodReal& a, const MethodReal& b)
{
    return MethodReal::Compare(kOpGreaterEqual, a, b) != 0;
}
bool IsLessEqual(const MethodReal& a, const MethodReal& b) { return MethodReal::Compare(kOpLessEqual, a, b) != 0; }
