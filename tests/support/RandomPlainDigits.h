// Random plain numbers for the differential sweeps of the working form: a
// sign, a first digit 1-9 and fourteen more whose tail is now and then all
// nines or all zeros, where the roundings carry through nines and differences
// cancel. The caller draws the exponent after the digits, so each sweep keeps
// its own range.
#pragma once

#include <random>
#include <string>

namespace random_plain_digits {

// "-d.ddddddddddddd" (or without the sign), one of `patterns` patterns drawn
// (0 and those above 3 plain): from digit runsAfter + 1 on, the tail is nines
// in pattern 1 and zeros in pattern 2; with halfInPattern3 the fifteenth digit
// is a 5 in pattern 3, an exact half behind fourteen digits.
inline std::string MantissaText(std::mt19937& rng, int runsAfter, bool halfInPattern3 = false, int patterns = 4)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    std::string text = pick(0, 1) == 1 ? "-" : "";
    text += static_cast<char>('0' + pick(1, 9));
    text += '.';
    const int pattern = pick(0, patterns - 1);
    for (int k = 1; k < 15; ++k) {
        int d = pick(0, 9);
        if (pattern == 1 && k > runsAfter) d = 9;
        if (pattern == 2 && k > runsAfter) d = 0;
        if (halfInPattern3 && pattern == 3 && k == 14) d = 5;
        text += static_cast<char>('0' + d);
    }
    return text;
}

} // namespace random_plain_digits
