// The modulus of the complex kernels on register steps against the same
// formula with every step a kernel (the kernels' entries run through their
// stubs, each result rounded, narrowed and read back): the modulus, the
// cleared imaginary part and the status agree byte for byte over a table of
// hard parts (all-nines, the range's ends, halves at the fifteenth digit,
// errors, zero, wide exponents and digits above 9) and a fixed-seed sweep.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RealCells.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/kernels/ExtendedKernels.h"
#include "calcsys/numbers/kernels/RealKernels.h"
#include "calcsys/numbers/kernels/RomStubs.h"

namespace complex_modulus_differential_test {

struct Outcome {
    std::uint16_t status;
    std::string bytes;
};

Outcome Modulus(const BcdUnpacked& re, const BcdUnpacked& im, bool packedSteps)
{
    BcdUnpacked z[2] = {re, im};
    SetRomStubsInterpreted(packedSteps); // no code image: every entry runs natively through its stub
    const std::uint16_t status = ComplexAbsExt(z);
    SetRomStubsInterpreted(false);
    return {status, BytesToHex(z[0].b, sizeof z[0].b) + " " + BytesToHex(z[1].b, sizeof z[1].b)};
}

void ExpectSame(const BcdUnpacked& re, const BcdUnpacked& im)
{
    const Outcome steps = Modulus(re, im, false), packed = Modulus(re, im, true);
    const std::string parts = BytesToHex(re.b, sizeof re.b) + " " + BytesToHex(im.b, sizeof im.b);
    EXPECT_EQ(steps.status, packed.status) << parts;
    EXPECT_EQ(steps.bytes, packed.bytes) << parts;
}

BcdUnpacked Part(const char* text)
{
    const oneside_bcd cell = Num(text);
    BcdUnpacked w;
    UnpackReal(&cell, &w);
    return w;
}

TEST(ComplexModulusDifferential, HardPartsGiveThePackedBytes)
{
    const char* texts[] = {"1",
                           "-1",
                           "0",
                           "9.99999999999999E99",
                           "-9.99999999999999E99",
                           "1E-99",
                           "-1.00000000000001E-99",
                           "9.99999999999999",
                           "1.00000000000001",
                           "3.16227766016838",
                           "7.07106781186547",
                           "-4.99999999999995E-50",
                           "5E50",
                           "1.23456789012345E7",
                           "-7.77777777777777E-7",
                           "3",
                           "4",
                           "2"};
    std::vector<BcdUnpacked> parts;
    for (const char* t : texts) parts.push_back(Part(t));
    // An error part, a part beyond the cells' range on either side and one
    // with a digit above 9: the kernels' road for all of them.
    BcdUnpacked error{};
    MakeErrorReal(kErrMath, &error);
    parts.push_back(error);
    BcdUnpacked wide = Part("2.5"), tiny = Part("-6.4");
    KernelScalePow10(&wide, 400);
    KernelScalePow10(&tiny, -450);
    parts.push_back(wide);
    parts.push_back(tiny);
    BcdUnpacked odd = Part("1.2345");
    odd.b[2] = 0xA5;
    parts.push_back(odd);
    // Digit 1 zero (the word's exponent is not the digits' one), and a guard
    // byte that is not decimal.
    BcdUnpacked shifted = Part("9.99999999999999E99");
    for (int k = 7; k > 0; --k) shifted.b[k] = static_cast<std::uint8_t>((shifted.b[k] >> 4) | (shifted.b[k - 1] << 4));
    shifted.b[0] = 0;
    parts.push_back(shifted);
    BcdUnpacked guard = Part("3.5");
    guard.b[8] = 0xF7;
    parts.push_back(guard);
    // Both at once beside 1E-99: nines behind a zero digit 1 at E99.
    parts.push_back(BcdUnpacked{{0x00, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0xF7, 0x00, 0x99, 0x10}});
    for (const BcdUnpacked& re : parts)
        for (const BcdUnpacked& im : parts) ExpectSame(re, im);
}

TEST(ComplexModulusDifferential, FixedSeedSweep)
{
    std::mt19937_64 rng(0xAB5);
    const auto part = [&] {
        std::string text = rng() % 2 != 0 ? "-" : "";
        text += static_cast<char>('1' + rng() % 9);
        text += '.';
        // Runs of nines and halves at the fifteenth digit now and then.
        const int kind = static_cast<int>(rng() % 4);
        for (int k = 0; k < 14; ++k)
            text += kind == 0 ? '9' : kind == 1 && k == 13 ? '5' : static_cast<char>('0' + rng() % 10);
        const int e = rng() % 4 == 0 ? static_cast<int>(rng() % 199) - 99 : static_cast<int>(rng() % 9) - 4;
        return Part((text + "E" + std::to_string(e)).c_str());
    };
    for (int n = 0; n < 20000; ++n) ExpectSame(part(), part());
}

} // namespace complex_modulus_differential_test
