// The open line document's item: found afresh, read with the damage rules,
// and written back whole.
#include "calcsys/documents/LineDocItem.h"

#include "calcsys/documents/LineDocState.h"
#include "calcsys/memory/ArenaBlocks.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/TokenString.h"
#include "platform/Endian.h"

#include <cstring>

namespace {

// Reads the open document's item into a checked view and writes edited lines back as one block.
// The item starts with a line count, then one word per line that joins a tag with a body offset,
// then a zero word and the bodies. OpenLineDoc finds the item by the names in LineDocState, and
// its view points straight into the item, so it must be opened again after a change. LineDocLines
// copies the bodies out for editing, and LineDocCommit lays them out anew. The remaining functions
// measure texts, heights and element cells.
constexpr std::uint8_t kComplexBit = 0x80;

std::uint32_t WordAt(const std::uint8_t* data, std::uint32_t line)
{
    return LoadLE32(data + kLineWordSize + kLineWordSize * line);
}

// Lines whose words lie before the count, the first zero word and the item's end.
std::uint32_t WalkWords(const std::uint8_t* data, std::uint32_t size)
{
    const std::uint32_t stated = LoadLE32(data);
    std::uint32_t lines = 0;
    // The word of line n ends at 4 * (n + 2). An item of 12 bytes that states 5 lines therefore
    // yields at most 2. The size test must precede WordAt, which reads without a check.
    while (lines < stated && kLineWordSize * (lines + 2) <= size && WordAt(data, lines) != 0)
        ++lines;
    return lines;
}

// Every body lies after the line words (and the zero word when there is
// one), inside the item, and not before the previous body.
bool BodiesInOrder(const std::uint8_t* data, std::uint32_t size, std::uint32_t lines)
{
    // With two lines the words end at byte 12, and a zero word there raises the lowest body offset
    // to 16.
    std::uint32_t lowest = kLineWordSize * (lines + 1);
    if (lowest + kLineWordSize <= size && WordAt(data, lines) == 0)
        lowest += kLineWordSize;
    for (std::uint32_t i = 0; i < lines; ++i) {
        const std::uint32_t offset = WordAt(data, i) & kLineOffsetMask;
        // An offset equal to the previous one is allowed and means an empty body. Rising offsets
        // keep the subtraction in BodySize from wrapping.
        if (offset < lowest || offset > size)
            return false;
        lowest = offset;
    }
    return true;
}

} // namespace

std::uint32_t LineDocItem::Tag(std::uint32_t line) const
{
    // Tag 0 stands for a line that does not exist; a stored line cannot have the word 0, where
    // WalkWords stops. Offset makes no such check, so its callers test the index first.
    return line < count ? WordAt(data, line) & kLineTagMask : 0;
}

std::uint32_t LineDocItem::Offset(std::uint32_t line) const
{
    return WordAt(data, line) & kLineOffsetMask;
}

std::uint32_t LineDocItem::End(std::uint32_t line) const
{
    return line + 1 < count ? Offset(line + 1) : size;
}

LineDocItem OpenLineDoc()
{
    LineDocItem item;
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsLookupItem(LineDocState.FolderName(), LineDocState.ItemName(), nullptr, nullptr, &data, &size) !=
            MCS_CORE_OK ||
        data == nullptr || size < kLineWordSize)
        return item;
    const std::uint32_t lines = WalkWords(data, size);
    // One misplaced body rejects the whole item: the caller gets the empty view with null data,
    // not the lines before the damage.
    if (!BodiesInOrder(data, size, lines))
        return item;
    item.data = data;
    item.size = size;
    item.count = lines;
    item.mirt = std::strcmp(LineDocState.ItemName(), "MIRT1") == 0;
    return item;
}

std::vector<LineRecord> LineDocLines(const LineDocItem& item)
{
    std::vector<LineRecord> lines;
    lines.reserve(item.count);
    for (std::uint32_t i = 0; i < item.count; ++i)
        lines.push_back({item.Tag(i), LineBytes(item.Body(i), item.Body(i) + item.BodySize(i))});
    return lines;
}

