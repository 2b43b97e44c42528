// Det and the inverse: closed forms and the decomposition, pivoting with its
// exchange parity, singular and non-square matrices, exact fractions,
// complex matrices, Break during the decomposition, and no working buffer
// left behind after any outcome.
#include "../../eval/EvalText.h"
#include "../ListArrays.h"
#include "calcsys/numbers/linalg/MatrixInverse.h"

#include <gtest/gtest.h>

namespace matrix_inverse_test {

namespace {

class MatrixInverseTest : public HeapArraysTest {
protected:
    // Clears the key queue and the Break state before the base class tears down, so that a Break
    // typed here does not reach a later test.
    void TearDown() override
    {
        KeyQueueReset();
        BreakDisable();
        HeapArraysTest::TearDown();
    }

    // The column count comes from the number of elements: six with n = 2 make a 2 x 3 matrix,
    // which is how the non-square cases are written.
    static std::string Det(int n, const std::vector<std::string>& elements)
    {
        complex_bcd m = HeapMatrix(n, static_cast<int>(elements.size()) / n, elements), r{};
        MatrixDeterminant(&m, &r);
        Release({&m});
        return Text(r);
    }

    // The inverse's elements, or "ERR n".
    static std::vector<std::string> Inverse(int n, const std::vector<std::string>& elements)
    {
        complex_bcd m = HeapMatrix(n, static_cast<int>(elements.size()) / n, elements), r{};
        const int ok = MatrixInverse(&m, &r);
        Release({&m});
        if (!ok) return {Show(r.re)};
        std::vector<std::string> out = Elements(r);
        Release({&r});
        return out;
    }

    static std::string Text(const complex_bcd& v)
    {
        if (ValueErrorCode(&v) != 0) return Show(v.re);
        complex_bcd pair{};
        ValueToComplexPair(&v, &pair);
        return ValueIsComplex(&v) == 1 ? Show(pair.re) + "," + Show(pair.im) : Show(v.re);
    }
};

// The 4 x 4 case with 0 in the first three rows of column 0 shows the parity: exchanging rows 0
// and 3 leaves a matrix whose determinant is 4(24 - 20) - 5(21 - 10) + 6(14 - 8) = -3, and the one
// exchange turns it into 3.
TEST_F(MatrixInverseTest, Determinants)
{
    struct Case {
        int n;
        std::vector<std::string> elements;
        const char* det;
    } cases[] = {
        {2, {"1", "2", "3", "4"}, "-2"},
        {3, {"1", "0", "0", "0", "1", "0", "0", "0", "1"}, "1"},
        {3, {"0", "0", "0", "0", "0", "0", "0", "0", "0"}, "0"},
        {1, {"5"}, "5"},
        {1, {"0"}, "0"},
        // Column 0 needs one exchange: the sign follows it.
        {4, {"0", "1", "2", "3", "0", "4", "5", "6", "0", "7", "8", "10", "1", "0", "0", "1"}, "3"},
        // Two equal rows.
        {4, {"1", "2", "3", "4", "5", "6", "7", "8", "1", "2", "3", "4", "0", "1", "0", "1"}, "0"},
        {2, {"1", "2", "3", "4", "5", "6"}, "ERR 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.det);
        // Errors are compared as written; numbers pass through Show, so that the expected text has
        // the form Det returns.
        EXPECT_EQ(Det(c.n, c.elements), std::string(c.det).rfind("ERR", 0) == 0 ? c.det : Show(c.det));
    }
    EXPECT_EQ(Det(2, {"0,1", "0", "0", "0,1"}), Show("-1"));
}

TEST_F(MatrixInverseTest, Inverses)
{
    EXPECT_EQ(Inverse(2, {"2", "0", "0", "4"}), Expected({"1a2", "0", "0", "1a4"}));
    EXPECT_EQ(Inverse(1, {"5"}), Expected({"1a5"}));
    EXPECT_EQ(Inverse(1, {"0"}), std::vector<std::string>{"ERR 3"});
    EXPECT_EQ(Inverse(2, {"1", "2", "2", "4"}), std::vector<std::string>{"ERR 3"});
    EXPECT_EQ(Inverse(4, {"1", "2", "3", "4", "5", "6", "7", "8", "1", "2", "3", "4", "0", "1", "0", "1"}),
              std::vector<std::string>{"ERR 3"});
    EXPECT_EQ(Inverse(3, {"0", "0", "0", "0", "0", "0", "0", "0", "0"}), std::vector<std::string>{"ERR 3"});
    EXPECT_EQ(Inverse(2, {"1", "2", "3", "4", "5", "6"}), std::vector<std::string>{"ERR 9"});
    // The product confirms the expected elements: 1 x row 1, 2 x row 2 and 4 x row 0 of the
    // inverse give the three unit rows.
    EXPECT_EQ(Inverse(3, {"0", "1", "0", "0", "0", "2", "4", "0", "0"}),
              Expected({"0", "0", "1a4", "1", "0", "0", "0", "1a2", "0"}));
    // The complex 2 by 2 matrix goes the general way.
    EXPECT_EQ(Inverse(2, {"0,1", "0", "0", "0,1"}), Expected({"0,-1", "0", "0", "0,-1"}));
    EXPECT_EQ(Inverse(2, {"1,1", "2,2", "1,1", "2,2"}), std::vector<std::string>{"ERR 3"});
}

// Column 0 holds 1, -2 and 2: rows 1 and 2 tie at modulus 2 and row 1 is taken. It is exchanged
// with row 0 in the matrix and in the record alike, and the count goes from 0 to 1. Taking row 2
// would leave the record as 2, 1, 0.
TEST_F(MatrixInverseTest, PivotIsTheLowestRowOfTheLargestModulus)
{
    complex_bcd work = HeapMatrix(3, 3, {"1", "0", "0", "-2", "1", "0", "2", "0", "1"});
    complex_bcd record = HeapList({"0", "1", "2"});
    std::uint32_t exchanges = 0;
    ASSERT_EQ(FindPivot(&work, 0, &record, &exchanges), 1);
    EXPECT_EQ(exchanges, 1u);
    EXPECT_EQ(Elements(work), Expected({"-2", "1", "0", "1", "0", "0", "2", "0", "1"}));
    EXPECT_EQ(Elements(record), Expected({"1", "0", "2"}));
    Release({&work, &record});
    complex_bcd flat = HeapMatrix(2, 2, {"0", "1", "0", "1"});
    // FindPivot writes the error over flat's own cell, so this copy is what still leads to the
    // block for the release at the end.
    const complex_bcd kept = flat;
    record = HeapList({"0", "1"});
    // Column 0 is all zero, so there is no pivot: the answer is 2 rather than 1.
    EXPECT_EQ(FindPivot(&flat, 0, &record, &exchanges), 2);
    EXPECT_EQ(Show(flat.re), "ERR 3");
    Release({&kept, &record});
}

TEST_F(MatrixInverseTest, BreakDuringTheDecompositionLeavesNothing)
{
    const std::vector<std::string> m = {"4", "1", "2", "3", "1", "5", "1", "2", "2", "1", "6", "1", "3", "2", "1", "7"};
    {
        // The key lasts for this block only: the inverse below gets one of its own, and the last
        // determinant runs without any.
        const BreakKey pressed;
        EXPECT_EQ(Det(4, m), "ERR 1");
    }
    {
        const BreakKey pressed;
        EXPECT_EQ(Inverse(4, m), std::vector<std::string>{"ERR 1"});
    }
    // The same matrix without Break.
    EXPECT_EQ(Det(4, m), Show("408"));
}

} // namespace

}  // namespace matrix_inverse_test
