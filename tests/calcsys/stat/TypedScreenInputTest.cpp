// The test, interval and distribution screens typed as a user types them, key
// by key, then computed: each input carries digits 12-15 of 0000-0009 or
// 9991-9999 (the ones the run line takes for rounding noise), at both ends of
// the range and with both signs, and the levels just below 1 or typed as a
// percentage; every result the screen saves has its 10 digits (references
// from gen_typed_input_vectors.py: exact fractions through mpmath at 60
// digits), or the case names the error it shows.
#include "../../support/DecimalCellValue.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestCommands.h"
#include "calcsys/stat/TestDrivers.h"
#include "calcsys/stat/TestInputTables.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/NoiseDigitTexts.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace typed_screen_input_test {

namespace {

constexpr int kSaveList = 5;

// A line of the input screen that takes no number (Data, a condition, Pooled,
// Save Res): the cursor steps over it.
constexpr const char* kStep = "";

struct TypedCase {
    const char* name;
    int command;
    std::vector<const char*> typed; // one per line above the last, kStep for a line without a number
    std::vector<const char*> saved; // the first results of the Save Res list; empty: Ma ERROR is shown
};

class TypedScreenInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        StatListDelete(kSaveList);
        std::memset(&record, 0, sizeof record);
        InitStatTestParams(&record);
        record.data = 0;
        record.condition = 0;
        record.saveRes = kSaveList;
    }

    // Types each case's numbers line by line and executes on the last line.
    void Type(const TypedCase& c)
    {
        EXPECT_EQ(SaveStatTestParams(&record), 0);
        KeyScript keys;
        for (const char* text : c.typed) {
            if (std::strlen(text) == 0)
                keys.Press("DOWN");
            else
                keys.Keys(noise_digit_texts::KeysOf(text)).Press("EXE");
        }
        keys.Press("EXE");
        const int command = c.command;
        rig.RunScreen([command] { return StatTestDispatch(command); }, keys);
    }

    static std::vector<oneside_bcd> Saved()
    {
        std::vector<oneside_bcd> out;
        for (int i = 1; i <= StatListSize(kSaveList); ++i) {
            oneside_bcd v{};
            EXPECT_EQ(StatListGet(kSaveList, i, &v), 0);
            out.push_back(v);
        }
        return out;
    }

    ShellRig rig;
    StatTestParams record{};
};

// 10 digits: within 5E-11 of the reference, relatively (absolutely for 0).
bool TenDigits(const oneside_bcd& got, const char* want)
{
    const long double w = std::strtold(want, nullptr);
    const long double g = DecimalCellValue(got);
    if (w == 0) return g == 0;
    return std::fabs(g - w) <= 5e-11L * std::fabs(w);
}

void Check(const TypedCase& c, const std::vector<oneside_bcd>& saved)
{
    if (c.saved.empty()) {
        EXPECT_EQ(ErrorBoxLastError(), kErrMath) << c.name;
        return;
    }
    EXPECT_EQ(ErrorBoxCount(), 0) << c.name << " error " << ErrorBoxLastError();
    ASSERT_GE(saved.size(), c.saved.size()) << c.name;
    for (std::size_t i = 0; i < c.saved.size(); ++i)
        EXPECT_TRUE(TenDigits(saved[i], c.saved[i]))
            << c.name << " result " << i << ": " << Show(saved[i]) << ", right " << c.saved[i];
}

