// Reading and writing the dynamic-graph conditions item COND.
#include "calcsys/memory/DynaCond.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"

namespace dyna_cond {

constexpr const char* kDynaDir = "@DYNA";
constexpr const char* kCondItem = "COND";
constexpr std::uint16_t kSpeedNormal = 3;
constexpr std::uint16_t kLetterA = 1;
// Item reads count offsets from 1 (offset 0 reads the whole item, whatever
// its size, which a damaged image could make larger than the record).
constexpr std::uint32_t kFirstByte = 1;

oneside_bcd FromText(const char* text)
{
    oneside_bcd cell{};
    return *TextToValue(text, &cell);
}

// Item writes answer 1 or 2 when they end at or grow the item's end.
bool Written(McsErrorCode rc) { return rc == MCS_OK || rc == MCS_WRITE_TO_END || rc == MCS_WRITE_GREW; }

} // namespace dyna_cond

int DynaDefaultCond()
{
    using namespace dyna_cond;
    DynaCond cond{FromText("1"), FromText("5"), FromText("1"), kSpeedNormal, kLetterA, 0, 0};
    return DynaWriteCond(&cond);
}

int DynaWriteCond(DynaCond* cond)
{
    using namespace dyna_cond;
    FractionToDecimal(&cond->start, &cond->start);
    FractionToDecimal(&cond->end, &cond->end);
    FractionToDecimal(&cond->pitch, &cond->pitch);
    std::uint32_t size = 0;
    if (McsSelectByName(kDynaDir, kCondItem, &size) != MCS_OK)
        return McsCreateByName(kDynaDir, kCondItem, sizeof *cond, cond) == MCS_OK ? 0 : kErrMemory;
    return Written(McsWriteByName(kDynaDir, kCondItem, sizeof *cond, cond, 0)) ? 0 : kErrMemory;
}

int DynaReadCond(DynaCond* cond)
{
    using namespace dyna_cond;
    std::uint32_t size = 0;
    if (McsSelectByName(kDynaDir, kCondItem, &size) != MCS_OK) return kErrMemory;
    DynaCond read{};
    if (McsReadCurrent(kFirstByte, sizeof read, &read) != MCS_OK) return kErrMemory;
    *cond = read;
    return 0;
}
