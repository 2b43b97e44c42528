#include "calcsys/apps/equation/EquationFrontEnds.h"

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/FractionArithmetic.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/LinearSystem.h"
#include "calcsys/numbers/linalg/PolynomialRoots.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/eval/methods/EquationSolver.h"
#include "calcsys/shell/KeyQueue.h"

#include <array>
#include <initializer_list>


namespace {

constexpr int kItemFailure = 3; // item results above it are failures
constexpr int kEquationMode = 0;

bool ItemFailed(int code) { return code > kItemFailure; }

// Rows 1..n of one column range of SIMLCOEF into a new array of rows x
// columns elements, shrunk to its real cells when no element is complex; the
// reference goes into ref. 0 or Memory ERROR (nothing left allocated).
unsigned ReadCoefficients(int n, int firstColumn, int columns, complex_bcd* ref)
{
    const int cells = n * columns;
    McsHandle h = NewCells(2 * cells);
    if (h == kNullHandle) return kErrMemory;
    const CellGrid g{h, columns, cells, true};
    bool anyComplex = false;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < columns; ++c) {
            complex_bcd v{};
            if (ItemFailed(MatGetElement(kMatSimCoef, r + 1, firstColumn + c, &v))) {
                FreeCells(h);
                return kErrMemory;
            }
            anyComplex = anyComplex || ValueIsComplex(&v) == 1;
            g.PutAt(r, c, v);
        }
    if (!anyComplex && (h = ResizeCells(h, cells)) == kNullHandle) return kErrMemory;
    MakeMatrixRef(ref, h, n, columns, anyComplex ? 0 : 1);
    return 0;
}

int WriteSolution(int n, const complex_bcd& x)
{
    if (ItemFailed(MatCreate(kMatSimResult, n, 1))) return kErrMemory;
    const CellGrid g = GridOf(&x);
    for (int r = 0; r < n; ++r) {
        const complex_bcd v = g.Get(r);
        if (ItemFailed(MatSetElement(kMatSimResult, r + 1, 1, &v))) return kErrMemory;
    }
    return 0;
}

// Coefficient i of POLYCOEF (1-based column) as a real, or its error number.
unsigned ReadPolyCoefficient(int column, complex_bcd* v)
{
    if (ItemFailed(MatGetElement(kMatPolyCoef, 1, column, v))) return kErrMemory;
    if (ValueIsComplex(v) == 1) return kErrNonReal;
    return 0;
}

// True where p / a is the decimal quotient q to every digit (a = 1, say): such a quotient carries
// no rounding noise, and its last digits are the user's own.
bool ExactQuotient(const complex_bcd& p, const complex_bcd& a, const complex_bcd& q)
{
    if (IsFraction(&p.re) || IsFraction(&a.re) || IsFraction(&q.re) || ValueErrorCode(&q.re) != 0) return false;
    using wide_real::Of;
    return exact_sum::Sign({{1, {Of(q.re), Of(a.re)}}, {-1, {Of(p.re)}}}) == 0;
}

// p / a cleaned of rounding noise and made an exact fraction where one fits. An exact quotient is
// not cleaned: 1.60075296240006E-30 typed over a leading 1 is not 1.6007529624E-30, and near a
// cluster of roots that difference moves a root in its fifth digit. A quotient outside the numbers
// (9.99E99 x^2 + 1E-99 x - 1) keeps its own exponent: the roots can be in the range all the same.
unsigned Normalized(const complex_bcd& p, const complex_bcd& a, WideReal* out)
{
    const WideReal wide = wide_real::Div(wide_real::Of(p.re), wide_real::Of(a.re));
    const oneside_bcd inRange = wide_real::ToCell(wide);
    if (wide_real::IsError(wide) || ValueErrorCode(&inRange) != 0) {
        *out = wide;
        return wide_real::IsError(wide) ? ValueErrorCode(&wide.m) : 0;
    }
    const complex_bcd q = VDiv(p, a);
    oneside_bcd clean{}, fraction{};
    if (ExactQuotient(p, a, q))
        clean = q.re;
    else
        RealCleanNoise(&q.re, &clean);
    DecimalToFraction(&clean, &fraction);
    *out = wide_real::Of(fraction);
    return ValueErrorCode(&fraction);
}

// True for a polynomial a x^n + ... of decimal coefficients (a, then the others) of which a
// quotient by a is rounded: its roots are taken from its own coefficients.
bool RoundedQuotients(const complex_bcd& a, const complex_bcd* others, int count)
{
    if (ValueErrorCode(&a.re) != 0 || IsFraction(&a.re)) return false;
    bool rounded = false;
    for (int i = 0; i < count; ++i) {
        const complex_bcd& v = others[i];
        if (ValueErrorCode(&v.re) != 0 || IsFraction(&v.re)) return false;
        rounded = rounded || !ExactQuotient(v, a, VDiv(v, a));
    }
    return rounded;
}

