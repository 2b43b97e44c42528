// The packed index word at the head of a main-memory group row (McsGroupRow)
// and of a file-list row: a six-digit decimal number (a file or item size)
// and eight flag bits. Fields 0-5 are 4-bit decimal digits (field 0 the
// units, in bits 0-3; 15 a blank leading position, 10 invalid); fields 6-13
// are the flag bits 24-31 (6 member, 7 folder, 8 marked, 11 and 12 program
// marks, 13 partial).
#pragma once

#include <cstdint>

using PackedIndex = std::uint32_t;

// The largest number the six digits hold.
constexpr std::uint32_t kPackedIndexMaxValue = 999999;

// Flag fields of the packed index word.
enum : int {
    PACKED_MEMBER = 6,
    PACKED_FOLDER = 7,
    PACKED_MARKED = 8,
    PACKED_PROGRAM_MARK2 = 11,
    PACKED_PROGRAM_MARK1 = 12,
    PACKED_PARTIAL = 13,
};

// Fields 0-5 take the low four bits of the value, fields 6-13 whether it is
// non-zero; writing field 8 (marked) also clears field 13 (partial); fields
// above 13 do nothing.
void PackedIndexSet(PackedIndex* word, int field, unsigned value);
// The digit of fields 0-5, the bit of fields 6-13, 0 for other fields.
std::uint8_t PackedIndexGet(PackedIndex word, int field);
// n in 0..999999 as six digits, leading zeros blank (0 gives five blanks and
// the digit 0); any other n makes every digit 10. Flag bits are kept.
void PackedIndexFromInt(PackedIndex* word, std::int32_t n);
// -1 when field 5 is 10; else the sum of digit x 10^field over the digits
// that are not blank.
std::int32_t PackedIndexToInt(PackedIndex word);
// Six characters, field 5 first, a blank for a blank digit, then NUL;
// "######" when field 5 is invalid. text holds 7 bytes.
void PackedIndexToText(PackedIndex word, char* text);
