// The free pointer of the sketch and zoom commands through the rig: box zoom
// and zoom in end to end, Plot kept across EXIT and resumed by 362, pixel
// change, the circle's centre, the text command and the PLOT points outside
// the wide pixel range.
#include "GraphTestSupport.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/Sketch.h"
#include "calcsys/graph/ZoomWindow.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/ScreenResults.h"
#include "tests/support/ShellRig.h"

#include <cstring>
#include <string>

namespace sketch_pointer_test {

namespace {

// Joins n copies of one key name with single spaces and none at either end, so Keys("LEFT", 3)
// gives "LEFT LEFT LEFT". Callers put their own spaces around the result.
std::string Keys(const char* key, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::string(i ? " " : "") + key;
    return out;
}

// Each test runs one or more commands through Loop and then looks at what they left: the plane
// bytes in kept, the stored Plot points, the stored View Window, or the value the command
// returned. The pointer starts at column 64, row 32, and the expected pixels are counted from
// there, with rows growing downwards.
class SketchPointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        ASSERT_EQ(VWinSetInit(1), 0);
        SetCurrentFolder("@GRAPH");
    }
    // Runs one command on a newly built context, so that only stored items and, when keepPlanes is
    // set, the picture in kept pass from one call to the next. The context is built inside the
    // lambda, that is, while the rig is running the screen.
    ShellRig::Run Loop(int code, const std::string& keys, bool zoom = false)
    {
        return rig.RunScreen(
            [=, this] {
                ctx = GraphContext{};
                ctx.table = table;
                LoadGraphSettings(&ctx);
                ctx.sketchPen = kPenNormal;
                LoadViewWindow(&ctx, 1);
                // With keepPlanes the command draws on the bytes in kept, which a test may have
                // cleared or filled itself. Otherwise the planes are prepared afresh and whatever
                // kept held is replaced after the command.
                if (keepPlanes)
                    std::memcpy(ctx.planes, kept, sizeof kept);
                else
                    PrepareGraphPlanes(&ctx);
                const int r = zoom ? ZoomCommand(code, &ctx) : SketchCommand(code, &ctx);
                // Copied only once the command has returned, so kept then shows its final picture
                // and can feed the next Loop.
                std::memcpy(kept, ctx.planes, sizeof kept);
                return r;
            },
            KeyScript().Keys(keys));
    }
    // Leaves exactly two Plot points, x1,y1 pushed first. Each point is two 32-bit integers packed
    // into eight bytes, x before y. A failed ASSERT leaves only this helper, and the calling test
    // goes on.
    static void SetPlot(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        PlotDelete();
        std::uint8_t b[8];
        const std::int32_t a[2] = {x1, y1};
        std::memcpy(b, a, 8);
        ASSERT_EQ(PlotPush(b), 0);
        const std::int32_t c[2] = {x2, y2};
        std::memcpy(b, c, 8);
        ASSERT_EQ(PlotPush(b), 0);
    }
    // Decodes the first eight bytes that PlotGet delivers as x and y. When it returns 0, the pair
    // -100,-100 stands for no point, which cannot be mistaken for a pixel on the screen.
    static std::pair<int, int> PlotCurrent()
    {
        std::uint8_t b[16] = {};
        if (PlotGet(b) == 0)
            return {-100, -100};
        std::int32_t v[2];
        std::memcpy(v, b, 8);
        return {v[0], v[1]};
    }
    std::string Window() const
    {
        ViewWindow w{};
        VWinGet(&w);
        return Shown(w.xmin) + " " + Shown(w.xmax) + " " + Shown(w.ymin) + " " + Shown(w.ymax);
    }
    // Converts a pixel through ctx.window, not through the stored window. After a zoom the
    // expected values therefore depend on ctx still holding the window the command started with.
    std::string At(int column, int row) const
    {
        oneside_bcd x{};
        oneside_bcd y{};
        PixelToWindowX(&x, column, &ctx.window, 0);
        PixelToWindowY(&y, row, &ctx.window);
        return Shown(x) + " " + Shown(y);
    }

    ShellRig rig;
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    std::uint8_t kept[kGraphPlanesBytes]{};
    bool keepPlanes = false;
};

TEST_F(SketchPointerTest, ABoxZoomTakesTheOrderedCornersAsTheNewWindow)
{
    // The first EXE fixes a corner at 64,32. Ten LEFT and six DOWN put the other at 54,38, so the
    // corners arrive in right-to-left order and must be sorted: column 54 gives xmin, and row 38,
    // the lower one, gives ymin.
    const ShellRig::Run run =
        Loop(30200, "EXE " + Keys("LEFT", 10) + " " + Keys("DOWN", 6) + " EXE", true);
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_EQ(Shown(w.xmin) + " " + Shown(w.ymin), At(54, 38));
    EXPECT_EQ(Shown(w.xmax) + " " + Shown(w.ymax), At(64, 32));
}

