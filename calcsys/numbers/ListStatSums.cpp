#include "calcsys/numbers/ListStatSums.h"

#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/ListCommands.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/RealOpcode.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/WorkingReal.h"
#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/numbers/BreakCheck.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace list_stat_sums {
namespace {

constexpr int kRealMode = 0;
constexpr int kMaxCount = 999;

bool IsError(const complex_bcd& v) { return ValueKind(&v) == -1; }

int Fail(unsigned code, oneside_bcd* r)
{
    MakeErrorValue(code, r);
    return 0;
}

int Settle(const complex_bcd& v, oneside_bcd* r)
{
    *r = v.re;
    return IsError(v) ? 0 : 1;
}

complex_bcd Zero()
{
    complex_bcd v{};
    return v;
}

complex_bcd Count(int n)
{
    complex_bcd v{};
    IntToValue(static_cast<std::int16_t>(n), &v.re);
    return v;
}

complex_bcd Add(const complex_bcd& a, const complex_bcd& b)
{
    complex_bcd r{};
    ValueAdd(&a, &b, &r, kRealMode);
    return r;
}

complex_bcd Multiply(const complex_bcd& a, const complex_bcd& b)
{
    complex_bcd r{};
    ValueMultiply(&a, &b, &r, kRealMode);
    return r;
}

complex_bcd Divide(const complex_bcd& a, const complex_bcd& b)
{
    complex_bcd r{};
    ValueDivide(&a, &b, &r, kRealMode);
    return r;
}

complex_bcd Square(const complex_bcd& a)
{
    complex_bcd r{};
    ValueSquare(&a, &r, kRealMode);
    return r;
}

complex_bcd Clean(const complex_bcd& a)
{
    complex_bcd r{};
    ValueCleanNoise(&a, &r);
    return r;
}

// √v then cleaned.
complex_bcd Deviation(const complex_bcd& variance)
{
    complex_bcd r{};
    ValueSqrt(&variance, &r, kRealMode);
    return Clean(r);
}

// A variance at or below 0 becomes exact 0.
complex_bcd FloorZero(const complex_bcd& v)
{
    const oneside_bcd zero{};
    if (!IsError(v) && RealIsLessEqual(&v.re, &zero) == 1) return Zero();
    return v;
}

bool Equals(const complex_bcd& v, int n)
{
    const complex_bcd k = Count(n);
    return RealIsEqual(&v.re, &k.re) == 1;
}

int SetAll(unsigned code, ListFigures* out)
{
    ListSumsSetError(code, out);
    return 0;
}

void MathErrors(std::initializer_list<oneside_bcd*> cells)
{
    for (oneside_bcd* c : cells) MakeErrorValue(kErrMath, c);
}

// Deviations from the mean up to this power of ten either way keep their squares (and a thousand of
// them summed) in the number range.
constexpr int kPlainDeviation = 40;

// The power of ten of the largest deviation x - mean where it lies beyond 1E40 or below 1E-40: the
// squares are then summed as those of the deviations over it ({1E60, 3E60} would square past the
// range, {1E-80, 3E-80} below it, where their deviation is a number all the same). 0 otherwise,
// where the sums run as they always have.
int DeviationScale(const ArrayOperand& L, const complex_bcd& mean)
{
    int top = 0;
    bool any = false;
    for (int k = 0; k < L.count; ++k) {
        const complex_bcd x = OperandElement(L, k, false);
        complex_bcd d{};
        ValueSubtract(&x, &mean, &d, kRealMode);
        if (IsError(d) || Equals(d, 0)) continue;
        const int e = RealExponent(&d.re);
        top = any && top > e ? top : e;
        any = true;
    }
    return top > kPlainDeviation || top < -kPlainDeviation ? top : 0;
}

// v x 10^power (v itself for 0: an exact fraction stays one).
complex_bcd ScaledBy(const complex_bcd& v, int power)
{
    complex_bcd r = v;
    if (power != 0) RealScalePow10(&v.re, &r.re, power);
    return r;
}

// The sum of the elements (times their frequencies) taken exactly, where the running sum left the
// range on its way: {5E99, -5E99, 1} three, three and once sums to 1, though 1.5E100 is past the
// range. Ma ERROR where the sum itself is beyond the numbers (0 below them); an element's or
// frequency's error.
complex_bcd ExactSumOf(const ArrayOperand& X, const ArrayOperand* F)
{
    std::vector<WideReal> xs, fs;
    for (int k = 0; k < X.count; ++k) {
        const complex_bcd x = OperandElement(X, k, false);
        if (IsError(x)) return x;
        xs.push_back(wide_real::Of(x.re));
        if (F == nullptr) continue;
        const complex_bcd f = OperandElement(*F, k, false);
        if (IsError(f)) return f;
        fs.push_back(wide_real::Of(f.re));
    }
    bool inexact = false;
    const WideReal sum = exact_sum::SumOfProducts(xs, fs, &inexact);
    complex_bcd r = Zero();
    r.re = wide_real::ToCellOrZero(sum);
    // A sum that rounds to 9.99999999999999E99 may lie past it by less than its last unit, where an
    // addition leaves the range: Ma ERROR, as the running sum gives.
    oneside_bcd largest{}, size{};
    TextToValue("9.99999999999999E99", &largest);
    RealAbs(&r.re, &size);
    if (inexact && !IsError(r) && RealIsEqual(&size, &largest) == 1) MakeErrorValue(kErrMath, &r.re);
    return r;
}

// A scaled sum keeps its digits while it is at least this power of ten of its largest term.
constexpr int kKeptCancellation = -13;

// The mean where the sum of the elements (times their frequencies) leaves the range while the mean
// does not ({9E99, 9E99}): the elements over the power of ten of the largest are summed instead and
// the mean scaled back. An error where it leaves the range all the same, and where the terms cancel
// below 1E-13 of the largest ({5E99, -5E99, 1} three, three and once: the elements far below the
// largest are gone from the scaled terms, and with them the mean's digits).
complex_bcd MeanOfScaled(const ArrayOperand& X, const ArrayOperand* F, const complex_bcd& n)
{
    int top = 0;
    for (int k = 0; k < X.count; ++k) {
        const complex_bcd x = OperandElement(X, k, false);
        if (IsError(x)) return x;
        if (!Equals(x, 0)) top = std::max(top, RealExponent(&x.re));
    }
    complex_bcd sum = Zero();
    int largestTerm = 0;
    bool anyTerm = false;
    for (int k = 0; k < X.count; ++k) {
        const complex_bcd x = ScaledBy(OperandElement(X, k, false), -top);
        const complex_bcd term = F != nullptr ? Multiply(x, OperandElement(*F, k, false)) : x;
        if (!IsError(term) && !Equals(term, 0)) {
            largestTerm = anyTerm ? std::max(largestTerm, RealExponent(&term.re)) : RealExponent(&term.re);
            anyTerm = true;
        }
        sum = Add(sum, term);
    }
    if (anyTerm && !IsError(sum) && (Equals(sum, 0) || RealExponent(&sum.re) < largestTerm + kKeptCancellation)) {
        complex_bcd error{};
        MakeErrorValue(kErrMath, &error.re);
        return error;
    }
    return ScaledBy(Clean(Divide(sum, n)), top);
}

// The square root of variance = s / n, or of s and n apart where the quotient leaves the range and
// its root does not (a frequency total of 1E60 over a sum of squares of 1E-60).
complex_bcd DeviationOf(const complex_bcd& s, const complex_bcd& n)
{
    const complex_bcd variance = Divide(s, n);
    const bool lost = IsError(variance) || (Equals(variance, 0) && !Equals(s, 0));
    if (!lost || IsError(s) || IsError(n)) return Deviation(FloorZero(variance));
    return Divide(Deviation(FloorZero(s)), Deviation(n));
}

// A sum held in the working form as the real value it stands for.
complex_bcd FromWorking(const WorkingReal& w)
{
    complex_bcd v{};
    WorkingToCell(w, &v.re);
    return v;
}

// The element cells of an array operand for the working form's loops; null
// for an operand that is no array (the value layer's loop then runs).
const oneside_bcd* WorkingCells(const ArrayOperand& op)
{
    if (!op.isArray) return nullptr;
    return reinterpret_cast<const oneside_bcd*>(ArrayCells(op.handle));
}

// The product x·y (·f) of element k on the working form, as the value layer's
// real-mode products give it; false when an element or a product needs the
// packed path.
bool WorkingProduct(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* fs, int k, WorkingReal& p)
{
    WORKING_REAL_LOCAL WorkingReal x, y, f;
    if (!WorkingFromCell(xs + k, x) || !WorkingFromCell(ys + k, y) || !WorkingCellBinary(kOpMultiply, x, y, p))
        return false;
    return fs == nullptr || (WorkingFromCell(fs + k, f) && WorkingCellBinary(kOpMultiply, p, f, p));
}

// The sum of products x·y (and ·f) with the Break and error rules of the two
// sums of products. Plain real elements run on the working form, the sum
// packed once; from the first element that is not, the value layer takes
// over with the sum so far.
int SumOfProducts(const ArrayOperand& X, const ArrayOperand& Y, const ArrayOperand* F, oneside_bcd* r)
{
    complex_bcd sum = Zero();
    const oneside_bcd* xs = WorkingCells(X);
    const oneside_bcd* ys = WorkingCells(Y);
    const oneside_bcd* fs = F != nullptr ? WorkingCells(*F) : nullptr;
    bool working = WorkingFormInUse() && xs != nullptr && ys != nullptr && (F == nullptr || fs != nullptr);
    WORKING_REAL_LOCAL WorkingReal workingSum, p;
    for (int k = 0; k < X.count; ++k) {
        if (working) {
            if (WorkingProduct(xs, ys, fs, k, p) && WorkingCellBinary(kOpAddClean, workingSum, p, workingSum)) {
                if (BreakPressed() != 0) return Fail(kErrBreak, r);
                continue;
            }
            working = false;
            sum = FromWorking(workingSum);
        }
        complex_bcd product = Multiply(OperandElement(X, k, false), OperandElement(Y, k, false));
        if (F != nullptr) product = Multiply(product, OperandElement(*F, k, false));
        sum = Add(sum, product);
        if (IsError(sum)) return Fail(kErrMath, r);
        if (BreakPressed() != 0) return Fail(kErrBreak, r);
    }
    if (working) sum = FromWorking(workingSum);
    return Settle(Clean(sum), r);
}

// The plain sum of an array's real cells, as the value layer's real-mode
// additions from zero give it; plain elements on the working form.
complex_bcd SumOfElements(const ArrayOperand& L)
{
    complex_bcd sum = Zero();
    const oneside_bcd* cells = WorkingCells(L);
    bool working = WorkingFormInUse() && cells != nullptr;
    WORKING_REAL_LOCAL WorkingReal workingSum, x;
    for (int k = 0; k < L.count; ++k) {
        if (working) {
            if (WorkingFromCell(cells + k, x) && WorkingCellBinary(kOpAddClean, workingSum, x, workingSum)) continue;
            working = false;
            sum = FromWorking(workingSum);
        }
        sum = Add(sum, OperandElement(L, k, false));
    }
    if (working) sum = FromWorking(workingSum);
    return sum;
}

// One element's step of the sums' loops on the working form: sum += x (the
// first loop) or sum += (x - mean) (the second), and squares += x² or
// (x - mean)², as the value layer computes them. False, changing nothing, when
// the element or a step needs the packed path.
bool WorkingSumStep(const oneside_bcd* cell, const WorkingReal* mean, WorkingReal& sum, WorkingReal& squares)
{
    WorkingReal x, newSum = sum, square, newSquares;
    if (!WorkingFromCell(cell, x)) return false;
    if (mean != nullptr) {
        if (!WorkingCellBinary(kOpSubtract, x, *mean, x) || !WorkingCellBinary(kOpAdd, sum, x, newSum)) return false;
    } else if (!WorkingCellBinary(kOpAddClean, sum, x, newSum)) {
        return false;
    }
    if (!WorkingCellBinary(kOpMultiply, x, x, square) || !WorkingCellBinary(kOpAddClean, squares, square, newSquares))
        return false;
    sum = newSum;
    squares = newSquares;
    return true;
}

// x²·f, as (x·f)·x where x² alone leaves the range or falls below it while the product with the
// frequency need not: {1E60} with a frequency of 1E-30 has x²·f = 1E90, {2E-70} with 1E60 4E-80.
complex_bcd WeightedSquare(const complex_bcd& x, const complex_bcd& f)
{
    const complex_bcd square = Square(x);
    if (IsError(square) || (Equals(square, 0) && !IsError(x) && !Equals(x, 0))) return Multiply(Multiply(x, f), x);
    return Multiply(square, f);
}

// The running sums of the weighted figures' first loop on the working form.
struct WeightedSums {
    WorkingReal n, sumX, sumX2;
};

// One element's step of that loop: n += f, sumX += x·f, sumX2 += x²·f, as the
// value layer computes them. False, changing nothing, when the element, its
// frequency or a step needs the packed path.
bool WorkingWeightedStep(const oneside_bcd* xCell, const oneside_bcd* fCell, WeightedSums& sums)
{
    WORKING_REAL_LOCAL WorkingReal x, f, product, square;
    WeightedSums updated;
    if (!WorkingFromCell(xCell, x) || !WorkingFromCell(fCell, f)) return false;
    if (!WorkingCellBinary(kOpAddClean, sums.n, f, updated.n) || !WorkingCellBinary(kOpMultiply, x, f, product) ||
        !WorkingCellBinary(kOpAddClean, sums.sumX, product, updated.sumX) ||
        !WorkingCellBinary(kOpMultiply, x, x, square))
        return false;
    // A square below the numbers goes to the value layer's WeightedSquare.
    using Kind = WorkingReal::Kind;
    if (square.kind == Kind::Zero && x.kind != Kind::Zero && f.kind != Kind::Zero) return false;
    if (!WorkingCellBinary(kOpMultiply, square, f, product) ||
        !WorkingCellBinary(kOpAddClean, sums.sumX2, product, updated.sumX2))
        return false;
    sums = updated;
    return true;
}

// One element's step of the second loop: sumD += (x - mean)·f and s += (x - mean)²·f, likewise.
bool WorkingDeviationStep(const oneside_bcd* xCell, const oneside_bcd* fCell, const WorkingReal& mean, WorkingReal& sumD,
                          WorkingReal& s)
{
    WorkingReal x, f, d, product, weighted, newSumD = sumD, newS = s;
    if (!WorkingFromCell(xCell, x) || !WorkingFromCell(fCell, f)) return false;
    if (!WorkingCellBinary(kOpSubtract, x, mean, d) || !WorkingCellBinary(kOpMultiply, d, f, weighted) ||
        !WorkingCellBinary(kOpAdd, newSumD, weighted, newSumD) || !WorkingCellBinary(kOpMultiply, d, d, product) ||
        !WorkingCellBinary(kOpMultiply, product, f, product) || !WorkingCellBinary(kOpAddClean, newS, product, newS))
        return false;
    sumD = newSumD;
    s = newS;
    return true;
}

// The sum of squared deviations from the rounded mean less (Σd)²/n: the square of the mean's own
// rounding, which the squares about it carry. The deviations are taken as they are, not cleaned
// against the elements' size: {1E20, 1E20, 1.00000000000001E20} has a mean that rounds to 1E20 and
// deviations of 0, 0 and 1E6, whose sum of squares 1E12 less 1E12/3 is the right one.
complex_bcd Corrected(const complex_bcd& s, const complex_bcd& sumD, const complex_bcd& n)
{
    if (IsError(s) || IsError(sumD) || Equals(sumD, 0)) return s;
    const complex_bcd correction = Divide(Square(sumD), n);
    if (IsError(correction)) return s;
    complex_bcd r{};
    ValueSubtractPlain(&s, &correction, &r, kRealMode);
    return r;
}

complex_bcd Deviated(const complex_bcd& x, const complex_bcd& mean)
{
    complex_bcd d{};
    ValueSubtractPlain(&x, &mean, &d, kRealMode);
    return d;
}

complex_bcd AddPlain(const complex_bcd& a, const complex_bcd& b)
{
    complex_bcd r{};
    ValueAddPlain(&a, &b, &r, kRealMode);
    return r;
}

} // namespace
} // namespace list_stat_sums

