// The six range checks of test and distribution inputs.
#include "calcsys/stat/TestChecks.h"

#include "calcsys/stat/DistCellMath.h"

namespace test_checks {

namespace {

using namespace dist_cell_math;

// Runs each of the six range checks through one template: the check passes its condition as a
// lambda, and the template turns the outcome into 0, the cell's own error number or 3.
template <typename Pass>
int Check(const oneside_bcd* x, Pass pass)
{
    // This test must come first, so that the conditions compare and round real numbers only.
    if (IsError(*x)) return ErrorOf(*x);
    return pass(*x) ? 0 : static_cast<int>(kErrMath);
}

} // namespace

} // namespace test_checks

int CheckPositiveInteger(const oneside_bcd* x)
{
    using namespace dist_cell_math;
    return test_checks::Check(x, [](const Cell& v) { return Gt(v, Zero()) && Whole(v); });
}

int CheckNonNegInteger(const oneside_bcd* x)
{
    using namespace dist_cell_math;
    return test_checks::Check(x, [](const Cell& v) { return Ge(v, Zero()) && Whole(v); });
}

int CheckNonNegative(const oneside_bcd* x)
{
    using namespace dist_cell_math;
    return test_checks::Check(x, [](const Cell& v) { return Ge(v, Zero()); });
}

int CheckPositive(const oneside_bcd* x)
{
    using namespace dist_cell_math;
    return test_checks::Check(x, [](const Cell& v) { return Gt(v, Zero()); });
}

int CheckLevel(const oneside_bcd* x)
{
    using namespace dist_cell_math;
    // The upper end is open: 0.95 passes and exactly 1 gives 3, whereas CheckProbability accepts
    // 1.
    return test_checks::Check(x, [](const Cell& v) { return Ge(v, Zero()) && Lt(v, One()); });
}

int CheckProbability(const oneside_bcd* x)
{
    using namespace dist_cell_math;
    return test_checks::Check(x, [](const Cell& v) { return Ge(v, Zero()) && Le(v, One()); });
}
