// What the tests of the system-variable handlers and their readers share: a
// fresh main memory, token cells by code, scratch result cells, and main
// memory filled up to a few bytes.
#pragma once

#include "../memory/McsMemoryTest.h"
#include "../numbers/RealCells.h"

#include <cstring>
#include <ostream>
#include <string>

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/McsItemApi.h"

namespace sysvar {

// The cell of a token: a one-byte token, or lead * 256 + second byte.
inline TokenCell Tok(unsigned code)
{
    if (code > 0xFF) return TokenCell{std::uint8_t(code >> 8), std::uint8_t(code & 0xFF)};
    return TokenCell{std::uint8_t(code), std::uint8_t(code)};
}

// A result cell whose 24 bytes the handler must overwrite.
inline complex_bcd ScratchValue()
{
    complex_bcd v;
    std::memset(&v, 0x5A, sizeof v);
    return v;
}

// A handler's answer and its result as text: "1 <hex of the real part>" with
// a zero imaginary part checked, or "0 ERR n".
struct Outcome {
    int answer;
    std::string shown;
    bool operator==(const Outcome&) const = default;
};

inline Outcome Real(const char* text) { return {1, Show(text)}; }
inline Outcome Error(unsigned code) { return {0, "ERR " + std::to_string(code)}; }

inline Outcome OutcomeOf(int answer, const complex_bcd& result)
{
    if (answer == 1 && ValueErrorCode(&result) == 0) {
        oneside_bcd zero;
        RealZero(&zero);
        if (std::memcmp(result.im.b, zero.b, sizeof zero.b) != 0) return {answer, Show(result.re) + " with imaginary"};
    }
    return {answer, Show(result.re)};
}

inline void PrintTo(const Outcome& o, std::ostream* os) { *os << o.answer << " " << o.shown; }

// Leaves only a few bytes of main memory free, so that no item can be made.
inline void FillMainMemory()
{
    std::uint32_t free = 0;
    McsMemoryInfo(nullptr, nullptr, &free);
    ASSERT_EQ(McsCreateByName("@APLWORK", "FILL", free - 20, nullptr), MCS_OK);
}

} // namespace sysvar
