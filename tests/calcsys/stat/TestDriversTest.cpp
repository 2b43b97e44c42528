// The test, interval and distribution drivers through the dispatcher in the
// rig: the table's shape, each command's results on screen and in the Save
// Res list (values from the reference models' vectors), and the members and
// edges that differ from the common dialogue.
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/stat/TestDrivers.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/stat/DistRecord.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestCommands.h"
#include "calcsys/stat/TestInputScreen.h"
#include "calcsys/stat/TestInputTables.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/calcsys/stat/StatVectorCells.h"
#include "tests/support/MainMemoryFill.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace test_drivers_test {

namespace {

// Error numbers as ErrorBoxLastError reports them. kMathError is also the number handed to
// MakeErrorValue, so an error value put into a cell is expected to surface in the box under the
// same number.
constexpr int kMathError = 3;
constexpr int kMemoryError = 4;
constexpr int kBreak = 1;
// The list that Save Res names in most cases. The tests' input data goes into lists 1 to 3, so
// saved results don't overwrite it. The typed-input test enters this number as the key 5, so a
// change here needs a change of that key script too.
constexpr int kSaveList = 5;
// Index of the Setup entry that names the residual list; the regression test sets it to 6 and then
// expects the residuals in list 6.
constexpr int kSetupResidListForTest = 45;

// Puts the expected literals through Show, as ListCells does with stored cells, so both sides of a
// comparison are in the same notation.
std::vector<std::string> Shown(const std::vector<const char*>& texts)
{
    std::vector<std::string> out;
    for (const char* t : texts) out.push_back(Show(t));
    return out;
}

// A test fills the member record, Dispatch stores it, and the command then works on the stored
// copy alone. Outcomes are read from the text lines, the lists, the error box record, the video
// memory and Stored().
class TestDrivers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The error count adds up over dispatches, so it has to start from zero. Several tests
        // call SetUp again in mid-test to begin another case; it resets the errors and the record
        // but leaves lists and matrices in place.
        ErrorBoxResetRecord();
        // Zeroing the whole struct first means that nothing from an earlier case, padding
        // included, remains under the defaults.
        std::memset(&record, 0, sizeof record);
        InitStatTestParams(&record);
    }
    // The memory-full test leaves main memory filled. Deleting the filler here removes it even
    // when an assertion ends that test early.
    void TearDown() override { McsDeleteByKind(MCS_KIND_FMEM, "FILLER"); }

    // Stores the record, then opens the command on the keys.
    ShellRig::Run Dispatch(int code, const KeyScript& keys)
    {
        // Each dispatch overwrites the stored record with the member, so what an earlier command
        // changed in the store doesn't carry over unless the test copies it. EXPECT is used
        // because ASSERT can't stand in a function that returns a value.
        EXPECT_EQ(SaveStatTestParams(&record), 0);
        return rig.RunScreen([code] { return StatTestDispatch(code); }, keys);
    }
    ShellRig::Run Dispatch(int code, const char* keys) { return Dispatch(code, KeyScript().Keys(keys)); }

    // Reads the stored copy. The command never sees the member record, so its changes to flags and
    // inputs show only here.
    static StatTestParams Stored()
    {
        StatTestParams r{};
        EXPECT_EQ(LoadStatTestParams(&r), 0);
        return r;
    }

    // Creates the list at its full length, then sets the elements, whose positions count from 1. A
    // failed ASSERT leaves only this helper, not the calling test.
    static void List(int number, const std::vector<const char*>& values)
    {
        ASSERT_EQ(StatListCreate(number, int(values.size())), 0);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const oneside_bcd v = Num(values[i]);
            ASSERT_EQ(StatListSet(number, int(i) + 1, &v), 0);
        }
    }

    // The values are given row by row: in a 2 by 2 matrix index 2 (r = 1, c = 0) lands in row 2,
    // column 1. Like List, it leaves only itself on a failed ASSERT.
    static void Matrix(int number, int rows, int columns, const std::vector<const char*>& values)
    {
        ASSERT_EQ(StatMatCreate(number, rows, columns), 0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const oneside_bcd v = Num(values[std::size_t(r * columns + c)]);
                ASSERT_EQ(StatMatSet(number, r + 1, c + 1, &v), 0);
            }
    }

    // The list's elements as Show gives them.
    static std::vector<std::string> ListCells(int number)
    {
        std::vector<std::string> out;
        // A size of 0 gives an empty vector. Number 0 reads the answer list.
        for (int i = 1; i <= StatListSize(number); ++i) {
            oneside_bcd v{};
            EXPECT_EQ(StatListGet(number, i, &v), 0);
            out.push_back(Show(v));
        }
        return out;
    }

    // As a member, the rig exists before SetUp runs and is still there in TearDown, so the memory
    // calls in both have it around them.
    ShellRig rig;
    StatTestParams record{};
};

// ---- The table

