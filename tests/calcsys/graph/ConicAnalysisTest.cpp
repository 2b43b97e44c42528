// The conic analysis through the rig on conics drawn from the letter
// variables on the INIT window: points with the pointer and the read-outs,
// stepping through several solutions with the wrap, lines on the Sketch Line
// pen, the numbers printed whatever Coord says, "Not Found" and Ma ERROR,
// the asymptotes and the keys that leave the run.
#include "GraphTestSupport.h"

#include "calcsys/graph/ConicAnalysis.h"
#include "calcsys/graph/ConicValues.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/apps/ConicFunctions.h"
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

#include <map>

namespace conic_analysis_test {

namespace {

constexpr int kNotFound = 21;
constexpr int kMaError = 3;

// A conic of a type with its coefficients, drawn on the INIT window.
struct Conic {
    int type;
    std::map<char, const char*> letters;
};

class ConicAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        ASSERT_EQ(VWinSetInit(1), 0);
    }
    void Draw(const Conic& c, std::uint8_t mode1)
    {
        for (const auto& [letter, text] : c.letters)
            SetLetter(letter, text);
        ConicBuildFunctionTable(c.type, table, 1);
        ctx = GraphContext{};
        ctx.table = table;
        ctx.mode1 = mode1;
        ctx.mode0 = static_cast<std::uint8_t>(1 << kMode0AngleShift);
        ctx.sketchPen = kPenNormal;
        LoadViewWindow(&ctx, 1);
        PrepareGraphPlanes(&ctx);
        DrawGraphs(&ctx);
        RefreshGraphScreen(&ctx);
    }
    ShellRig::Run Run(const Conic& c, int code, const KeyScript& keys, std::uint8_t mode1 = kMode1Coord)
    {
        return rig.RunScreen(
            [this, c, code, mode1] {
                SetCurrentFolder("@CONICS");
                GraphCursor = GraphCursorState{};
                Draw(c, mode1);
                return ConicAnalysisMain(code, &ctx);
            },
            keys);
    }
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ShellRig rig;
};

const Conic kParabola{3, {{'A', "2"}, {'H', "1"}, {'K', "3"}}};      // Y = 2(X - 1)^2 + 3
const Conic kTwoRoots{4, {{'A', "1"}, {'B', "0"}, {'C', "-4"}}};     // Y = X^2 - 4
const Conic kNoRoots{4, {{'A', "1"}, {'B', "0"}, {'C', "1"}}};       // Y = X^2 + 1
const Conic kEllipse{7, {{'A', "3"}, {'B', "2"}, {'H', "0"}, {'K', "0"}}};
const Conic kRound{7, {{'A', "2"}, {'B', "2"}, {'H', "0"}, {'K', "0"}}};
const Conic kFlat{7, {{'A', "2"}, {'B', "0"}, {'H', "0"}, {'K', "0"}}}; // eccentricity 1
const Conic kCircle{5, {{'H', "1"}, {'K', "-1"}, {'R', "2"}}};
const Conic kGeneralCircle{6, {{'A', "1"}, {'B', "-2"}, {'C', "4"}, {'D', "-4"}}}; // centre (1, -2)
const Conic kHyperbola{8, {{'A', "2"}, {'B', "1"}, {'H', "0"}, {'K', "0"}}};
const Conic kUpright{9, {{'A', "1"}, {'B', "2"}, {'H', "0"}, {'K', "0"}}};

TEST_F(ConicAnalysisTest, FocusOfAParabolaIsShownAndStored)
{
    const ShellRig::Run run = Run(kParabola, KEY_CTRL_CONIC_FOCUS, KeyScript());
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X=1");
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=3.125");
    EXPECT_NE(ReadMiniLine(7, 27).find("FOCUS"), std::string::npos) << ReadMiniLine(7);
    EXPECT_EQ(ShownLetter('X'), Shown(Num("1")));
    EXPECT_EQ(ShownLetter('Y'), Shown(Num("3.125")));
    EXPECT_NE(GraphCursorShown(), 0);
}

