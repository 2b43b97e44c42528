// The check of a pack read back from a storage file or from main memory.
// Everything a restore will follow is checked here, before anything
// changes: the header, the work-variable image's walk, and every directory
// record, item entry and item layout, so that the regions placed back make
// a sound arena.
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/documents/NotebookPackShared.h"

#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsByteOrder.h"
#include "calcsys/documents/WorkVarImage.h"
#include "platform/Endian.h"

#include <cstring>
#include <vector>

namespace {

// A name as the arena keeps it: not empty, zero-padded after its end, so
// that the folder or item placed back is the one its name finds.
bool CanonicalName(const std::uint8_t* name)
{
    if (name[0] == 0)
        return false;
    bool ended = false;
    for (int i = 0; i < 8; ++i) {
        ended = ended || name[i] == 0;
        if (ended && name[i] != 0)
            return false;
    }
    return true;
}

// One region: entries sorted by name, each data offset where the data before
// it ends (the first right after the table), sizes non-zero multiples of 4
// that fill the region exactly.
bool RegionSound(const std::uint8_t* region, std::uint32_t size, std::uint32_t count)
{
    if (count == 0 || static_cast<std::uint64_t>(kMcsItemEntrySize) * count > size)
        return false;
    std::uint32_t expected = kMcsItemEntrySize * count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = region + kMcsItemEntrySize * i;
        if (!CanonicalName(entry) || (i > 0 && std::memcmp(entry - kMcsItemEntrySize, entry, 8) >= 0))
            return false;
        const std::uint32_t offset = LoadLE32(entry + kMcsItemFieldOffset);
        const std::uint32_t bytes = LoadLE32(entry + kMcsItemFieldSize);
        if (offset != expected || bytes == 0 || bytes % 4 != 0 || bytes > size - expected)
            return false;
        expected += bytes;
    }
    return expected == size;
}

bool RecordsSound(int mode, const std::uint8_t* dirs, std::uint32_t size, std::uint32_t count)
{
    std::uint32_t pos = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        if (size - pos < kPackRecordSize)
            return false;
        const std::uint8_t* record = dirs + pos;
        const auto* name = reinterpret_cast<const char*>(record);
        if (!CanonicalName(record) || !PackDirAllowed(name, mode))
            return false;
        for (std::uint32_t before = 0, at = 0; before < k; ++before) {
            if (std::memcmp(dirs + at, name, 8) == 0)
                return false;
            at += kPackRecordSize + LoadLE32(dirs + at + 12);
        }
        const std::uint32_t region = LoadLE32(record + 12);
        if (region > size - pos - kPackRecordSize || !RegionSound(record + kPackRecordSize, region, LoadLE16(record + 10)))
            return false;
        pos += kPackRecordSize + region;
    }
    return pos == size;
}

} // namespace

int PackCheck(int mode, const std::uint8_t* pack, std::uint32_t size)
{
    if (size < kPackHeaderSize || std::memcmp(pack + 12, kPackMagic, 4) != 0)
        return NOTEBOOK_NOT_PACK;
    NotebookPackHeader header;
    std::memcpy(&header, pack, sizeof header);
    if (header.version != kPackVersion)
        return NOTEBOOK_VERSION;
    const std::uint32_t image = header.imageSize;
    if (image > size - kPackHeaderSize || image > WorkVarImageMaxSize(static_cast<unsigned>(mode)) ||
        WorkVarImageCheck(static_cast<unsigned>(mode), pack + kPackHeaderSize, image) != WORKVAR_OK ||
        header.blockCount > kPackDirRoom)
        return NOTEBOOK_NOT_PACK;
    const std::uint32_t dirsAt = kPackHeaderSize + image;
    if (!RecordsSound(mode, pack + dirsAt, size - dirsAt, header.blockCount))
        return NOTEBOOK_NOT_PACK;
    // Each item's data must fit its layout; converted on a copy.
    std::vector<std::uint8_t> dirs(pack + dirsAt, pack + size);
    if (PackDirsSwap(&header, dirs.data(), static_cast<std::uint32_t>(dirs.size()), MCS_SWAP_TO_CALC) != MCS_SWAP_OK)
        return NOTEBOOK_NOT_PACK;
    return NOTEBOOK_OK;
}
