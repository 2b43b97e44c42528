// Reading the statistics list result.
#include "calcsys/stat/StatListResult.h"

#include "calcsys/memory/MatrixListItems.h"

namespace stat_list_result {

namespace {

constexpr int kStoreFile = 254; // the statistics result lists
constexpr int kListResult = 1;  // STATV1

} // namespace

} // namespace stat_list_result

int StatListResultLength() { return ListGetSize(stat_list_result::kStoreFile, stat_list_result::kListResult); }

int GetStatListResultItem(int n, oneside_bcd* out)
{
    complex_bcd value{};
    if (const int rc = ListGetElement(stat_list_result::kStoreFile, stat_list_result::kListResult, n, &value);
        rc != MCS_OK)
        return rc;
    // A complex element's real cell carries the complex flag; the pair form
    // gives the real part without it.
    complex_bcd pair{};
    ValueToComplexPair(&value, &pair);
    *out = pair.re;
    return 0;
}
