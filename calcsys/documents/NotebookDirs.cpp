// The folder bookkeeping of notebook packing: which folders a pack holds,
// emptying them, placing a saved region back, the packing buffer and the
// main-memory snapshot that lets a failed restore change nothing.
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/documents/NotebookPackShared.h"

#include "calcsys/memory/ArenaBlocks.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/NotebookRoom.h"
#include "calcsys/documents/WorkVarImage.h"

#include <cstring>

namespace {

constexpr int kLastNumberedDir = 101;
constexpr int kLocalDirMax = 40;
// Item entry flags: bits 1 and 2 mark an item in use.
constexpr std::uint8_t kInUseFlags = 0x06;

// The reserved packing buffer: arena offset of its block's descriptor, 0 for none.
std::uint32_t g_packBuffer = 0;

bool Is8(const char* name8, const char* name)
{
    char padded[8] = {};
    std::memcpy(padded, name, std::strlen(name));
    return std::memcmp(name8, padded, 8) == 0;
}

// "@LOCAL" followed by a number 1 to 40 (no leading zero).
bool IsLocalDir(const char* name8)
{
    if (std::memcmp(name8, "@LOCAL", 6) != 0)
        return false;
    int value = 0;
    int digits = 0;
    for (int i = 6; i < 8 && name8[i] != 0; ++i, ++digits) {
        if (name8[i] < '0' || name8[i] > '9' || (digits == 0 && name8[i] == '0'))
            return false;
        value = value * 10 + (name8[i] - '0');
    }
    return digits > 0 && value <= kLocalDirMax;
}

bool LeavesOutNotebook(int mode)
{
    return mode == NOTEBOOK_STRIP || mode == NOTEBOOK_EDIT_PAC_STATE;
}

// Folders listed by name before the numbered ones, and whether the mode packs them.
struct NamedDir {
    const char* name;
    bool (*packed)(int mode);
};

const NamedDir kNamedDirs[] = {
    {"system", [](int) { return true; }},
    {"library", [](int) { return true; }},
    {"@REV3", [](int) { return true; }},
    {"@REV1", [](int mode) { return !LeavesOutNotebook(mode); }},
    // The folder that holds the pack in main memory is never packed there
    // (emptying it would lose the pack): only a storage file takes it.
    {"@MIRT", [](int mode) { return mode == NOTEBOOK_STORAGE_FILE; }},
};

bool HoldsItems(const char* name)
{
    McsDirEntry* entry = nullptr;
    return McsFindDir(McsName::Stored(name), &entry, nullptr) == MCS_CORE_OK && entry->count > 0;
}

void Add(PackDirName* list, int* count, const char* name8)
{
    std::memcpy(list[*count].name, name8, 8);
    ++*count;
}

} // namespace

bool PackDirAllowed(const char* name8, int mode)
{
    if (name8[0] == 0 || Is8(name8, "@REV2") || Is8(name8, "@APLWORK") || IsLocalDir(name8))
        return false;
    for (const NamedDir& dir : kNamedDirs) {
        if (Is8(name8, dir.name))
            return dir.packed(mode);
    }
    return true;
}

int PackListDirs(PackDirName* list, int mode)
{
    int count = 0;
    for (const NamedDir& dir : kNamedDirs) {
        char name8[8] = {};
        std::memcpy(name8, dir.name, std::strlen(dir.name));
        if (dir.packed(mode) && HoldsItems(name8))
            Add(list, &count, name8);
    }
    for (int n = kLastNumberedDir; n >= 2 && count < kPackDirRoom - 1; --n) {
        McsDirEntry* entry = nullptr;
        if (McsDirByNumber(n, &entry) != MCS_CORE_OK || entry->name[0] == 0 || entry->count == 0)
            continue;
        bool named = false;
        for (const NamedDir& dir : kNamedDirs)
            named = named || Is8(entry->name, dir.name);
        if (!named && PackDirAllowed(entry->name, mode))
            Add(list, &count, entry->name);
    }
    std::memset(list[count].name, 0, 8);
    return count;
}

namespace {

int EmptyDir(const McsName& name)
{
    McsDirEntry* entry = nullptr;
    if (McsCoreCode rc = McsFindDir(name, &entry, nullptr); rc != MCS_CORE_OK)
        return rc;
    for (int left = entry->count; left > 0; --left) {
        const McsItemEntry* first = reinterpret_cast<const McsItemEntry*>(McsArenaAt(entry->table));
        if (McsCoreCode rc = McsDeleteItem(name, McsName::Stored(first->name)); rc != MCS_CORE_OK)
            return rc;
        McsFindDir(name, &entry, nullptr);
    }
    return MCS_CORE_OK;
}

} // namespace

