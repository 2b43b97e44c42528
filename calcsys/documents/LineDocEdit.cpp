// Changing the open line document: new line bodies, insert, remove, replace
// and retyping a line.
#include "calcsys/documents/LineDocItem.h"
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/ArenaBlocks.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsImage.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/KeyQueue.h"
#include "platform/Endian.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns edits of the open line document into whole-item rewrites. An insert, removal, replacement
// or change of kind opens the item afresh, copies its lines into a vector, alters that copy and
// hands it to Change, which checks for room, marks the document modified and has LineDocCommit
// write the bytes. MakeLineBody builds a new line's bytes from text or from a calculated value
// with its element cells. The cursor lives in LineDocState, so insert and replace set it again
// after the commit. Setting sizes under an unchanged tag skips all this and writes into the body
// directly.
constexpr std::uint32_t kKindChangeRoom = 8;

// The length must already count the terminator, as LineTextLength gives it. A text of 5 bytes
// takes 8 in the body, the last three zero.
void AppendText(LineBytes* body, const std::uint8_t* text, std::uint32_t length)
{
    body->insert(body->end(), text, text + length);
    body->resize(body->size() + LinePadded(length) - length, 0);
}

void AppendSize(LineBytes* body, const LineInfo& info)
{
    std::uint8_t size[4];
    StoreLE16(size, info.width);
    StoreLE16(size + 2, info.height);
    body->insert(body->end(), size, size + 4);
}

// The format block of a new result: zeros, with the settings it was made under.
void AppendFormatBlock(LineBytes* body)
{
    ResultFormatBlock block{};
    block.display = SetupGetByte(SETUP_DISPLAY);
    // Bits 0-1 hold the fraction setting, 2-4 the complex mode and 5-7 the angle. Settings 1, 2
    // and 1 give 1 + 8 + 32 = 0x29. The masks keep a larger setting from spilling into its
    // neighbour's bits.
    block.modes = static_cast<std::uint8_t>((SetupGetByte(SETUP_FRAC_RESULT) & 0x03) |
                                            (SetupGetByte(SETUP_COMPLEX_MODE) & 0x07) << 2 |
                                            (SetupGetByte(SETUP_ANGLE) & 0x07) << 5);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&block);
    body->insert(body->end(), bytes, bytes + sizeof block);
}

// The element cells of a list or matrix value, when they can be read whole:
// a heap block of at least their size, or cells inside main memory.
const std::uint8_t* ElementCells(const complex_bcd& value, std::uint32_t bytes)
{
    const McsHandle handle = RefCellHandle(&value.re);
    const std::uint8_t* cells = HandleHeapBlock(handle);
    if (cells == nullptr)
        return nullptr;
    switch (MemoryRegionOf(handle)) {
    // The heap block may be larger than the value needs, but a shorter one would make the copy in
    // ResultBody run past its end.
    case 0: return HandleHeapSize(handle) >= bytes ? cells : nullptr;
    case 1: {
        const std::uint8_t* arena = McsArenaBase();
        return cells >= arena && cells - arena + bytes <= kMcsArenaSize ? cells : nullptr;
    }
    default: return nullptr;
    }
}

