// The regression driver on lists of main memory: what each kind stores, the
// goodness-of-fit values, the residual list, the graph coefficient lists, the
// entries from the settings and the program command's entry, and the curves
// of the statistics graphs.
#include "../memory/McsMemoryTest.h"
#include "../numbers/ListArrays.h"
#include "tests/calcsys/stat/StatListFixture.h"
#include "../numbers/RealCells.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/LeastSquaresFits.h"
#include "calcsys/stat/RegressionCurve.h"
#include "calcsys/stat/RegressionDriver.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"
#include "tests/support/ShellRig.h"

#include <string>
#include <vector>

namespace regression_driver_test {

namespace {

using Texts = std::vector<std::string>;

// Fixture for the driver tests: it puts the settings that the driver reads into a known state, and
// offers helpers that fill lists and turn lists or the result store into comparable texts.
class Regression : public McsMemoryTest {
protected:
    void SetUp() override
    {
        McsMemoryTest::SetUp();
        // Tests that want a residual list put its number here themselves. Angle setting 1 is
        // radians; the last test switches it to degrees and relies on this line to set it back for
        // the next test.
        SetupSetByte(kResidListSetup, 0);
        SetupSetByte(SETUP_ANGLE, 1);
    }

    void TearDown() override
    {
        SetBreakPollHook(nullptr);
        BreakDisable();
        KeyQueueReset();
        // Checked before the base class tears down, while the heap is still as the test left it.
        EXPECT_EQ(UsedHeapSlots(), 0) << "a work array was left behind";
        McsMemoryTest::TearDown();
    }

    // Replaces the list, so a test may store a shorter or longer one under the same number.
    // Elements count from 1. A failed assertion leaves this helper only; the calling test goes on.
    static void Store(int number, const Texts& values)
    {
        ListDelete(0, number);
        ASSERT_EQ(ListCreate(0, number, int(values.size())), MCS_OK);
        int i = 1;
        for (const std::string& text : values) {
            const complex_bcd v = Value(text);
            ASSERT_EQ(ListSetElement(0, number, i++, &v), MCS_OK) << text;
        }
    }

    // The result store element by element: its values or "ERR n".
    static Texts StoreTexts()
    {
        // The result store is read through the list calls as list 0 of file 254. If it is absent
        // the loop does not run and the result is empty, which is why tests check the size before
        // they index.
        Texts out;
        for (int i = 1; i <= ListGetSize(254, 0); ++i) {
            complex_bcd v{};
            ListGetElement(254, 0, i, &v);
            out.push_back(Show(v.re));
        }
        return out;
    }

    static Texts ListTexts(int file, int number)
    {
        // A missing list gives an empty result as well, without a failure of its own.
        Texts out;
        for (int i = 1; i <= ListGetSize(file, number); ++i) {
            complex_bcd v{};
            ListGetElement(file, number, i, &v);
            out.push_back(Show(v.re));
        }
        return out;
    }

    // Brings expected numbers into the form Show gives, so "2" compares equal to a stored 2; error
    // texts pass unchanged.
    static Texts Shown(const Texts& texts)
    {
        Texts out;
        for (const std::string& t : texts) out.push_back(t.rfind("ERR", 0) == 0 ? t : Show(t.c_str()));
        return out;
    }

