// The value calculation of the statistical graphs through the stat-graph
// screen (SHIFT F5) and by direct calls: the regression walk, y of a curve
// at x, the x input and its limits, the read-out and the letters, the walk
// into the functions drawn over the graphs, and a function's own range.
#include "../../graph/GraphTestSupport.h"

#include "calcsys/graph/GraphContext.h"
#include "calcsys/memory/GraphCursor.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/StatGraphAutoWindow.h"
#include "calcsys/stat/graph/StatGraphCalcShare.h"
#include "calcsys/stat/graph/StatGraphDraw.h"
#include "calcsys/stat/graph/StatGraphRegression.h"
#include "calcsys/stat/graph/StatGraphScreen.h"
#include "calcsys/stat/graph/StatGraphValueCalc.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace stat_graph_value_calc_test {

namespace {

constexpr int kSetupStatWind = 32;
constexpr int kSetupCoord = 27;

void StoreList(int number, const std::vector<const char*>& values)
{
    ListDelete(0, number);
    for (std::size_t i = 0; i < values.size(); ++i) {
        complex_bcd v{};
        v.re = Num(values[i]);
        ASSERT_EQ(ListInsertElement(0, number, static_cast<int>(i) + 1, &v), 0);
    }
}

StatGraphRecord Graph(int type, int x, int y = 0)
{
    return {1, std::uint16_t(type), std::uint16_t(x), std::uint16_t(y), 0, 1, 0};
}

std::string Left() { return ReadMiniLine(8, 1, 16); }
std::string Right() { return ReadMiniLine(8, 17, 32); }

struct OuterMenus {
    OuterMenus() { PushMenuContext(0); }
    ~OuterMenus() { PopMenuContext(); }
    OuterMenus(const OuterMenus&) = delete;
    OuterMenus& operator=(const OuterMenus&) = delete;
};

// Y1 selected for the statistics graphs, with the given text.
void StoreOverlayFunction(const char* text)
{
    const FuncItem header{0x108, 0x08, 2};
    std::uint8_t bytes[4];
    std::memcpy(bytes, &header, sizeof bytes);
    std::vector<TokByte> tokens(text, text + std::strlen(text) + 1);
    ASSERT_EQ(GraphFuncStore(1, bytes, tokens.data()), 0);
}

class StatGraphValueCalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        SetCurrentFolder("@STAT");
        VWinSetInit(1);
        SetupSetByte(kSetupStatWind, 0);
        // y = 2x in lists 1 and 2, y = x + 1 in lists 3 and 4.
        StoreList(1, {"1", "2", "3", "4", "5"});
        StoreList(2, {"2", "4", "6", "8", "10"});
        StoreList(3, {"1", "2", "3", "4", "5"});
        StoreList(4, {"2", "3", "4", "5", "6"});
    }
    void TearDown() override
    {
        DeleteStatGraphWorkLists();
        for (int m = 1; m <= 4; ++m) ListDelete(0, m);
        SetupResetItem(kSetupStatWind);
        SetupResetItem(kSetupCoord);
        GraphFuncDelete(1);
    }
    ShellRig::Run Screen(const std::string& keys)
    {
        return rig.RunScreen(
            [this] {
                const OuterMenus outer;
                int error = 0;
                result = StatGraphScreen(&error, records, 1);
                return result;
            },
            KeyScript().Keys(keys));
    }
    // The value calculation called on the drawn graphs.
    ShellRig::Run ValueCalc(const std::string& keys)
    {
        return rig.RunScreen(
            [this] {
                GraphContext ctx{};
                if (!Draw(&ctx)) return result = -99;
                result = StatGraphValueCalc(records, &ctx);
                return result;
            },
            KeyScript().Keys(keys));
    }
    // The graphs drawn as the screen draws them: the window and the
    // regression coefficients from the data first.
    bool Draw(GraphContext* ctx)
    {
        ViewWindow window{};
        int cancelled = 0;
        return VWinGet(&window) == 0 && StatGraphAutoWindow(0, records, &window, &cancelled) == 0 &&
               RedrawGraphBase(ctx) == 0 && DrawStatGraphs(records, ctx) == 0;
    }
    ShellRig rig;
    StatGraphRecord records[kStatGraphRecords] = {};
    int result = -99;
};

TEST(StatGraphRegressionWalk, IsRegressionGraphOn)
{
    StatGraphRecord r = Graph(kStatGraphLinear, 1, 2);
    EXPECT_EQ(IsRegressionGraphOn(&r), 1);
    r.graphType = kStatGraphLogistic;
    EXPECT_EQ(IsRegressionGraphOn(&r), 1);
    r.graphType = kStatGraphNormalDist;
    EXPECT_EQ(IsRegressionGraphOn(&r), 0);
    r.graphType = kStatGraphLinear;
    r.draw = 0;
    EXPECT_EQ(IsRegressionGraphOn(&r), 0);
}

