// The key loop of the test and distribution graphs through the rig: the
// statistic and p read-outs, the trace of the ANOVA means, the density at a
// typed x, and the keys that end the graph.
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/stat/TestGraphs.h"

#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/stat/DistRecord.h"
#include "calcsys/stat/StatTestAccess.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test_graph_keys_test {

namespace {

// Setup item the Coord test sets to 1, which leaves the read-out line blank but still lets the
// letter be stored.
constexpr int kSetupCoord = 27;

// Compares the 12 bytes of the cell, not the numeric value, so it suits values that are passed
// through unchanged. Computed results need NearValue.
bool SameValue(const oneside_bcd& got, const char* want)
{
    const oneside_bcd w = Num(want);
    return std::memcmp(got.b, w.b, 12) == 0;
}

// Within 1E-11 of the value.
bool NearValue(const oneside_bcd& got, const char* want)
{
    // d starts as the wanted value and is overwritten by the difference. The absolute value makes
    // the order of the subtraction irrelevant. The limit is absolute and strict, so a difference
    // of exactly 1E-11 already fails.
    oneside_bcd d = Num(want);
    RealSubtract(&got, &d, &d);
    RealAbs(&d, &d);
    const oneside_bcd tiny = Num("1E-11");
    return RealIsLess(&d, &tiny) == 1;
}

// Reads the letter back from the calculator's variable memory, where the read-outs store their
// values. Only the real part is returned.
oneside_bcd Letter(char letter)
{
    complex_bcd c{};
    AlphaGet(static_cast<unsigned>(letter), &c);
    return c.re;
}

// Creates list n at its full size first, then fills it. Positions are 1-based, hence the i + 1. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void List(int n, const std::vector<const char*>& cells)
{
    ASSERT_EQ(StatListCreate(n, int(cells.size())), 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const oneside_bcd v = Num(cells[i]);
        ASSERT_EQ(StatListSet(n, int(i) + 1, &v), 0);
    }
}

class TestGraphKeys : public ::testing::Test {
protected:
    // The record is filled by hand and no test is run: the graph takes z and p from it. Tail 0
    // means two sides, so z = 1.5 gives the bounds -1.5 and 1.5, and 0.1336144 is the matching
    // two-sided p.
    void SetUp() override
    {
        ErrorBoxResetRecord();
        z.tail = 0;
        z.outZ = Num("1.5");
        z.outP = Num("0.1336144");
    }

    // Runs one fresh drawing on the scripted keys. The lambda copies the record pointer, not the
    // record, so the record must live until the run is over. If the keys run out while the graph
    // still waits, the run has not returned, but screen and letters can still be read.
    ShellRig::Run Draw(TestGraphKind kind, void* record, const KeyScript& keys)
    {
        return rig.RunScreen([=] { return DrawTestGraph(kind, 0, record, kTestGraphDrawFresh); }, keys);
    }

    ShellRig rig;
    OneSampleZTestRecord z{};
};

} // namespace

// The first F1 shows the lower bound. RIGHT and LEFT then switch between the two, and the letter
// follows each switch: -1.5, then 1.5, then -1.5 again. Each draw begins a new read-out, so each
// script starts with F1.
TEST_F(TestGraphKeys, StatisticReadoutTogglesItsBoundsAndStoresZ)
{
    Draw(kTestGraphOneSampleZ, &z, KeyScript().Press("F1"));
    EXPECT_TRUE(SameValue(Letter('Z'), "-1.5"));
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "Z={87}1.5") << "the negative sign";
    Draw(kTestGraphOneSampleZ, &z, KeyScript().Keys("F1 RIGHT"));
    EXPECT_TRUE(SameValue(Letter('Z'), "1.5"));
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "Z=1.5");
    Draw(kTestGraphOneSampleZ, &z, KeyScript().Keys("F1 RIGHT LEFT"));
    EXPECT_TRUE(SameValue(Letter('Z'), "-1.5"));
}