TEST_F(SketchPointerTest, ABoxWithCornersOnOneLineIsIgnored)
{
    const std::string before = Window();
    // Both corners lie on row 32, so the box has no height. The second EXE does not end the
    // command, which is why the keys go on to EXIT.
    const ShellRig::Run run = Loop(30200, "EXE " + Keys("LEFT", 10) + " EXE EXIT", true);
    EXPECT_EQ(run.value, kScreenExit);
    EXPECT_EQ(Window(), before);
}

TEST_F(SketchPointerTest, ZoomInCentresOnTheChosenPoint)
{
    // Twelve steps right of column 64 is column 76, the point the new window must be centred on.
    const ShellRig::Run run = Loop(30202, Keys("RIGHT", 12) + " EXE", true);
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    oneside_bcd centre{};
    DecAdd(&w.xmin, &w.xmax, &centre);
    oneside_bcd two = Num("2");
    DecDivide(&centre, &two, &centre);
    RealCleanNoise(&centre, &centre);
    // At returns x and y in one string. Cutting it to the length of the centre's text leaves the x
    // part for the comparison.
    EXPECT_EQ(Shown(centre), At(76, 32).substr(0, Shown(centre).size()));
}

TEST_F(SketchPointerTest, APlotLeftWithExitIsResumedBy362)
{
    PlotDelete();
    // Two steps reach column 66, where EXE plots. The third step moves to 67 without plotting, so
    // the stored point and the plotted pixel differ.
    const ShellRig::Run plot = Loop(KEY_CTRL_SKETCH_PLOT, "RIGHT RIGHT EXE RIGHT EXIT");
    EXPECT_EQ(plot.value, kScreenExit);
    EXPECT_EQ(PlotCurrent(), std::make_pair(67, 32)) << "EXIT keeps the pointer's point";
    keepPlanes = true;
    EXPECT_TRUE(TestPlanePixel(kept, 66, 32)) << "EXE plotted the point";
    // UP starts from the stored 67,32 and gives 67,31. Starting from the centre again would give
    // 64,31.
    const ShellRig::Run resume = Loop(kSketchResumePlot, "UP EXE");
    EXPECT_EQ(resume.value, kScreenExe);
    EXPECT_EQ(PlotCurrent(), std::make_pair(67, 31));
}

TEST_F(SketchPointerTest, PixelChangeClearsAPixelOfTheSecondPlane)
{
    keepPlanes = true;
    std::memset(kept, 0, sizeof kept);
    // A row takes 16 bytes for 128 columns, so row 32 begins at byte 512. Byte 8 of that row holds
    // columns 64 to 71, with the leftmost in the top bit. The plane size added in front selects
    // the second plane.
    kept[kGraphPlaneBytes + 32 * 16 + 8] = 0x80; // column 64, row 32
    // The pixel is set in the second plane alone and must count as set. A change that looked only
    // at the first plane would switch it on instead of clearing it.
    Loop(KEY_CTRL_SKETCH_PIXEL_CHANGE, "EXE EXIT");
    EXPECT_FALSE(TestPlanePixel(kept, 64, 32));
    Loop(KEY_CTRL_SKETCH_PIXEL_CHANGE, "EXE EXIT");
    EXPECT_TRUE(TestPlanePixel(kept, 64, 32));
    Loop(KEY_CTRL_SKETCH_PIXEL_OFF, "EXE EXIT");
    EXPECT_FALSE(TestPlanePixel(kept, 64, 32));
}

TEST_F(SketchPointerTest, ACircleThroughItsOwnCentreSetsOnlyThatPixel)
{
    keepPlanes = true;
    std::memset(kept, 0, sizeof kept);
    // Centre and rim are the same point, so the radius is 0 and the circle shrinks to one pixel.
    Loop(KEY_CTRL_SKETCH_CIRCLE, "EXE EXE EXIT");
    int set = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            set += TestPlanePixel(kept, x, y);
    EXPECT_EQ(set, 1);
    EXPECT_TRUE(TestPlanePixel(kept, 64, 32));
    Loop(KEY_CTRL_SKETCH_CIRCLE, "EXE " + Keys("RIGHT", 5) + " EXE EXIT");
    // A radius of 5 puts the rim at columns 69 and 59. One column nearer the centre is accepted
    // too, which leaves room for rounding.
    EXPECT_TRUE(TestPlanePixel(kept, 69, 32) || TestPlanePixel(kept, 68, 32));
    EXPECT_TRUE(TestPlanePixel(kept, 59, 32) || TestPlanePixel(kept, 60, 32));
}

