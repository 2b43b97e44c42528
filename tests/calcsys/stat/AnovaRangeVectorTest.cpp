// Replay of anova_range_vectors.txt (gen_anova_range_vectors.py): one-factor analyses of variance
// of data anywhere in 1E-99 .. 9.99999999999999E99, at its exact ends too, and of data whose spread
// lies far below the values, against exact fractions. Each line records its outcome: F, p and the
// sums and mean squares shown with their 10 digits right (0 for a value below 1E-99), or Ma ERROR
// where a sum of squares is beyond the numbers.
#include "../memory/McsMemoryTest.h"
#include "../numbers/RealCells.h"
#include "calcsys/stat/Anova.h"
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

// "" when the analysis keeps the line's outcome, else what is wrong.
std::string Check(const std::string& line)
{
    std::istringstream in(line);
    std::string kind, factor, values, arrow;
    in >> kind >> factor >> values >> arrow;
    std::vector<std::string> want;
    for (std::string token; in >> token;) want.push_back(token);
    if (kind != "anova" || arrow != "->" || (want.size() != 6 && want != std::vector<std::string>{"beyond"}))
        return "malformed line";
    if (!FillList(1, Split(factor, ',')) || !FillList(2, Split(values, ','))) return "lists not made";
    OneWayAnovaRecord r;
    std::memset(&r, 0, sizeof r);
    r.factorList = 1;
    r.dependentList = 2;
    const int rc = OneWayAnova(&r);
    if (want.size() == 1)
        return rc == kMathError ? "" : "result " + std::to_string(rc) + " where a sum of squares is beyond the numbers";
    if (rc != 0) return "error " + std::to_string(rc) + " where the table is in the numbers";
    const oneside_bcd* got[6] = {&r.factor.f, &r.factor.p, &r.factor.ss, &r.factor.ms, &r.error.ss, &r.error.ms};
    const char* names[6] = {"F", "p", "SS", "MS", "SSe", "MSe"};
    for (int k = 0; k < 6; ++k) {
        const long double g = DecimalCellValue(*got[k]), w = std::strtold(want[static_cast<std::size_t>(k)].c_str(), nullptr);
        const bool right = w == 0 ? g == 0 : std::fabs(g - w) <= 1e-10L * std::fabs(w);
        if (!right) {
            char text[160];
            std::snprintf(text, sizeof text, "%s is %.15Lg, want %.15Lg", names[k], g, w);
            return text;
        }
    }
    return "";
}

class AnovaRangeVectors : public McsMemoryTest {};

} // namespace

// 400 analyses: data at scales over the whole range (sums of squares below 1E-99 show as 0, those
// beyond the numbers as Ma ERROR) and data whose deviations lie 1E-1 .. 1E-14 below the values.
TEST_F(AnovaRangeVectors, EveryOneFactorTableOfTheWholeRangeIsRightToTenDigitsOrBeyondTheNumbers)
{
    std::ifstream file(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/anova_range_vectors.txt");
    ASSERT_TRUE(file.is_open());
    int lines = 0, wrong = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        ++lines;
        const std::string mismatch = Check(line);
        if (!mismatch.empty() && ++wrong <= 30) ADD_FAILURE() << line.substr(0, 2000) << ": " << mismatch;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(lines, 400);
}

} // namespace anova_range_vector_test
