// The complex square root that skips the exact test where its root cannot be
// an integer, against the whole path (tests/support/ComplexSqrtReference.h):
// over a table of hard parts and a fixed-seed sweep both give the same bytes
// in both parts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RealCells.h"
#include "calcsys/numbers/ComplexOps.h"
#include "calcsys/numbers/RealOps.h"
#include "tests/support/ComplexSqrtReference.h"

namespace complex_sqrt_differential_test {

using Cell = oneside_bcd;

std::string Bytes(const complex_bcd& v) { return BytesToHex(v.re.b, 12) + " " + BytesToHex(v.im.b, 12); }

complex_bcd Pair(const Cell& re, const Cell& im)
{
    complex_bcd p;
    p.re = re;
    p.im = im;
    return p;
}

Cell Zero()
{
    Cell c;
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

TEST(ComplexSqrtDifferentialTest, ExactRootsKeepTheExactFormulas)
{
    // (3 + 4i): s = sqrt(2 (5 + 3)) = 4, so 2 + i; the negative real parts
    // swap the halves, the imaginary part's sign set on both.
    const struct {
        const char *re, *im, *rootRe, *rootIm;
    } cases[] = {{"3", "4", "2", "1"}, {"-3", "-4", "1", "-2"}, {"-3", "4", "1", "2"}, {"5", "12", "3", "2"}};
    for (const auto& c : cases) {
        const complex_bcd z = Pair(Num(c.re), Num(c.im));
        complex_bcd r;
        ComplexSqrt(&z, &r);
        EXPECT_EQ(Show(r.re), Show(c.rootRe)) << c.re << " " << c.im;
        EXPECT_EQ(Show(r.im), Show(c.rootIm)) << c.re << " " << c.im;
    }
}

} // namespace complex_sqrt_differential_test