// Solutions step with right and down, back with left and up, and wrap at
// both ends.
TEST_F(ConicAnalysisTest, SeveralSolutionsStepAndWrap)
{
    struct Case {
        const Conic* conic;
        int code;
        const char* keys;
        const char* x;
        const char* y;
    } cases[] = {
        {&kTwoRoots, KEY_CTRL_CONIC_X_ICPT, "", "-2", "0"},
        {&kTwoRoots, KEY_CTRL_CONIC_X_ICPT, "RIGHT", "2", "0"},
        {&kTwoRoots, KEY_CTRL_CONIC_X_ICPT, "RIGHT RIGHT", "-2", "0"},
        {&kTwoRoots, KEY_CTRL_CONIC_X_ICPT, "LEFT", "2", "0"},
        {&kEllipse, KEY_CTRL_CONIC_VERTEX, "", "3", "0"},
        {&kEllipse, KEY_CTRL_CONIC_VERTEX, "DOWN", "0", "2"},
        {&kEllipse, KEY_CTRL_CONIC_VERTEX, "DOWN DOWN", "-3", "0"},
        {&kEllipse, KEY_CTRL_CONIC_VERTEX, "DOWN DOWN DOWN", "0", "-2"},
        {&kEllipse, KEY_CTRL_CONIC_VERTEX, "DOWN DOWN DOWN DOWN", "3", "0"},
        {&kEllipse, KEY_CTRL_CONIC_VERTEX, "UP", "0", "-2"},
        {&kParabola, KEY_CTRL_CONIC_VERTEX, "RIGHT", "1", "3"}, // one solution: nothing moves
    };
    for (const Case& c : cases) {
        const ShellRig::Run run = Run(*c.conic, c.code, KeyScript().Keys(c.keys));
        EXPECT_FALSE(run.returned) << c.keys;
        EXPECT_EQ(ShownLetter('X'), Shown(Num(c.x))) << c.code << " " << c.keys;
        EXPECT_EQ(ShownLetter('Y'), Shown(Num(c.y))) << c.code << " " << c.keys;
    }
    // The foci of the ellipse: + first.
    Run(kEllipse, KEY_CTRL_CONIC_FOCUS, KeyScript());
    oneside_bcd five = Num("5");
    oneside_bcd root{};
    RealSqrt(&five, &root);
    EXPECT_EQ(ShownLetter('X'), Shown(root));
    Run(kEllipse, KEY_CTRL_CONIC_FOCUS, KeyScript().Keys("RIGHT"));
    oneside_bcd negative{};
    RealNegate(&root, &negative);
    EXPECT_EQ(ShownLetter('X'), Shown(negative));
}

// Numbers are printed on line 8 whatever Coord says and stored; the pointer
// stays hidden.
TEST_F(ConicAnalysisTest, NumbersArePrintedWithCoordOff)
{
    struct Case {
        const Conic* conic;
        int code;
        const char* shown;
        char letter;
        const char* value;
    } cases[] = {
        {&kParabola, KEY_CTRL_CONIC_LENGTH, "L=0.5", 'L', "0.5"},
        {&kEllipse, KEY_CTRL_CONIC_ECCENTRICITY, "e=0.7453559925", 'E', nullptr},
        {&kRound, KEY_CTRL_CONIC_ECCENTRICITY, "e=0", 'E', "0"},
        {&kParabola, KEY_CTRL_CONIC_ECCENTRICITY, "e=1", 'E', "1"},
        {&kCircle, KEY_CTRL_CONIC_RADIUS, "r=2", 'R', "2"},
        {&kGeneralCircle, KEY_CTRL_CONIC_RADIUS, "r=3", 'R', "3"},
    };
    for (const Case& c : cases) {
        const ShellRig::Run run = Run(*c.conic, c.code, KeyScript(), 0);
        EXPECT_FALSE(run.returned) << c.shown;
        EXPECT_EQ(ReadMiniLine(8), c.shown);
        if (c.value != nullptr) {
            EXPECT_EQ(ShownLetter(c.letter), Shown(Num(c.value))) << c.shown;
        }
        EXPECT_EQ(GraphCursorShown(), 0) << c.shown;
    }
    // Points print nothing with Coord off.
    Run(kParabola, KEY_CTRL_CONIC_FOCUS, KeyScript(), 0);
    EXPECT_EQ(ReadMiniLine(8).find('='), std::string::npos) << ReadMiniLine(8);
}

