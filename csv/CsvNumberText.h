// The field text the CSV writer gives a value cell (its first nine bytes): "-1.25E01" for reals,
// "=1+2/3" / "=-1-2/3" / "=2/3" / "=-2/3" for exact fractions, empty for anything else.
#pragma once
#include <cstdint>
#include <string>

std::string OBCD2CStr(const std::uint8_t* cell);
std::string OBCDReal2CStr(const std::uint8_t* cell);
std::string OBCDRational2CStr(const std::uint8_t* cell);
// Nibbles first to last as digit characters; false when the range is empty or a nibble is above 9.
bool OBCDDec(const std::uint8_t* cell, int first, int last, std::string& digits);
