// The statistics list access on lists stored in main memory: the extremes
// with their tie rule and errors, the summary values' error codes, the sums,
// the data checks of the calculations and graphs, the test list and matrix
// accessors, the noise-cleaned reals and the Break check switch.
#include "../memory/McsMemoryTest.h"

#include "../numbers/ListArrays.h"
#include "../numbers/RealCells.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/StatDataChecks.h"
#include "calcsys/stat/StatListAccess.h"
#include "calcsys/stat/StatReals.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/memory/StatWorkLists.h"

#include <cstring>
#include <string>
#include <vector>

namespace stat_list_access_test {

namespace {

class StatLists : public McsMemoryTest {
protected:
    // The Break check, the key queue and the current folder are changed by tests of this fixture,
    // so they are put back before the base class ends its own part.
    void TearDown() override
    {
        BreakDisable();
        KeyQueueReset();
        SetCurrentFolder("");
        McsMemoryTest::TearDown();
    }

    // List number of the current list file holding the values ("re" or
    // "re,im" texts); an empty set deletes the list.
    static void Store(int number, const std::vector<std::string>& values, int file = 0)
    {
        // Deleting first lets a test store a list again with another length; with no values the
        // list then simply stays missing. A failed ASSERT further down leaves only this helper.
        ListDelete(file, number);
        if (values.empty()) return;
        ASSERT_EQ(ListCreate(file, number, int(values.size())), MCS_OK);
        // List elements are counted from 1.
        int i = 1;
        for (const std::string& text : values) {
            const complex_bcd v = Value(text);
            ASSERT_EQ(ListSetElement(file, number, i++, &v), MCS_OK) << text;
        }
    }

