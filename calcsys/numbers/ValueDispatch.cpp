// The shared steps of the value layer's dispatch.
#include "calcsys/numbers/ValueDispatch.h"

#include "calcsys/numbers/ListWorkers.h"
#include "calcsys/numbers/MatrixWorkers.h"
#include "calcsys/numbers/ValueLayer.h"

#include <initializer_list>

namespace value_dispatch {

// The operands are tested in order, so an error in a wins over one in b. A null b, as in a
// one-operand call, is skipped. With firstCellOnly the imaginary cell of r keeps its old bytes.
bool PassErrors(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, bool firstCellOnly)
{
    for (const complex_bcd* v : {a, b}) {
        if (v == nullptr || ValueKind(v) != -1) continue;
        if (firstCellOnly)
            r->re = v->re;
        else
            *r = *v;
        return true;
    }
    return false;
}

complex_bcd* Fail(unsigned code, complex_bcd* r)
{
    return MakeErrorResult(code, r);
}

complex_bcd* ListStep(ListRule rule, const WorkerCall& call, const complex_bcd* a, const complex_bcd* b, complex_bcd* r)
{
    switch (rule) {
    case ListRule::Refused: return Fail(kErrMath, r);
    case ListRule::RealOnly:
        // The complex flag lies outside the kind mask 0x70, so a list reference can carry it too:
        // byte 0 = 0xA0 is a list and complex.
        if (IsComplexValue(a) || (b != nullptr && IsComplexValue(b))) return Fail(kErrComplexInList, r);
        break;
    case ListRule::Worker: break;
    }
    return ListWorker(call.op, a, b, r, call.u, call.m, call.digits);
}

complex_bcd* MatrixStep(const WorkerCall& call, const complex_bcd* a, const complex_bcd* b, complex_bcd* r)
{
    return MatrixWorker(call.op, a, b, r, call.u, call.m, call.digits);
}

complex_bcd* RealResult(const oneside_bcd& cell, complex_bcd* r)
{
    // The cell is copied before the imaginary part is cleared, so it may lie inside r.
    r->re = cell;
    RealZero(&r->im);
    return r;
}

complex_bcd* RealOnNumbers(RealBinaryFn f, const complex_bcd* a, const complex_bcd* b, complex_bcd* r)
{
    // Copies let r be a or b. t starts as zero so that bytes f leaves unwritten are defined.
    const oneside_bcd x = a->re, y = b->re;
    oneside_bcd t;
    RealZero(&t);
    return RealResult(*f(&x, &y, &t), r);
}

complex_bcd* RealOnNumber(RealUnaryFn f, const complex_bcd* a, complex_bcd* r)
{
    const oneside_bcd x = a->re;
    oneside_bcd t;
    RealZero(&t);
    return RealResult(*f(&x, &t), r);
}

complex_bcd* ComplexOnNumbers(ComplexBinaryFn f, const complex_bcd* a, const complex_bcd* b, complex_bcd* r)
{
    complex_bcd p{}, q{};
    ValueToComplexPair(a, &p);
    ValueToComplexPair(b, &q);
    // p is operand and result at once, so f must read its first operand before overwriting it. An
    // error it leaves in either part becomes the value below.
    f(&p, &q, &p);
    return ValueFromComplexPair(&p.re, &p.im, r);
}

complex_bcd* ComplexOnNumber(ComplexUnaryFn f, const complex_bcd* a, complex_bcd* r)
{
    complex_bcd p{};
    ValueToComplexPair(a, &p);
    f(&p, &p);
    return ValueFromComplexPair(&p.re, &p.im, r);
}

complex_bcd* EachPartOfNumber(RealUnaryFn f, const complex_bcd* a, complex_bcd* r)
{
    complex_bcd p{};
    ValueToComplexPair(a, &p);
    // A real number has f run on a zero imaginary part too, and stays real only if f gives zero
    // there. Truncating 2.5 + 0.5i gives 2 + 0i, which comes out as real 2.
    f(&p.re, &p.re);
    f(&p.im, &p.im);
    return ValueFromComplexPair(&p.re, &p.im, r);
}

complex_bcd NumberValue(const oneside_bcd& cell)
{
    complex_bcd v{};
    RealResult(cell, &v);
    return v;
}

} // namespace value_dispatch