TEST_F(TestDrivers, EveryCommandHasARowWhoseFormsFitTheScreens)
{
    // Codes 50 to 81 are 32 numbers, and 60 has no command, which leaves 31 rows.
    EXPECT_EQ(kTestDriverCount, 31);
    for (int code = 50; code <= 81; ++code) {
        const TestDriverRow* row = FindTestDriverRow(code);
        if (code == 60) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr) << code;
        EXPECT_EQ(FindStatTestCommand(code)->driver, &RunTestDriver) << code;
        // Only a row marked kTestFormOnly has a single form; for the others both entries of forms
        // are checked.
        const int forms = row->choice == kTestFormOnly ? 1 : 2;
        for (int f = 0; f < forms; ++f) {
            const TestDriverForm& form = row->forms[f];
            const int items = TestItemCount(&form);
            ASSERT_GE(items, 2) << code << " form " << f;
            // The last item tells whether the form can draw: 62 closes a form with a graph, 63 one
            // without. Neither may appear earlier, which the loop over the items checks.
            const int last = form.items[items - 1];
            EXPECT_TRUE(last == 62 || last == 63) << code << " form " << f << " ends with " << last;
            EXPECT_EQ(last == 62, form.graph != kTestGraphNone) << code << " form " << f;
            for (int i = 0; i < items; ++i) {
                EXPECT_NE(FindTestItemKind(form.items[i]), nullptr) << code << " kind " << form.items[i];
                if (i < items - 1) {
                    EXPECT_NE(form.items[i], 62) << code;
                    EXPECT_NE(form.items[i], 63) << code;
                }
            }
            const int results = TestResultCount(&form);
            EXPECT_LE(results, kTestResultMax) << code;
            for (int i = 0; i < results; ++i) {
                const TestResultIdRow* id = FindTestResultId(form.results[i].id);
                ASSERT_NE(id, nullptr) << code << " result " << form.results[i].id;
                // A condition line can only be the first result, and then TestSaveFirst is 1: it
                // is shown but left out of the saved list. A new result row that breaks this order
                // would shift what is saved.
                EXPECT_EQ(id->condition, i == 0 && TestSaveFirst(&form) == 1) << code << " result " << i;
                // A result is a whole cell inside the work bytes, so its end, not just its start,
                // must lie within kTestWorkBytes.
                EXPECT_LE(form.results[i].offset + int(sizeof(oneside_bcd)), kTestWorkBytes) << code;
                if (!id->condition) {
                    EXPECT_GE(form.results[i].offset, 4) << code << " past the angle word";
                }
            }
            // A form with its own save and show functions brings its results out itself, so the
            // count of saved cells is checked only for the others. There it must be at least one
            // and can't run past the results left after the condition line.
            const bool answerList = form.save != nullptr && form.show != nullptr;
            if (!answerList) {
                EXPECT_GE(TestSaveCount(&form), 1) << code;
                EXPECT_LE(TestSaveCount(&form), results - TestSaveFirst(&form)) << code << " form " << f;
            }
        }
        // The fill table ends at its kTestFillEnd entry; whatever stands behind that is not looked
        // at.
        for (const TestFill& fill : row->fills) {
            if (fill.kind == kTestFillEnd) break;
            EXPECT_GE(fill.to, 4) << code << " the angle word is not filled from the record";
            // A cell fill moves 12 bytes. Other fills take 2 bytes from the record and occupy 4 in
            // the work area, so the source and target limits differ.
            EXPECT_LE(fill.to + (fill.kind == kTestFillCell ? 12 : 4), kTestWorkBytes) << code;
            EXPECT_LE(fill.from + (fill.kind == kTestFillCell ? 12 : 2), int(sizeof(StatTestParams))) << code;
        }
    }
}