bool LineDocCommit(const LineDocItem& item, const std::vector<LineRecord>& lines)
{
    const auto count = static_cast<std::uint32_t>(lines.size());
    // Room for the count, the line words and the closing zero word, which stays as the fill value
    // left it.
    LineBytes bytes(kLineWordSize * (count + 2), 0);
    StoreLE32(bytes.data(), count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The buffer's length at this moment is where the next body lands. Two bodies of 12 and 4
        // bytes get offsets 16 and 28, for 32 bytes in all.
        StoreLE32(bytes.data() + kLineWordSize * (i + 1), lines[i].tag | static_cast<std::uint32_t>(bytes.size()));
        bytes.insert(bytes.end(), lines[i].body.begin(), lines[i].body.end());
    }
    // A larger offset would run into the tag bits. Testing before the item is touched leaves the
    // old document as it was.
    if (bytes.size() > kLineOffsetMask)
        return false;
    const char* folder = LineDocState.FolderName();
    const char* name = LineDocState.ItemName();
    const auto newSize = static_cast<std::uint32_t>(bytes.size());
    // Grow first: a failed growth leaves the old bytes untouched.
    if (newSize > item.size) {
        const std::uint32_t growth = newSize - item.size;
        // The new room is opened at the old end, so the existing bytes keep their places until the
        // write replaces them.
        if (!McsHasRoom(growth) || McsInsertByName(folder, name, growth, nullptr, item.size) != MCS_OK)
            return false;
    }
    if (McsWriteByName(folder, name, newSize, bytes.data(), 0) > MCS_WRITE_GREW)
        return false;
    // The surplus is cut after the write, from the new end on, so what goes is the leftover tail
    // of the old bytes.
    if (newSize < item.size)
        McsCutByName(folder, name, item.size - newSize, newSize);
    LineDocState.SetLineCount(count);
    return true;
}

std::uint64_t LineValueCellBytes(const oneside_bcd* value)
{
    const int kind = ValueKind(value);
    if (kind != 2 && kind != 3)
        return 0;
    // A list counts as one column. A complex 2 by 3 matrix gives 6 * 12 * 2 = 144 bytes. The
    // 64-bit product lets ResultBody compare the size before narrowing it.
    const std::uint64_t count = RefCellCount(value) * static_cast<std::uint64_t>(kind == 3 ? RefCellColumns(value) : 1);
    return count * kLineCellSize * ((value->b[0] & kComplexBit) != 0 ? 2 : 1);
}

std::uint32_t LineTextLength(const std::uint8_t* text, std::uint32_t room)
{
    std::uint32_t i = 0;
    // The second byte of a two-byte token is skipped unread, so a zero there does not end the
    // text: a lead byte, 0 and 0 measure 3. That skip can carry i past room, hence the test by
    // less-than below.
    while (i < room && text[i] != 0)
        i += TokIsLeadByte(text[i]) ? 2 : 1;
    return i < room ? i + 1 : 0;
}

int LineTextStart(std::uint32_t tag)
{
    switch (tag) {
    case LINE_TITLE:
    case LINE_PLAIN_TEXT: return 0;
    case LINE_MATH_TEXT: return static_cast<int>(kMathHeaderSize);
    case LINE_INPUT: return static_cast<int>(kInputHeaderSize);
    case LINE_STRIP: return static_cast<int>(kStripHeaderSize);
    default: return -1;
    }
}

const std::uint8_t* LineBodyText(std::uint32_t tag, const std::uint8_t* body, std::uint32_t size)
{
    const int start = LineTextStart(tag);
    // The sign is tested first, because -1 cast to unsigned would be a huge start.
    if (start < 0 || static_cast<std::uint32_t>(start) >= size)
        return nullptr;
    const std::uint8_t* text = body + start;
    return LineTextLength(text, size - static_cast<std::uint32_t>(start)) != 0 ? text : nullptr;
}

std::uint32_t LineBodyHeight(std::uint32_t tag, const std::uint8_t* body, std::uint32_t size)
{
    switch (tag) {
    case LINE_INPUT:
    case LINE_MATH_TEXT: return size >= 4 ? LoadLE16(body + 2) : 0;
    // The whole value and format block must be present; the height is then the second 16-bit
    // number after the 24-byte value.
    case LINE_RESULT: return size >= kResultHeadSize ? LoadLE16(body + kLineValueSize + 2) : 0;
    case LINE_STRIP: return kStripLineHeight;
    case LINE_SEPARATOR:
    case LINE_TITLE:
    case LINE_PLAIN_TEXT: return kTextLineHeight;
    default: return 0;
    }
}
