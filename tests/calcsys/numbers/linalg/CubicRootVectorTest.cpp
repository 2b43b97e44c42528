// Replay of cubic_root_vectors.txt (gen_cubic_root_vectors.py): the real roots
// and the complex pairs of monic cubics, and the real roots of quadratics,
// with 15-digit coefficients against their exact values. The cubic formulas lose digits where a cube root of a
// difference cancels, and the pair where the real root is far larger than it;
// the roots the solver hands on are right to at least 10 significant digits.
#include "../../../support/DecimalCellValue.h"
#include "../ListArrays.h"
#include "../VectorFile.h"
#include "RangeSweepLine.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/linalg/PolynomialRoots.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/memory/SetupArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace cubic_root_vector_test {

namespace {

// The value of a root slot: a decimal, or an exact fraction (an integer
// quotient) read as its decimal.
long double SlotValue(const complex_bcd& slot, bool imaginary = false)
{
    complex_bcd decimal{}, pair{};
    ValueToDecimal(&slot, &decimal);
    ValueToComplexPair(&decimal, &pair);
    return DecimalCellValue(imaginary ? pair.im : pair.re);
}

// The real roots CubicRoots (QuadraticRoots for two coefficients) finds, in
// decreasing order, or a description of what went wrong.
std::vector<long double> RealRoots(const std::vector<std::string>& p, std::string& problem)
{
    complex_bcd coefficients = HeapList(p);
    complex_bcd slots[3] = {};
    std::uint8_t flag = kRootsReal;
    const int degree = static_cast<int>(p.size());
    const int ok = (degree == 2 ? QuadraticRoots : CubicRoots)(RefCellHandle(&coefficients.re), slots, &flag);
    ValueReleaseTemp(&coefficients);
    std::vector<long double> roots;
    if (!ok) {
        problem = "no roots";
        return roots;
    }
    if (degree == 2 && flag == kRootsWithPair) {
        problem = "a complex pair";
        return roots;
    }
    for (int k = flag == kRootsWithPair ? 2 : 0; k < degree; ++k) roots.push_back(SlotValue(slots[k]));
    std::sort(roots.begin(), roots.end(), [](long double x, long double y) { return x > y; });
    return roots;
}

// The complex root with the positive imaginary part CubicRoots finds, or a
// description of what went wrong.
std::string PairRoot(const std::vector<std::string>& p, long double* re, long double* im)
{
    complex_bcd coefficients = HeapList(p);
    complex_bcd slots[3] = {};
    std::uint8_t flag = kRootsReal;
    const int ok = CubicRoots(RefCellHandle(&coefficients.re), slots, &flag);
    ValueReleaseTemp(&coefficients);
    if (!ok) return "no roots";
    if (flag != kRootsWithPair) return "no complex pair";
    for (int k = 0; k < 2; ++k) {
        *re = SlotValue(slots[k]);
        *im = SlotValue(slots[k], true);
        if (*im > 0) return "";
    }
    return "no root with a positive imaginary part";
}

std::string CheckPair(const VectorLine& l)
{
    if (!l.Shape(7, 4)) return "malformed line";
    long double re = 0, im = 0;
    const std::string problem = PairRoot({std::string(l.t[1]), std::string(l.t[2]), std::string(l.t[3])}, &re, &im);
    if (!problem.empty()) return problem;
    const long double wantRe = std::strtold(std::string(l.t[5]).c_str(), nullptr);
    const long double wantIm = std::strtold(std::string(l.t[6]).c_str(), nullptr);
    const long double error = std::hypot(re - wantRe, im - wantIm) / std::hypot(wantRe, wantIm);
    if (error <= 1e-10L) return "";
    char text[128];
    std::snprintf(text, sizeof text, "pair %.15Lg +- %.15Lg i, relative error %.2Lg", re, im, error);
    return text;
}

std::string Check(const VectorLine& l)
{
    std::size_t arrow = 0;
    while (arrow < l.count && l.t[arrow] != "->") ++arrow;
    if (arrow < 3 || arrow > 4 || l.count < arrow + 2) return "malformed line";
    std::vector<std::string> p;
    for (std::size_t k = 1; k < arrow; ++k) p.emplace_back(l.t[k]);
    std::string problem;
    const std::vector<long double> got = RealRoots(p, problem);
    if (!problem.empty()) return problem;
    if (got.size() != l.count - arrow - 1) return std::to_string(got.size()) + " real roots";
    for (std::size_t k = 0; k < got.size(); ++k) {
        const long double want = std::strtold(std::string(l.t[arrow + 1 + k]).c_str(), nullptr);
        const long double error = std::fabs(got[k] - want) / std::fabs(want);
        if (!(error <= 1e-10L)) {
            char text[96];
            std::snprintf(text, sizeof text, "root %zu is %.15Lg, relative error %.2Lg", k + 1, got[k], error);
            return text;
        }
    }
    return "";
}

// A cubic of its own four coefficients through CubicRootsOf in complex mode: every root, as often
// as its multiplicity says; failed tells an error.
std::vector<range_sweep::Root> OwnCubicRoots(const std::vector<std::string>& texts, bool* failed)
{
    const std::vector<complex_bcd> typed = Values(texts);
    WideReal abcd[4]{};
    for (int k = 0; k < 4; ++k) abcd[k] = wide_real::Of(typed[static_cast<std::size_t>(k)].re);
    SetupSetByte(SETUP_COMPLEX_MODE, 1);
    complex_bcd roots{}, multiplicities{};
    *failed = CubicRootsOf(abcd, &roots, &multiplicities) == 0;
    SetupSetByte(SETUP_COMPLEX_MODE, 0);
    std::vector<range_sweep::Root> shown;
    if (*failed) return shown;
    const CellGrid r = GridOf(&roots), m = GridOf(&multiplicities);
    for (int k = 0; k < r.elements; ++k) {
        const complex_bcd z = r.Get(k);
        for (long double n = SlotValue(m.Get(k)); n > 0; --n) shown.emplace_back(SlotValue(z), SlotValue(z, true));
    }
    FreeArrays({RefCellHandle(&roots.re), RefCellHandle(&multiplicities.re)});
    return shown;
}

// A line of a monic polynomial through QuadraticRoots or CubicRoots; a clustered cubic of another
// leading coefficient through CubicRootsOf (the other lines only go through the equation
// application).
std::string CheckRange(const VectorLine& l)
{
    range_sweep::RangeLine want;
    if (!range_sweep::ParseRangeLine(l, &want)) return "malformed line";
    if (!range_sweep::IsMonic(want)) {
        if (l.t[0] != "cluster") return "";
        bool failed = false;
        const std::vector<range_sweep::Root> shown = OwnCubicRoots(want.coefficients, &failed);
        return range_sweep::JudgeRoots(want, failed, shown);
    }
    const std::vector<std::string> p(want.coefficients.begin() + 1, want.coefficients.end());
    complex_bcd coefficients = HeapList(p);
    complex_bcd slots[3] = {};
    std::uint8_t flag = kRootsReal;
    const int degree = static_cast<int>(p.size());
    const int ok = (degree == 2 ? QuadraticRoots : CubicRoots)(RefCellHandle(&coefficients.re), slots, &flag);
    ValueReleaseTemp(&coefficients);
    std::vector<range_sweep::Root> shown;
    for (int k = 0; ok && k < degree; ++k) shown.emplace_back(SlotValue(slots[k]), SlotValue(slots[k], true));
    return range_sweep::JudgeRoots(want, ok == 0, shown);
}

class CubicRootVectors : public HeapArraysTest {};

} // namespace

