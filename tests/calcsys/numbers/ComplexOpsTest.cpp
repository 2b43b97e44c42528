// The complex operations' known results: exact paths that keep fractions,
// integer powers of imaginary numbers, zero bases, the five square roots, a
// modulus near the largest value and the half turn of ln(-1).
#include <gtest/gtest.h>

#include "RealCells.h"
#include "calcsys/numbers/ComplexOps.h"
#include "calcsys/numbers/RealOpcode.h"

namespace complex_ops_test {

namespace {

enum class Op { Multiply, Divide, DivideExact, Power, Sqrt, Abs, Ln };

struct ComplexCase {
    Op op;
    const char* a; // z = a + bi
    const char* b;
    const char* c; // w = c + di (binary operations)
    const char* d;
    const char* re; // expected parts; "ERR n" for an error in the real part
    const char* im;
};

complex_bcd Pair(const char* re, const char* im)
{
    complex_bcd p{};
    p.re = Num(re);
    p.im = Num(im);
    return p;
}

complex_bcd RunCase(const ComplexCase& k)
{
    const complex_bcd z = Pair(k.a, k.b), w = Pair(k.c, k.d);
    complex_bcd r = Pair("7", "7");
    switch (k.op) {
    case Op::Multiply: return *ComplexMultiply(&z, &w, &r);
    case Op::Divide: return *ComplexDivide(&z, &w, &r);
    case Op::DivideExact: return *ComplexDivideExact(&z, &w, &r);
    case Op::Power: return *ComplexPower(&z, &w, &r);
    case Op::Sqrt: return *ComplexSqrt(&z, &r);
    case Op::Abs: return *ComplexAbs(&z, &r);
    case Op::Ln: return *ComplexLn(&z, &r);
    }
    return r;
}

std::string Expected(const char* text) { return text[0] == 'E' ? std::string(text) : Show(text); }

const ComplexCase kCases[] = {
    {Op::Multiply, "1", "2", "3", "4", "-5", "10"},
    {Op::Divide, "1", "2", "3", "4", "0.44", "0.08"},
    {Op::DivideExact, "1", "2", "3", "4", "11a25", "2a25"},
    {Op::DivideExact, "1a2", "1", "1a3", "0", "1a1a2", "3"},
    {Op::Divide, "1a2", "1", "1a3", "0", "1a1a2", "3"},
    {Op::DivideExact, "1a2", "1a3", "1a4", "1a5", "1a107a123", "-20a123"}, // scaled by the common denominator
    {Op::Power, "0", "1", "2", "0", "-1", "0"},
    {Op::Power, "0", "1", "3", "0", "0", "-1"},
    {Op::Power, "0", "2", "-1", "0", "0", "-0.5"},
    {Op::Power, "0", "2", "4", "0", "16", "0"},
    {Op::Power, "0", "0", "1", "1", "0", "0"},
    {Op::Power, "0", "0", "-1", "1", "ERR 3", ""},
    {Op::Power, "0", "0", "0", "1", "ERR 3", ""},
    {Op::Power, "0", "0", "0", "0", "ERR 3", ""},
    {Op::Power, "3", "-4", "0", "0", "1", "0"},
    {Op::Power, "3", "-4", "1", "0", "3", "-4"},
    {Op::Sqrt, "-4", "0", "", "", "0", "2"},
    {Op::Sqrt, "0", "2", "", "", "1", "1"},
    {Op::Sqrt, "3", "4", "", "", "2", "1"},
    {Op::Sqrt, "-3", "4", "", "", "1", "2"},
    {Op::Sqrt, "-3", "-4", "", "", "1", "-2"},
    {Op::Abs, "3", "4", "", "", "5", "0"},
    {Op::Abs, "1E99", "1E99", "", "", "1.41421356237310E99", "0"},
    {Op::Ln, "-1", "0", "", "", "0", "3.14159265358980"},
    {Op::Ln, "0", "0", "", "", "ERR 3", ""},
};

TEST(ComplexOps, KnownResultsKeepExactPartsExact)
{
    for (const ComplexCase& k : kCases) {
        const complex_bcd r = RunCase(k);
        SCOPED_TRACE(std::string(k.a) + " " + k.b + " / " + k.c + " " + k.d);
        EXPECT_EQ(Show(r.re), Expected(k.re));
        if (k.re[0] != 'E') {
            EXPECT_EQ(Show(r.im), Expected(k.im));
        }
    }
}

// An angle of exactly one radian is a value like any other: the argument of
// 1 + tan(1) i (to fifteen digits) is 1, not a quarter turn.
TEST(ComplexOps, ArgumentOfExactlyOneRadianStaysOne)
{
    const complex_bcd z = Pair("1", "1.55740772465491"), w = Pair("-1", "-1.55740772465491");
    complex_bcd r{};
    EXPECT_EQ(Show(ComplexArg(&z, &r, kAngleRadians)->re), Show("1"));
    EXPECT_EQ(Show(ComplexLn(&z, &r)->im), Show("1"));
    EXPECT_EQ(Show(ComplexArg(&w, &r, kAngleRadians)->re), Show("-2.1415926535898"));
}

TEST(ComplexOps, ZeroDivisorIsMaError)
{
    const complex_bcd z = Pair("1", "2"), zero = Pair("0", "0");
    complex_bcd r{};
    EXPECT_EQ(Show(ComplexDivide(&z, &zero, &r)->re), "ERR 3");
    EXPECT_EQ(Show(ComplexDivideExact(&z, &zero, &r)->re), "ERR 3");
}

} // namespace

}  // namespace complex_ops_test
