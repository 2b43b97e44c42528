// Main-memory files (".g1m": one group or a few items; ".g1r": the whole main
// memory): a 32-byte file header stored complemented, then groups, each a
// 20-byte group header followed by its items, each a 24-byte item header and
// its data in the calculator's (big-endian) byte order.
//
// The writer (McsFileBegin, McsFileAddGroup, McsFileFinish), the whole-memory
// backup, the importer with its overwrite questions, and the group list that
// the writers and the listing walk.
//
// Results follow the file interface: 0 or a count on success, negative codes
// on failure. Import codes: -34 not a main-memory file; -43 a corrupt file
// (sizes, counts, headers; nothing imported); -4 a folder or item was not
// created; -13 the last item was skipped at a question; 1 stopped at a
// question.
#pragma once

#include "calcsys/memory/McsListing.h"
#include "calcsys/memory/PackedIndex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
// File header, as it is before complementing (32 bytes).
struct StorageFileHeader {
    char magic[8];            // "Tarnvext"
    std::uint8_t kind;        // '1' main-memory file
    std::uint8_t fixed9[5];   // 00 10 00 10 00
    std::uint8_t sizeCheck1;  // (low byte of the total size + 0x41) mod 256
    std::uint8_t fixed15;     // 01
    std::uint8_t totalSize[4];// big-endian, header included
    std::uint8_t sizeCheck2;  // (low byte of the total size - 0x48) mod 256
    std::uint8_t filler[9];   // FF each
    std::uint8_t count[2];    // number of items, big-endian
};

// Group header (20 bytes).
struct McsFileGroupHeader {
    char name[18];            // zero padded
    std::uint8_t count[2];    // items of the group, big-endian
};

// Item header (24 bytes).
struct McsFileItemHeader {
    char folder[8];
    char item[8];
    std::uint8_t kind;        // McsKind (-2 stored as 0xFE)
    std::uint8_t size[4];     // big-endian
    std::uint8_t zero[3];
};

// One row of a group list (28 bytes).
struct McsGroupRow {
    PackedIndex index;        // size in bytes; flags (fields 6-13)
    char kindName[12];
    char groupName[12];
};
#pragma pack(pop)
static_assert(sizeof(StorageFileHeader) == 32, "the file header is 32 bytes");
static_assert(sizeof(McsFileGroupHeader) == 20, "a group header is 20 bytes");
static_assert(sizeof(McsFileItemHeader) == 24, "an item header is 24 bytes");
static_assert(sizeof(McsGroupRow) == 28, "a group row is 28 bytes");

// Flag fields of a group row's index word.
enum : int {
    MCS_ROW_NAMED = 6,     // group name differs from the kind name
    MCS_ROW_HEADING = 7,   // heading row (writers skip it)
    MCS_ROW_PROG_B8 = 11,  // byte 8 of the program header is non-zero
    MCS_ROW_PASSWORD = 12, // the program has a password
};

// Import results besides the file interface's.
enum : int {
    MCS_IMPORT_STOPPED = 1,
    MCS_IMPORT_NOT_CREATED = -4,
    MCS_IMPORT_SKIPPED = -13,
    MCS_IMPORT_NOT_MCS = -34,
    MCS_IMPORT_CORRUPT = -43,
    // A writer met an item that does not fit its layout (the importer would
    // refuse the file): nothing is written.
    MCS_EXPORT_UNSOUND_ITEM = -43,
    // The image holds nothing to write: a file of this computer at the path is left as it was.
    MCS_EXPORT_NOTHING = -45,
};

// Overwrite decisions of McsImportGroupCheck.
enum : int {
    MCS_GROUP_OVERWRITE = 1,
    MCS_GROUP_NEW = 2,
    MCS_GROUP_SKIP = 3,
    MCS_GROUP_STOP = 4,
    MCS_GROUP_PER_ITEM = 5,
    MCS_GROUP_OVERWRITE_ALL = 6,
};

