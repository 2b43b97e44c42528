// The numerical methods work on any MethodFunction: here f(x) = x³ - 2x
// computed with the real-cell helpers, with no token text and no evaluator.
// The expected values are those of the exact function (mpmath).
#include "MethodTestSupport.h"

#include "calcsys/numbers/methods/ExtremumSearch.h"
#include "calcsys/numbers/methods/MethodFunction.h"
#include "calcsys/numbers/methods/NumericDerivative.h"
#include "calcsys/numbers/methods/NumericIntegration.h"

#include <vector>

namespace method_function_test {

namespace {

// x³ - 2x at the value of the variable; every variable set is kept.
class Cubic final : public MethodFunction {
public:
    void Set(unsigned variable, const complex_bcd& value) const override
    {
        variables.push_back(variable);
        x_ = value.re;
    }
    void Rewind() const override { ++rewinds; }
    int Evaluate(complex_bcd* value, std::uint32_t) const override
    {
        using namespace method_cell;
        ++evaluations;
        *value = Whole(Sub(Mul(Mul(x_, x_), x_), Mul(Int(2), x_)));
        return IsError(value->re) ? 0 : 1;
    }

    mutable std::vector<unsigned> variables;
    mutable int rewinds = 0;
    mutable int evaluations = 0;

private:
    mutable oneside_bcd x_{};
};

using MethodFunctionTest = MethodTest;

TEST_F(MethodFunctionTest, DerivativesOfTheFunctionAtTwo)
{
    const Cubic f;
    const oneside_bcd x = Num("2"), tolerance = Num("0");
    complex_bcd first{}, second{};
    ASSERT_EQ(NumericDerivative(f, &x, &tolerance, &first, 0), 1);
    ASSERT_EQ(NumericSecondDerivative(f, &x, &tolerance, &second, 0), 1);
    EXPECT_CLOSE(first, 10);  // 3x² - 2
    EXPECT_CLOSE(second, 12); // 6x
    EXPECT_GT(f.evaluations, 0);
    EXPECT_EQ(f.rewinds, f.evaluations) << "every point is evaluated from the function's start";
    for (const unsigned v : f.variables) EXPECT_EQ(v, kVariableX);
}

TEST_F(MethodFunctionTest, IntegralFromZeroToThree)
{
    const Cubic f;
    const oneside_bcd a = Num("0"), b = Num("3"), tolerance = Num("0");
    complex_bcd r{};
    ASSERT_EQ(IntegrateGaussKronrod(f, &a, &b, &tolerance, &r), 1);
    EXPECT_CLOSE(r, 11.25); // 81/4 - 9
}

TEST_F(MethodFunctionTest, MinimumOnZeroToTwo)
{
    const Cubic f;
    const oneside_bcd a = Num("0"), b = Num("2");
    complex_bcd x{}, y{};
    ASSERT_EQ(FindExtremum(f, &a, &b, 9, &x, &y, 0), 1);
    // √(2/3); near the minimum f changes by less than its fifteenth digit
    // within about 1E-8, so the point found is that close.
    EXPECT_NEAR(AsDouble(x), 0.816496580927726, 1e-7);
    EXPECT_NEAR(AsDouble(y), -1.0886621079036347, 1e-12);
}

TEST_F(MethodFunctionTest, AnErrorOfTheFunctionEndsTheMethodWithIt)
{
    // 1/x over [-1, 1]: the rule's centre node is 0, where the function
    // answers Ma ERROR; the integral ends with that error value.
    class Reciprocal final : public MethodFunction {
    public:
        void Set(unsigned, const complex_bcd& value) const override { x_ = value.re; }
        void Rewind() const override {}
        int Evaluate(complex_bcd* value, std::uint32_t) const override
        {
            *value = method_cell::Whole(method_cell::Div(method_cell::Int(1), x_));
            return method_cell::IsError(value->re) ? 0 : 1;
        }

    private:
        mutable oneside_bcd x_{};
    };
    const Reciprocal f;
    const oneside_bcd a = Num("-1"), b = Num("1"), tolerance = Num("0");
    complex_bcd r{};
    EXPECT_EQ(IntegrateGaussKronrod(f, &a, &b, &tolerance, &r), 0);
    EXPECT_EQ(ValueErrorCode(&r.re), static_cast<unsigned>(kErrMath));
}

} // namespace

} // namespace method_function_test