// The cubic whose real root the formulas gave as 4.42070668 (4 digits right).
TEST_F(CubicRootVectors, TheCancellingCubicIsRightToTenDigits)
{
    std::string problem;
    const std::vector<long double> roots = RealRoots({"0.00948", "0.003325", "-86.578"}, problem);
    ASSERT_TRUE(problem.empty()) << problem;
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_NEAR(static_cast<double>(roots[0]), 4.4204635311550018876, 4.42e-10);
}

// The pair of complex roots of cubics from the sweep whose pair the formulas
// gave right to 4 or 5 digits, with the same cancellation as their real root.
// The pairs are from mpmath's polyroots at 50 digits.
TEST_F(CubicRootVectors, TheComplexPairIsRightToTenDigitsWhereTheRealRootWasPolished)
{
    struct Case {
        std::vector<std::string> p;
        long double re, im;
    } cases[] = {
        {{"0.00948", "0.003325", "-86.578"}, -2.2149717655775009438L, 3.8314003839642217647L},
        {{"-0.00248659608368268", "0.00910739374675288", "646.463796892363"}, 4.3239802621286944295L,
         7.4885258449718186848L},
        {{"-0.427289391875512", "0.00256247430942144", "-8120.21370264091"}, -9.9078960542759567962L,
         17.406000485491069827L},
        {{"-0.0543314669951956", "0.013342036355106", "2493.04106944648"}, 6.7977005068082856721L,
         11.743120560382671133L},
        {{"0.0465088467437009", "0.0222367060337041", "-2645.67580655515"}, -6.9306159555914744365L,
         11.978225217748035776L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p[0] + " " + c.p[1] + " " + c.p[2]);
        complex_bcd coefficients = HeapList(c.p);
        complex_bcd slots[3] = {};
        std::uint8_t flag = kRootsReal;
        ASSERT_EQ(CubicRoots(RefCellHandle(&coefficients.re), slots, &flag), 1);
        ValueReleaseTemp(&coefficients);
        ASSERT_EQ(flag, kRootsWithPair);
        const long double size = std::hypot(c.re, c.im);
        for (int k = 0; k < 2; ++k) {
            const long double im = k == 0 ? c.im : -c.im;
            const long double off = std::hypot(SlotValue(slots[k]) - c.re, SlotValue(slots[k], true) - im);
            EXPECT_LE(off / size, 1e-10L) << "root " << k;
        }
    }
}

