// What the line-document operations share: the open document's item read
// with the damage rules, its lines as a list that a change edits and writes
// back whole, and the text measures of the line bodies.
#pragma once

#include "calcsys/documents/LineDocument.h"

#include <cstdint>
#include <vector>

using LineBytes = std::vector<std::uint8_t>;

// Sizes of the layout.
constexpr std::uint32_t kLineWordSize = 4;
constexpr std::uint32_t kInputHeaderSize = 8; // {width, height, scroll, 0}
constexpr std::uint32_t kMathHeaderSize = 4;  // {width, height}
constexpr std::uint32_t kLineValueSize = 24;  // a result's value, before its format block
constexpr std::uint32_t kLineCellSize = 12;
constexpr std::uint32_t kLineHandleAt = 8;    // of a list or matrix value
constexpr std::uint32_t kTextLineHeight = 8;
constexpr std::uint32_t kStripLineHeight = 12;
// No text is longer than main memory.
constexpr std::uint32_t kLineTextRoom = 0x10000;

// Bytes of the element cells a list or matrix value names (real cells, and
// as many imaginary ones for a complex value); 0 for any other value.
std::uint64_t LineValueCellBytes(const oneside_bcd* value);

// The open document's item as the operations read it. count is 0 and data
// null when the item is missing or damaged.
struct LineDocItem {
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t count = 0;
    bool mirt = false; // the notebook document, which keeps its title line

    std::uint32_t Tag(std::uint32_t line) const;
    std::uint32_t Offset(std::uint32_t line) const;
    // Where the line's body ends: the next line's offset, or the item's end.
    std::uint32_t End(std::uint32_t line) const;
    std::uint32_t BodySize(std::uint32_t line) const { return End(line) - Offset(line); }
    std::uint8_t* Body(std::uint32_t line) const { return data + Offset(line); }
};

// The item named in LineDocState, looked up afresh.
LineDocItem OpenLineDoc();

// One line of a document being changed.
struct LineRecord {
    std::uint32_t tag;
    LineBytes body;
};

// The line a tag and its data make (see LineDocInsert), with the tag
// conversions of text lines (plain text only when the text is plain); false
// for tag 0 or a value whose elements cannot be read.
bool MakeLineBody(const LineInfo& info, const void* data, LineRecord* line);

// The item's lines, copied out.
std::vector<LineRecord> LineDocLines(const LineDocItem& item);
// Writes the lines as the document's new bytes (count, line words, zero word,
// bodies) over the item; false, with the item unchanged, when main memory
// lacks the room the item grows by.
bool LineDocCommit(const LineDocItem& item, const std::vector<LineRecord>& lines);

// Bytes of a zero-terminated token string with its terminator, a two-byte
// token counting whole; 0 when no terminator lies within room.
std::uint32_t LineTextLength(const std::uint8_t* text, std::uint32_t room);
// The length rounded up to a multiple of 4: the room a text takes in a body.
inline std::uint32_t LinePadded(std::uint32_t length) { return (length + 3) & ~3u; }
// Where the text of a line of that tag starts in its body; -1 for no text.
int LineTextStart(std::uint32_t tag);
// The text of a body, or null when its header or terminator does not fit.
const std::uint8_t* LineBodyText(std::uint32_t tag, const std::uint8_t* body, std::uint32_t size);
// The height of a line (stored in its body for inputs, results and
// mathematical text; 0 when the body is too short to hold it).
std::uint32_t LineBodyHeight(std::uint32_t tag, const std::uint8_t* body, std::uint32_t size);