    // -1 stands for an empty store, so a test can tell "nothing written" from a stored kind.
    static int StoreKind()
    {
        int kind = 0;
        return GetStatResultInfo(&kind) > 0 ? kind : -1;
    }
};

TEST_F(Regression, EachKindStoresItsElementCount)
{
    Store(1, {"1", "2", "3", "4", "5", "6"});
    Store(2, {"2", "3", "5", "4", "6", "8"});
    // The count is the coefficients plus the fit values. Kinds 11, 12 and 13 have 3, 4 and 5
    // coefficients followed by r² and MSe, hence 5, 6 and 7; kind 9 has a, b, r, r² and MSe.
    const struct {
        int kind, count;
    } cases[] = {{9, 5}, {10, 8}, {11, 5}, {12, 6}, {13, 7}, {14, 5}, {15, 5}, {16, 5}, {17, 6}, {18, 5}};
    for (const auto& c : cases) {
        ASSERT_EQ(RunRegression(0, 0, c.kind, 1, 2, 0), 0) << c.kind;
        int kind = 0;
        EXPECT_EQ(GetStatResultInfo(&kind), c.count) << c.kind;
        EXPECT_EQ(kind, c.kind);
        complex_bcd a{};
        // On success this call answers with the kind of the store, whereas GetStatResultInfo
        // answers with the element count.
        EXPECT_EQ(GetStatResult(kStatA, &a), c.kind);
        EXPECT_EQ(ValueErrorCode(&a), 0u) << c.kind;
    }
}

TEST_F(Regression, LinearFitStoresCoefficientsRAndMse)
{
    // y = 1.2x with residuals -0.2, 0.6, -0.6, 0.2: SSE 0.8 over 4 - 2.
    Store(1, {"1", "2", "3", "4"});
    // The means are 2.5 and 3, the sums of products 6 and of squares 5, so a = 6 / 5 = 1.2 and b =
    // 3 - 1.2 · 2.5 = 0. The elements between b and MSe are r and r², whose values are checked
    // with the graph list further down.
    Store(2, {"1", "3", "3", "5"});
    ASSERT_EQ(RunRegression(0, 0, 9, 1, 2, 0), 0);
    const Texts stored = StoreTexts();
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored[0], Show("1.2"));
    EXPECT_EQ(stored[1], Show("0"));
    EXPECT_EQ(stored[4], Show("0.4"));
}

TEST_F(Regression, TwoPointsLeaveMseAnErrorValue)
{
    Store(1, {"1", "2"});
    Store(2, {"2", "4"});
    ASSERT_EQ(RunRegression(0, 0, 9, 1, 2, 0), 0);
    // MSe divides by n - 2, which is 0 here. Only that element becomes error 3; the exact fit y =
    // 2x is stored and the run still returns 0.
    EXPECT_EQ(StoreTexts(), Shown({"2", "0", "1", "1", "ERR 3"}));
}

TEST_F(Regression, QuadraticMseNeedsAFourthPoint)
{
    Store(1, {"0", "1", "2"});
    Store(2, {"1", "2", "5"});
    ASSERT_EQ(RunRegression(0, 0, 11, 1, 2, 0), 0);
    // Three points fix the three coefficients exactly, so n - 3 = 0 and MSe has no divisor.
    EXPECT_EQ(StoreTexts(), Shown({"1", "0", "1", "1", "ERR 3"}));

    // y = x² + 1 with the last point raised by 4: the fit takes it up with
    // residuals 0.2, -0.6, 0.6, -0.2, SSE 0.8 over 4 - 3.
    Store(1, {"0", "1", "2", "3"});
    Store(2, {"1", "2", "5", "14"});
    ASSERT_EQ(RunRegression(0, 0, 11, 1, 2, 0), 0);
    const Texts stored = StoreTexts();
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored[4], Show("0.8"));
}

TEST_F(Regression, ResidualListGoesToTheListOfTheSetUp)
{
    Store(1, {"1", "2", "3", "4"});
    Store(2, {"1", "3", "3", "5"});
    // The set-up byte is the number of the target list. The residuals are y minus the fitted
    // value, for the second point 3 - 2.4 = 0.6, and they also go to list 0.
    SetupSetByte(kResidListSetup, 3);
    ASSERT_EQ(RunRegression(0, 0, 9, 1, 2, 0), 0);
    const Texts residuals = Shown({"-0.2", "0.6", "-0.6", "0.2"});
    EXPECT_EQ(ListTexts(0, 3), residuals);
    EXPECT_EQ(ListTexts(0, 0), residuals);
}

TEST_F(Regression, NegativeFrequencyMakesTheFitValuesErrors)
{
    Store(1, {"0", "1", "2", "3", "4"});
    Store(2, {"1", "2", "5", "14", "3"});
    // The counts add up to 4, so n - 3 = 1 would leave a divisor: these errors are not the case of
    // too few points. The run still succeeds and stores all five elements.
    Store(3, {"1", "1", "1", "2", "-1"});
    ASSERT_EQ(RunRegression(0, 0, 11, 1, 2, 3), 0);
    const Texts stored = StoreTexts();
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored[3], "ERR 3");
    EXPECT_EQ(stored[4], "ERR 3");
}

