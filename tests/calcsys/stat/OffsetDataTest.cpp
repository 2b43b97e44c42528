// The statistics on data far from 0 that the replay of offset_vectors.txt does
// not reach: the regression t test, the two-sample Z interval and the
// two-factor analysis on values near 1E12, r^2 and MSe of a quartic fit over
// years, a cubic fit whose y spans forty powers of ten, and a list cell whose
// digit nibbles are no digits. Right values from exact fractions
// (gen_offset_vectors.py's model).
#include "tests/calcsys/stat/StatListFixture.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/StatCalcKind.h"
#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/stat/AnovaTwoWay.h"
#include "calcsys/stat/MeanTests.h"
#include "calcsys/stat/RegressionDriver.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestIntervals.h"

#include <cstring>
#include <utility>
#include <string>
#include <vector>

namespace offset_data_test {

namespace {

using stat_list_fixture::Texts;

bool Ten(const oneside_bcd& got, const char* want)
{
    return stat_list_fixture::TenDigitsRight(got, want);
}

class OffsetData : public stat_list_fixture::StatListTest {
protected:
    static void MainList(int number, const std::vector<oneside_bcd>& values)
    {
        ListDelete(0, number);
        ASSERT_EQ(ListCreate(0, number, int(values.size())), MCS_OK);
        int i = 1;
        for (const oneside_bcd& c : values) {
            complex_bcd v{};
            v.re = c;
            ASSERT_EQ(ListSetElement(0, number, i++, &v), MCS_OK);
        }
    }

    static void MainList(int number, const Texts& values)
    {
        std::vector<oneside_bcd> cells;
        for (const std::string& t : values) cells.push_back(Num(t.c_str()));
        MainList(number, cells);
    }

