// The conic analysis run through the rig: the shown result of each kind,
// the solution index stepping and its wrap, the error boxes, the lines drawn
// on the planes, the read-outs with Coord off, and the keys that end the run.
#include "GraphTestSupport.h"

#include "calcsys/graph/ConicAnalysis.h"
#include "calcsys/graph/ConicValues.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "tests/support/ShellRig.h"

#include <map>

namespace conic_analysis_test {

namespace {

constexpr int kMaError = 3;
constexpr int kNotFound = 21;

class ConicAnalysisTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        ErrorBoxResetRecord();
        ASSERT_EQ(VWinSetInit(1), 0);
    }

    void Letters(const std::map<char, const char*>& values)
    {
        for (const auto& [letter, text] : values) {
            complex_bcd v{};
            v.re = Num(text);
            AlphaSet(static_cast<unsigned char>(letter), &v);
        }
    }

    static std::string LetterShown(char letter)
    {
        complex_bcd v{};
        AlphaGet(static_cast<unsigned char>(letter), &v);
        return Show(v.re);
    }

    // The run on a context whose first entry is of the conic type; mode1
    // bits added to the loaded ones (Coord 4), or removed with `clear`.
    ShellRig::Run Run(int code, int type, const char* keys, std::uint8_t coord = 0, bool clear = false)
    {
        return rig.RunScreen(
            [=, this] {
                SetCurrentFolder("@CONICS");
                table[0] = GraphFunctionEntry{};
                table[0].number = static_cast<std::uint32_t>(type);
                table[0].style = 1;
                ctx = GraphContext{};
                ctx.table = table;
                LoadGraphSettings(&ctx);
                LoadViewWindow(&ctx, 1);
                ctx.mode1 = static_cast<std::uint8_t>(clear ? (ctx.mode1 & ~kMode1Coord) : (ctx.mode1 | coord));
                ctx.mode0 = static_cast<std::uint8_t>(ctx.mode0 & ~kMode0GraphFunc);
                return ConicAnalysisMain(code, &ctx);
            },
            KeyScript().Keys(keys));
    }

    bool PlanePixel(int x, int y) const
    {
        const int at = y * 16 + x / 8;
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
        return ((ctx.planes[at] | ctx.planes[at + kGraphPlaneBytes]) & bit) != 0;
    }

    ShellRig rig;
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
};

TEST_F(ConicAnalysisTest, FocusDirectrixAndLengthOfAParabola)
{
    Letters({{'A', "2"}, {'H', "1"}, {'K', "3"}});
    ShellRig::Run run = Run(CONIC_FOCUS, 3, "EXIT", kMode1Coord);
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(LetterShown('X'), Show("1"));
    EXPECT_EQ(LetterShown('Y'), Show("3.125"));
    EXPECT_EQ(ErrorBoxLastError(), 0);

    run = Run(CONIC_DIRECTRIX, 3, "EXIT", kMode1Coord);
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(LetterShown('Y'), Show("2.875"));
    const oneside_bcd y = Num("2.875");
    int row = 0;
    ASSERT_EQ(WindowToPixelY(&y, &row, &ctx.window), 0U);
    for (int x : {1, 64, 127})
        EXPECT_TRUE(PlanePixel(x, row)) << x;
    EXPECT_EQ(ReadMiniLine(8), "Y=2.875");

    run = Run(CONIC_LENGTH, 3, "EXIT", 0, true);
    EXPECT_EQ(LetterShown('L'), Show("0.5"));
    EXPECT_EQ(ReadMiniLine(8), "L=0.5");
}

