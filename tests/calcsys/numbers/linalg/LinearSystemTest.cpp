// Linear systems: the 2 by 2 path, row exchanges followed by the constants,
// complex constants made real by scaling their equations, real systems kept
// real, singular systems, exact fractions, and the caller's A and b left as
// they were by the solver.
#include "../../eval/EvalText.h"
#include "../ListArrays.h"
#include "calcsys/numbers/linalg/LinearSystem.h"

#include <gtest/gtest.h>

#include <complex>

namespace linear_system_test {

namespace {

class LinearSystemTest : public HeapArraysTest {
protected:
    struct Solved {
        int ok = 0;
        complex_bcd x{};
        std::vector<std::string> a, b; // A and b after the call
        std::complex<double> b0;        // b's first constant after the call
    };

    // Normalises the constants (optional), solves, and reads everything back.
    static Solved Solve(int n, const std::vector<std::string>& a, const std::vector<std::string>& b,
                        bool normalize = false)
    {
        complex_bcd A = HeapMatrix(n, n, a), B = HeapMatrix(n, 1, b);
        Solved s{};
        if (normalize) {
            EXPECT_EQ(NormalizeComplexConstants(n, &A, &B), 1);
        }
        s.ok = SolveLinearSystem(n, &A, &B, &s.x);
        s.a = Elements(A);
        s.b = Elements(B);
        s.b0 = Element(B, 0);
        Release({&A, &B});
        return s;
    }

    static std::complex<double> Element(const complex_bcd& x, int k)
    {
        const std::uint8_t* cells = HandleHeapBlock(RefCellHandle(&x.re));
        complex_bcd v{};
        std::memcpy(v.re.b, cells + 12 * k, 12);
        if ((x.re.b[0] & 0x80) && (v.re.b[0] & 0x80)) std::memcpy(v.im.b, cells + 12 * (RefCellCount(&x.re) + k), 12);
        complex_bcd pair{};
        ValueToComplexPair(&v, &pair);
        return {AsDouble(Real(pair.re)), AsDouble(Real(pair.im))};
    }

    static complex_bcd Real(const oneside_bcd& c)
    {
        complex_bcd v{};
        v.re = c;
        return v;
    }
};

TEST_F(LinearSystemTest, RealSystems)
{
    struct Case {
        int n;
        std::vector<std::string> a, b, x;
    } cases[] = {
        {2, {"2", "3", "1", "-1"}, {"8", "-1"}, {"1", "2"}},
        // The first pivot is not in row 0: the constants follow the exchange.
        {3, {"0", "1", "1", "1", "0", "1", "1", "1", "0"}, {"2", "3", "4"}, {"5a2", "3a2", "1a2"}},
        {3, {"3", "0", "0", "0", "3", "0", "0", "0", "3"}, {"1", "2", "3"}, {"1a3", "2a3", "1"}},
        {1, {"4"}, {"2"}, {"1a2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Solved s = Solve(c.n, c.a, c.b);
        ASSERT_EQ(s.ok, 1);
        EXPECT_EQ(s.x.re.b[0], 0x30) << "a real system has a real solution";
        EXPECT_EQ(Elements(s.x), Expected(c.x));
        EXPECT_EQ(s.a, Expected(c.a)) << "A changed";
        EXPECT_EQ(s.b, Expected(c.b)) << "b changed";
        Release({&s.x});
    }
}

TEST_F(LinearSystemTest, SingularSystemsAreMaError)
{
    for (int n : {2, 3}) {
        const Solved s = n == 2 ? Solve(2, {"1", "2", "2", "4"}, {"1", "1"})
                                : Solve(3, {"1", "2", "3", "2", "4", "6", "1", "0", "1"}, {"1", "2", "3"});
        EXPECT_EQ(s.ok, 0);
        EXPECT_EQ(Show(s.x.re), "ERR 3");
    }
    complex_bcd A = HeapMatrix(2, 3, {"1", "2", "3", "4", "5", "6"}), B = HeapMatrix(2, 1, {"1", "2"}), x{};
    EXPECT_EQ(SolveLinearSystem(2, &A, &B, &x), 0);
    EXPECT_EQ(Show(x.re), "ERR 9");
    Release({&A, &B});
}

TEST_F(LinearSystemTest, ComplexConstantsAreMadeReal)
{
    // 2x + 3y = 1 + i, x - y = -1: y = (3 + i)/5, x = (-2 + i)/5.
    Solved s = Solve(2, {"2", "3", "1", "-1"}, {"1,1", "-1"}, true);
    ASSERT_EQ(s.ok, 1);
    EXPECT_EQ(s.x.re.b[0], 0xB0);
    EXPECT_NEAR(std::abs(Element(s.x, 0) - std::complex<double>(-0.4, 0.2)), 0, 1e-13);
    EXPECT_NEAR(std::abs(Element(s.x, 1) - std::complex<double>(0.6, 0.2)), 0, 1e-13);
    // The equation was scaled by (1 - i)/sqrt 2 and its constant became sqrt 2.
    EXPECT_NEAR(std::abs(s.b0 - std::sqrt(2.0)), 0, 1e-14);
    EXPECT_EQ(s.b[1], Show("-1"));
    Release({&s.x});
}

TEST_F(LinearSystemTest, RealConstantsChangeNothing)
{
    complex_bcd A = HeapMatrix(2, 2, {"1", "2", "3", "4"}), B = HeapMatrix(2, 1, {"5", "6"});
    const complex_bcd a0 = A, b0 = B;
    EXPECT_EQ(NormalizeComplexConstants(2, &A, &B), 1);
    EXPECT_EQ(std::memcmp(&A, &a0, sizeof A), 0);
    EXPECT_EQ(std::memcmp(&B, &b0, sizeof B), 0);
    Release({&A, &B});
}

} // namespace

}  // namespace linear_system_test