// A real root 742.04 and a pair of size 2.1E-3, which kept
// the formulas' value 3.03859165666667E-4 +- 2.08092185214761E-3 i.
TEST_F(CubicRootVectors, ThePairBesideAFarLargerRealRootIsRightToTenDigits)
{
    long double re = 0, im = 0;
    ASSERT_EQ(PairRoot({"-742.037313268982", "0.450953727853779", "-0.0032817064136322"}, &re, &im), "");
    EXPECT_NEAR(static_cast<double>(re), 3.0385916351199170463e-4, 2.1e-13);
    EXPECT_NEAR(static_cast<double>(im), 2.0809218523346851558e-3, 2.1e-13);
}

// Three roots 1E-3 apart, or closer, at 1 and near 1E-6: the discriminant, summed from rounded
// products, cancelled to 0, and x^3 - 3x^2 + 2.999999x - 0.999999 (0.999, 1, 1.001) showed a
// triple root 1, x^3 - 3.003x^2 + 3.005999x - 1.002999 a double 0.999848612119315 beside
// 1.00330277576138. Every root shows, right to 10 digits (the roots from mpmath's polyroots).
TEST_F(CubicRootVectors, ClusteredRootsAreRightToTenDigits)
{
    struct Case {
        std::vector<std::string> p;
        std::vector<long double> roots;  // decreasing
    } cases[] = {
        {{"-3", "2.999999", "-0.999999"}, {1.001L, 1.0L, 0.999L}},
        {{"-3.003", "3.005999", "-1.002999"}, {1.0033027756377319946L, 1.0L, 0.99969722436226800535L}},
        {{"-0.00000181236922498563", "1.09489256270731E-12", "-2.20482679846185E-19"},
         {6.0497796424181458397e-7L, 6.0467460482326367149e-7L, 6.0271665592055174455e-7L}},
        {{"-0.00000298906892506984", "2.97817727042102E-12", "-9.89108298469703E-19"},
         {9.9699963108360359686e-7L, 9.9634895088740021823e-7L, 9.9572034309883618491e-7L}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p[0] + " " + c.p[1] + " " + c.p[2]);
        std::string problem;
        const std::vector<long double> got = RealRoots(c.p, problem);
        ASSERT_TRUE(problem.empty()) << problem;
        ASSERT_EQ(got.size(), c.roots.size());
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_LE(std::fabs(got[k] - c.roots[k]) / c.roots[k], 1e-10L) << "root " << k << " " << static_cast<double>(got[k]);
    }
}

// Two roots agreeing to 7 digits beside one far smaller, the same cubic with its roots near 6.55E10,
// 6.55E20 and 6.55E40: near 6.55E20 and 6.55E40 it gave Ma ERROR, near 6.55E10 one double root
// halfway between. Each shows the two roots right to 10 digits, and the small one.
TEST_F(CubicRootVectors, ANearDoubleRootShowsTheSameAtEveryScale)
{
    struct Case {
        std::vector<std::string> p;
        long double scale;
    } cases[] = {
        {{"1.3100736954846E11", "4.29073271900167E21", "-2.574439631401E-83"}, 1e11L},
        {{"1.3100736954846E21", "4.29073271900167E41", "-2.574439631401E-53"}, 1e21L},
        {{"1.3100736954846E41", "4.29073271900167E81", "-2.574439631401E7"}, 1e41L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p[0]);
        std::string problem;
        const std::vector<long double> got = RealRoots(c.p, problem);
        ASSERT_TRUE(problem.empty()) << problem;
        ASSERT_EQ(got.size(), 3u);
        EXPECT_LE(std::fabs(got[1] / c.scale + 0.65503680177919295435L) / 0.65503680177919295435L, 1e-10L);
        EXPECT_LE(std::fabs(got[2] / c.scale + 0.65503689370540704565L) / 0.65503689370540704565L, 1e-10L);
        // The third root, -c over the product of the other two (b to 25 digits): 6.0E-95 at 1E21,
        // below the numbers (shown as 0) at 1E11.
        const long double third = 5.999999999999995338791458E-95L * (c.scale / 1e21L);
        if (third < 1e-99L) {
            EXPECT_EQ(got[0], 0.0L);
        } else {
            EXPECT_LE(std::fabs(got[0] / third - 1), 1e-10L);
        }
    }
}

