// The arena's block area and byte moves.
#include "calcsys/memory/ArenaBlocks.h"

#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"

#include <cstring>

void ArenaBlocksReset()
{
    // With both marks at the arena's end there are no blocks; ArenaAlloc takes the two being equal
    // as the sign of that.
    McsSet32(kMcsHdrHighMark, kMcsArenaSize);
    McsSet32(kMcsHdrLowestDescriptor, kMcsArenaSize);
}

void ArenaBlocksRelease()
{
    ArenaBlocksReset();
}

ArenaBlockDescriptor* ArenaAlloc(std::uint32_t n)
{
    const std::uint32_t high = McsGet32(kMcsHdrHighMark);
    const std::uint32_t lowest = McsGet32(kMcsHdrLowestDescriptor);
    const std::uint32_t free = high - McsGet32(kMcsHdrLowMark);
    // The sum is formed in 64 bits, so a huge n cannot wrap and pass.
    if (static_cast<std::uint64_t>(n) + 8 > free || n % 4 != 0 || n == 0)
        return nullptr;

    const std::uint32_t descriptor = lowest - 8;
    std::uint32_t block;
    if (high == lowest) {
        block = descriptor - n;
    } else {
        // Make room for one more descriptor below the existing ones.
        ArenaMoveBytes(McsArenaAt(high), McsArenaAt(high - 8), lowest - high);
        // The moved blocks now start 8 bytes lower, so each older descriptor must follow. Example:
        // a first block of 16 bytes has its descriptor at 65528 and its data at 65512; adding one
        // of 8 bytes moves that data to 65504, puts the new descriptor at 65520 and the new block
        // at 65496.
        for (std::uint32_t d = lowest; d < kMcsArenaSize; d += 8)
            McsSet32(d, McsGet32(d) - 8);
        block = high - 8 - n;
    }
    McsSet32(kMcsHdrLowestDescriptor, descriptor);
    McsSet32(kMcsHdrHighMark, high - n - 8);

    std::memset(McsArenaAt(block), 0, n);
    McsSet32(descriptor, block);
    McsSet32(descriptor + 4, n);
    return reinterpret_cast<ArenaBlockDescriptor*>(McsArenaAt(descriptor));
}

std::uint8_t* ArenaBlockData(const ArenaBlockDescriptor* descriptor)
{
    std::uint32_t location;
    std::memcpy(&location, &descriptor->location, sizeof location);
    return McsArenaAt(location);
}

std::uint32_t ArenaBlocksUsed()
{
    return kMcsArenaSize - McsGet32(kMcsHdrHighMark);
}

int McsHasRoom(std::uint32_t n)
{
    std::uint32_t total = 0;
    std::uint32_t used = 0;
    std::uint32_t free = 0;
    // When the memory figures cannot be had, the answer is no room.
    if (McsMemoryInfo(&total, &used, &free) != 0)
        return 0;
    return free >= n ? 1 : 0;
}

int MemFillRange(std::uint8_t value, std::uint8_t* first, std::uint8_t* last)
{
    for (std::uint8_t* p = first; p <= last; ++p)
        *p = value;
    return 0;
}

void MemFill(void* target, std::uint8_t value, std::uint32_t count)
{
    std::memset(target, value, count);
}

int ArenaMoveBytes(const std::uint8_t* source, std::uint8_t* target, std::uint32_t count)
{
    if (count == 0 || source == target)
        return 0;
    const std::uint32_t from = McsArenaOffset(source);
    const std::uint32_t to = McsArenaOffset(target);
    // The moved range, as offsets [first, first + count).
    std::uint32_t first;
    if (from > to) {
        first = from;
        std::memmove(target, source, count);
    } else {
        // Moving up, both pointers name last bytes: source offset 19 with count 10 means the range
        // 10 to 19.
        first = from + 1 - count;
        std::memmove(target + 1 - count, source + 1 - count, count);
    }
    const std::uint32_t tracked = McsGet32(kMcsHdrTracked);
    // The distance is unsigned; for a downward move it wraps, and the addition wraps back to the
    // right offset.
    if (tracked >= first && tracked - first < count)
        McsSet32(kMcsHdrTracked, tracked + (to - from));
    return 0;
}

int MemCopy(void* target, const void* source, std::uint32_t count)
{
    if (source != nullptr && count != 0)
        std::memmove(target, source, count);
    return 0;
}
