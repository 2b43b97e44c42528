// The whole screen saved and restored.
#include "calcsys/shell/WholeScreen.h"

#include "calcsys/shell/ScreenBuffer.h"

namespace {
// Saves the screen by its corner pixels, hence width and height minus 1, and draws it back as a
// bitmap, which takes the full width and height.
constexpr ScreenRect kWholeScreen = {0, 0, kVramWidth - 1, kVramHeight - 1};
constexpr std::uint8_t kPlainStyle = 1;
constexpr std::uint8_t kReplace = 1;
} // namespace

void SaveWholeScreen(std::uint8_t* buffer)
{
    SaveArea(&kWholeScreen, buffer);
}

void RestoreWholeScreen(const std::uint8_t* buffer)
{
    const BitmapRecord screen = {0, 0, kVramWidth, kVramHeight, buffer, kPlainStyle, kReplace};
    DrawBitmap(&screen);
}
