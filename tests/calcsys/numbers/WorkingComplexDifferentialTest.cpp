// The complex product and modulus on the working form against the packed
// path: each step of their formulas run digit by digit through the kernels
// (tests/support/PackedRealReference.h) gives, over a table of hard parts and
// a fixed-seed random sweep, the same bytes in both parts of the result. The
// square root takes the modulus, so it is checked against the modulus built
// the packed way as well.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RealCells.h"
#include "calcsys/numbers/ComplexOps.h"
#include "calcsys/numbers/RealOpcode.h"
#include "calcsys/numbers/WorkingReal.h"
#include "tests/support/PackedRealReference.h"

namespace working_complex_differential_test {

oneside_bcd Packed(int op, const oneside_bcd& a, const oneside_bcd& b)
{
    oneside_bcd r;
    RealZero(&r);
    return *packed_real_reference::Binary(op, &a, &b, &r);
}

std::string Bytes(const complex_bcd& v) { return BytesToHex(v.re.b, 12) + " " + BytesToHex(v.im.b, 12); }

complex_bcd Pair(const oneside_bcd& re, const oneside_bcd& im)
{
    complex_bcd p{};
    p.re = re;
    p.im = im;
    return p;
}

bool Plain(const oneside_bcd& c)
{
    WorkingReal w;
    return WorkingFromCell(&c, w);
}

// Zero as the modulus's axis test sees it.
bool IsZero(const oneside_bcd& c)
{
    oneside_bcd zero;
    RealZero(&zero);
    return RealIsEqual(&c, &zero) == 1;
}

// (ac - bd) + (ad + bc)i, every step packed.
complex_bcd PackedProduct(const complex_bcd& z, const complex_bcd& w)
{
    const oneside_bcd ac = Packed(kOpMultiply, z.re, w.re), bd = Packed(kOpMultiply, z.im, w.im);
    const oneside_bcd ad = Packed(kOpMultiply, z.re, w.im), bc = Packed(kOpMultiply, z.im, w.re);
    return Pair(Packed(kOpSubtractClean, ac, bd), Packed(kOpAddClean, ad, bc));
}

// g sqrt(1 + (s/g)^2) for two non-zero parts, every step packed.
oneside_bcd PackedModulus(const complex_bcd& z)
{
    oneside_bcd x{}, y{};
    RealAbs(&z.re, &x);
    RealAbs(&z.im, &y);
    const bool xLarger = packed_real_reference::Compare(&x, &y) != 2;
    const oneside_bcd g = xLarger ? x : y, s = xLarger ? y : x;
    const oneside_bcd q = Packed(kOpDivide, s, g);
    const oneside_bcd sum = Packed(kOpAdd, Num("1"), Packed(kOpMultiply, q, q));
    oneside_bcd root;
    RealZero(&root);
    packed_real_reference::Sqrt(&sum, &root);
    return Packed(kOpMultiply, g, root);
}

std::vector<oneside_bcd> HardParts()
{
    std::vector<oneside_bcd> cells;
    for (const char* text :
         {"0", "1", "-1", "0.5", "3", "9.99999999999999E99", "-9.99999999999999E99", "1E-99", "-1E-99",
          "1.00000000000005", "4.99999999999999E-15", "123456789012345", "0.999999999999999", "1E50", "-1E-50",
          "3.16227766016838E49", "7E-16", "-2.5"})
        cells.push_back(Num(text));
    oneside_bcd below = Num("1");
    below.b[0] = 0x00; // sign code 0, exponent field 0: e = -100, below the range
    below.b[1] = 0x01;
    cells.push_back(below);
    return cells;
}

oneside_bcd RandomPart(std::mt19937& rng)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    std::string text = pick(0, 1) == 1 ? "-" : "";
    text += static_cast<char>('0' + pick(1, 9));
    text += '.';
    for (int k = 1; k < 15; ++k) text += static_cast<char>('0' + (pick(0, 3) == 0 ? 9 : pick(0, 9)));
    const int e = pick(0, 9) == 0 ? pick(-99, 99) : pick(-6, 6);
    return Num((text + "E" + std::to_string(e)).c_str());
}

