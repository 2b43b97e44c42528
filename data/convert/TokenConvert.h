// Token texts between the calculator generations. A text is a run of one-byte tokens and two-byte
// tokens led by 0x7F, 0xF7 or 0xF9; generation-4 texts end with 0xFF, generation-5 and generation-7
// texts with 0. Every walk stays inside the text: a lead byte as the last byte is a one-byte token.
#pragma once
#include <vector>

#include "platform/Types.h"

// A generation-4 text of `length` bytes as a generation-5 text behind `prefix` zero bytes: the
// tokens 0x14-0x19, 0xF7 0xB2-0xBD and 0x7F 0x6A-0x6F become three bytes each (a two-byte token
// and a digit '1' to '6'); the last byte of the result is 0. The result holds length + growth +
// prefix bytes.
std::vector<BYTE> Token4To5Convert(const BYTE* text, int length, int prefix);

// A generation-5 text of `length` bytes, after its first `prefix` bytes, as a generation-4 text:
// 0xF9 0x1B, 0xF9 0x1C and 0xF9 0x1D followed by a digit '1' to '6' become one token; such a token
// without the digit is dropped; everything else is copied. The last byte written becomes 0xFF (an
// empty text gives the single byte 0xFF).
std::vector<BYTE> Token5To4Convert(const BYTE* data, int length, int prefix);

// Removes every two-byte token led by 0xF9; the text then ends with 0xFF (one is appended when the
// kept bytes do not end with it). A text without such a token is left as it is.
void TokenF9Remove(std::vector<BYTE>& text);

// Swaps the tokens 0x7F 0xA5 and 0x7F 0xA6 in place.
void TokenA5A6Swap(BYTE* text, int length);

// The code conversions into and out of generation 7 are KESConverter::To7CodeConvert and
// KESConverter::From7CodeConvert (KESConverter.h).

// The two-character colour code of a generation-4 graph function option: "OR" for colour 3, "GN"
// for 5 and 8, "BL" for any other.
const char* ColorCode4(int colour);
// The two-character selection code of a generation-4 graph function option: "SL" or "NS".
const char* SelectCode4(int selected);

// `length` without the trailing `fill` bytes of `field`; 0 for no field or a length below 1.
int PaddedLength(const BYTE* field, int length, BYTE fill);
