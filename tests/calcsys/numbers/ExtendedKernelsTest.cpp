// Extended and complex kernels: the error rules of the binary operations and
// the complex quotient, square root and modulus on their listed cases.
#include <gtest/gtest.h>

#include <string>

#include "BcdText.h"
#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/ExtendedKernels.h"
#include "calcsys/numbers/kernels/RealKernels.h"
#include "calcsys/numbers/kernels/RomStubs.h"

namespace extended_kernels_test {

namespace {

// Runs the extended and complex kernels on hand-picked operands and checks both the returned
// status and the value left behind. Operands are built from text, the kernels overwrite their
// first operand in place, and the outcome is turned back into text for comparison. For the complex
// cases Part writes an error as "E" plus its number, and Want brings the expected text into the
// same form, so one string comparison covers numbers and errors alike.
std::string Part(const BcdUnpacked& w)
{
    if (KernelErrorNumber(&w) != 0) return "E" + std::to_string(KernelErrorNumber(&w));
    return UnpackedToText(w);
}

// A leading 'E' marks an expected error such as "E17" and is returned as it stands. Other text is
// parsed and formatted again, so "1E99", which starts with a digit, is compared by value and not
// by spelling.
std::string Want(const char* text)
{
    return text[0] == 'E' ? text : UnpackedToText(UnpackedFromText(text));
}

// The real part is z[0] and the imaginary part z[1], adjacent because the complex kernels take a
// pointer to the pair.
struct Complex {
    BcdUnpacked z[2];
};

Complex Z(const char* re, const char* im)
{
    return {{UnpackedFromText(re), UnpackedFromText(im)}};
}

TEST(ExtendedKernels, BinaryOperationsPassTheFirstErrorOn)
{
    BcdExtended a = ExtFromText("2"), error;
    ExtMakeError(17, &error);
    // ExtAdd accepts a const second operand; ExtSubtract below needs a writable one because it
    // flips the sign there.
    const BcdExtended b = error;
    EXPECT_EQ(ExtAdd(&a, &b), 17);
    EXPECT_EQ(RomErrorNumberExt(&a), 17);
    BcdExtended first = error, three = ExtFromText("3");
    EXPECT_EQ(ExtSubtract(&first, &three), 17);
    EXPECT_EQ(ExtToText(three), ExtToText(ExtFromText("3"))); // nothing ran: b keeps its sign
    BcdExtended x = ExtFromText("2"), y = ExtFromText("3");
    EXPECT_EQ(ExtSubtract(&x, &y), 0);
    EXPECT_EQ(ExtToText(x), ExtToText(ExtFromText("-1")));
    EXPECT_EQ(ExtToText(y), ExtToText(ExtFromText("-3"))); // negated in place
}

TEST(ExtendedKernels, SquareRootAndScaling)
{
    BcdExtended a = ExtFromText("-4");
    EXPECT_EQ(ExtSqrt(&a), 17);
    EXPECT_EQ(RomErrorNumberExt(&a), 17);
    a = ExtFromText("5");
    // Scaling beyond the range reports 3 and stores the error in the operand, while the opposite
    // scaling below gives a plain zero with status 0.
    EXPECT_EQ(ExtScalePow10(&a, 1999), 3);
    EXPECT_EQ(RomErrorNumberExt(&a), 3);
    a = ExtFromText("5");
    EXPECT_EQ(ExtScalePow10(&a, -1999), 0);
    EXPECT_EQ(ExtToText(a), "0");
    // Zero has no magnitude to overflow, so even a shift by 3000 leaves it zero without an error.
    a = BcdExtended{};
    EXPECT_EQ(ExtScalePow10(&a, 3000), 0);
    EXPECT_EQ(ExtToText(a), "0");
    a = ExtFromText("1.5");
    EXPECT_EQ(ExtSquare(&a), 0);
    EXPECT_EQ(ExtToText(a), ExtToText(ExtFromText("2.25")));
}

TEST(ExtendedKernels, ComplexQuotients)
{
    // Each row reads (a + bi) / (c + di) = re + im i. For the first, (1 + 2i)(3 - 4i) = 11 + 2i,
    // divided by 9 + 16 = 25, gives 0.44 + 0.08i.
    const struct {
        const char *a, *b, *c, *d, *re, *im;
    } rows[] = {
        {"1", "2", "3", "4", "0.44", "0.08"},     // the scaled formula
        {"2", "4", "2", "0", "1", "2"},           // real divisor
        {"2", "4", "0", "2", "2", "-1"},          // imaginary divisor
        {"1", "1", "1E-99", "1E-99", "1E99", "0"}, // squares kept in range
        {"6", "0", "3", "0", "2", "0"},
    };
    for (const auto& r : rows) {
        Complex z1 = Z(r.a, r.b);
        const Complex z2 = Z(r.c, r.d);
        EXPECT_EQ(ComplexDivideExt(z1.z, z2.z), 0) << r.a << " " << r.b;
        EXPECT_EQ(Part(z1.z[0]), Want(r.re)) << r.a << " " << r.b << " / " << r.c << " " << r.d;
        EXPECT_EQ(Part(z1.z[1]), Want(r.im)) << r.a << " " << r.b << " / " << r.c << " " << r.d;
    }
    Complex z1 = Z("1", "1"), z2 = Z("2", "0");
    // The divisor would be the plain real 2, so this shows that an error in its imaginary part is
    // noticed before that zero could select the real-divisor case.
    MakeErrorReal(8, &z2.z[1]);
    EXPECT_EQ(ComplexDivideExt(z1.z, z2.z), 8);
    EXPECT_EQ(Part(z1.z[0]), "E8");
}

TEST(ExtendedKernels, ComplexSquareRootsAndModuli)
{
    // Mode 2 allows complex roots, as in (1 + 2i)^2 = -3 + 4i; mode 1 refuses with 17 when the
    // root is not real. A refusal marks the real part and leaves the imaginary part as it was,
    // hence "1" beside "E17".
    const struct {
        const char *x, *y;
        int mode;
        std::uint16_t status;
        const char *re, *im;
    } roots[] = {
        {"-4", "0", 2, 0, "0", "2"}, {"3", "4", 2, 0, "2", "1"},  {"-3", "4", 2, 0, "1", "2"},
        {"0", "2", 2, 0, "1", "1"},  {"0", "-2", 2, 0, "1", "-1"}, {"1", "1", 1, 17, "E17", "1"},
        {"4", "0", 1, 0, "2", "0"},  {"-4", "0", 1, 17, "E17", "0"},
    };
    for (const auto& r : roots) {
        Complex z = Z(r.x, r.y);
        EXPECT_EQ(ComplexSqrtExt(z.z, r.mode), r.status) << r.x << " " << r.y;
        EXPECT_EQ(Part(z.z[0]), Want(r.re)) << r.x << " " << r.y;
        EXPECT_EQ(Part(z.z[1]), Want(r.im)) << r.x << " " << r.y;
    }
    const struct {
        const char *x, *y, *modulus;
    } moduli[] = {{"3", "4", "5"}, {"1E-60", "1E-60", "1.4142135623731E-60"}, {"-7", "0", "7"}, {"0", "-2", "2"}};
    for (const auto& m : moduli) {
        Complex z = Z(m.x, m.y);
        EXPECT_EQ(ComplexAbsExt(z.z), 0) << m.x;
        EXPECT_EQ(Part(z.z[0]), Want(m.modulus)) << m.x << " " << m.y;
        // The modulus is real, so the kernel must also clear the imaginary part, for example the 4
        // of 3 + 4i.
        EXPECT_EQ(Part(z.z[1]), "0") << m.x << " " << m.y;
    }
}

// Real mode answers Non-Real for a non-zero imaginary number before it looks
// at the real part: an error there (Ma 3, Argument 8) does not win. An error
// imaginary part, or a zero one, still passes the real part's error on.
TEST(ExtendedKernels, RealModeRootOfNonRealIsNonRealWhateverTheRealPart)
{
    const struct {
        int realError;
        const char* y;
        int imaginaryError;
        std::uint16_t status;
    } rows[] = {
        {3, "2", 0, 17}, {8, "-1E-50", 0, 17}, {3, "0", 0, 3}, {8, "0", 3, 8}, {0, "0", 8, 8},
    };
    for (const auto& r : rows) {
        Complex z = Z("4", r.y);
        // Both parts are first built as valid numbers, then the chosen ones are replaced by
        // errors; 0 in a row means that the part stays a number.
        if (r.realError != 0) MakeErrorReal(static_cast<std::uint16_t>(r.realError), &z.z[0]);
        if (r.imaginaryError != 0) MakeErrorReal(static_cast<std::uint16_t>(r.imaginaryError), &z.z[1]);
        EXPECT_EQ(ComplexSqrtExt(z.z, 1), r.status) << r.realError << " " << r.y;
        EXPECT_EQ(Part(z.z[0]), "E" + std::to_string(r.status)) << r.realError << " " << r.y;
    }
}

TEST(ExtendedKernels, ImaginaryZeroTest)
{
    Complex z = Z("1", "0");
    EXPECT_EQ(ComplexImagIsZero(z.z), 1);
    z = Z("1", "2");
    EXPECT_EQ(ComplexImagIsZero(z.z), 2);
    // The imaginary part is still 2 here, so the answer 0xF0 shows that an error in the real part
    // outranks the answer 2 for a non-zero imaginary part.
    MakeErrorReal(3, &z.z[0]);
    EXPECT_EQ(ComplexImagIsZero(z.z), 0xF0);
}

} // namespace

}  // namespace extended_kernels_test
