/*
 * Turns an operation number on lists into a run over their elements. ListWorker picks a family
 * worker by whether there is a second operand and by the number; the worker looks up an element
 * function in constant tables, builds a plan of arguments, layout and domain rules, and hands it
 * to RunBinary or RunUnary. A number outside the worker's family ends in Refuse with Ma ERROR.
 * Below these, ListStatInPlace walks a list itself and replaces its operand, while the sum,
 * product, cumulative and percent entries copy the operand and call a list command.
 */
#include "calcsys/numbers/ListWorkers.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/numbers/ElementWise.h"
#include "calcsys/numbers/ListCommands.h"
#include "calcsys/numbers/NormalProbabilities.h"
#include "calcsys/numbers/RealOpcode.h"
#include "calcsys/numbers/ValueLayer.h"

#include <initializer_list>

namespace {

// ---- element operations of the two-operand workers
template <complex_bcd* (*F)(const complex_bcd*, const complex_bcd*, complex_bcd*, int)>
complex_bcd* WithMode(const complex_bcd* x, const complex_bcd* y, complex_bcd* r, const WorkerArgs& args)
{
    // The function is a template argument, so each operation gets its own adapter with the common
    // ElementBinary signature, and the tables can hold functions that take a mode beside those
    // that do not.
    return F(x, y, r, args.m);
}

template <complex_bcd* (*F)(const complex_bcd*, const complex_bcd*, complex_bcd*)>
complex_bcd* Plain(const complex_bcd* x, const complex_bcd* y, complex_bcd* r, const WorkerArgs&)
{
    return F(x, y, r);
}

// Pairs an operation number with its adapter; which table an entry stands in decides which worker
// accepts it.
struct BinaryMember {
    int op;
    ElementBinary fn;
};

constexpr BinaryMember kArithmetic[] = {
    {kElMultiply, WithMode<ValueMultiply>}, {kElDivide, WithMode<ValueDivide>},
    {kElDivideExact, WithMode<ValueDivideExact>}, {kElAdd, WithMode<ValueAdd>},
    {kElSubtract, WithMode<ValueSubtract>},
};
constexpr BinaryMember kEquality[] = {{kElEqual, Plain<ValueEqual>}, {kElNotEqual, Plain<ValueNotEqual>}};
// These are kept apart from equality because their worker refuses complex operands: order,
// counting and logic are taken on reals alone, while two complex numbers can still be compared for
// equality.
constexpr BinaryMember kRealBinary[] = {
    {kElLess, Plain<ValueLess>},           {kElGreater, Plain<ValueGreater>},
    {kElLessEqual, Plain<ValueLessEqual>}, {kElGreaterEqual, Plain<ValueGreaterEqual>},
    {kElPermutations, Plain<ValuePermutations>}, {kElCombinations, Plain<ValueCombinations>},
    {kElLogicalAnd, Plain<ValueLogicalAnd>}, {kElLogicalOr, Plain<ValueLogicalOr>},
};

// Returns null for a number not in the given table. ListWorker relies on that as a membership
// test, and the workers rely on it to refuse.
template <std::size_t N>
ElementBinary FindBinary(const BinaryMember (&members)[N], int op)
{
    for (const BinaryMember& member : members)
        if (member.op == op) return member.fn;
    return nullptr;
}

// ---- element operations of the one-operand workers
template <complex_bcd* (*F)(const complex_bcd*, complex_bcd*, int)>
complex_bcd* UnaryMode(const complex_bcd* x, complex_bcd* r, const WorkerArgs& args)
{
    return F(x, r, args.m);
}

template <complex_bcd* (*F)(const complex_bcd*, complex_bcd*, int, int)>
complex_bcd* UnaryAngle(const complex_bcd* x, complex_bcd* r, const WorkerArgs& args)
{
    return F(x, r, args.u, args.m);
}

// Has the same template signature as UnaryMode, but its int is the angle unit u and not the mode
// m. Swapping the two in the table still compiles and passes the wrong number, so check the
// function's last parameter when adding an entry.
template <complex_bcd* (*F)(const complex_bcd*, complex_bcd*, int)>
complex_bcd* UnaryUnit(const complex_bcd* x, complex_bcd* r, const WorkerArgs& args)
{
    return F(x, r, args.u);
}

template <complex_bcd* (*F)(const complex_bcd*, complex_bcd*)>
complex_bcd* UnaryPlain(const complex_bcd* x, complex_bcd* r, const WorkerArgs&)
{
    return F(x, r);
}

// The only adapter here that reads digits; a worker that reaches it has to fill the third argument
// of its plan.
complex_bcd* RndFixElement(const complex_bcd* x, complex_bcd* r, const WorkerArgs& args)
{
    return ValueRndFix(x, r, args.digits);
}

// The real and imaginary part results are 12-byte cells: the imaginary cell
// of the scratch result is cleared so that the element reads as real.
complex_bcd* RealPartElement(const complex_bcd* x, complex_bcd* r, const WorkerArgs&)
{
    ValueRealPart(x, r);
    RealZero(&r->im);
    return r;
}

struct UnaryMember {
    int op;
    ElementUnary fn;
};

// One table serves all the one-operand workers, so finding a number here does not mean that a
// given worker may run it; RunMember checks the worker's own list first.
constexpr UnaryMember kUnaryMembers[] = {
    {kElExp, UnaryMode<ValueExp>},       {kElSinh, UnaryMode<ValueSinh>},
    {kElCosh, UnaryMode<ValueCosh>},     {kElTanh, UnaryMode<ValueTanh>},
    {kElAsinh, UnaryMode<ValueAsinh>},   {kElPow10, UnaryMode<ValuePow10>},
    {kElSqrt, UnaryMode<ValueSqrt>},     {kElLn, UnaryMode<ValueLn>},
    {kElLog, UnaryMode<ValueLog>},       {kElAcosh, UnaryMode<ValueAcosh>},
    {kElAtanh, UnaryMode<ValueAtanh>},   {kElAsin, UnaryAngle<ValueAsin>},
    {kElAcos, UnaryAngle<ValueAcos>},    {kElSin, UnaryAngle<ValueSin>},
    {kElCos, UnaryAngle<ValueCos>},      {kElTan, UnaryAngle<ValueTan>},
    {kElAtan, UnaryAngle<ValueAtan>},    {kElIntg, UnaryMode<ValueIntg>},
    {kElInt, UnaryMode<ValueInt>},       {kElFrac, UnaryMode<ValueFrac>},
    {kElAbs, UnaryMode<ValueAbs>},       {kElArg, UnaryAngle<ValueArg>},
    {kElRealPart, RealPartElement},      {kElImagPart, UnaryPlain<ValueImagPart>},
    {kElCleanNoise, UnaryPlain<ValueCleanNoise>}, {kElNegate, UnaryMode<ValueNegate>},
    {kElToDecimal, UnaryPlain<ValueToDecimal>},   {kElConjugate, UnaryPlain<ValueConjugate>},
    {kElRndFix, RndFixElement},          {kElToFraction, UnaryPlain<ValueToFraction>},
    {kElFactorial, UnaryPlain<ValueFactorial>},   {kElLogicalNot, UnaryPlain<ValueLogicalNot>},
    {kElFromDegrees, UnaryUnit<ValueFromDegrees>}, {kElFromRadians, UnaryUnit<ValueFromRadians>},
    {kElFromGrads, UnaryUnit<ValueFromGrads>},
};

ElementUnary FindUnary(int op)
{
    for (const UnaryMember& member : kUnaryMembers)
        if (member.op == op) return member.fn;
    return nullptr;
}

bool Member(int op, std::initializer_list<int> members)
{
    for (int m : members)
        if (m == op) return true;
    return false;
}

// A refused operation number: the result array of reuse mode is the
// operand's, which the worker owns from the start.
complex_bcd* Refuse(const complex_bcd* a, const complex_bcd* b, complex_bcd* r)
{
    // In reuse mode r still holds the reference to the operand's cells, so the release has to come
    // before the error is written over it. With a separate r the operands are left alone.
    if (r == a || (b != nullptr && r == b)) ValueReleaseTemp(r);
    return WorkerFail(kErrMath, r);
}

// The shared tail of the one-operand workers. Callers leave the plan's function null and it is
// filled in here, on a copy of the plan, only when op is in members: kElSin given to ListUnaryOp
// is in the table but not in that list, so it is refused.
complex_bcd* RunMember(int op, std::initializer_list<int> members, UnaryPlan plan, const complex_bcd* a, complex_bcd* r)
{
    plan.fn = Member(op, members) ? FindUnary(op) : nullptr;
    if (plan.fn == nullptr) return Refuse(a, nullptr, r);
    return RunUnary(plan, a, r);
}

} // namespace

