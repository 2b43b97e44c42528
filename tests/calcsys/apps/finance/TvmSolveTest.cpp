// The time-value solves against the vectors of gen_tvm_vectors.py, and the
// rules around them: the sign-class checks, the Newton step's failures, the
// rate guard and Break.
#include "calcsys/apps/finance/TvmSolve.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "../../numbers/VectorFile.h"
#include "FinanceCellText.h"
#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/KeyQueue.h"

namespace tvm_solve_test {

using Image = std::array<std::uint8_t, kFinanceMemorySize>;

oneside_bcd Value(const std::string& text)
{
    oneside_bcd v{};
    TextToValue(text.c_str(), &v);
    return v;
}

// n, I%, PV, PMT, FV, P/Y, C/Y as number texts.
Image ImageOf(const std::array<std::string, 7>& values)
{
    Image image{};
    for (std::size_t f = 0; f < values.size(); ++f) {
        const oneside_bcd v = Value(values[f]);
        std::copy(v.b, v.b + kFinanceValueSize, image.begin() + static_cast<std::ptrdiff_t>(f * kFinanceValueSize));
    }
    return image;
}

using finance_cell_text::CellText;

double ToDouble(const oneside_bcd& v)
{
    std::uint8_t text[kRealEditTextSize] = {};
    RealToEditText(&v, text);
    std::string plain;
    for (const std::uint8_t c : text) {
        if (c == 0) break;
        plain.push_back(c == 0x87 ? '-' : c == 0x0F ? 'E' : static_cast<char>(c));
    }
    return std::stod(plain);
}

TEST(TvmSolveTest, MatchesTheReferenceVectors)
{
    const std::string path = std::string(KES_SOURCE_DIR) + "/tests/calcsys/apps/finance/tvm_vectors.txt";
    ReplayVectorFile(path, {"cmpd"}, [](int, const VectorLine& l) -> std::string {
        if (!l.Shape(12, 10)) return "bad line " + DescribeVectorLine(l);
        const std::size_t colon = l.t[11].find(':');
        if (colon == std::string_view::npos) return "bad line " + DescribeVectorLine(l);
        const std::string_view want = l.t[11].substr(0, colon);
        std::array<std::string, 7> values;
        for (std::size_t f = 0; f < 7; ++f) values[f] = std::string(l.t[3 + f]);
        const Image image = ImageOf(values);
        long command = 0, bgn = 0, steps = 0;
        ParseLong(l.t[1], command);
        ParseLong(l.t[2], bgn);
        ParseLong(l.t[11].substr(colon + 1), steps);
        TvmWork work{};
        oneside_bcd result{};
        SolveCompound(image.data(), static_cast<int>(command), static_cast<int>(bgn), &work, &result);
        const std::string got = CellText(result);
        if (got != want) return DescribeVectorLine(l) + " got " + got;
        if (command == 22 && work.iterations != steps) {
            return DescribeVectorLine(l) + " took " + std::to_string(work.iterations) + " steps";
        }
        return "";
    });
}

// The value of a number cell from its digits: the sign nibble (5 or 6 for a
// negative value, 0 or 5 for a negative exponent), two exponent digits and 15
// mantissa digits, as the models' cell text spells them.
long double CellValue(const oneside_bcd& v)
{
    const std::string text = CellText(v);
    const int sign = text[0] - '0';
    int exponent = std::stoi(text.substr(1, 2));
    if (sign == 0 || sign == 5) exponent -= 100;
    long double mantissa = 0;
    for (std::size_t d = 3; d < 18; ++d) mantissa = mantissa * 10 + (text[d] - '0');
    const long double value = mantissa * std::pow(10.0L, exponent - 14);
    return sign == 5 || sign == 6 ? -value : value;
}

// Every solve of n, PV, PMT and FV against the textbook equation at 50 digits
// (gen_tvm_reference.py): a value shown is within half a unit of its 10th digit
// of the true value, and each line shows the outcome it records, so a right
// value turned into Ma ERROR shows too. The true value, below 1E-99 in size,
// is 0 in the value cells.
TEST(TvmSolveTest, MatchesTheTextbookEquation)
{
    const std::string path = std::string(KES_SOURCE_DIR) + "/tests/calcsys/apps/finance/tvm_reference.txt";
    ReplayVectorFile(path, {"tvm"}, [](int, const VectorLine& l) -> std::string {
        if (!l.Shape(12, 10)) return "bad line " + DescribeVectorLine(l);
        const std::size_t colon = l.t[11].find(':');
        if (colon == std::string_view::npos) return "bad line " + DescribeVectorLine(l);
        const std::string truth(l.t[11].substr(0, colon));
        const std::string_view outcome = l.t[11].substr(colon + 1);
        std::array<std::string, 7> values;
        for (std::size_t f = 0; f < 7; ++f) values[f] = std::string(l.t[3 + f]);
        const Image image = ImageOf(values);
        long command = 0, bgn = 0;
        ParseLong(l.t[1], command);
        ParseLong(l.t[2], bgn);
        TvmWork work{};
        oneside_bcd result{};
        SolveCompound(image.data(), static_cast<int>(command), static_cast<int>(bgn), &work, &result);
        const unsigned code = ValueErrorCode(&result);
        if (outcome == "Ma") return code == kErrMath ? "" : DescribeVectorLine(l) + " got " + CellText(result);
        if (outcome != "value" || truth == "none") return "bad line " + DescribeVectorLine(l);
        if (code != 0) return DescribeVectorLine(l) + " got E" + std::to_string(code);
        long double want = std::strtold(truth.c_str(), nullptr);
        if (std::fabs(want) < 1e-99L) want = 0;
        const long double got = CellValue(result);
        if (std::fabs(got - want) > std::fabs(want) * 5e-11L) return DescribeVectorLine(l) + " got " + CellText(result);
        return "";
    });
}

// The examples the rates are known by.
TEST(TvmSolveTest, KnownRates)
{
    struct Case {
        std::array<std::string, 7> values;
        int bgn;
        double rate;
    };
    const Case cases[] = {
        {{"12", "0", "1000", "-100", "0", "1", "1"}, 0, 2.9228541},
        {{"12", "0", "1000", "-100", "0", "12", "12"}, 0, 35.074249},
        {{"1", "0", "100", "0", "-200", "1", "1"}, 0, 100.0},
        {{"2", "0", "100", "0", "-50", "1", "1"}, 0, -29.289322},
        {{"12", "0", "100", "-1", "-88", "1", "1"}, 0, 0.0},
    };
    for (const Case& c : cases) {
        const Image image = ImageOf(c.values);
        TvmWork work{};
        oneside_bcd r{};
        SolveCompound(image.data(), 22, c.bgn, &work, &r);
        ASSERT_EQ(ValueErrorCode(&r), 0u) << c.values[0];
        EXPECT_NEAR(ToDouble(r), c.rate, 1e-6) << c.values[0] << " " << c.values[4];
    }
}

// Payments at the beginning: the annuity factor is the end-of-period factor
// with one period removed, plus 1, so the payment is smaller in size.
TEST(TvmSolveTest, BeginningPaymentsAreSmaller)
{
    const Image image = ImageOf({"10", "5", "-1000", "0", "0", "1", "1"});
    TvmWork work{};
    oneside_bcd end{}, begin{};
    SolveCompound(image.data(), 24, 0, &work, &end);
    SolveCompound(image.data(), 24, 1, &work, &begin);
    EXPECT_NEAR(ToDouble(end), 129.50457496, 1e-6);
    EXPECT_NEAR(ToDouble(begin), 129.50457496 / 1.05, 1e-6);
}

// Every combination the two checks distinguish: zero, positive and negative
// PV, PMT and FV against a positive residual.
TEST(TvmSolveTest, SignClassChecks)
{
    struct Case {
        const char *pv, *pmt, *fv;
        int bgn;
        bool passes;
        std::uint32_t signClass;
    };
    const Case cases[] = {
        // beginning of period: the reference is FV, or PV when FV is zero
        {"0", "-100", "500", 1, true, kTvmPositiveForm},     // PV zero passes
        {"100", "-100", "0", 1, false, kTvmNegativeForm},    // FV zero: PV + PMT = 0 fails
        {"100", "-150", "0", 1, false, kTvmNegativeForm},    // PV + PMT with the sign of PMT
        {"100", "-50", "0", 1, true, kTvmNegativeForm},      // PV + PMT against the sign of PMT
        {"100", "-100", "300", 1, true, kTvmPositiveForm},   // PV, FV alike: PV + PMT = 0 passes
        {"-100", "100", "300", 1, false, kTvmPositiveForm},  // PV, FV differ: PV + PMT = 0 fails
        {"-100", "50", "300", 1, true, kTvmPositiveForm},    // PV + PMT against the sign of FV
        {"100", "50", "-300", 1, true, kTvmNegativeForm},    // FV against t: the negative form
        // end of period: the reference is PV, or FV when PV is zero
        {"0", "-100", "100", 0, false, kTvmPositiveForm},    // PV zero: FV + PMT = 0 fails
        {"0", "-100", "500", 0, true, kTvmPositiveForm},     // FV + PMT against the sign of PMT
        {"100", "-100", "100", 0, true, kTvmNegativeForm},   // FV alike PV: FV + PMT = 0 passes
        {"-100", "-100", "100", 0, false, kTvmPositiveForm}, // FV against PV: FV + PMT = 0 fails
        {"1000", "-100", "0", 0, true, kTvmNegativeForm},    // FV + PMT against the sign of PV
        {"1000", "100", "0", 0, false, kTvmNegativeForm},    // FV + PMT with the sign of PV
    };
    for (const Case& c : cases) {
        TvmWork work{};
        work.pv = Value(c.pv);
        work.pmt = Value(c.pmt);
        work.fv = Value(c.fv);
        const oneside_bcd t = Value("1");
        std::uint32_t signClass = 0;
        const bool passes = TvmRateSignClass(&work, &t, c.bgn, &signClass);
        EXPECT_EQ(passes, c.passes) << c.pv << " " << c.pmt << " " << c.fv << " bgn " << c.bgn;
        EXPECT_EQ(signClass, c.signClass) << c.pv << " " << c.pmt << " " << c.fv << " bgn " << c.bgn;
    }
}

TEST(TvmSolveTest, NewtonStepFailsOnAZeroDerivativeOrAnError)
{
    TvmWork work{};
    work.f = Value("5");
    work.bestResidual = Value("5");
    oneside_bcd r{};
    EXPECT_EQ(NewtonRateStep(&work, &r), kTvmFailed); // derivative 0
    EXPECT_EQ(ValueErrorCode(&r), kErrMath);
    work.derivative = Value("2");
    MakeErrorValue(kErrMath, &work.f);
    EXPECT_EQ(NewtonRateStep(&work, &r), kTvmFailed);
    work.f = Value("0.5");
    MakeErrorValue(kErrArgument, &work.derivative);
    EXPECT_EQ(NewtonRateStep(&work, &r), kTvmFailed);
    EXPECT_EQ(ValueErrorCode(&r), kErrMath);
    // a step of -f/f' = 0.25 from 0.25 lands on 0: no relative step to judge
    work.i = Value("0.25");
    work.derivative = Value("2");
    EXPECT_EQ(NewtonRateStep(&work, &r), kTvmFailed);
    // a converged rate of -100 % or less
    work.i = Value("-1");
    work.f = Value("0");
    EXPECT_EQ(NewtonRateStep(&work, &r), kTvmFailed);
}

TEST(TvmSolveTest, NewtonStepGivesUpAfter255Steps)
{
    TvmWork work{};
    work.i = Value("0.1");
    work.f = Value("1");
    work.derivative = Value("1");
    work.bestResidual = Value("1E10");
    work.iterations = kTvmMaxIterations;
    oneside_bcd r{};
    EXPECT_EQ(NewtonRateStep(&work, &r), kTvmFailed);
    EXPECT_EQ(ValueErrorCode(&r), kErrMath);
    EXPECT_EQ(CellText(work.i), CellText(Value("0.1"))); // back at the best rate
    work.iterations = kTvmMaxIterations - 1;
    EXPECT_EQ(NewtonRateStep(&work, &r), kTvmContinue);
    EXPECT_EQ(CellText(work.i), CellText(Value("-0.9")));
}

// With C/Y = 2 and P/Y = 1 a rate of -50000 % would become a large positive
// rate through an even power: it is refused, and so is every solve using it.
TEST(TvmSolveTest, NoRatePerPeriodBelowMinusHundredPercent)
{
    TvmWork work{};
    work.caller = kTvmCallerCompound;
    const Image image = ImageOf({"12", "-50000", "1000", "-100", "0", "1", "2"});
    BuildTvmWork(image.data(), &work);
    EXPECT_EQ(ValueErrorCode(&work.i), kErrMath);
    work.caller = 30; // other callers leave the rate per year
    BuildTvmWork(image.data(), &work);
    EXPECT_EQ(CellText(work.i), CellText(Value("-500")));
}

// AC between two Newton steps ends the rate solve with Break ERROR.
TEST(TvmSolveTest, BreakStopsTheIteration)
{
    BreakEnableForce();
    struct Restore {
        ~Restore() { BreakDisable(); }
    } restore;
    const Image image = ImageOf({"360", "0", "100000", "-600", "0", "12", "12"});
    TvmWork work{};
    oneside_bcd r{};
    SolveCompound(image.data(), 22, 0, &work, &r);
    ASSERT_EQ(ValueErrorCode(&r), 0u); // nothing pressed
    BreakRequest = 1;
    SolveCompound(image.data(), 22, 0, &work, &r);
    EXPECT_EQ(ValueErrorCode(&r), kErrBreak);
    EXPECT_EQ(work.iterations, 1);
}

} // namespace tvm_solve_test
