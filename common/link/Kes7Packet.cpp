/*
 * Converts packet bodies between plain and wire form and reads and writes fixed-width hexadecimal
 * fields, next to two small lookup tables. Kes7EscapedLength applies the same test as
 * EscapeControlBytes, so a sender can size the escaped body before building it. The functions keep
 * no state and can be called in any order.
 */
#include "common/link/Kes7Packet.h"

#include <cstring>

namespace {
constexpr BYTE kEscape = 0x5C;  // '\'
constexpr BYTE kControlLimit = 0x20;
constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}
} // namespace

const tagKES7_BITMAP_TYPE Kes7BitmapTypes[] = {
    {"TYP01", 1024, 16, 64},  // one bit per pixel, 128 by 64
    {"", 0, 0, 0},
};

const tagKES7_COMMAND_ANSWER Kes7CommandAnswers[KES7_COMMAND_ANSWER_ROWS] = {
    {"29", "25"},
    {"49", "45"},
    {"33", "32"},
};

int FindKes7CommandAnswer(const char* code)
{
    if (!code)
        return -1;
    for (int row = 0; row < KES7_COMMAND_ANSWER_ROWS; ++row) {
        // Exactly two characters are compared, so `code` may point into a packet without a
        // terminator, but both bytes must be readable.
        if (std::memcmp(Kes7CommandAnswers[row].szCommand, code, 2) == 0)
            return row;
    }
    return -1;
}

void EscapeControlBytes(const unsigned char* source, WORD length, unsigned char* destination,
                        WORD& outLength)
{
    unsigned out = 0;
    for (unsigned i = 0; i < length; ++i) {
        const BYTE byte = source[i];
        if (byte < kControlLimit) {
            destination[out++] = kEscape;
            // 0x0A goes out as 0x5C 0x2A. The shifted byte lies between 0x20 and 0x3F, so the
            // receiver cannot take it for a doubled 0x5C.
            destination[out++] = BYTE(byte + kControlLimit);
        } else if (byte == kEscape) {
            destination[out++] = kEscape;
            destination[out++] = kEscape;
        } else {
            destination[out++] = byte;
        }
    }
    outLength = WORD(out);
}

void UnescapeControlBytes(const unsigned char* source, unsigned char* destination, WORD length,
                          WORD& outLength)
{
    unsigned in = 0;
    unsigned out = 0;
    while (in < length) {
        BYTE byte = source[in++];
        // Each round reads at least as many bytes as it writes, so `out` never passes `in` and the
        // work can be done in place.
        if (byte == kEscape && in < length) {
            byte = source[in++];
            if (byte != kEscape)
                byte = BYTE(byte - kControlLimit);
        }
        destination[out++] = byte;
    }
    outLength = WORD(out);
}

std::size_t Kes7EscapedLength(const unsigned char* source, std::size_t length)
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < length; ++i)
        out += (source[i] < kControlLimit || source[i] == kEscape) ? 2 : 1;
    return out;
}

unsigned Kes7HexValue(const char* digits, unsigned count)
{
    unsigned value = 0;
    for (unsigned i = 0; i < count; ++i) {
        const int digit = HexDigitValue(digits[i]);
        if (digit < 0)
            break;
        value = value * 16 + unsigned(digit);
    }
    return value;
}

void Kes7PutHex(char* destination, unsigned value, unsigned count)
{
    for (unsigned i = count; i > 0; --i) {
        // Filled from the right: 0x1A3 with a count of 4 stores '3', 'A', '1', '0' and reads
        // "01A3".
        destination[i - 1] = kHexDigits[value & 0x0F];
        value >>= 4;
    }
}
