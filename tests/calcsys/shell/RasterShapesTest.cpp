// Raster primitives and shape drawing, checked pixel by pixel.
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/Shapes.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace raster_shapes_test {

namespace {

using Point = std::pair<int, int>;
using Points = std::set<Point>;

// Reads the whole buffer back through GetPixel, so comparing the result with an expected set
// catches stray pixels as well as missing ones.
Points SetPixels()
{
    Points on;
    for (int y = 0; y < kVramHeight; ++y) {
        for (int x = 0; x < kVramWidth; ++x) {
            if (GetPixel(x, y) != 0)
                on.insert({x, y});
        }
    }
    return on;
}

Points Row(int y, std::initializer_list<int> xs)
{
    Points p;
    for (int x : xs)
        p.insert({x, y});
    return p;
}

// Both ends are included: Span(10, 0, 5) holds six points. With x1 greater than x2 the set is
// empty.
Points Span(int y, int x1, int x2)
{
    Points p;
    for (int x = x1; x <= x2; ++x)
        p.insert({x, y});
    return p;
}

// Fills the record by position, so the order here must match the fields of ShapeRecord. With a = 2
// and b = 1 the dashed kind draws two pixels and skips one, while the gap kind skips one and draws
// two.
ShapeRecord Shape(std::uint8_t kind, int x1, int y1, int x2, int y2, std::uint8_t style = SHAPE_STYLE_ON,
                  std::uint8_t combine = SHAPE_COMBINE_WRITE, int a = 0, int b = 0)
{
    return {x1, y1, x2, y2, 2, kind, style, combine, a, b};
}

// Takes the record by value so that a temporary from Shape() can be passed where DrawShapeOnScreen
// needs an address.
void Draw(ShapeRecord s)
{
    DrawShapeOnScreen(&s);
}

class RasterTest : public ::testing::Test {
protected:
    ShellRig rig;
};

TEST_F(RasterTest, DrawingsSetExactlyTheirPixels)
{
    // Each expected set describes the entire screen after the drawing. In the checker case y is 1,
    // so x + y is even at the odd columns 1, 3, 5 and 7. A circle of radius 1 consists of its four
    // axis points alone, and since XOR flips each of them an even number of times, nothing
    // remains.
    const struct {
        const char* what;
        std::function<void()> draw;
        Points expected;
    } cases[] = {
        {"shallow line", [] { DrawLine(0, 0, 3, 1); }, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"steep line upwards", [] { DrawLine(1, 3, 0, 0); }, {{1, 3}, {1, 2}, {0, 1}, {0, 0}}},
        {"one-point line", [] { DrawLine(5, 5, 5, 5); }, {{5, 5}}},
        {"line clipped at the left edge", [] { DrawLine(-5, 10, 5, 10); }, Span(10, 0, 5)},
        {"dashes draw a of every a + b", [] { Draw(Shape(SHAPE_DASHED, 0, 0, 8, 0, 1, 1, 2, 1)); },
         Row(0, {0, 1, 3, 4, 6, 7})},
        {"gaps leave b of every a + b", [] { Draw(Shape(SHAPE_DASHED_GAP, 0, 0, 8, 0, 1, 1, 2, 1)); },
         Row(0, {1, 2, 4, 5, 7, 8})},
        {"dashes without a period draw nothing", [] { Draw(Shape(SHAPE_DASHED, 0, 0, 8, 0, 1, 1, 0, 0)); }, {}},
        {"gaps with a negative period draw nothing", [] { Draw(Shape(SHAPE_DASHED_GAP, 0, 0, 8, 0, 1, 1, 2, -5)); },
         {}},
        {"checker style: on where x + y is even", [] { Draw(Shape(SHAPE_LINE, 0, 1, 7, 1, SHAPE_STYLE_CHECKER)); },
         Row(1, {1, 3, 5, 7})},
        {"point", [] { Draw(Shape(SHAPE_POINT, 127, 63, 0, 0)); }, {{127, 63}}},
        {"point off the screen", [] { Draw(Shape(SHAPE_POINT, 128, 0, 0, 0)); }, {}},
        {"circle of radius 0", [] { Draw(Shape(SHAPE_CIRCLE, 10, 10, 0, 0)); }, {{10, 10}}},
        {"XOR circle cancels its axis points", [] { Draw(Shape(SHAPE_CIRCLE, 10, 10, 1, 0, 1, SHAPE_COMBINE_XOR)); },
         {}},
        {"XOR line drawn twice", [] {
             // The second pass must visit the same pixels as the first, because XOR only turns a
             // pixel off again if it is hit once more.
             Draw(Shape(SHAPE_LINE, 0, 0, 9, 4, 1, SHAPE_COMBINE_XOR));
             Draw(Shape(SHAPE_LINE, 0, 0, 9, 4, 1, SHAPE_COMBINE_XOR));
         }, {}},
        {"erase leaves the rest of a filled row", [] {
             // Both ends of the erased stretch are included: columns 3 to 6 go, and 0 to 2 and 7
             // to 9 stay.
             DrawLine(0, 2, 9, 2);
             EraseLine(3, 2, 6, 2);
         }, Row(2, {0, 1, 2, 7, 8, 9})},
        {"set pixel", [] { SetPixel(9, 1, 1); }, {{9, 1}}},
        {"plot point", [] { PlotPoint(0, 63, 1); }, {{0, 63}}},
    };
    for (const auto& c : cases) {
        // Without this, pixels of the previous case would be counted in this one.
        ClearVram();
        c.draw();
        EXPECT_EQ(SetPixels(), c.expected) << c.what;
    }
}

TEST_F(RasterTest, ABoxHasFullEdgesAndSidesBelowItsTopRow)
{
    Draw(Shape(SHAPE_BOX, 9, 3, 117, 43));
    Points expected = Span(3, 9, 117);
    for (const Point& p : Span(43, 9, 117))
        expected.insert(p);
    // Row 3 already has its corners from the top edge, so the sides start at row 4. The corners at
    // row 43 are inserted twice, which a set ignores.
    for (int y = 4; y <= 43; ++y) {
        expected.insert({9, y});
        expected.insert({117, y});
    }
    EXPECT_EQ(SetPixels(), expected);
}

TEST_F(RasterTest, ACircleLiesOnItsRadiusAndIsSymmetric)
{
    // The ring spans columns 48 to 72 and rows 18 to 42, so nothing is clipped and the symmetry
    // checks hold for every point.
    constexpr int kCx = 60, kCy = 30, kR = 12;
    Draw(Shape(SHAPE_CIRCLE, kCx, kCy, kR, 0));
    const Points on = SetPixels();
    EXPECT_TRUE(on.count({kCx, kCy - kR}) && on.count({kCx, kCy + kR}) && on.count({kCx - kR, kCy}) &&
                on.count({kCx + kR, kCy}));
    for (const auto& [x, y] : on) {
        EXPECT_LT(std::fabs(std::hypot(x - kCx, y - kCy) - kR), 1.0) << x << "," << y;
        // Mirrors the point about the centre in each axis: x = 72 has its partner at 2 * 60 - 72 =
        // 48.
        EXPECT_TRUE(on.count({2 * kCx - x, y}) && on.count({x, 2 * kCy - y})) << x << "," << y;
    }
    // A closed ring: every point has a neighbour on each side.
    for (const auto& [x, y] : on) {
        int neighbours = 0;
        // Looks at the eight surrounding pixels and skips the point itself. The loose end of a
        // broken ring would find only one neighbour.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                neighbours += (dx != 0 || dy != 0) && on.count({x + dx, y + dy}) ? 1 : 0;
        EXPECT_GE(neighbours, 2) << x << "," << y;
    }
}

TEST_F(RasterTest, PixelsOffTheScreenAreLeftOut)
{
    // The pattern has both on and off bits in every byte, so a write to the wrong place can show
    // up in the comparison below.
    std::memset(Vram, 0xA5, sizeof Vram);
    std::uint8_t before[kVramSize];
    std::memcpy(before, Vram, sizeof before);
    for (const Point& p : std::vector<Point>{{-1, 0}, {128, 0}, {0, 64}, {0, -1}, {-9, 70}})
        EXPECT_EQ(SetPixel(p.first, p.second, 1), nullptr) << p.first << "," << p.second;
    // A pixel on the screen returns the address of its byte. This call clears bit 7 of byte 0,
    // which is why the byte is restored before the buffer is compared.
    EXPECT_EQ(SetPixel(0, 0, 0), &Vram[0]);
    Vram[0] = before[0];
    PlotPoint(128, 5, 1);
    EXPECT_EQ(std::memcmp(Vram, before, sizeof before), 0);

    // Inverting over the edge flips only the corner that is on the screen.
    ClearVram();
    // The corners come in reverse order and are clipped to columns 120 to 127 and rows 60 to 63,
    // which leaves 32 pixels.
    InvertArea(135, 70, 120, 60);
    Points corner;
    for (int y = 60; y < 64; ++y)
        for (const Point& p : Span(y, 120, 127))
            corner.insert(p);
    EXPECT_EQ(SetPixels(), corner);

    // Corners far off every side invert exactly the whole screen, at once.
    ClearVram();
    // The distance between these corners does not fit in an int, so clipping has to come before
    // any width is computed or any pixel loop is run.
    InvertArea(INT_MIN, INT_MAX, INT_MAX, INT_MIN);
    EXPECT_EQ(SetPixels().size(), std::size_t(kVramWidth) * kVramHeight);
}

TEST_F(RasterTest, InvertingTwiceRestoresTheScreen)
{
    // The multiplier is odd, so the byte values repeat only after 256 bytes and neighbouring rows
    // differ.
    for (int i = 0; i < kVramSize; ++i)
        Vram[i] = static_cast<std::uint8_t>(i * 37);
    std::uint8_t before[kVramSize];
    std::memcpy(before, Vram, sizeof before);
    InvertArea(3, 5, 70, 40);
    // Proves that the first call changed something; otherwise two calls without effect would pass
    // as well.
    EXPECT_NE(std::memcmp(Vram, before, sizeof before), 0);
    // The same rectangle with its corners swapped, so the restore also depends on the corners
    // being put in order.
    InvertArea(70, 40, 3, 5);
    EXPECT_EQ(std::memcmp(Vram, before, sizeof before), 0);
}

TEST_F(RasterTest, FillsOrderTheirCornersAndLeaveOversizedRectanglesAlone)
{
    const AreaRecord ordered{3, 2, 20, 9, AREA_SET};
    FillArea(&ordered);
    const Points filled = SetPixels();
    // Corners are inclusive: columns 3 to 20 make 18 and rows 2 to 9 make 8.
    EXPECT_EQ(filled.size(), 18u * 8u);
    ClearVram();
    const AreaRecord reversed{20, 9, 3, 2, AREA_SET};
    FillArea(&reversed);
    EXPECT_EQ(SetPixels(), filled);

    ClearVram();
    // Unlike InvertArea, a fill is not clipped: one coordinate just outside 0 to 127 or 0 to 63
    // makes it draw nothing.
    for (const AreaRecord& tooBig : {AreaRecord{0, 0, 128, 10, AREA_SET}, AreaRecord{0, 0, 10, 64, AREA_SET},
                                     AreaRecord{-1, 0, 10, 10, AREA_SET}}) {
        FillArea(&tooBig);
        EXPECT_TRUE(SetPixels().empty());
    }
    // Clear and invert keep the pixels outside the rectangle.
    std::memset(Vram, 0xFF, sizeof Vram);
    // Row 1 starts at byte 16. Columns 5 to 7 are the low three bits there (0xFF becomes 0xF8),
    // and columns 8 to 12 are the high five bits of byte 17 (0x07 is left).
    const ScreenRect rect{5, 1, 12, 1};
    ClearArea(&rect);
    EXPECT_EQ(Vram[16], 0xF8);
    EXPECT_EQ(Vram[17], 0x07);
    const AreaRecord invert{0, 2, 3, 2, AREA_INVERT};
    FillArea(&invert);
    EXPECT_EQ(Vram[32], 0x0F);
}

TEST_F(RasterTest, HalftoneAndsAlternatingCheckerRows)
{
    // The halftone is ANDed into the buffer, so a full screen makes the pattern itself visible:
    // 0xAA on even rows, 0x55 on odd ones. Row 4 lies below the area and must stay full.
    std::memset(Vram, 0xFF, sizeof Vram);
    const AreaRecord area{0, 0, 127, 3, AREA_HALFTONE};
    FillArea(&area);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(Vram[y * 16 + 5], y % 2 == 0 ? 0xAA : 0x55) << y;
    EXPECT_EQ(Vram[4 * 16], 0xFF);
}

TEST_F(RasterTest, AFillOnTheDisplayLeavesTheBufferAlone)
{
    const AreaRecord area{0, 0, 15, 3, AREA_SET};
    // GetPixel reads the buffer, so a fill sent to the display alone leaves it empty. The second
    // target also writes the buffer, giving 16 * 4 = 64 pixels.
    FillRectArea(&area, SCREEN_TARGET_DISPLAY);
    EXPECT_TRUE(SetPixels().empty());
    FillRectArea(&area, SCREEN_TARGET_BOTH);
    EXPECT_EQ(SetPixels().size(), 64u);
}

TEST_F(RasterTest, AreaCopiesComeBackThroughABitmapPut)
{
    for (int i = 0; i < kVramSize; ++i)
        Vram[i] = static_cast<std::uint8_t>(i * 91 + 7);
    std::uint8_t before[kVramSize];
    std::memcpy(before, Vram, sizeof before);
    // A one-pixel column: one byte a row, the pixel in bit 7.
    const ScreenRect column{13, 4, 13, 20};
    // Rows 4 to 20 inclusive make 17 rows of one byte.
    std::uint8_t bits[17];
    SaveArea(&column, bits);
    for (int y = 4; y <= 20; ++y)
        EXPECT_EQ((bits[y - 4] & 0x80) != 0, GetPixel(13, y) != 0) << y;
    // A rectangle off byte boundaries, cleared and put back.
    const ScreenRect rect{5, 30, 122, 63};
    // Columns 5 to 122 are 118 pixels, rounded up to 15 bytes a row, and rows 30 to 63 make 34
    // rows.
    std::vector<std::uint8_t> area(15 * 34);
    SaveArea(&rect, area.data());
    ClearArea(&rect);
    // A bitmap record takes a width and height, where the rectangle it was saved from takes its
    // far corner.
    const BitmapRecord back{5, 30, 118, 34, area.data(), 1, 1};
    DrawBitmap(&back);
    // Compares the whole screen, so the pixels beside the rectangle, which share bytes with it,
    // must survive too.
    EXPECT_EQ(std::memcmp(Vram, before, sizeof before), 0);
    ClearArea(&column);
    const BitmapRecord columnBack{13, 4, 1, 17, bits, 1, 1};
    DrawBitmap(&columnBack);
    EXPECT_EQ(std::memcmp(Vram, before, sizeof before), 0);
    // Nothing is copied for a rectangle past the screen or an unknown source.
    std::uint8_t untouched[4] = {1, 2, 3, 4};
    // Column 128 is one past the last, and the copy is refused as a whole instead of being cut at
    // the edge.
    const ScreenRect outside{120, 0, 128, 0};
    GetAreaBitmap(&outside, untouched, 0);
    GetAreaBitmap(&column, untouched, 2);
    EXPECT_EQ(untouched[0], 1);
}

TEST_F(RasterTest, ClearVramAndPixelMasks)
{
    std::memset(Vram, 0xFF, sizeof Vram);
    EXPECT_EQ(ClearVram(), 0);
    EXPECT_TRUE(SetPixels().empty());
    // Filled again so that ClearDisplay has something to clear; the buffer was already empty after
    // ClearVram.
    std::memset(Vram, 0xFF, sizeof Vram);
    ClearDisplay();
    EXPECT_TRUE(SetPixels().empty());
    // The leftmost pixel of a byte is its highest bit: 13 is bit position 5 from the left, so 0x80
    // >> 5 = 0x04.
    EXPECT_EQ(PixelMask(0), 0x80);
    EXPECT_EQ(PixelMask(13), 0x04);
    EXPECT_EQ(PixelMask(127), 0x01);
}

} // namespace

}  // namespace raster_shapes_test
