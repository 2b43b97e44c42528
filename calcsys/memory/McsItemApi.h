// The main-memory item interface: items by kind, by directory (folder) and
// name, and as the current item; the letter variables; main-memory
// initialisation; the result codes of the interface.
//
// Names are zero-terminated byte strings; counts, sizes and offsets are
// unsigned 32-bit; offsets of writes, insertions and removals count from 0,
// the offset of McsReadCurrent from 1. Out-parameters may be null.
#pragma once

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// A kind chooses the folder and the type byte of an item (signed byte).
using McsKind = signed char;

enum : int {
    MCS_KIND_BY_NAME = -2,   // folder given by name, type 0xD4
    MCS_KIND_APLWORK = -1,   // "@APLWORK", 0xD3: application work items
    MCS_KIND_ALPHA = 0,      // "main", 0x82: letter variables (outside the arena)
    MCS_KIND_PROGRAM = 1,    // "system", 0xC7
    MCS_KIND_GRAPH_FUNC = 2, // "main", 0xC8
    MCS_KIND_KIND3 = 3,      // "main", 0xD5
    MCS_KIND_FMEM = 4,       // "main", 0x85: function memories
    MCS_KIND_LIST = 5,       // "main", 0x8A: lists, V-Windows, zoom factors
    MCS_KIND_MATRIX = 6,     // "main", 0x8C
    MCS_KIND_PICTURE = 7,    // "main", 0xCE
    MCS_KIND_CLIP = 10,      // "@REV2", 0xCD: clipboard texts
    MCS_KIND_NONE = -128,    // no current item; every kind for McsDeleteAllOfKind
};

// Result codes of the item interface (one unsigned byte).
enum McsErrorCode : int {
    MCS_OK = 0,
    MCS_WRITE_TO_END = 1,        // a write ended exactly at the item's end
    MCS_WRITE_GREW = 2,          // a write grew the item
    MCS_ERR_KIND0 = 16,          // kind 0 given to create, delete or search by kind
    MCS_ERR_NULL_DIR = 17,       // null folder name given to a create by name
    MCS_ERR_NULL_NAME = 18,      // null item name given to a create; core 65
    MCS_ERR_SIZE = 19,           // core 16
    MCS_ERR_COUNT = 21,          // core 19; letter-variable write past its end
    MCS_ERR_REMOVE_COUNT = 22,   // core 22
    MCS_ERR_INSERT_OFFSET = 23,  // core 18
    MCS_ERR_OFFSET = 24,         // core 21
    MCS_ERR_REMOVE_OFFSET = 25,  // core 24
    MCS_ERR_READ_RANGE = 26,     // current-item read runs past its end
    MCS_ERR_DIR_EMPTY = 35,      // bulk deletes on an empty folder
    MCS_ERR_KIND_EXISTS = 36,    // create by kind: the item exists
    MCS_ERR_NAME_EXISTS = 37,    // create by name: the item exists
    MCS_ERR_MEMORY_FULL = 48,    // core 80
    MCS_ERR_CORE81 = 50,         // core 81
    MCS_ERR_RANGE = 51,          // core 20
    MCS_ERR_NOT_FOUND = 64,      // core 48, 64 and every core code not listed
    MCS_ERR_SEARCH_EMPTY = 65,   // search in a folder with no items
    MCS_ERR_NO_CURRENT = 80,     // no current item
    MCS_ERR_NO_ROOM = 81,        // core 17; no room for a current-item write
    MCS_ERR_CORE82 = 82,         // core 82
    MCS_ERR_ALPHA_INSERT = 85,   // insertion into a letter variable
    MCS_ERR_ALPHA_CUT = 86,      // removal from a letter variable
    MCS_ERR_ALPHA_NEXT = 87,     // search-next from a letter variable
    MCS_ERR_INCONSISTENT = 255,  // core 255
};

constexpr int kAlphaCount = 29;

// The letter variables: 29 values of 24 bytes ('A' to 'Z', theta, r, Ans),
// outside the arena.
extern complex_bcd AlphaMemory[kAlphaCount];