TEST(StatGraphRegressionWalk, NextRegressionGraph)
{
    StatGraphRecord records[kStatGraphRecords] = {};
    records[0] = Graph(kStatGraphQuad, 1, 2);
    records[1] = Graph(kStatGraphScatter, 1, 2);
    records[2] = Graph(kStatGraphLinear, 1, 2);
    records[3] = Graph(kStatGraphExp, 1, 2);
    records[3].draw = 0;
    struct Case {
        int overlay;
        int current;
        int direction;
        int next;
    } cases[] = {
        {0, -1, 1, 0}, {0, 0, 1, 2},  {0, 2, 1, 0},  {0, 0, -1, 2}, {0, 2, -1, 0}, {0, 2, 5, 0},
        {1, 2, 1, 4},  {1, 4, 1, 0},  {1, 0, -1, 4}, {1, 4, -1, 2}, {1, -1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.overlay << " " << c.current << " " << c.direction);
        records[4].draw = static_cast<std::uint16_t>(c.overlay);
        EXPECT_EQ(NextRegressionGraph(c.current, records, c.direction), c.next);
    }
    // Only point graphs and curves of other kinds: none, with or without the
    // functions.
    records[0].draw = 0;
    records[2].graphType = kStatGraphNormalDist;
    EXPECT_EQ(NextRegressionGraph(-1, records, 1), -1);
    records[4].draw = 0;
    EXPECT_EQ(NextRegressionGraph(-1, records, 1), -1);
}

TEST_F(StatGraphValueCalcTest, GraphRegressionValueOfTheDrawnCoefficients)
{
    records[1] = Graph(kStatGraphLinear, 1, 2);
    records[2] = Graph(kStatGraphLinear, 3, 4);
    oneside_bcd y1{}, y2{};
    rig.RunScreen(
        [&] {
            GraphContext ctx{};
            if (!Draw(&ctx)) return -99;
            const oneside_bcd x = Num("-2.5");
            EXPECT_EQ(GraphRegressionValue(1, &records[1], &x, &y1), 0);
            EXPECT_EQ(GraphRegressionValue(2, &records[2], &x, &y2), 0);
            return 0;
        },
        KeyScript());
    EXPECT_EQ(Shown(y1), Shown(Num("-5")));
    EXPECT_EQ(Shown(y2), Shown(Num("-1.5")));
    // A graph whose coefficients were never computed: the read's error.
    DeleteStatGraphWorkLists();
    const oneside_bcd x = Num("1");
    oneside_bcd y{};
    EXPECT_NE(GraphRegressionValue(3, &records[1], &x, &y), 0);
    EXPECT_NE(ValueErrorCode(&y), 0u);
}

TEST_F(StatGraphValueCalcTest, NoRegressionGraphDoesNothingVisible)
{
    records[1] = Graph(kStatGraphScatter, 1, 2);
    records[2] = Graph(kStatGraphMedBox, 3);
    records[2].draw = 0;
    EXPECT_FALSE(Screen("SHIFT F5").returned);
    EXPECT_EQ(ErrorBoxCount(), 0);
    ValueCalc("");
    EXPECT_EQ(result, -30);
}

TEST_F(StatGraphValueCalcTest, TypedXGivesYHatInTheLettersAndTheReadout)
{
    records[1] = Graph(kStatGraphLinear, 1, 2);
    const ShellRig::Run run = Screen("SHIFT F5 3 EXE");
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadTextLine(1), "StatGraph1");
    EXPECT_EQ(ShownLetter('X'), Shown(Num("3")));
    EXPECT_EQ(ShownLetter('Y'), Shown(Num("6")));
    EXPECT_EQ(Left(), "X=3");
    EXPECT_EQ(Right(), "Y=6");
    // EXE opens the input again, empty; with Coord off only the title.
    SetupSetByte(kSetupCoord, 1);
    Screen("SHIFT F5 3 EXE EXE 4 EXE");
    EXPECT_EQ(ShownLetter('Y'), Shown(Num("8")));
    EXPECT_NE(Left().rfind("X=", 0), 0u);
}

