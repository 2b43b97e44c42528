// G-Solve through the rig on graphs drawn into a context: the first search
// and the left and right keys with their read-outs, "Not Found", the value
// prompts of Y-CAL and X-CAL, the integral with its limits, and the keys
// that leave the run.
#include "GraphScene.h"

#include "calcsys/eval/LetterOperands.h"
#include "calcsys/graph/GSolveScreen.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphCursor.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "tests/support/ShellRig.h"

#include <functional>
#include <vector>

namespace gsolve_screen_test {

namespace {

constexpr int kNotFound = 21;

class GSolveScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        ASSERT_EQ(VWinSetInit(1), 0);
    }
    ShellRig::Run Run(Scene* s, int code, const KeyScript& keys, std::uint8_t mode1 = kMode1Coord)
    {
        return rig.RunScreen(
            [s, code, mode1] {
                SetCurrentFolder("@GRAPH");
                s->Draw(mode1);
                return GSolveMain(code, &s->ctx);
            },
            keys);
    }
    ShellRig rig;
};

TEST_F(GSolveScreenTest, RootsWalkRightAndBackWithTheirReadouts)
{
    Scene s;
    s.Add("X*X-2");
    ShellRig::Run run = Run(&s, KEY_CTRL_GSOLVE_ROOT, KeyScript());
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadMiniLine(8, 1, 16).rfind("X={87}1.41421", 0), 0u) << ReadMiniLine(8, 1, 16);
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=0");
    EXPECT_NE(ReadMiniLine(7, 27).find("ROOT"), std::string::npos);
    EXPECT_EQ(ShownLetter('Y'), Shown(Num("0")));
    EXPECT_NE(GraphCursorShown(), 0);

    run = Run(&s, KEY_CTRL_GSOLVE_ROOT, KeyScript().Keys("RIGHT"));
    EXPECT_EQ(ReadMiniLine(8, 1, 16).rfind("X=1.41421", 0), 0u) << ReadMiniLine(8, 1, 16);
    // Nothing further: the pointer stays, no box.
    run = Run(&s, KEY_CTRL_GSOLVE_ROOT, KeyScript().Keys("RIGHT RIGHT"));
    EXPECT_EQ(ReadMiniLine(8, 1, 16).rfind("X=1.41421", 0), 0u);
    EXPECT_EQ(ErrorBoxLastError(), 0);
    run = Run(&s, KEY_CTRL_GSOLVE_ROOT, KeyScript().Keys("RIGHT RIGHT LEFT EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, kScreenExit);
    EXPECT_EQ(ReadMiniLine(8, 1, 16).rfind("X={87}1.41421", 0), 0u);
}

TEST_F(GSolveScreenTest, NothingToFindIsNotFoundOnTheFirstSearch)
{
    struct Case {
        const char* graph;
        int code;
    } cases[] = {
        {"X*X+1", KEY_CTRL_GSOLVE_ROOT},
        {"2", KEY_CTRL_GSOLVE_MAX},
        {"1/X", KEY_CTRL_GSOLVE_Y_ICPT},
    };
    for (const Case& c : cases) {
        ErrorBoxResetRecord();
        Scene s;
        s.Add(c.graph);
        const ShellRig::Run run = Run(&s, c.code, KeyScript().Keys("EXIT")); // the key closes the box
        EXPECT_TRUE(run.returned) << c.graph;
        EXPECT_EQ(run.value, kScreenToggle) << c.graph;
        EXPECT_EQ(ErrorBoxLastError(), kNotFound) << c.graph;
    }
}

TEST_F(GSolveScreenTest, MaximumIsExactAndDerivativeShowsZero)
{
    Scene s;
    s.Add("~((X-0.5)*(X-0.5))");
    const ShellRig::Run run = Run(&s, KEY_CTRL_GSOLVE_MAX, KeyScript(), kMode1Coord | kMode1Derivative);
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X=0.5");
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=0");
    EXPECT_EQ(ReadMiniLine(7, 1, 16), "dy/dx=0");
}

TEST_F(GSolveScreenTest, YCalAndXCalAskForTheirValue)
{
    Scene s;
    s.Add("X*X");
    ShellRig::Run run = Run(&s, KEY_CTRL_GSOLVE_Y_CAL, KeyScript().Keys("3 EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X=3");
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=9");
    // The X key asks for x again and shows the new point.
    run = Run(&s, KEY_CTRL_GSOLVE_Y_CAL, KeyScript().Keys("3 EXE XTHETAT 2 EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X=2");
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=4");
    run = Run(&s, KEY_CTRL_GSOLVE_Y_CAL, KeyScript().Keys("3 EXE XTHETAT EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, kScreenExit);

    run = Run(&s, KEY_CTRL_GSOLVE_X_CAL, KeyScript().Keys("4 EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X={87}2");
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=4");
    EXPECT_EQ(ShownLetter('X'), Shown(Num("-2")));
    // The X key asks again and searches anew.
    run = Run(&s, KEY_CTRL_GSOLVE_X_CAL, KeyScript().Keys("4 EXE RIGHT XTHETAT 1 EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X={87}1");
    // A prompt left with EXIT ends the run.
    run = Run(&s, KEY_CTRL_GSOLVE_X_CAL, KeyScript().Keys("EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, kScreenExit);
}

TEST_F(GSolveScreenTest, IntersectionOfTwoLines)
{
    Scene s;
    s.Add("X");
    s.Add("2-X");
    const ShellRig::Run run = Run(&s, KEY_CTRL_GSOLVE_ISECT, KeyScript().Keys("EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X=1");
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=1");
}

TEST_F(GSolveScreenTest, IntegralBetweenTypedLimits)
{
    for (const std::uint8_t mode1 : {std::uint8_t{kMode1Coord}, std::uint8_t{0}}) {
        Scene s;
        s.Add("X*X");
        SetupSetByte(SETUP_GRAPH_EVAL, 0xE0);
        const ShellRig::Run run = Run(&s, KEY_CTRL_GSOLVE_INTEGRAL, KeyScript().Keys("1 EXE 3 EXE"), mode1);
        EXPECT_FALSE(run.returned);
        EXPECT_EQ(ReadMiniLine(7, 1, 16), "LOWER=1");
        EXPECT_EQ(ReadMiniLine(7, 17, 29), "UPPER=3");
        EXPECT_NE(ReadMiniLine(8).find("dx=8.666666667"), std::string::npos) << ReadMiniLine(8);
        EXPECT_EQ(SetupGetByte(SETUP_GRAPH_EVAL), 0xE0);
        EXPECT_EQ(GraphCursorShown(), 0) << "the pointer stays hidden";
    }
}

TEST_F(GSolveScreenTest, KeysThatLeaveTheRun)
{
    struct Case {
        const char* keys;
        int result;
    } cases[] = {
        {"EXIT", kScreenExit},
        {"AC", kScreenAc},
        {"SHIFT EXIT", kScreenQuit},
        {"+", 0}, // a character waits for the next key
    };
    for (const Case& c : cases) {
        Scene s;
        s.Add("X-1");
        const ShellRig::Run run = Run(&s, KEY_CTRL_GSOLVE_ROOT, KeyScript().Keys(c.keys));
        if (c.result == 0) {
            EXPECT_FALSE(run.returned) << c.keys;
        } else {
            EXPECT_TRUE(run.returned) << c.keys;
            EXPECT_EQ(run.value, c.result) << c.keys;
        }
    }
}

TEST_F(GSolveScreenTest, AcDuringTheScanIsBreak)
{
    Scene s;
    s.Add("X*X+1");
    // The drawing and the graph choice take some 260 polls, the scan 128 more.
    const ShellRig::Run run = Run(&s, KEY_CTRL_GSOLVE_ROOT, KeyScript().WhileRunning("AC", 320).Keys("EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, kScreenToggle);
    EXPECT_EQ(ErrorBoxLastError(), 1);
}

TEST_F(GSolveScreenTest, AFailingIntegrandDropsTheKeptGraph)
{
    Scene s;
    s.Add("1/X");
    SetupSetByte(SETUP_GRAPH_EVAL, 0xE0);
    const ShellRig::Run run = Run(&s, KEY_CTRL_GSOLVE_INTEGRAL, KeyScript().Keys("NEG 1 EXE 1 EXE EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, kScreenToggle);
    EXPECT_EQ(ErrorBoxLastError(), 3);
    EXPECT_EQ(GraphCmdCount(), 0);
    EXPECT_EQ(SetupGetByte(SETUP_GRAPH_EVAL), 0xE0);
}

TEST_F(GSolveScreenTest, YCalOnParametricAndPolarGraphsGivesThePoint)
{
    Scene s;
    s.Add("T\xF6T*T", kGraphKindParam);
    ShellRig::Run run = Run(&s, KEY_CTRL_GSOLVE_Y_CAL, KeyScript().Keys("2 EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X=2");
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=4");

    Scene p;
    p.Add("2", kGraphKindPolar);
    run = Run(&p, KEY_CTRL_GSOLVE_Y_CAL, KeyScript().Keys("0 EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X=2");
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=0");
}

// A graph computed by a function has no text: the integral refuses it as a
// Syntax ERROR instead of reading the function's address as tokens.
TEST_F(GSolveScreenTest, AnIntegralWithoutATextIsASyntaxError)
{
    GraphContext ctx{};
    const oneside_bcd lower = Num("1");
    const oneside_bcd upper = Num("2");
    const oneside_bcd tolerance = Num("0");
    oneside_bcd out = Num("7");
    EXPECT_EQ(GSolveIntegral(&ctx, &lower, &upper, &tolerance, nullptr, &out), 2);
    EXPECT_EQ(Shown(out), Shown(Num("7")));
    EXPECT_EQ(GraphCmdCount(), 0);
}

// The second root of X²-2 with the pointer over it and its read-outs.
TEST_F(GSolveScreenTest, RootPicture)
{
    Scene s;
    s.Add("X*X-2");
    const ShellRig::Run run = Run(&s, KEY_CTRL_GSOLVE_ROOT, KeyScript().Keys("RIGHT"));
    EXPECT_FALSE(run.returned);
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/graph/golden", "gsolve_root"));
}

TEST_F(GSolveScreenTest, XCalPromptsForYOrR)
{
    Scene s;
    s.Add("X*X");
    Run(&s, KEY_CTRL_GSOLVE_X_CAL, KeyScript());
    std::string grid;
    for (int line = 1; line <= 8; ++line)
        grid += ReadTextLine(line) + "\n";
    EXPECT_NE(grid.find("Y:"), std::string::npos) << grid;

    Scene p;
    p.Add("2", kGraphKindPolar);
    Run(&p, KEY_CTRL_GSOLVE_X_CAL, KeyScript());
    grid.clear();
    for (int line = 1; line <= 8; ++line)
        grid += ReadTextLine(line) + "\n";
    EXPECT_NE(grid.find("r:"), std::string::npos) << grid;
}

// The key loop after a root: the codes that end the run, those it ignores,
// and the screens that end it only when they changed something.
TEST_F(GSolveScreenTest, TheKeyLoopEndsOrGoesOnAsItsTableSays)
{
    struct Case {
        int key;
        const char* then; // keys for the screen the code opens
        const char* folder;
        int arrangement;
        bool returned;
        int result;
    } cases[] = {
        {30030, "F3 EXE", "@GRAPH", 0, true, kScreenChanged}, // V-Window: INIT changes the window
        {30030, "EXE", "@GRAPH", 0, false, 0},                      // V-Window left unchanged
        {30037, "F2 EXIT", "@GRAPH", 0, true, kScreenChanged}, // SET UP changed
        {30037, "EXIT", "@GRAPH", 0, false, 0},                     // SET UP unchanged
        {30036, "", "@GRAPH", 0, true, 365},                        // paste on a single screen
        {30036, "", "@TABLE", 0, false, 0},                         // not the graph application
        {30036, "", "@GRAPH", 1, false, 0},                         // not a single screen
        {30039, "", "@GRAPH", 0, true, kScreenToggle},
        {31063, "", "@GRAPH", 0, false, 0},
        {30100, "", "@GRAPH", 0, false, 0},
        {1234, "", "@GRAPH", 0, true, 1234},
        {30300, "", "@GRAPH", 0, true, 30300},
    };
    for (const Case& c : cases) {
        ErrorBoxResetRecord();
        ASSERT_EQ(VWinSetInit(1), 0);
        Scene s;
        s.Add("X-1");
        const ShellRig::Run run = rig.RunScreen(
            [&] {
                SetCurrentFolder(c.folder);
                s.Draw();
                s.ctx.mode0 = static_cast<std::uint8_t>((s.ctx.mode0 & ~kMode0Dual) | (c.arrangement << kMode0DualShift));
                return GSolveMain(KEY_CTRL_GSOLVE_ROOT, &s.ctx);
            },
            KeyScript().Control(static_cast<std::uint16_t>(c.key)).Keys(c.then));
        EXPECT_EQ(run.returned, c.returned) << c.key << " " << c.then << " " << c.folder;
        if (c.returned) {
            EXPECT_EQ(run.value, c.result) << c.key << " " << c.then << " " << c.folder;
        }
        EXPECT_EQ(ErrorBoxLastError(), 0) << c.key;
        SetCurrentFolder("@GRAPH");
    }
}

// The "Store In List Memory" menu on top when a key comes back ends the run
// with -6, before the key itself is looked at.
TEST_F(GSolveScreenTest, TheListStoreMenuOnTopEndsTheRun)
{
    static MenuRecord store{};
    store.items[0] = {635, MENU_ACTION_CONTROL, 1};
    static MenuRecord other{};
    other.items[0] = {636, MENU_ACTION_CONTROL, 1};
    for (const bool listStore : {true, false}) {
        Scene s;
        s.Add("X-1");
        const ShellRig::Run run = rig.RunScreen(
            [&] {
                SetCurrentFolder("@GRAPH");
                s.Draw();
                MenuSystemReset();
                RegisterMenu(200, listStore ? &store : &other);
                PushMenu(200);
                return GSolveMain(KEY_CTRL_GSOLVE_ROOT, &s.ctx);
            },
            KeyScript().Keys("RIGHT"));
        EXPECT_EQ(run.returned, listStore);
        if (listStore) {
            EXPECT_EQ(run.value, kScreenNothing);
        }
        MenuSystemReset();
    }
}

// A picture recalled while the solution is shown: the graph screen comes
// back with the picture ORed in and the read-outs drawn again over it.
TEST_F(GSolveScreenTest, APictureRecallRedrawsTheReadouts)
{
    struct Case {
        int code;
        const char* keys;
        int line;
        int column;
        const char* shown;
    } cases[] = {
        {KEY_CTRL_GSOLVE_ROOT, "", 8, 1, "X=1"},
        {KEY_CTRL_GSOLVE_INTEGRAL, "1 EXE 3 EXE ", 7, 1, "LOWER=1"},
    };
    for (const Case& c : cases) {
        Scene s;
        s.Add("X-1");
        const ShellRig::Run run = rig.RunScreen(
            [&] {
                SetCurrentFolder("@GRAPH");
                std::uint8_t picture[kGraphPlanesBytes]{};
                picture[10 * 16] = 0xFF; // row 10, the first eight columns
                if (PictStore(picture, 1) != 0)
                    return 99;
                s.Draw();
                return GSolveMain(c.code, &s.ctx);
            },
            KeyScript().Keys(c.keys).Control(30261).Keys("1 EXE"));
        EXPECT_FALSE(run.returned) << c.code;
        EXPECT_EQ(GetVram()[10 * 16], 0xFF) << c.code << ": the picture is on the screen";
        EXPECT_EQ(ReadMiniLine(c.line, c.column, c.column + 15), c.shown) << c.code;
    }
}

// The limits chosen with the integral trace keys: the pointer starts at
// column 64 (x = 0 on the INIT window), moves by Xdot = 0.1 per press.
TEST_F(GSolveScreenTest, IntegralLimitsChosenWithTheTraceKeys)
{
    std::string keys;
    for (int i = 0; i < 10; ++i)
        keys += "RIGHT ";
    keys += "EXE ";
    for (int i = 0; i < 20; ++i)
        keys += "RIGHT ";
    keys += "EXE";
    Scene s;
    s.Add("X*X");
    SetupSetByte(SETUP_GRAPH_EVAL, 0xE0);
    const ShellRig::Run run = Run(&s, KEY_CTRL_GSOLVE_INTEGRAL, KeyScript().Keys(keys));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadMiniLine(7, 1, 16), "LOWER=1");
    EXPECT_EQ(ReadMiniLine(7, 17, 29), "UPPER=3");
    EXPECT_NE(ReadMiniLine(8).find("dx=8.666666667"), std::string::npos) << ReadMiniLine(8);
    EXPECT_EQ(Shown(s.ctx.work[0]), Shown(Num("1")));
    EXPECT_EQ(Shown(s.ctx.work[1]), Shown(Num("3")));
    EXPECT_EQ(SetupGetByte(SETUP_GRAPH_EVAL), 0xE0);
}

} // namespace

} // namespace gsolve_screen_test
