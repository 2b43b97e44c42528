// File and folder operations of the storage memory "fls0" on its records:
// path resolution, creating files (all their space reserved at once) and
// folders, the 12 open-file slots with reading, writing and positioning
// across a file's fragments, deleting (folders with their contents),
// renaming, the wildcard search over a folder, entry information and the
// notebook's work file. Results are 0 or a count, or a negative code:
//   -1 not found        -2 bad argument       -3 bad path or name
//   -4 no free space    -5 not a storage path -6 records damaged
//   -8 no free slot, or the entry is open     -12 record table full
//   -13 name exists     -16 no live file / no further match
//   -20 fragments inconsistent  -26 no such sector  -30 no free search
//   -31 image read or write failed  -34 wrong kind  -35 write would set a bit
#pragma once

#include <cstddef>
#include <cstdint>

// What the search and the entry information report about an entry.
struct FsEntryInfo {
    std::uint16_t index;     // record index of the entry
    std::uint16_t fileClass; // 0 folder, else the file class
    std::uint32_t bytesUsed; // 32 per record of the file and its fragments plus the data size; 0 for a folder
    std::uint32_t dataSize;
    std::uint32_t flag;      // bit 31 of the entry's word0
    std::uint32_t address;   // storage address of the first data byte (0x270000 for a folder)
};
static_assert(sizeof(FsEntryInfo) == 20 && offsetof(FsEntryInfo, fileClass) == 2 && offsetof(FsEntryInfo, dataSize) == 8 &&
              offsetof(FsEntryInfo, address) == 16);

// Creation kinds.
enum : int { FS_CREATE_FILE = 1, FS_CREATE_FOLDER = 5 };

constexpr int kFsSearchCount = 4;
constexpr std::uint32_t kFsRootParent = 0xFFFFFFFF;
// The notebook work file: class 7, always exactly 0x20000 bytes in two whole data sectors.
constexpr std::int32_t kWorkFileSize = 0x20000;
extern const std::uint16_t kWorkFilePath[];

// What an open-file slot holds beside its position and state.
struct FsSlotEntry {
    std::uint16_t index;    // record index of the entry
    std::uint32_t word0;    // the entry's word0
    std::uint32_t parent;
    std::uint16_t name[13]; // up to 12 characters and a terminator
};
extern FsSlotEntry FsSlotEntries[];

// Splits a "\\fls0\" path: `path` moves to its last component, `parent`
// gets the parent word (0xFFFFFFFF for the root). 0; -5, -3, -1.
int FsSplitPath(const std::uint16_t** path, std::uint32_t* parent);
// 1 found, 0 not found (index 4094); -5, -2, -3. `path` moves to the last component.
int FsResolvePath(const std::uint16_t** path, std::uint32_t* index, std::uint32_t* parent);

// Kind FS_CREATE_FILE or FS_CREATE_FOLDER; the size counts for files only.
int FsCreate(const std::uint16_t* path, int kind, std::int32_t size);
// Slot number, or -8 (no free slot), -1 (not found) or another negative code.
int FsOpenPath(const std::uint16_t* path);
int SlotRelease(int slot);
// Writes the missing fragment counts of the slot's file.
int SlotFinish(int slot);
// Bytes read from `position` (negative: the current position), or a negative code.
std::int32_t FsRead(int slot, void* buffer, std::int32_t count, std::int32_t position);
// Bytes written at the current position, or a negative code.
std::int32_t FsWrite(int slot, const void* buffer, std::int32_t count);
// Bytes left in the fragment at `position` (0 at the exact end), or a negative code.
std::int32_t FsSeek(int slot, std::int32_t position);
// Bytes left in the current fragment, the file position in `position`; or a negative code.
std::int32_t FsTell(int slot, std::int32_t* position);
std::int32_t FsSizeOfSlot(int slot);

// `progress` 1: the shell's progress popup and hook accompany the deletion.
int FsDelete(const std::uint16_t* path, int progress);
int FsRename(const std::uint16_t* path, const std::uint16_t* newPath);
int FsGetInfo(const std::uint16_t* path, FsEntryInfo* info);

// `name` receives up to 12 characters and a terminator.
int SearchFirst(const std::uint16_t* pattern, int* search, std::uint16_t* name, FsEntryInfo* info);
int SearchNext(int search, std::uint16_t* name, FsEntryInfo* info);
int SearchClose(int search);
// Frees the four search entries.
void FsSearchesFreeAll();
// 1 when `name` matches `pattern` ('*' and '?' wildcards, case ignored), else 0.
int FsWildcardMatch(const std::uint16_t* pattern, const std::uint16_t* name);

// The notebook work file "\\fls0\MIRTWORK.tmp".
int WorkFileOpen();
int WorkFileExists();
// 0: both sectors (the result is that of the seek to 0x10000); 1 or 2: that
// sector (the result is its physical number).
std::int32_t WorkFileErase(int which);
std::int32_t WorkFileRead(void* buffer, std::int32_t count, std::int32_t position);
std::int32_t WorkFileWrite(const void* buffer, std::int32_t count, std::int32_t position);
int WorkFileDelete();
