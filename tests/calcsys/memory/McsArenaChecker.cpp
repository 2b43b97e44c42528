#include "McsArenaChecker.h"

#include "calcsys/memory/McsArena.h"

#include <cstring>
#include <sstream>

std::string McsArenaCheck()
{
    std::ostringstream fault;
    const std::uint32_t low = McsGet32(0);
    const std::uint32_t current = McsGet32(4);
    const std::uint32_t high = McsGet32(8);
    const std::uint32_t lowest = McsGet32(12);
    if (!(kMcsItemAreaStart <= low && low <= high && high <= lowest && lowest <= kMcsArenaSize)) {
        fault << "marks out of order: low " << low << " high " << high << " lowest descriptor " << lowest;
        return fault.str();
    }
    if (current < kMcsDirTableStart || current >= kMcsItemAreaStart || (kMcsItemAreaStart - current) % 16 != 0) {
        fault << "current directory location " << current << " is no entry";
        return fault.str();
    }
    const int currentNumber = static_cast<int>((kMcsItemAreaStart - current) / 16);
    if (currentNumber < 2 || currentNumber > 102) {
        fault << "current directory number " << currentNumber;
        return fault.str();
    }

    std::uint32_t position = kMcsItemAreaStart;
    for (int n = kMcsDirCount; n >= 1; --n) {
        const std::uint32_t entry = McsDirOffset(n);
        const std::uint32_t table = McsGet32(entry + 8);
        const std::uint16_t count = McsGet16(entry + 12);
        if (table != position) {
            fault << "directory " << n << " table at " << table << ", region expected at " << position;
            return fault.str();
        }
        if (*McsArenaAt(entry) == 0 && (count != 0 || *McsArenaAt(entry + 14) != 0)) {
            fault << "free directory entry " << n << " holds items or flags";
            return fault.str();
        }
        std::uint32_t expectedOffset = 20u * count;
        for (int i = 0; i < count; ++i) {
            const std::uint32_t e = table + 20u * static_cast<std::uint32_t>(i);
            const std::uint32_t offset = McsGet32(e + 8);
            const std::uint32_t size = McsGet32(e + 12);
            if (i > 0 && std::memcmp(McsArenaAt(e - 20), McsArenaAt(e), 8) >= 0) {
                fault << "directory " << n << " entries " << i - 1 << " and " << i << " not in ascending order";
                return fault.str();
            }
            if (offset != expectedOffset) {
                fault << "directory " << n << " entry " << i << " offset " << offset << ", expected " << expectedOffset;
                return fault.str();
            }
            if (size == 0 || size % 4 != 0) {
                fault << "directory " << n << " entry " << i << " size " << size;
                return fault.str();
            }
            if (*McsArenaAt(e + 18) != 0 || *McsArenaAt(e + 19) != n) {
                fault << "directory " << n << " entry " << i << " bytes 18-19 wrong";
                return fault.str();
            }
            expectedOffset += size;
        }
        position = table + expectedOffset;
        if (position > low) {
            fault << "directory " << n << " region runs past the low mark";
            return fault.str();
        }
    }
    if (position != low) {
        fault << "item area ends at " << position << ", low mark at " << low;
        return fault.str();
    }

    // Block area: descriptors from 65,528 down to the lowest descriptor, each
    // block directly below the previous one, the last ending at the high mark.
    if ((kMcsArenaSize - lowest) % 8 != 0) {
        fault << "lowest descriptor " << lowest << " not on a descriptor boundary";
        return fault.str();
    }
    std::uint32_t blockEnd = lowest;
    for (std::uint32_t d = kMcsArenaSize - 8; d + 8 > lowest; d -= 8) {
        const std::uint32_t location = McsGet32(d);
        const std::uint32_t size = McsGet32(d + 4);
        if (location + size != blockEnd) {
            fault << "block of descriptor " << d << " at " << location << " size " << size << " does not end at "
                  << blockEnd;
            return fault.str();
        }
        blockEnd = location;
        if (d == lowest)
            break;
    }
    if (blockEnd != high) {
        fault << "blocks end at " << blockEnd << ", high mark at " << high;
        return fault.str();
    }
    return {};
}
