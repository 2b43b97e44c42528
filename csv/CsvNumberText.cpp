/*
 * Turns the packed nibbles of a value cell into the decimal or fraction text of a CSV field.
 * OBCD2CStr checks the sign nibble, then picks the fraction or the real formatter by nibble 1. The
 * functions share no state, and a nibble that does not fit gives an empty string instead of
 * partial text.
 */
#include "csv/CsvNumberText.h"

#include <vector>

#include "csv/CsvCells.h"

namespace {
// Codes 5 and 6 mark a negative value; 0 and 5 mark a negative exponent of a real.
bool IsSignCode(int code)
{
    return code == 0 || code == 1 || code == 5 || code == 6;
}
} // namespace

bool OBCDDec(const std::uint8_t* cell, int first, int last, std::string& digits)
{
    digits.clear();
    if (first > last)
        return false;
    for (int n = first; n <= last; ++n) {
        const int nibble = NthOBCD(cell, n);
        if (nibble > 9)
            return false;
        digits += static_cast<char>('0' + nibble);
    }
    return true;
}

std::string OBCDReal2CStr(const std::uint8_t* cell)
{
    const int sign = NthOBCD(cell, 0);
    const int tens = NthOBCD(cell, 1), units = NthOBCD(cell, 2);
    std::string lead, rest;
    if (tens > 9 || units > 9 || !OBCDDec(cell, 3, 3, lead) || !OBCDDec(cell, 4, 17, rest))
        return {};
    while (!rest.empty() && rest.back() == '0')
        rest.pop_back();
    std::string text = (sign == 5 || sign == 6) ? "-" : "";
    text += lead;
    if (!rest.empty())
        text += "." + rest;
    if (tens == 0 && units == 0)
        return text;
    int exponent = tens * 10 + units;
    const bool negative = sign == 0 || sign == 5;
    // A negative exponent is held as 100 minus its size: sign 0 with 98 gives 2, written E-02.
    if (negative)
        exponent = 100 - exponent;
    text += negative ? "E-" : "E";
    text += static_cast<char>('0' + exponent / 10 % 10);
    text += static_cast<char>('0' + exponent % 10);
    return text;
}

std::string OBCDRational2CStr(const std::uint8_t* cell)
{
    const int sign = NthOBCD(cell, 0);
    if (sign != 1 && sign != 6)
        return {};
    const int length = NthOBCD(cell, 2);
    if (length > 9)
        return {};
    std::vector<std::string> runs(1);
    // The length nibble is one less than the nibbles read: 4 covers nibbles 3 to 7, so 1 A 2 A 3
    // splits at each A into three runs.
    for (int n = 3; n <= length + 3; ++n) {
        const int nibble = NthOBCD(cell, n);
        if (nibble == 0xA)
            runs.emplace_back();
        else if (nibble > 9)
            return {};
        else
            runs.back() += static_cast<char>('0' + nibble);
    }
    if (runs.size() < 2 || runs.size() > 3)
        return {};
    for (const std::string& run : runs)
        if (run.empty())
            return {};
    const bool minus = sign == 6;
    if (runs.size() == 2)
        return (minus ? "=-" : "=") + runs[0] + "/" + runs[1];
    // The minus is repeated before the fraction, as =-1+2/3 would be another value.
    return (minus ? "=-" : "=") + runs[0] + (minus ? "-" : "+") + runs[1] + "/" + runs[2];
}

std::string OBCD2CStr(const std::uint8_t* cell)
{
    const int sign = NthOBCD(cell, 0);
    if (!IsSignCode(sign))
        return {};
    return NthOBCD(cell, 1) == 0xA ? OBCDRational2CStr(cell) : OBCDReal2CStr(cell);
}
