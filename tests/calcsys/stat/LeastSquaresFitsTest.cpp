// The least-squares fits on temporary lists: the linear fit's edge cases and
// correlation rules, the polynomial orders, the transformed fits, the low and
// high scan and the power chains, and that a full handle heap or Break at any
// poll leaves nothing allocated.
#include "../numbers/ListArrays.h"
#include "../numbers/RealCells.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/LeastSquaresFits.h"
#include "calcsys/stat/MedMedLine.h"
#include "calcsys/stat/TransformedFits.h"

#include <functional>
#include <string>
#include <vector>

namespace least_squares_fits_test {

namespace {

using Texts = std::vector<std::string>;
using Fit = std::function<int(const complex_bcd*, const complex_bcd*, const complex_bcd*, complex_bcd*)>;

class Fits : public HeapArraysTest {
protected:
    void TearDown() override
    {
        SetBreakPollHook(nullptr);
        BreakDisable();
        KeyQueueReset();
        HeapArraysTest::TearDown();
    }

    // The fit's elements, or "ERR n"; the lists and the result are released.
    static Texts Run(const Fit& fit, const Texts& x, const Texts& y, const Texts& f = {})
    {
        const complex_bcd X = HeapList(x), Y = HeapList(y);
        const complex_bcd F = f.empty() ? complex_bcd{} : HeapList(f);
        complex_bcd result = Value("7");
        const int ok = fit(&X, &Y, f.empty() ? nullptr : &F, &result);
        Texts out;
        if (ValueErrorCode(&result) != 0) {
            out.push_back(Show(result.re));
            EXPECT_EQ(ok, 0);
        } else {
            EXPECT_EQ(ok, 1);
            out = Elements(result);
            ValueReleaseTemp(&result);
        }
        Release({&X, &Y});
        if (!f.empty()) Release({&F});
        return out;
    }
};

Fit Linear() { return LinearFit; }
Fit Poly(int order)
{
    return [order](const complex_bcd* x, const complex_bcd* y, const complex_bcd* f, complex_bcd* r) {
        return PolynomialRegression(x, y, f, order, r);
    };
}

const Texts kError3 = {"ERR 3"};

// A cell text (as Show writes it) within 1E-11 of the number, relative to it.
bool Near(const std::string& got, const char* want)
{
    if (got.rfind("ERR", 0) == 0) return false;
    oneside_bcd g = Num("0");
    for (int i = 0; i < 9; ++i) g.b[i] = static_cast<std::uint8_t>(std::stoi(got.substr(2 * i, 2), nullptr, 16));
    const oneside_bcd w = Num(want);
    oneside_bcd d = Num("0"), bound = Num("0");
    RealSubtract(&g, &w, &d);
    RealAbs(&d, &d);
    RealAbs(&w, &bound);
    RealScalePow10(&bound, &bound, -11);
    return RealIsLessEqual(&d, &bound) == 1;
}

// The cells' texts cut to sign, exponent and the first d digits.
Texts Digits(Texts cells, int d)
{
    for (std::string& t : cells)
        if (t.rfind("ERR", 0) != 0) t = t.substr(0, 3 + d);
    return cells;
}

TEST_F(Fits, LinearEdgeCases)
{
    EXPECT_EQ(Run(Linear(), {"1", "3"}, {"5", "2"}), Expected({"-1.5", "6.5", "0", "0", "0", "-1", "1"}));
    EXPECT_EQ(Run(Linear(), {"1", "2", "3"}, {"2", "4", "6"}), Expected({"2", "0", "0", "0", "0", "1", "1"}));
    EXPECT_EQ(Run(Linear(), {"1", "2", "3"}, {"4", "4", "4"}), kError3);
    EXPECT_EQ(Run(Linear(), {"2", "2", "2"}, {"1", "2", "3"}), kError3);
    // Weights of 0.5 count like halves of a point: the same line (r rounds
    // differently in its last digits).
    EXPECT_EQ(Digits(Run(Linear(), {"1", "2", "3", "4"}, {"1", "3", "2", "5"}, {"0.5", "0.5", "0.5", "0.5"}), 12),
              Digits(Run(Linear(), {"1", "2", "3", "4"}, {"1", "3", "2", "5"}), 12));
    EXPECT_EQ(Run(Linear(), {"1", "2,1"}, {"1", "2"}), Texts{"ERR 25"});
}

// The linear fit is exact whatever the sizes of the data (references from exact fractions): data
// past 1E50 or below 1E-50, whose sums in 15 digits leave the numbers, gave Ma ERROR; points on a
// line with frequencies lost digits of the intercept (6.0000001 for 6); and the sums of 999 points
// at both ends of the numbers, the largest the fit forms, stay within the exact integers.
TEST_F(Fits, LinearFitsAreExactAtEveryScale)
{
    EXPECT_EQ(Run(Linear(), {"2310000", "-0.11", "-66000"}, {"-18479994", "6.88", "528006"}, {"6", "4", "3"}),
              Expected({"-8", "6", "0", "0", "0", "-1", "1"}));
    for (const char* scale : {"E60", "E-60", "E99", "E-96"}) {
        Texts x, y;
        for (const char* v : {"1", "2", "3", "4"}) x.push_back(std::string(v) + scale);
        for (const char* v : {"1", "3", "2", "5"}) y.push_back(std::string(v) + scale);
        const Texts out = Run(Linear(), x, y);
        ASSERT_EQ(out.size(), 7u) << scale << ": " << out[0];
        EXPECT_EQ(out[0], Show("1.1")) << scale;
        EXPECT_EQ(out[1], Show("0")) << scale;
        EXPECT_TRUE(Near(out[5], "0.8315218406202999")) << scale << " r " << out[5];
        EXPECT_TRUE(Near(out[6], "0.6914285714285714")) << scale << " r2 " << out[6];
    }
    Texts x, y, f;
    for (int i = 0; i < 999; ++i) {
        x.push_back(i % 3 == 0 ? "1.23456789012345E-99" : i % 3 == 1 ? "9.99999999999999E99" : "-9.87654321098765E99");
        y.push_back(i % 2 == 0 ? "9.99999999999999E99" : "1.00000000000001E-99");
        f.push_back(i % 5 == 0 ? "9.99999999999999E99" : "1.00000000000001E-99");
    }
    const Texts plain = Run(Linear(), x, y), weighted = Run(Linear(), x, y, f);
    ASSERT_EQ(plain.size(), 7u) << plain[0];
    ASSERT_EQ(weighted.size(), 7u) << weighted[0];
    EXPECT_TRUE(Near(plain[0], "-0.001513936136528126")) << plain[0];
    EXPECT_TRUE(Near(plain[1], "5.005067306903062E99")) << plain[1];
    EXPECT_TRUE(Near(plain[5], "-0.002457003601237464")) << plain[5];
    EXPECT_TRUE(Near(weighted[0], "0.003759463841049897")) << weighted[0];
    EXPECT_TRUE(Near(weighted[1], "5.000032489195082E99")) << weighted[1];
    EXPECT_TRUE(Near(weighted[6], "3.713050707627495E-5")) << weighted[6];
}

TEST_F(Fits, RSquaredIsRTimesRWhenRIsAnInteger)
{
    // r rounds to exactly 1 after noise cleaning; r² is then 1·1, not P²/(QR).
    const Texts out = Run(Linear(), {"1", "2", "3", "4"}, {"0.1", "0.2", "0.3", "0.4000000000001"});
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[5], Show("1"));
    EXPECT_EQ(out[6], Show("1"));
}

TEST_F(Fits, TheCorrelationBoundJustPassedGivesMaError)
{
    // A negative weight lets r² pass 1: 1.00000000037 stays below the bound
    // 1.0000000004, 1.00000000048 is just past it.
    const Texts x = {"0", "1", "2", "3"}, f = {"1", "1", "1", "-0.5"};
    const Texts kept = Run(Linear(), x, {"0", "1", "2", "3.000007"}, f);
    ASSERT_EQ(kept.size(), 7u);
    EXPECT_EQ(kept[6].substr(0, 14), Show("1.00000000036748").substr(0, 14));
    EXPECT_EQ(Run(Linear(), x, {"0", "1", "2", "3.000008"}, f), kError3);
    EXPECT_EQ(Run(Linear(), x, {"0", "1", "2", "3.000011"}, f), kError3);
}

TEST_F(Fits, PolynomialOrders)
{
    EXPECT_EQ(Run(Poly(2), {"0", "1", "2", "3"}, {"1", "2", "5", "10"}), Expected({"1", "0", "1", "0", "0", "0", "0"}));
    EXPECT_EQ(Run(Poly(2), {"5", "5", "5"}, {"1", "2", "3"}), kError3);
    EXPECT_EQ(Run(Poly(3), {"1", "2", "3"}, {"1", "2", "3"}), kError3);
    EXPECT_EQ(Run(Poly(3), {"-1", "0", "1", "2", "3"}, {"-1", "0", "1", "8", "27"}),
              Expected({"1", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(Run(Poly(2), {"1", "2", "3"}, {"1", "2"}), Texts{"ERR 9"});
    EXPECT_EQ(Run(Poly(2), {"0", "1", "2", "3"}, {"1", "2", "5", "10"}, {"1", "1"}), Texts{"ERR 9"});
    // Order 1 is the linear fit, noise-cleaned.
    EXPECT_EQ(Run(Poly(1), {"1", "2", "3"}, {"2", "4", "6"}), Expected({"2", "0", "0", "0", "0", "1", "1"}));
    // Weights of 0.5 on a quadratic fit.
    EXPECT_EQ(Run(Poly(2), {"0", "1", "2", "3"}, {"1", "2", "5", "10"}, {"0.5", "0.5", "0.5", "0.5"}),
              Expected({"1", "0", "1", "0", "0", "0", "0"}));
}

TEST_F(Fits, TransformedFitsRefuseNonPositiveDataAndCorrelateTransformedData)
{
    EXPECT_EQ(Run(LogRegression, {"0", "1", "2"}, {"1", "2", "3"}), kError3);
    EXPECT_EQ(Run(ExpRegression, {"1", "2", "3"}, {"1", "-2", "3"}), kError3);
    EXPECT_EQ(Run(PowerRegression, {"1", "-2", "3"}, {"1", "2", "3"}), kError3);
    EXPECT_EQ(Run(PowerRegression, {"1", "2", "3"}, {"1", "0", "3"}), kError3);
    EXPECT_EQ(Run(LogRegression, {"1"}, {"1"}), kError3);
    EXPECT_EQ(Run(LogRegression, {"1", "2"}, {"1"}), Texts{"ERR 9"});
    // y = 3 + 2 ln x exactly: r of y against ln x is 1.
    const Texts log = Run(LogRegression, {"1", "2.718281828459", "7.389056098931"}, {"3", "5", "7"});
    ASSERT_EQ(log.size(), 7u);
    EXPECT_TRUE(Near(log[0], "3")) << log[0];
    EXPECT_TRUE(Near(log[1], "2")) << log[1];
    EXPECT_EQ(log[5], Show("1"));
    // y = 2·e^(x) on x = 0, 1, 2 and y = 4x² on 1, 2, 4: a and b come back.
    const Texts ex = Run(ExpRegression, {"0", "1", "2"}, {"2", "5.436563656918", "14.77811219786"});
    ASSERT_EQ(ex.size(), 7u);
    EXPECT_TRUE(Near(ex[0], "2")) << ex[0];
    EXPECT_TRUE(Near(ex[1], "1")) << ex[1];
    const Texts pw = Run(PowerRegression, {"1", "2", "4"}, {"4", "16", "64"});
    ASSERT_EQ(pw.size(), 7u);
    EXPECT_EQ(pw[0], Show("4"));
    EXPECT_EQ(pw[1], Show("2"));
    // r of the power fit is the linear r of ln y against ln x.
    const Texts direct = Run(Linear(), {"0", "0.6931471805599", "1.386294361119"}, {"0", "0.6931471805599", "1.791759469228"});
    const Texts power = Run(PowerRegression, {"1", "2", "4"}, {"1", "2", "6"});
    ASSERT_EQ(power.size(), 7u);
    EXPECT_EQ(power[5].substr(0, 14), direct[5].substr(0, 14));
}

TEST_F(Fits, LowHighAndIntegerPowers)
{
    const complex_bcd list = HeapList({"3", "1a2", "0.5", "7", "-2", "7"});
    oneside_bcd low = Scratch(), high = Scratch();
    EXPECT_EQ(ListLowHigh(&list, &low, &high), 1);
    EXPECT_EQ(Show(low), Show("-2"));
    EXPECT_EQ(Show(high), Show("7"));
    const complex_bcd wide = HeapList({"3", "1,1"});
    low = Scratch();
    EXPECT_EQ(ListLowHigh(&wide, &low, &high), 0);
    EXPECT_EQ(Show(low), Show(Scratch()));
    Release({&list, &wide});

    const char* powers[] = {"1.1", "1.21", "1.331", "1.4641", "1.61051", "1.771561", "1.9487171", "2.14358881"};
    for (int k = 1; k <= 8; ++k) {
        oneside_bcd x = Num("1.1");
        EXPECT_EQ(RealIntPower(&x, k, &x), 1);
        EXPECT_EQ(Show(x), Show(powers[k - 1])) << k;
    }
    oneside_bcd x = Num("1.1"), out = Scratch();
    EXPECT_EQ(RealIntPower(&x, 9, &out), 0);
    EXPECT_EQ(Show(out), Show("1.1"));
}

// Every fit with the heap left room for k blocks, for each k until it
// succeeds: Memory ERROR and nothing left, then a proper result.
TEST_F(Fits, AFullHeapAtEachAllocationGivesMemoryErrorWithNothingLeft)
{
    const std::vector<Fit> fits = {Linear(), Poly(1), Poly(2), Poly(3), Poly(4), LogRegression, ExpRegression,
                                   PowerRegression, MedMedRegression};
    for (std::size_t i = 0; i < fits.size(); ++i) {
        const complex_bcd X = HeapList({"1", "2", "3", "4", "5", "6"});
        const complex_bcd Y = HeapList({"2", "3", "5", "4", "6", "9"});
        const int before = UsedHeapSlots();
        bool done = false;
        for (int room = 0; room < 40 && !done; ++room) {
            std::vector<McsHandle> filler;
            for (McsHandle h; (h = HandleHeapAlloc(4)) != kNullHandle;) filler.push_back(h);
            for (int k = 0; k < room; ++k) {
                HandleHeapFree(filler.back());
                filler.pop_back();
            }
            complex_bcd result{};
            const int ok = fits[i](&X, &Y, nullptr, &result);
            for (McsHandle h : filler) HandleHeapFree(h);
            if (ok == 1) {
                done = true;
                ValueReleaseTemp(&result);
            } else {
                EXPECT_EQ(Show(result.re), "ERR 4") << i << " room " << room;
            }
            EXPECT_EQ(UsedHeapSlots(), before) << i << " room " << room;
        }
        EXPECT_TRUE(done) << i;
        Release({&X, &Y});
    }
}

int Polls = 0;
int PressAt = 0;
void PressAcAtPoll()
{
    if (++Polls == PressAt) PushKeyEvent(1, 1, 0);
}

// Cubic and quartic fits of x far from 0 against its spread: on raw x the
// normal matrix of powers up to 8 lost every digit for years and kept 9 or 10
// for x from 10 to 21. The coefficients are exact rational least squares
// (Python fractions), to 16 digits: years on y = 0.001u³ - 0.5u² + 3u + 7 with
// u = x - 1990, and on y = 0.25u⁴ - u³ + 0.5u² + 2u - 19.94268999 with
// u = x - 2000; y = 7919x mod 23 for x from 10 to 21.
TEST_F(Fits, CubicAndQuarticFarFromZeroKeepTheirDigits)
{
    struct Case {
        int order;
        Texts x, y;
        std::vector<const char*> coefficients;
    };
    const Texts tens = {"10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21"};
    const Texts residues = {"1", "8", "15", "22", "6", "13", "20", "4", "11", "18", "2", "9"};
    const Case cases[] = {
        {3,
         {"1990", "1991", "1992", "1993", "1994", "1995", "1996", "1997", "1998", "1999", "2000"},
         {"7", "9.501", "11.008", "11.527", "11.064", "9.625", "7.216", "3.843", "-0.488", "-5.771", "-12"},
         {"0.001", "-6.47", "13873.3", "-9866612"}},
        {4,
         {"2001", "2002", "2003", "2004", "2005", "2006", "2007", "2008", "2009", "2010"},
         {"-18.19268999", "-17.94268999", "-16.19268999", "-3.94268999", "33.80731001", "118.05731001",
          "275.80731001", "540.05731001", "949.80731001", "1550.05731001"},
         {"0.25", "-2001", "6006000.5", "-8012001998", "4008001995980.057"}},
        {3, tens, residues, {"0.06254856254856255", "-3.201465201465201", "52.83788433788434", "-268.5171495171495"}},
        {4,
         tens,
         residues,
         {"-0.01507867132867133", "0.9974261849261849", "-24.48608682983683", "263.4524572649573",
          "-1031.997668997669"}},
    };
    for (const Case& c : cases) {
        const Texts out = Run(Poly(c.order), c.x, c.y);
        ASSERT_EQ(out.size(), 7u) << "order " << c.order << " from x " << c.x[0];
        for (std::size_t j = 0; j < c.coefficients.size(); ++j)
            EXPECT_TRUE(Near(out[j], c.coefficients[j])) << "order " << c.order << " from x " << c.x[0] << " element " << j;
        for (std::size_t j = c.coefficients.size(); j < 7; ++j) EXPECT_EQ(out[j], Show("0"));
    }
}

// y = x^3 at x = 1001 ... 1006: the coefficients of the polynomial in x are
// differences of terms near 1E9 (CubicReg showed c = -3.021E-3, d = 1.01053;
// QuadReg of y = x^2 c = -2.717E-5). The exact fit is shown, each coefficient
// rounded once.
TEST_F(Fits, PolynomialsOfDataFarFromZeroAreExact)
{
    const Texts x = {"1001", "1002", "1003", "1004", "1005", "1006"};
    const Texts cubes = {"1003003001", "1006012008", "1009027027", "1012048064", "1015075125", "1018108216"};
    const Texts squares = {"1002001", "1004004", "1006009", "1008016", "1010025", "1012036"};
    EXPECT_EQ(Run(Poly(3), x, cubes), Expected({"1", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(Run(Poly(4), x, cubes), Expected({"0", "1", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(Run(Poly(2), x, squares), Expected({"1", "0", "0", "0", "0", "0", "0"}));
    // The quadratic of the cubes, exactly 3010.5 x^2 - 3021031.7 x + 1010531725.2.
    EXPECT_EQ(Run(Poly(2), x, cubes), Expected({"3010.5", "-3021031.7", "1010531725.2", "0", "0", "0", "0"}));
    // With frequencies: the same cubic.
    EXPECT_EQ(Run(Poly(3), x, cubes, {"2", "1", "3", "1", "0.5", "4"}), Expected({"1", "0", "0", "0", "0", "0", "0"}));
    // Five points on four distinct x have no single quartic: Ma ERROR.
    EXPECT_EQ(Run(Poly(4), {"1", "2", "3", "4", "4"}, {"1", "5", "2", "7", "3"}), kError3);
}

TEST_F(Fits, BreakAtEveryPollEndsWithErrorOneAndNothingLeft)
{
    const std::vector<Fit> fits = {Linear(), Poly(2), Poly(4), LogRegression, ExpRegression, PowerRegression};
    for (std::size_t i = 0; i < fits.size(); ++i) {
        const complex_bcd X = HeapList({"1", "2", "3", "4", "5", "6"});
        const complex_bcd Y = HeapList({"2", "3", "5", "4", "6", "9"});
        const int before = UsedHeapSlots();
        BreakDisable();
        KeyQueueReset();
        Polls = 0;
        PressAt = -1;
        SetBreakPollHook(PressAcAtPoll);
        complex_bcd result{};
        ASSERT_EQ(fits[i](&X, &Y, nullptr, &result), 1) << i;
        ValueReleaseTemp(&result);
        const int polls = Polls;
        ASSERT_GE(polls, 6) << i;
        for (int at = 1; at <= polls; ++at) {
            BreakDisable();
            KeyQueueReset();
            Polls = 0;
            PressAt = at;
            SetBreakPollHook(PressAcAtPoll); // the reset dropped it
            EXPECT_EQ(fits[i](&X, &Y, nullptr, &result), 0) << i << " at " << at;
            EXPECT_EQ(Show(result.re), "ERR 1") << i << " at " << at;
            EXPECT_EQ(UsedHeapSlots(), before) << i << " at " << at;
        }
        SetBreakPollHook(nullptr);
        Release({&X, &Y});
    }
}

} // namespace

} // namespace least_squares_fits_test