// Helpers.
int AlphaIndex(unsigned int code);                  // 0..28, or 29: no such letter
const char* McsDirNameByNumber(int kind);           // folder of a kind
std::uint8_t McsKindToType(int kind);               // type byte of a kind, 0 for none
McsKind McsTypeToKind(std::uint8_t type);           // kind of a type byte, -128 for none
McsErrorCode McsErrorMap(int core);                 // core code -> interface code

// By kind.
McsErrorCode McsCreateByKind(int kind, const char* name, std::uint32_t size, const void* data);
McsErrorCode McsInsertByKind(int kind, const char* name, std::uint32_t count, const void* data,
                             std::uint32_t offset);
McsErrorCode McsWriteByKind(int kind, const char* name, std::uint32_t count, const void* data,
                            std::uint32_t offset);
McsErrorCode McsCutByKind(int kind, const char* name, std::uint32_t count, std::uint32_t offset);
McsErrorCode McsDeleteByKind(int kind, const char* name);
McsErrorCode McsDeleteAllOfKind(int kind);
McsErrorCode McsSearchByKind(int kind, const char* prefix, int direction);
McsErrorCode McsSelectByKind(int kind, const char* name, std::uint32_t* size);
McsErrorCode McsPointerByKind(int kind, const char* name, std::uint32_t* size, std::uint8_t** data);
// Turns a handle-heap block into an item (headerSize bytes of header first
// when headerSize > 0); the block is freed in every case.
McsErrorCode McsStoreHandle(int kind, const char* name, McsHandle handle, std::uint32_t headerSize,
                            const void* header);

// By folder and item name.
McsErrorCode McsCreateDirApi(const char* dir);
McsErrorCode McsCreateByName(const char* dir, const char* name, std::uint32_t size, const void* data);
McsErrorCode McsInsertByName(const char* dir, const char* name, std::uint32_t count, const void* data,
                             std::uint32_t offset);
McsErrorCode McsWriteByName(const char* dir, const char* name, std::uint32_t count, const void* data,
                            std::uint32_t offset);
McsErrorCode McsCutByName(const char* dir, const char* name, std::uint32_t count, std::uint32_t offset);
McsErrorCode McsSelectByName(const char* dir, const char* name, std::uint32_t* size);
McsErrorCode McsPointerByName(const char* dir, const char* name, std::uint32_t* size, std::uint8_t** data);
McsErrorCode McsDeleteByName(const char* dir, const char* name);
McsErrorCode McsDeleteDirItems(const char* dir);
McsErrorCode McsSearchByName(const char* dir, const char* prefix, int direction);

// On the current item.
McsErrorCode McsInsertCurrent(std::uint32_t count, const void* data, std::uint32_t offset);
McsErrorCode McsWriteCurrent(std::uint32_t count, const void* data, std::uint32_t offset);
McsErrorCode McsCutCurrent(std::uint32_t count, std::uint32_t offset);
McsErrorCode McsSearchNext(int direction);
McsErrorCode McsCurrentInfo(int* kind, std::uint32_t* size);
// Copies the current item's name (up to 8 bytes and a terminator: 9 bytes).
McsErrorCode McsCurrentName(char* buffer);
McsErrorCode McsReadCurrent(std::uint32_t offset, std::uint32_t count, void* buffer);
McsErrorCode McsPointerCurrent(std::uint32_t* size, std::uint8_t** data);

// Letter variables.
McsErrorCode McsStoreAlpha(unsigned int letter, const void* value);
McsErrorCode McsRecallAlpha(unsigned int letter, void* buffer);
McsErrorCode McsPointerAlpha(unsigned int letter, std::uint32_t* size, std::uint8_t** data);

// Whole memory.
McsErrorCode McsMemoryInfo(std::uint32_t* total, std::uint32_t* used, std::uint32_t* free);
// Empty main memory: current item cleared, handle heap emptied, letter
// variables zero, arena laid out, application folders created.
McsErrorCode McsInitialize();
// Creates the application folders ("@MIRT" always as directory 102); the
// mode is not used. Returns 0.
McsErrorCode McsCreateAppDirs(int mode);
