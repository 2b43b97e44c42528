// Notebook packing and the work file.
//
// The notebook keeps a whole working state of the calculator per strip: the
// items of every packed folder plus the work-variable image. A pack holds it
// in one block, kept in one of four places chosen by the mode:
//   0x8000  the work file "\\fls0\MIRTWORK.tmp": instead of a pack, the whole
//           64 KB arena and the work-variable image (WorkFileSave / Load)
//   0x4000  a storage file (a 16-bit "\\fls0\..." path): a 32-byte file
//           header of kind 'I', then the pack in the calculator's byte order
//   0x1000  inside "MIRT1" of "@MIRT", at the current strip's data
//   other   the item "EDIT_PAC" of "@MIRT" (0 and 0x800 among them)
//
// Pack (native order in main memory, big-endian in a storage file):
//   16-byte header   u32 total bytes (with the file header in a storage
//                    file), u32 work-variable image size W, u16 directory
//                    count D, u16 version 0x0100 (the 12-byte
//                    NotebookPackHeader), then the characters "Pack"
//   W bytes          the work-variable image for the mode's mask
//   D records        16 bytes {name[8], the directory entry's flags byte,
//                    the directory's number, u16 item count, u32 region
//                    size}, then the region: its 20-byte item entries (as
//                    the arena holds them) followed by the items' data
// Inside "MIRT1" the strip's u32 data word precedes the header, so that the
// strip data reads as the embedded pack of the byte-order conversion.
//
// A pack read back is outside input: it is checked whole before anything
// changes, and a restore that fails part-way puts main memory, the setup and
// the letter variables back as they were.
//
// Results are calculator error numbers: 0, 4 no room, 23 a failed main-memory
// or file step, 36 pack version, 39 / 40 card path, 41 / 42 no room on the
// target device, 43 not a notebook pack, 44 path cannot be created, 45 not a
// storage path, 46 storage record table full.
#pragma once

#include <cstdint>

// Modes.
enum : int {
    NOTEBOOK_WORK_FILE = 0x8000,
    NOTEBOOK_STORAGE_FILE = 0x4000,
    NOTEBOOK_STRIP = 0x1000,
    NOTEBOOK_EDIT_PAC_STATE = 0x0800, // "EDIT_PAC", without "@REV1"
};

// Calculator error numbers of the packer.
enum : int {
    NOTEBOOK_OK = 0,
    NOTEBOOK_NO_ROOM = 4,
    NOTEBOOK_FAILED = 23,
    NOTEBOOK_VERSION = 36,
    NOTEBOOK_CARD_PROTECTED = 39,
    NOTEBOOK_CARD = 40,
    NOTEBOOK_CARD_FULL = 41,
    NOTEBOOK_STORAGE_FULL = 42,
    NOTEBOOK_NOT_PACK = 43,
    NOTEBOOK_BAD_PATH = 44,
    NOTEBOOK_NOT_STORAGE = 45,
    NOTEBOOK_RECORDS_FULL = 46,
};

constexpr std::uint16_t kPackVersion = 0x0100;
constexpr std::uint32_t kPackHeaderSize = 16;
constexpr std::uint32_t kPackRecordSize = 16;
// A pack must stay below this size; one in a storage file at or below kPackFileMax.
constexpr std::uint32_t kPackLimit = 32640;
constexpr std::uint32_t kPackFileMax = 30000;
constexpr std::uint32_t kPackBufferSize = 32768;
// Room of a directory list, and the most directory records a pack may hold.
constexpr int kPackDirRoom = 148;
// Strip data word written when a strip is opened without a pack.
constexpr std::uint32_t kStripOpenedWord = 0xABCDEF89;
// Work file layout.
constexpr std::int32_t kWorkFileImageAt = 0x10000;
constexpr std::int32_t kWorkFileMarkAt = 131050;

struct PackDirName {
    char name[8];
};

int NotebookSave(int mode, const std::uint16_t* path);
int NotebookLoad(int mode, const std::uint16_t* path);
// With sizeOnly 1, the pack's total size.
int NotebookPackStore(int mode, const std::uint16_t* path, int sizeOnly);
// Checks the pack, then empties the mode's packed folders and restores it.
int NotebookPackRestore(int mode, const std::uint16_t* path);
// The total size a pack file at the path would have.
int NotebookPackToFile(const std::uint16_t* path);

// 0, 4 (no room, or the work file could not be written).
int WorkFileSave();
// 0, 4 or 23; on a failure main memory is as it was.
int WorkFileLoad();
int WorkFileMarkNormal();

// saving 1 or loading 0: 0, 39, 40, 43 or 45.
int PackCheckTarget(const std::uint16_t* path, int saving);
// Fills list (room kPackDirRoom) with the mode's packed folders that hold
// items, ended by an empty name; returns their number.
int PackListDirs(PackDirName* list, int mode);
// Empties and removes the mode's packed folders, then creates the
// application folders again: 0 or 23.
int PackClearDirs(int mode);
// Deletes the folder's items: 0 or the first error of a deletion.
int McsEmptyDir(const char* dir);

// The packing buffer: one kPackBufferSize block of the arena's block area.
// The handle is the arena offset of the block's descriptor (0: none).
std::uint32_t PackBufferReserve();
void PackBufferRelease();
// The reserved buffer's bytes, or null when none is reserved.
std::uint8_t* PackBufferData();
