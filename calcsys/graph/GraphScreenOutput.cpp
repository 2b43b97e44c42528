/*
 * Puts the finished planes on the display and adds what is not part of them. A refresh reads the
 * arrangement from mode0, shows the planes whole or as one half, then draws the box-zoom frame and
 * the axis letters over them and updates the display. The order matters, since showing the planes
 * later would overwrite the frame and letters. The pixel tests go the other way and read the two
 * planes, either the caller's or the kept screen, without touching the display.
 */
#include "calcsys/graph/GraphScreenOutput.h"

#include "calcsys/graph/FunctionTableScreen.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/shell/TextLine.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/Shapes.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>
#include <initializer_list>

namespace graph_screen_output {

constexpr int kShowHalf = 0x80;
constexpr int kMiniRightColumn = 17;
constexpr int kLetterStyle = 0;

} // namespace graph_screen_output

// The box is kept as right column, lower row, left column, upper row.
void DrawBoxZoomFrame()
{
    std::uint8_t record[kBoxZoomSize];
    if (BoxZoomGet(record) != 0)
        return;
    std::int32_t corner[4];
    // The record is copied out as four 32-bit integers, so its size must be at least 16 bytes.
    std::memcpy(corner, record, sizeof corner);
    const int right = corner[0];
    const int lower = corner[1];
    const int left = corner[2];
    const int upper = corner[3];
    // A record that is no pixel rectangle of the screen is not drawn.
    for (const int x : {right, left})
        if (x < 0 || x > 127)
            return;
    for (const int y : {lower, upper})
        if (y < 0 || y > 63)
            return;
    DrawLine(left, upper, right, upper);
    DrawLine(left, lower, right, lower);
    DrawLine(left, upper, left, lower);
    DrawLine(right, upper, right, lower);
}

namespace graph_screen_output {

void ShowByArrangement(const GraphContext* ctx, int arrangement)
{
    // For a half-width graph the text is cleared and the display updated at once. Finish then
    // updates it again, which is what brings the axis letters to the display.
    if (arrangement == 2 || arrangement == 3) {
        ShowHalfGraphClearText(ctx);
        return;
    }
    ShowGraphPlanes(ctx, 0);
    if (arrangement == 1)
        DrawBoxZoomFrame();
}

void Finish(const GraphContext* ctx, int arrangement)
{
    if (ctx->mode1 & kMode1Label)
        DrawAxisLetters(arrangement);
    DisplayUpdate();
}

} // namespace graph_screen_output

int GraphArrangement(const GraphContext* ctx)
{
    return (ctx->mode0 & kMode0Dual) >> kMode0DualShift;
}

void RefreshGraphScreen(const GraphContext* ctx)
{
    const int arrangement = GraphArrangement(ctx);
    graph_screen_output::ShowByArrangement(ctx, arrangement);
    graph_screen_output::Finish(ctx, arrangement);
}

void RefreshGraphScreenWithTable(GraphContext* ctx)
{
    const int arrangement = GraphArrangement(ctx);
    if (arrangement == 2 || arrangement == 3)
        RedrawFunctionTable(ctx);
    graph_screen_output::ShowByArrangement(ctx, arrangement);
    graph_screen_output::Finish(ctx, arrangement);
}

void ShowHalfGraphClearText(const GraphContext* ctx)
{
    ClearRightMiniText(1);
    ClearRightMiniText(7);
    ClearTextLine(8);
    ShowGraphPlanes(ctx, graph_screen_output::kShowHalf);
    DisplayUpdate();
}

void ClearRightMiniText(int line)
{
    PrintMiniAt(graph_screen_output::kMiniRightColumn, line, "                ", 0);
}

void DrawAxisLetters(int arrangement)
{
    struct Letter {
        int x;
        int y;
        char code;
    };
    constexpr Letter kY{1, 17, 'Y'};
    constexpr Letter kRightY{65, 17, 'Y'};
    constexpr Letter kX{124, 43, 'X'};
    constexpr Letter kMiddleX{60, 43, 'X'};
    auto put = [](const Letter& l) {
        PrintMiniCharAtPixel(l.x, l.y, static_cast<unsigned char>(l.code), graph_screen_output::kLetterStyle);
    };
    put(kY);
    // Each half is 64 pixels wide, so its letters are the full-screen ones moved by 64: the right
    // Y stands at 1 + 64 = 65 and the X of the left half at 124 - 64 = 60.
    switch (arrangement) {
    case 0: put(kX); break;
    case 1:
        put(kRightY);
        put(kX);
        put(kMiddleX);
        break;
    case 2:
    case 3: put(kMiddleX); break;
    default: break;
    }
}

// For x = 10 and y = 2 this tests byte 2 * 16 + 1 = 33 with bit 0x80 >> 2 = 0x20. The coordinates
// are not checked, so callers must keep x within 0 to 127 and y within 0 to 63.
int TestPlanePixel(const std::uint8_t* planes, int x, int y)
{
    const int at = y * 16 + x / 8;
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    return ((planes[at] | planes[kGraphPlaneBytes + at]) & bit) != 0 ? 1 : 0;
}

int TestGraphScreenPixel(int x, int y)
{
    if (GrpModeGet() == 0)
        return -1;
    std::uint8_t planes[kGraphPlanesBytes];
    if (ScreenGet(planes) != 0)
        return -1;
    return TestPlanePixel(planes, x, y);
}
