// Replay of anova_range_vectors.txt (gen_anova_range_vectors.py), anova_two_way_range_vectors.txt
// (gen_anova_two_way_range_vectors.py) and anova_two_way_cancel_vectors.txt
// (gen_anova_two_way_cancel_vectors.py): one- and two-factor analyses of variance of data anywhere in
// 1E-99 .. 9.99999999999999E99, at its exact ends too, of data whose spread lies far below the
// values, and of nearly additive data whose sums of squares lie far below the values and the effects,
// against exact fractions. Each line records its outcome: F, p and the sums and mean squares each
// within 1E-10 of the reference (0 for a value below 1E-99), or Ma ERROR where a sum of squares is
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
#include <map>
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

// "" when each value is within 1E-10 of the reference (0 where the reference is 0), else what is wrong.
std::string Compare(const std::vector<const oneside_bcd*>& got, const std::vector<std::string>& want)
{
    for (std::size_t k = 0; k < got.size(); ++k) {
        const long double g = DecimalCellValue(*got[k]), w = std::strtold(want[k].c_str(), nullptr);
        const bool right = w == 0 ? g == 0 : std::fabs(g - w) <= 1e-10L * std::fabs(w);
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
    if (!want.empty() && (want.back() == "shown" || want.back() == "wrong" || want.back() == "error"))
        want.pop_back(); // the outcome before the sums of squares were exact
    const bool onePerCell = twoWay && want.size() == 10;
    const std::size_t values = twoWay ? (onePerCell ? 10 : 14) : 6;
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
        return Compare({&one.factor.f, &one.factor.p, &one.factor.ss, &one.factor.ms, &one.error.ss, &one.error.ms},
                       want);
    if (onePerCell)
        return Compare({&two.a.f, &two.a.p, &two.a.ss, &two.a.ms, &two.b.f, &two.b.p, &two.b.ss, &two.b.ms,
                        &two.error.ss, &two.error.ms},
                       want);
    return Compare({&two.a.f, &two.a.p, &two.a.ss, &two.a.ms, &two.b.f, &two.b.p, &two.b.ss, &two.b.ms, &two.ab.f,
                    &two.ab.p, &two.ab.ss, &two.ab.ms, &two.error.ss, &two.error.ms},
                   want);
}

// The outcome of a line as its check found it: shown (the line's rule kept), error (an error where
// the table is in the numbers) or wrong (a value off).
const char* Outcome(const std::string& mismatch)
{
    return mismatch.empty() ? "shown" : mismatch.rfind("error ", 0) == 0 ? "error" : "wrong";
}

// The outcome a line records (its last word), or "" where it records none.
std::string Recorded(const std::string& line)
{
    const std::size_t blank = line.find_last_of(' ');
    const std::string last = blank == std::string::npos ? "" : line.substr(blank + 1);
    return last == "shown" || last == "wrong" || last == "error" ? last : "";
}

struct Counts {
    int lines = 0, wrong = 0;
    std::map<std::string, int> recorded, now; // by outcome
};

// The count of lines of the file, and of those whose outcome the analysis does not keep (each
// reported, the first 30). With KES_ANOVA_OUTCOMES set each line's outcome is written out as
// "outcome LINE WORD", for the generator to record.
Counts Replay(const char* name)
{
    std::ifstream file(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/" + name);
    EXPECT_TRUE(file.is_open()) << name;
    const bool report = std::getenv("KES_ANOVA_OUTCOMES") != nullptr;
    Counts counts;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        ++counts.lines;
        const std::string mismatch = Check(line);
        ++counts.now[Outcome(mismatch)];
        if (const std::string was = Recorded(line); !was.empty()) ++counts.recorded[was];
        if (report) std::printf("outcome %d %s\n", counts.lines, Outcome(mismatch));
        if (!mismatch.empty() && ++counts.wrong <= 30) ADD_FAILURE() << line.substr(0, 2000) << ": " << mismatch;
    }
    return counts;
}

class AnovaRangeVectors : public McsMemoryTest {};

} // namespace

// 400 analyses: data at scales over the whole range (sums of squares below 1E-99 show as 0, those
// beyond the numbers as Ma ERROR) and data whose deviations lie 1E-1 .. 1E-14 below the values.
TEST_F(AnovaRangeVectors, EveryOneFactorTableOfTheWholeRangeIsRightToTenDigitsOrBeyondTheNumbers)
{
    const Counts counts = Replay("anova_range_vectors.txt");
    EXPECT_EQ(counts.wrong, 0);
    EXPECT_GE(counts.lines, 400);
}

// 200 two-factor layouts of 2 or 3 levels each, every cell with one to three values, drawn alike.
// A row's sum of squares as the difference of the residual sums of squares of two 15-digit fits
// lost digits where it is small against them: F of A in one line was 4.48675890858911E-4 for
// 4.48675890907319E-4, off by 1.1E-10.
TEST_F(AnovaRangeVectors, EveryTwoFactorTableOfTheWholeRangeIsRightToTenDigitsOrBeyondTheNumbers)
{
    const Counts counts = Replay("anova_two_way_range_vectors.txt");
    EXPECT_EQ(counts.wrong, 0);
    EXPECT_GE(counts.lines, 200);
}

// 300 layouts of 2 to 6 levels each (one value a cell, as many in every cell, or 1 to 3), of values
// near an additive model at every scale of the range: the sums of squares lie far below the residual
// sums of squares of the fits and below the values. Each line records the outcome the 15-digit fits
// gave; every line now keeps its rule, those that were wrong or an error too.
TEST_F(AnovaRangeVectors, EveryCancellingTwoFactorTableIsRightToTenDigitsOrBeyondTheNumbers)
{
    Counts counts = Replay("anova_two_way_cancel_vectors.txt");
    EXPECT_EQ(counts.wrong, 0);
    EXPECT_GE(counts.lines, 300);
    EXPECT_GT(counts.recorded["wrong"], 0) << "the file holds lines the 15-digit fits showed wrong";
    std::printf("before: %d shown, %d wrong, %d error; now: %d shown, %d wrong, %d error\n", counts.recorded["shown"],
                counts.recorded["wrong"], counts.recorded["error"], counts.now["shown"], counts.now["wrong"],
                counts.now["error"]);
}

} // namespace anova_range_vector_test
