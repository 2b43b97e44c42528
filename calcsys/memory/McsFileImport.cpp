// Main-memory files: the importer and its overwrite questions.
//
// A file is checked whole before its first item is written (header, group
// and item headers, every item's length against the file, counts, each
// item's data against its layout), so that a corrupt file imports nothing.
#include "calcsys/memory/McsFile.h"

#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsByteOrder.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/memory/StorageInterface.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/BreakCheck.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace mcs_file_import {
namespace {

// Largest file the importer reads: far above a whole main memory.
constexpr std::int32_t kMcsFileMaxSize = 4 * 1024 * 1024;

std::uint32_t Big32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

struct FileItem {
    std::string group;   // group header name
    bool firstOfGroup;
    char folder[9];
    char item[9];
    int kind;            // signed kind byte
    std::uint32_t size;
    std::uint32_t offset; // of the data in the file
};

bool IsGlobal(const FileItem& it)
{
    return std::strcmp(it.folder, "$GLOBAL") == 0;
}

std::uint8_t TypeOf(int kind)
{
    return McsKindToType(kind);
}

// The data of an item in the PC's byte order, or false when it does not fit
// its layout.
bool ToPcOrder(const FileItem& it, std::vector<std::uint8_t>& data)
{
    // The letter block may come shorter or longer than 696 bytes: the whole
    // values of it that are taken are converted one by one.
    if (IsGlobal(it)) {
        if (std::strcmp(it.item, "ALPHAMEM") == 0) {
            const std::uint32_t taken = std::min<std::uint32_t>(it.size, kMcsAlphaMemSize);
            for (std::uint32_t at = 0; at + sizeof(complex_bcd) <= taken; at += sizeof(complex_bcd))
                McsSwapItemData(data.data() + at, sizeof(complex_bcd), kMcsSwapOneValue, MCS_SWAP_TO_PC);
        }
        return true;
    }
    const std::uint16_t swapClass = McsItemSwapClass(it.folder, it.item, TypeOf(it.kind));
    if (McsSwapItemData(data.data(), it.size, swapClass, MCS_SWAP_TO_PC) != MCS_SWAP_OK)
        return false;
    // A list or matrix comes in with its cells as the element reads give them:
    // one that holds no value comes in as Math ERROR.
    if (const int array = McsSwapClassArray(swapClass))
        ArrayItemMendValues(data.data(), it.size, array == 2);
    // A sheet is taken only when every table, record and slot of it fits, and
    // with its value cells as the store reads them: one that holds no value
    // comes in as Math ERROR.
    if (std::strcmp(it.folder, "@SSHEET") == 0 && it.item[0] != '@') {
        if (!SheetItemIsSound(data.data(), it.size))
            return false;
        SheetItemMendValues(data.data(), it.size);
    }
    return true;
}

// Parses and checks the whole file: 0 with the items listed, or -43.
int CheckFile(const std::vector<std::uint8_t>& file, std::uint16_t count, std::vector<FileItem>& items)
{
    std::uint32_t position = kMcsFileHeaderSize;
    const std::uint32_t size = static_cast<std::uint32_t>(file.size());
    while (items.size() < count) {
        if (size - position < sizeof(McsFileGroupHeader))
            return MCS_IMPORT_CORRUPT;
        McsFileGroupHeader group{};
        std::memcpy(&group, file.data() + position, sizeof group);
        // An unwritten group header ends the items: too few of them is corrupt.
        if (static_cast<std::uint8_t>(group.name[0]) == 0xFF)
            return MCS_IMPORT_CORRUPT;
        position += sizeof group;
        const std::uint32_t groupCount = (std::uint32_t(group.count[0]) << 8) | group.count[1];
        if (groupCount == 0 || items.size() + groupCount > count)
            return MCS_IMPORT_CORRUPT;
        const std::string groupName(group.name, strnlen(group.name, sizeof group.name));
        for (std::uint32_t i = 0; i < groupCount; ++i) {
            if (size - position < sizeof(McsFileItemHeader))
                return MCS_IMPORT_CORRUPT;
            McsFileItemHeader header{};
            std::memcpy(&header, file.data() + position, sizeof header);
            position += sizeof header;
            FileItem it{};
            it.group = groupName;
            it.firstOfGroup = i == 0;
            std::memcpy(it.folder, header.folder, 8);
            std::memcpy(it.item, header.item, 8);
            it.kind = static_cast<signed char>(header.kind);
            it.size = Big32(header.size);
            it.offset = position;
            if (it.size > size - position)
                return MCS_IMPORT_CORRUPT;
            position += it.size;
            if (!McsFileItemIsSound(it.folder, it.item, it.kind, file.data() + it.offset, it.size))
                return MCS_IMPORT_CORRUPT;
            items.push_back(it);
        }
    }
    return 0;
}

} // namespace
} // namespace mcs_file_import

