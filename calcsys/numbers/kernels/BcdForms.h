// Working forms of the decimal kernels.
//
// BcdUnpacked (12 bytes): fifteen BCD digits in bytes 0-7 (first digit in the
// low nibble of byte 0; the high nibble of byte 0 is 0 for an ordinary number
// and a class marker otherwise), two guard bytes 8-9, and the exponent word at
// bytes 10-11, stored low byte first.
//
// BcdExtended (14 bytes): twenty-three digits in bytes 0-11 and the exponent
// word at bytes 12-13, stored low byte first.
//
// Exponent word: bits 15-12 the sign code (0 positive below 1, 1 positive,
// 5 negative below 1, 6 negative), bits 11-0 three BCD exponent digits, a
// negative exponent e written as 1000 + e. Read as a four-digit BCD number the
// word is 1000 + e for a positive value and 6000 + e for a negative one; it is
// 0 for the value zero and holds the error number of an error form.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

#pragma pack(push, 1)
struct BcdUnpacked {
    std::uint8_t b[12];
};
struct BcdExtended {
    std::uint8_t b[14];
};
#pragma pack(pop)

static_assert(sizeof(BcdUnpacked) == 12, "BcdUnpacked must be 12 bytes");
static_assert(sizeof(BcdExtended) == 14, "BcdExtended must be 14 bytes");

// Byte offsets of the exponent words.
inline constexpr int kUnpackedWordOffset = 10;
inline constexpr int kExtendedWordOffset = 12;

// Class markers in the high nibble of byte 0.
inline constexpr std::uint8_t kMarkOverflow = 0x40;     // overflow, sign in the word
inline constexpr std::uint8_t kMarkDivideByZero = 0x80; // division by zero, domain errors
inline constexpr std::uint8_t kMarkError = 0xF0;        // error form

inline std::uint16_t LoadWordLE(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline void StoreWordLE(std::uint8_t* p, std::uint16_t w)
{
    p[0] = static_cast<std::uint8_t>(w & 0xFF);
    p[1] = static_cast<std::uint8_t>(w >> 8);
}

inline std::uint16_t ExponentWord(const BcdUnpacked& v) { return LoadWordLE(v.b + kUnpackedWordOffset); }
inline std::uint16_t ExponentWord(const BcdExtended& v) { return LoadWordLE(v.b + kExtendedWordOffset); }
inline void SetExponentWord(BcdUnpacked& v, std::uint16_t w) { StoreWordLE(v.b + kUnpackedWordOffset, w); }
inline void SetExponentWord(BcdExtended& v, std::uint16_t w) { StoreWordLE(v.b + kExtendedWordOffset, w); }

// Fills a working or extended form: the given digit bytes from byte 0 on, zero
// after them, and the exponent word. Returns the form.
template <typename Form>
Form* WriteForm(Form* out, std::initializer_list<std::uint8_t> digits, std::uint16_t word)
{
    std::memset(out->b, 0, sizeof out->b);
    int i = 0;
    for (std::uint8_t d : digits) out->b[i++] = d;
    SetExponentWord(*out, word);
    return out;
}

// Eight packed BCD digits (most significant in bits 31-28) as their value,
// each nibble counted at its face value in its place (a nibble 0xA in the
// units place adds 10).
inline std::uint32_t BcdToBin8(std::uint32_t x)
{
    x = (x & 0x0F0F0F0FU) + ((x >> 4) & 0x0F0F0F0FU) * 10U;
    x = (x & 0x00FF00FFU) + ((x >> 8) & 0x00FF00FFU) * 100U;
    return (x & 0x0000FFFFU) + (x >> 16) * 10000U;
}

// v < 10^8 as eight packed BCD digits. Lanes: the two four-digit halves in
// 32 bits each, split into hundreds and the rest (16 bits each), then each
// value below 100 made a BCD byte as v + 6 (v / 10), and the bytes gathered.
inline std::uint32_t BinToBcd8(std::uint32_t v)
{
    std::uint64_t x = (std::uint64_t(v / 10000U) << 32) | (v % 10000U);
    const std::uint64_t q = ((x * 5243U) >> 19) & 0x0000007F0000007FULL; // /100 in each 32-bit lane
    x += q * (65536U - 100U);                                               // q to bit 16, x - 100 q stays
    const std::uint64_t t = ((x * 103U) >> 10) & 0x000F000F000F000FULL;    // /10 in each 16-bit lane
    x += t * 6U;
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFULL;
    return static_cast<std::uint32_t>(x | (x >> 16));
}
