// The list and matrix workers on the working form against the element path
// they stand for: element-wise arithmetic, the matrix product and the list
// sums give, cell for cell, the bytes of the value layer's operations run one
// element at a time (and, for plain reals, of the packed digit-by-digit path),
// over hard cells, a fixed-seed random sweep, and arrays that leave the
// working form part way (fractions, overflow, underflow).
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ListArrays.h"
#include "calcsys/numbers/ListStatSums.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/WorkingReal.h"
#include "tests/support/PackedRealReference.h"
#include "tests/support/RandomPlainDigits.h"

namespace working_array_differential_test {

using ValueBinary = complex_bcd* (*)(const complex_bcd*, const complex_bcd*, complex_bcd*, int);

struct ArithmeticCase {
    const char* name;
    ValueBinary value;
    int realOp; // the packed operation for two plain reals
};

const ArithmeticCase kArithmetic[] = {
    {"add", ValueAdd, kOpAddClean},
    {"subtract", ValueSubtract, kOpSubtractClean},
    {"multiply", ValueMultiply, kOpMultiply},
    {"divide", ValueDivide, kOpDivide},
};

complex_bcd Real(const oneside_bcd& cell)
{
    complex_bcd v{};
    v.re = cell;
    return v;
}

// A random plain cell: fifteen digits with runs of nines and zeros now and
// then, exponent near `base`.
oneside_bcd RandomCell(std::mt19937& rng, int base)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    std::string text = random_plain_digits::MantissaText(rng, 6);
    text += "E" + std::to_string(base + pick(-3, 3));
    return Num(text.c_str());
}

// Cells that the working form takes (zeros, integers, the largest and
// smallest exponents) and some it does not (fractions), all real.
std::vector<oneside_bcd> HardCells()
{
    std::vector<oneside_bcd> cells;
    for (const char* text :
         {"0", "1", "-1", "2", "0.5", "3", "9.99999999999999E99", "-9.99999999999999E99", "1E-99", "-1E-99",
          "1.00000000000005", "5E-15", "4.99999999999999E-15", "123456789012345", "0.999999999999999",
          "99999999999999.9", "1E50", "1E-50", "1a3", "-2a7", "7", "-0.000000000000001"})
        cells.push_back(Num(text));
    return cells;
}

// The element path for one pair: the value layer's operation on the two
// numbers, as the workers ran it for every element before.
oneside_bcd ElementResult(const ArithmeticCase& c, const oneside_bcd& x, const oneside_bcd& y)
{
    const complex_bcd a = Real(x), b = Real(y);
    complex_bcd r{};
    c.value(&a, &b, &r, 1);
    return r.re;
}

oneside_bcd CellOf(const std::string& hex)
{
    oneside_bcd cell{};
    HexToBytes(hex, cell.b, 12);
    return cell;
}

class WorkingArrayDifferentialTest : public HeapArraysTest {
protected:
    complex_bcd List(const std::vector<oneside_bcd>& cells)
    {
        std::vector<complex_bcd> e;
        for (const oneside_bcd& c : cells) e.push_back(Real(c));
        complex_bcd v{};
        return *MakeListRef(&v, NewArray(e, false), static_cast<int>(e.size()), 1);
    }

    complex_bcd Matrix(int rows, int columns, const std::vector<oneside_bcd>& cells)
    {
        std::vector<complex_bcd> e;
        for (const oneside_bcd& c : cells) e.push_back(Real(c));
        complex_bcd v{};
        return *MakeMatrixRef(&v, NewArray(e, false), rows, columns, 1);
    }

    static std::vector<std::string> CellBytes(const complex_bcd& ref)
    {
        const bool matrix = (ref.re.b[0] & 0x70) == 0x30;
        const int n = RefCellCount(&ref.re) * (matrix ? RefCellColumns(&ref.re) : 1);
        const std::uint8_t* cells = HandleHeapBlock(RefCellHandle(&ref.re));
        std::vector<std::string> out;
        for (int k = 0; k < n; ++k) out.push_back(BytesToHex(cells + 12 * k, 12));
        return out;
    }

