// Numbers whose digits 12 to 15 (of the fifteen) are 0000 to 0009 or 9991 to
// 9999: the ones the run line cleans of rounding noise, which an input
// screen must keep as typed. With the keys that type each.
#pragma once

#include <string>
#include <vector>

namespace noise_digit_texts {

// Both patterns at both ends of each, over the whole exponent range, signs
// and the level-like values just below 1.
inline const std::vector<std::string>& Texts()
{
    static const std::vector<std::string> texts = {
        "1000000000000.01",     "1.23456789010003",     "2.09999999999999E-36", "9.87654321099991E-40",
        "0.999999999999991",    "0.999999999999999",    "-5.55555555559999E77", "3.00000000000009E99",
        "1.00000000000001E-99", "-7.77777777770005",    "0.500000000000004",    "9.99999999999999E99",
    };
    return texts;
}

// The keys that type a number such as "-1.5E-20".
inline std::string KeysOf(const std::string& text)
{
    std::string keys;
    for (char ch : text) {
        const std::string key = ch == '-' ? "NEG" : ch == 'E' ? "EXP" : std::string(1, ch);
        keys += (keys.empty() ? "" : " ") + key;
    }
    return keys;
}

} // namespace noise_digit_texts
