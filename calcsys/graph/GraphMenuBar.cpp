/*
 * Saves and restores the bottom eight pixel rows, where the function-key bar lies, redraws the bar
 * when a menu other than the base menu is on top, and recognises the list store menu by its first
 * icon.
 */
#include "calcsys/graph/GraphMenuBar.h"

#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/ScreenBuffer.h"

namespace graph_menu_bar {

constexpr int kBarTop = 56;
constexpr int kBarRows = 8;
constexpr int kScreenWidth = 128;
constexpr int kShiftFirst = 192;
constexpr int kShiftLast = 212;
constexpr std::int16_t kListStoreIcon = 635;

} // namespace graph_menu_bar

void SaveMenuBarArea(std::uint8_t* buffer)
{
    using namespace graph_menu_bar;
    // The corners are inclusive, 127 and 63, while the bitmap record below takes width and height.
    const ScreenRect rect{0, kBarTop, kScreenWidth - 1, kBarTop + kBarRows - 1};
    SaveArea(&rect, buffer);
}

void RestoreMenuBarArea(const std::uint8_t* buffer)
{
    using namespace graph_menu_bar;
    const BitmapRecord bitmap{0, kBarTop, kScreenWidth, kBarRows, buffer, 0, 0};
    DrawBitmap(&bitmap);
}

void RedrawMenuBarIfChanged()
{
    const int top = TopMenu();
    if (top >= 0 && top != GetBaseMenu())
        DrawMenuBar();
}

bool IsListStoreMenuShown()
{
    using namespace graph_menu_bar;
    const int top = TopMenu();
    if (top < kShiftFirst || top > kShiftLast)
        return false;
    MenuRecord record{};
    GetMenuRecord(top, &record);
    const std::int16_t icon = record.items[0].icon;
    // The icon may also be held as its complement, ~635 = -636, and still counts.
    return icon == kListStoreIcon || icon == static_cast<std::int16_t>(~kListStoreIcon);
}
