// Replay of linear_range_vectors.txt (gen_linear_range_vectors.py): linear fits of data whose x and
// y lie anywhere in 1E-99 .. 9.99999999999999E99, at its exact ends too, against exact fractions.
// Each line records its outcome: the slope, intercept, r and r^2 shown with their 10 digits right
// (0 for a value below 1E-99), or Ma ERROR where the slope or the intercept is beyond the numbers.
#include "../numbers/ListArrays.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/LeastSquaresFits.h"
#include "tests/support/DecimalCellValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace linear_range_vector_test {

namespace {

std::vector<std::string> Split(const std::string& text, char by)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);) out.push_back(part);
    return out;
}

// "" when the fit keeps the line's outcome, else what is wrong.
std::string Check(const std::string& line)
{
    std::istringstream in(line);
    std::string kind, xs, ys, fs, arrow;
    in >> kind >> xs >> ys >> fs >> arrow;
    std::vector<std::string> want;
    for (std::string token; in >> token;) want.push_back(token);
    if (kind != "lin" || arrow != "->" || (want.size() != 4 && want != std::vector<std::string>{"beyond"}))
        return "malformed line";
    const complex_bcd x = HeapList(Split(xs, ',')), y = HeapList(Split(ys, ','));
    const bool weighted = fs != "-";
    const complex_bcd f = weighted ? HeapList(Split(fs, ',')) : complex_bcd{};
    complex_bcd result{};
    const int ok = LinearFit(&x, &y, weighted ? &f : nullptr, &result);
    std::string wrong;
    if (want.size() == 1) {
        if (ok) wrong = "a fit shown where a coefficient is beyond the numbers";
        else if (ValueErrorCode(&result) != 3) wrong = "error " + std::to_string(ValueErrorCode(&result));
    } else if (!ok) {
        wrong = "error " + std::to_string(ValueErrorCode(&result)) + " where the fit is in the numbers";
    } else {
        const int slots[4] = {0, 1, 5, 6};
        const oneside_bcd* values = reinterpret_cast<const oneside_bcd*>(HandleHeapBlock(RefCellHandle(&result.re)));
        for (int k = 0; k < 4 && wrong.empty(); ++k) {
            oneside_bcd cell = values[slots[k]];
            FractionToDecimal(&cell, &cell);
            const long double got = DecimalCellValue(cell), w = std::strtold(want[static_cast<std::size_t>(k)].c_str(), nullptr);
            const bool right = w == 0 ? got == 0 : std::fabs(got - w) <= 1e-10L * std::fabs(w);
            if (!right) {
                char text[160];
                std::snprintf(text, sizeof text, "element %d is %.15Lg, want %.15Lg", slots[k] + 1, got, w);
                wrong = text;
            }
        }
        ValueReleaseTemp(&result);
    }
    ValueReleaseTemp(&x);
    ValueReleaseTemp(&y);
    if (weighted) ValueReleaseTemp(&f);
    return wrong;
}

class LinearRangeVectors : public HeapArraysTest {};

} // namespace

// 400 fits: x and y each at a scale of their own over the whole range (a slope of 1E-150 shows as
// 0, one beyond the numbers as Ma ERROR), lines with noise and unrelated data, some with frequencies.
TEST_F(LinearRangeVectors, EveryFitOfTheWholeRangeIsRightToTenDigitsOrBeyondTheNumbers)
{
    std::ifstream file(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/linear_range_vectors.txt");
    ASSERT_TRUE(file.is_open());
    int lines = 0, wrong = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        ++lines;
        const std::string mismatch = Check(line);
        if (!mismatch.empty() && ++wrong <= 20) ADD_FAILURE() << line.substr(0, 300) << ": " << mismatch;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(lines, 400);
}

} // namespace linear_range_vector_test