    static std::vector<oneside_bcd> Stored()
    {
        std::vector<oneside_bcd> out;
        for (int i = 1; i <= ListGetSize(254, 0); ++i) {
            complex_bcd v{};
            ListGetElement(254, 0, i, &v);
            out.push_back(v.re);
        }
        return out;
    }
};

// The cross deviations from the means took the cancelling subtraction: x of 1E12 + 1 less the
// mean 1E12 + 1.75 came out 0.
TEST_F(OffsetData, RegressionTTestOnXNear1E12)
{
    StatList(1, {"1000000000000.5", "1000000000001", "1000000000001.5", "1000000000002", "1000000000002.5",
                 "1000000000003"});
    StatList(2, {"1", "2.5", "2", "4", "4.5", "6"});
    LinRegTTestRecord r;
    std::memset(&r, 0, sizeof r);
    r.xList = 1;
    r.yList = 2;
    ASSERT_EQ(LinRegTTest(&r), 0);
    EXPECT_TRUE(Ten(r.outB, "1.885714285714285714")) << Show(r.outB);
    EXPECT_TRUE(Ten(r.outR, "0.9613462978473075634")) << Show(r.outR);
    EXPECT_TRUE(Ten(r.outT, "6.982921597000122861")) << Show(r.outT);
    EXPECT_TRUE(Ten(r.outP, "2.2122866190179773383E-3")) << Show(r.outP);
}

TEST_F(OffsetData, TwoSampleZIntervalOfMeansNear1E12)
{
    TwoSampleZIntervalRecord r;
    std::memset(&r, 0, sizeof r);
    r.level = Num("0.95");
    r.sigma1 = r.sigma2 = Num("0.1");
    r.mean1 = Num("1000000000000.5");
    r.mean2 = Num("1E12");
    r.n1 = r.n2 = Num("4");
    ASSERT_EQ(TwoSampleZInterval(0, &r), 0);
    EXPECT_TRUE(Ten(r.outLeft, "0.3614096175650322055")) << Show(r.outLeft);
    EXPECT_TRUE(Ten(r.outRight, "0.6385903824349677945")) << Show(r.outRight);
}

// The Householder fits on values near 1E12 kept no digit of their spread; on the values less the
// first they keep every one, and the table is that of the values themselves.
TEST_F(OffsetData, TwoFactorAnalysisOfValuesNear1E12)
{
    const Texts a = {"1", "1", "1", "1", "1", "1", "2", "2", "2", "2", "2", "2"};
    const Texts b = {"1", "1", "2", "2", "3", "3", "1", "1", "2", "2", "3", "3"};
    const Texts values = {"3", "5", "6", "8", "2", "2", "9", "7", "4", "6", "8", "12"};
    Texts shifted;
    for (const std::string& v : values) shifted.push_back("10000000000" + (v.size() == 1 ? "0" + v : v) + ".5");
    TwoWayAnovaRecord plain, offset;
    for (TwoWayAnovaRecord* r : {&plain, &offset}) {
        StatList(1, a);
        StatList(2, b);
        StatList(3, r == &plain ? values : shifted);
        std::memset(r, 0, sizeof *r);
        r->aList = 1;
        r->bList = 2;
        r->dependentList = 3;
        ASSERT_EQ(TwoWayAnova(r), 0);
    }
    const std::pair<const oneside_bcd*, const oneside_bcd*> pairs[] = {
        {&plain.a.ss, &offset.a.ss},   {&plain.a.f, &offset.a.f},   {&plain.a.p, &offset.a.p},
        {&plain.b.ss, &offset.b.ss},   {&plain.b.f, &offset.b.f},   {&plain.b.p, &offset.b.p},
        {&plain.ab.ss, &offset.ab.ss}, {&plain.ab.f, &offset.ab.f}, {&plain.ab.p, &offset.ab.p},
        {&plain.error.ss, &offset.error.ss}};
    for (auto [w, g] : pairs) {
        oneside_bcd d = Num("0"), bound = Num("0");
        RealSubtract(g, w, &d);
        RealAbs(&d, &d);
        RealAbs(w, &bound);
        RealScalePow10(&bound, &bound, -10);
        EXPECT_TRUE(ValueErrorCode(g) == 0 && RealIsLessEqual(&d, &bound) == 1) << Show(*g) << " for " << Show(*w);
    }
}

// Over x = 2001 ... 2010 the fit's r^2 and MSe came from the residuals of the coefficients
// rounded to 15 digits with raw powers of x: digits of 2010^4 lost to the rounding.
TEST_F(OffsetData, QuarticFitOverYearsTakesRSquaredAndMseFromTheExactFit)
{
    MainList(1, Texts{"2001", "2002", "2003", "2004", "2005", "2006", "2007", "2008", "2009", "2010"});
    MainList(2, Texts{"3", "5", "4", "8", "9", "12", "11", "15", "14", "18"});
    ASSERT_EQ(RunRegression(0, 0, kStatQuartic, 1, 2, 0), 0);
    const std::vector<oneside_bcd> s = Stored();
    ASSERT_EQ(s.size(), 7u);
    EXPECT_TRUE(Ten(s[0], "1.048951048951048951E-2")) << Show(s[0]);
    EXPECT_TRUE(Ten(s[4], "1.697008124026025641E11")) << Show(s[4]);
    EXPECT_TRUE(Ten(s[5], "0.95486209359041728984")) << Show(s[5]);
    EXPECT_TRUE(Ten(s[6], "2.030303030303030303")) << Show(s[6]);
}

// The residuals came from the rounded coefficients with raw powers of x as well.
TEST_F(OffsetData, QuarticFitOverYearsTakesItsResidualsFromTheExactFit)
{
    MainList(1, Texts{"2001", "2002", "2003", "2004", "2005", "2006", "2007", "2008", "2009", "2010"});
    MainList(2, Texts{"3", "5", "4", "8", "9", "12", "11", "15", "14", "18"});
    SetupSetByte(kResidListSetup, 3);
    ASSERT_EQ(RunRegression(0, 0, kStatQuartic, 1, 2, 0), 0);
    const char* const want[] = {"-0.35664335664335664336", "1.2307692307692307692", "-1.3857808857808857809",
                                "0.56060606060606060606", "-0.41491841491841491841", "0.95104895104895104895",
                                "-1.3298368298368298368",  "1.502331002331002331",   "-1.044289044289044289",
                                "0.28671328671328671329"};
    ASSERT_EQ(ListGetSize(0, 3), 10);
    for (int i = 0; i < 10; ++i) {
        complex_bcd v{};
        ListGetElement(0, 3, i + 1, &v);
        EXPECT_TRUE(Ten(v.re, want[i])) << i << ": " << Show(v.re);
    }
}

// One y of 1E-35 beside values near 1 sent the fit to the 15-digit solve, which lost the tiny
// leading coefficients; the exact fit spans the whole range of the numbers.
TEST_F(OffsetData, CubicFitWithYAcrossFortyPowersOfTen)
{
    MainList(1, Texts{"1001", "1002", "1003", "1004", "1005", "1006"});
    MainList(2, Texts{"1E-35", "1", "2", "3", "4", "5"});
    ASSERT_EQ(RunRegression(0, 0, kStatCubic, 1, 2, 0), 0);
    const std::vector<oneside_bcd> s = Stored();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_TRUE(Ten(s[0], "-4.6296296296296296296E-37")) << Show(s[0]);
    EXPECT_TRUE(Ten(s[1], "1.3946428571428571429E-33")) << Show(s[1]);
    EXPECT_TRUE(Ten(s[2], "1")) << Show(s[2]);
    EXPECT_TRUE(Ten(s[3], "-1001")) << Show(s[3]);
}

// A cell whose digit nibbles hold A .. F is no value: the exact fit read it with a conversion that
// threw and ended the program. It is an error element: Ma ERROR, for every order of the fit.
TEST_F(OffsetData, ACellOfNoDigitsIsAnErrorElementOfTheFit)
{
    oneside_bcd bad = Num("1.5");
    bad.b[3] = 0xA5;
    bad.b[5] = 0x0F;
    std::vector<oneside_bcd> xs = {Num("1"), Num("2"), bad, Num("4"), Num("5"), Num("6")};
    for (int kind : {kStatQuadratic, kStatCubic, kStatQuartic}) {
        MainList(1, xs);
        MainList(2, Texts{"2", "3", "5", "4", "6", "8"});
        EXPECT_EQ(RunRegression(0, 0, kind, 1, 2, 0), 3) << kind;
        MainList(1, Texts{"1", "2", "3", "4", "5", "6"});
        MainList(2, std::vector<oneside_bcd>{Num("2"), bad, Num("5"), Num("4"), Num("6"), Num("8")});
        EXPECT_EQ(RunRegression(0, 0, kind, 1, 2, 0), 3) << kind;
    }
}

// The exact sum that takes over where a running sum left the range read such nibbles as digits
// 10 to 15: a value for no number.
TEST_F(OffsetData, TheExactSumRefusesACellOfNoDigits)
{
    oneside_bcd bad = Num("1.5");
    bad.b[3] = 0xA5;
    bool inexact = false;
    const WideReal sum = exact_sum::SumOfProducts({wide_real::Of(Num("5E99")), wide_real::Of(bad)}, {}, &inexact);
    EXPECT_TRUE(wide_real::IsError(sum));
    const WideReal weighted =
        exact_sum::SumOfProducts({wide_real::Of(Num("2")), wide_real::Of(Num("3"))}, {wide_real::Of(Num("1")), wide_real::Of(bad)}, &inexact);
    EXPECT_TRUE(wide_real::IsError(weighted));
}

} // namespace

} // namespace offset_data_test