// One-sided records (tail -1) have a single bound, so the first F1 gives the statistic with its
// own sign: T is 2, not the -2 that two sides would show first.
TEST_F(TestGraphKeys, EachTestStoresItsOwnLetter)
{
    OneSampleTTestRecord t{};
    t.tail = -1;
    t.n = Num("8");
    t.outT = Num("2");
    t.outP = Num("0.04");
    Draw(kTestGraphOneSampleT, &t, KeyScript());
    // No key was pressed in this draw, so the bar still shows the graph's first menu page.
    EXPECT_EQ(ReadMenuBar()[0], "T");
    Draw(kTestGraphOneSampleT, &t, KeyScript().Press("F1"));
    EXPECT_TRUE(SameValue(Letter('T'), "2"));
    // The F graph needs a wrapper record: the test's numbers sit in test, and beside them is room
    // for the bounds that the drawing works out.
    FTestGraphRecord f{};
    f.test.tail = -1;
    f.test.n1 = Num("10");
    f.test.n2 = Num("12");
    f.test.outF = Num("2.5");
    f.test.outP = Num("0.08");
    Draw(kTestGraphTwoSampleF, &f, KeyScript().Press("F1"));
    EXPECT_TRUE(SameValue(Letter('F'), "2.5"));
}

TEST_F(TestGraphKeys, ChiSquareHasOneBoundAndDoesNotToggle)
{
    ChiSquareTestRecord c{};
    c.outChi2 = Num("4");
    c.outP = Num("0.26");
    c.outDf = Num("3");
    // RIGHT and EXE would switch a two-sided read-out to its other bound. Here both must leave the
    // 4 in place.
    Draw(kTestGraphChiSquare, &c, KeyScript().Keys("F1 RIGHT EXE"));
    EXPECT_TRUE(SameValue(Letter('C'), "4"));
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "C=4");
}

TEST_F(TestGraphKeys, PValueReadoutStoresP)
{
    Draw(kTestGraphOneSampleZ, &z, KeyScript().Press("F2"));
    EXPECT_TRUE(SameValue(Letter('P'), "0.1336144"));
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "P=0.1336144");
}

TEST_F(TestGraphKeys, CoordOnKeepsTheReadoutLineEmpty)
{
    // Must be set before the draw, since the graph and its read-out run entirely inside Draw.
    SetupSet(kSetupCoord, 1);
    Draw(kTestGraphOneSampleZ, &z, KeyScript().Press("F1"));
    EXPECT_TRUE(SameValue(Letter('Z'), "-1.5")) << "the letter is stored all the same";
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "");
}

TEST_F(TestGraphKeys, ReadoutShowsTwoPairsAndErrorForAnErrorValue)
{
    // Calls the read-out directly, without a graph. The function returns at once, so the empty key
    // script is enough.
    rig.RunScreen(
        [] {
            const oneside_bcd x = Num("2");
            const oneside_bcd y = ErrorCell(3);
            ShowTestReadout('X', &x, 'P', &y);
            return 0;
        },
        KeyScript());
    // The bottom line holds two pairs in the small font, the first from column 1 and the second
    // from column 17. A cell holding an error code is shown as the word ERROR instead of digits.
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X=2");
    EXPECT_EQ(ReadMiniLine(8, 17, 32), "P=ERROR");
}

// The result depends on the state as well as the key: EXIT gives -11 on the bare graph but -2
// during a read-out, while the graph/text toggle gives -11 in both. The caller can tell the cases
// apart only by these codes.
TEST_F(TestGraphKeys, KeysThatEndTheGraph)
{
    struct Case {
        const char* what;
        KeyScript keys;
        int result;
    } cases[] = {
        {"EXIT on the graph", KeyScript().Press("EXIT"), -11},
        {"graph/text toggle", KeyScript().Control(KEY_CTRL_GRAPH_TEXT), -11},
        {"QUIT", KeyScript().Control(KEY_CTRL_QUIT), -1},
        {"EXIT during a read-out", KeyScript().Keys("F1 EXIT"), -2},
        {"AC during a read-out", KeyScript().Keys("F1 AC"), -13},
        {"toggle during a read-out", KeyScript().Press("F1").Control(KEY_CTRL_GRAPH_TEXT), -11},
    };
    for (const Case& c : cases) {
        const ShellRig::Run run = Draw(kTestGraphOneSampleZ, &z, c.keys);
        // Checked first because the value means nothing if the keys ran out before the graph
        // ended.
        ASSERT_TRUE(run.returned) << c.what;
        EXPECT_EQ(run.value, c.result) << c.what;
    }
}

