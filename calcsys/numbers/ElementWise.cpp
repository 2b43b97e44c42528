/*
 * Applies one operation to each element of an array and leaves a reference to the resulting array
 * in the result cell. Both engines follow the same course: snapshot the operands, choose or
 * allocate the cells, loop over load, operate and store, then drop an imaginary half the result
 * does not need. Real parts occupy cells 0 to n-1 and imaginary parts, when kept, cells n to 2n-1,
 * so element k can be overwritten in place once it has been loaded.
 */
#include "calcsys/numbers/ElementWise.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/WorkingCellRuns.h"
#include "calcsys/numbers/WorkingReal.h"
#include "calcsys/numbers/BreakCheck.h"

namespace element_wise {
namespace {

complex_bcd* WriteRef(complex_bcd* r, const ArrayOperand& shape, McsHandle handle, bool real)
{
    if (shape.isMatrix) return MakeMatrixRef(r, handle, shape.count, shape.columns, real ? 1 : 0);
    return MakeListRef(r, handle, shape.count, real ? 1 : 0);
}

// Frees what the worker owns and leaves the error in the result.
complex_bcd* FailFreeing(McsHandle owned, unsigned code, complex_bcd* r)
{
    FreeCells(owned);
    return WorkerFail(code, r);
}

bool SameShape(const ArrayOperand& x, const ArrayOperand& y)
{
    // Equal element totals are not enough: a 2 by 3 matrix does not match a 3 by 2 one, nor a list
    // a matrix.
    return x.count == y.count && x.columns == y.columns && x.isMatrix == y.isMatrix;
}

// The first element out of the domain: 1 found, 0 none, -1 a comparison failed.
int ScanDomain(DomainScan scan, const ArrayOperand& op)
{
    oneside_bcd zero{}, one{}, bound{};
    RealZero(&zero);
    RealOne(&one);
    // Comparisons with the limit are strict, so 0 passes BelowZero, and 1 and -1 pass AbsAboveOne.
    const oneside_bcd* limit = scan == DomainScan::BelowZero ? &zero : &one;
    for (int k = 0; k < op.Elements(); ++k) {
        const complex_bcd x = OperandElement(op, k, false);
        int out;
        if (scan == DomainScan::AbsAboveOne) {
            RealAbs(&x.re, &bound);
            out = RealIsGreater(&bound, limit);
        } else {
            out = RealIsLess(&x.re, limit);
        }
        // Stops at the first nonzero answer; an earlier out-of-domain element therefore hides a
        // later failed comparison. An empty array gives 0.
        if (out != 0) return out < 0 ? -1 : 1;
    }
    return 0;
}

} // namespace
} // namespace element_wise

complex_bcd* RunBinary(const BinaryPlan& plan, const complex_bcd* a, const complex_bcd* b, complex_bcd* r)
{
    using namespace element_wise;
    // The snapshots must precede any write to r, which may be a or b and serves as scratch in the
    // loop.
    const ArrayOperand A = SnapshotOperand(a), B = SnapshotOperand(b);
    const int mode = ReuseMode(a, A, b, B, r);
    // With a number on the left the shape comes from B, so at least one operand must be an array.
    const ArrayOperand& shape = A.isArray ? A : B;
    const ArrayOperand* reused = mode == 1 ? &A : (mode == 2 ? &B : nullptr);
    McsHandle handle = reused != nullptr ? reused->handle : kNullHandle;
    // The handle is already chosen here, so a failed check also frees the operand array being
    // taken over.
    if (OutsideRegions(A) || OutsideRegions(B)) return FailFreeing(handle, kErrMemory, r);
    if (A.isArray && B.isArray && !SameShape(A, B)) return FailFreeing(handle, kErrDimension, r);
    const int n = shape.Elements();
    const bool wideStore = plan.wide && !plan.realCells;
    if (reused == nullptr)
        handle = NewCells(wideStore ? 2 * n : n);
    else if (wideStore && !reused->complexHalf)
        handle = ResizeCells(handle, 2 * n);
    if (handle == kNullHandle) return WorkerFail(kErrMemory, r);

    std::uint8_t* cells = ArrayCells(handle);
    const std::uint8_t* cellsA = A.isArray ? ArrayCells(A.handle) : nullptr;
    const std::uint8_t* cellsB = B.isArray ? ArrayCells(B.handle) : nullptr;
    bool anyComplex = false;
    // Plain real elements of a real operation go straight to the working form;
    // the element operation gives the same bytes for them through the value
    // layer's checks, the fraction choice and the real dispatcher.
    const bool direct = plan.realOp >= 0 && WorkingFormInUse();
    complex_bcd x{}, y{};
    for (int k = 0; k < n; ++k) {
        if (direct) {
            // A run of plain elements at once; with a break poll after each
            // element, one at a time.
            const auto* elementsA = reinterpret_cast<const oneside_bcd*>(cellsA);
            const auto* elementsB = reinterpret_cast<const oneside_bcd*>(cellsB);
            auto* out = reinterpret_cast<oneside_bcd*>(cells);
            const int done = WorkingCellDigitRun(plan.realOp, A.isArray ? elementsA + k : &A.number.re, A.isArray,
                                                 B.isArray ? elementsB + k : &B.number.re, B.isArray, out + k,
                                                 plan.pollBreak ? 1 : n - k);
            if (done > 0) {
                // The run writes real cells only, so the matching imaginary cells are cleared
                // here. With n = 5, k = 2 and done = 3, these are cells 7 to 9.
                if (wideStore) std::memset(out[n + k].b, 0, done * sizeof(oneside_bcd));
                if (plan.pollBreak && BreakPressed() != 0) return FailFreeing(handle, kErrBreak, r);
                // The loop adds the last step itself: k = 4 with done = 3 becomes 6, then 7. When
                // done is 0, the element takes the general path below.
                k += done - 1;
                continue;
            }
        }
        LoadOperandElement(A, cellsA, k, plan.readImag, &x);
        LoadOperandElement(B, cellsB, k, plan.readImag, &y);
        plan.fn(&x, &y, r, plan.args);
        if (ValueErrorCode(r) != 0) return FailFreeing(handle, ValueErrorCode(r), r);
        if (plan.pollBreak && BreakPressed() != 0) return FailFreeing(handle, kErrBreak, r);
        const bool complex = ValueIsComplex(r) == 1;
        anyComplex = anyComplex || complex;
        StoreElement(cells, k, wideStore ? n + k : -1, *r);
    }
    // A taken-over complex array keeps its 2n cells during a narrow operation and is cut to n only
    // now, since its imaginary parts may be read until the last element.
    const bool shrink = wideStore ? !anyComplex : (reused != nullptr && reused->complexHalf);
    if (shrink && (handle = ResizeCells(handle, n)) == kNullHandle) return WorkerFail(kErrMemory, r);
    return WriteRef(r, shape, handle, plan.realCells || !anyComplex);
}

