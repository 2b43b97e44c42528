// Notebook packs: storing the packed folders and the work-variable image into
// "EDIT_PAC", the open strip of "MIRT1" or a storage file; the entry points.
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/documents/NotebookPackShared.h"

#include "calcsys/documents/NotebookStrips.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsByteOrder.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/memory/NotebookRoom.h"
#include "calcsys/memory/StorageVolume.h"
#include "calcsys/documents/WorkVarImage.h"
#include "platform/Endian.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char kPackDummy[] = "PACKDUMY";
constexpr std::uint8_t kEditPacType = 0xD4;
// "PACKDUMY" keeps room for a later strip pack: a strip's image and this much more.
constexpr std::uint32_t kPackDummyExtra = 1712;

std::uint32_t PackDummySize()
{
    return WorkVarImageMaxSize(NOTEBOOK_STRIP) + kPackDummyExtra;
}

// A directory name of a list as a terminated name.
struct Name9 {
    explicit Name9(const char* name8) { std::memcpy(text, name8, 8); }
    char text[9] = {};
};

// What a pack of the mode holds now.
struct PackPlan {
    int mode = 0;
    PackDirName dirs[kPackDirRoom];
    std::uint32_t dirCount = 0;
    std::uint32_t imageSize = 0;  // W
    std::uint32_t itemBytes = 0;  // K: the packed folders' regions
    std::uint32_t total = 0;      // T
};

int PlanPack(int mode, PackPlan* plan)
{
    plan->mode = mode;
    plan->dirCount = static_cast<std::uint32_t>(PackListDirs(plan->dirs, mode));
    for (std::uint32_t i = 0; i < plan->dirCount; ++i) {
        std::uint32_t bytes = 0;
        if (McsDirUsage(Name9(plan->dirs[i].name).text, &bytes, nullptr) != MCS_CORE_OK)
            return NOTEBOOK_FAILED;
        plan->itemBytes += bytes;
    }
    plan->imageSize = WorkVarImageSize(static_cast<unsigned>(mode));
    plan->total = kPackRecordSize * (plan->dirCount + 1) + plan->imageSize + plan->itemBytes;
    if (mode == NOTEBOOK_STORAGE_FILE)
        plan->total += kPackFileHeaderSize;
    return NOTEBOOK_OK;
}

// The pack header (native order) and the work-variable image: 16 + W bytes.
int BuildHead(const PackPlan& plan, std::uint8_t* out)
{
    StoreLE32(out, plan.total);
    StoreLE32(out + 4, plan.imageSize);
    StoreLE16(out + 8, static_cast<std::uint16_t>(plan.dirCount));
    StoreLE16(out + 10, kPackVersion);
    std::memcpy(out + 12, kPackMagic, 4);
    return WorkVarCopy(static_cast<unsigned>(plan.mode), out + kPackHeaderSize, plan.imageSize, 0) == WORKVAR_OK
               ? NOTEBOOK_OK
               : NOTEBOOK_FAILED;
}

// The directory part: per folder its record and its region as the arena holds it.
std::uint32_t BuildDirs(const PackPlan& plan, std::uint8_t* out)
{
    std::uint32_t pos = 0;
    for (std::uint32_t i = 0; i < plan.dirCount; ++i) {
        McsDirEntry* entry = nullptr;
        int number = 0;
        std::uint32_t bytes = 0;
        McsFindDir(McsName::Stored(plan.dirs[i].name), &entry, &number);
        McsDirUsage(Name9(plan.dirs[i].name).text, &bytes, nullptr);
        std::uint8_t* record = out + pos;
        std::memcpy(record, entry->name, 8);
        record[8] = entry->flags;
        record[9] = static_cast<std::uint8_t>(number);
        StoreLE16(record + 10, entry->count);
        StoreLE32(record + 12, bytes);
        std::memcpy(record + kPackRecordSize, McsArenaAt(entry->table), bytes);
        pos += kPackRecordSize + bytes;
    }
    return pos;
}

// ---- storing into a storage file ----