TEST_F(Regression, GraphModesKeepOrWriteTheStore)
{
    Store(1, {"0", "1", "2", "3"});
    Store(2, {"1", "2", "5", "14"});
    ASSERT_EQ(RunRegression(0, 0, 9, 1, 2, 0), 0);
    const Texts before = StoreTexts();

    // With first argument 1 the store keeps the linear result. The three coefficients go to work
    // list 10, and the first byte of that list's name carries the kind.
    ASSERT_EQ(RunRegression(1, 1, 11, 1, 2, 0), 0);
    EXPECT_EQ(StoreKind(), 9);
    EXPECT_EQ(StoreTexts(), before);
    EXPECT_EQ(ListGetSize(kStatWorkListFile, 10), 3);
    TokByte name[9] = {};
    ASSERT_GT(ListGetSubName(kStatWorkListFile, 10, name), 0);
    EXPECT_EQ(name[0], 11);

    // With first argument 3 the store is replaced, and the coefficients are also written to work
    // list 0, without the fit values.
    ASSERT_EQ(RunRegression(3, 0, 11, 1, 2, 0), 0);
    EXPECT_EQ(StoreKind(), 11);
    const Texts stored = StoreTexts();
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(ListTexts(kStatWorkListFile, 0), Texts(stored.begin(), stored.begin() + 3));
}

TEST_F(Regression, OtherKindsWriteNothing)
{
    Store(1, {"1", "2", "3"});
    Store(2, {"1", "3", "3"});
    // These kinds return 0 as a success does, so the return value alone does not tell a caller
    // that a regression was made. The store starts empty, and it has to stay so through the whole
    // loop.
    for (int kind : {1, 2, 7, 19, 20, 21}) {
        EXPECT_EQ(RunRegression(3, 0, kind, 1, 2, 0), 0) << kind;
        EXPECT_EQ(StoreKind(), -1) << kind;
        EXPECT_LE(ListGetSize(kStatWorkListFile, 0), 0) << kind;
    }
    RegressionCoefficients c{};
    EXPECT_EQ(ComputeRegression(20, 1, 2, 0, &c), 0);
}

TEST_F(Regression, DataErrorsComeBeforeAnythingIsCleared)
{
    Store(1, {"1", "2", "3"});
    Store(2, {"1", "3", "3"});
    // A valid result goes in first so that the refused runs have something they could destroy.
    ASSERT_EQ(RunRegression(0, 0, 9, 1, 2, 0), 0);
    Store(4, {"1", "2"});
    EXPECT_EQ(RunRegression(0, 0, 9, 1, 4, 0), int{kErrDimension});
    // Three points are fewer than the cubic's four coefficients. As with the unequal lengths
    // before, the refusal leaves the linear result in place, which the next line checks.
    EXPECT_EQ(RunRegression(0, 0, 12, 1, 2, 0), int{kErrMath}) << "a cubic needs four points";
    EXPECT_EQ(StoreKind(), 9);
}

// Within 1E-10 of want's size.
bool TenDigits(const oneside_bcd& got, const char* want)
{
    return stat_list_fixture::TenDigitsRight(got, want);
}