// The real operation that gives the same result as the element operation, for the plan of
// ListArithmeticOp; -1 says there is none, as for kElDivideExact.
int ListElementRealOp(int op)
{
    // The value layer's add and subtract clean noise; an exact division keeps
    // integers exact, so it is no plain real operation.
    switch (op) {
    case kElAdd: return kOpAddClean;
    case kElSubtract: return kOpSubtractClean;
    case kElMultiply: return kOpMultiply;
    case kElDivide: return kOpDivide;
    default: return -1;
    }
}

complex_bcd* ListArithmeticOp(int op, const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m)
{
    const ElementBinary fn = FindBinary(kArithmetic, op);
    if (fn == nullptr) return Refuse(a, b, r);
    // Real operands give real results in these operations whatever the mode, so one complex
    // operand is what makes the run wide.
    const bool wide = ValueIsComplex(a) == 1 || ValueIsComplex(b) == 1;
    return RunBinary({fn, {m, 0, 0}, wide, wide, false, false, ListElementRealOp(op)}, a, b, r);
}

complex_bcd* ListPower(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m)
{
    const bool complex = ValueIsComplex(a) == 1 || ValueIsComplex(b) == 1;
    // Unlike the arithmetic above, a power of two reals can be complex: in a complex mode -4 to
    // the power 0.5 is 2i. The mode alone therefore makes the run wide.
    const bool wide = m != 0 || complex;
    return RunBinary({WithMode<ValuePower>, {m, 0, 0}, wide, wide, false, false}, a, b, r);
}

