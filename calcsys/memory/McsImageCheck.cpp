// Consistency check of a raw main-memory arena image.
#include "calcsys/memory/McsImageCheck.h"

#include "calcsys/memory/ArenaBlocks.h"
#include "calcsys/memory/McsArena.h"

#include <cstring>

namespace {

constexpr std::uint32_t kDescriptorSize = sizeof(ArenaBlockDescriptor);

// Reads fields of the image (not of the arena the operations work on).
class ImageReader {
public:
    explicit ImageReader(const std::uint8_t* image) : image_(image) {}
    std::uint32_t Get32(std::uint32_t offset) const
    {
        std::uint32_t v;
        std::memcpy(&v, image_ + offset, sizeof v);
        return v;
    }
    std::uint16_t Get16(std::uint32_t offset) const
    {
        std::uint16_t v;
        std::memcpy(&v, image_ + offset, sizeof v);
        return v;
    }
    std::uint8_t Byte(std::uint32_t offset) const { return image_[offset]; }
    const std::uint8_t* At(std::uint32_t offset) const { return image_ + offset; }

private:
    const std::uint8_t* image_;
};

McsImageFault CheckHeader(const ImageReader& in)
{
    const std::uint32_t low = in.Get32(kMcsHdrLowMark);
    const std::uint32_t high = in.Get32(kMcsHdrHighMark);
    const std::uint32_t lowest = in.Get32(kMcsHdrLowestDescriptor);
    if (!(kMcsItemAreaStart <= low && low <= high && high <= lowest && lowest <= kMcsArenaSize))
        return MCS_IMAGE_MARKS;
    const std::uint32_t current = in.Get32(kMcsHdrCurrentDir);
    if (current < kMcsDirTableStart || current >= kMcsItemAreaStart ||
        (kMcsItemAreaStart - current) % kMcsDirEntrySize != 0)
        return MCS_IMAGE_CURRENT_DIR;
    const std::uint32_t number = (kMcsItemAreaStart - current) / kMcsDirEntrySize;
    if (number < 2 || number > 102)
        return MCS_IMAGE_CURRENT_DIR;
    return MCS_IMAGE_SOUND;
}

// Directory regions from directory 147 (at the item area's start) up to
// directory 1 (ending at the low mark). Entries are read only once their
// table is known to lie inside the item area.
McsImageFault CheckDirectories(const ImageReader& in)
{
    const std::uint32_t low = in.Get32(kMcsHdrLowMark);
    std::uint32_t position = kMcsItemAreaStart;
    for (int n = kMcsDirCount; n >= 1; --n) {
        const std::uint32_t entry = McsDirOffset(n);
        const std::uint32_t table = in.Get32(entry + kMcsDirFieldTable);
        const std::uint32_t count = in.Get16(entry + kMcsDirFieldCount);
        if (table != position)
            return MCS_IMAGE_DIR_TABLE;
        if (in.Byte(entry) == 0 && (count != 0 || in.Byte(entry + kMcsDirFieldFlags) != 0))
            return MCS_IMAGE_FREE_DIR;
        // At most 65,535 entries of 20 bytes: no 32-bit overflow below.
        const std::uint32_t tableSize = kMcsItemEntrySize * count;
        if (tableSize > low - table)
            return MCS_IMAGE_DIR_COUNT;
        std::uint32_t expectedOffset = tableSize; // stays at most low - table
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t e = table + kMcsItemEntrySize * i;
            if (i > 0 && std::memcmp(in.At(e - kMcsItemEntrySize), in.At(e), 8) >= 0)
                return MCS_IMAGE_ITEM_ORDER;
            if (in.Get32(e + kMcsItemFieldOffset) != expectedOffset)
                return MCS_IMAGE_ITEM_OFFSET;
            const std::uint32_t size = in.Get32(e + kMcsItemFieldSize);
            if (size == 0 || size % 4 != 0 || size > low - table - expectedOffset)
                return MCS_IMAGE_ITEM_SIZE;
            if (in.Byte(e + kMcsItemFieldZero) != 0 || in.Byte(e + kMcsItemFieldDir) != n)
                return MCS_IMAGE_ITEM_DIR;
            expectedOffset += size;
        }
        position = table + expectedOffset;
    }
    return position == low ? MCS_IMAGE_SOUND : MCS_IMAGE_AREA_END;
}

// Descriptors from the arena's end down to the lowest one; the first
// describes the highest block, which ends at the lowest descriptor, and every
// further block ends where the one before it starts.
McsImageFault CheckBlocks(const ImageReader& in)
{
    const std::uint32_t high = in.Get32(kMcsHdrHighMark);
    const std::uint32_t lowest = in.Get32(kMcsHdrLowestDescriptor);
    if ((kMcsArenaSize - lowest) % kDescriptorSize != 0)
        return MCS_IMAGE_DESCRIPTOR;
    std::uint32_t blockEnd = lowest;
    for (std::uint32_t d = kMcsArenaSize; d > lowest;) {
        d -= kDescriptorSize;
        const std::uint32_t location = in.Get32(d + offsetof(ArenaBlockDescriptor, location));
        const std::uint32_t size = in.Get32(d + offsetof(ArenaBlockDescriptor, size));
        if (location < high || location > blockEnd || size != blockEnd - location)
            return MCS_IMAGE_BLOCKS;
        blockEnd = location;
    }
    return blockEnd == high ? MCS_IMAGE_SOUND : MCS_IMAGE_BLOCKS;
}

} // namespace

McsImageFault McsValidateImage(const std::uint8_t* image, std::size_t size)
{
    if (image == nullptr || size < kMcsArenaSize)
        return MCS_IMAGE_SHORT;
    const ImageReader in(image);
    if (McsImageFault fault = CheckHeader(in); fault != MCS_IMAGE_SOUND)
        return fault;
    if (McsImageFault fault = CheckDirectories(in); fault != MCS_IMAGE_SOUND)
        return fault;
    return CheckBlocks(in);
}
