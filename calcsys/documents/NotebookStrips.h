// The notebook strips of "MIRT1" in "@MIRT" as the notebook packer uses them:
// where the open strip's data lies, and moving the offsets of the lines
// after it once the packer has grown or shrunk that data.
#pragma once

#include <cstdint>

// Offset inside "MIRT1" of the current strip's data (after its 16-byte strip
// header and its padded name), where the strip's u32 data word lies. -1 when
// the item is missing, the current strip index is not below the line count
// or is no line, that line is not a strip header, or the header, name and
// data word do not fit inside the line.
std::int32_t StripDataOffset();
// Adds the displacement to the body offsets of every line after the current
// strip (tags kept); nothing when there is no current strip.
void StripShiftOffsets(std::int32_t displacement);
// The bytes of the current strip's data (from StripDataOffset to the next
// line's body, or to the item's end); -1 when StripDataOffset gives -1.
std::int32_t StripDataSize();
