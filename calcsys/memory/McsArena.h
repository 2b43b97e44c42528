// The main-memory arena: the calculator's 64 KB main memory, in which every
// stored value lives as a named item inside a named directory.
//
// Layout (offsets from the arena start):
//     0 ..   255  header
//   256 .. 2,607  directory table: 147 entries of 16 bytes; directory n lies
//                 at offset 2,608 - 16 n (directory 1 last, 147 first)
//  2,608 .. low   item area: one region per directory, from directory 147
//                 down to directory 1, each an item table (sorted 20-byte
//                 entries) followed by the items' data in the same order
//   low .. high   free space
//  high .. 65,535 block area (ArenaBlocks.h)
//
// Every 32-bit location field inside the arena holds the byte's offset from
// the arena start, so the arena stays valid when it is saved and restored raw.
// The arena is kept in the PC's byte order.
#pragma once

#include "calcsys/memory/McsImage.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct McsArenaHeader {
    std::uint32_t lowMark;          // offset of the first byte after the item area
    std::uint32_t currentDir;       // offset of the current directory's entry
    std::uint32_t highMark;         // offset of the lowest byte of the block area
    std::uint32_t lowestDescriptor; // offset of the lowest block descriptor
    std::uint32_t trackedLocation;  // offset that follows every byte move covering it
    std::uint8_t byte20;
    std::uint8_t reserved21[3];
    std::uint8_t changeMarks[16];   // 0xFF after every change of main memory
    std::uint8_t reserved40[216];
};

struct McsDirEntry {
    char name[8];                   // zero padded; first byte 0: free entry
    std::uint32_t table;            // offset of the item table (region start)
    std::uint16_t count;            // item count
    std::uint8_t flags;             // bit 0: protected
    std::uint8_t reserved;
};

struct McsItemEntry {
    char name[8];                   // zero padded
    std::uint32_t offset;           // data offset from the item table's start
    std::uint32_t size;             // multiple of 4, at least 4
    std::uint8_t type;              // type byte (bit 6: never replaced in place)
    std::uint8_t flags;             // bit 0 protected; bits 1 and 2 in use
    std::uint8_t zero;
    std::uint8_t dirNumber;         // number of the directory it was created in
};

// The whole arena. dirs[0] is directory 147, dirs[146] directory 1.
struct McsArena {
    McsArenaHeader header;
    McsDirEntry dirs[147];
    std::uint8_t area[65536 - 2608]; // item area, free space and block area
};

#pragma pack(pop)

static_assert(sizeof(McsArena) == 65536, "the arena is 64 KB");
static_assert(sizeof(McsArenaHeader) == 256, "arena header is 256 bytes");
static_assert(sizeof(McsDirEntry) == 16, "directory entry is 16 bytes");
static_assert(sizeof(McsItemEntry) == 20, "item entry is 20 bytes");

constexpr int kMcsDirCount = 147;
constexpr std::uint32_t kMcsDirTableStart = 256;
constexpr std::uint32_t kMcsItemAreaStart = 2608;
constexpr std::uint32_t kMcsDirEntrySize = 16;
constexpr std::uint32_t kMcsItemEntrySize = 20;

// Offsets of the header fields from the arena start.
constexpr std::uint32_t kMcsHdrLowMark = offsetof(McsArenaHeader, lowMark);
constexpr std::uint32_t kMcsHdrCurrentDir = offsetof(McsArenaHeader, currentDir);
constexpr std::uint32_t kMcsHdrHighMark = offsetof(McsArenaHeader, highMark);
constexpr std::uint32_t kMcsHdrLowestDescriptor = offsetof(McsArenaHeader, lowestDescriptor);
constexpr std::uint32_t kMcsHdrTracked = offsetof(McsArenaHeader, trackedLocation);
constexpr std::uint32_t kMcsHdrByte20 = offsetof(McsArenaHeader, byte20);
constexpr std::uint32_t kMcsHdrChangeMarks = offsetof(McsArenaHeader, changeMarks);
static_assert(kMcsHdrLowMark == 0 && kMcsHdrCurrentDir == 4 && kMcsHdrHighMark == 8 &&
                  kMcsHdrLowestDescriptor == 12 && kMcsHdrTracked == 16 && kMcsHdrByte20 == 20 &&
                  kMcsHdrChangeMarks == 24,
              "arena header field offsets");