TEST_F(TestDrivers, GraphValidFollowsTheGraphsResult)
{
    // The starting flag 7 is neither 0 nor 1, so "left alone" can be told from "set" and
    // "cleared". Draw and toggle part ways on -6, -2 and 0: a first drawing that ends so is not
    // kept, while a picture shown again stays valid.
    struct Case {
        int result, afterDraw, afterToggle;
    };
    // -1 is the caller's; other codes leave the flag as it was (here 7).
    const Case cases[] = {{-11, 1, 1}, {-14, 0, 0}, {-6, 0, 1}, {-2, 0, 1}, {0, 0, 1}, {-13, 7, 7}, {-12, 7, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(GraphValidAfterDraw(c.result, 7), c.afterDraw) << c.result;
        EXPECT_EQ(GraphValidAfterToggle(c.result, 7), c.afterToggle) << c.result;
    }
}

// ---- Each command's results

struct DriverCase {
    // Used only in failure messages.
    const char* name;
    int code;
    // Runs on a freshly reset record and may also create lists or matrices. saveRes is set after
    // it, so a value given to saveRes here would be lost.
    std::function<void(StatTestParams&)> setUp;
    // Only the beginning of each line is compared, and lines left out at the end are not checked.
    std::vector<std::string> lines;  // how text lines 2.. of the result screen begin
    // Compared in full, in order and in length. It can hold more than the lines show: the pooled t
    // test checks five result lines but saves ten values.
    std::vector<const char*> saved;  // the Save Res list
};

TEST_F(TestDrivers, CommandsShowAndSaveTheirResults)
{
    const DriverCase cases[] = {
        {"1-S Z interval, variables", kIntervalOneSampleZ,
         [](StatTestParams& r) {
             // data 0 picks the variable form. The ends are 10 ± 1.959964 · 3 / √36 = 10 ±
             // 0.979982, that is 9.020018 and 10.979982.
             r.data = 0;
             r.cLevel = Num("0.95");
             r.sigma = Num("3");
             r.xbar = Num("10");
             r.n = Num("36");
         },
         {"Left =9.020018", "Right=10.97998", "{C2}    =10", "n    =36"},
         {"9.02001800772997", "10.97998199227", "10", "36"}},
        {"1-S Z test from a list, EXE on the first line", kTestOneSampleZ,
         [](StatTestParams& r) {
             // The mean is 18 / 4 = 4.5, so z = (4.5 - 4) / (1.5 / √4) = 0.6667. The condition
             // line is shown but not saved, hence six lines and five saved values.
             List(1, {"2", "4", "7", "5"});
             r.mu0 = Num("4");
             r.sigma = Num("1.5");
         },
         {" {E64B}   {11}4", " z   =0.666666", " p   =0.504985", " {C2}   =4.5", " x{E651}{E5DE}{E5DA}=2.08166",
          " n   =4"},
         {"0.666666666666667", "0.504985075093848", "4.5", "2.08166599946613", "4"}},
        {"1-S t test from a list with frequencies", kTestOneSampleT,
         [](StatTestParams& r) {
             // The frequencies 2, 1, 3 make n = 6 and the mean (8 + 6 + 24) / 6 = 6.3333; without
             // them n would be 3 and the mean 6.
             List(1, {"4", "6", "8"});
             List(2, {"2", "1", "3"});
             r.freq = 2;
             r.mu0 = Num("5");
         },
         {" {E64B}   {11}5", " t   =1.660909", " p   =0.157623", " {C2}   =6.33333", " x{E651}{E5DE}{E5DA}=1.96638",
          " n   =6"},
         {"1.6609095970748", "0.15762335674017", "6.33333333333333", "1.96638416050035", "6"}},
        {"1-P Z test", kTestOnePropZ,
         [](StatTestParams& r) {
             // The sample proportion is 31 / 50 = 0.62 and z = 0.12 / √(0.5 · 0.5 / 50) = 1.69706.
             r.p0 = Num("0.5");
             r.x = Num("31");
             r.n = Num("50");
         },
         {" Prop{11}0.5", " z   =1.697056", " p   =0.089686", " {7FC7}   =0.62", " n   =50"},
         {"1.69705627484771", "0.0896860217703666", "0.62", "50"}},
        {"2-S t test, variables, pooled", kTestTwoSampleT,
         [](StatTestParams& r) {
             // Pooling gives df = 8 + 11 - 2 = 17 and the joint deviation √((7 · 4 + 10 · 1.44) /
             // 17) = 1.57928, which is saved between the two sample deviations and the sizes.
             r.data = 0;
             r.xbar = Num("5");
             r.xbar2 = Num("3.5");
             r.sx = Num("2");
             r.sx2 = Num("1.2");
             r.n = Num("8");
             r.n2 = Num("11");
             r.pooled = 1;
         },
         {"{E64B}1   {11}{E64B}2", "t    =2.044077", "p    =0.056755", "df   =17", "{C2}1   =5", "{C2}2   =3.5"},
         {"2.0440773552778", "0.056755938310868", "17", "5", "3.5", "2", "1.2", "1.57927757125175", "8", "11"}},
        {"Chi-square test", kTestChiSquare, [](StatTestParams&) { Matrix(1, 2, 2, {"10", "20", "30", "40"}); },
         {"   {E656}{E5C2}=0.793650", "   p =0.372998", "   df=1"},
         {"0.793650793650795", "0.372998483613522", "1"}},
        {"2-S F test, variables", kTestTwoSampleF,
         [](StatTestParams& r) {
             // F is the ratio of the squared deviations, 1 / 9 = 0.1111, with the first sample on
             // top; swapping the samples would give 9.
             r.data = 0;
             r.sx = Num("1");
             r.sx2 = Num("3");
             r.n = Num("6");
             r.n2 = Num("10");
         },
         {"{E651}1   {11}{E651}2", "F    =0.111111", "p    =0.026191", "x1{E651}{E5DE}{E5DA}=1",
          "x2{E651}{E5DE}{E5DA}=3", "n1   =6"},
         {"0.111111111111111", "0.0261918990914414", "1", "3", "6", "10"}},
        {"Linear regression t test", kTestLinRegT,
         [](StatTestParams& r) {
             // The frequencies add up to 8 pairs, so df = 8 - 2 = 6, although the lists have five
             // elements.
             List(1, {"1", "2", "3", "4", "6"});
             List(2, {"2.1", "3.9", "6.2", "7.8", "12.5"});
             List(3, {"1", "2", "1", "1", "3"});
             r.freq = 3;
         },
         {"  {E641}{11}0 & {E650}{11}0", "  t  =55.3834", "  p  =2.327{0F}{87}09", "  df =6", "  a  ={87}0.238135",
          "  b  =2.110169"},
         // The exact fit (from exact fractions: t = 55.383497489732902, s = 0.206941679603365902,
        // r = 0.999023383792903993, r^2 = 0.99804772136502395), each rounded once; p is the
        // two-sided tail itself: mpmath's betainc at 40 digits gives 2.3269852561729687575E-9 for
        // this t.
        {"55.3834974897329", "2.32698525617272E-9", "6", "-0.238135593220339", "2.11016949152542", "0.206941679603366",
          "0.999023383792904", "0.998047721365024"}},
        {"Normal C.D", kDistNormalCd,
         [](StatTestParams& r) {
             // Only the bounds are set; mean and deviation keep their defaults. The saved z bounds
             // equal the typed ones, which holds only for mean 0 and deviation 1.
             r.lower = Num("-1");
             r.upper = Num("1");
         },
         {"p    =0.682689", "z:Low={87}1", "z:Up =1"}, {"0.682689492137085", "-1", "1"}},
        {"Inverse Normal, Central", kDistInverseNormal,
         [](StatTestParams& r) {
             // Tail 0 puts the area in the middle: 0.5 leaves 0.25 on either side, so there are
             // two results, -0.67449 and 0.67449.
             r.tail = 0;
             r.area = Num("0.5");
         },
         {"x:Low={87}0.674489", "x:Up =0.674489"}, {"-0.674489750196073", "0.674489750196073"}},
        {"Inverse Normal, Left", kDistInverseNormal,
         [](StatTestParams& r) {
             // Tail -1 measures the area from the left, so there is a single bound, and 0.975
             // gives the familiar 1.95996.
             r.tail = -1;
             r.area = Num("0.975");
         },
         {"    x=1.959963"}, {"1.95996398454006"}},
        {"Student-t P.D", kDistStudentTPd,
         [](StatTestParams& r) {
             r.x = Num("0.05");
             r.df = Num("5");
         },
         {"    p=0.379037"}, {"0.379037848723683"}},
        {"Poisson C.D, variable", kDistPoissonCd,
         [](StatTestParams& r) {
             // With x = 0 the cumulative sum has one term, e^-2 = 0.135335.
             r.data = 0;
             r.mu = Num("2");
             r.x = Num("0");
         },
         {"    p=0.135335"}, {"0.135335283236612"}},
    };
    for (const DriverCase& c : cases) {
        // The framework runs SetUp once per test, so the loop calls it itself for each case. Lists
        // made by earlier cases remain, which is why the cases that read lists 1 to 3 create them
        // anew.
        SetUp();
        // Without this, a case that saved nothing could be compared with the list of the case
        // before it.
        StatListDelete(kSaveList);
        c.setUp(record);
        record.saveRes = kSaveList;
        const ShellRig::Run run = Dispatch(c.code, "EXE");
        // The run has not returned when the keys are used up and the screen is still waiting, so
        // the text lines read below are those of the result screen.
        EXPECT_FALSE(run.returned) << c.name << ": the result screen waits";
        EXPECT_EQ(ErrorBoxCount(), 0) << c.name << " error " << ErrorBoxLastError();
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(ReadTextLine(int(i) + 2).rfind(c.lines[i], 0), 0u)
                << c.name << " line " << i + 2 << ": " << ReadTextLine(int(i) + 2);
        EXPECT_EQ(ListCells(kSaveList), Shown(c.saved)) << c.name;
    }
}

TEST_F(TestDrivers, TypedInputsReachTheComputation)
{
    // 1-Prop ZTest: F3 (>) on the condition, p0, x and n typed, F2 and 5 for Save Res
    // List 5, EXE on the Save Res line.
    const ShellRig::Run run =
        Dispatch(kTestOnePropZ, "F3 DOWN 0 . 5 EXE 3 1 EXE 5 0 EXE F2 5 EXE EXE");
    EXPECT_FALSE(run.returned);
    // No key may be left over: a leftover would mean that the dialogue stopped at another point
    // than the script assumes.
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    EXPECT_EQ(ReadTextLine(2), " Prop>0.5");
    // The data is that of the 1-P Z case in the table, but under > only one tail counts: p is
    // 0.0448, half of the 0.0897 found there.
    EXPECT_EQ(ListCells(kSaveList), Shown({"1.69705627484771", "0.0448430108851833", "0.62", "50"}));
    const StatTestParams stored = Stored();
    // The > chosen with F3 is held as -1. Both it and the typed list number must have reached the
    // stored record.
    EXPECT_EQ(stored.condition, -1);
    EXPECT_EQ(stored.saveRes, kSaveList);
}

TEST_F(TestDrivers, PooledDeviationJoinsTheIntervalOnlyWithPooledOn)
{
    // Equal deviations and sizes give df = 10 with and without pooling, so the two intervals agree
    // up to the last digit. What tells the runs apart is the saved list: nine values, then ten,
    // with the joint deviation 2 placed before the sizes.
    record.data = 0;
    record.xbar = Num("5");
    record.xbar2 = Num("3");
    record.sx = Num("2");
    record.sx2 = Num("2");
    record.n = Num("6");
    record.n2 = Num("6");
    record.saveRes = kSaveList;
    record.pooled = 0;
    Dispatch(kIntervalTwoSampleT, "EXE");
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(ListCells(kSaveList),
              Shown({"-0.57283313197221", "4.57283313197221", "10", "5", "3", "2", "2", "6", "6"}));
    record.pooled = 1;
    Dispatch(kIntervalTwoSampleT, "EXE");
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(ListCells(kSaveList),
              Shown({"-0.57283313197223", "4.57283313197223", "10", "5", "3", "2", "2", "2", "6", "6"}));
}

TEST_F(TestDrivers, AnswerListOfADistributionOverAList)
{
    // In exact arithmetic the three probabilities are 0.7^5 = 0.16807, 10 · 0.3^2 · 0.7^3 = 0.3087
    // and 0.3^5 = 0.00243, one for each element of the list.
    List(1, {"0", "2", "5"});
    record.numTrial = Num("5");
    record.p = Num("0.3");
    record.saveRes = kSaveList;
    const ShellRig::Run run = Dispatch(kDistBinomialPd, "EXE");
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ErrorBoxCount(), 0);
    // 0.7^5 and 0.3^5 come out exact: x = 0 and x = n are powers of one factor.
    const std::vector<std::string> expected = {
        Show(stat_vector_cells::Hex("099168070000000000000000")),
        Show(stat_vector_cells::Hex("099308699999999918000000")),
        Show(stat_vector_cells::Hex("097243000000000000000000")),
    };
    // A distribution over a list leaves its results in list 0, and Save Res receives the same
    // values in the same order.
    EXPECT_EQ(ListCells(0), expected) << "the answer list";
    EXPECT_EQ(ListCells(kSaveList), expected) << "copied to Save Res";
    EXPECT_EQ(ReadTextLine(1), "Binomial P.D");
    // QUIT on the list screen leaves the command.
    const ShellRig::Run quit = Dispatch(kDistBinomialPd, KeyScript().Press("EXE").Control(KEY_CTRL_QUIT));
    EXPECT_TRUE(quit.returned);
    EXPECT_EQ(quit.value, -1);
}

