// The value layer: the statistics functions that work in place on one cell.
#include "calcsys/numbers/ListWorkers.h"
#include "calcsys/numbers/NormalProbabilities.h"
#include "calcsys/numbers/ValueDispatch.h"
#include "calcsys/numbers/ValueLayer.h"

using namespace value_dispatch;

namespace {

// A refused list or matrix: its temporary array is released first, since the
// error value overwrites the only reference to it.
int Refuse(complex_bcd* v, unsigned code)
{
    ValueReleaseTemp(v);
    Fail(code, v);
    return 0;
}

int InPlace(int (*real)(oneside_bcd*), int op, complex_bcd* v)
{
    if (ValueKind(v) == -1) return 0;
    if (IsMatrix(v)) return Refuse(v, kErrMath);
    if (IsList(v)) {
        if (IsComplexValue(v)) return Refuse(v, kErrComplexInList);
        return ListStatInPlace(op, v);
    }
    if (IsComplexValue(v)) {
        Fail(kErrMath, v);
        return 0;
    }
    const int answer = real(&v->re);
    RealZero(&v->im);
    return answer;
}

} // namespace

int ValueNormalP(complex_bcd* v) { return InPlace(RealNormalP, kElNormalP, v); }
int ValueNormalQ(complex_bcd* v) { return InPlace(RealNormalQ, kElNormalQ, v); }
int ValueNormalR(complex_bcd* v) { return InPlace(RealNormalR, kElNormalR, v); }
int ValueNormalT(complex_bcd* v) { return InPlace(RealNormalT, kElNormalT, v); }
int ValueEstimateX(complex_bcd* v) { return InPlace(RealEstimateX, kElEstimateX, v); }
int ValueEstimateY(complex_bcd* v) { return InPlace(RealEstimateY, kElEstimateY, v); }