TEST_F(StatGraphValueCalcTest, TheLimitIsRefusedAndAskedAgainWithTheText)
{
    records[1] = Graph(kStatGraphLinear, 1, 2);
    // The box is closed with EXIT and the line opens again: -1E97 is taken.
    Screen("SHIFT F5 NEG 1 EXP 9 8 EXE EXIT AC NEG 1 EXP 9 7 EXE");
    EXPECT_EQ(ErrorBoxLastError(), kErrArgument);
    EXPECT_EQ(ShownLetter('X'), Shown(Num("-1E97")));
    // EXIT from the input leaves the calculation and the screen (-21).
    ErrorBoxResetRecord();
    const ShellRig::Run run = Screen("SHIFT F5 1 EXP 9 8 EXE EXIT EXIT");
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(result, -21);
    EXPECT_EQ(ErrorBoxCount(), 1);
    // The line opens again on the refused text.
    Screen("SHIFT F5 1 EXP 9 8 EXE EXIT");
    EXPECT_NE(ReadTextLine(5).find("98"), std::string::npos);
}

TEST_F(StatGraphValueCalcTest, YHatOutsideTheWindowIsStoredWithoutThePointer)
{
    records[1] = Graph(kStatGraphLinear, 1, 2);
    GraphCursor.shown = 0;
    Screen("SHIFT F5 1 0 0 EXE");
    EXPECT_EQ(ShownLetter('X'), Shown(Num("100")));
    EXPECT_EQ(ShownLetter('Y'), Shown(Num("200")));
    EXPECT_EQ(Left(), "X=100");
    EXPECT_EQ(Right(), "Y=200");
    EXPECT_EQ(GraphCursor.shown, 0);
    // Inside the window the pointer is there.
    Screen("SHIFT F5 3 EXE");
    EXPECT_EQ(GraphCursor.shown, 1);
}

TEST_F(StatGraphValueCalcTest, DownWalksTheRegressionGraphsAndIntoTheFunctions)
{
    records[1] = Graph(kStatGraphLinear, 1, 2);
    records[2] = Graph(kStatGraphLinear, 3, 4);
    Screen("SHIFT F5 DOWN");
    EXPECT_EQ(ReadTextLine(1), "StatGraph2");
    Screen("SHIFT F5 DOWN 3 EXE");
    EXPECT_EQ(ShownLetter('Y'), Shown(Num("4")));
    // Without the overlay flag down from the last wraps to the first.
    Screen("SHIFT F5 DOWN DOWN");
    EXPECT_EQ(ReadTextLine(1), "StatGraph1");
    Screen("SHIFT F5 UP");
    EXPECT_EQ(ReadTextLine(1), "StatGraph2");
    // With it, down from the last goes on to Y1, and y = f(x) is read there.
    records[4].draw = 1;
    StoreOverlayFunction("X\x89X");  // X + X
    Screen("SHIFT F5 DOWN DOWN");
    EXPECT_NE(ReadTextLine(1).rfind("StatGraph", 0), 0u);
    Screen("SHIFT F5 DOWN DOWN 5 EXE");
    EXPECT_EQ(ShownLetter('X'), Shown(Num("5")));
    EXPECT_EQ(ShownLetter('Y'), Shown(Num("10")));
    // Down past the functions comes back to the first regression graph.
    Screen("SHIFT F5 DOWN DOWN DOWN");
    EXPECT_EQ(ReadTextLine(1), "StatGraph1");
    // Up from the first goes to the functions, then to StatGraph2.
    Screen("SHIFT F5 UP UP");
    EXPECT_EQ(ReadTextLine(1), "StatGraph2");
}

TEST_F(StatGraphValueCalcTest, KeyResults)
{
    records[1] = Graph(kStatGraphLinear, 1, 2);
    struct Case {
        const char* keys;
        int result;
    } cases[] = {
        {"EXIT", -21}, {"SHIFT EXIT", -22}, {"AC", 31062}, {"3 EXE EXIT", -21},
        {"3 EXE SHIFT EXIT", -22}, {"3 EXE AC", 31062}, {"SHIFT MENU F2 EXIT", -27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        result = -99;
        const ShellRig::Run run = ValueCalc(c.keys);
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(result, c.result);
        SetupResetItem(kSetupCoord);
    }
}

TEST_F(StatGraphValueCalcTest, AFunctionsOwnRangeRefusesAnX)
{
    records[1] = Graph(kStatGraphLinear, 1, 2);
    records[4].draw = 1;
    // Y1 = X, [0, 2]: its range after a comma in brackets.
    StoreOverlayFunction("X,[0,2]");
    // 5 is refused; the line opens again on it and 1 is taken.
    Screen("SHIFT F5 DOWN 5 EXE EXIT DEL 1 EXE");
    EXPECT_EQ(ErrorBoxLastError(), kErrArgument);
    EXPECT_EQ(ErrorBoxCount(), 1);
    EXPECT_EQ(ShownLetter('X'), Shown(Num("1")));
    EXPECT_EQ(ShownLetter('Y'), Shown(Num("1")));
}

} // namespace

} // namespace stat_graph_value_calc_test
