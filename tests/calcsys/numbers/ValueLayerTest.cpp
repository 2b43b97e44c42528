// The value layer's real part, and the number services the memory and CSV code
// call, each once as those callers use them.
#include <gtest/gtest.h>

#include <cstring>

#include "RealCells.h"
#include "calcsys/numbers/ValueLayer.h"

namespace value_layer_test {

namespace {

complex_bcd Value(const char* re, const char* im)
{
    const oneside_bcd r = Num(re), i = Num(im);
    complex_bcd v{};
    return *ValueFromComplexPair(&r, &i, &v);
}

TEST(ValueLayer, RealPart)
{
    complex_bcd out;
    std::memset(&out, 0x5A, sizeof out);
    const complex_bcd z = Value("3", "-4");
    ValueRealPart(&z, &out);
    EXPECT_EQ(Show(out.re), Show("3"));
    EXPECT_EQ(BytesToHex(out.im.b, 12), "5A5A5A5A5A5A5A5A5A5A5A5A"); // untouched

    const complex_bcd imaginary = Value("0", "2"); // real part 0 with the flag set
    ValueRealPart(&imaginary, &out);
    EXPECT_EQ(Show(out.re), Show("0"));
    EXPECT_EQ(ValueIsComplex(&out.re), 0);

    const complex_bcd third = Value("-1a3", "0");
    ValueRealPart(&third, &out);
    EXPECT_EQ(Show(out.re), Show("-1a3"));

    complex_bcd error;
    std::memset(&error, 0, sizeof error);
    MakeErrorValue(25, &error.re);
    ValueRealPart(&error, &out);
    EXPECT_EQ(Show(out.re), "ERR 25");

    complex_bcd list{}, matrix{};
    list.re.b[0] = 0xA0;
    matrix.re.b[0] = 0x30;
    ValueRealPart(&matrix, &out);
    EXPECT_EQ(Show(out.re), "ERR 3");
    ValueRealPart(&list, &out); // the list worker: an array in neither region
    EXPECT_EQ(Show(out.re), "ERR 4");

    complex_bcd same = Value("1.5", "2.5");
    ValueRealPart(&same, &same);
    EXPECT_EQ(Show(same.re), Show("1.5"));
    EXPECT_EQ(ValueIsComplex(&same), 0);
}

TEST(ValueLayer, ServicesOfTheMemoryAndCsvCode)
{
    // A CSV field read, scaled, cleaned and checked against bounds.
    oneside_bcd v = Scratch(), t = Scratch(), bound{};
    TextToValue("12.5E3", &v);
    EXPECT_EQ(ValueErrorCode(&v), 0u);
    EXPECT_EQ(ValueKind(&v), 1);
    EXPECT_EQ(ValueIsComplex(&v), 0);
    RealScalePow10(&v, &t, -3);
    EXPECT_EQ(Show(t), Show("12.5"));
    DecMultiply(&t, RealTwo(&bound), &t);
    DecSubtract(&t, RealFive(&bound), &t);
    DecDivide(&t, RealFive(&bound), &t);
    DecAdd(&t, IntToValue(-4, &bound), &t);
    EXPECT_EQ(Show(t), Show("0"));
    RealNegate(RealPi(&bound), &t);
    RealAbs(&t, &t);
    EXPECT_EQ(RealIsEqual(&t, RealPi(&bound)), 1);
    EXPECT_EQ(RealIsLessEqual(&t, RealFive(&bound)), 1);
    EXPECT_EQ(RealIsGreaterEqual(&t, RealFive(&bound)), 0);
    TextToValue("0.299999999999999", &v);
    RealCleanNoise(&v, &v);
    EXPECT_EQ(Show(v), Show("0.3"));
    MakeErrorValue(kErrMath, &v);
    EXPECT_EQ(RealIsGreaterEqual(&v, RealZero(&bound)), -1);
}

} // namespace

}  // namespace value_layer_test
