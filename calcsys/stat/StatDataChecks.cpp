// Checks of the lists of the statistics calculations and graphs.
#include "calcsys/stat/StatDataChecks.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/ValueCell.h"

namespace stat_data_checks {

namespace {

// Decides whether the lists of a calculation or graph can be used together, by element count, real
// data and a minimum count. CheckStatCalcData and CheckStatGraphData build on the count and
// real-data helpers, where list number 0 skips a test, and regression graph types go through the
// calculation check.
constexpr int kSinusoidal = 17;
constexpr int kLogistic = 18;

// The fewest data each calculation kind needs; 0 for kinds without a minimum.
int MinimumCount(int kind)
{
    switch (kind) {
    case 9: case 14: case 15: case 16: return 2;
    case 10: case 11: case 18: return 3;
    case 12: case 17: return 4;
    case 13: return 5;
    case 19: case 20: case 21: return 1;
    default: return 0;
    }
}

} // namespace

} // namespace stat_data_checks

int PairedDataCount(int file, int x, int y)
{
    const int nx = ListGetSize(file, x);
    if (y == 0) return nx;
    const int ny = ListGetSize(file, y);
    // Surplus elements of the longer list are ignored: sizes 5 and 3 give 3.
    if (nx == 0 || ny == 0) return 0;
    return nx < ny ? nx : ny;
}

int EqualDataCount(int file, int x, int y, int f)
{
    const int n = ListGetSize(file, x);
    // 0 stands for both an empty x and a mismatch, so callers cannot tell the two apart.
    if (y != 0 && ListGetSize(file, y) != n) return 0;
    if (f != 0 && ListGetSize(file, f) != n) return 0;
    return n;
}

int StatListsAreReal(int x, int y, int f)
{
    if (ListIsReal(0, x) == 0) return 0;
    if (y != 0 && ListIsReal(0, y) == 0) return 0;
    if (f != 0 && ListIsReal(0, f) == 0) return 0;
    return 1;
}

int CheckStatCalcData(int kind, int x, int y, int f)
{
    // Clearing f here keeps an unused frequency list from failing the count or real-data tests.
    if (kind == stat_data_checks::kSinusoidal || kind == stat_data_checks::kLogistic) f = 0;
    const int n = (kind == 1 || kind == 2) ? PairedDataCount(0, x, y) : EqualDataCount(0, x, y, f);
    // Counts are tested before complex data here, while the graph check tests types 1 to 8 the
    // other way round.
    if (n == 0) return kErrDimension;
    if (StatListsAreReal(x, y, f) == 0) return kErrComplexInList;
    // Four values for kind 13, which needs 5, give kErrMath.
    return n < stat_data_checks::MinimumCount(kind) ? static_cast<int>(kErrMath) : 0;
}

int CheckStatGraphData(int graphType, int x, int y, int f)
{
    if (graphType == 1 || graphType == 2) {
        if (StatListsAreReal(x, y, f) == 0) return kErrComplexInList;
        return PairedDataCount(0, x, y) == 0 ? static_cast<int>(kErrDimension) : 0;
    }
    if (graphType >= 3 && graphType <= 8) {
        if (graphType == 3) f = 0;
        // These types plot one list, so y is passed as 0 and its contents cannot cause an error.
        if (StatListsAreReal(x, 0, f) == 0) return kErrComplexInList;
        return EqualDataCount(0, x, 0, f) == 0 ? static_cast<int>(kErrDimension) : 0;
    }
    if (graphType >= 9 && graphType <= 18) return CheckStatCalcData(graphType, x, y, f);
    return 0;
}

int StatGraphVarCount(int graphType)
{
    if (graphType == 1 || graphType == 2 || (graphType >= 9 && graphType <= 18)) return 2;
    if (graphType >= 3 && graphType <= 8) return 1;
    return 0;
}
