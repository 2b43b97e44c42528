// Whole drawings from the graph function items to the screen, through the
// path the graph screen takes (settings, function table, V-Window, planes,
// drawing, the planes shown), compared with golden pictures; and the
// picture memory popup on the planes.
#include "GraphTestSupport.h"

#include "calcsys/shell/KeyCodes.h"
#include "tests/support/ShellRig.h"

#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/ScreenBuffer.h"

#include <cstring>

namespace graph_picture_test {

namespace {

constexpr std::uint8_t kGraphSelected = 0x80;

class GraphPictures : public GraphTest {
protected:
    GraphContext ctx{};
    GraphFunctionEntry table[kGraphTableBuffer]{};

    void Function(int n, std::uint16_t type, const char* text)
    {
        const std::uint8_t header[4] = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(type >> 8),
                                        kGraphSelected, kPenNormal};
        const EvalText t = Tokens(text);
        ASSERT_EQ(GraphFuncStore(n, header, t.data()), 0);
    }
    // The graph screen's path; the arrangement bits are set between the
    // settings and the window.
    int Draw(std::uint8_t arrangement = 0)
    {
        ctx.table = table;
        LoadGraphSettings(&ctx);
        ctx.arrangement = arrangement;
        LoadGraphFunctionTable(&ctx, kPurposeGraph);
        if (const int r = LoadViewWindow(&ctx, 1); r != 0)
            return r;
        if (const int r = PrepareGraphPlanes(&ctx); r != 0)
            return r;
        const int r = DrawGraphs(&ctx);
        ShowGraphPlanes(&ctx, 0);
        return r;
    }
    static ::testing::AssertionResult Golden(const char* name)
    {
        return MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/graph/golden", name);
    }
};

TEST_F(GraphPictures, SineInRadiansWithAxes)
{
    SetupSet(SETUP_ANGLE, 1);
    Function(1, kFuncTypeY, "\x81X");
    ASSERT_EQ(Draw(), 0);
    EXPECT_TRUE(Golden("graph_sine"));
}

TEST_F(GraphPictures, HalfASquareWithTheGrid)
{
    SetupSet(28, 0); // Grid On
    Function(2, kFuncTypeY, "X\x8B/2");
    ASSERT_EQ(Draw(), 0);
    EXPECT_TRUE(Golden("graph_square_grid"));
}

TEST_F(GraphPictures, TheInequalityPairShadesItsCommonRegion)
{
    Function(1, kFuncTypeYGreater, "X");
    Function(2, kFuncTypeYLess, "~X");
    ASSERT_EQ(Draw(), 0);
    EXPECT_TRUE(Golden("graph_inequalities"));
}

TEST_F(GraphPictures, AParametricCircleWithItsOwnTRange)
{
    SetupSet(SETUP_ANGLE, 0); // degrees
    ViewWindow v{};
    ASSERT_EQ(VWinSetInit(1), 0);
    ASSERT_EQ(VWinGet(&v), 0);
    v.tmin = Num("0");
    v.tmax = Num("90");
    v.tpitch = Num("5");
    ASSERT_EQ(VWinSet(&v), 0);
    Function(1, kFuncTypeParam, "2\x82T\xF6" "2\x81T,[0,360]");
    ASSERT_EQ(Draw(), 0);
    EXPECT_TRUE(Golden("graph_circle"));
}

TEST_F(GraphPictures, AGraphOnTheRightHalfOfADualScreen)
{
    Function(1, kFuncTypeY, "X\x8B");
    ASSERT_EQ(Draw(kArrHalf | kArrRightHalf), 0);
    EXPECT_TRUE(Golden("graph_right_half"));
}

TEST_F(GraphPictures, PictureMemoryStoresAndOrsThePlanesBack)
{
    ShellRig rig; // one rig for both popups: a rig starts on a fresh main memory
    Function(1, kFuncTypeY, "X");
    ASSERT_EQ(Draw(), 0);
    const std::vector<std::uint8_t> drawn(ctx.planes, ctx.planes + kGraphPlanesBytes);
    auto run = rig.RunScreen([this] { return PictStoreRecall(KEY_CTRL_PICT_STORE, &ctx); },
                             KeyScript().Keys("2 5 EXE EXIT 1 EXE"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(ErrorBoxLastError(), 8); // 25 is no picture number: asked again
    ASSERT_NE(PictGetPointer(1), nullptr);

    std::memset(ctx.planes, 0, sizeof ctx.planes);
    ctx.planes[0] = 0x01; // recall ORs the picture in
    run = rig.RunScreen([this] { return PictStoreRecall(0, &ctx); }, KeyScript().Keys("1 EXE"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    std::vector<std::uint8_t> expected = drawn;
    expected[0] |= 0x01;
    EXPECT_EQ(std::vector<std::uint8_t>(ctx.planes, ctx.planes + kGraphPlanesBytes), expected);

    run = rig.RunScreen([this] { return PictStoreRecall(0, &ctx); }, KeyScript().Keys("EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);

    ctx.arrangement = kArrHalf;
    EXPECT_EQ(PictStoreRecall(KEY_CTRL_PICT_STORE, &ctx), -6);
}

} // namespace

}  // namespace graph_picture_test
