// The F critical values of the two-sided F-test graph: the committed vectors
// of gen_f_critical_vectors.py replayed digit for digit (the tail series for
// every parity pair, the bisection, the closed form, the normal quantile and
// the sorted pair of bounds), the edges the graph relies on, and Break during
// the bisection.
#include "../memory/McsMemoryTest.h"

#include "tests/calcsys/stat/StatVectorCells.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/FCritical.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace f_critical_test {

namespace {

using stat_vector_cells::Hex;
using stat_vector_cells::HexOf;
using stat_vector_cells::SameCell;

using FCriticalTest = McsMemoryTest;

oneside_bcd Num(const char* text)
{
    oneside_bcd c;
    RealZero(&c);
    return *TextToValue(text, &c);
}

// A decimal cell as a double: sign and exponent in the first three digits,
// then fifteen digits of mantissa.
double Value(const oneside_bcd& c)
{
    const int code = c.b[0] >> 4;
    int e = (c.b[0] & 0x0F) * 10 + (c.b[1] >> 4);
    if (code == 0 || code == 5) e -= 100;
    double v = 0;
    for (int i = 0; i < 15; ++i) {
        const int nibble = 3 + i;
        const int digit = (nibble % 2 == 0) ? (c.b[nibble / 2] >> 4) : (c.b[nibble / 2] & 0x0F);
        v += digit * std::pow(10.0, e - i);
    }
    return code >= 5 ? -v : v;
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> t;
    std::istringstream in(line);
    for (std::string w; in >> w;) t.push_back(w);
    return t;
}

std::string Check(const oneside_bcd& got, const std::string& want)
{
    if (want == "-") return "";
    return SameCell(got, Hex(want)) ? "" : " got " + HexOf(got) + " want " + want;
}

} // namespace

TEST_F(FCriticalTest, ReplaysTheModelVectors)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/f_critical_vectors.txt");
    ASSERT_TRUE(in.good());
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> t = Split(line);
        ASSERT_GE(t.size(), 4u) << line;
        ++lines;
        FCriticalWork w{};
        std::string bad;
        int rc = -1;
        if (t[0] == "series") {
            w.nu1 = Hex(t[1]);
            w.nu2 = Hex(t[2]);
            w.x = Hex(t[3]);
            rc = FTailSeries(&w);
            bad = Check(w.P, t[6]);
        } else if (t[0] == "upper" || t[0] == "approx") {
            w.nu1 = Hex(t[1]);
            w.nu2 = Hex(t[2]);
            w.q = Hex(t[3]);
            rc = t[0] == "upper" ? FUpperCritical(&w) : FApproxCritical(&w);
            if (rc == 0) bad = Check(w.F, t[6]);
        } else if (t[0] == "quantile") {
            w.q = Hex(t[1]);
            rc = NormalUpperQuantile(&w);
            if (rc == 0) bad = Check(w.P, t[4]);
        } else if (t[0] == "bounds") {
            const oneside_bcd n1 = Hex(t[1]), n2 = Hex(t[2]), p = Hex(t[3]);
            oneside_bcd b[2]{};
            rc = FOtherTailBounds(&n1, &n2, &p, b);
            if (rc == 0) bad = Check(b[0], t[6]) + Check(b[1], t[7]);
        } else {
            FAIL() << "unknown line " << line;
        }
        const std::size_t arrow = t[0] == "quantile" ? 2 : 4;
        EXPECT_EQ(std::to_string(rc), t[arrow + 1]) << line;
        EXPECT_EQ(bad, "") << line;
    }
    EXPECT_GT(lines, 300);
}

TEST_F(FCriticalTest, SeriesStartFollowsParity)
{
    const struct {
        const char* nu;
        const char* start;
    } cases[] = {{"1", "1"}, {"2", "2"}, {"7", "1"}, {"30", "2"}, {"0", "2"}, {"-1", "1"}};
    for (const auto& c : cases) {
        const oneside_bcd nu = Num(c.nu);
        oneside_bcd out{};
        FSeriesStart(&nu, &out);
        EXPECT_EQ(Value(out), std::stod(c.start)) << c.nu;
    }
}

TEST_F(FCriticalTest, EdgesOfTheUpperCriticalValue)
{
    // q = 1: no upper tail, F = 0; q at or below 1E-15: unbounded, 1E99.
    const struct {
        const char* nu1;
        const char* nu2;
        const char* q;
        double f;
        double tolerance;
    } cases[] = {
        {"4", "4", "1", 0, 0},          {"4", "4", "1E-16", 1e99, 1e90}, {"40", "60", "1", 0, 0},
        {"4", "4", "1E-15", 1e99, 1e90},   {"2", "2", "0.25", 3, 2e-5},  {"5", "10", "0.05", 3.325835, 1e-4},
        {"1", "1", "0.5", 1, 1e-5},
    };
    for (const auto& c : cases) {
        FCriticalWork w{};
        w.nu1 = Num(c.nu1);
        w.nu2 = Num(c.nu2);
        w.q = Num(c.q);
        ASSERT_EQ(FUpperCritical(&w), 0) << c.q;
        EXPECT_NEAR(Value(w.F), c.f, c.tolerance) << c.nu1 << " " << c.nu2 << " " << c.q;
    }
}

