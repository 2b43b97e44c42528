// The complex square root that skips the exact test where its root cannot be
// an integer, against the whole path (tests/support/ComplexSqrtReference.h):
// over a table of hard parts and a fixed-seed sweep both give the same bytes
// in both parts.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "RealCells.h"
#include "calcsys/numbers/ComplexOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/kernels/RomStubs.h"
#include "tests/support/ComplexSqrtReference.h"

namespace complex_sqrt_differential_test {

using Cell = oneside_bcd;

std::string Bytes(const complex_bcd& v) { return BytesToHex(v.re.b, 12) + " " + BytesToHex(v.im.b, 12); }

complex_bcd Pair(const Cell& re, const Cell& im)
{
    complex_bcd p{};
    p.re = re;
    p.im = im;
    return p;
}

Cell Zero()
{
    Cell c{};
    return *RealZero(&c);
}

bool IsZero(const Cell& c)
{
    const Cell zero = Zero();
    return RealIsEqual(&c, &zero) == 1;
}

void Check(const complex_bcd& z, int& failures)
{
    if (IsZero(z.re) || IsZero(z.im)) return; // the axis cases come before
    // Bytes past the packed ones keep what the result held.
    complex_bcd before = Pair(Num("7"), Num("-7"));
    before.re.b[10] = 0x5A;
    before.im.b[11] = 0xC3;
    complex_bcd r = before;
    ComplexSqrt(&z, &r);
    const complex_bcd expected = complex_sqrt_reference::WholePath(z, before);
    if (Bytes(r) == Bytes(expected)) return;
    ++failures;
    ADD_FAILURE() << "sqrt(" << Bytes(z) << "): " << Bytes(r) << ", whole path " << Bytes(expected);
}

std::vector<Cell> HardParts()
{
    std::vector<Cell> cells;
    for (const char* text :
         {"1", "-1", "0.5", "3", "-3", "4", "-4", "5", "12", "-12", "16", "-16", "0.75", "1E-99", "-1E-99",
          "9.99999999999999E99", "-9.99999999999999E99", "9.99999999999999E98", "1E98", "-1E98",
          "1.00000000000005", "0.999999999999999", "-0.999999999999999", "123456789012345", "-2.5",
          "4.99999999999999E-15", "1E50", "-1E-50", "3.16227766016838E49", "7E-16", "99999999.9999999",
          "1E15", "2E9", "-8E9", "1E-9", "1a3", "-2a5"})
        cells.push_back(Num(text));
    Cell error = Zero();
    RealDivide(&cells[0], &error, &error); // 1 / 0: Ma ERROR
    cells.push_back(error);
    return cells;
}

Cell RandomPart(std::mt19937& rng)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    std::string text = pick(0, 1) == 1 ? "-" : "";
    if (pick(0, 4) == 0) {
        // a small integer or a short decimal: the roots that may be exact
        text += std::to_string(pick(1, 400));
        if (pick(0, 2) == 0) text += "." + std::to_string(pick(1, 99));
        return Num(text.c_str());
    }
    text += static_cast<char>('0' + pick(1, 9));
    text += '.';
    for (int k = 1; k < 15; ++k) text += static_cast<char>('0' + (pick(0, 3) == 0 ? 9 : pick(0, 9)));
    const int e = pick(0, 9) == 0 ? pick(-99, 99) : pick(-6, 6);
    return Num((text + "E" + std::to_string(e)).c_str());
}

TEST(ComplexSqrtDifferentialTest, HardPartsGiveTheWholePathsBytes)
{
    const std::vector<Cell> parts = HardParts();
    int failures = 0;
    for (const Cell& a : parts)
        for (const Cell& b : parts) Check(Pair(a, b), failures);
    EXPECT_EQ(failures, 0);
}

TEST(ComplexSqrtDifferentialTest, RandomSweepGivesTheWholePathsBytes)
{
    std::mt19937 rng(20261217);
    int failures = 0;
    for (int i = 0; i < 20000 && failures < 20; ++i) Check(Pair(RandomPart(rng), RandomPart(rng)), failures);
    EXPECT_EQ(failures, 0);
}

// n 10^e as a cell, n of up to fifteen digits.
Cell Scaled(std::uint64_t n, int e)
{
    const std::string digits = std::to_string(n);
    const std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "0E" +
                             std::to_string(e + static_cast<int>(digits.size()) - 1);
    return Num(text.c_str());
}