complex_bcd* RunUnary(const UnaryPlan& plan, const complex_bcd* a, complex_bcd* r)
{
    using namespace element_wise;
    const ArrayOperand A = SnapshotOperand(a);
    if (OutsideRegions(A)) return WorkerFail(kErrMemory, r);
    const bool reuse = r == a && A.region == kRegionHeap;
    McsHandle handle = reuse ? A.handle : kNullHandle;
    if (plan.realInput && A.complexHalf) return FailFreeing(handle, kErrMath, r);

    bool wide = A.complexHalf;
    bool scanOut = false;
    // Only real arrays are scanned; a complex one already has its imaginary half. One element out
    // of the domain widens the whole result, unless m is 0, which turns it into scanError.
    if (plan.scan != DomainScan::None && !A.complexHalf) {
        const int found = ScanDomain(plan.scan, A);
        if (found < 0) return FailFreeing(handle, kErrMath, r);
        scanOut = found == 1;
        wide = scanOut;
        if (wide && plan.args.m == 0) return FailFreeing(handle, plan.scanError, r);
    }
    WorkerArgs args = plan.args;
    if ((plan.angle == AngleRule::RadiansForComplex && A.complexHalf) ||
        (plan.angle == AngleRule::RadiansForComplexOrScan && (A.complexHalf || (scanOut && args.m != 0))))
        args.u = 1;

    const int n = A.Elements();
    const bool wideStore = wide && plan.layout != UnaryLayout::Real;
    // Resizing here only ever grows n cells to 2n. A complex array under the Real layout is left
    // alone, because its imaginary parts are still to be read, and is shrunk after the loop.
    if (!reuse)
        handle = NewCells(wideStore ? 2 * n : n);
    else if (wideStore != A.complexHalf && plan.layout != UnaryLayout::Real)
        handle = ResizeCells(handle, wideStore ? 2 * n : n);
    if (handle == kNullHandle) return WorkerFail(kErrMemory, r);

    std::uint8_t* cells = ArrayCells(handle);
    const std::uint8_t* source = ArrayCells(A.handle);
    bool anyComplex = false;
    complex_bcd x{};
    for (int k = 0; k < n; ++k) {
        LoadOperandElement(A, source, k, A.complexHalf, &x);
        plan.fn(&x, r, args);
        if (ValueErrorCode(r) != 0) return FailFreeing(handle, ValueErrorCode(r), r);
        anyComplex = anyComplex || ValueIsComplex(r) == 1;
        StoreElement(cells, k, wideStore ? n + k : -1, *r);
    }
    bool real = true;
    bool shrink = false;
    switch (plan.layout) {
    case UnaryLayout::Shrink:
        real = !anyComplex;
        shrink = wideStore && !anyComplex;
        break;
    case UnaryLayout::Real: shrink = reuse && A.complexHalf; break;
    // Keep ignores anyComplex: a widened result stays complex even if each imaginary part came out
    // zero.
    case UnaryLayout::Keep: real = !wideStore; break;
    }
    if (shrink && (handle = ResizeCells(handle, n)) == kNullHandle) return WorkerFail(kErrMemory, r);
    return WriteRef(r, A, handle, real);
}
