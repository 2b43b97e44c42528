// One file interface over the storage memory "fls0" and host files: the
// device is taken from the path ("\\fls0\..." the storage memory, "crd0" a
// memory card this build does not have, an absolute POSIX path a host file),
// and open files and searches are one 32-bit handle carrying the device in
// bits 24..27. Also the functions for 16-bit names every storage layer uses
// and the order in which storage and main-memory names are sorted.
// Results: 0 or a count, or the negative codes of StorageFiles.h.
#pragma once

#include <cstdint>

#include "calcsys/memory/StorageFiles.h"

// Device numbers.
enum : int { FS_DEVICE_NONE = -1, FS_DEVICE_STORAGE = 1, FS_DEVICE_CARD = 2, FS_DEVICE_HOST = 3 };

// Handles: (value with bits 24..27 cleared) + device x 0x1000000.
inline std::int32_t FsMakeHandle(int device, std::int32_t value) { return (value & ~0x0F000000) + device * 0x1000000; }
inline int FsHandleDevice(std::int32_t handle) { return (handle >> 24) & 0xF; }
inline std::int32_t FsHandleValue(std::int32_t handle) { return handle & ~0x0F000000; }

// Longest host path handed to the host file calls, in bytes.
constexpr int kFsHostPathMax = 261;

// 16-bit names end at the first 0x0000 or 0xFFFF (the erased-flash filler).
void FsMemCopy(void* destination, const void* source, std::int32_t n);
// 1 when the first n bytes are equal (also for n below 1), else 0.
int FsMemEqual(const void* a, const void* b, std::int32_t n);
int FsNameLength(const std::uint16_t* name);
int FsNameEqual(const std::uint16_t* a, const std::uint16_t* b);
// Copies the name and its terminator as found.
void FsNameCopy(std::uint16_t* destination, const std::uint16_t* source);
// Up to n characters; from the first terminator on, the rest of the n places get its value.
void FsNameCopyN(std::uint16_t* destination, const std::uint16_t* source, int n);
// From the first terminator within n characters, the rest of the n places become `value`.
void FsNamePad(std::uint16_t* name, std::uint16_t value, int n);
// Mode 1: 'a'..'z' to upper case; mode 2: 'A'..'Z' to lower case.
void FsNameCase(std::uint16_t* name, int mode);
// The first `character` (the terminator place counts), else the place after the terminator.
const std::uint16_t* FsNameFind(const std::uint16_t* name, std::uint16_t character);
// The last `character`, the terminator place included; null when absent.
const std::uint16_t* FsNameFindLast(const std::uint16_t* name, std::uint16_t character);
// Low bytes of up to n characters; a 0xFFFF fills the rest with 0xFF, a 0x0000 with 0x00.
void FsNameToBytes(char* destination, const std::uint16_t* name, int n);
// One character per byte; a 0xFF byte fills the rest with 0xFFFF, a 0x00 with 0x0000.
void FsBytesToName(std::uint16_t* destination, const char* source, int n);
// 1 when a sorts before b, -1 after, 0 equal (first 12 characters, case ignored).
int FsNameKey(const char* a, const char* b);
// FS_DEVICE_STORAGE, FS_DEVICE_CARD, FS_DEVICE_HOST or FS_DEVICE_NONE.
int FsClassifyPath(const std::uint16_t* path);

std::int32_t FileOpen(const std::uint16_t* path);
int FileClose(std::int32_t handle);
// From `position` (negative: where the file stands).
std::int32_t FileRead(std::int32_t handle, void* buffer, std::int32_t count, std::int32_t position);
std::int32_t FileWrite(std::int32_t handle, const void* buffer, std::int32_t count);
// Storage: the bytes left in the fragment; host: the new offset.
std::int32_t FileSeek(std::int32_t handle, std::int32_t position);
std::int32_t FileSize(std::int32_t handle);
int FileFinish(std::int32_t handle);
// Kind FS_CREATE_FILE or FS_CREATE_FOLDER; `size` null means 0. A host file is created empty.
int FileCreate(const std::uint16_t* path, int kind, const std::int32_t* size);
int FileDelete(const std::uint16_t* path);
int FileRename(const std::uint16_t* path, const std::uint16_t* newPath);
int FileGetInfo(const std::uint16_t* path, FsEntryInfo* info);
int FileFindFirst(const std::uint16_t* pattern, std::int32_t* handle, std::uint16_t* name, FsEntryInfo* info);
int FileFindNext(std::int32_t handle, std::uint16_t* name, FsEntryInfo* info);
int FileFindClose(std::int32_t handle);
int FsFreeSize(const std::uint16_t* path, std::uint32_t* bytes);
int FsSpaceCheckPath(const std::uint16_t* path, std::int32_t size);
// `full` 1: every sector erased; the third argument is not used.
int FsFormat(const std::uint16_t* path, int full, int unused);
// Optimises the storage memory after deleting the work file when it exists.
int FsOptimizeDevice(const std::uint16_t* path);
// Optimises the storage memory keeping the work file.
int FsOptimizeDeviceKeep(const std::uint16_t* path);
// Storage: 0xE000 when the path opens, 0x8000 when not found, 0 on another error; host: 0.
std::int32_t FileAccessFlags(const std::uint16_t* path);

// The work file, passed on unchanged.
int FileWorkOpen();
std::int32_t FileWorkRead(void* buffer, std::int32_t count, std::int32_t position);
std::int32_t FileWorkWrite(const void* buffer, std::int32_t count, std::int32_t position);
