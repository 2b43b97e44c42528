// The notebook strips of "MIRT1".
#include "calcsys/documents/NotebookStrips.h"

#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineRecordDocument.h"
#include "calcsys/memory/McsArena.h"
#include "platform/Endian.h"

#include <algorithm>

namespace {

// Both fields are byte offsets from the start of the item, not pointers. FindStrip returns the -1
// defaults untouched whenever a check fails.
struct StripPlace {
    std::int32_t data = -1; // offset of the strip's data word
    std::int32_t end = -1;  // end of the strip's line
};

bool NotebookItem(std::uint8_t** data, std::uint32_t* size)
{
    return McsLookupItem("@MIRT", "MIRT1", nullptr, nullptr, data, size) == MCS_CORE_OK;
}

// Steps from the line's body over the 16-byte header and the padded name. With a body at 100 of 40
// bytes, the name starts at 116; a padded name of 8 gives data 124 and end 140.
StripPlace FindStrip()
{
    StripPlace place;
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (!NotebookItem(&data, &size))
        return place;
    const LineRecordView view(data, size);
    const std::uint32_t strip = LineDocState.CurrentStrip();
    if (strip >= view.Count() || view.Tag(strip) != LINE_STRIP)
        return place;
    const std::int64_t start = view.BodyOffset(strip);
    const std::int64_t length = view.BodySize(strip);
    if (start < 0 || length < kStripHeaderSize)
        return place;
    const std::int64_t end = start + length;
    const std::int64_t nameAt = start + kStripHeaderSize;
    const std::int32_t name = LinePaddedLength(data + nameAt, static_cast<std::uint32_t>(end - nameAt));
    // The 4 is the data word, which must lie whole inside the line.
    if (name < 0 || nameAt + name + 4 > end)
        return place;
    place.data = static_cast<std::int32_t>(nameAt + name);
    place.end = static_cast<std::int32_t>(end);
    return place;
}

} // namespace

std::int32_t StripDataOffset()
{
    return FindStrip().data;
}

// A strip that is found gives at least 4, because FindStrip demands room for the data word.
std::int32_t StripDataSize()
{
    const StripPlace place = FindStrip();
    return place.data < 0 ? -1 : place.end - place.data;
}

void StripShiftOffsets(std::int32_t displacement)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (!NotebookItem(&data, &size))
        return;
    const LineRecordView view(data, size);
    // The walk stops at the count too: past it, an item without its zero
    // word holds body bytes, not line words.
    const std::uint32_t lines = std::min(view.WordCount(), view.Count());
    const std::uint32_t strip = LineDocState.CurrentStrip();
    if (strip >= lines)
        return;
    for (std::uint32_t i = strip + 1; i < lines; ++i) {
        const std::uint32_t word = view.Word(i);
        // The cast makes a negative displacement wrap: offset 200 with -8 gives 192. The mask
        // drops any carry into the tag bits, which come from the old word.
        const std::uint32_t offset = (word + static_cast<std::uint32_t>(displacement)) & kLineOffsetMask;
        StoreLE32(data + 4 + 4 * i, (word & kLineTagMask) | offset);
    }
}
