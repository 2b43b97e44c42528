// The matrix workers: products and their sizes, powers and their refused
// exponents, Dim, Identity, the shrink of a sum whose imaginary parts cancel,
// scaling in both orders and Break during a product.
#include <gtest/gtest.h>

#include "ListArrays.h"
#include "calcsys/numbers/MatrixWorkers.h"
#include "calcsys/numbers/ValueLayer.h"

namespace matrix_workers_test {

namespace {

// Passing complex mode does not force a complex result: real operands still come back as real
// cells, as the plain numbers expected below show.
constexpr int kComplex = 1;

// Each test must release every array it makes, because the heap is expected to be empty at
// TearDown. Results that are an error or a plain number hold no array, so r is simply reused after
// them.
class MatrixWorkers : public HeapArraysTest {
protected:
    // For a matrix reference the count is the number of rows, so a 2 by 3 matrix reads "2x3".
    static std::string Shape(const complex_bcd& m)
    {
        return std::to_string(RefCellCount(&m.re)) + "x" + std::to_string(RefCellColumns(&m.re));
    }
};

TEST_F(MatrixWorkers, ProductSizes)
{
    // Cells are given row by row. The first cell of a x b is 1x7 + 2x9 + 3x11 = 58 and the last is
    // 4x8 + 5x10 + 6x12 = 154.
    const complex_bcd a = HeapMatrix(2, 3, {"1", "2", "3", "4", "5", "6"});
    const complex_bcd b = HeapMatrix(3, 2, {"7", "8", "9", "10", "11", "12"});
    complex_bcd r{};
    ValueMultiply(&a, &b, &r, kComplex);
    EXPECT_EQ(Shape(r), "2x2");
    EXPECT_EQ(Elements(r), Expected({"58", "64", "139", "154"}));
    Release({&r});
    ValueMultiply(&b, &a, &r, kComplex);
    EXPECT_EQ(Shape(r), "3x3");
    Release({&r});
    // Three columns against two rows do not match, so the product is refused with ERR 9.
    ValueMultiply(&a, &a, &r, kComplex);
    EXPECT_EQ(Show(r.re), "ERR 9");
    Release({&a, &b});
}

TEST_F(MatrixWorkers, Powers)
{
    const complex_bcd a = HeapMatrix(2, 2, {"1", "1", "1", "0"});
    complex_bcd cube{}, p{}, q{}, r{};
    const complex_bcd three = Value("3");
    // The cube must equal the product a x a x a built by hand: the square is {2, 1, 1, 1}, and one
    // more factor gives {3, 2, 2, 1}.
    ValuePower(&a, &three, &cube, kComplex);
    ValueMultiply(&a, &a, &p, kComplex);
    ValueMultiply(&p, &a, &q, kComplex);
    EXPECT_EQ(Elements(cube), Elements(q));
    EXPECT_EQ(Elements(cube), Expected({"3", "2", "2", "1"}));
    Release({&cube, &p, &q});
    // Zero, a fraction, an integer below -1, 32767 and a complex number are all refused with ERR
    // 3, although the matrix itself is square.
    for (const char* refused : {"0", "1.5", "-2", "32767", "1,1"}) {
        SCOPED_TRACE(refused);
        const complex_bcd x = Value(refused);
        ValuePower(&a, &x, &r, kComplex);
        EXPECT_EQ(Show(r.re), "ERR 3");
    }
    // The power -1 is the inverse.
    const complex_bcd minusOne = Value("-1");
    ValuePower(&a, &minusOne, &r, kComplex);
    EXPECT_EQ(Elements(r), Expected({"0", "1", "1", "-1"}));
    Release({&r});
    // The power 1/3 of the cube root is no integer.
    ValueCubeRoot(&a, &r, kComplex);
    EXPECT_EQ(Show(r.re), "ERR 3");
    const complex_bcd nonSquare = HeapMatrix(1, 2, {"1", "2"}), two = Value("2");
    // The exponent 2 is valid here, so ERR 9 comes from the 1 by 2 shape alone.
    ValuePower(&nonSquare, &two, &r, kComplex);
    EXPECT_EQ(Show(r.re), "ERR 9");
    // Under reuse the matrix's array is freed and the inverse takes the cell.
    complex_bcd owned = HeapMatrix(2, 2, {"1", "2", "3", "4"});
    // The determinant is -2, so the inverse is {4, -2, -3, 1} / -2, with its last two cells
    // expected as the fractions 3/2 and -1/2.
    ValuePower(&owned, &minusOne, &owned, kComplex);
    EXPECT_EQ(Elements(owned), Expected({"-2", "1", "3a2", "-1a2"}));
    Release({&a, &nonSquare, &owned});
}

TEST_F(MatrixWorkers, DimAndIdentity)
{
    const complex_bcd m = HeapMatrix(3, 4, std::vector<std::string>(12, "0"));
    const complex_bcd list = HeapList({"1", "2", "3", "4", "5"}), seven = Value("7");
    complex_bcd r{};
    // A matrix answers with a real list of rows and columns, which has to be released; a list
    // answers with a plain number, and a number operand is ERR 2.
    ValueDim(&m, &r);
    EXPECT_EQ(r.re.b[0], 0x20);
    EXPECT_EQ(Elements(r), Expected({"3", "4"}));
    Release({&r});
    ValueDim(&list, &r);
    EXPECT_EQ(Show(r.re), Show("5"));
    ValueDim(&seven, &r);
    EXPECT_EQ(Show(r.re), "ERR 2");
    complex_bcd owned = HeapMatrix(1, 2, {"1", "2"});
    ValueDim(&owned, &owned); // the matrix's own array becomes the list's
    EXPECT_EQ(Elements(owned), Expected({"1", "2"}));
    Release({&owned, &m, &list});

    // A real size that is out of range or no integer is ERR 8, unlike the complex size at the end
    // of this test, which is ERR 3.
    for (const char* n : {"0", "2.5", "256", "-1"}) {
        const complex_bcd v = Value(n);
        ValueIdentity(&v, &r);
        EXPECT_EQ(Show(r.re), "ERR 8") << n;
    }
    const complex_bcd three = Value("3");
    ValueIdentity(&three, &r);
    EXPECT_EQ(Shape(r), "3x3");
    EXPECT_EQ(Elements(r), Expected({"1", "0", "0", "0", "1", "0", "0", "0", "1"}));
    Release({&r});
    // 73 x 73 cells of 12 bytes take 63948 bytes and still fit in one block. Size 74 passes the
    // range check and fails only on memory, hence ERR 4 and not ERR 8.
    const complex_bcd n73 = Value("73"), n74 = Value("74");
    ValueIdentity(&n73, &r);
    EXPECT_EQ(Shape(r), "73x73");
    Release({&r});
    ValueIdentity(&n74, &r); // 65712 bytes: above the heap's block limit
    EXPECT_EQ(Show(r.re), "ERR 4");
    const complex_bcd z = Value("1,1");
    ValueIdentity(&z, &r);
    EXPECT_EQ(Show(r.re), "ERR 3");
}

TEST_F(MatrixWorkers, SumShrinksToRealWhenImaginaryPartsCancel)
{
    const complex_bcd a = HeapMatrix(1, 2, {"1,2", "3"}), b = HeapMatrix(1, 2, {"1,-2", "1"});
    complex_bcd r{};
    ValueAdd(&a, &b, &r, kComplex);
    EXPECT_EQ(r.re.b[0], 0x30);
    // Two real cells of 12 bytes remain; with the imaginary half the block would be 48 bytes.
    EXPECT_EQ(HandleHeapSize(RefCellHandle(&r.re)), 24u);
    EXPECT_EQ(Elements(r), Expected({"2", "4"}));
    Release({&r, &a, &b});
}

TEST_F(MatrixWorkers, ScaleInBothOrders)
{
    const complex_bcd a = HeapMatrix(1, 2, {"1", "2"}), three = Value("3");
    complex_bcd r1{}, r2{};
    ValueMultiply(&a, &three, &r1, kComplex);
    // With the number first, the matrix is the second operand, and the result must be the same.
    ValueMultiply(&three, &a, &r2, kComplex);
    EXPECT_EQ(Elements(r1), Expected({"3", "6"}));
    EXPECT_EQ(Elements(r2), Expected({"3", "6"}));
    Release({&r1, &r2, &a});
}

TEST_F(MatrixWorkers, BreakEndsProductScaleAndPower)
{
    const complex_bcd a = HeapMatrix(2, 2, {"1", "2", "3", "4"}), two = Value("2");
    complex_bcd r{};
    {
        // Break stays in force for the lifetime of key, so all three calls end with ERR 1. The
        // inner block ends it before the matrix is released.
        BreakKey key;
        ValueMultiply(&a, &a, &r, kComplex);
        EXPECT_EQ(Show(r.re), "ERR 1");
        ValueMultiply(&a, &two, &r, kComplex);
        EXPECT_EQ(Show(r.re), "ERR 1");
        ValuePower(&a, &two, &r, kComplex);
        EXPECT_EQ(Show(r.re), "ERR 1");
    }
    Release({&a});
}

TEST_F(MatrixWorkers, DeterminantAndTranspose)
{
    const complex_bcd a = HeapMatrix(2, 3, {"1", "2", "3", "4", "5", "6"}), seven = Value("7");
    complex_bcd r{};
    ValueTrn(&a, &r);
    EXPECT_EQ(Shape(r), "3x2");
    // The cells are read down the columns of a: 1, 4, then 2, 5, then 3, 6.
    EXPECT_EQ(Elements(r), Expected({"1", "4", "2", "5", "3", "6"}));
    Release({&r});
    ValueTrn(&seven, &r);
    EXPECT_EQ(Show(r.re), "ERR 3");
    ValueDet(&a, &r);
    EXPECT_EQ(Show(r.re), "ERR 9");
    const complex_bcd square = HeapMatrix(2, 2, {"1", "2", "3", "4"});
    // 1x4 - 2x3 = -2, a plain number, so only the operand is released.
    ValueDet(&square, &r);
    EXPECT_EQ(Show(r.re), Show("-2"));
    Release({&square});
    ValueDet(&seven, &r);
    EXPECT_EQ(Show(r.re), "ERR 3");
    Release({&a});
}

} // namespace

}  // namespace matrix_workers_test
