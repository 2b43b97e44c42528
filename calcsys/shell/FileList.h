// The packed index word of a file-list row: a six-digit decimal number (a
// file or item size) and eight flag bits. The list itself comes with the rest
// of the shell.
//
// Fields 0-5 are 4-bit decimal digits (field 0 the units, in bits 0-3; 15 a
// blank leading position, 10 invalid); fields 6-13 are the flag bits 24-31
// (6 member, 7 folder, 8 marked, 11 and 12 program marks, 13 partial).
#pragma once

#include <cstdint>

using PackedIndex = std::uint32_t;

// Fields 0-5 take the low four bits of the value, fields 6-13 whether it is
// non-zero; writing field 8 (marked) also clears field 13 (partial); fields
// above 13 do nothing.
void PackedIndexSet(PackedIndex* word, int field, unsigned value);
// n in 0..999999 as six digits, leading zeros blank (0 gives five blanks and
// the digit 0); any other n makes every digit 10. Flag bits are kept.
void PackedIndexFromInt(PackedIndex* word, std::int32_t n);
// -1 when field 5 is 10; else the sum of digit x 10^field over the digits
// that are not blank.
std::int32_t PackedIndexToInt(PackedIndex word);
