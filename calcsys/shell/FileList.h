// One scrolling list of named rows, shared by the storage file browser, the
// main-memory item list and the link application's transmit selection: the
// list state and its 28-byte row, whose first word is a packed index word
// (PackedIndex.h).
//
// A row (FileEntry) is the main-memory group lister's row (McsGroupRow): the
// index word at byte 0, the group field at byte 4 (a storage folder's name, or
// a main-memory row's kind or group name: McsGroupRow::kindName) and the name
// field at byte 16 (file, folder or item name: McsGroupRow::groupName), each
// 12 bytes of NUL-padded 8-bit text. McsListGroups fills the rows of a
// main-memory list directly.
//
// Lists hold at most 1000 rows in one handle-heap block; entries 0..count-1
// are valid. In a storage list the folders come first, then the files; in a
// main-memory list each member row (field 6) follows its group header row
// (field 7). Paths are 16-bit texts of at most 261 characters.
#pragma once

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/memory/PackedIndex.h"

#include "calcsys/memory/StorageFiles.h"

#include <cstddef>
#include <cstdint>
#include <functional>

using FileEntry = McsGroupRow;
static_assert(sizeof(FileEntry) == 28 && offsetof(FileEntry, index) == 0 && offsetof(FileEntry, kindName) == 4 &&
                  offsetof(FileEntry, groupName) == 16,
              "a file-list row is the group lister's row: index word, group field at 4, name field at 16");

// The two text fields of a row under their file-list names.
inline char* FileEntryGroup(FileEntry* entry) { return entry->kindName; }
inline char* FileEntryName(FileEntry* entry) { return entry->groupName; }
inline const char* FileEntryName(const FileEntry* entry) { return entry->groupName; }

// Devices (low nibble of the device byte) and the notebook-selection mode bit.
enum : int {
    FILE_LIST_MAIN = 0,
    FILE_LIST_STORAGE = 1,
    FILE_LIST_CARD = 2,
    FILE_LIST_NOTEBOOK = 16,
};

// FileListStep operations and its "none" result.
enum : int { FILE_STEP_FIRST = 0, FILE_STEP_NEXT = 1, FILE_STEP_PREVIOUS = 2, FILE_STEP_LAST = 3 };
constexpr int kFileStepNone = 1000;

constexpr int kFileListCapacity = 1000;
constexpr int kFileListSlots = 6;
constexpr std::uint16_t kFileSlotBlank = 0xFFFF;
constexpr int kFileNameBytes = 12;
// Characters of a path buffer, terminator and padding included.
constexpr int kFilePathChars = 261;

struct FileListState {
    std::uint8_t device;          // low nibble the device, high nibble the mode bits
    std::uint16_t cursor;         // entry under the cursor
    char folder[kFileNameBytes];  // open folder or group; empty at the top level
    std::uint8_t dirty;           // non-zero: the list may not be shown again as it is
    std::uint16_t slots[kFileListSlots]; // entry on each visible row, top first; 0xFFFF blank
    std::uint16_t count;          // capacity after a reset, entries after a fill
    FileEntry* entries;           // the rows, in the block of entriesHandle
    McsHandle entriesHandle;      // handle-heap block of the rows, owned by the list
    std::uint32_t bytes;          // free bytes of the device (5-row lists) or the sum of sizes
    std::uint8_t hideExtension;   // 1: names shown and sorted without their extension
    std::uint8_t rows;            // list rows on screen: 6, or 5 with the free-bytes line
};

// Some entry of the list is marked.
bool FileListAnyMarked(const FileListState* list);

// An empty list of the device: no entries, blank slots.
void FileListInit(FileListState* list, std::uint8_t device);
// Frees the rows.
void FileListFree(FileListState* list);
// Free, init, then zeroed room for 1000 rows, or 10 fewer each time down to
// 10; the capacity allocated (also in count), or 0 when none could be had.
int FileListReset(FileListState* list, std::uint8_t device);
// Whether the list left by a previous visit can be shown again as it is.
bool FileListCanReuse(const FileListState* list);
// "\\fls0\" (device 1 and any unknown device) or "\\crd0\" (device 2) into
// path; returns the mode bits.
int FileListDevicePath(std::uint8_t device, std::uint16_t* path);
// Fills a freshly reset list from the storage search path (device path,
// "folder\" when a folder is open, wildcard pattern). Entries whose name the
// list could not turn back into the same path (longer than 12 characters, a
// character above 0xFF, a '\') are left out.
void FileListFill(const std::uint16_t* path, FileListState* list, int showProgress);
// The entry's path: device path, "folder\" when a folder is open, the name;
// the rest of the kFilePathChars characters NUL.
void FileEntryPath(const FileListState* list, int index, std::uint16_t* path);
// Navigation by groups (see FILE_STEP_*); kFileStepNone when there is none;
// an index at or beyond count gives 0.
int FileListStep(const FileListState* list, int index, int op);
// Cursor on the named entry (inside group when given), the visible rows laid
// out so that rowsAbove rows end at the cursor row.
void FileListPlaceCursor(FileListState* list, const char* group, const char* name, int rowsAbove);
// Slots from top forward on top's level (op 1) up to rows; the rest blank.
void FileListFillSlots(FileListState* list, int top);
// Name orders for sorting: < 0 when a sorts first (FsNameKey), 0 equal; the
// NoExt form compares the names cut at their last period.
int FileEntryCompare(const FileEntry* a, const FileEntry* b);
int FileEntryCompareNoExt(const FileEntry* a, const FileEntry* b);
// A storage search of pattern: each(info, name) for every result until it
// returns false. The code that ended the search (-16 or -1 past the last
// result), or 0 when each stopped it. Names come NUL-padded, with room
// beyond the 12 characters a row keeps.
int FileSearchEach(const std::uint16_t* pattern,
                   const std::function<bool(const FsEntryInfo& info, const std::uint16_t* name)>& each);
// Whether a storage search result of this class is a file of a list: not a
// folder (0), the one-dot or two-dot entry (8, 9) or class 10.
bool FileListTakesClass(int fileClass);
// Whether a name from the storage search can stand in a row and be built
// back into the same path.
bool FileEntryNameFits(const std::uint16_t* name);