TEST(ComplexSqrtDifferentialTest, PerfectSquaresAndTheirNeighboursAtEveryScale)
{
    // (k^2 - m^2) + 2km i = (k + mi)^2: the root s = 2k is an integer at
    // scale 1 (and at scales 10^2j while 2k 10^j is), for either sign of the
    // real part; a last digit one off on either part puts s a few units of
    // its fifteenth digit off an integer, where the cell root may still round
    // onto it. Large k make s reach towards 2E9, where the margin gives up;
    // tiny m against large k put |z| + |x| where the modulus rounds.
    const std::uint64_t pairs[][2] = {{2, 1},         {3, 2},         {4, 1},        {7, 4},         {10, 1},
                                      {100, 1},       {1000, 1},      {99999, 1},    {316227, 1},    {3162277, 1},
                                      {9999999, 9999998}, {31622776, 1}, {31622776, 31622775}, {12345678, 3},
                                      {2, 1000},      {1, 31622776},  {5, 100000},   {999999, 1000000}};
    int failures = 0, exactAtScaleOne = 0;
    for (const auto& pair : pairs) {
        const std::uint64_t k = pair[0], m = pair[1];
        const bool kLarger = k > m;
        const std::uint64_t difference = kLarger ? k * k - m * m : m * m - k * k, product = 2 * k * m;
        for (int j = -49; j <= 49; ++j) {
            for (int nudge = 0; nudge < 5; ++nudge) {
                // nudge 1-4: the real or the imaginary part's fifteenth digit one up or down
                const auto part = [&](std::uint64_t v, bool mine, int up) {
                    std::uint64_t n = v;
                    int e = 2 * j;
                    while (n < 100000000000000ULL) {
                        n *= 10;
                        --e;
                    }
                    if (mine) n = up > 0 ? n + 1 : n - 1;
                    return Scaled(n, e);
                };
                const Cell re = part(difference, nudge == 1 || nudge == 2, nudge == 1 ? 1 : -1);
                const Cell im = part(product, nudge == 3 || nudge == 4, nudge == 3 ? 1 : -1);
                if (ValueErrorCode(&re) != 0 || ValueErrorCode(&im) != 0 || IsZero(re) || IsZero(im)) continue;
                for (int signs = 0; signs < 4; ++signs) {
                    Cell x = re, y = im;
                    if (signs & 1) RealNegate(&re, &x);
                    if (signs & 2) RealNegate(&im, &y);
                    const complex_bcd z = Pair(x, y);
                    Check(z, failures);
                    if (j != 0 || nudge != 0) continue;
                    // At scale 1 the exact formulas give k and m themselves.
                    complex_bcd r{};
                    ComplexSqrt(&z, &r);
                    const Cell big = Scaled(k, 0), small = Scaled(m, 0);
                    const Cell& realRoot = kLarger == !(signs & 1) ? big : small;
                    const Cell& imaginaryRoot = kLarger == !(signs & 1) ? small : big;
                    Cell magnitude;
                    RealZero(&magnitude);
                    if (Show(*RealAbs(&r.re, &magnitude)) == Show(realRoot) &&
                        Show(*RealAbs(&r.im, &magnitude)) == Show(imaginaryRoot))
                        ++exactAtScaleOne;
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GE(exactAtScaleOne, 4 * 12);
}

// The whole square root with the working form and the kernels' register
// steps stood aside (every core entry through its stub, as an SH image
// runs it): the reference for the zero-part cases, which the shortcut must
// leave to the axis formulas whatever bytes their zero holds.
complex_bcd StubPathSqrt(const complex_bcd& z, const complex_bcd& before)
{
    complex_bcd r = before;
    SetRomStubsInterpreted(true);
    ComplexSqrt(&z, &r);
    SetRomStubsInterpreted(false);
    return r;
}

TEST(ComplexSqrtDifferentialTest, ZeroAndUnnormalisedPartsGiveTheStubPathsBytes)
{
    std::vector<Cell> parts;
    for (const char* text : {"0", "4", "-4", "2", "-2", "1E-99", "-9.99999999999999E99", "3", "0.5", "1a3"})
        parts.push_back(Num(text));
    for (const std::uint8_t signCode : {0x50, 0x60, 0x10, 0x00}) {
        Cell zero = Zero(); // zero digits under a sign code: -0 bytes and their kin
        zero.b[0] = signCode;
        parts.push_back(zero);
    }
    Cell unnormalised = Num("1.5E3"); // first digit 0, the rest read from the next
    unnormalised.b[1] &= 0xF0;
    unnormalised.b[2] = 0x15;
    parts.push_back(unnormalised);
    const complex_bcd before = Pair(Num("7"), Num("-7"));
    int compared = 0;
    for (const Cell& a : parts)
        for (const Cell& b : parts) {
            const complex_bcd z = Pair(a, b);
            complex_bcd r = before;
            ComplexSqrt(&z, &r);
            EXPECT_EQ(Bytes(r), Bytes(StubPathSqrt(z, before))) << Bytes(z);
            ++compared;
        }
    EXPECT_EQ(compared, 225);
}

TEST(ComplexSqrtDifferentialTest, ExactRootsKeepTheExactFormulas)
{
    // (3 + 4i): s = sqrt(2 (5 + 3)) = 4, so 2 + i; the negative real parts
    // swap the halves, the imaginary part's sign set on both.
    const struct {
        const char *re, *im, *rootRe, *rootIm;
    } cases[] = {{"3", "4", "2", "1"}, {"-3", "-4", "1", "-2"}, {"-3", "4", "1", "2"}, {"5", "12", "3", "2"}};
    for (const auto& c : cases) {
        const complex_bcd z = Pair(Num(c.re), Num(c.im));
        complex_bcd r{};
        ComplexSqrt(&z, &r);
        EXPECT_EQ(Show(r.re), Show(c.rootRe)) << c.re << " " << c.im;
        EXPECT_EQ(Show(r.im), Show(c.rootIm)) << c.re << " " << c.im;
    }
}

} // namespace complex_sqrt_differential_test