namespace {

// Every line of one kind ("cubic", "quadratic" or "pair") checked; at least `least` lines.
void ReplayKind(std::string_view kind, std::string (*check)(const VectorLine&), int least)
{
    std::ifstream file(NumberVectorPath("linalg/cubic_root_vectors.txt"));
    ASSERT_TRUE(file.is_open());
    std::string line;
    int lines = 0, wrong = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        const VectorLine l = SplitVectorLine(line);
        ASSERT_TRUE(l.t[0] == "cubic" || l.t[0] == "pair" || l.t[0] == "quadratic" || l.t[0] == "poly" ||
                    l.t[0] == "cluster" || l.t[0] == "near")
            << line;
        if (l.t[0] != kind) continue;
        ++lines;
        const std::string mismatch = check(l);
        if (!mismatch.empty() && ++wrong <= 20) ADD_FAILURE() << line << ": " << mismatch;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(lines, least);
}

} // namespace

// The random cubics, then the extremes: a root 1E3 to 1E20 times the two
// others (x^3 - 1E13 x^2 - x + 1E13 gave 1E13 three times), exact double roots
// beside a simple root (the simple root kept two digits), two roots 1E-3
// apart, and roots beyond 1E16 or below 1E-15 (x^3 + 1E40 x^2 + x + 1 gave
// Ma ERROR, x^3 - 6E-30 x^2 + 1.1E-59 x - 6E-90 the root 2E-30 three times).
TEST_F(CubicRootVectors, EveryRealRootOfTheSweepIsRightToTenDigits) { ReplayKind("cubic", Check, 700); }

// Quadratics whose roots are beyond 1E16 or below 1E-15, or far apart
// (x^2 + 1E60 x + 1 gave Ma ERROR for -1E60 and -1E-60).
TEST_F(CubicRootVectors, EveryRealRootOfTheQuadraticsIsRightToTenDigits) { ReplayKind("quadratic", Check, 100); }

// 1,200 cubics of random coefficients, 100 with a real root 1E3 to 1E9 times
// the pair's size and 100 the other way round.
TEST_F(CubicRootVectors, EveryComplexPairOfTheSweepIsRightToTenDigits) { ReplayKind("pair", CheckPair, 1300); }

// The monic polynomials of the sweep of the whole range: coefficients from
// 1E-99 to 9.99E99, roots up to 1E99 apart, a coefficient far below the
// others (x^2 + 1E70 x + 1 showed -1E70 and 0), exact double roots. Every
// root is shown to 10 digits, or Ma ERROR where one is beyond the numbers.
TEST_F(CubicRootVectors, EveryPolynomialOfTheWholeRangeShowsItsRootsOrAnError)
{
    ReplayKind("poly", CheckRange, 1000);
}

// Cubics whose roots cluster, at every scale from 1E-32 to 1E32: three roots within 1E-6 to 1E-2 of
// their size of each other, or two agreeing to 4 to 8 digits beside a third (a complex pair where
// the rounding of the coefficients parts them so). The rounded sums of the discriminant and of
// the residual lost 3 digits and more (x^3 - 3x^2 + 2.999999x - 0.999999 showed a triple root).
// Every root is shown to 10 digits. The same, and two roots agreeing to 3 to 14 digits, with a
// leading coefficient anywhere in the range, through CubicRootsOf.
TEST_F(CubicRootVectors, EveryClusteredCubicShowsItsRootsToTenDigits) { ReplayKind("cluster", CheckRange, 1400); }

// Monic quadratics whose two roots agree to 3 to 14 digits, or whose pair lies that close to its
// real part, at every scale up to the ends of the range: every root is shown to 10 digits.
TEST_F(CubicRootVectors, EveryNearDoubleQuadraticShowsItsRootsToTenDigits) { ReplayKind("near", CheckRange, 250); }

}  // namespace cubic_root_vector_test