TEST_F(Regression, ResidualsOfACurveWhosePowerLeavesTheNumbers)
{
    // e^(bx) at x = 240 and x^b at x = 3E90 are beyond the numbers, a e^(bx) and a x^b are not:
    // every residual exists (mpmath, 50 digits).
    struct Case {
        int kind;
        Texts x, y;
        std::vector<const char*> residuals;
    };
    // In the first case b is near 1, so e^(240b) lies above 1E100 while the fitted values are near
    // 1E54. A residual that needed the bare power as an intermediate would become an error, so the
    // power and the factor a have to be combined before the number is made.
    const Case cases[] = {
        {15,
         {"240", "241", "242", "243"},
         {"1.70088776356758E54", "5.1E54", "1.2E55", "3.5E55"},
         {"-5.14004748139667E52", "3.70836062535519E53", "-7.63306320010095E53", "5.53744726864177E53"}},
        {16,
         {"1E90", "2E90", "3E90"},
         {"1E40", "2.9E40", "4.6E40"},
         {"-2.48089793486601E38", "1.86305962097787E39", "-1.96804593594497E39"}},
    };
    for (const Case& c : cases) {
        Store(1, c.x);
        Store(2, c.y);
        SetupSetByte(kResidListSetup, 4);
        ASSERT_EQ(RunRegression(0, 0, c.kind, 1, 2, 0), 0) << c.kind;
        EXPECT_EQ(StoreKind(), c.kind);
        // The length is checked before the elements are read, since a missing list would otherwise
        // show up only as wrong values.
        ASSERT_EQ(ListGetSize(0, 4), int(c.residuals.size()));
        for (std::size_t i = 0; i < c.residuals.size(); ++i) {
            complex_bcd v{};
            ListGetElement(0, 4, int(i) + 1, &v);
            EXPECT_TRUE(TenDigits(v.re, c.residuals[i])) << c.kind << " " << i << ": " << Show(v.re);
        }
    }
}

TEST_F(Regression, ResidualsOfRoundingNoiseAreErrors)
{
    // y = 1E-50·e^x rounded to 15 digits: the fit is y's own curve, and its residuals are below
    // what the logarithms of 15 digits tell apart. The fit is stored; its residuals are Ma ERROR.
    Store(1, {"240", "241", "242", "243"});
    Store(2, {"1.70088776356758E54", "4.62349229995409E54", "1.25679551029855E55", "3.41632439773347E55"});
    SetupSetByte(kResidListSetup, 4);
    // Residuals that cannot be told from rounding do not fail the run: it returns 0 and keeps the
    // fit, and each of the four residual elements is an error.
    ASSERT_EQ(RunRegression(0, 0, 15, 1, 2, 0), 0);
    EXPECT_EQ(StoreKind(), 15);
    EXPECT_EQ(ListTexts(0, 4), Texts(4, "ERR 3"));
}

TEST_F(Regression, CopyTurnsComplexElementsIntoNonRealErrors)
{
    complex_bcd cell{};
    ASSERT_EQ(MakeRegressionList(3, &cell), 1);
    // The pointer leads into the heap block of the list, so it must not be used once
    // CopyRegressionList has freed that block.
    oneside_bcd* cells = RegressionListCells(&cell);
    cells[0] = Num("1.5");
    cells[1] = Num("2");
    // The flag in the first byte marks the element as complex. The copy replaces it with error 17
    // and still counts it, so the elements after it keep their positions.
    cells[1].b[0] |= kValueComplexFlag;
    cells[2] = Num("-3");
    complex_bcd out[8] = {};
    EXPECT_EQ(CopyRegressionList(&cell, out, 8), 3);
    EXPECT_EQ(Show(out[0].re), Show("1.5"));
    EXPECT_EQ(Show(out[1].re), "ERR 17");
    EXPECT_EQ(Show(out[2].re), Show("-3"));
    EXPECT_EQ(UsedHeapSlots(), 0) << "the block is freed";

    // An error value in place of a list has no block behind it: the copy answers 0 elements.
    complex_bcd failed{};
    failed.re = ErrorCell(kErrMath);
    EXPECT_EQ(CopyRegressionList(&failed, out, 8), 0);
}

