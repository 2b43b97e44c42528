// The value layer: the statistics functions that work in place on one cell.
#include "calcsys/numbers/ListWorkers.h"
#include "calcsys/numbers/NormalProbabilities.h"
#include "calcsys/numbers/ValueDispatch.h"
#include "calcsys/numbers/ValueLayer.h"

using namespace value_dispatch;

namespace value_layer_in_place {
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
} // namespace value_layer_in_place

int ValueNormalP(complex_bcd* v) { return value_layer_in_place::InPlace(RealNormalP, kElNormalP, v); }
int ValueNormalQ(complex_bcd* v) { return value_layer_in_place::InPlace(RealNormalQ, kElNormalQ, v); }
int ValueNormalR(complex_bcd* v) { return value_layer_in_place::InPlace(RealNormalR, kElNormalR, v); }
int ValueNormalT(complex_bcd* v) { return value_layer_in_place::InPlace(RealNormalT, kElNormalT, v); }
int ValueEstimateX(complex_bcd* v) { return value_layer_in_place::InPlace(RealEstimateX, kElEstimateX, v); }
int ValueEstimateY(complex_bcd* v) { return value_layer_in_place::InPlace(RealEstimateY, kElEstimateY, v); }