    // a op b element by element both ways: the worker's cells against the
    // element path's, or the first element error's code against the worker's.
    void CheckElementWise(const ArithmeticCase& c, const std::vector<oneside_bcd>& xs, const std::vector<oneside_bcd>& ys)
    {
        const int n = static_cast<int>(xs.size());
        std::vector<std::string> expected;
        unsigned error = 0;
        for (int k = 0; k < n && error == 0; ++k) {
            const oneside_bcd e = ElementResult(c, xs[k], ys[k]);
            error = ValueErrorCode(&e);
            expected.push_back(BytesToHex(e.b, 12));
            WorkingReal wx, wy;
            if (error == 0 && WorkingFromCell(&xs[k], wx) && WorkingFromCell(&ys[k], wy)) {
                oneside_bcd packed;
                RealZero(&packed);
                packed_real_reference::Binary(c.realOp, &xs[k], &ys[k], &packed);
                EXPECT_EQ(BytesToHex(packed.b, 12), expected.back()) << c.name << " element " << k;
            }
        }
        const complex_bcd a = List(xs), b = List(ys);
        complex_bcd r{};
        c.value(&a, &b, &r, 1);
        if (error != 0) {
            EXPECT_EQ(ValueErrorCode(&r), error) << c.name;
        } else {
            EXPECT_EQ(CellBytes(r), expected) << c.name;
            ValueReleaseTemp(&r);
        }
        ValueReleaseTemp(&a);
        ValueReleaseTemp(&b);
    }
};

TEST_F(WorkingArrayDifferentialTest, ElementWiseArithmeticOfHardCellsGivesTheElementPathsBytes)
{
    const std::vector<oneside_bcd> cells = HardCells();
    const int n = static_cast<int>(cells.size());
    for (const ArithmeticCase& c : kArithmetic)
        for (int shift = 0; shift < n; ++shift) {
            std::vector<oneside_bcd> ys;
            for (int k = 0; k < n; ++k) ys.push_back(cells[(k + shift) % n]);
            CheckElementWise(c, cells, ys);
        }
}

TEST_F(WorkingArrayDifferentialTest, ElementWiseRandomSweepGivesTheElementPathsBytes)
{
    std::mt19937 rng(20261216);
    for (int round = 0; round < 40; ++round) {
        const int base = round % 5 == 0 ? std::uniform_int_distribution<int>(-96, 96)(rng) : 0;
        std::vector<oneside_bcd> xs, ys;
        for (int k = 0; k < 50; ++k) {
            xs.push_back(RandomCell(rng, base));
            ys.push_back(RandomCell(rng, base + (k % 7) - 3));
        }
        for (const ArithmeticCase& c : kArithmetic) CheckElementWise(c, xs, ys);
    }
}

TEST_F(WorkingArrayDifferentialTest, AListWithANumberTakesTheNumberForEveryElementInEitherOrder)
{
    std::mt19937 rng(7);
    std::vector<oneside_bcd> xs;
    for (int k = 0; k < 30; ++k) xs.push_back(RandomCell(rng, 0));
    xs.push_back(Num("1a3")); // a fraction element takes the element path
    for (const char* number : {"3.14159265358979", "-2a5", "0"})
        for (const ArithmeticCase& c : kArithmetic) {
            const oneside_bcd y = Num(number);
            const complex_bcd list = List(xs), scalar = Real(y);
            for (bool listFirst : {true, false}) {
                std::vector<std::string> expected;
                unsigned error = 0;
                for (const oneside_bcd& x : xs) {
                    const oneside_bcd e = listFirst ? ElementResult(c, x, y) : ElementResult(c, y, x);
                    if (error == 0) error = ValueErrorCode(&e);
                    expected.push_back(BytesToHex(e.b, 12));
                }
                complex_bcd r{};
                c.value(listFirst ? &list : &scalar, listFirst ? &scalar : &list, &r, 1);
                if (error != 0) {
                    EXPECT_EQ(ValueErrorCode(&r), error) << c.name << " " << number;
                } else {
                    EXPECT_EQ(CellBytes(r), expected) << c.name << " " << number;
                    ValueReleaseTemp(&r);
                }
            }
            ValueReleaseTemp(&list);
        }
}