TEST_F(Regression, SinusoidalAndLogisticStoreRSquaredAsAnError)
{
    // Neither fit reads the frequency list (a negative frequency changes
    // nothing) and r² is the error value 3 in both stores.
    Store(1, {"1", "2", "3", "4", "5", "6", "7", "8"});
    Store(2, {"1", "2.2", "4.1", "6.5", "8.3", "9.2", "9.7", "9.9"});
    Store(3, {"1", "-2", "1", "1", "1", "1", "1", "1"});
    // Each kind runs without and then with the frequency list, and the two stores have to be equal
    // as text.
    for (int kind : {17, 18}) {
        ASSERT_EQ(RunRegression(0, 0, kind, 1, 2, 0), 0) << kind;
        const Texts without = StoreTexts();
        ASSERT_EQ(RunRegression(0, 0, kind, 1, 2, 3), 0) << kind;
        EXPECT_EQ(StoreTexts(), without) << kind;
        // The two fit values follow the coefficients, so r² is at index c and MSe at c + 1:
        // indexes 4 and 5 for kind 17, 3 and 4 for kind 18.
        const int c = RegressionCoefficientCount(kind);
        ASSERT_EQ(int(without.size()), c + 2);
        EXPECT_EQ(without[std::size_t(c)], "ERR 3") << "r² of kind " << kind;
        EXPECT_EQ(without[std::size_t(c + 1)].rfind("ERR", 0), std::string::npos) << "MSe of kind " << kind;
    }
}

TEST_F(Regression, EntriesReadTheirSettings)
{
    Store(1, {"1", "2", "3", "4"});
    Store(2, {"1", "3", "3", "5"});
    StatCalcSettings s{9, 1, 0, 1, 2, 0};
    // RegressionFromSettings takes no argument and works from the stored record, so the record has
    // to be written first.
    ASSERT_EQ(WriteStatCalcSettings(&s), 0);
    ASSERT_EQ(RegressionFromSettings(), 0);
    EXPECT_EQ(StoreKind(), 9);

    // Only the local record changes; the stored one still says 9. That the store then holds 11
    // shows that RegressionForDraw follows its argument.
    s.kind = 11;
    ASSERT_EQ(RegressionForDraw(&s), 0);
    EXPECT_EQ(StoreKind(), 11);
    EXPECT_EQ(ListGetSize(kStatWorkListFile, 0), 3);
    s.kind = 20;
    EXPECT_EQ(RegressionForDraw(&s), 0);
    EXPECT_EQ(StoreKind(), 11) << "no regression, nothing done";

    // The second field is the graph type and the next two are the x and y lists. Graph number 2
    // belongs to work list 20, as graph 1 does to list 10.
    const StatGraphRecord scatter{1, 1, 1, 2, 0, 0, 0};
    EXPECT_EQ(RegressionToGraphList(2, &scatter), 0);
    EXPECT_LE(ListGetSize(kStatWorkListFile, 20), 0) << "types 1 and 2 are only checked";
    const StatGraphRecord line{1, 9, 1, 2, 0, 0, 0};
    ASSERT_EQ(RegressionToGraphList(2, &line), 0);
    // The graph list holds a, b, r and r² but no MSe. With r = 6 / sqrt(40), r² is 36 / 40 = 0.9.
    const Texts graph = ListTexts(kStatWorkListFile, 20);
    ASSERT_EQ(graph.size(), 4u);
    EXPECT_EQ(graph[0], Show("1.2"));
    EXPECT_EQ(graph[1], Show("0"));
    // The expected r has eleven digits, so only the leading characters of the two texts are
    // compared.
    EXPECT_EQ(graph[2].substr(0, 14), Show("0.94868329805").substr(0, 14)) << "r = 6 / sqrt(40)";
    EXPECT_EQ(graph[3], Show("0.9"));
    // Makes sure that the y list of the next record does not exist, whatever was stored before.
    ListDelete(0, 5);
    const StatGraphRecord missing{1, 2, 1, 5, 0, 0, 0};
    EXPECT_EQ(RegressionToGraphList(2, &missing), int{kErrDimension}) << "the check of types 1 and 2";
}