// Offsets of the fields inside a directory entry and an item entry.
constexpr std::uint32_t kMcsDirFieldName = offsetof(McsDirEntry, name);
constexpr std::uint32_t kMcsDirFieldTable = offsetof(McsDirEntry, table);
constexpr std::uint32_t kMcsDirFieldCount = offsetof(McsDirEntry, count);
constexpr std::uint32_t kMcsDirFieldFlags = offsetof(McsDirEntry, flags);
constexpr std::uint32_t kMcsDirFieldReserved = offsetof(McsDirEntry, reserved);
constexpr std::uint32_t kMcsItemFieldOffset = offsetof(McsItemEntry, offset);
constexpr std::uint32_t kMcsItemFieldSize = offsetof(McsItemEntry, size);
constexpr std::uint32_t kMcsItemFieldType = offsetof(McsItemEntry, type);
constexpr std::uint32_t kMcsItemFieldFlags = offsetof(McsItemEntry, flags);
constexpr std::uint32_t kMcsItemFieldZero = offsetof(McsItemEntry, zero);
constexpr std::uint32_t kMcsItemFieldDir = offsetof(McsItemEntry, dirNumber);

// Offset of directory entry n (1 to 147).
constexpr std::uint32_t McsDirOffset(int number)
{
    return kMcsItemAreaStart - kMcsDirEntrySize * static_cast<std::uint32_t>(number);
}

// Result codes of the arena core.
enum McsCoreCode : int {
    MCS_CORE_OK = 0,
    MCS_CORE_BAD_SIZE = 16,          // size or count not a multiple of 4, or size 0
    MCS_CORE_NO_ROOM_GROW = 17,      // free space smaller than the growth
    MCS_CORE_GROW_OFFSET = 18,       // insertion offset beyond the item's end
    MCS_CORE_OVER_COUNT = 19,        // overwrite count larger than the item
    MCS_CORE_OVER_RANGE = 20,        // overwrite range runs past the end
    MCS_CORE_OVER_OFFSET = 21,       // overwrite offset at or past the end
    MCS_CORE_REMOVE_COUNT = 22,      // removal count not a multiple of 4
    MCS_CORE_REMOVE_RANGE = 23,      // removal range runs past the end
    MCS_CORE_REMOVE_OFFSET = 24,     // removal offset beyond the end
    MCS_CORE_READ_COUNT = 25,        // read count larger than the item
    MCS_CORE_READ_RANGE = 26,        // read range runs past the end
    MCS_CORE_READ_OFFSET = 27,       // read offset at or past the end
    MCS_CORE_NO_ITEM = 48,
    MCS_CORE_NAME_EXISTS = 49,
    MCS_CORE_PROTECTED = 50,
    MCS_CORE_IN_USE = 52,
    MCS_CORE_FIXED_TYPE = 53,        // existing item's type byte has bit 6 set
    MCS_CORE_NO_DIR = 64,
    MCS_CORE_DIR_EXISTS = 66,
    MCS_CORE_DIR_FULL = 67,
    MCS_CORE_DIR_NUMBER = 68,        // directory number 0 or above 147
    MCS_CORE_DIR_NOT_EMPTY = 69,
    MCS_CORE_DIR_FIXED = 70,         // not deletable (3 to 102) / not selectable (2 to 102)
    MCS_CORE_DIR_PROTECTED = 71,
    MCS_CORE_DIR_CURRENT = 72,
    MCS_CORE_NO_ROOM = 80,           // no room for a new item (size + 20)
    MCS_CORE_TOO_MANY = 83,          // directory holds 65,535 items
    MCS_CORE_NO_ROOM_MOVE = 95,      // no room to move (size + 20)
    MCS_CORE_EMPTY_NAME = 240,
    MCS_CORE_INCONSISTENT = 255,
};

// The arena the calculator system code works on, and its header.
inline McsArena* McsArenaImage() { return reinterpret_cast<McsArena*>(McsArenaBase()); }
inline McsArenaHeader* McsHeader() { return reinterpret_cast<McsArenaHeader*>(McsArenaBase()); }

