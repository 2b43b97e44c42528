// Helpers of the drawn sweeps of calculator codes through the text file (.cat): hex of bytes, where
// two byte strings first differ, and a drawn code record that over-weights the bytes text escaping
// and the readers treat apart.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>

#include "platform/Types.h"
#include "tests/support/OlderCalculator.h"

namespace code_sweep {

inline std::string Hex(const Bytes& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (BYTE b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
        text += ' ';
    }
    return text;
}

// Where two byte strings first differ, with the bytes around it; empty when equal.
inline std::string FirstDifference(const Bytes& got, const Bytes& want)
{
    if (got == want)
        return "";
    const auto at = std::size_t(std::mismatch(got.begin(), got.begin() + std::ptrdiff_t(std::min(got.size(), want.size())),
                                              want.begin()).first - got.begin());
    const auto around = [&](const Bytes& bytes) {
        const std::size_t from = at < 4 ? 0 : at - 4;
        return Hex(Bytes(bytes.begin() + std::ptrdiff_t(std::min(from, bytes.size())),
                         bytes.begin() + std::ptrdiff_t(std::min(at + 8, bytes.size()))));
    };
    return "at " + std::to_string(at) + ": got " + around(got) + "want " + around(want);
}

// A code record drawn over what a record may hold: its length log-uniform from 1 to 65535 (and
// both ends), its bytes uniform or from the codes that text escaping and the reader treat apart
// (line ends, NUL, the escape and quote, the leads of two-byte codes, the end byte), ended by the
// end byte most of the time.
inline Bytes DrawCodeRecord(std::mt19937& random, int index)
{
    static const BYTE kApart[] = {0x00, 0x0A, 0x0D, 0x09, '\\', '"', ' ', 0x7E, 0x7F, 0x80, 0xE5, 0xE6, 0xE7, 0xF7, 0xF9, 0xFE, 0xFF};
    std::size_t length;
    if (index < 4)
        length = index < 2 ? std::size_t(index + 1) : (index == 2 ? 65535 : 65534);
    else
        length = std::size_t(std::exp(std::uniform_real_distribution<double>(0, std::log(65535.0))(random)));
    length = std::max<std::size_t>(1, std::min<std::size_t>(65535, length));
    Bytes record(length);
    for (BYTE& b : record) {
        if (random() % 2 == 0)
            b = BYTE(random() & 0xFF);
        else
            b = kApart[random() % sizeof kApart];
    }
    if (random() % 4 != 0) {
        std::replace(record.begin(), record.end(), BYTE(0xFF), BYTE(0xFE));
        record.back() = 0xFF;
    }
    return record;
}

} // namespace code_sweep
