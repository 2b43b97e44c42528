// The "poly" lines of cubic_root_vectors.txt (gen_cubic_root_vectors.py):
// quadratics and cubics A0 x^n + ... with coefficients anywhere in the number
// range, and every root they have, or "beyond" where a root is outside the
// numbers. The rule each line checks: every root shown is right to 10
// significant digits (a complex one in its size), or an error is shown
// instead; a root below 1E-99 shows as 0, as any result below the numbers
// does. Where no root is above the range, they are shown; only where a root
// below the numbers would count with another 0 as one root may it be an error.
#pragma once

#include "../VectorFile.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace range_sweep {

using Root = std::complex<long double>;

struct RangeLine {
    std::vector<std::string> coefficients; // A0 first
    bool beyond = false;
    std::vector<Root> roots;
};

// False for a malformed line.
inline bool ParseRangeLine(const VectorLine& l, RangeLine* out)
{
    std::size_t arrow = 1;
    while (arrow < l.count && l.t[arrow] != "->") ++arrow;
    if (arrow != 4 && arrow != 5) return false;
    const std::size_t degree = arrow - 2;
    for (std::size_t k = 1; k < arrow; ++k) out->coefficients.emplace_back(l.t[k]);
    if (l.count == arrow + 2 && l.t[arrow + 1] == "beyond") {
        out->beyond = true;
        return true;
    }
    if (l.count != arrow + 1 + 2 * degree) return false;
    for (std::size_t k = 0; k < degree; ++k) {
        const long double re = std::strtold(std::string(l.t[arrow + 1 + 2 * k]).c_str(), nullptr);
        const long double im = std::strtold(std::string(l.t[arrow + 2 + 2 * k]).c_str(), nullptr);
        out->roots.emplace_back(re, im);
    }
    return true;
}

inline bool IsMonic(const RangeLine& l) { return std::strtold(l.coefficients[0].c_str(), nullptr) == 1.0L; }

// "" when what was shown keeps the rule, else what is wrong. shown is empty
// where an error was shown.
// Below the smallest number: shown as 0.
inline bool BelowTheNumbers(const Root& w) { return std::abs(w) < 1e-99L; }

inline std::string JudgeRoots(const RangeLine& want, bool error, std::vector<Root> shown)
{
    if (want.beyond) return error ? "" : "roots shown where one is beyond the numbers";
    const auto zeros = std::count_if(want.roots.begin(), want.roots.end(), BelowTheNumbers);
    const bool packed = std::any_of(want.roots.begin(), want.roots.end(),
                                    [](const Root& w) { return w != Root{} && BelowTheNumbers(w); });
    if (error) return zeros > 1 && packed ? "" : "an error where no root is above the range";
    if (shown.size() != want.roots.size()) return std::to_string(shown.size()) + " roots shown";
    for (const Root& w : want.roots) {
        const auto nearest = std::min_element(shown.begin(), shown.end(), [&](const Root& x, const Root& y) {
            return std::abs(x - w) < std::abs(y - w);
        });
        const long double off = BelowTheNumbers(w) ? (*nearest == Root{} ? 0.0L : 1.0L)
                                                   : std::abs(*nearest - w) / std::abs(w);
        if (!(off <= 1e-10L)) {
            char text[160];
            std::snprintf(text, sizeof text, "root %.15Lg%+.15Lgi shown as %.15Lg%+.15Lgi, relative error %.2Lg",
                          w.real(), w.imag(), nearest->real(), nearest->imag(), off);
            return text;
        }
        shown.erase(nearest);
    }
    return "";
}

} // namespace range_sweep