TEST_F(TestDrivers, OneFactorAnalysisOfVarianceSavesFiveListsAndShowsTheTable)
{
    // The groups are (1, 3), (5, 7) and (9, 11), with means 2, 6 and 10 around 6. Between them SS
    // = 2 · (16 + 0 + 16) = 64, within them 6 · 1 = 6.
    List(1, {"1", "1", "2", "2", "3", "3"});
    List(2, {"1", "3", "5", "7", "9", "11"});
    record.howMany = 1;
    record.factorA = 1;
    record.dependent = 2;
    // The first of five consecutive lists: df, SS, MS, F and p go to 20 to 24. The error row has
    // no F or p, so the last two lists are one element shorter.
    record.saveRes = 20;
    const ShellRig::Run run = Dispatch(kTestAnova, "EXE");
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    EXPECT_EQ(ReadTextLine(1), "ANOVA");
    EXPECT_EQ(ListCells(20), Shown({"2", "3"}));
    EXPECT_EQ(ListCells(21), Shown({"64", "6"}));
    // MS is SS / df: 64 / 2 = 32 and 6 / 3 = 2, which makes F = 16.
    EXPECT_EQ(ListCells(22), Shown({"32", "2"}));
    EXPECT_EQ(ListCells(23), Shown({"16"}));
    EXPECT_EQ(ListCells(24), Shown({"0.0250945733043909"}));
}