TEST_F(TestGraphKeys, ShiftPagesReachTheViewWindowAndTheToggle)
{
    // SHIFT F3 opens the V-Window editor, which EXIT leaves unchanged so the
    // graph goes on; SHIFT F6 is the graph/text toggle and ends it with -11.
    // Kinds 1-8 take shift set 6, the means plot set 19, the curves set 20.
    List(1, {"1", "1", "1", "1", "2", "2", "2", "2"});
    List(2, {"1", "1", "2", "2", "1", "1", "2", "2"});
    List(3, {"3", "5", "6", "8", "9", "7", "4", "6"});
    // The lists give two levels of A and B with two values a cell: means 4 and 7 for A = 1, 8 and
    // 5 for A = 2. The means must differ, since equal ones end the plot with an error.
    TwoWayAnovaRecord anova{};
    anova.aList = 1;
    anova.bList = 2;
    anova.dependentList = 3;
    NormalDistRecord normal{};
    normal.c4 = Num("1");
    normal.c5 = Num("0");
    struct Case {
        const char* what;
        TestGraphKind kind;
        void* record;
    } cases[] = {
        {"Z test", kTestGraphOneSampleZ, &z},
        {"means plot", kTestGraphAnovaMeans, &anova},
        {"Normal P.D", kTestGraphNormalPd, &normal},
    };
    for (const Case& c : cases) {
        const ShellRig::Run run = Draw(c.kind, c.record, KeyScript().Keys("SHIFT F3 EXIT SHIFT F6"));
        ASSERT_TRUE(run.returned) << c.what;
        EXPECT_EQ(run.value, -11) << c.what;
        // The result alone proves little: had SHIFT F3 done nothing, EXIT would have ended the
        // graph with the same -11. Then SHIFT F6 would still be unread, which this count shows.
        EXPECT_EQ(run.keysLeft, 0) << c.what << ": SHIFT F3 did not reach the V-Window editor";
        EXPECT_EQ(ErrorBoxCount(), 0) << c.what << " error " << ErrorBoxLastError();
    }
}

// After a change, leaving SET UP ends the graph by itself with -14, so that script needs one EXIT.
// Without a change the first EXIT returns to the graph and a second one is needed to end it with
// -11.
TEST_F(TestGraphKeys, SetupEndsTheGraphOnlyWhenSomethingChanged)
{
    SetCurrentFolder("@GRAPH");
    struct Case {
        const char* what;
        KeyScript keys;
        int result;
    } cases[] = {
        {"SET UP changed", KeyScript().Control(KEY_CTRL_SETUP).Keys("F2 EXIT"), -14},
        {"SET UP left alone", KeyScript().Control(KEY_CTRL_SETUP).Keys("EXIT EXIT"), -11},
        {"SET UP changed during a read-out", KeyScript().Press("F1").Control(KEY_CTRL_SETUP).Keys("F2 EXIT"), -14},
    };
    for (const Case& c : cases) {
        const ShellRig::Run run = Draw(kTestGraphOneSampleZ, &z, c.keys);
        ASSERT_TRUE(run.returned) << c.what;
        EXPECT_EQ(run.value, c.result) << c.what;
    }
    // Unchanged, the read-out shows the same bound again: no toggle.
    Draw(kTestGraphOneSampleZ, &z, KeyScript().Press("F1").Control(KEY_CTRL_SETUP).Press("EXIT"));
    EXPECT_TRUE(SameValue(Letter('Z'), "-1.5"));
}