void ListSumsSetError(unsigned code, ListFigures* out)
{
    for (oneside_bcd* c : {&out->n, &out->mean, &out->sumX, &out->sumX2, &out->sigma, &out->sample}) {
        RealZero(c);
        MakeErrorValue(code, c);
    }
}

int ListFrequencyTotal(const complex_bcd* data, const complex_bcd* freq, oneside_bcd* r)
{
    if (ValueIsComplex(data) != 0 || ValueIsComplex(freq) != 0) return list_stat_sums::Fail(kErrComplexInList, r);
    const ArrayOperand X = SnapshotOperand(data), F = SnapshotOperand(freq);
    if (X.count != F.count || F.count < 1) return list_stat_sums::Fail(kErrDimension, r);
    if (OutsideRegions(F)) return list_stat_sums::Fail(kErrMemory, r);
    return list_stat_sums::Settle(list_stat_sums::SumOfElements(F), r);
}

int ListSumPlain(const complex_bcd* list, oneside_bcd* r)
{
    if (ValueKind(list) == -1) {
        *r = list->re;
        return 0;
    }
    if (ValueIsComplex(list) != 0) return list_stat_sums::Fail(kErrComplexInList, r);
    const ArrayOperand L = SnapshotOperand(list);
    if (OutsideRegions(L)) return list_stat_sums::Fail(kErrMemory, r);
    return list_stat_sums::Settle(list_stat_sums::SumOfElements(L), r);
}