TEST_F(TestDrivers, TwoFactorAnalysisOfVarianceWithoutInteraction)
{
    // Each pair of levels occurs once, so no variation within a cell is left to set an interaction
    // against. The table has three rows: factor A, factor B and error.
    List(1, {"1", "1", "2", "2"});
    List(2, {"1", "2", "1", "2"});
    List(3, {"4", "7", "5", "11"});
    record.howMany = 2;
    record.factorA = 1;
    record.factorB = 2;
    record.dependent = 3;
    record.saveRes = 10;
    Dispatch(kTestAnova, "EXE");
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    EXPECT_EQ(ReadTextLine(1), "ANOVA");
    EXPECT_EQ(ListCells(10), Shown({"1", "1", "1"}));
    // SS 6.25, 20.25 and 2.25 and F 25/9 and 9, each exact and rounded once; p (0.3440417392452613 and
    // 0.2048327646991335) from F.
    EXPECT_EQ(ListCells(11), Shown({"6.25", "20.25", "2.25"}));
    EXPECT_EQ(ListCells(12), Shown({"6.25", "20.25", "2.25"}));
    EXPECT_EQ(ListCells(13), Shown({"2.77777777777778", "9"}));
    EXPECT_EQ(ListCells(14), Shown({"0.344041739245253", "0.20483276469913"}));
}

TEST_F(TestDrivers, AnovaSaveResAbove22IsResetOnEntry)
{
    // Five lists are written from Save Res upward: 22 ends at list 26, while 25 would need list
    // 29. The reset is stored although the only key is EXIT.
    record.saveRes = 25;
    const ShellRig::Run run = Dispatch(kTestAnova, "EXIT");
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(Stored().saveRes, 0);
    EXPECT_NE(ReadTextGrid().find("Save Res:None"), std::string::npos) << ReadTextGrid();
}

TEST_F(TestDrivers, QuitAndExitLeaveTheInputScreen)
{
    // The two ways out differ in the return value: -1 for QUIT, -2 for EXIT.
    EXPECT_EQ(Dispatch(kTestOneSampleZ, KeyScript().Control(KEY_CTRL_QUIT)).value, -1);
    EXPECT_EQ(Dispatch(kTestOneSampleZ, "EXIT").value, -2);
    // QUIT on the result screen leaves the command too; EXIT goes back to the input screen.
    record.data = 0;
    record.n = Num("36");
    EXPECT_EQ(Dispatch(kIntervalOneSampleZ, KeyScript().Press("EXE").Control(KEY_CTRL_QUIT)).value, -1);
    EXPECT_EQ(ErrorBoxCount(), 0);
    // The first EXIT closes the result screen and the second the input screen. No key left over
    // shows that the first one did not leave the command.
    const ShellRig::Run back = Dispatch(kIntervalOneSampleZ, "EXE EXIT EXIT");
    EXPECT_EQ(back.value, -2);
    EXPECT_EQ(back.keysLeft, 0);
}

// ---- The edges