complex_bcd* ListEqualityOp(int op, const complex_bcd* a, const complex_bcd* b, complex_bcd* r)
{
    const ElementBinary fn = FindBinary(kEquality, op);
    if (fn == nullptr) return Refuse(a, b, r);
    const bool complex = ValueIsComplex(a) == 1 || ValueIsComplex(b) == 1;
    return RunBinary({fn, {}, complex, complex, true, false}, a, b, r);
}

complex_bcd* ListRealBinaryOp(int op, const complex_bcd* a, const complex_bcd* b, complex_bcd* r)
{
    const ElementBinary fn = FindBinary(kRealBinary, op);
    // Complex operands are refused before the run starts, through Refuse, so a reused operand is
    // released here too.
    if (fn == nullptr || ValueIsComplex(a) == 1 || ValueIsComplex(b) == 1) return Refuse(a, b, r);
    return RunBinary({fn, {}, false, false, true, false}, a, b, r);
}

complex_bcd* ListUnaryOp(int op, const complex_bcd* a, complex_bcd* r, int m)
{
    return RunMember(op, {kElExp, kElSinh, kElCosh, kElTanh, kElAsinh, kElPow10},
                     {nullptr, {m, 0, 0}, UnaryLayout::Shrink}, a, r);
}

complex_bcd* ListRootLogOp(int op, const complex_bcd* a, complex_bcd* r, int m)
{
    // Roots and logarithms of negative reals have no real value, hence the scan below zero and its
    // own error code, kErrNonReal, where the other scans keep the Ma ERROR code or the plan's
    // default.
    return RunMember(op, {kElSqrt, kElLn, kElLog},
                     {nullptr, {m, 0, 0}, UnaryLayout::Shrink, DomainScan::BelowZero, kErrNonReal}, a, r);
}

complex_bcd* ListAcosh(const complex_bcd* a, complex_bcd* r, int m)
{
    // The real inverse hyperbolic cosine starts at 1, so 0.5 is outside its domain. The number is
    // fixed here, so the membership test cannot fail.
    return RunMember(kElAcosh, {kElAcosh}, {nullptr, {m, 0, 0}, UnaryLayout::Shrink, DomainScan::BelowOne}, a, r);
}

complex_bcd* ListAtanh(const complex_bcd* a, complex_bcd* r, int m)
{
    return RunMember(kElAtanh, {kElAtanh}, {nullptr, {m, 0, 0}, UnaryLayout::Shrink, DomainScan::AbsAboveOne}, a,
                     r);
}

