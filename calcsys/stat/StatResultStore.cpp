// Reading the statistics result store and the histogram range.
#include "calcsys/stat/StatResultStore.h"

#include <cstring>

#include "calcsys/eval/StatResultVar.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/StatResultReader.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/stat/StatSettingsItem.h"

namespace stat_result_store {

namespace {

constexpr int kStoreFile = 254; // the statistics result lists
constexpr int kStoreList = 0;   // STATV0
constexpr int kListResult = 1;  // STATV1
constexpr int kListResultKind = 19;
constexpr int kWorkListFile = 255;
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

int CreateStatResultList(int kind, int number, int count)
{
    using namespace stat_result_store;
    if (ListCreateReplace(kStoreFile, number, count) != MCS_OK) return kErrMemory;
    const TokByte name[2] = {static_cast<TokByte>(kind), 0};
    return ListSetSubName(kStoreFile, number, name) == MCS_OK ? 0 : int{kErrMemory};
}

int CreateStatResultStore(int kind, int count)
{
    return CreateStatResultList(kind, stat_result_store::kStoreList, count);
}

int CreateStatListResult(int count)
{
    using namespace stat_result_store;
    return CreateStatResultList(kListResultKind, kListResult, count);
}

int CreateGraphResultList(int kind, int number, int count)
{
    using namespace stat_result_store;
    ListDelete(kWorkListFile, number);
    if (ListCreateReplace(kWorkListFile, number, count) != MCS_OK) return kErrMemory;
    const TokByte name[2] = {static_cast<TokByte>(kind), 0};
    return ListSetSubName(kWorkListFile, number, name) == MCS_OK ? 0 : int{kErrMemory};
}

int SetStatResultItem(int element, const complex_bcd* value)
{
    using namespace stat_result_store;
    complex_bcd real{};
    real.re = value->re;
    return ListSetElement(kStoreFile, kStoreList, element, &real) == MCS_OK ? 0 : int{kErrMemory};
}

void ClearStatResults() { ListDelete(stat_result_store::kStoreFile, stat_result_store::kStoreList); }

void ClearStatListResult() { ListDelete(stat_result_store::kStoreFile, stat_result_store::kListResult); }

int CopyAnswerToListResult()
{
    using namespace stat_result_store;
    // The overwrite copies the answer list's header too: the kind byte is
    // written again after it.
    const TokByte kind[2] = {static_cast<TokByte>(kListResultKind), 0};
    const int count = ListGetSize(0, 0);
    if (count > 0 && CreateStatListResult(count) == 0 && ListOverwrite(kStoreFile, kListResult, 0, 0) == MCS_OK &&
        ListSetSubName(kStoreFile, kListResult, kind) == MCS_OK)
        return 0;
    ClearStatListResult();
    return kErrMemory;
}

int GetStatResultInfo(int* kind)
{
    using namespace stat_result_store;
    TokByte header[9] = {};
    const int count = ListGetSubName(kStoreFile, kStoreList, header);
    if (count > 0) *kind = header[0];
    return count;
}

constinit const StatResultReader kStatResultStoreReader{&GetStatResultInfo, &ReadStatVariableByToken};

int StatResultIndex(int kind, int code)
{
    using namespace stat_result_store;
    const StoreLayout* layout = LayoutOf(kind);
    if (layout == nullptr || code < 1 || code > kStatLastCode) return 0;
    return layout->element[code];
}

int GetStatResult(int code, complex_bcd* out)
{
    using namespace stat_result_store;
    int kind = 0;
    const bool stored = GetStatResultInfo(&kind) > 0;
    if (code == 0) return stored ? kind : kStatUnavailable;
    if (code == kStatHistogramStart || code == kStatHistogramWidth) {
        oneside_bcd start{}, width{};
        if (ReadHistogramRange(&start, &width) != 0) return kStatUnavailable;
        out->re = code == kStatHistogramStart ? start : width;
        RealZero(&out->im);
        return stored ? kind : kStatNoCalculation;
    }
    if (!stored) return kStatUnavailable;
    const int element = StatResultIndex(kind, code);
    if (element == 0) return kStatUnavailable;
    complex_bcd value{};
    if (ListGetElement(kStoreFile, kStoreList, element, &value) != MCS_OK) return kStatUnavailable;
    out->re = value.re;
    RealZero(&out->im);
    return kind;
}

int ReadHistogramRange(oneside_bcd* start, oneside_bcd* width)
{
    using namespace stat_result_store;
    if (const int rc = SelectStatSettingsItem(kStatDir, kGraphSettings, kStatGraphSettingsSize); rc != 0) return rc;
    if (const McsErrorCode rc = McsReadCurrent(kHistogramStartAt, sizeof start->b, start->b); rc != MCS_OK) return rc;
    return McsReadCurrent(kHistogramWidthAt, sizeof width->b, width->b);
}
