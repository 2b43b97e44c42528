// The complex quotient's and square root's scaled formulas on register steps
// against the same formulas with every operation a packed routine (the
// kernels' entries run through their stubs, each result stored and read back):
// the two parts and the status agree byte for byte over a table of hard parts
// and a fixed-seed sweep.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RealCells.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/kernels/ExtendedKernels.h"
#include "calcsys/numbers/kernels/RomStubs.h"

namespace complex_quotient_differential_test {

// Both parts are kept as hex text of the whole unpacked value, so a difference in any byte fails
// the comparison and can be read in the message.
struct Outcome {
    std::uint16_t status;
    std::string bytes;
};

// z holds the dividend's real and imaginary parts, then the divisor's. The quotient is read back
// from p, over the dividend, so each run unpacks its operands afresh.
Outcome Quotient(const oneside_bcd (&z)[4], bool packedSteps)
{
    BcdUnpacked p[2], q[2];
    UnpackReal(&z[0], &p[0]);
    UnpackReal(&z[1], &p[1]);
    UnpackReal(&z[2], &q[0]);
    UnpackReal(&z[3], &q[1]);
    // The switch outlives this call, so it is set just before the kernel and put back to false
    // right after; otherwise the next comparison would start on the wrong path.
    SetRomStubsInterpreted(packedSteps); // no code image: every entry runs natively through its stub
    const std::uint16_t status = ComplexDivideExt(p, q);
    SetRomStubsInterpreted(false);
    return {status, BytesToHex(p[0].b, sizeof p[0].b) + " " + BytesToHex(p[1].b, sizeof p[1].b)};
}

Outcome SquareRoot(const oneside_bcd& re, const oneside_bcd& im, bool packedSteps)
{
    BcdUnpacked p[2];
    UnpackReal(&re, &p[0]);
    UnpackReal(&im, &p[1]);
    SetRomStubsInterpreted(packedSteps);
    const std::uint16_t status = ComplexSqrtExt(p, 2);
    SetRomStubsInterpreted(false);
    return {status, BytesToHex(p[0].b, sizeof p[0].b) + " " + BytesToHex(p[1].b, sizeof p[1].b)};
}

void ExpectSameRoot(const oneside_bcd& re, const oneside_bcd& im)
{
    const Outcome steps = SquareRoot(re, im, false), packed = SquareRoot(re, im, true);
    EXPECT_EQ(steps.status, packed.status) << "sqrt " << Show(re) << " " << Show(im);
    EXPECT_EQ(steps.bytes, packed.bytes) << "sqrt " << Show(re) << " " << Show(im);
}

void ExpectSame(const oneside_bcd (&z)[4])
{
    // The dividend doubles as a radicand, so each quotient case also tests a square root.
    ExpectSameRoot(z[0], z[1]);
    const Outcome steps = Quotient(z, false), packed = Quotient(z, true);
    const std::string operands = Show(z[0]) + " " + Show(z[1]) + " / " + Show(z[2]) + " " + Show(z[3]);
    EXPECT_EQ(steps.status, packed.status) << operands;
    EXPECT_EQ(steps.bytes, packed.bytes) << operands;
}

TEST(ComplexQuotientDifferential, HardPartsGiveThePackedBytes)
{
    const char* parts[] = {"1",
                           "-1",
                           "9.99999999999999E99",
                           "-9.99999999999999E99",
                           "1E-99",
                           "-1.00000000000001E-99",
                           "9.99999999999999",
                           "1.00000000000001",
                           "3.16227766016838",
                           "-4.99999999999995E-50",
                           "5E50",
                           "1.23456789012345E7",
                           "-7.77777777777777E-7",
                           "2"};
    std::vector<oneside_bcd> cells;
    for (const char* p : parts) cells.push_back(Num(p));
    const std::size_t n = cells.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t k = 0; k < n; ++k) {
                // The fourth part follows from the other three, which keeps the table at 14^3 =
                // 2744 cases instead of 14^4. With i = 1, j = 2, k = 13 the index is 16 % 14 = 2.
                const oneside_bcd z[4] = {cells[i], cells[j], cells[k], cells[(i + j + k) % n]};
                ExpectSame(z);
            }
    // Numerators that cancel: (1 + i) / (1 - i) and (1 + i) / (1 + i).
    const oneside_bcd one = Num("1"), minusOne = Num("-1");
    // The first has real numerator 1 * 1 + 1 * (-1) = 0 and gives i; the second has imaginary
    // numerator 1 * 1 - 1 * 1 = 0 and gives 1.
    ExpectSame({one, one, one, minusOne});
    ExpectSame({one, one, one, one});
}

TEST(ComplexQuotientDifferential, FixedSeedSweep)
{
    std::mt19937_64 rng(0xC0D1);
    const auto part = [&] {
        std::string text = rng() % 2 != 0 ? "-" : "";
        // A leading digit of 1 to 9 keeps the part nonzero, and fourteen more digits make fifteen.
        text += static_cast<char>('1' + rng() % 9);
        text += '.';
        for (int k = 0; k < 14; ++k) text += static_cast<char>('0' + rng() % 10);
        // About one exponent in four spans -99 to 99; the others stay within -4 to 4, where the
        // terms of a sum are close enough in size to affect each other.
        const int e = rng() % 4 == 0 ? static_cast<int>(rng() % 199) - 99 : static_cast<int>(rng() % 9) - 4;
        return Num((text + "E" + std::to_string(e)).c_str());
    };
    for (int n = 0; n < 20000; ++n) {
        // A braced list is evaluated left to right, so the draws fall in a fixed order and the
        // seed gives the same cases on each run.
        const oneside_bcd z[4] = {part(), part(), part(), part()};
        ExpectSame(z);
    }
}

} // namespace complex_quotient_differential_test