complex_bcd* ListArcSinCosOp(int op, const complex_bcd* a, complex_bcd* r, int u, int m)
{
    // Inverse sine and cosine of a real beyond 1 in size are complex, so the angle rule takes the
    // domain scan into account as well as complex operands; ListTrigOp, which has no scan, looks
    // at complex operands alone.
    return RunMember(op, {kElAsin, kElAcos},
                     {nullptr, {m, u, 0}, UnaryLayout::Shrink, DomainScan::AbsAboveOne, kErrMath, false,
                      AngleRule::RadiansForComplexOrScan},
                     a, r);
}

complex_bcd* ListTrigOp(int op, const complex_bcd* a, complex_bcd* r, int u, int m)
{
    return RunMember(op, {kElSin, kElCos, kElTan, kElAtan},
                     {nullptr, {m, u, 0}, UnaryLayout::Shrink, DomainScan::None, kErrMath, false,
                      AngleRule::RadiansForComplex},
                     a, r);
}

complex_bcd* ListIntPartOp(int op, const complex_bcd* a, complex_bcd* r, int m)
{
    return RunMember(op, {kElIntg, kElInt, kElFrac}, {nullptr, {m, 0, 0}, UnaryLayout::Shrink}, a, r);
}

complex_bcd* ListToRealOp(int op, const complex_bcd* a, complex_bcd* r, int u, int m)
{
    // Absolute value uses m, the argument uses both u and m, and the two part operations use
    // neither; the plan carries both so that one call fits all four.
    return RunMember(op, {kElAbs, kElArg, kElRealPart, kElImagPart}, {nullptr, {m, u, 0}, UnaryLayout::Real}, a, r);
}

complex_bcd* ListMapOp(int op, const complex_bcd* a, complex_bcd* r, int m, int digits)
{
    // Only rounding reads digits and only negation reads m; the other adapters in this list ignore
    // both.
    return RunMember(op, {kElCleanNoise, kElNegate, kElToDecimal, kElConjugate, kElRndFix, kElToFraction},
                     {nullptr, {m, 0, digits}, UnaryLayout::Keep}, a, r);
}

complex_bcd* ListRealUnaryOp(int op, const complex_bcd* a, complex_bcd* r)
{
    return RunMember(op, {kElFactorial, kElLogicalNot},
                     {nullptr, {}, UnaryLayout::Real, DomainScan::None, kErrMath, true}, a, r);
}

complex_bcd* ListAngleMarkOp(int op, const complex_bcd* a, complex_bcd* r, int u)
{
    // The mode is set to 1 here, but the three element functions are given u alone, so it does not
    // reach them.
    return RunMember(op, {kElFromDegrees, kElFromRadians, kElFromGrads},
                     {nullptr, {1, u, 0}, UnaryLayout::Real, DomainScan::None, kErrMath, true}, a, r);
}

complex_bcd* ListWorker(int op, const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int u, int m, int digits)
{
    // A null b selects the one-operand workers. The number is not checked against this: a
    // one-operand number with a b falls through to ListRealBinaryOp, and a two-operand number
    // without one to ListMapOp, and both refuse it.
    if (b != nullptr) {
        if (op == kElPower) return ListPower(a, b, r, m);
        if (FindBinary(kArithmetic, op) != nullptr) return ListArithmeticOp(op, a, b, r, m);
        if (FindBinary(kEquality, op) != nullptr) return ListEqualityOp(op, a, b, r);
        return ListRealBinaryOp(op, a, b, r);
    }
    switch (op) {
    case kElExp: case kElSinh: case kElCosh: case kElTanh: case kElAsinh: case kElPow10:
        return ListUnaryOp(op, a, r, m);
    case kElSqrt: case kElLn: case kElLog: return ListRootLogOp(op, a, r, m);
    case kElAcosh: return ListAcosh(a, r, m);
    case kElAtanh: return ListAtanh(a, r, m);
    case kElAsin: case kElAcos: return ListArcSinCosOp(op, a, r, u, m);
    case kElSin: case kElCos: case kElTan: case kElAtan: return ListTrigOp(op, a, r, u, m);
    case kElIntg: case kElInt: case kElFrac: return ListIntPartOp(op, a, r, m);
    case kElAbs: case kElArg: case kElRealPart: case kElImagPart: return ListToRealOp(op, a, r, u, m);
    case kElFactorial: case kElLogicalNot: return ListRealUnaryOp(op, a, r);
    case kElFromDegrees: case kElFromRadians: case kElFromGrads: return ListAngleMarkOp(op, a, r, u);
    // Also the way out for unknown numbers, which ListMapOp refuses because they are not in its
    // list. A new one-operand family needs its own case above.
    default: return ListMapOp(op, a, r, m, digits);
    }
}

