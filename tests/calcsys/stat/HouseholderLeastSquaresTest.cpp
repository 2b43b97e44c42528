// Householder least squares on a stored matrix and test lists: the scaled
// column norm, one-shot against extended factorisation, the solve's
// coefficients and residual sum of squares, and its errors; the work vector
// (list 108) never outlives a call.
#include "../memory/McsMemoryTest.h"
#include "../numbers/RealCells.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/HouseholderLeastSquares.h"
#include "calcsys/stat/StatTestAccess.h"

#include <string>
#include <vector>

namespace householder_least_squares_test {

namespace {

using Texts = std::vector<std::string>;
// Tests that factorise twice keep a second matrix here, so both results exist side by side for
// comparison.
constexpr int kX = 1, kX2 = 2;       // MAT_A, MAT_B
constexpr int kD = 1, kY = 2, kW = 3; // List 1-3
constexpr int kD2 = 4;

// |got - want| <= 1E-12 |want| (or 1E-12 when want is 0): the reflections
// round in the last digits.
bool Near(const oneside_bcd& got, const char* want)
{
    // For a want of 2.5 the bound is 2.5E-12. A want of 0 would give a bound of 0, so it is
    // replaced by 1 and the test becomes absolute.
    const oneside_bcd w = Num(want), zero = Num("0");
    oneside_bcd d = Num("0"), bound = Num("0");
    RealSubtract(&got, &w, &d);
    RealAbs(&d, &d);
    RealAbs(&w, &bound);
    if (RealIsEqual(&bound, &zero) == 1) bound = Num("1");
    RealScalePow10(&bound, &bound, -12);
    // The error code is checked as well as the distance, so an error cell cannot pass on whatever
    // the subtraction made of it.
    return ValueErrorCode(&got) == 0 && RealIsLessEqual(&d, &bound) == 1;
}

class Householder : public McsMemoryTest {
protected:
    void TearDown() override
    {
        // Checked before the base teardown, so it sees the lists as the test left them, including
        // after the calls that are expected to fail.
        EXPECT_EQ(StatListSize(108), 0) << "the work vector was left behind";
        McsMemoryTest::TearDown();
    }
    // Cells are given row by row. An ASSERT that fails here ends only this helper, not the calling
    // test.
    static void Matrix(int m, int rows, int columns, const Texts& cells)
    {
        ASSERT_EQ(StatMatCreate(m, rows, columns), 0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // The text index counts from 0 and the matrix from 1: with 2 columns, cells[5]
                // goes to row 3, column 2.
                const oneside_bcd v = Num(cells[r * columns + c].c_str());
                ASSERT_EQ(StatMatSet(m, r + 1, c + 1, &v), 0);
            }
    }
    static void List(int n, const Texts& cells)
    {
        ASSERT_EQ(StatListCreate(n, int(cells.size())), 0);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const oneside_bcd v = Num(cells[i].c_str());
            ASSERT_EQ(StatListSet(n, int(i) + 1, &v), 0);
        }
    }
    static Texts ListTexts(int n)
    {
        Texts out;
        for (int i = 1; i <= StatListSize(n); ++i) {
            oneside_bcd v{};
            StatListGet(n, i, &v);
            out.push_back(Show(v));
        }
        return out;
    }
    // Reads row by row, the same order in which Matrix takes its cells, so two matrices of the
    // same shape compare element by element as exact texts.
    static Texts MatrixTexts(int m)
    {
        int rows = 0, columns = 0;
        StatMatSize(m, &rows, &columns);
        Texts out;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                oneside_bcd v{};
                StatMatGet(m, r, c, &v);
                out.push_back(Show(v));
            }
        return out;
    }
};

// Squaring 3E60 gives 9E120, past the largest number, and squaring 3E-60 gives 9E-120, below the
// smallest. The norm must therefore be formed from scaled elements.
TEST_F(Householder, ColumnNormScalesWithoutOverflowOrUnderflow)
{
    struct Case {
        Texts column;
        const char* norm;
    };
    // The mixed case has elements 120 powers of ten apart, so the small one cannot show in the
    // result. The all-zero column has no nonzero element to scale by and must still give 0 without
    // an error.
    const Case cases[] = {
        {{"3", "4"}, "5"},
        {{"3E60", "4E60"}, "5E60"},
        {{"3E-60", "4E-60"}, "5E-60"},
        {{"-7"}, "7"},
        {{"3E60", "4E-60"}, "3E60"},
        {{"0", "0", "0"}, "0"},
    };
    for (const Case& c : cases) {
        Matrix(kX, int(c.column.size()), 1, c.column);
        oneside_bcd out = Scratch();
        EXPECT_EQ(ColumnNorm(kX, 1, 1, int(c.column.size()), &out), 0) << c.norm;
        EXPECT_EQ(Show(out), Show(c.norm)) << c.column[0];
    }
    // A length of -1 is refused, with error 9 both returned and written to the output cell. A
    // length of 0 is a valid empty column with norm 0.
    oneside_bcd out = Scratch();
    EXPECT_EQ(ColumnNorm(kX, 1, 1, -1, &out), 9);
    EXPECT_EQ(Show(out), "ERR 9");
    EXPECT_EQ(ColumnNorm(kX, 1, 1, 0, &out), 0);
    EXPECT_EQ(Show(out), Show("0"));
}

