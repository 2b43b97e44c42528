// Reading the statistics result store and the histogram range.
#include "calcsys/stat/StatResultStore.h"

#include <cstring>

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"

namespace stat_result_store {
namespace {

constexpr int kStoreFile = 254; // the statistics result lists
constexpr int kStoreList = 0;   // STATV0
constexpr const char* kStatDir = "@STAT";
constexpr const char* kGraphSettings = "G_CND";
// Item reads count offsets from 1 (offset 0 reads the whole item).
constexpr std::uint32_t kHistogramStartAt = 1;
constexpr std::uint32_t kHistogramWidthAt = 13;

// One row per group of kinds sharing a layout: the element of each code
// (index = code, 0 = not held).
struct StoreLayout {
    int kinds[4];
    int element[kStatLastCode + 1];
};

// Codes: 1 n .. 8 maxX, 9 ȳ .. 15 maxY, 16 Σxy, 17 a, 18 b, 19 c, 20 d, 21 e,
// 22 r, 23 r², 24 Q1, 25 Med, 26 Q3, 27 Mod:F, 30-35 x1..y3, 36 MSe.
constexpr StoreLayout kLayouts[] = {
    // linear, logarithmic, exponential, power: a b r r² MSe
    {{9, 14, 15, 16}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0,
                       0, 0, 0, 0, 0, 0, 5}},
    // Med-Med: a b x1 y1 x2 y2 x3 y3
    {{10, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                     3, 4, 5, 6, 7, 8, 0}},
    // quadratic, logistic: a b c r² MSe
    {{11, 18, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0,
                      0, 0, 0, 0, 0, 0, 5}},
    // cubic, sinusoidal: a b c d r² MSe
    {{12, 17, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 5, 0, 0, 0, 0, 0, 0,
                      0, 0, 0, 0, 0, 0, 6}},
    // quartic: a b c d e r² MSe
    {{13, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 0, 6, 0, 0, 0, 0, 0, 0,
                     0, 0, 0, 0, 0, 0, 7}},
    // one-variable: codes 1-8, Q1 Med Q3 and the frequency of the modes
    {{20, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 11, 12, 0, 0,
                     0, 0, 0, 0, 0, 0, 0}},
    // two-variable: codes 1-8, Σxy, codes 9-15
    {{21, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                     0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

const StoreLayout* LayoutOf(int kind)
{
    if (kind == 0) return nullptr;
    for (const StoreLayout& layout : kLayouts)
        for (int k : layout.kinds)
            if (k == kind) return &layout;
    return nullptr;
}

} // namespace
} // namespace stat_result_store

int GetStatResultInfo(int* kind)
{
    TokByte header[9] = {};
    const int count = ListGetSubName(stat_result_store::kStoreFile, stat_result_store::kStoreList, header);
    if (count > 0) *kind = header[0];
    return count;
}

int StatResultIndex(int kind, int code)
{
    const stat_result_store::StoreLayout* layout = stat_result_store::LayoutOf(kind);
    if (layout == nullptr || code < 1 || code > kStatLastCode) return 0;
    return layout->element[code];
}

int GetStatResult(int code, complex_bcd* out)
{
    int kind = 0;
    const bool stored = GetStatResultInfo(&kind) > 0;
    if (code == 0) return stored ? kind : kStatUnavailable;
    if (code == kStatHistogramStart || code == kStatHistogramWidth) {
        oneside_bcd start, width;
        if (ReadHistogramRange(&start, &width) != 0) return kStatUnavailable;
        out->re = code == kStatHistogramStart ? start : width;
        RealZero(&out->im);
        return stored ? kind : kStatNoCalculation;
    }
    if (!stored) return kStatUnavailable;
    const int element = StatResultIndex(kind, code);
    if (element == 0) return kStatUnavailable;
    complex_bcd value;
    if (ListGetElement(stat_result_store::kStoreFile, stat_result_store::kStoreList, element, &value) != MCS_OK) return kStatUnavailable;
    out->re = value.re;
    RealZero(&out->im);
    return kind;
}

int ReadHistogramRange(oneside_bcd* start, oneside_bcd* width)
{
    std::uint32_t size = 0;
    if (const McsErrorCode rc = McsSelectByName(stat_result_store::kStatDir, stat_result_store::kGraphSettings, &size); rc != MCS_OK) return rc;
    if (const McsErrorCode rc = McsReadCurrent(stat_result_store::kHistogramStartAt, sizeof start->b, start->b); rc != MCS_OK) return rc;
    return McsReadCurrent(stat_result_store::kHistogramWidthAt, sizeof width->b, width->b);
}
