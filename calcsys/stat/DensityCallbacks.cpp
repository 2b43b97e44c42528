// Density callbacks of drawn graphs.
#include "calcsys/stat/DensityCallbacks.h"

#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/SpecialFunctionTable.h"

int StdNormalDensity(const oneside_bcd* value, oneside_bcd* out, GraphContext*, int)
{
    using namespace dist_cell_math;
    const Cell x = *value;
    *out = Mul(Exp(Neg(Mul(Mul(x, x), Half()))), SpecialConstantCell(kInvSqrt2Pi));
    return ErrorOf(*out);
}