    // n values 1, 2, ..., n.
    static void StoreCount(int number, int n)
    {
        // With n = 0 the loop adds nothing and Store deletes the list, which is how the check
        // tables below express a missing list.
        std::vector<std::string> values;
        for (int i = 1; i <= n; ++i) values.push_back(std::to_string(i));
        Store(number, values);
    }
};

TEST_F(StatLists, TheFirstOfEqualExtremesIsKept)
{
    // 1/2 and 0.5 are equal values in different cells.
    Store(1, {"1a2", "0.5", "0.25"});
    complex_bcd out{};
    // The fraction 1/2 comes first, and the equal 0.5 after it must not replace it. Show tells the
    // two cells apart although their values are equal.
    ASSERT_EQ(ListMaxValue(0, 1, &out), 0);
    EXPECT_EQ(Show(out.re), Show("1a2"));
    Store(1, {"0.5", "1a2", "0.75", "0.75"});
    ASSERT_EQ(StatListMaxValue(1, &out), 0);
    EXPECT_EQ(Show(out.re), Show("0.75"));
    // Now the decimal 0.5 comes before the equal fraction, so the minimum has to keep the decimal.
    ASSERT_EQ(StatListMinValue(1, &out), 0);
    EXPECT_EQ(Show(out.re), Show("0.5"));
    EXPECT_EQ(Show(out.im), Show("0"));
}

// The scans answer 9 for a missing list, 25 for a complex element and 1 for Break.
TEST_F(StatLists, ExtremeScansReportMissingComplexAndBreak)
{
    complex_bcd out{};
    EXPECT_EQ(ListMaxValue(0, 1, &out), 9);
    EXPECT_EQ(ListMinValue(3, 1, &out), 9);
    Store(1, {"4", "2,1", "3"});
    EXPECT_EQ(ListMaxValue(0, 1, &out), 25);
    Store(1, {"4", "2", "3"});
    {
        // Break is held down only while this object lives; after the block the same scan must run
        // to its end again.
        BreakKey key;
        EXPECT_EQ(ListMaxValue(0, 1, &out), 1);
    }
    EXPECT_EQ(ListMaxValue(0, 1, &out), 0);
}

// The return code and the error value written into the output must agree. The errors differ by
// cause: 3 for a frequency that isn't whole, 9 for unequal lengths, 4 for a missing frequency list
// and 23 for a selector outside 0 to 4.
TEST_F(StatLists, SummaryValuesGiveTheErrorHeldInTheirValue)
{
    Store(1, {"5", "1", "3", "2"});
    Store(2, {"1", "0.5", "1", "1"});
    Store(3, {"1", "1", "1"});
    complex_bcd out{};
    EXPECT_EQ(StatSummaryQ1(1, 2, &out), 3);
    EXPECT_EQ(ValueErrorCode(&out), 3u);
    EXPECT_EQ(StatSummaryMed(1, 3, &out), 9);
    EXPECT_EQ(StatSummaryQ3(1, 4, &out), 4) << "a missing frequency list";
    // List 2 holds the frequency 0.5 that made Q1 fail; the maximum needs no counting and so
    // succeeds.
    EXPECT_EQ(StatSummaryMax(1, 2, &out), 0) << "the frequencies are not used";
    EXPECT_EQ(Show(out.re), Show("5"));
    Store(1, {"7", "1"});
    complex_bcd error{};
    MakeErrorValue(28, &error.re);
    ASSERT_EQ(ListSetElement(0, 1, 2, &error), MCS_OK);
    // The scan starts from 7, and the error in second place doesn't replace it. As the only
    // element, below, the error is itself the starting value and comes out as 28.
    EXPECT_EQ(StatSummaryMin(1, 0, &out), 0) << "the error element compares as no smaller";
    Store(1, {"7"});
    ASSERT_EQ(ListSetElement(0, 1, 1, &error), MCS_OK);
    EXPECT_EQ(StatSummaryMin(1, 0, &out), 28);
    EXPECT_EQ(StatSummaryValue(5, 1, 0, &out), 23);
}

// The box plot's five numbers from one read and one sort are the summary
// values taken one by one (smallest, Q1, median, Q3, largest): the same
// bytes, or the error number of the first that fails.
TEST_F(StatLists, FiveNumbersAreTheSummaryValuesInTurn)
{
    complex_bcd error{};
    MakeErrorValue(28, &error.re);
    struct Case {
        std::vector<std::string> x, f;
        int errorAt;  // element index (from 1) that holds error 28, or 0
    } cases[] = {
        {{"5", "1", "3", "2"}, {}, 0},
        {{"4"}, {}, 0},
        {{"2", "1a2"}, {}, 0},
        {{"3", "0.5", "1a2"}, {}, 0},
        {{"0.5", "1a2", "0.25", "1a4", "0.75", "3a4", "1a2", "0.5"}, {}, 0},
        {{"0.1", "0.2", "0.3", "0.4", "0.7", "1E-20", "-3", "9.99E99", "9.99E99"}, {}, 0},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "100"}, {}, 0},
        {{"5", "1", "3", "2"}, {"1", "2", "1", "1"}, 0},
        {{"5", "1", "3", "2"}, {"1", "0.5", "1", "1"}, 0},
        {{"5", "1", "3", "2"}, {"0", "0", "0", "0"}, 0},
        {{"4", "2,1", "3"}, {}, 0},
        {{}, {}, 0},
        {{"7", "1"}, {}, 2},
        {{"7", "1"}, {}, 1},
        {{"7"}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.x) + " " + testing::PrintToString(c.f));
        Store(1, c.x);
        // An empty set removes the list left by the case before; the frequency number is then
        // passed as 0.
        Store(2, c.f);
        if (c.errorAt != 0) {
            ASSERT_EQ(ListSetElement(0, 1, c.errorAt, &error), MCS_OK);
        }
        const int freq = c.f.empty() ? 0 : 2;
        int expected = 0;
        oneside_bcd want[5] = {};
        // Selector 1 is the largest value, so it goes last to match the order of the five numbers.
        const int selectors[5] = {0, 2, 3, 4, 1};
        // Stops at the first failure, so expected holds the error that StatFiveNumbers has to
        // return for the same data.
        for (int i = 0; i < 5 && expected == 0; ++i) {
            complex_bcd v{};
            expected = StatSummaryValue(selectors[i], 1, freq, &v);
            want[i] = v.re;
        }
        oneside_bcd got[5] = {};
        ASSERT_EQ(StatFiveNumbers(1, freq, got), expected);
        if (expected == 0) {
            // Compares bytes, not values: 1/2 and 0.5 are equal in value, and choosing the other
            // of the two would only show here.
            for (int i = 0; i < 5; ++i) EXPECT_EQ(std::memcmp(got[i].b, want[i].b, sizeof got[i].b), 0) << i;
        }
        // The temporary blocks must be freed on the failing cases as well.
        EXPECT_EQ(HandleHeapBlocksInUse(), 0);
    }
    // Q3 refuses more than 999 values after Q1 and the median are found.
    StoreCount(1, 1000);
    oneside_bcd got[5] = {};
    EXPECT_EQ(StatFiveNumbers(1, 0, got), 3);
    // With 999 values the median is the 500th. The 499 values below it have the 250th in their
    // middle and the 499 above it the 750th.
    StoreCount(1, 999);
    ASSERT_EQ(StatFiveNumbers(1, 0, got), 0);
    EXPECT_EQ(Show(got[0]), Show("1"));
    EXPECT_EQ(Show(got[1]), Show("250"));
    EXPECT_EQ(Show(got[2]), Show("500"));
    EXPECT_EQ(Show(got[3]), Show("750"));
    EXPECT_EQ(Show(got[4]), Show("999"));
}