bool ResultBody(const void* data, LineBytes* body)
{
    complex_bcd value{};
    // Working on a copy lets the handle be cleared below without touching the caller's value, and
    // asks no alignment of data.
    std::memcpy(&value, data, sizeof value);
    const int kind = ValueKind(&value.re);
    const std::uint64_t wanted = LineValueCellBytes(&value.re);
    // Compared while still 64 bits wide, so that a huge element count is refused here and not cut
    // down to a small one by the cast below.
    if (wanted > kMcsArenaSize)
        return false;
    const auto cells = static_cast<std::uint32_t>(wanted);
    const std::uint8_t* source = nullptr;
    if (kind == 2 || kind == 3) {
        source = ElementCells(value, cells);
        // A list or matrix with no cells has nothing to read and is stored as value and format
        // block alone; missing cells refuse the line only when some are expected.
        if (source == nullptr && cells != 0)
            return false;
        // The handle means nothing once stored.
        std::memset(value.re.b + kLineHandleAt, 0, 4);
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    body->assign(bytes, bytes + kLineValueSize);
    AppendFormatBlock(body);
    // The cells follow the value and its format block directly. A real 2 by 3 matrix adds 6 * 12 =
    // 72 bytes here.
    if (cells != 0)
        body->insert(body->end(), source, source + cells);
    return true;
}

// The reference of a list or matrix value to store, copied before the store
// (the value may lie in the document itself, which the store moves); its
// temporary storage goes once the line is written.
struct StoredReference {
    // Stays false for text lines, null data and plain numbers, which makes Release do nothing for
    // them.
    bool array = false;
    oneside_bcd cell{};

    StoredReference(std::uint32_t tag, const void* data)
    {
        if (tag != LINE_RESULT || data == nullptr)
            return;
        std::memcpy(cell.b, data, sizeof cell);
        const int kind = ValueKind(&cell);
        array = kind == 2 || kind == 3;
    }
    // Called once the commit has succeeded. After a failed one it is skipped, so the caller's
    // temporary value still exists.
    void Release() const
    {
        if (array)
            FreeTempValue(&cell);
    }
};

struct CursorState {
    std::uint32_t line, strip;
    std::int32_t top;
};

CursorState SaveCursor()
{
    return {LineDocState.CurrentLine(), LineDocState.CurrentStrip(), LineDocState.CurrentTop()};
}

void RestoreCursor(const CursorState& cursor)
{
    LineDocState.SetCurrentLine(cursor.line);
    LineDocState.SetCurrentStrip(cursor.strip);
    LineDocState.SetCurrentTop(cursor.top);
}

// A strip renamed in place: its header and data kept, the name replaced.
bool RenamedStrip(const LineRecord& old, const void* data, LineRecord* line)
{
    const LineBytes& body = old.body;
    const std::uint8_t* oldName = LineBodyText(LINE_STRIP, body.data(), static_cast<std::uint32_t>(body.size()));
    if (oldName == nullptr)
        return false;
    const std::uint32_t oldPadded = LinePadded(LineTextLength(oldName, kLineTextRoom));
    const auto* name = static_cast<const std::uint8_t*>(data);
    line->tag = LINE_STRIP;
    // The header is known to fit: LineBodyText returns null for a body that ends before its text.
    line->body.assign(body.begin(), body.begin() + kStripHeaderSize);
    AppendText(&line->body, name, LineTextLength(name, kLineTextRoom));
    // Whatever follows the old padded name is carried over behind the new one. Going from a
    // 3-character name to a 6-character one (4 bytes to 7, padded 4 to 8) shifts it by 4 bytes.
    line->body.insert(line->body.end(), body.begin() + kStripHeaderSize + oldPadded, body.end());
    return true;
}

bool SameText(const LineRecord& old, std::uint32_t newTag, const void* data)
{
    // Results are compared by nobody here: they hold a value, not text, so storing one again
    // rewrites the line.
    if (newTag == LINE_RESULT || data == nullptr)
        return false;
    const auto size = static_cast<std::uint32_t>(old.body.size());
    const std::uint8_t* text = LineBodyText(old.tag, old.body.data(), size);
    if (text == nullptr)
        return false;
    const std::uint32_t length = LineTextLength(static_cast<const std::uint8_t*>(data), kLineTextRoom);
    const auto room = static_cast<std::uint32_t>(old.body.data() + size - text);
    // Both lengths include the terminator, so a text that is merely the beginning of the other
    // does not match. Length 0 means that no terminator was found in the new text.
    return length != 0 && LineTextLength(text, room) == length && std::memcmp(text, data, length) == 0;
}

// Writes the lines when main memory has `need` bytes free; the change marks
// the document modified.
bool Change(const LineDocItem& item, const std::vector<LineRecord>& lines, std::uint32_t need)
{
    // A need of 0 skips the check, so a removal or a replacement that does not grow is not refused
    // for lack of free memory.
    if (need != 0 && !McsHasRoom(need))
        return false;
    BreakEnable();
    LineDocState.modified = true;
    return LineDocCommit(item, lines);
}

// The comparison keeps the unsigned difference from wrapping to a huge need when the line shrinks.
std::uint32_t Growth(const LineRecord& from, const LineRecord& to)
{
    return to.body.size() > from.body.size() ? static_cast<std::uint32_t>(to.body.size() - from.body.size()) : 0;
}

} // namespace