bool McsFileItemIsSound(const char* folder, const char* item, int kind, const std::uint8_t* data, std::uint32_t size)
{
    mcs_file_import::FileItem it{};
    std::memcpy(it.folder, folder, strnlen(folder, 8));
    std::memcpy(it.item, item, strnlen(item, 8));
    it.kind = static_cast<signed char>(kind);
    it.size = size;
    if (it.folder[0] == '\0')
        return false;
    // The arena holds only items of a non-zero multiple of 4 bytes.
    if (!mcs_file_import::IsGlobal(it) && (it.item[0] == '\0' || size == 0 || size % 4 != 0))
        return false;
    std::vector<std::uint8_t> copy(data, data + size);
    return mcs_file_import::ToPcOrder(it, copy);
}

namespace mcs_file_import {
namespace {

bool ItemExists(const char* folder, const char* item)
{
    return McsLookupItem(folder, item, nullptr, nullptr, nullptr, nullptr) == MCS_CORE_OK;
}

// Deletes the existing item and creates it with the data: 0 or -4.
int CreateItem(const FileItem& it, const std::vector<std::uint8_t>& data)
{
    if (McsFindDir(it.folder, nullptr, nullptr) != MCS_CORE_OK &&
        McsCreateDir(it.folder, nullptr) != MCS_CORE_OK)
        return MCS_IMPORT_NOT_CREATED;
    if (ItemExists(it.folder, it.item))
        McsDeleteItem(it.folder, it.item);
    if (McsWriteItem(it.folder, it.item, TypeOf(it.kind), it.size, data.data()) != MCS_CORE_OK)
        return MCS_IMPORT_NOT_CREATED;
    return 0;
}

} // namespace
} // namespace mcs_file_import

int McsImportGroupCheck(char* group, const char* folder, char* item, int ask)
{
    const std::string name = group;
    if (name == "PROGRAM" || name == "S-SHEET")
        return MCS_GROUP_PER_ITEM;
    if (!name.empty() && name[0] == '@') {
        if (name.size() >= 9 || !mcs_file_import::ItemExists(folder, item))
            return MCS_GROUP_NEW;
        return ask == 0 ? MCS_GROUP_OVERWRITE : EngineConfirmOverwrite(item);
    }
    for (McsListCallback callback : {MCSList_ValGetListFile, MCSList_ValGetGMem, MCSList_ValGetDynaMem,
                                     MCSList_ValGetMatrix}) {
        McsListRecord record{};
        if (callback(group, 0, &record, 0) < 0)
            continue;
        int answer = MCS_GROUP_OVERWRITE;
        if (ask != 0)
            answer = EngineConfirmOverwrite(group);
        if (answer == MCS_GROUP_OVERWRITE) {
            // Mode 1 deletes every item the callback lists.
            int index = 0;
            do {
                index = callback(group, index, &record, 1);
            } while (index > 0);
        }
        return answer;
    }
    if (name.rfind("LIST ", 0) == 0) {
        char listName[16] = {};
        ListItemName(0, std::atoi(name.c_str() + 5), listName);
        std::memcpy(item, listName, std::min<std::size_t>(std::strlen(listName) + 1, 9));
        item[8] = '\0';
        return MCS_GROUP_NEW;
    }
    return MCS_GROUP_NEW;
}

