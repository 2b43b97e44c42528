/*
 * Maps storage addresses straight onto offsets of one image file and keeps the state the file
 * layer builds on: the image descriptor, the write-cut counters and the table of open-file slots.
 * Reads go directly to the descriptor, while a sector erase is a write of 0xFF bytes and so passes
 * the address, range and cut checks of FlashImageWrite. The caller has to set a descriptor first;
 * until then reads and writes answer -1. The flag-word and path helpers work on their arguments
 * alone.
 */
#include "calcsys/memory/StorageDevice.h"

#include <cstring>
#include <vector>

#include "calcsys/memory/StorageCodes.h"
#include "calcsys/memory/StorageInterface.h"
#include "platform/HostFiles.h"

const std::uint32_t StorageSectorTable[kStorageSectorCount] = {
    0x270000, 0x280000, 0x290000, 0x2A0000, 0x2B0000, 0x2C0000, 0x2D0000, 0x2E0000, 0x2F0000,
    0x300000, 0x310000, 0x320000, 0x330000, 0x340000, 0x350000, 0x360000, 0x370000, 0x380000,
    0x390000, 0x3A0000, 0x3B0000, 0x3C0000, 0x3D0000, 0x3E0000, 0x3F0000,
};

FsOpenSlot FsOpenSlots[kFsSlotCount] = {
    {0xFFFFFFFF, 0xFF}, {0xFFFFFFFF, 0xFF}, {0xFFFFFFFF, 0xFF}, {0xFFFFFFFF, 0xFF},
    {0xFFFFFFFF, 0xFF}, {0xFFFFFFFF, 0xFF}, {0xFFFFFFFF, 0xFF}, {0xFFFFFFFF, 0xFF},
    {0xFFFFFFFF, 0xFF}, {0xFFFFFFFF, 0xFF}, {0xFFFFFFFF, 0xFF}, {0xFFFFFFFF, 0xFF},
};

namespace {
int currentImageDescriptor = -1;
// Zero means the power is gone: every write fails until FlashCutPowerAfter is called again.
long writesLeft = -1;  // negative: no cut
long writesMade = 0;
}

void FlashCutPowerAfter(long writes)
{
    writesLeft = writes;
    writesMade = 0;
}

long FlashWritesSinceCut() { return writesMade; }

void FlashSetImageDescriptor(int descriptor) { currentImageDescriptor = descriptor; }
int FlashImageDescriptor() { return currentImageDescriptor; }

std::int32_t FlashImageRead(std::int32_t address, void* buffer, std::uint32_t count)
{
    if (currentImageDescriptor < 0 || address < 0)
        return -1;
    const long got = ReadDescriptorAt(currentImageDescriptor, buffer, count, address);
    return got < 0 ? -1 : std::int32_t(got);
}

std::int32_t FlashImageWrite(std::int32_t address, const void* buffer, std::uint32_t count)
{
    if (address & 1)
        return -1;
    // This test comes before the descriptor check, so a write below 0x270000 shows the refusal
    // even when no image is set.
    if ((std::uint32_t(address) & 0xFFFFFF) < StorageSectorTable[0]) {
        StorageShowWriteRefused();
        return -1;
    }
    if (currentImageDescriptor < 0 || address < 0)
        return -1;
    // The image ends with the last sector: a write reaching past it (an
    // address whose low 24 bits alone pass the test above, or a count running
    // over the end) would grow the file instead of changing the memory.
    if (std::uint64_t(std::uint32_t(address)) + count > kStorageEnd)
        return -1;
    // Writes refused above do not use up the count. After FlashCutPowerAfter(2) two writes reach
    // the file, and the third returns -1 with the file unchanged.
    if (writesLeft == 0)
        return -1;
    if (writesLeft > 0)
        --writesLeft;
    ++writesMade;
    const long put = WriteDescriptorAt(currentImageDescriptor, buffer, count, address);
    return put < 0 ? -1 : std::int32_t(put);
}

int FlashSectorErase(std::uint32_t address)
{
    static const std::vector<std::uint8_t> blank(kStorageSectorSize, 0xFF);
    // A write that stored fewer bytes than a whole sector counts as a failed erase.
    return FlashImageWrite(std::int32_t(address), blank.data(), kStorageSectorSize) == std::int32_t(kStorageSectorSize);
}

std::uint32_t FlagWordSet(std::uint32_t* word, std::uint8_t bit, std::uint32_t value)
{
    if (bit > 31)
        return value;
    // Bits are numbered from the top: bit 0 gives 0x80000000, bit 31 gives 1.
    const std::uint32_t mask = 1u << (31 - bit);
    *word = (*word & ~mask) | ((value & 1) << (31 - bit));
    return value;
}

std::uint32_t FlagWordClear(std::uint32_t* word)
{
    *word = 0;
    return 0;
}

std::uint32_t FlagWordTest(const std::uint32_t* word, std::uint8_t bit)
{
    return bit > 31 ? 0 : (*word >> (31 - bit)) & 1;
}

std::uint32_t FlagWordToggle(std::uint32_t* word, std::uint8_t bit)
{
    return FlagWordSet(word, bit, FlagWordTest(word, bit) ^ 1) & 1;
}

std::uint32_t FlagWordIsZero(const std::uint32_t* word) { return *word == 0; }
std::uint32_t FlagWordIsNonZero(const std::uint32_t* word) { return *word != 0; }

std::uint32_t FlagWordOp(std::uint32_t* word, std::uint32_t operation, std::uint8_t bit, std::uint32_t value)
{
    // Only the low byte selects the operation, so 0x103 acts as 3, a test.
    operation &= 0xFF;
    if (operation > 5 || bit > 31)
        return 0;
    switch (operation) {
    case 0: return FlagWordSet(word, bit, value);
    case 1: return FlagWordClear(word);
    case 2: return FlagWordToggle(word, bit);
    case 3: return FlagWordTest(word, bit);
    case 4: return FlagWordIsZero(word);
    default: return FlagWordIsNonZero(word);
    }
}

int FsSlotAlloc()
{
    for (int slot = 0; slot < kFsSlotCount; ++slot) {
        if (FsOpenSlots[slot].state == 0xFF) {
            FsOpenSlots[slot].state = 0;
            // A slot in use has no position until its opener stores one.
            FsOpenSlots[slot].position = 0xFFFFFFFF;
            return slot;
        }
    }
    return FS_CODE_BUSY;
}

void FsSlotsCloseAll()
{
    for (FsOpenSlot& slot : FsOpenSlots)
        slot = {0xFFFFFFFF, 0xFF};
}

namespace {
bool StartsWithDevice(const std::uint16_t* name)
{
    // The && chain stops at the first difference, so a shorter name is not read past its
    // terminator.
    return name[0] == 'f' && name[1] == 'l' && name[2] == 's' && name[3] == '0';
}
}

int FsIsDeviceName(const std::uint16_t* name)
{
    if (!StartsWithDevice(name))
        return 0;
    if (name[4] == 0)
        return 2;
    return name[4] == '\\' ? 1 : 0;
}

int FsIsStoragePath(const std::uint16_t* path)
{
    if (path[0] == '\\' && path[1] == '\\' && StartsWithDevice(path + 2) && path[6] == '\\')
        return 1;
    return StartsWithDevice(path) && path[4] == 0 ? 2 : 0;
}

int FsIsBlank(std::uint16_t character) { return character == 9 || character == 32; }

std::int32_t FsResult(std::int32_t code) { return code; }