int ListMeanPlain(const complex_bcd* list, oneside_bcd* r)
{
    complex_bcd sum{};
    if (ListSumPlain(list, &sum.re) == 0) {
        *r = sum.re;
        return 0;
    }
    return list_stat_sums::Settle(list_stat_sums::Divide(sum, list_stat_sums::Count(RefCellCount(&list->re))), r);
}

int ListSumOfProducts(const complex_bcd* x, const complex_bcd* y, oneside_bcd* r)
{
    BreakEnable();
    const ArrayOperand X = SnapshotOperand(x), Y = SnapshotOperand(y);
    if (X.count != Y.count) return list_stat_sums::Fail(kErrDimension, r);
    if (OutsideRegions(X) || OutsideRegions(Y)) return list_stat_sums::Fail(kErrMemory, r);
    return list_stat_sums::SumOfProducts(X, Y, nullptr, r);
}

int ListSumOfProductsWeighted(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, oneside_bcd* r)
{
    BreakEnable();
    const ArrayOperand X = SnapshotOperand(x), Y = SnapshotOperand(y), F = SnapshotOperand(freq);
    if (X.count != Y.count || X.count != F.count) return list_stat_sums::Fail(kErrDimension, r);
    if (OutsideRegions(X) || OutsideRegions(Y) || OutsideRegions(F)) return list_stat_sums::Fail(kErrMemory, r);
    complex_bcd total{};
    if (ListSum(freq, &total) == 0 || list_stat_sums::Equals(total, 0)) return list_stat_sums::Fail(kErrMath, r);
    return list_stat_sums::SumOfProducts(X, Y, &F, r);
}