TEST_F(WorkingArrayDifferentialTest, AnOverflowingElementStillGivesMaError)
{
    const std::vector<oneside_bcd> xs = {Num("1"), Num("9.99999999999999E99"), Num("2")};
    const std::vector<oneside_bcd> ys = {Num("2"), Num("9.99999999999999E99"), Num("3")};
    const complex_bcd a = List(xs), b = List(ys);
    complex_bcd r{};
    ValueAdd(&a, &b, &r, 1);
    EXPECT_EQ(ValueErrorCode(&r), static_cast<unsigned>(kErrMath));
    ValueMultiply(&a, &b, &r, 1);
    EXPECT_EQ(ValueErrorCode(&r), static_cast<unsigned>(kErrMath));
    ValueReleaseTemp(&a);
    ValueReleaseTemp(&b);
}

// The product's element by the element path: products and sums from zero by
// the value layer, one element at a time.
std::vector<std::string> ProductByElements(int rows, int inner, int columns, const std::vector<oneside_bcd>& a,
                                           const std::vector<oneside_bcd>& b)
{
    std::vector<std::string> out;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            complex_bcd sum{};
            for (int t = 0; t < inner; ++t) {
                const complex_bcd x = Real(a[i * inner + t]), y = Real(b[t * columns + j]);
                complex_bcd p{};
                ValueMultiply(&x, &y, &p, 1);
                ValueAdd(&sum, &p, &sum, 1);
            }
            out.push_back(BytesToHex(sum.re.b, 12));
        }
    return out;
}

TEST_F(WorkingArrayDifferentialTest, MatrixProductGivesTheElementPathsBytes)
{
    std::mt19937 rng(48);
    const std::vector<oneside_bcd> hard = HardCells();
    for (int round = 0; round < 12; ++round) {
        const int rows = 1 + round % 4, inner = 2 + round % 5, columns = 1 + round % 3;
        std::vector<oneside_bcd> a, b;
        for (int k = 0; k < rows * inner; ++k)
            a.push_back(round % 3 == 2 && k % 4 == 1 ? hard[(k + round) % 18] : RandomCell(rng, 0));
        for (int k = 0; k < inner * columns; ++k) b.push_back(RandomCell(rng, round % 2 == 0 ? 0 : -20));
        if (round == 7) a[0] = Num("1a3"); // one fraction: that row takes the element path
        const complex_bcd A = Matrix(rows, inner, a), B = Matrix(inner, columns, b);
        complex_bcd r{};
        ValueMultiply(&A, &B, &r, 1);
        const std::vector<std::string> expected = ProductByElements(rows, inner, columns, a, b);
        unsigned error = 0;
        for (const std::string& e : expected) {
            const oneside_bcd cell = CellOf(e);
            if (error == 0) error = ValueErrorCode(&cell);
        }
        if (error != 0) {
            EXPECT_EQ(ValueErrorCode(&r), error) << round; // an overflowing product or sum
        } else {
            EXPECT_EQ(CellBytes(r), expected) << round;
            ValueReleaseTemp(&r);
        }
        ValueReleaseTemp(&A);
        ValueReleaseTemp(&B);
    }
}

// The list sums by the element path: the value layer's steps one element at a
// time, then the figures as ListSums derives them. The squared deviations are
// those of the deviations over 10^scale (the power of ten of the largest one
// where it is beyond 1E40 or below 1E-40, whose squares would leave the range).
struct Sums {
    std::string sumX, sumX2, s;
};