// The workers read a stored list's cells in place: a cell marked as a list or
// matrix reference (any bytes a file carries) would hand them a count and a
// handle from its own bytes, and an error value of code 0xB7 (the last error
// number is 46) names no error. Such a cell is written as Math ERROR before
// the list is used, so every routine sees a number or an error value.
TEST_F(StatLists, CellsMarkedAsReferencesAreMathErrorsForTheRoutines)
{
    // Three different marks for the first byte; the rest of the cell is 0xB7, so any count, handle
    // or error code read from it would be wild.
    for (const std::uint8_t mark : {0x20, 0x30, 0xF0}) {
        SCOPED_TRACE(int(mark));
        Store(1, {"5", "1", "3"});
        complex_bcd marked{};
        std::memset(marked.re.b, 0xB7, sizeof marked.re.b);
        marked.re.b[0] = mark;
        ASSERT_EQ(ListSetElement(0, 1, 2, &marked), MCS_OK);
        for (int selector = 0; selector <= 4; ++selector) {
            complex_bcd out{};
            // The return code isn't looked at, because what counts is the output: it has to be a
            // number or an error value with a known code, whichever value is asked for.
            StatSummaryValue(selector, 1, 0, &out);
            EXPECT_LT(ValueKind(&out), 2) << selector;
            EXPECT_LE(ValueErrorCode(&out), kErrLastNumber) << selector;
            EXPECT_EQ(HandleHeapBlocksInUse(), 0) << selector;
        }
        complex_bcd sums[6]{};
        StatListSums(1, 0, sums);
        complex_bcd cell{};
        // Reads the list itself, not a result: the marked cell was replaced in the stored list.
        // Its neighbour, element 3, keeps its value.
        ASSERT_EQ(ListGetElement(0, 1, 2, &cell), MCS_OK);
        EXPECT_EQ(ValueErrorCode(&cell), unsigned(kErrMath));
        ASSERT_EQ(ListGetElement(0, 1, 3, &cell), MCS_OK);
        EXPECT_EQ(Show(cell.re), Show("3"));
    }
}