int McsFileImport(const std::uint16_t* path, int ask, int* keepAsking)
{
    *keepAsking = 1;
    HostBusyIndicator();
    BreakEnable();
    McsFileHandle file = 12;
    const int fileSize = FileOpenGetSize(path, &file);
    if (fileSize < 0)
        return fileSize;
    std::vector<std::uint8_t> bytes;
    int result = 0;
    std::uint8_t head[kMcsFileHeaderSize];
    StorageFileHeader header{};
    const std::int32_t got = FileRead(file, head, sizeof head, 0);
    if (got < 0)
        result = got;
    else if (got != static_cast<std::int32_t>(sizeof head) || !McsFileHeaderRead(head, &header))
        result = MCS_IMPORT_NOT_MCS;
    else if (McsFileHeaderSize(header) != static_cast<std::uint32_t>(fileSize) || McsFileHeaderCount(header) == 0 ||
             fileSize > mcs_file_import::kMcsFileMaxSize)
        result = MCS_IMPORT_CORRUPT;
    if (result == 0) {
        bytes.resize(static_cast<std::size_t>(fileSize));
        const std::int32_t all = FileRead(file, bytes.data(), fileSize, 0);
        if (all < 0)
            result = all;
        else if (all != fileSize)
            result = MCS_IMPORT_CORRUPT;
    }
    FileClose(file);
    if (result != 0)
        return result;

    const std::uint16_t count = McsFileHeaderCount(header);
    std::vector<mcs_file_import::FileItem> items;
    result = mcs_file_import::CheckFile(bytes, count, items);
    if (result != 0)
        return result;

    StorageProgressStep();
    int decision = MCS_GROUP_NEW;
    int last = 0;
    for (mcs_file_import::FileItem& it : items) {
        if (it.firstOfGroup) {
            StorageProgressStep();
            decision = McsImportGroupCheck(it.group.data(), it.folder, it.item, *keepAsking != 0 ? ask : 0);
            if (decision == MCS_GROUP_STOP)
                return MCS_IMPORT_STOPPED;
            if (decision == MCS_GROUP_OVERWRITE_ALL) {
                decision = MCS_GROUP_OVERWRITE;
                *keepAsking = 0;
            }
        }
        std::vector<std::uint8_t> data(bytes.begin() + it.offset, bytes.begin() + it.offset + it.size);
        ToPcOrder(it, data); // checked above
        int r = decision;
        if (IsGlobal(it)) {
            if (std::strcmp(it.item, "ALPHAMEM") == 0) {
                // A letter is read directly: one that holds no value comes in as Math ERROR, as
                // list and sheet cells do.
                std::memcpy(AlphaMemory, data.data(), std::min<std::size_t>(it.size, sizeof AlphaMemory));
                StoredValuesMend(AlphaMemory, kAlphaCount);
            }
            else if (std::strcmp(it.item, "SETUP") == 0)
                std::memcpy(SetupArea, data.data(), std::min<std::size_t>(it.size, kSetupSize));
            last = r;
            continue;
        }
        if (r == MCS_GROUP_PER_ITEM) {
            r = MCS_GROUP_OVERWRITE;
            if (ask != 0 && *keepAsking != 0 && mcs_file_import::ItemExists(it.folder, it.item)) {
                const int answer = EngineConfirmOverwrite(it.item);
                if (answer == MCS_GROUP_STOP)
                    return MCS_IMPORT_STOPPED;
                if (answer == MCS_GROUP_OVERWRITE_ALL)
                    *keepAsking = 0;
                else if (answer != MCS_GROUP_OVERWRITE)
                    r = MCS_GROUP_SKIP;
            }
        }
        if (r == MCS_GROUP_OVERWRITE || r == MCS_GROUP_NEW) {
            const int created = CreateItem(it, data);
            if (created != 0)
                return created;
            if (std::strcmp(it.folder, "main") == 0 &&
                (std::strcmp(it.item, "AN") == 0 || std::strcmp(it.item, "BN") == 0 || std::strcmp(it.item, "CN") == 0))
                RecurTypeFromItems();
        }
        last = r;
    }
    StorageProgressStep();
    StorageCloseCleared();
    return last == MCS_GROUP_SKIP ? MCS_IMPORT_SKIPPED : 0;
}

int McsRestoreFromFile(const std::uint16_t* path, int ask)
{
    int keepAsking = 1;
    return McsFileImport(path, ask, &keepAsking);
}