std::vector<std::uint16_t> TempPathBeside(const std::uint16_t* path)
{
    int length = FsNameLength(path);
    int nameAt = 0;
    for (int i = 0; i < length; ++i)
        if (path[i] == '\\')
            nameAt = i + 1;
    int dot = length;
    for (int i = nameAt; i < length; ++i)
        if (path[i] == '.')
            dot = i;
    std::vector<std::uint16_t> temp(path, path + nameAt);
    const char* stem = "~PACK";
    std::vector<std::uint16_t> name;
    for (const char* c = stem; *c != 0; ++c)
        name.push_back(static_cast<std::uint8_t>(*c));
    // The extension keeps the file's class, and with it where its data is placed.
    if (length - dot <= 7)
        name.insert(name.end(), path + dot, path + length);
    if (length - nameAt == static_cast<int>(name.size()) && std::equal(name.begin(), name.end(), path + nameAt))
        name[4] = 'L';
    temp.insert(temp.end(), name.begin(), name.end());
    temp.push_back(0);
    return temp;
}

int SpaceCheck(const std::uint16_t* path, std::uint32_t total)
{
    const std::int32_t need = static_cast<std::int32_t>(total + kPackSlack);
    int code = FsSpaceCheckPath(path, need);
    if (code == 0)
        return NOTEBOOK_OK;
    if (code != -4 && code != -12)
        return NOTEBOOK_FAILED;
    FsOptimizeDeviceKeep(path);
    code = FsSpaceCheckPath(path, need);
    if (code == 0)
        return NOTEBOOK_OK;
    if (code == -4)
        return FsClassifyPath(path) == FS_DEVICE_CARD ? NOTEBOOK_CARD_FULL : NOTEBOOK_STORAGE_FULL;
    return code == -12 ? NOTEBOOK_RECORDS_FULL : NOTEBOOK_FAILED;
}

int CreateCode(int code)
{
    switch (code) {
    case -1: return NOTEBOOK_BAD_PATH;
    case -4: return NOTEBOOK_STORAGE_FULL;
    case -12: return NOTEBOOK_RECORDS_FULL;
    default: return NOTEBOOK_FAILED;
    }
}

// Writes the whole file under temp: 0, or a result with no file left behind.
int WriteTempFile(const PackPlan& plan, const std::uint16_t* temp, const std::uint8_t* pack, std::uint32_t packSize)
{
    FileDelete(temp); // a temporary file an earlier failure could not remove
    const std::int32_t size = static_cast<std::int32_t>(plan.total);
    if (const int code = FileCreate(temp, FS_CREATE_FILE, &size); code != 0)
        return CreateCode(code);
    const std::int32_t file = FileOpen(temp);
    if (file < 0) {
        FileDelete(temp);
        return NOTEBOOK_FAILED;
    }
    StorageFileHeader header{};
    StorageFileHeaderMake(kStorageKindPack, 0, &header, plan.total);
    const bool written = FileWrite(file, &header, kPackFileHeaderSize) == static_cast<std::int32_t>(kPackFileHeaderSize) &&
                         FileWrite(file, pack, static_cast<std::int32_t>(packSize)) == static_cast<std::int32_t>(packSize);
    const bool closed = FileClose(file) == 0;
    if (!written || !closed) {
        FileDelete(temp);
        return NOTEBOOK_FAILED;
    }
    return NOTEBOOK_OK;
}

// Whether one more record can be written, as renaming the new file into
// place needs: checked against a wholly erased record, the most a rename asks.
bool RenameRoom()
{
    std::uint8_t record[32];
    std::memset(record, 0xFF, sizeof record);
    return FsAppendRoom(record) == 0;
}

