// Replay of far_tail_vectors.txt (gen_far_tail_vectors.py, mpmath at 50
// digits): the 1-Sample t interval far out in the tail (levels 0.9999 to
// 0.9999999999, n 5 to 31), the Student-t and chi-square C.D. of far tails,
// the inverse t at levels whose tail is below 5E-13, the t C.D. and the
// inverse t of tails 1E-2 to 1E-15 at 500 to 1999999 degrees of freedom and
// the inverse normal of tails down to 1E-99, each right to 10 significant
// digits.
#include "../../support/DecimalCellValue.h"

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/NormalDistribution.h"
#include "calcsys/stat/TDistributions.h"
#include "calcsys/stat/TestIntervals.h"
#include "calcsys/stat/TestRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace far_tail_vector_test {

namespace {

using Tokens = std::vector<std::string>;

oneside_bcd Num(const std::string& text)
{
    oneside_bcd c;
    RealZero(&c);
    return *TextToValue(text.c_str(), &c);
}

std::string Off(long double got, long double want)
{
    const long double error = std::fabs(got - want) / std::fabs(want);
    if (error <= 1e-10L) return "";
    char text[96];
    std::snprintf(text, sizeof text, "%.15Lg, relative error %.2Lg", got, error);
    return text;
}

long double Want(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

// tinterval LEVEL N -> T. x-bar 0 and sx 1: Right is T / sqrt(N), Left its negative.
std::string Interval(const Tokens& t)
{
    OneSampleTIntervalRecord r{};
    r.level = Num(t[1]);
    r.mean = Num("0");
    r.sx = Num("1");
    r.n = Num(t[2]);
    const int rc = OneSampleTInterval(0, &r);
    if (rc != 0) return "gives error " + std::to_string(rc);
    const long double right = Want(t[4]) / std::sqrt(Want(t[2]));
    const std::string r1 = Off(DecimalCellValue(r.outRight), right);
    if (!r1.empty()) return "Right " + r1;
    const std::string l1 = Off(DecimalCellValue(r.outLeft), -right);
    return l1.empty() ? "" : "Left " + l1;
}

// tcd / chicd LOWER UPPER DF -> P
std::string Probability(const Tokens& t)
{
    TDistRecord r{};
    r.c1 = Num(t[1]);
    r.c2 = Num(t[2]);
    const bool student = t[0] == "tcd";
    (student ? r.c4 : r.c3) = Num(t[3]);
    const int rc = student ? StudentTCd(0, &r) : ChiSquareCd(0, &r);
    if (rc != 0) return "gives error " + std::to_string(rc);
    return Off(DecimalCellValue(student ? r.c6 : r.c5), Want(t[5]));
}

// invt LEVEL DF -> T: the upper end T and the lower -T.
std::string InverseT(const Tokens& t)
{
    TDistRecord r{};
    r.c3 = Num(t[1]);
    r.c4 = Num(t[2]);
    const int rc = InvStudentT(0, &r);
    if (rc != 0) return "gives error " + std::to_string(rc);
    const std::string upper = Off(DecimalCellValue(r.c8), Want(t[4]));
    if (!upper.empty()) return "upper " + upper;
    const std::string lower = Off(DecimalCellValue(r.c7), -Want(t[4]));
    return lower.empty() ? "" : "lower " + lower;
}

// invnorm Left|Right AREA SIGMA MU -> X
std::string InverseNormal(const Tokens& t)
{
    NormalDistRecord r{};
    r.tail = t[1] == "Left" ? -1 : 1;
    r.c3 = Num(t[2]);
    r.c4 = Num(t[3]);
    r.c5 = Num(t[4]);
    const int rc = InvNormal(0, &r);
    if (rc != 0) return "gives error " + std::to_string(rc);
    return Off(DecimalCellValue(r.c8), Want(t[6]));
}

struct Kind {
    const char* name;
    std::size_t tokens;  // with "->" second to last
    std::string (*check)(const Tokens&);
};

const Kind kKinds[] = {{"tinterval", 5, Interval}, {"tcd", 6, Probability},  {"chicd", 6, Probability},
                       {"invt", 5, InverseT},      {"invnorm", 7, InverseNormal}};

// The lines of the file split into tokens; comments and lines without a
// token are left out.
std::vector<Tokens> Lines()
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/far_tail_vectors.txt");
    EXPECT_TRUE(in.good());
    std::vector<Tokens> lines;
    for (std::string line; std::getline(in, line);) {
        Tokens t;
        std::istringstream words(line);
        for (std::string w; words >> w;) t.push_back(w);
        if (!t.empty() && t[0][0] != '#') lines.push_back(t);
    }
    return lines;
}

const Kind* KindOf(const Tokens& t)
{
    for (const Kind& k : kKinds)
        if (t[0] == k.name && t.size() == k.tokens && t[k.tokens - 2] == "->") return &k;
    return nullptr;
}

std::string Joined(const Tokens& t)
{
    std::string s;
    for (const std::string& w : t) s += (s.empty() ? "" : " ") + w;
    return s;
}

} // namespace