TEST_F(TestDrivers, CentralInverseNormalIsShownAscendingInBothOrders)
{
    // Calls the ordering step directly on hand-filled work bytes, so both starting orders can be
    // tried, whichever one the computation produces. The smaller value must end up in c9.
    for (const bool swapped : {false, true}) {
        TestDriverWork work{};
        work.record = &record;
        NormalDistRecord* r = reinterpret_cast<NormalDistRecord*>(work.bytes);
        r->tail = 0;
        r->c9 = Num(swapped ? "2" : "-2");
        r->c8 = Num(swapped ? "-2" : "2");
        EXPECT_EQ(OrderCentralInverseNormal(&work), 0);
        EXPECT_EQ(Show(r->c9), Show("-2")) << swapped;
        EXPECT_EQ(Show(r->c8), Show("2")) << swapped;
        // A one-sided tail has one result and nothing is reordered.
        r->tail = 1;
        // c9 is the larger here, so a swap made in spite of the one-sided tail would show.
        r->c9 = Num("3");
        r->c8 = Num("1");
        OrderCentralInverseNormal(&work);
        EXPECT_EQ(Show(r->c9), Show("3"));
    }
}

TEST_F(TestDrivers, VariableFormAfterAListDrawingShowsTheListsValues)
{
    List(1, {"2", "4", "7", "5"});
    record.mu0 = Num("4");
    record.sigma = Num("1.5");
    // 99 and 7 do not fit the list, whose mean is 4.5 and size 4. If they are still there after
    // the switch to Variable, the drawing's values were not taken over.
    record.xbar = Num("99");
    record.n = Num("7");
    // Up to the Execute line, F6 (draw), EXIT leaves the graph, down to Data,
    // F2 (Variable).
    const ShellRig::Run run = Dispatch(kTestOneSampleZ, "UP F6 EXIT DOWN F2");
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    // The command is still open at this point, so the change of form was stored at once and not on
    // leaving.
    const StatTestParams stored = Stored();
    EXPECT_EQ(stored.graphValid, 0) << "changing Data drops the kept drawing";
    EXPECT_EQ(Show(stored.xbar), Show("4.5"));
    EXPECT_EQ(Show(stored.sx), Show("2.08166599946613"));
    EXPECT_EQ(Show(stored.n), Show("4"));
    EXPECT_EQ(stored.data, 0);
    EXPECT_EQ(ReadTextLine(6), "{C2}       :4.5");
    // The blank after the 4 keeps values such as 40 or 4.5 from passing.
    EXPECT_EQ(ReadTextLine(7).rfind("n       :4 ", 0), 0u) << ReadTextLine(7);
}

TEST_F(TestDrivers, ListFormDrawingTakesTheDegreesOfFreedomFromTheList)
{
    // 1-S t test, μ0 4: the list 2 4 7 5 gives x̄ 4.5, xσn-1 2.0816..., n 4, so df 3.
    // The record's own x̄ and n are other values that the list form must not read.
    List(1, {"2", "4", "7", "5"});
    record.mu0 = Num("4");
    record.xbar = Num("99");
    record.sx = Num("50");
    record.n = Num("400");
    // The graph must still be waiting for a key, as the picture is read straight from video memory
    // and would be gone once another screen is drawn.
    ASSERT_FALSE(Dispatch(kTestOneSampleT, "UP F6").returned);
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    const std::string fromList = VramToPbm();

    // The same sample typed in the variable form draws the same picture.
    SetUp();
    record.data = 0;
    record.mu0 = Num("4");
    record.xbar = Num("4.5");
    record.sx = Num("2.08166599946613");
    record.n = Num("4");
    ASSERT_FALSE(Dispatch(kTestOneSampleT, "UP F6").returned);
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    EXPECT_EQ(VramToPbm(), fromList) << "df 3 in both forms";

    // The same t with n 400 (df 399) draws a visibly higher curve.
    SetUp();
    record.data = 0;
    record.mu0 = Num("4");
    record.xbar = Num("4.5");
    // Ten times the deviation and √400 = 20 instead of √4 = 2 cancel out, so t stays 0.5 / 1.04083
    // = 0.4804. Only the degrees of freedom differ from the picture before.
    record.sx = Num("20.8166599946613");
    record.n = Num("400");
    ASSERT_FALSE(Dispatch(kTestOneSampleT, "UP F6").returned);
    EXPECT_NE(VramToPbm(), fromList) << "the pictures tell the degrees of freedom apart";
}

TEST_F(TestDrivers, OneSampleZTestDrawnFromTheDispatcher)
{
    // z = (1.5 - 0) / (1 / √1) = 1.5 under ≠: both tails beyond ±1.5 shaded.
    record.data = 0;
    record.mu0 = Num("0");
    record.sigma = Num("1");
    record.xbar = Num("1.5");
    record.n = Num("1");
    // UP goes from the first line to the Execute line at the bottom, where F6 draws. The condition
    // is left at its default, ≠.
    const ShellRig::Run run = Dispatch(kTestOneSampleZ, "UP F6");
    EXPECT_FALSE(run.returned) << "the graph waits for a key";
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/stat/golden", "ztest_z15_ne"));
}

TEST_F(TestDrivers, VariableFormShowsTheSampleAsTyped)
{
    record.data = 0;
    // z = (10.9 - 10) / (2 / √16) = 1.8. The variable form has no sample deviation for this test,
    // so n follows the mean directly, and four values are saved where the list form saves five.
    record.mu0 = Num("10");
    record.sigma = Num("2");
    record.xbar = Num("10.9");
    record.n = Num("16");
    record.saveRes = kSaveList;
    Dispatch(kTestOneSampleZ, "EXE");
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(ReadTextLine(3), " z   =1.8");
    EXPECT_EQ(ReadTextLine(5), " {C2}   =10.9");
    EXPECT_EQ(ReadTextLine(6), " n   =16");
    EXPECT_EQ(ListCells(kSaveList), Shown({"1.8", "0.071860638225853", "10.9", "16"}));
}