// The roots of a x^2 + b x + c or a x^3 + b x^2 + c x + d from the typed coefficients themselves.
int TypedRoots(int degree, const complex_bcd& a, const complex_bcd* others, complex_bcd* roots,
               complex_bcd* multiplicities)
{
    std::array<WideReal, 4> own{};
    own[0] = wide_real::Of(a.re);
    for (int i = 0; i < degree; ++i) own[i + 1] = wide_real::Of(others[i].re);
    return degree == 2 ? QuadraticRootsOf(own.data(), roots, multiplicities)
                       : CubicRootsOf(own.data(), roots, multiplicities);
}

int WriteRoots(const complex_bcd& roots, const complex_bcd& multiplicities)
{
    const CellGrid r = GridOf(&roots), k = GridOf(&multiplicities);
    const int m = r.elements;
    if (ItemFailed(MatCreate(kMatPolyResult, m, r.wide ? 2 : 1))) return kErrMemory;
    if (ItemFailed(MatCreate(kMatPolyMult, m, 1))) return kErrMemory;
    for (int i = 0; i < m; ++i) {
        const complex_bcd count = k.Get(i);
        if (ItemFailed(MatSetElement(kMatPolyMult, i + 1, 1, &count))) return kErrMemory;
    }
    for (int i = 0; i < m; ++i) {
        complex_bcd pair{};
        const complex_bcd root = r.Get(i);
        ValueToComplexPair(&root, &pair);
        const complex_bcd re = VReal(pair.re), im = VReal(pair.im);
        if (ItemFailed(MatSetElement(kMatPolyResult, i + 1, 1, &re))) return kErrMemory;
        if (r.wide && ItemFailed(MatSetElement(kMatPolyResult, i + 1, 2, &im))) return kErrMemory;
    }
    return 0;
}

} // namespace

int SolveSimultaneous(int n)
{
    MatDelete(kMatSimResult);
    complex_bcd a{}, b{};
    if (ReadCoefficients(n, 1, n, &a) != 0) return kErrMemory;
    const McsHandle ha = RefCellHandle(&a.re);
    if (ReadCoefficients(n, n + 1, 1, &b) != 0) {
        FreeCells(ha);
        return kErrMemory;
    }
    const McsHandle hb = RefCellHandle(&b.re);
    if (BreakPressed() != 0) {
        FreeArrays({ha, hb});
        return kErrBreak;
    }
    NormalizeComplexConstants(n, &a, &b);
    if (BreakPressed() != 0) {
        FreeArrays({ha, hb});
        return kErrBreak;
    }
    complex_bcd x{};
    const int ok = SolveLinearSystem(n, &a, &b, &x);
    FreeArrays({ha, hb});
    if (!ok) return static_cast<int>(ValueErrorCode(&x));
    const int rc = WriteSolution(n, x);
    FreeCells(RefCellHandle(&x.re));
    if (rc != 0) MatDelete(kMatSimResult); // no half-written solution
    return rc;
}

int SolvePolynomial(int degree)
{
    MatDelete(kMatPolyResult);
    MatDelete(kMatPolyMult);
    complex_bcd a{};
    if (const unsigned code = ReadPolyCoefficient(1, &a)) return static_cast<int>(code);
    const complex_bcd size = VAbs(a);
    oneside_bcd zero{};
    if (RealIsEqual(&size.re, RealZero(&zero)) == 1) return kErrMath;
    if (degree < 2 || degree > 3) return kErrMath;
    WideReal coefficients[3]{};
    complex_bcd typed[3]{};
    for (int i = 1; i <= degree; ++i) {
        unsigned code = ReadPolyCoefficient(i + 1, &typed[i - 1]);
        if (code == 0) code = Normalized(typed[i - 1], a, &coefficients[i - 1]);
        if (code != 0) return static_cast<int>(code);
    }
    if (BreakPressed() != 0) return kErrBreak;
    complex_bcd roots{}, multiplicities{};
    const int ok = RoundedQuotients(a, typed, degree) ? TypedRoots(degree, a, typed, &roots, &multiplicities)
                                                      : PolynomialRootsOf(degree, coefficients, &roots, &multiplicities);
    if (!ok) return static_cast<int>(ValueErrorCode(&roots));
    const int rc = WriteRoots(roots, multiplicities);
    FreeArrays({RefCellHandle(&roots.re), RefCellHandle(&multiplicities.re)});
    if (rc != 0) { // no half-written pair of results
        MatDelete(kMatPolyResult);
        MatDelete(kMatPolyMult);
    }
    return rc;
}

int SolveForVariable(const TokByte** readPos, unsigned variable, const oneside_bcd* first, const oneside_bcd* second,
                     complex_bcd* leftOut, complex_bcd* rightOut)
{
    ValueStack values{};
    OperatorStack operators{};
    CallStack calls{};
    EvalStacks stacks{&values, &operators, &calls};
    TokenCell cell{'0', 0};
    NextToken(&cell, readPos);
    complex_bcd result{};
    if (SolveEquation(first, second, &result, variable, leftOut, rightOut, readPos, &cell, &stacks, kEquationMode))
        return 0;
    const unsigned code = ValueErrorCode(&result);
    return code != 0 ? static_cast<int>(code) : static_cast<int>(kErrTimeOut);
}
