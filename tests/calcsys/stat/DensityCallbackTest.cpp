// The standard normal density as the callback of a drawn area graph: one
// callback entry of type 0x1140 (a Y= area left of its bound) with both
// bounds 1, drawn on the INIT window.
#include "../graph/GraphTestSupport.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/memory/GraphTypes.h"
#include "calcsys/stat/DensityCallbacks.h"

namespace density_callback_test {

namespace {

class DensityCallback : public GraphTest {
protected:
    GraphContext ctx{};
    GraphFunctionEntry table[kGraphTableBuffer]{};

    void SetUp() override
    {
        GraphTest::SetUp();
        ctx.table = table;
        LoadGraphSettings(&ctx);
        ASSERT_EQ(LoadViewWindow(&ctx, 1), 0);
        ctx.arrangement |= kArrNoScreen;
    }
    bool Set(int plane, const char* x, const char* y) const
    {
        const oneside_bcd vx = Num(x), vy = Num(y);
        int column = 0, row = 0;
        WindowToPixelX(&vx, &column, &ctx.window, ctx.arrangement);
        WindowToPixelY(&vy, &row, &ctx.window);
        const std::uint8_t* p = ctx.planes + plane * kGraphPlaneBytes;
        auto at = [p](int c, int r) { return (p[r * 16 + c / 8] & (0x80 >> (c % 8))) != 0; };
        return at(column, row) || at(column + 1, row);
    }
    // Any pixel of plane 1 in the column of x between the rows of y0 and y1.
    bool CurveBetween(const char* x, const char* y0, const char* y1) const
    {
        const oneside_bcd vx = Num(x), lo = Num(y0), hi = Num(y1);
        int column = 0, top = 0, bottom = 0;
        WindowToPixelX(&vx, &column, &ctx.window, ctx.arrangement);
        WindowToPixelY(&hi, &top, &ctx.window);
        WindowToPixelY(&lo, &bottom, &ctx.window);
        for (int r = top; r <= bottom; ++r)
            if (ctx.planes[r * 16 + column / 8] & (0x80 >> (column % 8))) return true;
        return false;
    }
};

TEST_F(DensityCallback, TheBellCurveIsDrawnAndShadedLeftOfItsBound)
{
    const oneside_bcd bounds[2] = {Num("1"), Num("1")};
    table[0].function = StdNormalDensity;
    table[0].bounds = bounds;
    table[0].type = 0x1140;
    table[0].style = kPenNormal;
    table[0].number = 1;
    ASSERT_EQ(DrawGraphs(&ctx), 0);
    EXPECT_TRUE(CurveBetween("0", "0.3", "0.5"));   // the top near 0.399
    EXPECT_TRUE(CurveBetween("2", "0", "0.15"));    // 0.054 at 2
    EXPECT_FALSE(CurveBetween("0", "0.6", "3"));
    EXPECT_TRUE(Set(1, "-1", "0.1"));
    EXPECT_TRUE(Set(1, "0.5", "0.1"));
    EXPECT_FALSE(Set(1, "2", "0.03"));
    EXPECT_FALSE(Set(1, "3", "0.01"));
}

} // namespace

} // namespace density_callback_test
