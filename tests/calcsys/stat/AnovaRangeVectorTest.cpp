// Replay of anova_range_vectors.txt (gen_anova_range_vectors.py) and anova_two_way_range_vectors.txt
// (gen_anova_two_way_range_vectors.py): one- and two-factor analyses of variance of data anywhere in
// 1E-99 .. 9.99999999999999E99, at its exact ends too, and of data whose spread lies far below the
// values, against exact fractions. Each line records its outcome: F, p and the sums and mean squares
// shown with their 10 digits right (0 for a value below 1E-99), or Ma ERROR where a sum of squares is
// beyond the numbers.
#include "../memory/McsMemoryTest.h"
#include "../numbers/RealCells.h"
#include "calcsys/stat/Anova.h"
#include "calcsys/stat/AnovaTwoWay.h"
#include "calcsys/stat/StatTestAccess.h"
#include "tests/support/DecimalCellValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace anova_range_vector_test {

namespace {

constexpr int kMathError = 3;

std::vector<std::string> Split(const std::string& text, char by)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);) out.push_back(part);
    return out;
}

bool FillList(int n, const std::vector<std::string>& cells)
{
    if (StatListCreate(n, static_cast<int>(cells.size())) != 0) return false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const oneside_bcd v = Num(cells[i].c_str());
        if (StatListSet(n, static_cast<int>(i) + 1, &v) != 0) return false;
    }
    return true;
}

// The value as the display shows it: rounded to 10 digits.
std::string TenDigits(long double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.9Le", v);
    return text;
}

// "" when each value is right to 10 digits (0 where the reference is 0), else what is wrong. Right:
// within 1E-10 of the reference, or, where tenDigitsShown, its 10 digits shown those of the
// reference.
std::string Compare(const std::vector<const oneside_bcd*>& got, const std::vector<std::string>& want,
                    bool tenDigitsShown)
{
    for (std::size_t k = 0; k < got.size(); ++k) {
        const long double g = DecimalCellValue(*got[k]), w = std::strtold(want[k].c_str(), nullptr);
        const bool shown = tenDigitsShown && TenDigits(g) == TenDigits(w);
        const bool right = w == 0 ? g == 0 : shown || std::fabs(g - w) <= 1e-10L * std::fabs(w);
        if (!right) {
            char text[160];
            std::snprintf(text, sizeof text, "value %zu is %.15Lg, want %.15Lg", k + 1, g, w);
            return text;
        }
    }
    return "";
}

// "" when the analysis keeps the line's outcome, else what is wrong.
std::string Check(const std::string& line)
{
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    const bool twoWay = kind == "anova2";
    std::vector<std::string> lists(twoWay ? 3 : 2);
    for (std::string& list : lists) in >> list;
    std::string arrow;
    in >> arrow;
    std::vector<std::string> want;
    for (std::string token; in >> token;) want.push_back(token);
    const std::size_t values = twoWay ? 14 : 6;
    if ((kind != "anova" && !twoWay) || arrow != "->" ||
        (want.size() != values && want != std::vector<std::string>{"beyond"}))
        return "malformed line";
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (!FillList(static_cast<int>(i) + 1, Split(lists[i], ','))) return "lists not made";
    OneWayAnovaRecord one;
    TwoWayAnovaRecord two;
    std::memset(&one, 0, sizeof one);
    std::memset(&two, 0, sizeof two);
    one.factorList = 1;
    one.dependentList = 2;
    two.aList = 1;
    two.bList = 2;
    two.dependentList = 3;
    const int rc = twoWay ? TwoWayAnova(&two) : OneWayAnova(&one);
    if (want.size() == 1)
        return rc == kMathError ? "" : "result " + std::to_string(rc) + " where a sum of squares is beyond the numbers";
    if (rc != 0) return "error " + std::to_string(rc) + " where the table is in the numbers";
    if (!twoWay)
        return Compare({&one.factor.f, &one.factor.p, &one.factor.ss, &one.factor.ms, &one.error.ss, &one.error.ms}, want, false);
    return Compare({&two.a.f, &two.a.p, &two.a.ss, &two.a.ms, &two.b.f, &two.b.p, &two.b.ss, &two.b.ms, &two.ab.f,
                    &two.ab.p, &two.ab.ss, &two.ab.ms, &two.error.ss, &two.error.ms},
                   want, true);
}

// The count of lines of the file, and of those whose outcome the analysis does not keep (each
// reported, the first 30).
std::pair<int, int> Replay(const char* name)
{
    std::ifstream file(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/" + name);
    EXPECT_TRUE(file.is_open()) << name;
    int lines = 0, wrong = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        ++lines;
        const std::string mismatch = Check(line);
        if (!mismatch.empty() && ++wrong <= 30) ADD_FAILURE() << line.substr(0, 2000) << ": " << mismatch;
    }
    return {lines, wrong};
}

class AnovaRangeVectors : public McsMemoryTest {};

} // namespace

// 400 analyses: data at scales over the whole range (sums of squares below 1E-99 show as 0, those
// beyond the numbers as Ma ERROR) and data whose deviations lie 1E-1 .. 1E-14 below the values.
TEST_F(AnovaRangeVectors, EveryOneFactorTableOfTheWholeRangeIsRightToTenDigitsOrBeyondTheNumbers)
{
    const auto [lines, wrong] = Replay("anova_range_vectors.txt");
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(lines, 400);
}

// 200 two-factor layouts of 2 or 3 levels each, every cell with one to three values, drawn alike.
// Each row's sum of squares is the difference of the residual sums of squares of two 15-digit
// least-squares fits: where it is small against them, its F keeps 10 digits shown but not always
// 1E-10 (F of A in one line, 4.48675890858911E-4 for 4.48675890907319E-4).
TEST_F(AnovaRangeVectors, EveryTwoFactorTableOfTheWholeRangeIsRightToTenDigitsOrBeyondTheNumbers)
{
    const auto [lines, wrong] = Replay("anova_two_way_range_vectors.txt");
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(lines, 200);
}

} // namespace anova_range_vector_test