// Fills the 8-byte target from the name (at most 8 bytes, a two-byte token is
// not split); mode 0 upper-cases, 1 lower-cases, others keep the case.
// 240 for an empty (or null) name. Reads the name only up to its terminator
// or its eighth byte, also when the name ends in a lead byte.
McsCoreCode McsPadName(const char* name, char* target, int mode);

// A directory or item name as the core operations take it, holding its own
// copy of the 8 bytes that the arena compares.
// - From a caller's token string (implicitly): normalised by McsPadName
//   (mode 2: case kept).
// - McsName::Stored: the 8 bytes of a name as an entry holds it, used as they
//   stand. The item walks pass names this way, so that an item whose eighth
//   name byte is a lead byte (possible in a restored image; the bounded token
//   copy would drop that byte) is found again.
// An empty name (a null or empty string, a stored name whose first byte is 0)
// gives 240 wherever the operation normalises its names.
class McsName {
public:
    McsName(const char* tokens); // NOLINT(google-explicit-constructor): names are passed as strings
    static McsName Stored(const void* bytes);

    bool Empty() const { return empty_; }
    // The 8 bytes as the arena compares them (all zero for an empty name).
    const char* Bytes() const { return bytes_; }
    // Copies the 8 bytes into the target: 0, or 240 for an empty name.
    McsCoreCode Pad(char* target) const;

private:
    McsName() = default;
    char bytes_[8] = {};
    bool empty_ = true;
};

// Out-parameters may be null when the caller does not want them.
McsCoreCode McsInitArena();
McsCoreCode McsFindDir(const McsName& dir, McsDirEntry** entry, int* number);
McsCoreCode McsCreateDir(const McsName& dir, int* number);
McsCoreCode McsDeleteDir(const McsName& dir);
McsCoreCode McsSetCurrentDir(const McsName& dir, McsDirEntry** entry, int* number);
McsCoreCode McsLookupItem(const McsName& dir, const McsName& item, std::uint8_t* type, McsItemEntry** entry,
                          std::uint8_t** data, std::uint32_t* size);
McsCoreCode McsWriteItem(const McsName& dir, const McsName& item, std::uint8_t type, std::uint32_t size,
                         const void* source);
McsCoreCode McsCopyItem(const McsName& sourceDir, const McsName& sourceItem, const McsName& targetDir,
                        const McsName& targetItem);
McsCoreCode McsDeleteItem(const McsName& dir, const McsName& item);
McsCoreCode McsMoveItem(const McsName& sourceDir, const McsName& sourceItem, const McsName& targetDir,
                        const McsName& targetItem);
McsCoreCode McsRenameItem(const McsName& dir, const McsName& oldName, const McsName& newName);
McsCoreCode McsGrowItem(const McsName& dir, const McsName& item, std::uint32_t offset, std::uint32_t count,
                        std::uint8_t fill);
McsCoreCode McsInsertBytes(const McsName& dir, const McsName& item, std::uint32_t offset, std::uint32_t count,
                           const void* source);
McsCoreCode McsOverwriteBytes(const McsName& dir, const McsName& item, std::uint32_t offset,
                              std::uint32_t count, const void* source);
McsCoreCode McsRemoveBytes(const McsName& dir, const McsName& item, std::uint32_t offset, std::uint32_t count);
McsCoreCode McsReadItemPart(const McsName& dir, const McsName& item, std::uint32_t offset, std::uint32_t count,
                            void* target);
// Total 65,536; free = high mark - low mark; used = total - free. Returns 0.
McsCoreCode McsUsage(std::uint32_t* total, std::uint32_t* used, std::uint32_t* free);
// Returns the free space and gives the low mark's location.
std::uint32_t McsFreeSize(std::uint8_t** lowMark);
// Binary search of a padded name in a directory: 0 when found (index of the
// entry), non-zero when not (index where it belongs).
int McsFindItem(const char* padded, const McsDirEntry* dir, int* index);
void McsInvalidateCache();
void McsClearCache();
McsCoreCode McsFirstDirEntry(McsDirEntry** entry);
McsCoreCode McsDirByNumber(int number, McsDirEntry** entry);
// Item-table location of a directory plus the data offset of its first item.
McsCoreCode McsDirDataStart(int number, std::uint8_t** location);
