// Byte order of main-memory item data as it comes from an image, a file, a
// link packet or a notebook pack:
// - an item's data converted by any class in either direction: a conversion
//   that succeeds converts back to the same bytes, a refused one changes
//   nothing;
// - directory blocks of a notebook pack, the same way;
// - a work-variable image restored: it never reads past the image, and an
//   image refused as too small changes no variable.
// Input: [mode][mode's plan][bytes].
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/McsByteOrder.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/documents/WorkVarImage.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace item_byte_order {

namespace {
using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

void ItemData(KesFuzzInput& input)
{
    const std::uint16_t swapClass = input.Word();
    const int direction = input.Flag() ? MCS_SWAP_TO_CALC : MCS_SWAP_TO_PC;
    const Bytes original = ToBytes(input.Rest());
    Bytes data = original;
    const auto size = static_cast<std::uint32_t>(data.size());
    if (McsSwapItemData(data.data(), size, swapClass, direction) != MCS_SWAP_OK) {
        KES_FUZZ_CHECK(data == original);
        return;
    }
    KES_FUZZ_CHECK(McsSwapItemData(data.data(), size, swapClass, 1 - direction) == MCS_SWAP_OK);
    KES_FUZZ_CHECK(data == original);
}

void PackBlocks(KesFuzzInput& input)
{
    NotebookPackHeader header{};
    header.blockCount = input.Word();
    const int direction = input.Flag() ? MCS_SWAP_TO_CALC : MCS_SWAP_TO_PC;
    const Bytes original = ToBytes(input.Rest());
    Bytes data = original;
    const auto size = static_cast<std::uint32_t>(data.size());
    if (PackDirsSwap(&header, data.data(), size, direction) != MCS_SWAP_OK) {
        KES_FUZZ_CHECK(data == original);
        return;
    }
    KES_FUZZ_CHECK(PackDirsSwap(&header, data.data(), size, 1 - direction) == MCS_SWAP_OK);
    KES_FUZZ_CHECK(data == original);
}

// Every variable of the image, saved whole (the letters also as they are,
// since unused letters come back cleared).
struct Variables {
    Variables() : image(WorkVarImageSize(kAll))
    {
        std::memcpy(letters, AlphaMemory, sizeof letters);
        WorkVarCopy(kAll, image.data(), static_cast<std::uint32_t>(image.size()), 0);
    }
    void Restore()
    {
        WorkVarCopy(kAll, image.data(), static_cast<std::uint32_t>(image.size()), 1);
        std::memcpy(AlphaMemory, letters, sizeof letters);
    }
    bool operator==(const Variables& other) const
    {
        return image == other.image && std::memcmp(letters, other.letters, sizeof letters) == 0;
    }

    static constexpr unsigned kAll = 0xFFFF;
    Bytes image;
    complex_bcd letters[kAlphaCount];
};

void WorkVariables(KesFuzzInput& input)
{
    static const unsigned kMasks[] = {WORKVAR_APPLICATION,   WORKVAR_WORK_FILE,     WORKVAR_STORAGE_PACK,
                                      WORKVAR_CHILD_PACK,    WORKVAR_NOTEBOOK_PACK, 0xFFFF};
    const unsigned mask = kMasks[input.Byte() % (sizeof kMasks / sizeof kMasks[0])];
    Bytes image = ToBytes(input.Rest());
    Variables before;
    const int result = WorkVarCopy(mask, image.data(), static_cast<std::uint32_t>(image.size()), 1);
    if (result != WORKVAR_OK)
        KES_FUZZ_CHECK(Variables() == before);
    before.Restore();
}
} // namespace

KES_FUZZ_TARGET(ItemByteOrder)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    switch (input.Byte() % 3) {
    case 0: ItemData(input); break;
    case 1: PackBlocks(input); break;
    default: WorkVariables(input); break;
    }
    return 0;
}

}  // namespace item_byte_order