TEST(FarTailVectors, EveryLineHasTenDigits)
{
    int wrong = 0;
    std::vector<int> counts(std::size(kKinds), 0);
    for (const Tokens& t : Lines()) {
        const Kind* kind = KindOf(t);
        const std::string problem = kind == nullptr ? "malformed line" : kind->check(t);
        if (kind != nullptr) ++counts[static_cast<std::size_t>(kind - kKinds)];
        if (!problem.empty() && ++wrong <= 20) ADD_FAILURE() << Joined(t) << ": " << problem;
    }
    EXPECT_EQ(wrong, 0);
    const int least[] = {180, 300, 10, 140, 100};
    for (std::size_t k = 0; k < std::size(kKinds); ++k) EXPECT_GE(counts[k], least[k]) << kKinds[k].name;
}

// The reported cases are lines of the file, so that the replay above checks
// each of them: the interval at 0.9999 with n 11 (Ma ERROR), intervals whose
// first start of the inverse t has no value (Ma ERROR), two t tails and a
// chi-square tail (0), the t tail 1E-5 of df 1 (9 digits), a t tail of df
// 1E5 (9 digits: the rounding of 1/(1 + t²/df) raised to df/2), the inverse t at
// 0.9999999999992 (Ma ERROR) and the inverse normal of tails below 5E-16
// (the bound 9.99E99).
TEST(FarTailVectors, TheReportedCasesAreReplayed)
{
    const Tokens reported[] = {
        {"tinterval", "0.9999", "11"},
        {"tinterval", "0.99999", "11"},
        {"tinterval", "0.999999", "13"},
        {"tinterval", "0.999999999", "20"},
        {"tinterval", "0.9999999999", "22"},
        {"tcd", "-1E99", "-10.97", "40"},
        {"tcd", "15", "1E99", "30"},
        {"chicd", "100", "1E99", "1"},
        {"tcd", "3.18309886079071E4", "1E99", "1"},
        {"tcd", "2.24824883129514", "1E99", "1E5"},
        {"invt", "0.9999999999992", "1"},
        {"invt", "0.9999999999992", "2"},
        {"invt", "0.9999999999992", "5"},
        {"invt", "0.9999999999992", "500"},
        {"invnorm", "Right", "1E-20", "1", "0"},
        {"invnorm", "Right", "1E-16", "1", "0"},
        {"invnorm", "Left", "1E-50", "2", "10"},
    };
    const std::vector<Tokens> lines = Lines();
    for (const Tokens& r : reported) {
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const Tokens& t) {
            return KindOf(t) != nullptr && std::equal(r.begin(), r.end(), t.begin());
        });
        EXPECT_TRUE(found) << Joined(r);
    }
}

} // namespace far_tail_vector_test
