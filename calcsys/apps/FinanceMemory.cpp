// Reading the finance memory item.
#include "calcsys/apps/FinanceMemory.h"

#include <algorithm>
#include <cstring>

#include "calcsys/memory/McsItemApi.h"

namespace {

constexpr const char* kFinanceDir = "@FINANCE";
constexpr const char* kFinanceItem = "fina_mem";
// Item reads count offsets from 1; offset 0 would copy the whole item, whatever
// its size, into the caller's 252 bytes.
constexpr std::uint32_t kFirstByte = 1;

} // namespace

int ReadFinanceMemory(std::uint8_t* buffer, std::uint32_t* length)
{
    std::memset(buffer, 0, kFinanceMemorySize);
    if (length != nullptr) *length = 0;
    std::uint32_t size = 0;
    if (const McsErrorCode rc = McsSelectByName(kFinanceDir, kFinanceItem, &size); rc != MCS_OK) return rc;
    const std::uint32_t count = std::min(size, kFinanceMemorySize);
    if (count != 0) {
        if (const McsErrorCode rc = McsReadCurrent(kFirstByte, count, buffer); rc != MCS_OK) return rc;
    }
    if (length != nullptr) *length = count;
    return 0;
}