// The masked tag picks the header, and the padded text follows it. When this returns false the
// record may be half filled and must not be stored.
bool MakeLineBody(const LineInfo& info, const void* data, LineRecord* line)
{
    line->tag = info.tag & kLineTagMask;
    line->body.clear();
    if (line->tag == 0)
        return false;
    if (line->tag == LINE_RESULT)
        return data != nullptr && ResultBody(data, &line->body);
    static const std::uint8_t kEmpty[1] = {0};
    // Null data stands for an empty text, one terminator that pads to four zero bytes, so a line
    // without text of its own can still be made.
    const auto* text = data != nullptr ? static_cast<const std::uint8_t*>(data) : kEmpty;
    const std::uint32_t length = LineTextLength(text, kLineTextRoom);
    if (length == 0)
        return false;
    // The two text kinds are swapped to suit the content, whichever was asked for. This must come
    // before the switch, because mathematical text has a size header and plain text has none.
    const bool plain = IsPlainText(text) != 0;
    if (line->tag == LINE_PLAIN_TEXT && !plain)
        line->tag = LINE_MATH_TEXT;
    else if (line->tag == LINE_MATH_TEXT && plain)
        line->tag = LINE_PLAIN_TEXT;
    switch (line->tag) {
    case LINE_INPUT:
        AppendSize(&line->body, info);
        // Width and height fill the first 4 of the 8 header bytes; the resize zeroes the rest.
        line->body.resize(kInputHeaderSize, 0);
        break;
    case LINE_MATH_TEXT: AppendSize(&line->body, info); break;
    case LINE_STRIP: line->body.resize(kStripHeaderSize, 0); break;
    default: break;
    }
    AppendText(&line->body, text, length);
    // Four zero bytes follow the padded name of a new strip. This is the part that RenamedStrip
    // carries over, along with anything else stored behind the name.
    if (line->tag == LINE_STRIP)
        line->body.resize(line->body.size() + kLineWordSize, 0);
    return true;
}

// Returns 1 with the new line as the current one, or 0 with the cursor untouched. An index past
// the end appends.
int LineDocInsert(std::uint32_t index, const LineInfo* info, const void* data)
{
    const LineDocItem item = OpenLineDoc();
    LineRecord line;
    // The data pointer is tested, not the count: an existing document without lines also has count
    // 0, and it must accept its first line.
    if (item.data == nullptr || !MakeLineBody(*info, data, &line))
        return 0;
    index = std::min(index, item.count);
    std::vector<LineRecord> lines = LineDocLines(item);
    lines.insert(lines.begin() + index, line);
    const StoredReference reference(line.tag, data);
    // The item grows by the body and by one more line word. An input line with a 3-character text
    // needs 8 + 4 + 4 = 16 bytes.
    if (!Change(item, lines, static_cast<std::uint32_t>(line.body.size()) + kLineWordSize))
        return 0;
    reference.Release();
    // The strip at or below the insertion point has moved down by one, so its index follows it.
    if (item.mirt && LineDocState.CurrentStrip() >= index)
        LineDocState.SetCurrentStrip(LineDocState.CurrentStrip() + 1);
    const std::uint32_t current = LineDocState.CurrentLine();
    // Moving down from the current line passes over its height. That line lies before the new one
    // and so still has the same index after the commit.
    if (index > current)
        LineDocState.SetCurrentTop(LineDocState.CurrentTop() + static_cast<std::int32_t>(LineDocHeight(current)));
    LineDocState.SetCurrentLine(index);
    return 1;
}

