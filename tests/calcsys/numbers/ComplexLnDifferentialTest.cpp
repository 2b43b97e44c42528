// The complex logarithm with the steps between its logarithms on the working
// form, against the whole path run on cells (tests/support/ComplexLnReference.h):
// over a table of hard parts and a fixed-seed sweep both give the same bytes
// in both parts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RealCells.h"
#include "calcsys/numbers/ComplexOps.h"
#include "calcsys/numbers/RealOps.h"
#include "tests/support/ComplexLnReference.h"

namespace complex_ln_differential_test {

using Cell = oneside_bcd;

std::string Bytes(const complex_bcd& v) { return BytesToHex(v.re.b, 12) + " " + BytesToHex(v.im.b, 12); }

complex_bcd Pair(const Cell& re, const Cell& im)
{
    complex_bcd p{};
    p.re = re;
    p.im = im;
    return p;
}

bool IsZero(const Cell& c)
{
    Cell zero;
    RealZero(&zero);
    return RealIsEqual(&c, &zero) == 1;
}

void Check(const complex_bcd& z, int& failures)
{
    if (IsZero(z.re) && IsZero(z.im)) return; // ln 0: an error before any step
    complex_bcd r{};
    ComplexLn(&z, &r);
    const complex_bcd expected = complex_ln_reference::WholePath(z);
    if (Bytes(r) == Bytes(expected)) return;
    ++failures;
    ADD_FAILURE() << "ln(" << Bytes(z) << "): " << Bytes(r) << ", whole path " << Bytes(expected);
}

std::vector<Cell> HardParts()
{
    std::vector<Cell> cells;
    for (const char* text :
         {"0", "1", "-1", "0.5", "3", "-4", "1E-99", "-1E-99", "9.99999999999999E99", "-9.99999999999999E99",
          "1.00000000000005", "0.999999999999999", "-0.999999999999999", "123456789012345", "-2.5",
          "4.99999999999999E-15", "1E50", "-1E-50", "3.16227766016838E49", "7E-16", "1E-60", "2.71828182845905",
          "1a3", "-2a5"})
        cells.push_back(Num(text));
    Cell junk = Num("1.5");
    junk.b[9] = 0x12; // bytes past the digits that a memory image may hold
    junk.b[11] = 0xEF;
    cells.push_back(junk);
    Cell below = Num("1");
    below.b[0] = 0x00; // sign code 0, exponent field 0: e = -100, below the range
    below.b[1] = 0x01;
    cells.push_back(below);
    Cell error;
    RealZero(&error);
    RealDivide(&cells[1], &error, &error); // 1 / 0: Ma ERROR
    cells.push_back(error);
    return cells;
}

Cell RandomPart(std::mt19937& rng)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    std::string text = pick(0, 1) == 1 ? "-" : "";
    text += static_cast<char>('0' + pick(1, 9));
    text += '.';
    for (int k = 1; k < 15; ++k) text += static_cast<char>('0' + (pick(0, 3) == 0 ? 9 : pick(0, 9)));
    const int e = pick(0, 9) == 0 ? pick(-99, 99) : pick(-6, 6);
    return Num((text + "E" + std::to_string(e)).c_str());
}

TEST(ComplexLnDifferentialTest, HardPartsGiveTheWholePathsBytes)
{
    const std::vector<Cell> parts = HardParts();
    int failures = 0;
    for (const Cell& a : parts)
        for (const Cell& b : parts) Check(Pair(a, b), failures);
    EXPECT_EQ(failures, 0);
}

TEST(ComplexLnDifferentialTest, RandomSweepGivesTheWholePathsBytes)
{
    std::mt19937 rng(20261218);
    int failures = 0;
    for (int i = 0; i < 6000 && failures < 20; ++i) Check(Pair(RandomPart(rng), RandomPart(rng)), failures);
    EXPECT_EQ(failures, 0);
}

TEST(ComplexLnDifferentialTest, UnitModulusAndUnitLargerPartGiveTheWholePathsBytes)
{
    // |z| = 1 (ln g and the half of ln(1 + q^2) cancel to zero or a last
    // digit either side), a larger part of exactly 1 (ln g is zero), and
    // powers of ten of the same shapes, with every sign.
    const char* pairs[][2] = {{"0.6", "0.8"},
                              {"0.28", "0.96"},
                              {"0.384615384615385", "0.923076923076923"},
                              {"0.707106781186548", "0.707106781186547"},
                              {"0.707106781186547", "0.707106781186547"},
                              {"1", "1E-8"},
                              {"1", "1E-20"},
                              {"1", "1E-99"},
                              {"1", "0.999999999999999"},
                              {"1", "1"},
                              {"6E49", "8E49"},
                              {"6E-51", "8E-51"},
                              {"1E-99", "1E-99"},
                              {"9.99999999999999E99", "9.99999999999999E99"},
                              {"9.99999999999999E99", "1E-99"},
                              {"10", "1E-7"},
                              {"0.1", "1E-8"}};
    int failures = 0;
    for (const auto& pair : pairs)
        for (int signs = 0; signs < 4; ++signs) {
            const std::string re = std::string(signs & 1 ? "-" : "") + pair[0];
            const std::string im = std::string(signs & 2 ? "-" : "") + pair[1];
            Check(Pair(Num(re.c_str()), Num(im.c_str())), failures);
            Check(Pair(Num(im.c_str()), Num(re.c_str())), failures);
        }
    EXPECT_EQ(failures, 0);
}

TEST(ComplexLnDifferentialTest, ZeroIsAnError)
{
    const complex_bcd z = Pair(Num("0"), Num("0"));
    complex_bcd r{};
    ComplexLn(&z, &r);
    EXPECT_NE(ValueErrorCode(&r.re), 0U);
}

} // namespace complex_ln_differential_test
