// The value layer: the operations of two operands.
#include "calcsys/numbers/ValueLayer.h"

#include "calcsys/numbers/BaseNWords.h"
#include "calcsys/numbers/ComplexOps.h"
#include "calcsys/numbers/FractionArithmetic.h"
#include "calcsys/numbers/ListWorkers.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueDispatch.h"

#include <initializer_list>

using namespace value_dispatch;

namespace {

// What a matrix operand gets.
enum class MatrixRule {
    Refused,  // Ma ERROR
    BothOnly, // two matrices: the matrix worker; else Ma ERROR
    Product,  // two matrices, or a real matrix and a real number: the worker
    Power,    // a matrix base with a number exponent: the worker
};

// One row of the two-operand table.
struct BinaryRow {
    RealBinaryFn real;       // two real numbers
    ComplexBinaryFn complex; // a complex number involved; null: Ma ERROR
    ListRule list;
    MatrixRule matrix;
    int op; // the member number of the list and matrix workers
};

bool MatrixTakes(MatrixRule rule, const complex_bcd* a, const complex_bcd* b)
{
    switch (rule) {
    case MatrixRule::Refused: return false;
    case MatrixRule::BothOnly: return IsMatrix(a) && IsMatrix(b);
    case MatrixRule::Product:
        if (IsMatrix(a) && IsMatrix(b)) return true;
        // A real matrix scaled by a real number, in either order.
        if (IsList(a) || IsList(b) || IsComplexValue(a) || IsComplexValue(b)) return false;
        return true;
    case MatrixRule::Power: return IsMatrix(a) && !IsMatrix(b) && !IsList(b);
    }
    return false;
}

// Steps 1 to 3; true when they decided the result.
bool DispatchKinds(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, ListRule list, MatrixRule matrix,
                   const WorkerCall& call)
{
    if (PassErrors(a, b, r)) return true;
    if (IsMatrix(a) || IsMatrix(b)) {
        if (MatrixTakes(matrix, a, b))
            MatrixStep(call, a, b, r);
        else
            Fail(kErrMath, r);
        return true;
    }
    if (IsList(a) || IsList(b)) {
        ListStep(list, call, a, b, r);
        return true;
    }
    return false;
}

complex_bcd* Dispatch(const BinaryRow& row, const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m = 1)
{
    if (DispatchKinds(a, b, r, row.list, row.matrix, {row.op, 0, m, 0})) return r;
    if (!IsComplexValue(a) && !IsComplexValue(b)) return RealOnNumbers(row.real, a, b, r);
    if (row.complex == nullptr) return Fail(kErrMath, r);
    return ComplexOnNumbers(row.complex, a, b, r);
}

constexpr BinaryRow kAddPlain{RealAdd, ComplexAdd, ListRule::Worker, MatrixRule::BothOnly, kElAdd};
constexpr BinaryRow kAdd{RealAddClean, ComplexAdd, ListRule::Worker, MatrixRule::BothOnly, kElAdd};
constexpr BinaryRow kSubtractPlain{RealSubtract, ComplexSubtract, ListRule::Worker, MatrixRule::BothOnly, kElSubtract};
constexpr BinaryRow kSubtract{RealSubtractClean, ComplexSubtract, ListRule::Worker, MatrixRule::BothOnly, kElSubtract};
constexpr BinaryRow kMultiply{RealMultiply, ComplexMultiply, ListRule::Worker, MatrixRule::Product, kElMultiply};
constexpr BinaryRow kDivide{RealDivide, ComplexDivide, ListRule::Worker, MatrixRule::Refused, kElDivide};
constexpr BinaryRow kDivideExact{RealDivideExact, ComplexDivideExact, ListRule::Worker, MatrixRule::Refused, kElDivideExact};
constexpr BinaryRow kEqual{RealEqualValue, ComplexEqual, ListRule::Worker, MatrixRule::Refused, kElEqual};
constexpr BinaryRow kNotEqual{RealNotEqualValue, ComplexNotEqual, ListRule::Worker, MatrixRule::Refused, kElNotEqual};

// The real-only rows: Ma ERROR for complex numbers, error 25 with a list.
constexpr BinaryRow RealOnlyRow(RealBinaryFn f, int op) { return {f, nullptr, ListRule::RealOnly, MatrixRule::Refused, op}; }
// The bit operations refuse lists too.
constexpr BinaryRow BitRow(RealBinaryFn f) { return {f, nullptr, ListRule::Refused, MatrixRule::Refused, 0}; }

// The power of two real numbers: a negative base with a non-integer exponent
// is real only for an odd root in real mode, complex in complex mode.
complex_bcd* RealNumberPower(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m)
{
    oneside_bcd zero;
    RealZero(&zero);
    const bool plain = RealIsGreaterEqual(&a->re, &zero) == 1 || IsIntegerValue(&b->re) == 1;
    if (plain) return RealOnNumbers(RealPower, a, b, r);
    if (m == 0) return RealOnNumbers(RealPowerNegativeBase, a, b, r);
    return ComplexOnNumbers(ComplexPower, a, b, r);
}

} // namespace