// The variable forms of the tests: the mean, the deviation, the sizes and the
// counts typed reach the statistic with every digit.
TEST_F(TypedScreenInput, TestsTakeEveryDigitTyped)
{
    const TypedCase cases[] = {
        {"1-S ZTest, x̄ 1E12 + 0.01", kTestOneSampleZ, {kStep, kStep, "1E12", "0.01", "1000000000000.01", "4", kStep},
         {"2", "0.0455002638963584"}},
        {"1-S ZTest, x̄ 2.09999999999999E-36", kTestOneSampleZ,
         {kStep, kStep, "2.1E-36", "2.5767E-45", "2.09999999999999E-36", "332847728896", kStep},
         {"-2.23902499373177", "0.0251542899589168"}},
        {"1-S ZTest at -9.99999999999999E99", kTestOneSampleZ,
         {kStep, kStep, "-9.99999999999999E99", "4E85", "-9.99999999999991E99", "4", kStep},
         {"4", "6.33424836662398E-5"}},
        {"1-S ZTest near 1E-85", kTestOneSampleZ,
         {kStep, kStep, "1.00000000000009E-85", "1.5E-98", "1E-85", "4", kStep}, {"-1.2", "0.230139340443417"}},
        {"1-S TTest, x̄ 1E12 + 0.01", kTestOneSampleT, {kStep, kStep, "1E12", "1000000000000.01", "0.01", "4", kStep},
         {"2", "0.139325968558843"}},
        {"1-S TTest at -9.99999999999999E99", kTestOneSampleT,
         {kStep, kStep, "-9.99999999999999E99", "-9.99999999999991E99", "8E85", "9", kStep},
         {"3", "0.0170716812337827"}},
        {"2-S ZTest, means 1E12 + 0.01 and 1E12 - 0.001", kTestTwoSampleZ,
         {kStep, kStep, "0.01", "0.01", "1000000000000.01", "2", "999999999999.999", "2", kStep},
         {"1.1", "0.271332121892765"}},
        {"2-S ZTest at 9.99999999999999E99", kTestTwoSampleZ,
         {kStep, kStep, "4E85", "4E85", "9.99999999999999E99", "2", "9.99999999999991E99", "2", kStep},
         {"2", "0.0455002638963584"}},
        {"2-S TTest, means 1E12 + 0.01 and 1E12 - 0.001", kTestTwoSampleT,
         {kStep, kStep, "1000000000000.01", "0.01", "2", "999999999999.999", "0.01", "2", kStep, kStep},
         {"1.1", "0.386039870595458", "2"}},
        {"2-S TTest near -1E-35", kTestTwoSampleT,
         {kStep, kStep, "-1E-35", "3E-49", "3", "-1.00000000000009E-35", "3E-49", "3", kStep, kStep},
         {"3.67423461417477", "0.0213116411287567", "4"}},
        {"1-P ZTest, p0 0.999999999999991", kTestOnePropZ,
         {kStep, "0.999999999999991", "999999999999991", "999999999999999", kStep},
         {"0.333333333333332", "0.738882680363528", "0.999999999999992"}},
        {"1-P ZTest, x 123456789010003 of 246913578019999", kTestOnePropZ,
         {kStep, "0.5", "123456789010003", "246913578019999", kStep},
         {"4.45477274156406E-7", "0.999999644560561", "0.500000000000014"}},
        {"2-P ZTest, x1 123456789010003 of 246913578019999", kTestTwoPropZ,
         {kStep, "123456789010003", "246913578019999", "1", "2", kStep},
         {"4.00929548548756E-14", "0.999999999999968", "0.500000000000014", "0.5", "0.500000000000014"}},
        {"2-P ZTest, both near 1", kTestTwoPropZ,
         {kStep, "999999999999991", "999999999999999", "499999999999990", "499999999999999", kStep},
         {"1.7149858514251", "0.0863478209836603", "0.999999999999992", "0.999999999999982", "0.999999999999989"}},
    };
    for (const TypedCase& c : cases) {
        SetUp();
        Type(c);
        Check(c, Saved());
    }
}

// The intervals: a level just below 1 is a level, one from 1 below 100 a
// percentage, and the means typed keep their difference.
TEST_F(TypedScreenInput, IntervalsTakeEveryDigitTyped)
{
    const TypedCase cases[] = {
        {"ZInterval C-Level 0.999999999999999", kIntervalOneSampleZ, {kStep, "0.999999999999999", "2", "10", "4", kStep},
         {"1.97314111746546", "18.0268588825345"}},
        {"ZInterval C-Level 0.999999999999991", kIntervalOneSampleZ, {kStep, "0.999999999999991", "2", "10", "4", kStep},
         {"2.24735788035155", "17.7526421196484"}},
        {"ZInterval C-Level 99.9999999999999 %", kIntervalOneSampleZ, {kStep, "99.9999999999999", "2", "10", "4", kStep},
         {"1.97314111746546", "18.0268588825345"}},
        {"ZInterval C-Level 1.00000000000009 %", kIntervalOneSampleZ, {kStep, "1.00000000000009", "2", "10", "4", kStep},
         {"9.98746653049193", "10.0125334695081"}},
        {"2-S ZInterval, means 1E12 + 0.01 and 1E12 - 0.001", kIntervalTwoSampleZ,
         {kStep, "0.95", "0.001", "0.001", "1000000000000.01", "2", "999999999999.999", "2", kStep},
         {"0.00904003601545995", "0.0129599639845401"}},
        {"2-S ZInterval C-Level 0.999999999999991", kIntervalTwoSampleZ,
         {kStep, "0.999999999999991", "1", "1", "0", "2", "0", "2", kStep}, {"-7.75264211964845", "7.75264211964845"}},
        {"1-P ZInterval C-Level 0.999999999999999", kIntervalOnePropZ, {"0.999999999999999", "50", "100", kStep},
         {"0.098657055873273", "0.901342944126727"}},
        {"1-P ZInterval C-Level 0.999999999999991", kIntervalOnePropZ, {"0.999999999999991", "50", "100", kStep},
         {"0.112367894017578", "0.887632105982422"}},
        {"2-P ZInterval C-Level 0.999999999999999", kIntervalTwoPropZ,
         {"0.999999999999999", "30", "100", "20", "100", kStep}, {"-0.388254764466725", "0.588254764466725"}},
        {"2-P ZInterval C-Level 0.999999999999991", kIntervalTwoPropZ,
         {"0.999999999999991", "30", "100", "20", "100", kStep}, {"-0.371574809962094", "0.571574809962094"}},
        {"TInterval C-Level 0.999999999999999", kIntervalOneSampleT, {kStep, "0.999999999999999", "10", "2", "4", kStep},
         {"-130153.808911496", "130173.808911496"}},
        {"TInterval C-Level 0.999999999999991", kIntervalOneSampleT, {kStep, "0.999999999999991", "10", "2", "4", kStep},
         {"-62566.2324759823", "62586.2324759823"}},
        {"2-S TInterval, means 1E12 + 0.01 and 1E12 - 0.001", kIntervalTwoSampleT,
         {kStep, "0.95", "1000000000000.01", "0.001", "2", "999999999999.999", "0.001", "2", kStep, kStep},
         {"0.00669734727025054", "0.0153026527297495", "2"}},
        {"2-S TInterval C-Level 0.999999999999991", kIntervalTwoSampleT,
         {kStep, "0.999999999999991", "0", "1", "5", "0", "1", "5", kStep, kStep},
         {"-86.6599987142424", "86.6599987142424", "8"}},
    };
    for (const TypedCase& c : cases) {
        SetUp();
        Type(c);
        Check(c, Saved());
    }
}