// The new file takes the old one's place only once it is whole, and the old
// one is given up only once the rename has room for its record (deleted
// records are reclaimed by an optimisation first): a save that cannot finish
// leaves the old file as it was and no temporary file behind.
int ReplaceWithTemp(const std::uint16_t* path, const std::uint16_t* temp)
{
    if (!RenameRoom()) {
        FsOptimizeDeviceKeep(path);
        if (!RenameRoom()) {
            FileDelete(temp);
            return NOTEBOOK_RECORDS_FULL;
        }
    }
    const int deleted = FileDelete(path);
    if (deleted != 0 && deleted != -1) {
        FileDelete(temp);
        return NOTEBOOK_FAILED;
    }
    // Only a failing write of the storage memory stops the rename now; the
    // new pack then stays under the temporary name.
    return FileRename(temp, path) == 0 ? NOTEBOOK_OK : NOTEBOOK_FAILED;
}

int StoreToFile(const PackPlan& plan, const std::uint16_t* path, std::uint8_t* buffer)
{
    if (const int code = SpaceCheck(path, plan.total); code != NOTEBOOK_OK)
        return code;
    if (BuildHead(plan, buffer) != NOTEBOOK_OK)
        return NOTEBOOK_FAILED;
    const std::uint32_t head = kPackHeaderSize + plan.imageSize;
    const std::uint32_t dirs = BuildDirs(plan, buffer + head);
    // The directory part is converted while the header is still in the PC's order.
    if (PackDirsSwap(reinterpret_cast<const NotebookPackHeader*>(buffer), buffer + head, dirs, MCS_SWAP_TO_CALC) !=
        MCS_SWAP_OK)
        return NOTEBOOK_FAILED;
    PackHeaderSwap(reinterpret_cast<NotebookPackHeader*>(buffer));
    const std::vector<std::uint16_t> temp = TempPathBeside(path);
    if (const int code = WriteTempFile(plan, temp.data(), buffer, head + dirs); code != NOTEBOOK_OK)
        return code;
    return ReplaceWithTemp(path, temp.data());
}

// ---- storing into main memory ----

int StoreToStrip(const PackPlan& plan, std::uint8_t* buffer)
{
    std::uint8_t* data = nullptr;
    if (McsLookupItem(kNotebookDir, kNotebookItem, nullptr, nullptr, &data, nullptr) != MCS_CORE_OK)
        return NOTEBOOK_FAILED;
    const std::int32_t at = StripDataOffset();
    // A strip that already holds a pack would keep it orphaned behind the new one.
    if (at < 0 || StripDataSize() != 4)
        return NOTEBOOK_FAILED;
    McsDeleteItem(kNotebookDir, kPackDummy);
    const std::uint32_t head = kPackHeaderSize + plan.imageSize;
    if (PackFreeBytes() <= static_cast<std::uint64_t>(plan.total) - plan.itemBytes + kPackSlack)
        return NOTEBOOK_FAILED;
    if (BuildHead(plan, buffer) != NOTEBOOK_OK)
        return NOTEBOOK_FAILED;
    // A strip never opened still has its zero word, which reads as "no pack".
    McsLookupItem(kNotebookDir, kNotebookItem, nullptr, nullptr, &data, nullptr);
    if (LoadLE32(data + at) == 0)
        StoreLE32(data + at, kStripOpenedWord);
    if (McsInsertBytes(kNotebookDir, kNotebookItem, static_cast<std::uint32_t>(at) + 4, head, buffer) != MCS_CORE_OK)
        return NOTEBOOK_FAILED;
    StripShiftOffsets(static_cast<std::int32_t>(head));
    std::memset(buffer, 0, head);
    const std::uint32_t dirs = BuildDirs(plan, buffer);
    if (PackClearDirs(plan.mode) != NOTEBOOK_OK)
        return NOTEBOOK_FAILED;
    if (dirs != 0) {
        if (McsInsertBytes(kNotebookDir, kNotebookItem, static_cast<std::uint32_t>(at) + 4 + head, dirs, buffer) !=
            MCS_CORE_OK)
            return NOTEBOOK_FAILED;
        StripShiftOffsets(static_cast<std::int32_t>(dirs));
    }
    return NOTEBOOK_OK;
}

