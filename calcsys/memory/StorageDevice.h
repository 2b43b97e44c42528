// Device level of the storage memory "fls0": the storage addresses map onto
// one image file (file offset = address, no header), read and written through
// the one process-wide image descriptor; 64 KB sector erase; the 32-bit flag
// words the file system builds its bit maps from; the open-file slots; the
// tests for the device name in 16-bit paths.
#pragma once

#include <cstdint>

// The 25 sectors of 64 KB from 0x270000; a formatted image is 0x400000 bytes.
constexpr int kStorageSectorCount = 25;
constexpr std::uint32_t kStorageSectorSize = 0x10000;
constexpr std::uint32_t kStorageStart = 0x270000;
constexpr std::uint32_t kStorageEnd = 0x400000;
extern const std::uint32_t StorageSectorTable[kStorageSectorCount];

// The image file's descriptor (-1 none); the caller opens and closes the file.
void FlashSetImageDescriptor(int descriptor);
int FlashImageDescriptor();

// Bytes read (fewer at the end of the file), or -1 when the file cannot be positioned.
std::int32_t FlashImageRead(std::int32_t address, void* buffer, std::uint32_t count);
// Bytes written, or -1: odd address, address below the storage memory (after
// calculator error 851, which returns at once on the PC), bytes reaching past
// the end of the storage memory (0x400000), positioning or write failure.
std::int32_t FlashImageWrite(std::int32_t address, const void* buffer, std::uint32_t count);
// 1 when 0x10000 bytes of 0xFF were written at the address, else 0.
int FlashSectorErase(std::uint32_t address);
// A power loss for tests: after `writes` more writes (a sector erase is one) every write fails and
// changes nothing, as when the power goes; a negative count lifts the cut.
void FlashCutPowerAfter(long writes);
// Writes made since the cut was last set or lifted.
long FlashWritesSinceCut();

// Flag words: bit 0 is 0x80000000, bit 31 is 0x00000001.
std::uint32_t FlagWordSet(std::uint32_t* word, std::uint8_t bit, std::uint32_t value);
std::uint32_t FlagWordClear(std::uint32_t* word);
std::uint32_t FlagWordTest(const std::uint32_t* word, std::uint8_t bit);
std::uint32_t FlagWordToggle(std::uint32_t* word, std::uint8_t bit);
std::uint32_t FlagWordIsZero(const std::uint32_t* word);
std::uint32_t FlagWordIsNonZero(const std::uint32_t* word);
// Operation 0 set, 1 clear, 2 toggle, 3 test, 4 is zero, 5 is non-zero; 0 for
// an operation above 5 or a bit above 31.
std::uint32_t FlagWordOp(std::uint32_t* word, std::uint32_t operation, std::uint8_t bit, std::uint32_t value);
// Bit n of a map of flag words (bit n mod 32 of word n / 32).
inline std::uint32_t FlagMapTest(const std::uint32_t* map, unsigned n) { return FlagWordTest(&map[n / 32], std::uint8_t(n % 32)); }
inline void FlagMapSet(std::uint32_t* map, unsigned n, std::uint32_t value) { FlagWordSet(&map[n / 32], std::uint8_t(n % 32), value); }

// The 12 open-file slots: position (0xFFFFFFFF none) and state (0xFF free).
constexpr int kFsSlotCount = 12;
struct FsOpenSlot {
    std::uint32_t position;
    std::uint8_t state;
};
extern FsOpenSlot FsOpenSlots[kFsSlotCount];
// The lowest free slot, now in use (state 0, no position); -8 when all are in use.
int FsSlotAlloc();
// Frees every slot without finishing it.
void FsSlotsCloseAll();

// 2 for exactly "fls0", 1 for "fls0" followed by '\', else 0.
int FsIsDeviceName(const std::uint16_t* name);
// 1 when the path begins "\\fls0\", 2 when it is exactly "fls0", else 0.
int FsIsStoragePath(const std::uint16_t* path);
int FsIsBlank(std::uint16_t character);
// Every storage operation ending with an error code passes it through here.
std::int32_t FsResult(std::int32_t code);