int McsEmptyDir(const char* dir)
{
    return EmptyDir(McsName(dir));
}

int PackClearDirs(int mode)
{
    PackDirName list[kPackDirRoom];
    const int count = PackListDirs(list, mode);
    for (int i = 0; i < count; ++i) {
        if (EmptyDir(McsName::Stored(list[i].name)) != MCS_CORE_OK)
            return NOTEBOOK_FAILED;
        const McsCoreCode rc = McsDeleteDir(McsName::Stored(list[i].name));
        if (rc != MCS_CORE_OK && rc != MCS_CORE_DIR_FIXED)
            return NOTEBOOK_FAILED;
    }
    McsCreateAppDirs(0);
    return NOTEBOOK_OK;
}

int PlaceDirRegion(const McsName& dir, const char* placeholder, std::uint8_t placeholderType, const std::uint8_t* region,
                   std::uint32_t size, std::uint16_t count, std::uint8_t flags)
{
    const McsName& name = dir;
    McsDirEntry* entry = nullptr;
    int number = 0;
    if (McsCoreCode rc = McsFindDir(name, &entry, &number); rc != MCS_CORE_OK)
        return rc;
    if (entry->count != 0 || size < kMcsItemEntrySize + 4)
        return MCS_CORE_INCONSISTENT;
    if (McsCoreCode rc = McsWriteItem(name, placeholder, placeholderType, size - kMcsItemEntrySize, nullptr);
        rc != MCS_CORE_OK)
        return rc;
    McsFindDir(name, &entry, &number);
    std::uint8_t* table = McsArenaAt(entry->table);
    std::memcpy(table, region, size);
    entry->count = count;
    entry->flags = flags;
    for (std::uint32_t i = 0; i < count; ++i) {
        // "In use" marks belong to the run that set them, not to the saved items.
        table[kMcsItemEntrySize * i + kMcsItemFieldFlags] &= static_cast<std::uint8_t>(~kInUseFlags);
        table[kMcsItemEntrySize * i + kMcsItemFieldZero] = 0;
        table[kMcsItemEntrySize * i + kMcsItemFieldDir] = static_cast<std::uint8_t>(number);
    }
    McsInvalidateCache();
    return MCS_CORE_OK;
}

MainMemorySnapshot::MainMemorySnapshot()
    : arena_(McsArenaBase(), McsArenaBase() + kMcsArenaSize), reserved_(WorkVarReservedWord)
{
    std::memcpy(letters_, AlphaMemory, sizeof letters_);
    std::memcpy(setup_, SetupArea, sizeof setup_);
}

void MainMemorySnapshot::Restore() const
{
    std::memcpy(McsArenaBase(), arena_.data(), kMcsArenaSize);
    std::memcpy(AlphaMemory, letters_, sizeof letters_);
    std::memcpy(SetupArea, setup_, sizeof setup_);
    WorkVarReservedWord = reserved_;
}

std::uint32_t PackBufferReserve()
{
    if (PackBufferData() != nullptr)
        return g_packBuffer;
    const ArenaBlockDescriptor* block = ArenaAlloc(kPackBufferSize);
    g_packBuffer = block == nullptr ? 0 : static_cast<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(block) - McsArenaBase());
    return g_packBuffer;
}

void PackBufferRelease()
{
    if (std::uint8_t* data = PackBufferData())
        std::memset(data, 0, kPackBufferSize);
    g_packBuffer = 0;
    ArenaBlocksReset();
}

std::uint8_t* PackBufferData()
{
    // The handle holds only while its descriptor still describes a buffer
    // (a restored or emptied arena has blocks of its own).
    const std::uint32_t lowest = McsHeader()->lowestDescriptor;
    if (g_packBuffer == 0 || g_packBuffer < lowest || g_packBuffer + sizeof(ArenaBlockDescriptor) > kMcsArenaSize)
        return nullptr;
    const auto* block = reinterpret_cast<const ArenaBlockDescriptor*>(McsArenaAt(g_packBuffer));
    std::uint32_t location = 0, size = 0;
    std::memcpy(&location, &block->location, 4);
    std::memcpy(&size, &block->size, 4);
    if (size != kPackBufferSize || location < McsHeader()->highMark || location + size > lowest)
        return nullptr;
    return McsArenaAt(location);
}
