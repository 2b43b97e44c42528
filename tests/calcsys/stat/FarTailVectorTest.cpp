// Replay of far_tail_vectors.txt (gen_far_tail_vectors.py, mpmath at 50
// digits): the 1-Sample t interval far out in the tail (levels 0.9999 to
// 0.9999999999, n 5 to 31), and the Student-t and chi-square C.D. of far
// tails, each right to 10 significant digits.
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/TDistributions.h"
#include "calcsys/stat/TestIntervals.h"
#include "calcsys/stat/TestRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace far_tail_vector_test {

namespace {

oneside_bcd Num(const std::string& text)
{
    oneside_bcd c;
    RealZero(&c);
    return *TextToValue(text.c_str(), &c);
}

// The value of a decimal cell (sign code, two exponent digits, 15 mantissa
// digits); NaN for any other form.
long double Value(const oneside_bcd& c)
{
    const int code = c.b[0] >> 4;
    if (code != 0 && code != 1 && code != 5 && code != 6) return NAN;
    const int exponent = ((c.b[0] & 0x0F) * 10 + (c.b[1] >> 4)) - ((code == 0 || code == 5) ? 100 : 0);
    long double mantissa = c.b[1] & 0x0F;
    for (int i = 2; i <= 8; ++i) mantissa = (mantissa * 10 + (c.b[i] >> 4)) * 10 + (c.b[i] & 0x0F);
    const long double v = mantissa * std::pow(10.0L, exponent - 14);
    return code >= 5 ? -v : v;
}

std::string Off(long double got, long double want)
{
    const long double error = std::fabs(got - want) / std::fabs(want);
    if (error <= 1e-10L) return "";
    char text[96];
    std::snprintf(text, sizeof text, "%.15Lg, relative error %.2Lg", got, error);
    return text;
}

// x-bar 0 and sx 1: Right is t / sqrt(n), Left its negative.
std::string Interval(const std::vector<std::string>& t)
{
    OneSampleTIntervalRecord r{};
    r.level = Num(t[1]);
    r.mean = Num("0");
    r.sx = Num("1");
    r.n = Num(t[2]);
    const int rc = OneSampleTInterval(0, &r);
    if (rc != 0) return "gives error " + std::to_string(rc);
    const long double right = std::strtold(t[4].c_str(), nullptr) / std::sqrt(std::strtold(t[2].c_str(), nullptr));
    const std::string r1 = Off(Value(r.outRight), right);
    if (!r1.empty()) return "Right " + r1;
    const std::string l1 = Off(Value(r.outLeft), -right);
    return l1.empty() ? "" : "Left " + l1;
}

std::string Probability(const std::vector<std::string>& t)
{
    TDistRecord r{};
    r.c1 = Num(t[1]);
    r.c2 = Num(t[2]);
    const bool student = t[0] == "tcd";
    (student ? r.c4 : r.c3) = Num(t[3]);
    const int rc = student ? StudentTCd(0, &r) : ChiSquareCd(0, &r);
    if (rc != 0) return "gives error " + std::to_string(rc);
    return Off(Value(student ? r.c6 : r.c5), std::strtold(t[5].c_str(), nullptr));
}

} // namespace

// The reported cases, read as numbers: the interval at 0.9999 with n 11 gave
// Ma ERROR, the two t tails and the chi-square tail 0.
TEST(FarTailVectors, TheReportedCasesHaveTheirDigits)
{
    EXPECT_EQ(Interval({"tinterval", "0.9999", "11", "->", "6.2110508912906630134"}), "");
    EXPECT_EQ(Probability({"tcd", "-1E99", "-10.97", "40", "->", "6.2577778337601283804e-14"}), "");
    EXPECT_EQ(Probability({"tcd", "15", "1E99", "30", "->", "8.7666482787424240046e-16"}), "");
    EXPECT_EQ(Probability({"chicd", "100", "1E99", "1", "->", "1.5239706048321052132e-23"}), "");
}

// From 10 degrees of freedom on, a normal value z between (1 - 1/(4df))·√(2df)
// and √(2df) leaves the inverse t's first start without a value (the root of a
// number not above 0); these intervals ended with Ma ERROR until the curve's
// start took its place there.
TEST(FarTailVectors, IntervalsWhoseFirstStartHasNoValue)
{
    EXPECT_EQ(Interval({"tinterval", "0.99999", "11", "->", "8.1502865588958069100"}), "");
    EXPECT_EQ(Interval({"tinterval", "0.999999", "13", "->", "9.0846929341312681746"}), "");
    EXPECT_EQ(Interval({"tinterval", "0.999999999", "20", "->", "1.1069477097277272729e+1"}), "");
    EXPECT_EQ(Interval({"tinterval", "0.9999999999", "22", "->", "1.1794921680197318456e+1"}), "");
}

TEST(FarTailVectors, EveryLineHasTenDigits)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/far_tail_vectors.txt");
    ASSERT_TRUE(in.good());
    int intervals = 0, probabilities = 0, wrong = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> t;
        std::istringstream words(line);
        for (std::string w; words >> w;) t.push_back(w);
        std::string problem;
        if (t[0] == "tinterval" && t.size() == 5 && t[3] == "->") {
            ++intervals;
            problem = Interval(t);
        } else if ((t[0] == "tcd" || t[0] == "chicd") && t.size() == 6 && t[4] == "->") {
            ++probabilities;
            problem = Probability(t);
        } else {
            problem = "malformed line";
        }
        if (!problem.empty() && ++wrong <= 20) ADD_FAILURE() << line << ": " << problem;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(intervals, 180);
    EXPECT_GT(probabilities, 30);
}

} // namespace far_tail_vector_test