TEST_F(TestDrivers, ResidListSetLeavesSaveResAndStoresTheResiduals)
{
    List(1, {"1", "2", "3"});
    List(2, {"3", "5", "8"});
    // A marker value: if the command wrote to Save Res, 42 would be gone.
    List(kSaveList, {"42"});
    record.saveRes = kSaveList;
    SetupSet(kSetupResidListForTest, 6);
    Dispatch(kTestLinRegT, "EXE");
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    // With a residual list set, the residuals are the output that is kept and the regression
    // results are not saved, though the result screen still appears.
    EXPECT_EQ(ListCells(kSaveList), Shown({"42"})) << "Save Res untouched";
    // y = 2.5x + 1/3: residuals 1/6, -1/3, 1/6 (noise-cleaned), in the answer list and list 6.
    EXPECT_EQ(ListCells(6), Shown({"0.16666666666667", "-0.33333333333333", "0.16666666666667"}));
    EXPECT_EQ(ListCells(0), ListCells(6));
    EXPECT_EQ(ReadTextLine(1), "LinearReg tTest");
}

TEST_F(TestDrivers, AnovaDrawWithSaveResNoneRunsNoComputation)
{
    // Two factors over lists that do not exist: the analysis would refuse them.
    record.howMany = 2;
    record.factorA = 7;
    record.factorB = 8;
    record.dependent = 9;
    struct Case {
        int action, saveRes;
        bool runs;
    } cases[] = {
        {kTestInputDraw, 0, false},
        {kTestInputDraw, 10, true},
        {kTestInputCalculate, 0, true},
    };
    // Lists 7 to 9 don't exist, so a non-zero result means that the analysis was started and a
    // zero that it was skipped. Drawing needs the analysis only when there are lists to save.
    for (const Case& c : cases) {
        record.saveRes = std::int16_t(c.saveRes);
        TestDriverWork work{};
        work.row = FindTestDriverRow(kTestAnova);
        work.record = &record;
        work.action = c.action;
        // The dispatcher's fills don't run in this direct call, so the list numbers are put into
        // the work area by hand.
        AnovaWork* w = reinterpret_cast<AnovaWork*>(work.bytes);
        w->two.aList = 7;
        w->two.bList = 8;
        w->two.dependentList = 9;
        EXPECT_EQ(ComputeAnova(&work) != 0, c.runs) << c.action << " " << c.saveRes;
    }

    // Through the dialogue: with Save Res None the one error is the plot's own
    // (it computes the cell means), and nothing is kept.
    record.saveRes = 0;
    // EXIT closes the error box and returns to the input screen, so graphValid can be read while
    // the command is still open.
    const ShellRig::Run run = Dispatch(kTestAnova, "UP F6 EXIT");
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(ErrorBoxCount(), 1);
    EXPECT_EQ(Stored().graphValid, 0);

    // Cells of equal values: the plot is drawn and nothing is saved.
    List(1, {"1", "1", "1", "1", "2", "2", "2", "2"});
    List(2, {"1", "1", "2", "2", "1", "1", "2", "2"});
    List(3, {"4", "4", "7", "7", "5", "5", "11", "11"});
    // The failed drawing above has already counted one error.
    ErrorBoxResetRecord();
    record.factorA = 1;
    record.factorB = 2;
    record.dependent = 3;
    const ShellRig::Run drawn = Dispatch(kTestAnova, "UP F6 EXIT");
    EXPECT_EQ(drawn.keysLeft, 0);
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    EXPECT_EQ(Stored().graphValid, 1);
}

TEST_F(TestDrivers, ToggleBeforeAnyDrawingDoesNothing)
{
    // If the toggle opened a graph screen, EXIT would close that instead, and the command would
    // not return -2 with the script used up.
    const ShellRig::Run run = Dispatch(kTestOneSampleZ, KeyScript().Control(KEY_CTRL_GRAPH_TEXT).Press("EXIT"));
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(ErrorBoxCount(), 0) << "no graph was asked for";
}

TEST_F(TestDrivers, FailedDrawingLeavesGraphValidClearedAndTheToggleDoesNothing)
{
    // A good F-test drawing left with EXIT is kept: the toggle shows the same
    // picture again without recomputing.
    record.data = 0;
    record.sx = Num("1");
    record.sx2 = Num("3");
    record.n = Num("6");
    record.n2 = Num("10");
    // This run stops on the graph to take the reference picture. The next one leaves the graph and
    // calls it back with the toggle, so equal pictures mean that the kept one was shown.
    ASSERT_FALSE(Dispatch(kTestTwoSampleF, "UP F6").returned);
    const std::string drawn = VramToPbm();
    const ShellRig::Run kept = Dispatch(kTestTwoSampleF, KeyScript().Keys("UP F6 EXIT").Control(KEY_CTRL_GRAPH_TEXT));
    EXPECT_FALSE(kept.returned) << "the kept picture waits for a key";
    EXPECT_EQ(kept.keysLeft, 0);
    EXPECT_EQ(ErrorBoxCount(), 0) << ErrorBoxLastError();
    EXPECT_EQ(Stored().graphValid, 1);
    EXPECT_EQ(VramToPbm(), drawn);

    // n2 of 1E13 or more: the drawing shows Ma ERROR and ends as a failure, so
    // the flag stays 0 and the toggle shows no older picture.
    record.n2 = Num("1E13");
    const ShellRig::Run run =
        Dispatch(kTestTwoSampleF, KeyScript().Keys("UP F6 EXIT").Control(KEY_CTRL_GRAPH_TEXT).Press("EXIT"));
    // EXIT closes the error box, the toggle does nothing, and the last EXIT leaves the command.
    // Had the toggle brought up a picture, that EXIT would only have closed it.
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(ErrorBoxCount(), 1) << "one drawing, no redisplay";
    EXPECT_EQ(ErrorBoxLastError(), kMathError);
    EXPECT_EQ(Stored().graphValid, 0);
}