TEST_F(FCriticalTest, BoundsAreSortedAndLargeSamplesUseTheClosedForm)
{
    const struct {
        const char* n1;
        const char* n2;
        const char* p;
        double lo;
        double hi;
        double tolerance;
    } cases[] = {
        {"10", "10", "0", 0, 1e99, 1e-9},
        // F(5, 10): lower 2.5% 0.151, upper 2.5% 4.236
        {"6", "11", "0.05", 0.1511, 4.236, 2e-3},
        // n1 = 40 takes the closed form for both bounds: F(39, 59) 2.5% tails near 0.55 and 1.75
        {"40", "60", "0.05", 0.55, 1.75, 0.05},
        {"11", "6", "0.05", 0.2361, 6.619, 5e-3},
    };
    for (const auto& c : cases) {
        const oneside_bcd n1 = Num(c.n1), n2 = Num(c.n2), p = Num(c.p);
        oneside_bcd b[2]{};
        ASSERT_EQ(FOtherTailBounds(&n1, &n2, &p, b), 0) << c.n1 << " " << c.n2;
        EXPECT_EQ(RealIsLessEqual(&b[0], &b[1]), 1);
        EXPECT_NEAR(Value(b[0]), c.lo, c.tolerance * (c.lo == 0 ? 1 : c.lo)) << c.n1 << " " << c.n2;
        EXPECT_NEAR(Value(b[1]), c.hi, c.tolerance * c.hi) << c.n1 << " " << c.n2;
    }
}

TEST_F(FCriticalTest, FailuresAreMaErrorAndLeaveTheBounds)
{
    // No degrees of freedom (n1 = 1) divides by zero; a q above 1 under the
    // closed form takes the logarithm of a negative number.
    const struct {
        const char* n1;
        const char* n2;
        const char* p;
    } cases[] = {{"1", "5", "0.05"}, {"41", "41", "-1"}, {"41", "41", "3"}};
    for (const auto& c : cases) {
        const oneside_bcd n1 = Num(c.n1), n2 = Num(c.n2), p = Num(c.p);
        oneside_bcd b[2] = {Num("7"), Num("8")};
        EXPECT_EQ(FOtherTailBounds(&n1, &n2, &p, b), 3) << c.n1 << " " << c.p;
        EXPECT_EQ(Value(b[0]), 7);
        EXPECT_EQ(Value(b[1]), 8);
    }
}

TEST_F(FCriticalTest, AnErrorValueForTheTailIsMaErrorOnEitherPath)
{
    // An error value that reaches the bisection compares false against every
    // tail and would otherwise walk down to a finite F reported as found.
    oneside_bcd bad;
    RealZero(&bad);
    MakeErrorValue(3, &bad);
    const struct {
        const char* n1;
        const char* n2;
    } cases[] = {{"6", "11"}, {"2", "2"}, {"41", "61"}};
    for (const auto& c : cases) {
        const oneside_bcd n1 = Num(c.n1), n2 = Num(c.n2);
        oneside_bcd b[2] = {Num("7"), Num("8")};
        EXPECT_EQ(FOtherTailBounds(&n1, &n2, &bad, b), 3) << c.n1 << " " << c.n2;
        EXPECT_EQ(Value(b[0]), 7);
        EXPECT_EQ(Value(b[1]), 8);
        FCriticalWork w{};
        w.nu1 = Num(c.n1);
        w.nu2 = Num(c.n2);
        w.q = bad;
        EXPECT_EQ(FUpperCritical(&w), 3) << c.n1 << " " << c.n2;
    }
}

int polls = 0;
void PressBreakAfterTenPolls()
{
    if (++polls == 10) PushKeyEvent(1, 1, 0);
}

TEST_F(FCriticalTest, BreakDuringTheBisection)
{
    polls = 0;
    SetBreakPollHook(PressBreakAfterTenPolls);
    const oneside_bcd n1 = Num("6"), n2 = Num("11"), p = Num("0.05");
    oneside_bcd b[2]{};
    const int rc = FOtherTailBounds(&n1, &n2, &p, b);
    SetBreakPollHook(nullptr);
    EXPECT_EQ(rc, 1);
    EXPECT_GE(polls, 10);
}

} // namespace f_critical_test