// DIRECTRIX of Y = 2(X - 1)^2 + 3 is Y = 2.875: a row from column 1 to 127,
// stored in Y, printed with Coord on, no pointer.
TEST_F(ConicAnalysisTest, LinesAreDrawnAcrossTheScreen)
{
    const ShellRig::Run run = Run(kParabola, KEY_CTRL_CONIC_DIRECTRIX, KeyScript());
    EXPECT_FALSE(run.returned);
    oneside_bcd v = Num("2.875");
    int row = 0;
    ASSERT_EQ(WindowToPixelY(&v, &row, &ctx.window), 0u);
    EXPECT_EQ(Pixels(1, row, 127, 1), std::string(127, '#'));
    EXPECT_EQ(ShownLetter('Y'), Shown(Num("2.875")));
    EXPECT_EQ(ReadMiniLine(8), "Y=2.875");
    EXPECT_EQ(GraphCursorShown(), 0);

    // SYMMETRY X = 1: a column from row 1 to 63.
    Run(kParabola, KEY_CTRL_CONIC_SYMMETRY, KeyScript());
    v = Num("1");
    int column = 0;
    ASSERT_EQ(WindowToPixelX(&v, &column, &ctx.window, 0), 0u);
    for (int y = 1; y < 56; ++y)
        EXPECT_EQ(GetPixel(column, y), 1) << y;
    EXPECT_EQ(ShownLetter('X'), Shown(Num("1")));
}

TEST_F(ConicAnalysisTest, NothingToShowIsAnErrorAndEndsTheRun)
{
    struct Case {
        const Conic* conic;
        int code;
        int error;
    } cases[] = {
        {&kNoRoots, KEY_CTRL_CONIC_X_ICPT, kNotFound},
        {&kFlat, KEY_CTRL_CONIC_ECCENTRICITY, kMaError},
    };
    for (const Case& c : cases) {
        ErrorBoxResetRecord();
        const ShellRig::Run run = Run(*c.conic, c.code, KeyScript().Keys("EXIT"));
        EXPECT_TRUE(run.returned) << c.code;
        EXPECT_EQ(run.value, kScreenExit) << c.code;
        EXPECT_EQ(ErrorBoxLastError(), c.error) << c.code;
    }
}

TEST_F(ConicAnalysisTest, KeysThatLeaveTheRun)
{
    struct Case {
        KeyScript keys;
        int result;
    } cases[] = {
        {KeyScript().Keys("EXIT"), kScreenExit},
        {KeyScript().Keys("AC"), kScreenAc},
        {KeyScript().Keys("SHIFT EXIT"), kScreenQuit},
        {KeyScript().Keys("F6"), kScreenToggle},    // the graph/text key under the menus
        {KeyScript().Control(30039), kScreenToggle},
        {KeyScript().Control(30210), 30210},            // a command goes back to the graph screen
        {KeyScript().Control(30040).Keys("EXIT"), kScreenExit}, // control codes are ignored
        {KeyScript().Control(30100).Keys("EXIT EXIT"), kScreenExit}, // the catalog left
        {KeyScript().Chars("7").Keys("EXIT"), kScreenExit},     // and so are characters
    };
    for (const Case& c : cases) {
        ShellRig::Run run = rig.RunScreen(
            [this] {
                SetCurrentFolder("@CONICS");
                Draw(kParabola, kMode1Coord);
                static MenuRecord menu = {{menu_item::None, menu_item::None, menu_item::None, menu_item::None,
                                           menu_item::None, menu_item::Ctl(563, 30039)}};
                MenuSystemReset();
                RegisterMenu(0, &menu);
                PushBaseMenu(0);
                return ConicAnalysisMain(KEY_CTRL_CONIC_FOCUS, &ctx);
            },
            c.keys);
        EXPECT_TRUE(run.returned) << c.result;
        EXPECT_EQ(run.value, c.result);
        MenuSystemReset();
    }
}