int StoreToEditPac(const PackPlan& plan, std::uint8_t* buffer)
{
    McsDeleteItem(kNotebookDir, kEditPac);
    const std::int64_t need = static_cast<std::int64_t>(PackDummySize()) + kMcsItemEntrySize - plan.itemBytes +
                              plan.total + kPackSlack;
    if (static_cast<std::int64_t>(PackFreeBytes()) <= need)
        return NOTEBOOK_NO_ROOM;
    if (BuildHead(plan, buffer) != NOTEBOOK_OK)
        return NOTEBOOK_FAILED;
    const std::uint32_t head = kPackHeaderSize + plan.imageSize;
    if (McsWriteItem(kNotebookDir, kEditPac, kEditPacType, head, buffer) != MCS_CORE_OK)
        return NOTEBOOK_FAILED;
    std::memset(buffer, 0, head);
    const std::uint32_t dirs = BuildDirs(plan, buffer);
    if (PackClearDirs(plan.mode) != NOTEBOOK_OK)
        return NOTEBOOK_FAILED;
    if (dirs != 0 && McsInsertBytes(kNotebookDir, kEditPac, head, dirs, buffer) != MCS_CORE_OK)
        return NOTEBOOK_FAILED;
    McsDeleteItem(kNotebookDir, kPackDummy);
    if (McsWriteItem(kNotebookDir, kPackDummy, kPlaceholderType, PackDummySize(), nullptr) != MCS_CORE_OK)
        return NOTEBOOK_FAILED;
    return NOTEBOOK_OK;
}

} // namespace

int NotebookPackStore(int mode, const std::uint16_t* path, int sizeOnly)
{
    PackPlan plan;
    if (PlanPack(mode, &plan) != NOTEBOOK_OK)
        return NOTEBOOK_FAILED;
    if (sizeOnly != 0)
        return static_cast<int>(plan.total);
    if (mode == NOTEBOOK_STORAGE_FILE && path == nullptr)
        return NOTEBOOK_NOT_STORAGE;
    if (plan.total >= kPackLimit || (mode == NOTEBOOK_STORAGE_FILE && plan.total > kPackFileMax))
        return NOTEBOOK_NO_ROOM;
    std::uint8_t* buffer = PackBufferData();
    if (buffer == nullptr)
        return NOTEBOOK_FAILED;
    std::memset(buffer, 0, kPackBufferSize);
    int code = NOTEBOOK_OK;
    if (mode == NOTEBOOK_STORAGE_FILE) {
        code = StoreToFile(plan, path, buffer);
    } else {
        const MainMemorySnapshot before;
        code = mode == NOTEBOOK_STRIP ? StoreToStrip(plan, buffer) : StoreToEditPac(plan, buffer);
        if (code != NOTEBOOK_OK)
            before.Restore();
    }
    if ((buffer = PackBufferData()) != nullptr)
        std::memset(buffer, 0, kPackBufferSize);
    return code;
}

int NotebookPackToFile(const std::uint16_t* path)
{
    return NotebookPackStore(NOTEBOOK_STORAGE_FILE, path, 1);
}

int PackCheckTarget(const std::uint16_t* path, int saving)
{
    if (path == nullptr)
        return saving != 0 ? NOTEBOOK_NOT_STORAGE : NOTEBOOK_NOT_PACK;
    const std::int32_t flags = FileAccessFlags(path);
    if (flags & 0x400)
        return NOTEBOOK_CARD;
    if (flags & 0x200)
        return NOTEBOOK_CARD_PROTECTED;
    if (saving != 0)
        return (flags & 0x8000) ? NOTEBOOK_OK : NOTEBOOK_NOT_STORAGE;
    return (flags & 0x2000) && !(flags & 0x4000) ? NOTEBOOK_NOT_PACK : NOTEBOOK_OK;
}

int NotebookSave(int mode, const std::uint16_t* path)
{
    HostBusyIndicator();
    if (mode == NOTEBOOK_WORK_FILE)
        return WorkFileSave();
    if (mode == NOTEBOOK_STORAGE_FILE) {
        if (const int code = PackCheckTarget(path, 1); code != NOTEBOOK_OK)
            return code;
    }
    return NotebookPackStore(mode, path, 0);
}
