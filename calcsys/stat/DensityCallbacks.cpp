// Density callbacks of drawn graphs.
#include "calcsys/stat/DensityCallbacks.h"

#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/DistRecord.h"
#include "calcsys/stat/NormalDistribution.h"
#include "calcsys/stat/SpecialFunctions.h"
#include "calcsys/stat/TDistributions.h"
#include "calcsys/stat/SpecialFunctionTable.h"

// Each density turns one point into a value. Four of the five read their parameters from the table
// entry at index. The t, chi-square and F densities are summed as logarithms and exponentiated
// last, so large factors cancel before they could leave the number range. Their constant term
// comes from the matching Prepare function, which must run again whenever the degrees of freedom
// change, or the curve is scaled wrongly.
int StdNormalDensity(const oneside_bcd* value, oneside_bcd* out, GraphContext*, int)
{
    using namespace dist_cell_math;
    const Cell x = *value;
    *out = Mul(Exp(Neg(Mul(Mul(x, x), Half()))), SpecialConstantCell(kInvSqrt2Pi));
    return ErrorOf(*out);
}

int StudentTDensity(const oneside_bcd* value, oneside_bcd* out, GraphContext* ctx, int index)
{
    using namespace dist_cell_math;
    const oneside_bcd* p = ctx->table[index].parameters;
    Cell core{};
    LogTDensityCore(value, &p[0], &core);
    *out = Exp(Sub(core, p[1]));
    return ErrorOf(*out);
}

int ChiSquareDensity(const oneside_bcd* value, oneside_bcd* out, GraphContext* ctx, int index)
{
    using namespace dist_cell_math;
    const oneside_bcd* p = ctx->table[index].parameters;
    const Cell x = *value;
    // Tested before Ln, which has no real value here. An error value in x compares false, so it
    // goes on into the formula instead of giving 0.
    if (Le(x, Zero())) {
        *out = Zero();
        return 0;
    }
    // For ν = 2 and x = 2 the exponent is 0·ln 2 - ln 2 - 1 = -1.693, a density of about 0.184.
    const Cell half = Div(p[0], Two());
    *out = Exp(Sub(Add(Mul(Sub(half, One()), Ln(x)), p[1]), Div(x, Two())));
    return ErrorOf(*out);
}

int FDensity(const oneside_bcd* value, oneside_bcd* out, GraphContext* ctx, int index)
{
    using namespace dist_cell_math;
    const oneside_bcd* p = ctx->table[index].parameters;
    const Cell x = *value;
    if (Le(x, Zero())) {
        *out = Zero();
        return 0;
    }
    const Cell two = Two();
    const Cell power = Mul(Sub(Div(p[0], two), One()), Ln(x));
    // For ν1 = ν2 = 2 and x = 1, power is 0, p[2] is ln 4 and tail is 2·ln 4, which leaves e^(-ln
    // 4) = 0.25.
    const Cell tail = Mul(Div(Add(p[0], p[1]), two), Ln(Add(Mul(p[0], x), p[1])));
    *out = Exp(Sub(Add(power, p[2]), tail));
    return ErrorOf(*out);
}

int NormalPdDensity(const oneside_bcd* value, oneside_bcd* out, GraphContext* ctx, int index)
{
    const oneside_bcd* p = ctx->table[index].parameters;
    NormalDistRecord r{};
    r.c0 = *value;
    r.c4 = p[0];
    r.c5 = p[1];
    const int rc = NormalPd(0, &r);
    *out = r.c6;
    // Replaces the copied c6 after a failure, so that the cell and the return code agree.
    if (rc != 0) MakeErrorValue(static_cast<unsigned>(rc), out);
    return rc;
}

void PrepareStudentTDensity(oneside_bcd* p)
{
    using namespace dist_cell_math;
    const Cell half = Div(p[0], Two());
    LogBetaHalf(&half, &p[1]);
}

void PrepareChiSquareDensity(oneside_bcd* p)
{
    using namespace dist_cell_math;
    const Cell half = Div(p[0], Two());
    Cell lg{};
    LogGamma(&half, &lg);
    p[1] = Sub(Neg(Mul(half, Ln(Two()))), lg);
}

void PrepareFDensity(oneside_bcd* p)
{
    using namespace dist_cell_math;
    const Cell two = Two();
    const Cell a = Div(p[0], two), b = Div(p[1], two);
    Cell lb{};
    LogBeta(&a, &b, &lb);
    p[2] = Sub(Add(Mul(a, Ln(p[0])), Mul(b, Ln(p[1]))), lb);
}
