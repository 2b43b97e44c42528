// Raw main-memory images: a populated image (items in several folders, a user folder as the current
// one, two blocks) with the input's changes written over it (32-bit values at any offsets) goes
// through the image check as a restored image would. A refused image is left as it was; an image
// that passes becomes main memory and the plan's item operations run on it (writes, growth,
// insertion, removal, reads, copies, moves, renames, deletions, folders, searches, the current item,
// blocks). Nothing reads or writes outside the image, and every operation leaves an image that
// passes the check again. Then the test mode's folder rows and the item rows of every folder are
// built from it.
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/ArenaBlocks.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsImage.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/shell/testmode/TestMode.h"
#include "calcsys/shell/testmode/TestModeScreen.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace main_memory {

namespace {
using Image = std::vector<std::uint8_t>;

// The populated image every input starts from.
const Image& BaseImage()
{
    static const Image base = [] {
        Image image(kMcsImageSize, 0);
        McsSetImageBase(image.data());
        McsInitialize();
        const std::uint8_t data[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        McsCreateDir("U1", nullptr);
        McsWriteItem("system", "PRG", 0xC7, 12, data);
        McsWriteItem("U1", "X", 0x8A, 8, data);
        McsWriteItem("U1", "Y", 0x8A, 16, data);
        McsWriteItem("U1", "ABCDEFG\x7F", 0x8A, 4, data); // the eighth name byte a lead byte
        McsWriteItem("main", "A", 0x8A, 4, data);
        McsWriteItem("@APLWORK", "W", 0xD3, 8, data);
        McsSetCurrentDir("U1", nullptr, nullptr);
        ArenaAlloc(16);
        ArenaAlloc(8);
        HandleHeapFreeAll();
        McsSetImageBase(McsImageBuffer());
        KES_FUZZ_CHECK(McsValidateImage(image.data(), image.size()) == MCS_IMAGE_SOUND);
        return image;
    }();
    return base;
}

const char* const kDirs[] = {"main", "U1", "system", "@APLWORK", "@REV1", "NEW", ""};
const char* const kItems[] = {"A", "X", "Y", "PRG", "W", "NEW", "ABCDEFG\x7F", "ABCDEFG", "\xE5", ""};

template <std::size_t N>
const char* Pick(const char* const (&table)[N], KesFuzzInput& plan)
{
    return table[plan.Byte() % N];
}

void Operate(KesFuzzInput& plan, std::string& currentName)
{
    std::uint8_t bytes[300] = {};
    const std::uint8_t op = plan.Byte();
    const char* dir = Pick(kDirs, plan);
    // Now and then the name of the current item, as the walks found it.
    const char* item = (op & 0x80) && !currentName.empty() ? currentName.c_str() : Pick(kItems, plan);
    const std::uint32_t offset = plan.Below(40);
    const std::uint32_t count = plan.Below(299);
    switch (op % 20) {
    case 0: McsWriteItem(dir, item, 0x8A, count, bytes); break;
    case 1: McsGrowItem(dir, item, offset, count, 0x55); break;
    case 2: McsInsertBytes(dir, item, offset, count, bytes); break;
    case 3: McsOverwriteBytes(dir, item, offset, count, bytes); break;
    case 4: McsRemoveBytes(dir, item, offset, count); break;
    case 5: McsReadItemPart(dir, item, offset, count, bytes); break;
    case 6: McsCopyItem(dir, item, Pick(kDirs, plan), Pick(kItems, plan)); break;
    case 7: McsMoveItem(dir, item, Pick(kDirs, plan), Pick(kItems, plan)); break;
    case 8: McsRenameItem(dir, item, Pick(kItems, plan)); break;
    case 9: McsDeleteItem(dir, item); break;
    case 10: McsCreateDir(dir, nullptr); break;
    case 11: McsDeleteDir(dir); break;
    case 12: McsSetCurrentDir(dir, nullptr, nullptr); break;
    case 13: McsSearchByName(dir, plan.Flag() ? nullptr : item, plan.Flag() ? 1 : -1); break;
    case 14: McsSearchNext(plan.Flag() ? 1 : -1); break;
    case 15: McsDeleteDirItems(dir); break;
    case 16: {
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        if (McsPointerByName(dir, item, &size, &data) == MCS_OK && data) {
            KES_FUZZ_CHECK(data >= McsArenaBase() && data + size <= McsArenaBase() + kMcsArenaSize);
            std::memset(data, 0x33, size);
        }
        break;
    }
    case 17: McsReadCurrent(offset + 1, count, bytes); break;
    case 18: {
        std::uint32_t total = 0, used = 0, free = 0;
        McsMemoryInfo(&total, &used, &free);
        KES_FUZZ_CHECK(total == used + free);
        ArenaAlloc(count);
        break;
    }
    default: McsCreateByKind(int(plan.Byte() % 12) - 2, item, count & ~3u, bytes); break;
    }
    char name[9] = {};
    if (McsCurrentName(name) == MCS_OK)
        currentName.assign(name, strnlen(name, 8));
}

// The rows end with an empty row inside their buffers, whatever the folders hold.
void ListFoldersAndItems()
{
    static TestRow folders[kFolderRowCapacity];
    static TestRow items[kItemRowCapacity];
    const int count = FolderRows(folders);
    KES_FUZZ_CHECK(count >= 0 && count <= kFolderRowsFilled && folders[count][0] == '\0');
    for (int i = 0; i < count; ++i) {
        char name[9];
        test_mode::RowName(folders[i], name);
        const int n = ItemRows(name, items);
        KES_FUZZ_CHECK(n >= 0 && n <= kItemRowsMax && items[n][0] == '\0');
    }
}
} // namespace

KES_FUZZ_TARGET(MainMemory)
{
    KesFuzzSession session;
    const Image& base = BaseImage();
    KesFuzzInput input(data, size);
    const std::string planBytes = input.Run(64);

    Image candidate = base;
    while (!input.Empty()) {
        const std::uint32_t offset = input.Word();
        const std::uint32_t value = input.Dword();
        if (offset <= kMcsArenaSize - 4)
            std::memcpy(candidate.data() + offset, &value, sizeof value);
    }
    const Image before = candidate;
    if (McsValidateImage(candidate.data(), candidate.size()) != MCS_IMAGE_SOUND) {
        KES_FUZZ_CHECK(candidate == before);
        return 0;
    }

    // Restored: the image becomes main memory in a fresh state.
    McsSetImageBase(candidate.data());
    McsInitialize();
    std::memcpy(candidate.data(), before.data(), before.size());
    KesFuzzInput plan(reinterpret_cast<const std::uint8_t*>(planBytes.data()), planBytes.size());
    std::string currentName;
    for (int ops = 0; ops < 16 && !plan.Empty(); ++ops) {
        Operate(plan, currentName);
        KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
    }
    ListFoldersAndItems();
    HandleHeapFreeAll();
    McsSetImageBase(McsImageBuffer());
    return 0;
}

}  // namespace main_memory
