// Replay of exact_integer_vectors.txt (gen_exact_integer_vectors.py): the exact integers' steps
// against Python's integers, up to the capacity and past it, and the one rounding to 15 digits
// against Python's fractions. Then the capacity's end as the exact sums meet it, and the exact
// fit's largest sums (999 points over the whole range of the numbers) within it.
#include "../VectorFile.h"
#include "calcsys/numbers/CellDigits.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/linalg/ExactInteger.h"
#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/stat/ExactPolynomialFit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exact_integer_test {

namespace {

using exact_integer::Integer;

// A decimal text (a leading '-' when negative) as an integer, nine digits at a time.
Integer Parse(std::string_view text)
{
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    Integer r;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t length = start == 0 && text.size() % 9 != 0 ? text.size() % 9 : 9;
        exact_integer::ShiftTen(&r, static_cast<int>(length));
        exact_integer::Add(&r, Integer::Of(std::stoull(std::string(text.substr(start, length))), false));
        start += length;
    }
    if (negative) r.Negate();
    return r;
}

// The integer as the vectors write it: "overflow" for a marked one.
std::string Text(const Integer& a)
{
    if (a.overflow) return "overflow";
    if (a.size == 0) return "0";
    std::string out(a.negative ? 1 : 0, '-');
    out += std::to_string(a.limb[a.size - 1]);
    for (int i = a.size - 1; i-- > 0;) {
        const std::string limb = std::to_string(a.limb[i]);
        out += std::string(9 - limb.size(), '0') + limb;
    }
    return out;
}

std::string Compare(std::string_view expected, const std::string& got, const VectorLine& l)
{
    return got == expected ? "" : DescribeVectorLine(l) + " got " + got.substr(0, 80);
}

long Number(std::string_view text)
{
    long v = 0;
    ParseLong(text, v);
    return v;
}

std::string Binary(int op, const VectorLine& l)
{
    Integer a = Parse(l.t[1]);
    const Integer b = Parse(l.t[2]);
    switch (op) {
    case 0: exact_integer::Add(&a, b); break;
    case 1: exact_integer::Subtract(&a, b); break;
    case 2: exact_integer::Multiply(a, b, &a); break;
    default: return std::to_string(exact_integer::CompareMagnitude(a, b));
    }
    return Text(a);
}

std::string Ratio(const VectorLine& l)
{
    exact_integer::Rounded r;
    const exact_integer::Rounding mode =
        l.t[4] == "cut" ? exact_integer::Rounding::kCut : exact_integer::Rounding::kHalfAway;
    if (!exact_integer::RoundRatio(Parse(l.t[1]), Parse(l.t[2]), static_cast<int>(Number(l.t[3])), mode, &r))
        return "none";
    return std::to_string(r.digits) + " " + std::to_string(r.exponent) + " " + std::to_string(r.negative ? 1 : 0) +
           " " + std::to_string(r.inexact ? 1 : 0);
}

// The cell's 15 digits, exponent and sign, as the line gave them, or what it was instead.
std::string Cell(const VectorLine& l)
{
    exact_integer::Rounded r;
    r.digits = std::stoull(std::string(l.t[1]));
    r.exponent = static_cast<int>(Number(l.t[2]));
    r.negative = l.t[3] == "1";
    oneside_bcd cell{};
    if (!exact_integer::ToCell(r, &cell)) return "outside";
    const CellDigits read = DecimalDigitsOf(cell);
    std::uint64_t digits = 0;
    for (const int d : read.digit) digits = digits * 10 + static_cast<std::uint64_t>(d);
    if (digits == 0) return "zero";
    if (digits != r.digits || read.exponent != r.exponent || read.negative != r.negative) return "wrong cell";
    return "value";
}

std::string RunLine(int op, const VectorLine& l)
{
    switch (op) {
    case 0:
    case 1:
    case 2:
    case 6: return Compare(l.t[4], Binary(op == 6 ? 3 : op, l), l);
    case 3: {
        Integer a = Parse(l.t[1]);
        exact_integer::MultiplySmall(&a, static_cast<std::uint32_t>(Number(l.t[2])));
        return Compare(l.t[4], Text(a), l);
    }
    case 4: {
        Integer a = Parse(l.t[1]);
        exact_integer::ShiftTen(&a, static_cast<int>(Number(l.t[2])));
        return Compare(l.t[4], Text(a), l);
    }
    case 5: {
        Integer a = Parse(l.t[1]);
        const std::uint32_t rest = exact_integer::DivideSmall(&a, static_cast<std::uint32_t>(Number(l.t[2])));
        std::string expected(l.t[4]), got = Text(a);
        expected += ' ';
        expected += l.t[5];
        got += ' ';
        got += std::to_string(rest);
        return Compare(expected, got, l);
    }
    case 7: {
        const std::size_t arrow = l.t[5] == "->" ? 6 : 0;
        std::string expected(l.t[arrow]);
        for (std::size_t k = arrow + 1; k < l.count; ++k) {
            expected += ' ';
            expected += l.t[k];
        }
        return Compare(expected, Ratio(l), l);
    }
    default: return Compare(l.t[5], Cell(l), l);
    }
}

TEST(ExactIntegerTest, StepsAndRoundingMatchTheModel)
{
    ReplayVectorFile(NumberVectorPath("linalg/exact_integer_vectors.txt"),
                     {"add", "sub", "mul", "muls", "shift", "divs", "cmp", "ratio", "cell"}, RunLine);
}