TEST_F(StatLists, SumsGiveSixRealOutputsOrTheErrorOfN)
{
    Store(1, {"1", "2", "3", "4"});
    complex_bcd out[6]{};
    ASSERT_EQ(StatListSums(1, 0, out), 0);
    const char* want[] = {"4", "2.5", "10", "30"};
    // The first four outputs are count, mean, sum and sum of squares: 4, 10/4 = 2.5, 10 and 1 + 4
    // + 9 + 16 = 30.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Show(out[k].re), Show(want[k])) << k;
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Show(out[k].im), Show("0")) << k;
    // The deviation with divisor n: 30/4 - 2.5 · 2.5 = 1.25, whose root is 1.118…
    EXPECT_EQ(Show(out[4].re), Show("1.11803398874989"));

    Store(2, {"0", "0", "0", "0"});
    // n is 0 here, and the function still returns 0, so a caller has to test n before using the
    // other outputs.
    EXPECT_EQ(StatListSums(1, 2, out), 0) << "a zero frequency total is left to the caller";
    EXPECT_EQ(Show(out[0].re), Show("0"));
    Store(2, {"1", "2"});
    EXPECT_EQ(StatListSums(1, 2, out), 9);
    Store(1, {"1", "2,3"});
    EXPECT_EQ(StatListSums(1, 0, out), 25);
    EXPECT_EQ(StatListSums(9, 0, out), 4);
}

TEST_F(StatLists, SumOfProductsWithAndWithoutFrequencies)
{
    Store(1, {"1", "2", "3"});
    Store(2, {"4", "5", "6"});
    Store(3, {"1", "0", "2"});
    complex_bcd out{};
    ASSERT_EQ(StatListSumXY(1, 2, 0, &out), 0);
    // 1·4 + 2·5 + 3·6 = 32. With the frequencies 1, 0, 2 it becomes 4 + 0 + 36 = 40, so the pair
    // with frequency 0 drops out.
    EXPECT_EQ(Show(out.re), Show("32"));
    ASSERT_EQ(StatListSumXY(1, 2, 3, &out), 0);
    EXPECT_EQ(Show(out.re), Show("40"));
    Store(3, {"1"});
    EXPECT_EQ(StatListSumXY(1, 2, 3, &out), 9);
}

// Both bounds belong to the range and may come in either order: 5 and 1 admit 5, 3 and 1 but not
// 0.
TEST_F(StatLists, ValueBetweenEitherOrderOfBounds)
{
    const struct {
        const char *a, *b, *x;
        int want;
    } cases[] = {{"5", "1", "3", 1}, {"5", "1", "5", 1}, {"5", "1", "1", 1}, {"5", "1", "0", 0},
                 {"1", "5", "6", 0}, {"1", "5", "1a2", 0}, {"-1", "1", "1a2", 1}};
    for (const auto& c : cases) {
        const oneside_bcd a = Num(c.a), b = Num(c.b), x = Num(c.x);
        EXPECT_EQ(IsValueBetween(&a, &b, &x), c.want) << c.a << " " << c.b << " " << c.x;
    }
    // Of the codes tried, 1 (Break) and 4 (memory) are fatal, while 3 is not.
    EXPECT_EQ(IsFatalStatError(1), 1);
    EXPECT_EQ(IsFatalStatError(4), 1);
    EXPECT_EQ(IsFatalStatError(3), 0);
}

// One call of the calculation check. A count of 0 means the list is missing, and for nf also that
// no frequency list is passed.
struct CheckCase {
    int kind;
    int nx, ny, nf;
    // Overwrites the first y element with a complex value, so ny must be at least 1.
    bool complexY;
    int want;
};