complex_bcd* ValueAddPlain(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m) { return Dispatch(kAddPlain, a, b, r, m); }
complex_bcd* ValueAdd(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m) { return Dispatch(kAdd, a, b, r, m); }
complex_bcd* ValueSubtractPlain(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m)
{
    return Dispatch(kSubtractPlain, a, b, r, m);
}
complex_bcd* ValueSubtract(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m) { return Dispatch(kSubtract, a, b, r, m); }
complex_bcd* ValueMultiply(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m) { return Dispatch(kMultiply, a, b, r, m); }
complex_bcd* ValueDivide(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m) { return Dispatch(kDivide, a, b, r, m); }
complex_bcd* ValueDivideExact(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m)
{
    return Dispatch(kDivideExact, a, b, r, m);
}

complex_bcd* ValuePower(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m)
{
    if (DispatchKinds(a, b, r, ListRule::Worker, MatrixRule::Power, {kElPower, 0, m, 0})) return r;
    if (IsComplexValue(a) || IsComplexValue(b)) return ComplexOnNumbers(ComplexPower, a, b, r);
    return RealNumberPower(a, b, r, m);
}

complex_bcd* ValueEqual(const complex_bcd* a, const complex_bcd* b, complex_bcd* r) { return Dispatch(kEqual, a, b, r); }
complex_bcd* ValueNotEqual(const complex_bcd* a, const complex_bcd* b, complex_bcd* r) { return Dispatch(kNotEqual, a, b, r); }

#define VALUE_REAL_ONLY(name, real, op)                                          \
    complex_bcd* name(const complex_bcd* a, const complex_bcd* b, complex_bcd* r) \
    {                                                                            \
        return Dispatch(RealOnlyRow(real, op), a, b, r);                         \
    }
#define VALUE_BITS(name, real)                                                   \
    complex_bcd* name(const complex_bcd* a, const complex_bcd* b, complex_bcd* r) \
    {                                                                            \
        return Dispatch(BitRow(real), a, b, r);                                  \
    }

VALUE_REAL_ONLY(ValueLess, RealLessValue, kElLess)
VALUE_REAL_ONLY(ValueGreater, RealGreaterValue, kElGreater)
VALUE_REAL_ONLY(ValueLessEqual, RealLessEqualValue, kElLessEqual)
VALUE_REAL_ONLY(ValueGreaterEqual, RealGreaterEqualValue, kElGreaterEqual)
VALUE_REAL_ONLY(ValuePermutations, RealPermutations, kElPermutations)
VALUE_REAL_ONLY(ValueCombinations, RealCombinations, kElCombinations)
VALUE_REAL_ONLY(ValueLogicalAnd, RealLogicalAnd, kElLogicalAnd)
VALUE_REAL_ONLY(ValueLogicalOr, RealLogicalOr, kElLogicalOr)
VALUE_BITS(ValueBitAnd, RealBitAnd)
VALUE_BITS(ValueBitOr, RealBitOr)
VALUE_BITS(ValueBitXor, RealBitXor)
VALUE_BITS(ValueBitXnor, RealBitXnor)

#undef VALUE_REAL_ONLY
#undef VALUE_BITS

complex_bcd* ValueDifferenceClean(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m)
{
    complex_bcd x{}, y{};
    ValueCleanNoise(a, &x);
    ValueCleanNoise(b, &y);
    return ValueSubtractPlain(&x, &y, r, m);
}

complex_bcd* ValueNthRoot(const complex_bcd* x, const complex_bcd* y, complex_bcd* r, int m)
{
    // The composed steps would let y's error win over x's; x's comes first.
    if (PassErrors(x, y, r)) return r;
    oneside_bcd one;
    RealOne(&one);
    const complex_bcd base = *y, unit = NumberValue(one);
    // An error is its whole 12-byte cell; every byte no step writes stays zero.
    complex_bcd exponent{};
    ValueDivideExact(&unit, x, &exponent, m);
    return ValuePower(&base, &exponent, r, m);
}

complex_bcd* ValueLogBase(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m)
{
    // ln b is the dividend, so a's error has to be passed before the division.
    if (PassErrors(a, b, r)) return r;
    // An error is its whole 12-byte cell; every byte no step writes stays zero.
    complex_bcd lnA{}, lnB{};
    ValueLn(a, &lnA, m);
    ValueLn(b, &lnB, m);
    ValueDivide(&lnB, &lnA, r, m);
    // The logarithms of a list are temporaries of their own: release every
    // one the quotient did not take over.
    const bool resultArray = ValueKind(r) == 2 || ValueKind(r) == 3;
    for (const complex_bcd* part : {&lnA, &lnB}) {
        const bool array = ValueKind(part) == 2 || ValueKind(part) == 3;
        if (array && !(resultArray && RefCellHandle(&part->re) == RefCellHandle(&r->re))) ValueReleaseTemp(part);
    }
    return r;
}