constexpr std::uint32_t kMcsFileHeaderSize = 32;
// File kinds of the header's byte 8.
constexpr std::uint8_t kStorageKindMemory = '1'; // a main-memory file
constexpr std::uint8_t kStorageKindPack = 'I';   // a notebook pack
constexpr std::uint32_t kMcsAlphaMemSize = 696;
constexpr std::uint32_t kMcsSetupSize = 100;

// File handles: 0 or more; negative values are file-interface codes.
using McsFileHandle = int;

// The header for count items and a total size, complemented.
void McsFileHeaderMake(std::uint16_t count, StorageFileHeader* header, std::uint32_t totalSize);
// Un-complements a header read from a file; true when its magic and kind are
// those of a main-memory file.
bool McsFileHeaderRead(const std::uint8_t bytes[32], StorageFileHeader* header);
// The same for a file of another kind.
void StorageFileHeaderMake(std::uint8_t kind, std::uint16_t count, StorageFileHeader* header, std::uint32_t totalSize);
bool StorageFileHeaderRead(std::uint8_t kind, const std::uint8_t bytes[32], StorageFileHeader* header);
std::uint32_t McsFileHeaderSize(const StorageFileHeader& header);
std::uint16_t McsFileHeaderCount(const StorageFileHeader& header);
// The item header of a listed item.
McsFileItemHeader* McsItemHeaderMake(const McsListRecord* record, McsFileItemHeader* header);
// Writes the group header (name and item count) of a row; adds 20 to the
// position. 0 or the write's code.
int McsGroupHeaderWrite(McsFileHandle file, McsGroupRow* row, std::uint32_t* position);

int McsFileBegin(const std::uint16_t* path, McsGroupRow* row, std::uint16_t count, std::uint32_t totalSize);
int McsFileAddGroup(McsFileHandle file, McsGroupRow* row);
int McsFileSeekEnd(McsFileHandle file, int count);
int McsFileFinish(McsFileHandle file);

// Writes every group of main memory into one file. 0, 4 when the row table
// cannot be had, or a negative code (the file is then deleted unless -13).
int McsBackupToFile(const std::uint16_t* path);

// Reads a main-memory file into main memory (see the import codes above).
int McsFileImport(const std::uint16_t* path, int ask, int* keepAsking);
int McsRestoreFromFile(const std::uint16_t* path, int ask);
int McsImportGroupCheck(char* group, const char* folder, char* item, int ask);

// True when an item's data in the calculator's byte order is one the importer
// takes: a named item of a non-zero multiple of 4 bytes (or a "$GLOBAL" block)
// whose data fits its layout.
bool McsFileItemIsSound(const char* folder, const char* item, int kind, const std::uint8_t* data, std::uint32_t size);
// True when every item of a row's group can be written so that the importer
// takes it back.
bool McsRowIsSound(const McsGroupRow* row);

// Compares two token-string names over the longer of their lengths; 0 equal.
int McsNameCompare(const char* a, const char* b);

// The group of a row's file header: the group name for kinds of the kind
// table other than PROGRAM and S-SHEET, else the kind name.
const char* McsRowFileGroupName(const McsGroupRow* row);

// A row's names as McsListFirst / McsListNext take them (terminated; the
// group name with room for the program callback's rewrite).
struct McsRowNames {
    explicit McsRowNames(const McsGroupRow* row);
    char kind[16] = {};
    char group[32] = {};
};
// Number of items the walk of a row's group lists.
int McsRowItemCount(const McsGroupRow* row);
// An 8-bit path as the file interface's 16-bit path (terminated).
std::vector<std::uint16_t> McsPath16(const char* path);

// Group lists.
int McsCountGroups();
int McsListGroupsEx(int capacity, McsGroupRow* rows, int flag);
int McsListGroups(int capacity, McsGroupRow* rows);
// The packed size of a row (0 when the word holds no valid number).
std::uint32_t McsRowSize(const McsGroupRow* row);
bool McsRowFlag(const McsGroupRow* row, int field);

// Opens the file for reading: its size, or the open's negative code with
// handle out 12 (no valid handle).
int FileOpenGetSize(const std::uint16_t* path, McsFileHandle* handle);