TEST_F(ConicAnalysisTest, InterceptsStepAndWrapWithTheCursorKeys)
{
    Letters({{'A', "1"}, {'B', "0"}, {'C', "-4"}});
    const struct {
        const char* keys;
        const char* x;
    } cases[] = {
        {"EXIT", "-2"}, {"RIGHT EXIT", "2"}, {"RIGHT RIGHT EXIT", "-2"}, {"DOWN EXIT", "2"},
        {"LEFT EXIT", "2"}, {"UP UP EXIT", "-2"},
    };
    for (const auto& c : cases) {
        const ShellRig::Run run = Run(CONIC_X_ICPT, 4, c.keys);
        EXPECT_EQ(run.value, -2) << c.keys;
        EXPECT_EQ(LetterShown('X'), Show(c.x)) << c.keys;
        EXPECT_EQ(LetterShown('Y'), Show("0")) << c.keys;
    }
}

TEST_F(ConicAnalysisTest, EllipseVerticesStepThroughFourPoints)
{
    Letters({{'A', "3"}, {'B', "2"}, {'H', "1"}, {'K', "1"}});
    const char* xs[] = {"4", "1", "-2", "1", "4"};
    const char* ys[] = {"1", "3", "1", "-1", "1"};
    std::string keys = "EXIT";
    for (int i = 0; i < 5; ++i) {
        Run(CONIC_VERTEX, 7, keys.c_str());
        EXPECT_EQ(LetterShown('X'), Show(xs[i])) << keys;
        EXPECT_EQ(LetterShown('Y'), Show(ys[i])) << keys;
        keys = "RIGHT " + keys;
    }
    Letters({{'A', "2"}, {'B', "2"}});
    Run(CONIC_ECCENTRICITY, 7, "EXIT", 0, true);
    EXPECT_EQ(LetterShown('E'), Show("0"));
    EXPECT_EQ(ReadMiniLine(8), "e=0");
}

TEST_F(ConicAnalysisTest, ErrorsShowTheirBoxAndLeaveWithExit)
{
    Letters({{'A', "1"}, {'B', "0"}, {'C', "1"}});
    ShellRig::Run run = Run(CONIC_X_ICPT, 4, "");
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(ErrorBoxLastError(), kNotFound);

    ErrorBoxResetRecord();
    Letters({{'A', "0"}});
    run = Run(CONIC_FOCUS, 3, "");
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(ErrorBoxLastError(), kMaError);
}

TEST_F(ConicAnalysisTest, KeysEndTheRunAsTheTableSays)
{
    Letters({{'A', "1"}, {'H', "0"}, {'K', "0"}});
    const struct {
        const char* keys;
        int value;
    } cases[] = {
        {"AC", -13}, {"SHIFT EXIT", -1}, {"1 EXIT", -2}, {"EXE EXIT", -2},
    };
    for (const auto& c : cases) {
        const ShellRig::Run run = Run(CONIC_VERTEX, 3, c.keys);
        EXPECT_TRUE(run.returned) << c.keys;
        EXPECT_EQ(run.value, c.value) << c.keys;
    }
}

TEST_F(ConicAnalysisTest, AsymptotesAreDrawnThroughTheCentre)
{
    // (X - 1)^2/4 - (Y - 1)^2 = 1: Y = 1 ± (X - 1)/2 crosses x = 3 at y = 2 and 0.
    Letters({{'A', "2"}, {'B', "1"}, {'H', "1"}, {'K', "1"}});
    const ShellRig::Run run = Run(CONIC_ASYMPTOTES, 8, "EXIT");
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(ErrorBoxLastError(), 0);
    for (const char* yText : {"2", "0"}) {
        const oneside_bcd x = Num("3");
        const oneside_bcd y = Num(yText);
        int column = 0;
        int row = 0;
        ASSERT_EQ(WindowToPixelX(&x, &column, &ctx.window, 0), 0U);
        ASSERT_EQ(WindowToPixelY(&y, &row, &ctx.window), 0U);
        EXPECT_TRUE(PlanePixel(column, row) || PlanePixel(column, row - 1) || PlanePixel(column, row + 1)) << yText;
    }
}

} // namespace

} // namespace conic_analysis_test