int ListSums(const complex_bcd* list, ListFigures* out)
{
    BreakEnable();
    if (ValueIsComplex(list) != 0) return list_stat_sums::SetAll(kErrComplexInList, out);
    const ArrayOperand L = SnapshotOperand(list);
    if (L.count < 1 || L.count > list_stat_sums::kMaxCount) return list_stat_sums::SetAll(kErrDimension, out);
    if (OutsideRegions(L)) return list_stat_sums::SetAll(kErrMemory, out);
    const complex_bcd n = list_stat_sums::Count(L.count);
    out->n = n.re;
    const std::uint8_t* cells = ArrayCells(L.handle);
    complex_bcd sumX = list_stat_sums::Zero(), sumX2 = list_stat_sums::Zero();
    complex_bcd x{};
    // Plain real elements are summed on the working form, every sum packed
    // once; from the first element that is not, the value layer takes over.
    const auto* elements = reinterpret_cast<const oneside_bcd*>(cells);
    bool working = WorkingFormInUse();
    WorkingReal workingX, workingX2;
    for (int k = 0; k < L.count; ++k) {
        if (working) {
            if (list_stat_sums::WorkingSumStep(elements + k, nullptr, workingX, workingX2)) {
                if (BreakPressed() != 0) return list_stat_sums::SetAll(kErrBreak, out);
                continue;
            }
            working = false;
            sumX = list_stat_sums::FromWorking(workingX);
            sumX2 = list_stat_sums::FromWorking(workingX2);
        }
        LoadOperandElement(L, cells, k, false, &x);
        sumX = list_stat_sums::Add(sumX, x);
        sumX2 = list_stat_sums::Add(sumX2, list_stat_sums::Square(x));
        if (BreakPressed() != 0) return list_stat_sums::SetAll(kErrBreak, out);
    }
    if (working) {
        sumX = list_stat_sums::FromWorking(workingX);
        sumX2 = list_stat_sums::FromWorking(workingX2);
    }
    RealCleanNoise(&sumX.re, &sumX.re);
    RealCleanNoise(&sumX2.re, &sumX2.re);
    if (list_stat_sums::IsError(sumX)) sumX = list_stat_sums::ExactSumOf(L, nullptr);
    out->sumX = sumX.re;
    out->sumX2 = sumX2.re;
    const bool sumLeft = list_stat_sums::IsError(sumX);
    const complex_bcd mean = sumLeft ? list_stat_sums::MeanOfScaled(L, nullptr, n)
                                     : list_stat_sums::Clean(list_stat_sums::Divide(sumX, n));
    if (list_stat_sums::IsError(mean)) {
        list_stat_sums::MathErrors({&out->mean, &out->sumX, &out->sumX2, &out->sigma, &out->sample});
        return 1;
    }
    if (sumLeft) list_stat_sums::MathErrors({&out->sumX});
    out->mean = mean.re;
    // A sum of squares past the range leaves the deviations their own figures.
    if (list_stat_sums::IsError(sumX2)) list_stat_sums::MathErrors({&out->sumX2});
    if (BreakPressed() != 0) return list_stat_sums::SetAll(kErrBreak, out);
    const int scale = list_stat_sums::DeviationScale(L, mean);
    complex_bcd s = list_stat_sums::Zero(), sumD = list_stat_sums::Zero();
    WORKING_REAL_LOCAL WorkingReal workingMean, workingD, workingS;
    working = scale == 0 && WorkingFormInUse() && WorkingFromCell(&mean.re, workingMean);
    for (int k = 0; k < L.count; ++k) {
        if (working) {
            if (list_stat_sums::WorkingSumStep(elements + k, &workingMean, workingD, workingS)) {
                if (BreakPressed() != 0) return list_stat_sums::SetAll(kErrBreak, out);
                continue;
            }
            working = false;
            s = list_stat_sums::FromWorking(workingS);
            sumD = list_stat_sums::FromWorking(workingD);
        }
        LoadOperandElement(L, cells, k, false, &x);
        const complex_bcd d = list_stat_sums::ScaledBy(list_stat_sums::Deviated(x, mean), -scale);
        sumD = list_stat_sums::AddPlain(sumD, d);
        s = list_stat_sums::Add(s, list_stat_sums::Square(d));
        if (BreakPressed() != 0) return list_stat_sums::SetAll(kErrBreak, out);
    }
    if (working) {
        s = list_stat_sums::FromWorking(workingS);
        sumD = list_stat_sums::FromWorking(workingD);
    }
    s = list_stat_sums::Corrected(s, sumD, n);
    const complex_bcd sigma = list_stat_sums::Deviation(list_stat_sums::FloorZero(list_stat_sums::Divide(s, n)));
    out->sigma = list_stat_sums::ScaledBy(sigma, scale).re;
    if (L.count <= 1) {
        MakeErrorValue(kErrMath, &out->sample);
        return 1;
    }
    const complex_bcd sample = list_stat_sums::Deviation(
        list_stat_sums::FloorZero(list_stat_sums::Divide(s, list_stat_sums::Count(L.count - 1))));
    out->sample = list_stat_sums::ScaledBy(sample, scale).re;
    return 1;
}