void LineDocRemove(std::uint32_t index)
{
    const LineDocItem item = OpenLineDoc();
    if (index >= item.count)
        return;
    std::vector<LineRecord> lines = LineDocLines(item);
    lines.erase(lines.begin() + index);
    Change(item, lines, 0);
}

int LineDocReplace(std::uint32_t index, const LineInfo* info, const void* data)
{
    const LineDocItem item = OpenLineDoc();
    if (index >= item.count)
        return 0;
    std::vector<LineRecord> lines = LineDocLines(item);
    const LineRecord& old = lines[index];
    const std::uint32_t newTag = info->tag & kLineTagMask;
    // Unchanged text counts as success without a commit, so the document is not marked modified.
    if (SameText(old, newTag, data))
        return 1;
    LineRecord line;
    // A strip given a new name keeps its header and data. If the old body has no readable name,
    // the line is built anew by MakeLineBody.
    const bool renamed = old.tag == LINE_STRIP && newTag == LINE_STRIP && data != nullptr &&
                         RenamedStrip(old, data, &line);
    if (!renamed && !MakeLineBody(*info, data, &line))
        return 0;
    // A recalculated result keeps the old line's format block, sizes included, in place of the
    // fresh one that ResultBody made from the current settings.
    if (old.tag == LINE_RESULT && line.tag == LINE_RESULT && old.body.size() >= kResultHeadSize)
        std::copy(old.body.begin() + kLineValueSize, old.body.begin() + kResultHeadSize, line.body.begin() + kLineValueSize);
    // Must be measured before the assignment below, since old refers to that same element.
    const std::uint32_t growth = Growth(old, line);
    lines[index] = line;
    // A replaced line keeps its place: the cursor and the open strip stay.
    const CursorState cursor = SaveCursor();
    const StoredReference reference(line.tag, data);
    if (!Change(item, lines, growth))
        return 0;
    // The commit passes the line count to LineDocState, so the saved position is put back after
    // it.
    RestoreCursor(cursor);
    reference.Release();
    return 1;
}

int LineDocSetInfo(std::uint32_t index, const LineInfo* info)
{
    const LineDocItem item = OpenLineDoc();
    const std::uint32_t tag = info->tag & kLineTagMask;
    if (index >= item.count || tag == 0)
        return 0;
    if (tag == item.Tag(index)) {
        const std::uint32_t at = tag == LINE_RESULT ? kLineValueSize : 0;
        const bool sized = tag == LINE_INPUT || tag == LINE_MATH_TEXT || tag == LINE_RESULT;
        // For a result the sizes open the format block, at byte 24, and elsewhere they open the
        // body. A kind without stored sizes, or a body too short for them, is left alone and still
        // reported as success.
        if (sized && item.BodySize(index) >= at + 4) {
            StoreLE16(item.Body(index) + at, info->width);
            StoreLE16(item.Body(index) + at + 2, info->height);
        }
        return 1;
    }
    // A new kind: the same text under the new tag, in the line's place (a
    // result has no text to carry, so nothing becomes a result this way).
    if (tag == LINE_RESULT)
        return 0;
    std::vector<LineRecord> lines = LineDocLines(item);
    const LineRecord& old = lines[index];
    const std::uint8_t* text = LineBodyText(old.tag, old.body.data(), static_cast<std::uint32_t>(old.body.size()));
    // The braces make one zero byte, an empty text. It is what a line without text, such as a
    // separator or a result, brings to its new kind.
    LineBytes copy{0};
    if (text != nullptr)
        copy.assign(text, text + LineTextLength(text, static_cast<std::uint32_t>(old.body.data() + old.body.size() - text)));
    LineRecord line;
    if (!MakeLineBody(*info, copy.data(), &line))
        return 0;
    // At least 8 free bytes are asked for even when the line shrinks. Plain text turned into an
    // input line gains exactly the 8 header bytes.
    const std::uint32_t need = std::max(kKindChangeRoom, Growth(old, line));
    lines[index] = line;
    return Change(item, lines, need) ? 1 : 0;
}