// An overflowed value stays marked through every later step, and no rounding is made of it.
TEST(ExactIntegerTest, OverflowPassesThroughEveryStep)
{
    Integer big = Integer::Of(1, false);
    exact_integer::ShiftTen(&big, exact_integer::kCapacity * exact_integer::kLimbDigits);
    ASSERT_TRUE(big.overflow);
    Integer sum = Integer::Of(5, false), product;
    exact_integer::Add(&sum, big);
    exact_integer::Multiply(Integer::Of(0, false), big, &product);
    exact_integer::Subtract(&big, big);
    EXPECT_TRUE(sum.overflow);
    EXPECT_TRUE(product.overflow);
    EXPECT_TRUE(big.overflow);
    exact_integer::Rounded r;
    EXPECT_FALSE(exact_integer::RoundInteger(sum, 0, exact_integer::Rounding::kHalfAway, &r));
    EXPECT_FALSE(exact_integer::RoundRatio(Integer::Of(1, false), product, 0, exact_integer::Rounding::kCut, &r));
}

oneside_bcd CellOf(const char* text)
{
    oneside_bcd cell{};
    RealZero(&cell);
    TextToValue(text, &cell);
    return cell;
}

// Terms whose powers of ten lie further apart than the capacity: an error, not a wrong sum.
TEST(ExactIntegerTest, ExactSumsPastTheCapacityAreErrors)
{
    WideReal huge = wide_real::Of(CellOf("3")), tiny = wide_real::Of(CellOf("7"));
    huge.e = 4000;
    tiny.e = -4000;
    EXPECT_EQ(exact_sum::Sign({{1, {huge}}, {-1, {tiny}}}), exact_sum::kTooWide);
    EXPECT_TRUE(wide_real::IsError(exact_sum::Value({{1, {huge}}, {1, {tiny}}})));
    bool inexact = false;
    EXPECT_TRUE(wide_real::IsError(exact_sum::SumOfProducts({huge, tiny}, {}, &inexact)));
    // Within the capacity the same sums are exact: 3E1000 - 7E-1000 is positive, and rounds to 3E1000.
    huge.e = 1000;
    tiny.e = -1000;
    EXPECT_EQ(exact_sum::Sign({{1, {huge}}, {-1, {tiny}}}), 1);
    const WideReal sum = exact_sum::SumOfProducts({huge, tiny}, {}, &inexact);
    EXPECT_TRUE(inexact);
    EXPECT_EQ(wide_real::Exponent(sum), 1000);
}

// 999 points spread over the whole range of the numbers, x at five scales from 1E-99 to 9.99E99
// (cells of 15 digits), y and the weights at both ends: the exact fit of order 4 forms values of
// 5,900 digits (656 limbs), within the capacity.
TEST(ExactIntegerTest, TheFitsLargestSumsFitTheCapacity)
{
    const char* scales[] = {"9.99999999999999E99", "5.55555555555555E50", "3.33333333333333E0",
                            "7.77777777777777E-50", "1.00000000000001E-99"};
    std::vector<oneside_bcd> xs, ys, ws;
    for (int i = 0; i < 999; ++i) {
        oneside_bcd x = CellOf(scales[i % 5]), negated{};
        xs.push_back((i / 5) % 2 == 0 ? x : *RealNegate(&x, &negated));
        ys.push_back(CellOf(i % 7 != 0 ? "9.99999999999999E99" : "1.00000000000001E-99"));
        ws.push_back(CellOf(i < 998 ? "9.99999999999999E99" : "1.00000000000001E-99"));
    }
    oneside_bcd out[5]{}, mse{}, r2{};
    EXPECT_EQ(ExactPolynomialFit(xs.data(), ys.data(), ws.data(), 999, 4, out), ExactFit::kDone);
    ASSERT_EQ(ExactPolynomialFitStats(xs.data(), ys.data(), ws.data(), 999, 4, &mse, &r2), ExactFit::kDone);
    EXPECT_EQ(ValueErrorCode(&r2), 0u); // the MSe, of y^2 about 1E200, is beyond the numbers
}

// The fit keeps its last system for the r^2 and MSe of the same lists: a system of other lists,
// weighted with their own power of ten, leaves nothing behind.
TEST(ExactIntegerTest, AFitsStatisticsDependOnlyOnItsLists)
{
    const std::vector<oneside_bcd> xs = {CellOf("1"), CellOf("2"), CellOf("3"), CellOf("4"), CellOf("6")},
                                   ys = {CellOf("2"), CellOf("3"), CellOf("7"), CellOf("5"), CellOf("1")},
                                   ws = {CellOf("0.5"), CellOf("2.25"), CellOf("1"), CellOf("3"), CellOf("1")};
    oneside_bcd fresh{}, r2{}, after{};
    ASSERT_EQ(ExactPolynomialFitStats(xs.data(), ys.data(), nullptr, 5, 2, &fresh, &r2), ExactFit::kDone);
    oneside_bcd out[3]{};
    ASSERT_EQ(ExactPolynomialFit(xs.data(), ys.data(), ws.data(), 5, 2, out), ExactFit::kDone);
    ASSERT_EQ(ExactPolynomialFit(ys.data(), xs.data(), nullptr, 5, 2, out), ExactFit::kDone);
    ASSERT_EQ(ExactPolynomialFitStats(ys.data(), xs.data(), nullptr, 5, 2, &after, &r2), ExactFit::kDone);
    ASSERT_EQ(ExactPolynomialFit(xs.data(), ys.data(), ws.data(), 5, 2, out), ExactFit::kDone);
    ASSERT_EQ(ExactPolynomialFit(xs.data(), ys.data(), nullptr, 5, 2, out), ExactFit::kDone);
    ASSERT_EQ(ExactPolynomialFitStats(xs.data(), ys.data(), nullptr, 5, 2, &after, &r2), ExactFit::kDone);
    EXPECT_TRUE(SameBytes(fresh, after));
}

} // namespace

} // namespace exact_integer_test