// A changed V-Window or setting ends the run with -14; leaving them
// unchanged goes on.
TEST_F(ConicAnalysisTest, WindowAndSetupChangesEndTheRun)
{
    ShellRig::Run run = Run(kParabola, KEY_CTRL_CONIC_FOCUS, KeyScript().Control(30030).Keys("EXIT EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, kScreenExit);
    run = Run(kParabola, KEY_CTRL_CONIC_FOCUS, KeyScript().Control(30030).Keys("1 EXE EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, kScreenChanged);
    run = Run(kParabola, KEY_CTRL_CONIC_FOCUS, KeyScript().Control(30037).Keys("EXIT EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, kScreenExit);
    const int funcType = SetupGet(SETUP_FUNC_TYPE);
    run = Run(kParabola, KEY_CTRL_CONIC_FOCUS, KeyScript().Control(30037).Keys("F2 EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, kScreenChanged);
    SetupSet(SETUP_FUNC_TYPE, funcType);
}

// The two asymptotes of each hyperbola through the centre, in the Sketch
// Line style; the pointer hidden.
TEST_F(ConicAnalysisTest, AsymptotesOfBothHyperbolas)
{
    struct Case {
        const Conic* conic;
        const char* golden;
    } cases[] = {
        {&kHyperbola, "conic_asymptotes_8"},
        {&kUpright, "conic_asymptotes_9"},
    };
    for (const Case& c : cases) {
        const ShellRig::Run run = Run(*c.conic, KEY_CTRL_CONIC_ASYMPTOTES, KeyScript(), 0);
        EXPECT_FALSE(run.returned) << c.golden;
        EXPECT_EQ(GraphCursorShown(), 0);
        EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/graph/golden", c.golden));
    }
    // Y = X/2 and Y = -X/2 pass through (4, 2) and (-4, 2).
    Run(kHyperbola, KEY_CTRL_CONIC_ASYMPTOTES, KeyScript(), 0);
    for (const char* x : {"4", "-4"}) {
        oneside_bcd wx = Num(x);
        oneside_bcd wy = Num("2");
        int column = 0;
        int row = 0;
        ASSERT_EQ(WindowToPixelX(&wx, &column, &ctx.window, 0), 0u);
        ASSERT_EQ(WindowToPixelY(&wy, &row, &ctx.window), 0u);
        EXPECT_EQ(GetPixel(column, row), 1) << x;
    }
}

// The "Store In List Memory" menu on top when a key comes back ends the run
// with -6.
TEST_F(ConicAnalysisTest, TheListStoreMenuOnTopEndsTheRun)
{
    static MenuRecord store{};
    store.items[0] = {635, MENU_ACTION_CONTROL, 1};
    const ShellRig::Run run = rig.RunScreen(
        [this] {
            SetCurrentFolder("@CONICS");
            Draw(kTwoRoots, kMode1Coord);
            MenuSystemReset();
            RegisterMenu(200, &store);
            PushMenu(200);
            return ConicAnalysisMain(KEY_CTRL_CONIC_X_ICPT, &ctx);
        },
        KeyScript().Keys("RIGHT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, kScreenNothing);
    MenuSystemReset();
}

// Errors leave the kept graph as it was.
TEST_F(ConicAnalysisTest, AnErrorKeepsTheGraph)
{
    ASSERT_EQ(GrpModeSet(7), 0);
    Run(kFlat, KEY_CTRL_CONIC_ECCENTRICITY, KeyScript().Keys("EXIT"));
    Run(kNoRoots, KEY_CTRL_CONIC_X_ICPT, KeyScript().Keys("EXIT"));
    EXPECT_EQ(GrpModeGet(), 7);
}

// A picture recalled during the run: the picture is ORed in and the result
// shown again over it; the asymptotes stay in the planes.
TEST_F(ConicAnalysisTest, APictureRecallShowsTheResultAgain)
{
    const ShellRig::Run run = rig.RunScreen(
        [this] {
            SetCurrentFolder("@CONICS");
            std::uint8_t picture[kGraphPlanesBytes]{};
            picture[10 * 16] = 0xFF;
            if (PictStore(picture, 1) != 0)
                return 99;
            Draw(kParabola, kMode1Coord);
            return ConicAnalysisMain(KEY_CTRL_CONIC_DIRECTRIX, &ctx);
        },
        KeyScript().Control(30261).Keys("1 EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(GetVram()[10 * 16], 0xFF);
    EXPECT_EQ(ReadMiniLine(8), "Y=2.875");
    // The screen shown again lost the label: it is printed with the result.
    EXPECT_NE(ReadMiniLine(7, 24).find("DIRECTRIX"), std::string::npos) << ReadMiniLine(7);

    const ShellRig::Run asymptotes = rig.RunScreen(
        [this] {
            SetCurrentFolder("@CONICS");
            Draw(kHyperbola, 0);
            return ConicAnalysisMain(KEY_CTRL_CONIC_ASYMPTOTES, &ctx);
        },
        KeyScript().Control(30261).Keys("1 EXE"));
    EXPECT_FALSE(asymptotes.returned);
    EXPECT_EQ(GetVram()[10 * 16], 0xFF);
    EXPECT_EQ(ErrorBoxLastError(), 0);
}

} // namespace

} // namespace conic_analysis_test
