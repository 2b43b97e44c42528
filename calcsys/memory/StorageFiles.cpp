#include "calcsys/memory/StorageFiles.h"

#include "calcsys/memory/StorageDevice.h"

const std::uint16_t kWorkFilePath[] = {'\\', '\\', 'f', 'l', 's', '0', '\\', 'M', 'I', 'R', 'T', 'W', 'O', 'R', 'K', '.', 't', 'm', 'p', 0};
FsSlotEntry FsSlotEntries[kFsSlotCount];

int FsSplitPath(const std::uint16_t**, std::uint32_t*) { return -5; }
int FsResolvePath(const std::uint16_t**, std::uint32_t*, std::uint32_t*) { return -5; }
int FsCreate(const std::uint16_t*, int, std::int32_t) { return -5; }
int FsOpenPath(const std::uint16_t*) { return -5; }
int SlotRelease(int) { return -1; }
int SlotFinish(int) { return -2; }
std::int32_t FsRead(int, void*, std::int32_t, std::int32_t) { return -2; }
std::int32_t FsWrite(int, const void*, std::int32_t) { return -2; }
std::int32_t FsSeek(int, std::int32_t) { return -2; }
std::int32_t FsTell(int, std::int32_t*) { return -2; }
std::int32_t FsSizeOfSlot(int) { return -2; }
int FsDelete(const std::uint16_t*, int) { return -5; }
int FsRename(const std::uint16_t*, const std::uint16_t*) { return -5; }
int FsGetInfo(const std::uint16_t*, FsEntryInfo*) { return -5; }
int SearchFirst(const std::uint16_t*, int*, std::uint16_t*, FsEntryInfo*) { return -5; }
int SearchNext(int, std::uint16_t*, FsEntryInfo*) { return -2; }
int SearchClose(int) { return -2; }
void FsSearchesFreeAll() {}
int FsWildcardMatch(const std::uint16_t*, const std::uint16_t*) { return 0; }
int WorkFileOpen() { return -5; }
int WorkFileExists() { return 0; }
std::int32_t WorkFileErase(int) { return -5; }
std::int32_t WorkFileRead(void*, std::int32_t, std::int32_t) { return -5; }
std::int32_t WorkFileWrite(const void*, std::int32_t, std::int32_t) { return -5; }
int WorkFileDelete() { return -1; }