// The table pairs the smallest accepted count with the one below it: kind 10 takes 3 points and
// refuses 2, kind 12 needs 4 and kind 13 needs 5. Too few data give 3, unequal or missing lists 9,
// complex data 25. Kinds 17 and 18 ignore the frequency list, so its wrong length passes, and an
// unknown kind such as 99 is accepted unchecked.
TEST_F(StatLists, CalculationChecksCountsRealnessAndMinimumData)
{
    const CheckCase cases[] = {
        {9, 2, 2, 0, false, 0},    {9, 1, 1, 0, false, 3},   {14, 2, 2, 0, false, 0},  {15, 1, 1, 0, false, 3},
        {16, 1, 1, 0, false, 3},   {10, 3, 3, 0, false, 0},  {10, 2, 2, 0, false, 3},  {11, 3, 3, 3, false, 0},
        {11, 2, 2, 2, false, 3},   {18, 3, 3, 0, false, 0},  {18, 2, 2, 0, false, 3},  {12, 4, 4, 0, false, 0},
        {12, 3, 3, 0, false, 3},   {17, 4, 4, 0, false, 0},  {17, 3, 3, 0, false, 3},  {13, 5, 5, 0, false, 0},
        {13, 4, 4, 0, false, 3},   {20, 1, 0, 0, false, 0},  {20, 0, 0, 0, false, 9},  {21, 1, 1, 1, false, 0},
        {19, 1, 0, 1, false, 0},   {9, 3, 2, 0, false, 9},   {9, 3, 3, 2, false, 9},   {9, 3, 3, 0, true, 25},
        {17, 4, 4, 2, false, 0},   {18, 3, 3, 9, false, 0},  {1, 3, 2, 0, false, 0},   {2, 3, 0, 0, false, 9},
        {99, 3, 3, 0, false, 0},
    };
    for (const CheckCase& c : cases) {
        StoreCount(1, c.nx);
        StoreCount(2, c.ny);
        StoreCount(3, c.nf);
        if (c.complexY) {
            const complex_bcd v = Value("1,1");
            ASSERT_EQ(ListSetElement(0, 2, 1, &v), MCS_OK);
        }
        // Kinds 19 and 20 use one variable, so no y list is named for them.
        const int y = (c.kind == 19 || c.kind == 20) ? 0 : 2;
        const int f = c.nf != 0 ? 3 : 0;
        EXPECT_EQ(CheckStatCalcData(c.kind, 1, y, f), c.want)
            << "kind " << c.kind << " counts " << c.nx << " " << c.ny << " " << c.nf;
    }
}

struct GraphCheckCase {
    int type;
    int nx, ny, nf;
    // Replaces list 1 by a single complex value whatever nx says, so the lengths often disagree as
    // well.
    bool complexX;
    int want;
};

// Complex data have to win over a length error: type 6 with one complex value and two frequencies
// gives 25, not 9. Lengths matter by type: type 3 accepts 3 values with 2 frequencies, type 4
// refuses them. Types 0, 19 and 99 accept anything, even complex data.
TEST_F(StatLists, GraphChecksByTypeWithComplexDataWinning)
{
    const GraphCheckCase cases[] = {
        {1, 3, 2, 0, false, 0},  {2, 3, 0, 0, false, 9},  {1, 0, 3, 0, false, 9},  {1, 3, 0, 0, true, 25},
        {3, 3, 0, 2, false, 0},  {4, 3, 0, 3, false, 0},  {4, 3, 0, 2, false, 9},  {5, 0, 0, 0, false, 9},
        {6, 3, 0, 2, true, 25},  {7, 1, 0, 0, false, 0},  {8, 2, 0, 0, false, 0},  {9, 2, 2, 0, false, 0},
        {9, 1, 1, 0, false, 3},  {13, 4, 4, 0, false, 3}, {16, 3, 3, 2, false, 9}, {17, 4, 4, 2, false, 0},
        {18, 3, 3, 7, false, 0}, {0, 0, 0, 0, false, 0},  {19, 0, 0, 0, false, 0}, {99, 0, 0, 0, true, 0},
    };
    for (const GraphCheckCase& c : cases) {
        StoreCount(1, c.nx);
        StoreCount(2, c.ny);
        StoreCount(3, c.nf);
        if (c.complexX) Store(1, {"1,1"});
        EXPECT_EQ(CheckStatGraphData(c.type, 1, 2, c.nf != 0 ? 3 : 0), c.want)
            << "type " << c.type << " counts " << c.nx << " " << c.ny << " " << c.nf;
    }
    // Lists a graph type draws from, types -1 to 20 (0 for no graph type).
    const int kVarCounts[] = {0, 0, 2, 2, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0};
    // The table starts at type -1, hence the index type + 1; its 22 entries reach type 20.
    for (int type = -1; type <= 20; ++type)
        EXPECT_EQ(StatGraphVarCount(type), kVarCounts[type + 1]) << type;
}

