// The operations on the open line document ("RUN2D1", "TEXT1" or "MIRT1",
// named in LineDocState): reading its lines, inserting, replacing, deleting
// and retyping them, opening the document, and the values of result lines.
//
// Every operation looks the item up afresh by its folder and name, since
// main memory moves whenever an item changes. A missing item reads as empty
// (0, null, an all-zero LineInfo) and is never changed. So is a damaged one,
// as an item from a memory image may be: the walks over the line words stop
// at the count, at the first zero word and at the item's end, and a line
// word whose body offset lies outside the item, inside the line words or
// before the previous line's body makes the whole document read as empty.
//
// A change builds the document's new bytes whole and writes them in one
// step, after checking the room it needs: no room leaves the item exactly
// as it was.
#pragma once

#include "calcsys/documents/LineRecordDocument.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/KeyCodes.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// The 20 bytes after a result line's value: how the result is shown.
struct ResultFormatBlock {
    std::uint16_t width;        // of the shown result, in pixels
    std::uint16_t height;       // 8 a text line, 16 two lines, more for 2-D results
    std::uint16_t scroll;       // 0 not scrolled, else first shown position + 1
    std::uint16_t displayKind;  // 0 normal, 5 sexagesimal, 6/7 rectangular/polar, 8 other fraction, 9/10 shifted
    std::uint16_t shiftRe;      // exponent shifts after the last shift command
    std::uint16_t shiftIm;
    std::uint16_t startShiftRe; // exponent shifts to start from when shown
    std::uint16_t startShiftIm;
    std::uint8_t setup61;       // setup byte 61 after the last shift command
    std::uint8_t startSetup61;  // setup byte 61 to start from
    std::uint8_t display;       // "Display" (setup byte 43) when the result was made
    std::uint8_t modes;         // bits 0-1 "Frac Result" (87), 2-4 "Complex Mode" (42), 5-7 "Angle" (19)
};

#pragma pack(pop)

static_assert(sizeof(ResultFormatBlock) == 20, "the format block is 20 bytes");

// A line's tag and its size in pixels.
struct LineInfo {
    std::uint32_t tag;
    std::uint16_t width;
    std::uint16_t height;
};

// Bytes of a result line before its element cells: the value and the format block.
constexpr std::uint32_t kResultHeadSize = 44;
// LineDocSelect's answers: the editor's commands to go to the last line, to
// do nothing (start on the first line), to open the current line for
// editing, and EXIT after a failure.
constexpr int kLineDocGoLast = 8;
constexpr int kLineDocNoCommand = 23;
// A title line's buffer: 21 characters for a file name of up to 8, longer
// names cut to fit.
constexpr std::size_t kTitleLineSize = 64;

// Opens the document of that name ("MIRT1" in "@MIRT", case aside; "RUN2D1"
// and "TEXT1" in "@RUNMAT"), creating it with its first editable line when it
// is missing or empty; the first command for the editor. A name of no
// document, or no room, shows Memory ERROR and gives KEY_CTRL_EXIT.
int LineDocSelect(const char* name);

std::uint32_t LineDocCount();
std::uint32_t LineDocTag(std::uint32_t line);
std::uint8_t* LineDocBody(std::uint32_t line);
// The line's text (zero-terminated within the line), or null for results,
// separators, unknown tags and a text whose header or terminator does not fit.
std::uint8_t* LineDocText(std::uint32_t line);
std::uint32_t LineDocLineSize(std::uint32_t line);
std::uint32_t LineDocHeight(std::uint32_t line);
void LineDocGetInfo(std::uint32_t line, LineInfo* info);

// 1 done, 0 nothing changed (no room, missing or damaged document, tag 0, a
// list or matrix value whose elements cannot be read). An index past the end
// appends. data is a zero-terminated token string, or for a result the
// 24-byte value (a list or matrix value's temporary storage is freed once
// copied).
int LineDocInsert(std::uint32_t index, const LineInfo* info, const void* data);
int LineDocReplace(std::uint32_t index, const LineInfo* info, const void* data);
int LineDocSetInfo(std::uint32_t index, const LineInfo* info);
void LineDocRemove(std::uint32_t index);
// Removes a line with its input/result partner, keeping an editable line.
void LineDocDelete(std::uint32_t index);

// The result line's value in the item. A list or matrix value gets a handle
// of the documents' own kind that resolves, on every use, to the line's
// element cells; only the last value prepared resolves. Null for a line that
// is no result or whose element cells do not fit it.
complex_bcd* LineDocResultValue(std::uint32_t index);

// 1 when every token's lead byte is below 0x80 and not 0x1A-0x1F or 0x7F, or
// is a character prefix 0xE5, 0xE6, 0xE7.
int IsPlainText(const std::uint8_t* text);
// "======", the file name of the 16-bit storage path without its directory
// and its 4-character extension, blanks up to 14 characters, "=======";
// buffer holds kTitleLineSize bytes.
void MakeTitleLine(char* buffer, const std::uint16_t* path);