namespace {

using InPlaceStatistic = int (*)(oneside_bcd*);

// These functions work on the cell they are given and return 0 on failure, leaving in it the value
// that ListStatInPlace then hands back. Null marks an unknown number.
InPlaceStatistic StatisticOf(int op)
{
    switch (op) {
    case kElNormalP: return RealNormalP;
    case kElNormalQ: return RealNormalQ;
    case kElNormalR: return RealNormalR;
    case kElNormalT: return RealNormalT;
    case kElEstimateX: return RealEstimateX;
    case kElEstimateY: return RealEstimateY;
    default: return nullptr;
    }
}

int FailInPlace(unsigned code, complex_bcd* v)
{
    WorkerFail(code, v);
    return 0;
}

// Sum, Prod, Cuml: the 24-byte error copied, a list to its command.
complex_bcd* ListCommandOf(int (*command)(const complex_bcd*, complex_bcd*), const complex_bcd* v, complex_bcd* r)
{
    // Tested before the list check, so that an error from an earlier step passes through unchanged
    // and is not replaced by Ma ERROR.
    if (ValueKind(v) == -1) {
        *r = *v;
        return r;
    }
    if (ValueKind(v) != 2) return WorkerFail(kErrMath, r);
    // The copy lets r and v be the same cell: the command reads its operand from the copy while it
    // writes r.
    const complex_bcd list = *v;
    command(&list, r);
    return r;
}

} // namespace

// Replaces the list in v by the statistic of its elements and returns 1, or puts an error in v and
// returns 0.
int ListStatInPlace(int op, complex_bcd* v)
{
    const InPlaceStatistic statistic = StatisticOf(op);
    const ArrayOperand A = SnapshotOperand(v);
    if (statistic == nullptr || !A.isArray || A.isMatrix) return FailInPlace(kErrMath, v);
    if (A.complexHalf) {
        ValueReleaseTemp(v);
        return FailInPlace(kErrComplexInList, v);
    }
    if (A.region == kRegionNone) return FailInPlace(kErrMemory, v);
    // A list in the main region keeps its cells and the results go to new ones; otherwise the
    // operand's own cells are overwritten. From here on handle is the result's and has to be freed
    // on failure.
    const McsHandle handle = A.region == kRegionMain ? NewCells(A.count) : A.handle;
    if (handle == kNullHandle) return FailInPlace(kErrMemory, v);
    for (int k = 0; k < A.count; ++k) {
        // The element is copied out before its result is stored at the same index, which is what
        // makes overwriting the operand's own cells work.
        complex_bcd scratch = OperandElement(A, k, false);
        if (statistic(&scratch.re) == 0) {
            // One failing element fails the whole list: if the third fails, the first two results
            // go with the cells and v takes the third's value.
            FreeCells(handle);
            v->re = scratch.re;
            return 0;
        }
        StoreElement(ArrayCells(handle), k, -1, scratch);
    }
    // The reference in v is rewritten only after the last element, when all the results are
    // stored.
    MakeListRef(v, handle, A.count, 1);
    return 1;
}

complex_bcd* ValueSum(const complex_bcd* v, complex_bcd* r) { return ListCommandOf(ListSum, v, r); }
complex_bcd* ValueProd(const complex_bcd* v, complex_bcd* r) { return ListCommandOf(ListProduct, v, r); }
complex_bcd* ValueCuml(const complex_bcd* v, complex_bcd* r) { return ListCommandOf(ListCumulative, v, r); }

// Follows the same steps as ListCommandOf, but ListPercent has a third argument and so does not
// fit that helper's function pointer.
complex_bcd* ValuePercent(const complex_bcd* v, complex_bcd* r)
{
    if (ValueKind(v) == -1) {
        *r = *v;
        return r;
    }
    if (ValueKind(v) != 2) return WorkerFail(kErrMath, r);
    const complex_bcd list = *v;
    // Receives the command's second result, which is dropped here; only r goes back to the caller.
    complex_bcd sum{};
    ListPercent(&list, r, &sum);
    return r;
}