// The paired count is the smaller of the two lengths, 4 of 4 and 6, while the equal count gives 0
// as soon as two lengths differ. List number 0 means "not used" in both, but a named list that is
// missing makes the paired count 0.
TEST_F(StatLists, PairedAndEqualCounts)
{
    StoreCount(1, 4);
    StoreCount(2, 6);
    EXPECT_EQ(PairedDataCount(0, 1, 2), 4);
    EXPECT_EQ(PairedDataCount(0, 1, 0), 4);
    EXPECT_EQ(PairedDataCount(0, 1, 5), 0);
    EXPECT_EQ(EqualDataCount(0, 1, 0, 0), 4);
    EXPECT_EQ(EqualDataCount(0, 1, 2, 0), 0);
    EXPECT_EQ(EqualDataCount(0, 1, 0, 2), 0);
    EXPECT_EQ(StatListsAreReal(1, 2, 0), 1);
}

// List numbers are split by range: 0 is the answer list, the low numbers are the user's lists, 27
// to 100 are refused with 23, and from 101 on the number less 100 is a work list.
TEST_F(StatLists, TestListNumbersReachUserWorkAndAnswerLists)
{
    oneside_bcd out = Num("0");
    EXPECT_EQ(StatListGet(50, 1, &out), 23);
    const oneside_bcd seven = Num("7");
    EXPECT_EQ(StatListSet(27, 1, &seven), 23);
    EXPECT_EQ(StatListCreate(100, 3), 23);
    // The list exists under number 50, so the call that deletes nothing is told apart from one
    // that finds nothing.
    StoreCount(50, 2);
    StatListDelete(50);
    EXPECT_EQ(ListGetSize(0, 50), 2) << "27-100 delete nothing";

    ASSERT_EQ(StatListCreate(101, 3), 0);
    EXPECT_EQ(ListGetSize(kStatWorkListFile, 1), 3) << "101 is STAT1";
    ASSERT_EQ(StatListSet(101, 4, &seven), 0) << "one past the end appends";
    EXPECT_EQ(StatListSize(101), 4);
    ASSERT_EQ(StatListGet(101, 4, &out), 0);
    EXPECT_EQ(Show(out), Show("7"));
    StatListDelete(101);
    EXPECT_EQ(ListGetSize(kStatWorkListFile, 1), 0);

    // Setting an element doesn't create the list; it has to exist first.
    EXPECT_EQ(StatListSet(0, 1, &seven), 4) << "no answer list";
    ASSERT_EQ(ListCreate(0, 0, 1), MCS_OK);
    ASSERT_EQ(StatListSet(0, 1, &seven), 0);
    complex_bcd answer{};
    ASSERT_EQ(ListGetElement(0, 0, 1, &answer), MCS_OK) << "0 is the answer list";
    EXPECT_EQ(Show(answer.re), Show("7"));

    Store(2, {"1", "2,1"});
    // A complex element gives 25; a position past the end or a missing list gives 4. Only the set
    // call may go one past the end.
    EXPECT_EQ(StatListGet(2, 2, &out), 25);
    EXPECT_EQ(StatListGet(2, 3, &out), 4);
    EXPECT_EQ(StatListGet(3, 1, &out), 4);
    EXPECT_EQ(StatListCreate(4, 6000), 4) << "more than main memory holds";
    EXPECT_EQ(StatListSize(60), 0);
}

// A missing matrix, a position outside it and a matrix too large to store all come out as 4, so
// the tests need no codes of the item layer.
TEST_F(StatLists, MatrixAccessorsTurnItemCodesIntoMemoryError)
{
    int rows = 0, columns = 0;
    EXPECT_EQ(StatMatSize(1, &rows, &columns), 4);
    ASSERT_EQ(StatMatCreate(1, 2, 3), 0);
    ASSERT_EQ(StatMatSize(1, &rows, &columns), 0);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 3);
    const oneside_bcd half = Num("1a2");
    ASSERT_EQ(StatMatSet(1, 2, 3, &half), 0);
    oneside_bcd out = Num("9");
    ASSERT_EQ(StatMatGet(1, 2, 3, &out), 0);
    // The cell comes back as the fraction 1/2, not as 0.5.
    EXPECT_EQ(Show(out), Show("1a2"));
    complex_bcd z = Value("1,2");
    // Results up to 2 count as stored for this lower-level call.
    ASSERT_LE(MatSetElement(1, 1, 1, &z), 2);
    // A complex matrix element gives 26, where a complex list element gives 25.
    EXPECT_EQ(StatMatGet(1, 1, 1, &out), 26);
    EXPECT_EQ(StatMatGet(1, 3, 1, &out), 4);
    EXPECT_EQ(StatMatSet(1, 3, 1, &half), 4);
    // 90,000 cells are more than the memory takes.
    EXPECT_EQ(StatMatCreate(2, 300, 300), 4);
    StatMatDelete(1);
    EXPECT_EQ(StatMatSize(1, &rows, &columns), 4);
}