TEST_F(TestGraphKeys, PictureStoreKeepsTheGraphGoing)
{
    // The picture popup asks for a number; EXIT leaves it, and the graph
    // still takes keys.
    const ShellRig::Run run =
        Draw(kTestGraphOneSampleZ, &z, KeyScript().Control(KEY_CTRL_PICT_STORE).Keys("EXIT EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, -11);
}

// The cell means over B = 1, 2, 3 are 4, 7, 2 for A = 1 and 8, 5, 10 for A = 2. LEFT and RIGHT
// move along A and stop at the ends. UP and DOWN move along B and wrap, so three DOWNs come back
// to the mean 4.
TEST_F(TestGraphKeys, AnovaTraceWalksTheLevelsAndStoresAAndM)
{
    List(1, {"1", "1", "1", "1", "1", "1", "2", "2", "2", "2", "2", "2"});
    List(2, {"1", "1", "2", "2", "3", "3", "1", "1", "2", "2", "3", "3"});
    List(3, {"3", "5", "6", "8", "2", "2", "9", "7", "4", "6", "8", "12"});
    TwoWayAnovaRecord r{};
    r.aList = 1;
    r.bList = 2;
    r.dependentList = 3;
    struct Case {
        const char* keys;
        const char* a;
        const char* m;
        const char* factorB;
    } cases[] = {
        {"SHIFT F1", "1", "4", "1"},
        {"SHIFT F1 RIGHT", "2", "8", "1"},
        {"SHIFT F1 RIGHT RIGHT", "2", "8", "1"},  // stops at the last A level
        {"SHIFT F1 LEFT", "1", "4", "1"},         // stops at the first
        {"SHIFT F1 DOWN", "1", "7", "2"},
        {"SHIFT F1 UP", "1", "2", "3"},           // from the first B level to the last
        {"SHIFT F1 DOWN DOWN DOWN", "1", "4", "1"},
    };
    for (const Case& c : cases) {
        Draw(kTestGraphAnovaMeans, &r, KeyScript().Keys(c.keys));
        EXPECT_TRUE(SameValue(Letter('A'), c.a)) << c.keys;
        // A is a level and compares exactly; M is a computed mean and gets the tolerance.
        EXPECT_TRUE(NearValue(Letter('M'), c.m)) << c.keys << " M";
        EXPECT_EQ(ReadTextLine(1).substr(0, 9), "Factor B:") << c.keys;
        // The search starts at position 9, just after the label, so only what follows the colon
        // can match the level.
        EXPECT_NE(ReadTextLine(1).find(c.factorB, 9), std::string::npos) << c.keys << ": " << ReadTextLine(1);
        EXPECT_EQ(ReadMiniLine(8, 1, 2), "A=") << c.keys;
    }
}

TEST_F(TestGraphKeys, XReadoutAsksForXAndStoresXAndTheDensity)
{
    NormalDistRecord r{};
    r.c4 = Num("1");
    r.c5 = Num("0");
    Draw(kTestGraphNormalPd, &r, KeyScript().Keys("SHIFT F1 1 EXE"));
    EXPECT_TRUE(SameValue(Letter('X'), "1"));
    // The standard normal density at 1, exp(-1/2) / sqrt(2 pi).
    EXPECT_TRUE(NearValue(Letter('P'), "0.241970724519143"));
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X=1");
    // A typed digit starts a new input with it.
    Draw(kTestGraphNormalPd, &r, KeyScript().Keys("SHIFT F1 1 EXE 2 EXE"));
    // SHIFT F1 is not pressed again: the read-out itself takes the 2 as the start of the next x.
    EXPECT_TRUE(SameValue(Letter('X'), "2"));
    // A cursor key asks again with an empty line.
    Draw(kTestGraphNormalPd, &r, KeyScript().Keys("SHIFT F1 1 EXE RIGHT 3 EXE"));
    // Had the old 1 stayed in the line, the entry would not read as plain 3.
    EXPECT_TRUE(SameValue(Letter('X'), "3"));
}

TEST_F(TestGraphKeys, XOutsideTheWindowIsArgumentErrorAndAskedAgain)
{
    NormalDistRecord r{};
    r.c4 = Num("1");
    r.c5 = Num("0");
    // The window of this curve runs from -4.4 to 4.4, so 9 is refused. EXIT closes the error box,
    // AC clears the line and 2 is accepted, all within one read-out.
    Draw(kTestGraphNormalPd, &r, KeyScript().Keys("SHIFT F1 9 EXE EXIT AC 2 EXE"));
    EXPECT_EQ(ErrorBoxLastError(), 8);
    EXPECT_TRUE(SameValue(Letter('X'), "2"));
}

// Leaving the prompt does not go back to the bare graph: it ends the graph with -2, as EXIT does
// during a read-out.
TEST_F(TestGraphKeys, CancelledXInputEndsTheGraph)
{
    NormalDistRecord r{};
    r.c4 = Num("1");
    r.c5 = Num("0");
    const ShellRig::Run run = Draw(kTestGraphNormalPd, &r, KeyScript().Keys("SHIFT F1 EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2);
}

TEST_F(TestGraphKeys, DistributionMenuOffersTheXReadout)
{
    TDistRecord r{};
    r.c4 = Num("5");
    // SHIFT alone leaves its menu page on the screen. Index 0 is F1 and index 2 is F3, the keys
    // the scripts above press for the x read-out and the V-Window editor.
    Draw(kTestGraphStudentTPd, &r, KeyScript().Press("SHIFT"));
    const std::vector<std::string> bar = ReadMenuBar();
    EXPECT_EQ(bar[0], "Y-CL") << "the density at x";
    EXPECT_EQ(bar[2], "VWin");
}

} // namespace test_graph_keys_test