Sums SumsByElements(const std::vector<oneside_bcd>& xs, const oneside_bcd& mean, int scale)
{
    complex_bcd sumX{}, sumX2{}, s{};
    const complex_bcd m = Real(mean);
    for (const oneside_bcd& cell : xs) {
        const complex_bcd x = Real(cell);
        complex_bcd sq{}, d{};
        ValueAdd(&sumX, &x, &sumX, 0);
        ValueSquare(&x, &sq, 0);
        ValueAdd(&sumX2, &sq, &sumX2, 0);
        ValueSubtract(&x, &m, &d, 0);
        if (scale != 0) RealScalePow10(&d.re, &d.re, -scale);
        ValueSquare(&d, &sq, 0);
        ValueAdd(&s, &sq, &s, 0);
    }
    RealCleanNoise(&sumX.re, &sumX.re);
    RealCleanNoise(&sumX2.re, &sumX2.re);
    return {BytesToHex(sumX.re.b, 12), BytesToHex(sumX2.re.b, 12), BytesToHex(s.re.b, 12)};
}

// A figure's twelve bytes, or only its error code (a failed figure is
// rewritten as Ma ERROR over whatever the cell held).
// The power of ten of the largest deviation from the mean beyond 1E40 or below 1E-40, else 0.
int DeviationScale(const std::vector<oneside_bcd>& xs, const oneside_bcd& mean)
{
    int top = -1000;
    for (const oneside_bcd& cell : xs) {
        complex_bcd d{};
        const complex_bcd x = Real(cell), m = Real(mean);
        ValueSubtract(&x, &m, &d, 0);
        const oneside_bcd zero{};
        if (ValueErrorCode(&d) == 0 && RealIsEqual(&d.re, &zero) != 1) top = std::max(top, RealExponent(&d.re));
    }
    return top != -1000 && (top > 40 || top < -40) ? top : 0;
}

std::string Figure(const oneside_bcd& cell)
{
    if (ValueErrorCode(&cell) != 0) return "ERR " + std::to_string(ValueErrorCode(&cell));
    return BytesToHex(cell.b, 12);
}

std::string Figure(const std::string& hex)
{
    oneside_bcd cell{};
    HexToBytes(hex, cell.b, 12);
    return Figure(cell);
}

TEST_F(WorkingArrayDifferentialTest, ListSumsGiveTheElementPathsBytes)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 16; ++round) {
        std::vector<oneside_bcd> xs;
        const int n = 1 + (round * 37) % 120;
        const int base = round % 4 == 3 ? 40 : (round % 4 == 2 ? -60 : 0);
        for (int k = 0; k < n; ++k) xs.push_back(RandomCell(rng, base));
        if (round == 5) xs[n / 2] = Num("-2a7");        // a fraction part way: the element path from there
        if (round == 6) xs[0] = Num("9.99999999999999E99"); // its square overflows: from the first element
        if (round == 9) xs.back() = Num("0");
        const complex_bcd list = List(xs);
        ListFigures f{};
        ListSums(&list, &f);
        const int scale = DeviationScale(xs, f.mean);
        const Sums expected = SumsByElements(xs, f.mean, scale);
        EXPECT_EQ(Figure(f.sumX), Figure(expected.sumX)) << round;
        EXPECT_EQ(Figure(f.sumX2), Figure(expected.sumX2)) << round;
        // The deviations come from s alone: s/n rooted and cleaned, and scaled back.
        if (ValueErrorCode(&f.sumX2) == 0 && ValueErrorCode(&f.sumX) == 0) {
            complex_bcd s{}, nCell{}, variance{}, root{};
            ASSERT_TRUE(HexToBytes(expected.s, s.re.b, 12));
            nCell.re = f.n;
            ValueDivide(&s, &nCell, &variance, 0);
            const oneside_bcd zero{};
            if (RealIsLessEqual(&variance.re, &zero) == 1) variance = complex_bcd{};
            ValueSqrt(&variance, &root, 0);
            ValueCleanNoise(&root, &root);
            if (scale != 0) RealScalePow10(&root.re, &root.re, scale);
            EXPECT_EQ(BytesToHex(f.sigma.b, 12), BytesToHex(root.re.b, 12)) << round;
        }
        ValueReleaseTemp(&list);
    }
}

} // namespace working_array_differential_test