TEST_F(SketchPointerTest, VerticalAndHorizontalLinesAndTheLineBetweenTwoPoints)
{
    keepPlanes = true;
    std::memset(kept, 0, sizeof kept);
    Loop(KEY_CTRL_SKETCH_VERTICAL, "UP RIGHT EXE EXIT");
    EXPECT_TRUE(TestPlanePixel(kept, 65, 1));
    EXPECT_TRUE(TestPlanePixel(kept, 65, 63));
    // The line runs from column 64 to 68 on row 32. Column 66 is checked because column 65 is
    // already set by the vertical line kept from the first command.
    Loop(KEY_CTRL_SKETCH_LINE, "EXE " + Keys("RIGHT", 4) + " EXE EXIT");
    EXPECT_TRUE(TestPlanePixel(kept, 66, 32));
}

TEST_F(SketchPointerTest, ThePenDrawsWhileDownAndAcEndsItWithoutATableKey)
{
    keepPlanes = true;
    std::memset(kept, 0, sizeof kept);
    // The first EXE lowers the pen at column 64 and three steps draw up to 67. The second EXE
    // lifts it, so the last two steps reach 69 without leaving a mark.
    const ShellRig::Run pen = Loop(KEY_CTRL_SKETCH_PEN, "EXE " + Keys("RIGHT", 3) + " EXE " + Keys("RIGHT", 2) + " AC");
    EXPECT_EQ(pen.value, kScreenNothing);
    for (int x = 64; x <= 67; ++x)
        EXPECT_TRUE(TestPlanePixel(kept, x, 32)) << x;
    EXPECT_FALSE(TestPlanePixel(kept, 68, 32)) << "lifted";
    EXPECT_FALSE(TestPlanePixel(kept, 69, 32));
    const ShellRig::Run on = Loop(KEY_CTRL_SKETCH_PIXEL_ON, "EXE AC");
    EXPECT_EQ(on.value, 31062) << "AC elsewhere asks for the kept screen";
}

TEST_F(SketchPointerTest, PlotPointsOutsideTheWidePixelRangeCountAsMissing)
{
    // Only the second point is out of range, which leaves a single usable point and no line to
    // draw.
    SetPlot(10, 10, 100000, 5);
    const ShellRig::Run line = Loop(KEY_CTRL_SKETCH_PLOT_LINE, "EXIT");
    EXPECT_EQ(line.value, kScreenNothing) << "nothing to join";
    EXPECT_EQ(ErrorBoxCount(), 0);
    SetPlot(10, 10, -5000000, 7);
    Loop(kSketchResumePlot, "EXE");
    EXPECT_EQ(PlotCurrent(), std::make_pair(64, 32)) << "resumed at the centre";
    // Both points are now in range on row 10, so column 15 lies midway on the joining line.
    SetPlot(10, 10, 20, 10);
    keepPlanes = true;
    std::memset(kept, 0, sizeof kept);
    Loop(KEY_CTRL_SKETCH_PLOT_LINE, "EXIT");
    EXPECT_TRUE(TestPlanePixel(kept, 15, 10)) << "two kept points are joined";
}

TEST_F(SketchPointerTest, TypedCharactersAreWrittenAtThePointerInTheTextCommand)
{
    keepPlanes = true;
    std::memset(kept, 0, sizeof kept);
    Loop(KEY_CTRL_SKETCH_TEXT, "1 EXIT");
    // One set pixel in the block of 4 columns by 6 rows at the pointer is enough, so the test does
    // not depend on the shape of the character.
    bool any = false;
    for (int y = 32; y < 38; ++y)
        for (int x = 64; x < 68; ++x)
            any = any || TestPlanePixel(kept, x, y);
    EXPECT_TRUE(any);
    // Cleared again because the character from the text command would otherwise make the next
    // check fail.
    std::memset(kept, 0, sizeof kept);
    Loop(KEY_CTRL_SKETCH_PLOT, "1 EXIT");
    for (int y = 32; y < 38; ++y)
        for (int x = 64; x < 68; ++x)
            EXPECT_FALSE(TestPlanePixel(kept, x, y)) << "other commands ignore characters";
}

} // namespace

} // namespace sketch_pointer_test