// The arithmetic removes the small remains of decimal rounding. 1 - 0.99999999999999 is exactly
// 1E-14 but becomes 0, and 1 + 5E-14 becomes 1. Each function returns a pointer to its result, so
// a call can be shown directly.
TEST_F(StatLists, RealsCancelToZeroAndCleanTheirNoise)
{
    const oneside_bcd one = Num("1"), near = Num("0.99999999999999"), tiny = Num("5E-14");
    const oneside_bcd minusNear = Num("-0.99999999999999");
    oneside_bcd out{};
    EXPECT_EQ(Show(*StatRealSub(&one, &near, &out)), Show("0"));
    EXPECT_EQ(Show(*StatRealAdd(&one, &minusNear, &out)), Show("0"));
    EXPECT_EQ(Show(*StatRealAdd(&one, &tiny, &out)), Show("1"));
    const oneside_bcd third = Num("1a3"), three = Num("3");
    EXPECT_EQ(Show(*StatRealMul(&third, &three, &out)), Show("1"));
    const oneside_bcd two = Num("2"), ten = Num("10");
    EXPECT_EQ(Show(*StatRealPow(&two, &ten, &out)), Show("1024"));
    const oneside_bcd four = Num("4");
    EXPECT_EQ(Show(*StatRealSqrt(&four, &out)), Show("2"));
    const oneside_bcd zero = Num("0");
    // ln 0 has no return code for its failure: the error 3 is held in the value and goes on with
    // it.
    EXPECT_EQ(Show(*StatRealLn(&zero, &out)), "ERR 3");
    EXPECT_EQ(Show(*StatRealExp(&zero, &out)), Show("1"));

    const oneside_bcd ninety = Num("90"), half = Num("0.5");
    // The sine follows the angle setting: 0 is degrees, 1 radians and 2 grads, so 90, then 100 in
    // the last unit, give 1.
    SetupSetByte(SETUP_ANGLE, 0);
    EXPECT_EQ(Show(*StatRealSin(&ninety, &out)), Show("1"));
    EXPECT_EQ(Show(*StatRealSin(&half, &out)), Show("8.72653549837393E-3"));
    // sin 90 in radians, to the digits the sine keeps for so large an argument.
    SetupSetByte(SETUP_ANGLE, 1);
    // Compares only the first twelve characters of the shown text.
    EXPECT_EQ(Show(*StatRealSin(&ninety, &out)).substr(0, 12), Show("0.8939966636").substr(0, 12));
    const oneside_bcd hundred = Num("100");
    SetupSetByte(SETUP_ANGLE, 2);
    EXPECT_EQ(Show(*StatRealSin(&hundred, &out)), Show("1"));
}

// Outside the spreadsheet the check is switched on normally as state 1; in "@SSHEET" it becomes 9.
TEST_F(StatLists, BreakCheckIsForcedOnlyInTheSpreadsheet)
{
    SetCurrentFolder("@STAT");
    BreakDisable();
    StatBreakEnable();
    EXPECT_EQ(BreakCheckState, 1);
    SetCurrentFolder("@SSHEET");
    StatBreakEnable();
    EXPECT_EQ(BreakCheckState, 9);
    // Starts from the disabled state this time, so the 9 comes from the folder alone and not from
    // the state before.
    BreakDisable();
    StatBreakEnable();
    EXPECT_EQ(BreakCheckState, 9);
}

} // namespace

} // namespace stat_list_access_test
