// Line-record documents: the main-memory items "RUN2D1" and "TEXT1" (folder
// "@RUNMAT") and "MIRT1" (folder "@MIRT") that hold a page of lines.
//
// Layout (all integers in the PC's order while in main memory):
//   0        u32 line count N
//   4 + 4i   u32 line word of line i: bits 24-31 the tag, bits 0-23 the
//            offset of the line's body from the item's start
//   4 + 4N   u32 0, the end of the line words
//   8 + 4N   the bodies, in line order, each a multiple of 4 bytes
// The word table ends at the first zero word, never at N; a line's size is
// the next line's offset minus its own (the last line's runs to the item's
// end). A strip header's body is 16 bytes {char folder[12], u16 strip kind,
// u16 sub-mode}, the strip name as a padded token string, then the strip's
// data: a u32 word (0 while the strip has never been used) and the pack
// the notebook packer keeps there.
//
// The readers below never look past the item's size: an item whose words or
// offsets do not fit it gives 0, -1 or an empty answer, never a read outside.
#pragma once

#include <cstdint>

// Line tags (the high byte of a line word, as the whole 32-bit value).
enum LineTag : std::uint32_t {
    LINE_INPUT = 0x03000000,
    LINE_RESULT = 0x04000000,
    LINE_SEPARATOR = 0x05000000,
    LINE_STRIP = 0x06000000,
    LINE_TITLE = 0x07000000,
    LINE_PLAIN_TEXT = 0x81000000,
    LINE_MATH_TEXT = 0x82000000,
};

constexpr std::uint32_t kLineTagMask = 0xFF000000;
constexpr std::uint32_t kLineOffsetMask = 0x00FFFFFF;
// Bytes of a strip header before the strip's name.
constexpr std::uint32_t kStripHeaderSize = 16;

// Bytes a zero-terminated token string takes with its padding (its byte
// length plus the terminator, rounded up to 4), a two-byte token counting
// whole; -1 when no terminator lies within the room.
std::int32_t LinePaddedLength(const std::uint8_t* text, std::uint32_t room);

// Read-only view of one document's bytes.
class LineRecordView {
public:
    LineRecordView(const std::uint8_t* data, std::uint32_t size);

    // The item's line count field (0 for an item under 4 bytes).
    std::uint32_t Count() const;
    // Line words before the first zero word, within the item.
    std::uint32_t WordCount() const { return words_; }
    // Line word i; 0 when i is not before the zero word.
    std::uint32_t Word(std::uint32_t i) const;
    std::uint32_t Tag(std::uint32_t i) const { return Word(i) & kLineTagMask; }
    // Offset of line i's body, or -1 for no such line or an offset past the item.
    std::int64_t BodyOffset(std::uint32_t i) const;
    // Size of line i's body, or -1 when it has none or its end lies before its start.
    std::int64_t BodySize(std::uint32_t i) const;
    std::uint32_t Size() const { return size_; }

private:
    const std::uint8_t* data_;
    std::uint32_t size_;
    std::uint32_t words_;
};
