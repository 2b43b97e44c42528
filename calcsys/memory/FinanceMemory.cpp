// The finance memory item: its defaults, whole-item reads and writes, and the
// rule that rebuilds it.
#include "calcsys/memory/FinanceMemory.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"

namespace finance_memory {
namespace {

// Creating, reading and writing all use this folder and item name together. Clearing uses the
// folder alone, so it takes other items stored there too.
constexpr const char* kFinanceDir = "@FINANCE";
constexpr const char* kFinanceItem = "fina_mem";
// Item reads count offsets from 1; offset 0 would copy the whole item, whatever
// its size, into the caller's 252 bytes.
constexpr std::uint32_t kFirstByte = 1;
constexpr std::uint16_t kDefaultYear = 1997;
constexpr std::uint16_t kReserved248Default = 101;

// Hands back the creation code unchanged, because InitFinanceMemory must tell MCS_ERR_NAME_EXISTS
// from other failures.
McsErrorCode CreateDefault()
{
    FinanceMemory record{};
    DefaultFinanceMemory(&record);
    return McsCreateByName(kFinanceDir, kFinanceItem, kFinanceMemorySize, &record);
}

} // namespace
} // namespace finance_memory

int ReadFinanceMemory(std::uint8_t* buffer, std::uint32_t* length)
{
    // Clearing comes before the selection, so a missing item or a short one still leaves defined
    // bytes. InitFinanceMemory relies on this when it checks the layout mark.
    std::memset(buffer, 0, kFinanceMemorySize);
    if (length != nullptr) *length = 0;
    std::uint32_t size = 0;
    if (const McsErrorCode rc = McsSelectByName(finance_memory::kFinanceDir, finance_memory::kFinanceItem, &size);
        rc != MCS_OK)
        return rc;
    // A 300-byte item gives 252 bytes; a 200-byte item gives 200 and leaves the last 52 zero.
    const std::uint32_t count = std::min(size, kFinanceMemorySize);
    if (count != 0) {
        if (const McsErrorCode rc = McsReadCurrent(finance_memory::kFirstByte, count, buffer); rc != MCS_OK) return rc;
    }
    // Set only after the read has succeeded, so a failed read reports length 0.
    if (length != nullptr) *length = count;
    return 0;
}

void DefaultFinanceMemory(FinanceMemory* record)
{
    *record = FinanceMemory{};
    for (oneside_bcd* zero : {&record->n, &record->interest, &record->presentValue, &record->payment,
                              &record->futureValue, &record->firstPayment, &record->secondPayment, &record->cost,
                              &record->sellingPrice, &record->margin, &record->reserved180[0],
                              &record->reserved180[1], &record->reserved180[2], &record->reserved180[3]})
        RealZero(zero);
    LongToValue(12, &record->paymentsPerYear);
    LongToValue(12, &record->compoundingsPerYear);
    LongToValue(1, &record->days);
    LongToValue(1, &record->reserved156);
    LongToValue(12, &record->reserved168);
    for (FinanceWord* w : {&record->d1Day, &record->d1Month, &record->d2Day, &record->d2Month}) SetFinanceWord(w, 1);
    // SetFinanceWord stores the low byte first: 1997 is 0x07CD and becomes CD 07.
    SetFinanceWord(&record->d1Year, finance_memory::kDefaultYear);
    SetFinanceWord(&record->d2Year, finance_memory::kDefaultYear);
    SetFinanceWord(&record->cashFlowList, 1);
    SetFinanceWord(&record->reserved248, finance_memory::kReserved248Default);
    SetFinanceWord(&record->layoutMark, kFinanceLayoutMark);
}

std::uint8_t WriteFinanceMemory(const std::uint8_t* buffer)
{
    const McsErrorCode rc =
        McsWriteByName(finance_memory::kFinanceDir, finance_memory::kFinanceItem, kFinanceMemorySize, buffer, 0);
    return static_cast<std::uint8_t>(rc);
}

int ClearFinanceFolder()
{
    return McsDeleteDirItems(finance_memory::kFinanceDir);
}

int InitFinanceMemory()
{
    const McsErrorCode created = finance_memory::CreateDefault();
    // Creation doubles as the test for an existing item: only MCS_ERR_NAME_EXISTS leads on to the
    // layout check.
    if (created == MCS_OK) return kFinanceMemoryReady;
    if (created != MCS_ERR_NAME_EXISTS) return kErrMemory;
    FinanceMemory record{};
    // The mark is in bytes 250 and 251, so an item of 250 bytes or fewer reads as mark 0 and is
    // rebuilt.
    ReadFinanceMemory(reinterpret_cast<std::uint8_t*>(&record));
    if (GetFinanceWord(record.layoutMark) == kFinanceLayoutMark) return kFinanceMemoryReady;
    // The old item has to go first, or the second creation would meet the same name again.
    ClearFinanceFolder();
    return finance_memory::CreateDefault() == MCS_OK ? kFinanceMemoryReady : kErrMemory;
}