int ListSumsWeighted(const complex_bcd* list, const complex_bcd* freq, ListFigures* out)
{
    BreakEnable();
    if (ValueIsComplex(list) != 0 || ValueIsComplex(freq) != 0) return list_stat_sums::SetAll(kErrComplexInList, out);
    const ArrayOperand X = SnapshotOperand(list), F = SnapshotOperand(freq);
    if (X.count != F.count || X.count < 1 || X.count > list_stat_sums::kMaxCount) return list_stat_sums::SetAll(kErrDimension, out);
    if (OutsideRegions(X) || OutsideRegions(F)) return list_stat_sums::SetAll(kErrMemory, out);
    if (BreakPressed() != 0) return list_stat_sums::SetAll(kErrBreak, out);
    complex_bcd total{};
    if (ListSum(freq, &total) == 0) return list_stat_sums::SetAll(kErrMath, out);
    if (list_stat_sums::Equals(total, 0)) {
        // Every figure but n is undefined; n is the (zero) total.
        list_stat_sums::SetAll(kErrMath, out);
        RealZero(&out->n);
        return 1;
    }
    complex_bcd n = list_stat_sums::Zero(), sumX = list_stat_sums::Zero(), sumX2 = list_stat_sums::Zero();
    // Plain real elements and frequencies run on the working form, every sum
    // packed once; from the first pair that is not, the value layer takes over.
    const oneside_bcd* xs = list_stat_sums::WorkingCells(X);
    const oneside_bcd* fs = list_stat_sums::WorkingCells(F);
    bool working = WorkingFormInUse() && xs != nullptr && fs != nullptr;
    list_stat_sums::WeightedSums sums;
    for (int k = 0; k < X.count; ++k) {
        if (working) {
            if (list_stat_sums::WorkingWeightedStep(xs + k, fs + k, sums)) {
                if (BreakPressed() != 0) return list_stat_sums::SetAll(kErrBreak, out);
                continue;
            }
            working = false;
            n = list_stat_sums::FromWorking(sums.n);
            sumX = list_stat_sums::FromWorking(sums.sumX);
            sumX2 = list_stat_sums::FromWorking(sums.sumX2);
        }
        const complex_bcd x = OperandElement(X, k, false), f = OperandElement(F, k, false);
        n = list_stat_sums::Add(n, f);
        sumX = list_stat_sums::Add(sumX, list_stat_sums::Multiply(x, f));
        sumX2 = list_stat_sums::Add(sumX2, list_stat_sums::WeightedSquare(x, f));
        if (BreakPressed() != 0) return list_stat_sums::SetAll(kErrBreak, out);
    }
    if (working) {
        n = list_stat_sums::FromWorking(sums.n);
        sumX = list_stat_sums::FromWorking(sums.sumX);
        sumX2 = list_stat_sums::FromWorking(sums.sumX2);
    }
    for (complex_bcd* v : {&n, &sumX, &sumX2}) RealCleanNoise(&v->re, &v->re);
    if (list_stat_sums::IsError(sumX) && !list_stat_sums::IsError(n)) sumX = list_stat_sums::ExactSumOf(X, &F);
    out->n = n.re;
    out->sumX = sumX.re;
    out->sumX2 = sumX2.re;
    if (list_stat_sums::IsError(n)) return list_stat_sums::SetAll(kErrMath, out);
    const bool sumLeft = list_stat_sums::IsError(sumX);
    if (sumLeft && list_stat_sums::Equals(n, 0)) {
        list_stat_sums::MathErrors({&out->mean, &out->sumX, &out->sumX2, &out->sigma, &out->sample});
        return 1;
    }
    if (list_stat_sums::Equals(n, 0)) {
        list_stat_sums::MathErrors({&out->mean, &out->sigma, &out->sample});
        return 0;
    }
    if (BreakPressed() != 0) return list_stat_sums::SetAll(kErrBreak, out);
    const complex_bcd mean = sumLeft ? list_stat_sums::MeanOfScaled(X, &F, n)
                                     : list_stat_sums::Clean(list_stat_sums::Divide(sumX, n));
    if (list_stat_sums::IsError(mean)) {
        list_stat_sums::MathErrors({&out->mean, &out->sumX, &out->sumX2, &out->sigma, &out->sample});
        return 1;
    }
    if (sumLeft) list_stat_sums::MathErrors({&out->sumX});
    out->mean = mean.re;
    if (list_stat_sums::IsError(sumX2)) list_stat_sums::MathErrors({&out->sumX2});
    const int scale = list_stat_sums::DeviationScale(X, mean);
    complex_bcd s = list_stat_sums::Zero(), sumD = list_stat_sums::Zero();
    WORKING_REAL_LOCAL WorkingReal workingMean, workingD, workingS;
    working = scale == 0 && WorkingFormInUse() && xs != nullptr && fs != nullptr &&
              WorkingFromCell(&mean.re, workingMean);
    for (int k = 0; k < X.count; ++k) {
        if (working) {
            if (list_stat_sums::WorkingDeviationStep(xs + k, fs + k, workingMean, workingD, workingS)) {
                if (BreakPressed() != 0) return list_stat_sums::SetAll(kErrBreak, out);
                continue;
            }
            working = false;
            s = list_stat_sums::FromWorking(workingS);
            sumD = list_stat_sums::FromWorking(workingD);
        }
        const complex_bcd x = OperandElement(X, k, false), f = OperandElement(F, k, false);
        const complex_bcd d = list_stat_sums::ScaledBy(list_stat_sums::Deviated(x, mean), -scale);
        sumD = list_stat_sums::AddPlain(sumD, list_stat_sums::Multiply(d, f));
        s = list_stat_sums::Add(s, list_stat_sums::Multiply(list_stat_sums::Square(d), f));
        if (BreakPressed() != 0) return list_stat_sums::SetAll(kErrBreak, out);
    }
    if (working) {
        s = list_stat_sums::FromWorking(workingS);
        sumD = list_stat_sums::FromWorking(workingD);
    }
    s = list_stat_sums::Corrected(s, sumD, n);
    const complex_bcd one = list_stat_sums::Count(1);
    complex_bcd nLess1{};
    ValueSubtract(&n, &one, &nLess1, list_stat_sums::kRealMode);
    const complex_bcd population = list_stat_sums::Divide(s, n), sample = list_stat_sums::Divide(s, nLess1);
    const oneside_bcd zero{};
    if (RealIsLess(&n.re, &zero) == 1) {
        // A negative frequency total: only the sign of each variance counts.
        for (auto [variance, cell] : {std::pair{population, &out->sigma}, std::pair{sample, &out->sample}}) {
            if (!list_stat_sums::IsError(variance) && RealIsGreaterEqual(&variance.re, &zero) == 1)
                RealZero(cell);
            else
                MakeErrorValue(kErrMath, cell);
        }
        return 1;
    }
    out->sigma = list_stat_sums::ScaledBy(list_stat_sums::DeviationOf(s, n), scale).re;
    if (BreakPressed() != 0) return list_stat_sums::SetAll(kErrBreak, out);
    if (RealIsLessEqual(&n.re, &one.re) == 1) {
        MakeErrorValue(kErrMath, &out->sample);
        return 1;
    }
    out->sample = list_stat_sums::ScaledBy(list_stat_sums::DeviationOf(s, nLess1), scale).re;
    return 1;
}
