// The Med-Med line: the cut into three groups on a table of x lists, the
// frequency rules, the same list as x and y, and an exact line.
#include "../numbers/ListArrays.h"
#include "../numbers/RealCells.h"

#include "calcsys/stat/MedMedLine.h"

#include <string>
#include <vector>

namespace med_med_line_test {

namespace {

using Texts = std::vector<std::string>;

class MedMed : public HeapArraysTest {};

// Group sizes of sorted x values, or {-3} for Ma ERROR.
std::vector<int> Groups(const Texts& x, const std::vector<std::uint16_t>& counts = {})
{
    // The points must already be in ascending x order; nothing here sorts them.
    std::vector<oneside_bcd> cells;
    for (const std::string& t : x) cells.push_back(Num(t.c_str()));
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < x.size(); ++i) total += counts.empty() ? 1 : counts[i];
    // b1 and b2 are the indices just past the first and second group: 3 and 6 for nine distinct
    // points, giving {3, 3, 3}. The sizes count points even when frequencies are given. An error
    // comes back as one negative number, which cannot be mistaken for three sizes.
    int b1 = -1, b2 = -1;
    const int n = static_cast<int>(x.size());
    const int rc = MedMedBoundaries(cells.data(), counts.empty() ? nullptr : counts.data(), n, total, &b1, &b2);
    if (rc != 0) return {-rc};
    return {b1, b2 - b1, n - b2};
}

Texts Numbers(int from, int to)
{
    Texts out;
    for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
    return out;
}

TEST_F(MedMed, GroupsOfTheEdgeCases)
{
    struct Case {
        Texts x;
        std::vector<int> groups;
    };
    // One point over goes to the middle group, two go to the outer ones. In 1, 2, 3, 3, ... the
    // cut after three points would split the 3s, so the left group grows to 4 and the middle
    // shrinks to 2. A run of four 1s among six points leaves no valid cut.
    const Case cases[] = {
        {Numbers(1, 9), {3, 3, 3}},
        {Numbers(1, 10), {3, 4, 3}},
        {Numbers(1, 11), {4, 3, 4}},
        {{"1", "2", "3", "3", "4", "5", "6", "7", "8"}, {4, 2, 3}},
        {{"1", "1", "1", "1", "2", "3"}, {-3}},
        {{"4", "4", "4", "4", "4"}, {-3}},
        // 1/2 and 0.5 are one x value: the run stays in one group.
        {{"1a2", "0.5", "0.5", "1", "2", "3"}, {3, 1, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(Groups(c.x), c.groups) << c.x.size() << " " << c.x[0];
}

TEST_F(MedMed, CountsCutInUnitsOfFrequency)
{
    // N = 9 over five points: 2 + 1 | 3 | 1 + 2 ... counted in units.
    EXPECT_EQ(Groups({"1", "2", "3", "4", "5"}, {2, 1, 3, 1, 2}), (std::vector<int>{2, 1, 2}));
}

Texts Fit(const Texts& x, const Texts& y, const Texts& f = {})
{
    // An empty f means no frequency list at all and is passed as null.
    const complex_bcd X = HeapList(x), Y = HeapList(y);
    const complex_bcd F = f.empty() ? complex_bcd{} : HeapList(f);
    complex_bcd result{};
    const int ok = MedMedRegression(&X, &Y, f.empty() ? nullptr : &F, &result);
    Texts out;
    if (ok == 0) {
        out.push_back(Show(result.re));
    } else {
        out = Elements(result);
        // Only a successful fit is released here; after a failure the result is an error cell,
        // read for its text.
        ValueReleaseTemp(&result);
    }
    ValueReleaseTemp(&X);
    ValueReleaseTemp(&Y);
    if (!f.empty()) ValueReleaseTemp(&F);
    return out;
}

TEST_F(MedMed, ExactLineAndSummaryPoints)
{
    // y = 2x + 1. The groups 1-3, 4-6 and 7-9 have the medians (2, 5), (5, 11) and (8, 17), and
    // the slope is (17 - 5) / (8 - 2) = 2. The result holds slope and intercept, then the three
    // points as x, y pairs.
    Texts y;
    for (int i = 1; i <= 9; ++i) y.push_back(std::to_string(2 * i + 1));
    EXPECT_EQ(Fit(Numbers(1, 9), y), Expected({"2", "1", "2", "5", "5", "11", "8", "17"}));
}

TEST_F(MedMed, TheSameListAsXAndY)
{
    // The values are unsorted and contain a tie, so ordering the points by x must work when both
    // arguments are one list. Each summary point must then have equal coordinates, on the line y =
    // x.
    const complex_bcd X = HeapList({"3", "1", "4", "1", "5", "9", "2", "6"});
    complex_bcd result{};
    ASSERT_EQ(MedMedRegression(&X, &X, nullptr, &result), 1);
    const Texts out = Elements(result);
    EXPECT_EQ(out[0], Show("1"));
    EXPECT_EQ(out[1], Show("0"));
    for (int g = 0; g < 3; ++g) EXPECT_EQ(out[2 + 2 * g], out[3 + 2 * g]) << g;
    ValueReleaseTemp(&result);
    ValueReleaseTemp(&X);
}

TEST_F(MedMed, FrequencyRules)
{
    // The point with frequency 0 is left out before anything else.
    EXPECT_EQ(Fit({"1", "2", "3", "4"}, {"1", "9", "3", "4"}, {"2", "0", "1", "3"}),
              Fit({"1", "1", "3", "4", "4", "4"}, {"1", "1", "3", "4", "4", "4"}));
    // A frequency must be a whole number and not negative. A zero is allowed but drops its point,
    // so {0, 1, 1} leaves two points and fails just as the two-point lists do.
    EXPECT_EQ(Fit({"1", "2", "3"}, {"1", "2", "3"}, {"1.5", "1", "1"}), Texts{"ERR 3"});
    EXPECT_EQ(Fit({"1", "2", "3"}, {"1", "2", "3"}, {"-1", "1", "1"}), Texts{"ERR 3"});
    EXPECT_EQ(Fit({"1", "2", "3"}, {"1", "2", "3"}, {"0", "1", "1"}), Texts{"ERR 3"});
    EXPECT_EQ(Fit({"1", "2"}, {"1", "2"}), Texts{"ERR 3"});
    EXPECT_EQ(Fit({"1", "2", "3"}, {"1", "2"}), Texts{"ERR 9"});
    EXPECT_EQ(Fit({"1", "2", "3,1"}, {"1", "2", "3"}), Texts{"ERR 25"});
    // The same x run that has no valid cut in the groups table: the error must reach the caller of
    // the whole fit.
    EXPECT_EQ(Fit({"1", "1", "1", "1", "2", "3"}, {"1", "2", "3", "4", "5", "6"}), Texts{"ERR 3"});
}

} // namespace

} // namespace med_med_line_test