void CheckProduct(const complex_bcd& z, const complex_bcd& w, int& failures)
{
    complex_bcd r{};
    ComplexMultiply(&z, &w, &r);
    const complex_bcd expected = PackedProduct(z, w);
    // A part that packs as an error leaves the formula's order of errors to
    // the packed path: only the codes are compared then.
    if (ValueErrorCode(&expected.re) != 0 || ValueErrorCode(&expected.im) != 0) {
        EXPECT_TRUE(ValueErrorCode(&r.re) != 0 || ValueErrorCode(&r.im) != 0) << Bytes(z) << " x " << Bytes(w);
        return;
    }
    if (Bytes(r) == Bytes(expected)) return;
    ++failures;
    ADD_FAILURE() << Bytes(z) << " x " << Bytes(w) << ": " << Bytes(r) << ", packed " << Bytes(expected);
}

void CheckModulus(const complex_bcd& z, int& failures)
{
    if (IsZero(z.re) || IsZero(z.im)) return; // the axis cases take the packed path
    complex_bcd r{};
    ComplexAbs(&z, &r);
    const oneside_bcd expected = PackedModulus(z);
    if (ValueErrorCode(&expected) != 0) {
        EXPECT_EQ(ValueErrorCode(&r.re), ValueErrorCode(&expected)) << Bytes(z);
        return;
    }
    const std::string want = BytesToHex(expected.b, 12) + " " + std::string(24, '0');
    if (Bytes(r) == want) return;
    ++failures;
    ADD_FAILURE() << "|" << Bytes(z) << "|: " << Bytes(r) << ", packed " << want;
}

TEST(WorkingComplexDifferentialTest, HardPartsGiveThePackedBytes)
{
    const std::vector<oneside_bcd> parts = HardParts();
    int failures = 0;
    for (const oneside_bcd& a : parts)
        for (const oneside_bcd& b : parts) {
            const complex_bcd z = Pair(a, b);
            CheckModulus(z, failures);
            for (std::size_t k = 0; k < parts.size(); k += 3)
                CheckProduct(z, Pair(parts[k], parts[(k + 5) % parts.size()]), failures);
        }
    EXPECT_EQ(failures, 0);
}

TEST(WorkingComplexDifferentialTest, RandomSweepGivesThePackedBytes)
{
    std::mt19937 rng(20261216);
    int failures = 0;
    for (int i = 0; i < 6000 && failures < 20; ++i) {
        const complex_bcd z = Pair(RandomPart(rng), RandomPart(rng)), w = Pair(RandomPart(rng), RandomPart(rng));
        CheckProduct(z, w, failures);
        CheckModulus(z, failures);
    }
    EXPECT_EQ(failures, 0);
}

TEST(WorkingComplexDifferentialTest, PartsTheFormDoesNotTakeKeepTheExactPaths)
{
    // Fractions multiply exactly: (1/3 + 1/2 i)(3 + 2i) = 0 + 13/6 i, the
    // exact real operations' bytes.
    const complex_bcd z = Pair(Num("1a3"), Num("1a2")), w = Pair(Num("3"), Num("2"));
    complex_bcd r{};
    ComplexMultiply(&z, &w, &r);
    oneside_bcd p{}, q{}, im{};
    RealMultiply(&z.re, &w.im, &p);
    RealMultiply(&z.im, &w.re, &q);
    RealAddClean(&p, &q, &im);
    EXPECT_EQ(Show(r.re), Show("0"));
    EXPECT_EQ(Show(r.im), Show(im));
    EXPECT_NE(IsFraction(&r.im), 0);
    ASSERT_TRUE(Plain(w.re));
    EXPECT_FALSE(Plain(z.re));
    // An axis value's modulus is its part's absolute value.
    const complex_bcd axis = Pair(Num("0"), Num("-2.5"));
    ComplexAbs(&axis, &r);
    EXPECT_EQ(Show(r.re), Show("2.5"));
}

TEST(WorkingComplexDifferentialTest, TheSquareRootOfAGeneralValueStandsOnTheModulus)
{
    // sqrt(3 + 4i) = 2 + i through the modulus 5.
    const complex_bcd z = Pair(Num("3"), Num("4"));
    complex_bcd r{};
    ComplexSqrt(&z, &r);
    EXPECT_EQ(Show(r.re), Show("2"));
    EXPECT_EQ(Show(r.im), Show("1"));
}

} // namespace working_complex_differential_test