TEST_F(Householder, ExtendingAFactorisationEqualsFactorisingAtOnce)
{
    // The rows are (1, 1), (1, 2), (1, 3) and (1, 5): a column of ones for the intercept, then x.
    const Texts x = {"1", "1", "1", "2", "1", "3", "1", "5"};
    Matrix(kX, 4, 2, x);
    Matrix(kX2, 4, 2, x);
    List(kD, {"0", "0"});
    List(kD2, {"0", "0"});
    ASSERT_EQ(HouseholderQR(kX, kD, 1, 2), 0);
    ASSERT_EQ(HouseholderQR(kX2, kD2, 1, 1), 0);
    // Continues from the first reflection already held in kX2 and kD2, so it must follow the call
    // for column 1. The comparison below is on exact texts, not Near: splitting the work may not
    // change even the last digit.
    ASSERT_EQ(HouseholderQR(kX2, kD2, 2, 2), 0);
    EXPECT_EQ(MatrixTexts(kX), MatrixTexts(kX2));
    EXPECT_EQ(ListTexts(kD), ListTexts(kD2));
    // Both solve y = 1 + 2x + noise alike; y = {3, 5, 7, 11} lies on the line.
    List(kY, {"3", "5", "7", "11"});
    List(kW, {"0", "0"});
    oneside_bcd rss = Scratch();
    ASSERT_EQ(HouseholderSolve(kX, kD, kY, 1, 2, &rss, 1, kW, 0, 1), 0);
    // Copied out because the second solve writes to the same kW and rss. That solve also reads kY
    // again, so the first one must leave Y as it was.
    const Texts once = ListTexts(kW);
    const std::string onceRss = Show(rss);
    ASSERT_EQ(HouseholderSolve(kX2, kD2, kY, 1, 2, &rss, 1, kW, 0, 1), 0);
    EXPECT_EQ(ListTexts(kW), once);
    EXPECT_EQ(Show(rss), onceRss);
    // Coefficients come in column order: element 1 belongs to the ones and is the intercept,
    // element 2 is the slope.
    oneside_bcd c{};
    ASSERT_EQ(StatListGet(kW, 1, &c), 0);
    EXPECT_TRUE(Near(c, "1")) << Show(c);
    ASSERT_EQ(StatListGet(kW, 2, &c), 0);
    EXPECT_TRUE(Near(c, "2")) << Show(c);
    EXPECT_TRUE(Near(rss, "0")) << Show(rss);
}

// The mean of 1, 2, 3, 4 is 2.5. The residuals -1.5, -0.5, 0.5 and 1.5 have squares 2.25 + 0.25 +
// 0.25 + 2.25 = 5.
TEST_F(Householder, AColumnOfOnesFitsTheMean)
{
    Matrix(kX, 4, 1, {"1", "1", "1", "1"});
    List(kD, {"0"});
    List(kY, {"1", "2", "3", "4"});
    List(kW, {"0"});
    ASSERT_EQ(HouseholderQR(kX, kD, 1, 1), 0);
    oneside_bcd rss = Scratch();
    ASSERT_EQ(HouseholderSolve(kX, kD, kY, 1, 1, &rss, 1, kW, 0, 1), 0);
    oneside_bcd c{};
    ASSERT_EQ(StatListGet(kW, 1, &c), 0);
    EXPECT_TRUE(Near(c, "2.5")) << Show(c);
    EXPECT_TRUE(Near(rss, "5")) << Show(rss);
    // With the store flag Y takes the transformed vector: its tail carries the RSS.
    ASSERT_EQ(HouseholderSolve(kX, kD, kY, 1, 1, &rss, 0, kW, 1, 0), 0);
    // A reflection keeps the sum of squares, here 30. The first element takes 10 / 2 = 5 in size,
    // so 25 of it, and the other three keep the residual 5.
    EXPECT_NE(ListTexts(kY), (Texts{Show("1"), Show("2"), Show("3"), Show("4")}));
}

TEST_F(Householder, ASquareSystemLeavesNoResidual)
{
    // The equations are 2a + b = 3 and a + 3b = 4, solved by a = b = 1. Two rows for two columns
    // leave no row over for a residual, so the sum must be exactly 0 and is compared without a
    // tolerance.
    Matrix(kX, 2, 2, {"2", "1", "1", "3"});
    List(kD, {"0", "0"});
    List(kY, {"3", "4"});
    List(kW, {"0", "0"});
    ASSERT_EQ(HouseholderQR(kX, kD, 1, 2), 0);
    oneside_bcd rss = Scratch();
    ASSERT_EQ(HouseholderSolve(kX, kD, kY, 1, 2, &rss, 1, kW, 0, 1), 0);
    EXPECT_EQ(Show(rss), Show("0"));
}

TEST_F(Householder, ErrorsAndTheWorkVector)
{
    Matrix(kX, 3, 2, {"1", "0", "1", "0", "1", "0"});
    List(kD, {"0", "0"});
    List(kY, {"1", "2", "3"});
    EXPECT_EQ(HouseholderQR(kX, kD, 1, 2), 3); // the zero column
    // Unlike an empty column in ColumnNorm, an empty column range (1 to 0) is an error, as is a
    // range past the two columns.
    EXPECT_EQ(HouseholderQR(kX, kD, 1, 0), 9);
    EXPECT_EQ(HouseholderQR(kX, kD, 1, 4), 9);
    oneside_bcd rss = Scratch();
    EXPECT_EQ(HouseholderSolve(kX, kD, kY, 1, 4, &rss, 1, kW, 0, 1), 9);
    EXPECT_EQ(HouseholderSolve(kX, kD, 25, 1, 1, &rss, 1, kW, 0, 1), 4); // a missing Y
    // Depends on the failed factorisation above, which left no usable second diagonal element in
    // kD.
    EXPECT_EQ(HouseholderSolve(kX, kD, kY, 1, 2, &rss, 1, kW, 0, 1), 3); // D(2) is not a divisor
    EXPECT_EQ(HouseholderQR(20, kD, 1, 1), 4);                            // a missing matrix
}

} // namespace

} // namespace householder_least_squares_test