TEST_F(TestDrivers, ComputationErrorKeepsTheInputs)
{
    record.data = 0;
    // A level of 1 would need an interval without ends, so the computation fails with Ma ERROR
    // before there is anything to save.
    record.cLevel = Num("1");
    record.sigma = Num("3");
    record.xbar = Num("10");
    record.n = Num("36");
    record.saveRes = kSaveList;
    // EXIT closes the error box only; the input screen must come back with its values as they
    // were.
    const ShellRig::Run run = Dispatch(kIntervalOneSampleZ, "EXE EXIT");
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ErrorBoxLastError(), kMathError);
    EXPECT_EQ(ReadTextLine(1), "1-Sample ZInterval");
    EXPECT_EQ(ReadTextLine(3), "C-Level :1");
    EXPECT_EQ(Show(Stored().xbar), Show("10"));
    EXPECT_EQ(StatListSize(kSaveList), 0) << "nothing saved";
}

TEST_F(TestDrivers, ErrorValueAmongTheResultsShowsMaErrorAndSavesNothing)
{
    // x̄ held as an error value: the interval's ends come back as error values
    // with no error from the computation, so the save refuses them.
    List(kSaveList, {"42"});
    record.data = 0;
    record.cLevel = Num("0.95");
    record.sigma = Num("3");
    MakeErrorValue(kMathError, &record.xbar);
    record.n = Num("36");
    record.saveRes = kSaveList;
    const ShellRig::Run run = Dispatch(kIntervalOneSampleZ, "EXE EXIT");
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(ErrorBoxCount(), 1);
    EXPECT_EQ(ErrorBoxLastError(), kMathError);
    // One error value is enough to refuse the save as a whole: the valid mean or n is not written,
    // and the old list keeps its content.
    EXPECT_EQ(ListCells(kSaveList), Shown({"42"})) << "Save Res untouched";
    EXPECT_EQ(ReadTextLine(1), "1-Sample ZInterval") << "no result screen";
    EXPECT_EQ(ReadTextLine(3), "C-Level :0.95");
}

TEST_F(TestDrivers, BreakDuringAComputation)
{
    record.data = 0;
    // The sum from 0 to 450 has 451 terms, which gives the computation time to notice AC. The EXIT
    // that follows closes the box of the break.
    record.numTrial = Num("900");
    record.p = Num("0.5");
    record.x = Num("450");
    Dispatch(kDistBinomialCd, KeyScript().Press("EXE").WhileRunning("AC", 2).Press("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kBreak);
    EXPECT_EQ(ReadTextLine(1), "Binomial C.D");
}

TEST_F(TestDrivers, ChiSquareTestReplacesTheExpectedMatrix)
{
    Matrix(1, 2, 2, {"10", "20", "30", "40"});
    // List position 2 is the default Expected matrix. It starts as 1 by 1, so the new 2 by 2 size
    // proves that it was replaced and not written into.
    Matrix(2, 1, 1, {"7"});
    Dispatch(kTestChiSquare, "EXE");
    EXPECT_EQ(ErrorBoxCount(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(StatMatSize(2, &rows, &columns), 0);
    ASSERT_EQ(rows, 2);
    ASSERT_EQ(columns, 2);
    // Each expected count is row total times column total over the grand total of 100: 30 · 40, 30
    // · 60, 70 · 40 and 70 · 60 give 12, 18, 28 and 42.
    const char* expected[] = {"12", "18", "28", "42"};
    for (int i = 0; i < 4; ++i) {
        oneside_bcd v{};
        // i runs row by row: i = 2 is row 2, column 1, the 28.
        ASSERT_EQ(StatMatGet(2, i / 2 + 1, i % 2 + 1, &v), 0);
        EXPECT_EQ(Show(v), Show(expected[i])) << i;
    }
}

TEST_F(TestDrivers, ChiSquareTestWithMemoryFullDeletesExpected)
{
    Matrix(1, 2, 2, {"10", "20", "30", "40"});
    Matrix(0, 2, 2, {"0", "0", "0", "0"}); // the answer matrix has its room already
    Matrix(2, 1, 1, {"7"});
    // The record gets its room while there is still memory; the save inside Dispatch then replaces
    // an item of the same size. With memory already full, that save could fail before the command
    // is reached.
    ASSERT_EQ(SaveStatTestParams(&record), 0);
    ASSERT_GT(FillMainMemory(), 0u);
    record.saveRes = kSaveList;
    Dispatch(kTestChiSquare, "EXE EXIT");
    EXPECT_EQ(ErrorBoxLastError(), kMemoryError);
    int rows = 0, columns = 0;
    // The old 1 by 1 matrix makes way before the new one is created, and the room it frees doesn't
    // hold a 2 by 2. It must not stay behind looking like the result of this test.
    EXPECT_NE(StatMatSize(2, &rows, &columns), 0) << "Expected is gone";
    // The title starts with a character that ReadTextLine gives as a code in braces, so only the
    // opening of that code is compared.
    EXPECT_EQ(ReadTextLine(1).substr(0, 2), "{E");
}

} // namespace

} // namespace test_drivers_test