// The distributions whose typed inputs show in the ten digits: x - μ of
// 0.01 at 1E12, a probability 9E-15 below 1.
TEST_F(TypedScreenInput, DistributionsTakeEveryDigitTyped)
{
    const TypedCase cases[] = {
        {"Normal P.D", kDistNormalPd, {"1000000000000.01", "0.01", "1E12", kStep}, {"24.1970724519143"}},
        {"Normal C.D", kDistNormalCd, {"1E12", "1000000000000.01", "0.01", "1E12", kStep}, {"0.341344746068543"}},
        {"Binomial P.D", kDistBinomialPd, {kStep, "1", "2", "0.999999999999991", kStep}, {"1.79999999999998E-14"}},
        {"Binomial C.D", kDistBinomialCd, {kStep, "1", "2", "0.999999999999991", kStep}, {"1.79999999999999E-14"}},
        {"Geometric P.D", kDistGeometricPd, {kStep, "2", "0.999999999999991", kStep}, {"8.99999999999992E-15"}},
    };
    for (const TypedCase& c : cases) {
        SetUp();
        Type(c);
        Check(c, Saved());
    }
}

// A second draw: negative values and values at both ends of the range, levels
// and counts whose rest below 1 is under 1E-14, through the tests and
// intervals of the first two tables.
TEST_F(TypedScreenInput, ASecondDrawKeepsEveryDigitTyped)
{
    const TypedCase cases[] = {
        {"1-S ZTest at -1E-84", kTestOneSampleZ,
         {kStep, kStep, "-1.00000000000009E-84", "1.5E-98", "-1E-84", "4", kStep}, {"12", "3.55296422415536E-33"}},
        {"1-S TTest at 9.99999999999999E99", kTestOneSampleT,
         {kStep, kStep, "9.99999999999991E99", "9.99999999999999E99", "1.6E86", "16", kStep},
         {"2", "0.0639450072847202"}},
        {"2-S ZTest at -1E-60", kTestTwoSampleZ,
         {kStep, kStep, "1E-74", "1E-74", "-1.00000000000001E-60", "2", "-1E-60", "2", kStep},
         {"-1", "0.317310507862914"}},
        {"1-P ZTest, p0 1.00000000000009E-14", kTestOnePropZ, {kStep, "1.00000000000009E-14", "1", "99999999999999", kStep},
         {"-7.99999999999963E-14", "0.999999999999936", "1.00000000000001E-14"}},
        {"1-P ZTest, p0 0.999999999999999", kTestOnePropZ,
         {kStep, "0.999999999999999", "999999999999990", "999999999999999", kStep},
         {"-8.00000000000001", "1.24419211485427E-15", "0.999999999999991"}},
        {"2-P ZTest, all and all but 9", kTestTwoPropZ,
         {kStep, "999999999999999", "999999999999999", "999999999999990", "999999999999999", kStep},
         {"3.00000000000001", "0.00269979606326013", "1", "0.999999999999991", "0.999999999999995"}},
        {"ZInterval C-Level 0.999999999999990", kIntervalOneSampleZ,
         {kStep, "0.999999999999990", "3", "-7.77777777770005", "9", kStep}, {"-15.5170340972044", "-0.0385214581956767"}},
        {"1-P ZInterval, rest 8E-15", kIntervalOnePropZ, {"0.95", "999999999999991", "999999999999999", kStep},
         {"0.999999999999986", "0.999999999999998"}},
        {"2-S TInterval at -9.99999999999999E99", kIntervalTwoSampleT,
         {kStep, "0.9", "-9.99999999999999E99", "4E85", "2", "-9.99999999999991E99", "4E85", "2", kStep, kStep},
         {"-1.96799423214149E86", "3.6799423214149E85", "2"}},
        {"2-S ZInterval near 1E-85", kIntervalTwoSampleZ,
         {kStep, "0.95", "9E-99", "9E-99", "1.00000000000009E-85", "2", "1E-85", "2", kStep},
         {"-8.63967586086049E-99", "2.66396758608605E-98"}},
    };
    for (const TypedCase& c : cases) {
        SetUp();
        Type(c);
        Check(c, Saved());
    }
}

} // namespace

} // namespace typed_screen_input_test