TEST_F(Regression, SheetRegressionMatchesTheSameDataInLists)
{
    SheetUseDefault();
    char sheet[9] = {};
    SheetGetCurrentName(sheet);
    const Texts x = {"1", "2", "3", "4", "6"}, y = {"2", "3", "7", "8", "9"}, f = {"1", "2", "1", "3", "1"};
    // Column 1 gets x, column 2 y and column 3 the frequencies, in rows 1 to 5. The vectors count
    // from 0, hence row - 1.
    for (int row = 1; row <= 5; ++row) {
        complex_bcd v{};
        v.re = Num(x[row - 1].c_str());
        ASSERT_EQ(SheetSetValue(sheet, 1, row, &v), 0);
        v.re = Num(y[row - 1].c_str());
        ASSERT_EQ(SheetSetValue(sheet, 2, row, &v), 0);
        v.re = Num(f[row - 1].c_str());
        ASSERT_EQ(SheetSetValue(sheet, 3, row, &v), 0);
    }
    // Removes stored sheet settings, so that the call below meets the case without any and returns
    // the memory error.
    McsDeleteByName("@SSHEET", "@SC_CND");
    EXPECT_EQ(RegressionFromSheet(), int{kErrMemory}) << "no sheet settings";
    // A range is two corners, each a column and a row: {{2, 1}, {2, 5}} is column 2 from row 1 to
    // row 5.
    const CellRange columns[3] = {{{1, 1}, {1, 5}}, {{2, 1}, {2, 5}}, {{3, 1}, {3, 5}}};
    SheetStatCalcSettings settings{};
    settings.kind = 11;
    settings.oneVarX = settings.twoVarX = columns[0];
    settings.twoVarY = columns[1];
    settings.twoVarFreq = columns[2];
    ASSERT_EQ(WriteSheetStatCalcSettings(&settings), 0);
    ASSERT_EQ(RegressionFromSheet(), 0);
    // Taken now because the run on the plain lists overwrites the store. The sheet run also leaves
    // copies of its three columns in lists 29, 30 and 31, replacing what was there.
    const Texts fromSheet = StoreTexts();
    EXPECT_EQ(ListTexts(0, 29), Shown(x));
    EXPECT_EQ(ListTexts(0, 30), Shown(y));
    EXPECT_EQ(ListTexts(0, 31), Shown(f));

    Store(1, x);
    Store(2, y);
    Store(3, f);
    ASSERT_EQ(RunRegression(0, 0, 11, 1, 2, 3), 0);
    EXPECT_EQ(StoreTexts(), fromSheet);
    // Without this check two empty stores would pass the comparison above.
    ASSERT_EQ(fromSheet.size(), 5u);
}

TEST_F(Regression, ProgramCommandEntryByKindAndMode)
{
    Store(1, {"1", "2", "3", "4", "5"});
    Store(2, {"1", "3", "3", "5", "4"});
    // Kinds 20 and 21, for which RunRegression writes nothing, do leave a store of their own kind
    // through this entry.
    for (int kind : {9, 10, 11, 12, 13, 14, 15, 16, 20, 21}) {
        StatCalcSettings s{std::uint16_t(kind), 1, 0, 1, 2, 0};
        ASSERT_EQ(WriteStatCalcSettings(&s), 0);
        // The start value -1 shows that the call itself sets the error to 0.
        int error = -1;
        EXPECT_EQ(StatCalcForKind(&s, &error, 0), 0) << kind;
        EXPECT_EQ(error, 0) << kind;
        EXPECT_EQ(StoreKind(), kind);
    }
    StatCalcSettings s{19, 1, 0, 1, 2, 0};
    int error = -1;
    // The same answer comes with two meanings, and the error output tells them apart: 0 for kind
    // 19, which is not offered, and the dimension error for the unequal lists further down.
    EXPECT_EQ(StatCalcForKind(&s, &error, 0), kStatUnavailable);
    EXPECT_EQ(error, 0);

    for (int kind : {17, 18}) {
        s.kind = std::uint16_t(kind);
        ASSERT_EQ(WriteStatCalcSettings(&s), 0);
        EXPECT_EQ(StatCalcForKind(&s, &error, 0), 0) << kind;
        EXPECT_EQ(error, 0) << kind;
        EXPECT_EQ(StoreKind(), kind);
    }
    Store(2, {"1", "3", "3"});
    s.kind = 17;
    ASSERT_EQ(WriteStatCalcSettings(&s), 0);
    EXPECT_EQ(StatCalcForKind(&s, &error, 0), kStatUnavailable) << "lists of different lengths";
    EXPECT_EQ(error, int{kErrDimension});

    // Mode 1 shows the kind's result screen over whatever the store holds:
    // the failed calculation left nothing, so every value is "Mem Error";
    // EXE gives -12.
    s.kind = 9;
    ShellRig rig;
    int shown = 0;
    // The scripted EXE closes the result screen; without a key the screen would have nothing to
    // end it. The lambda keeps the answer in shown for the check after the run.
    rig.RunScreen([&] { return shown = StatCalcForKind(&s, &error, 1); }, KeyScript().Press("EXE"));
    EXPECT_EQ(shown, -12);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(ReadTextLine(1), "LinearReg");
    EXPECT_EQ(ReadTextLine(2), "   a =Mem Error");
}

TEST_F(Regression, CurvesOfEachType)
{
    struct Case {
        int type;
        Texts coefficients;
        const char* x;
        std::string y;
    };
    // The coefficients stand in the order of the store, highest power first for the polynomials:
    // type 12 at 2 is 8 - 1 = 7. Type 14 is a + b·ln x, which has no value at 0 or below. Type 18
    // is c / (1 + a·e^(-bx)), at 0 with c = 4 giving 4 / 2 = 2. Type 7 is the normal density, 1 /
    // sqrt(2π) at its mean.
    const Case cases[] = {
        {9, {"2", "1"}, "3", "7"},
        {10, {"-0.5", "4"}, "2", "3"},
        {11, {"1", "-2", "1"}, "4", "9"},
        {12, {"1", "0", "0", "-1"}, "2", "7"},
        {13, {"1", "0", "0", "0", "1"}, "-2", "17"},
        {14, {"1", "2"}, "1", "1"},
        {14, {"1", "2"}, "0", "ERR 3"},
        {14, {"1", "2"}, "-1", "ERR 3"},
        {15, {"3", "0"}, "5", "3"},
        {16, {"2", "3"}, "2", "16"},
        {17, {"2", "1", "0", "1"}, "0", "1"},
        {18, {"1", "1", "4"}, "0", "2"},
        {18, {"1", "1", "-4"}, "0", "-2"},
        {7, {"0", "1"}, "0", "0.398942280401"},
        {8, {"1"}, "0", "ERR 3"},
    };
    for (const Case& c : cases) {
        oneside_bcd k[5]{};
        // The model call gets five cells whatever the type, so the unused ones are filled with
        // zero.
        for (int i = 0; i < 5; ++i) k[i] = Num(i < int(c.coefficients.size()) ? c.coefficients[i].c_str() : "0");
        const oneside_bcd x = Num(c.x);
        oneside_bcd y{};
        const int rc = EvalRegressionModel(c.type, k, &x, &y);
        // A point without a value has to show twice, as an error in y and as a nonzero return, so
        // that callers may test either.
        if (c.y.rfind("ERR", 0) == 0) {
            EXPECT_EQ(Show(y), c.y) << c.type << " at " << c.x;
            EXPECT_NE(rc, 0);
        } else {
            EXPECT_EQ(rc, 0) << c.type << " at " << c.x;
            // Only the leading characters are compared, which leaves room for rounding in the last
            // digits of the computed curves.
            EXPECT_EQ(Show(y).substr(0, 14), Show(c.y.c_str()).substr(0, 14)) << c.type << " at " << c.x;
        }
    }
}

TEST_F(Regression, SinusoidalCurveIsInRadiansUnderDegrees)
{
    const oneside_bcd k[5] = {Num("1"), Num("1"), Num("0"), Num("0"), Num("0")};
    // π/2, where sin x is 1. If the curve followed the degree setting, sin 1.57° would give about
    // 0.027 instead.
    const oneside_bcd x = Num("1.5707963267949");
    oneside_bcd radians{}, degrees{};
    SetupSetByte(SETUP_ANGLE, 1);
    ASSERT_EQ(EvalRegressionModel(17, k, &x, &radians), 0);
    SetupSetByte(SETUP_ANGLE, 0);
    ASSERT_EQ(EvalRegressionModel(17, k, &x, &degrees), 0);
    EXPECT_EQ(Show(degrees), Show(radians));
    EXPECT_EQ(Show(radians), Show("1"));
}

} // namespace

} // namespace regression_driver_test
