// Blanking text lines: only the asked lines, whole, and nothing outside the grid.
#include "calcsys/shell/TextLines.h"
#include "calcsys/shell/ScreenBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace text_lines_test {

namespace {

constexpr int kLineBytes = 8 * kVramRowBytes;

// Whether text line (1..8) is all blank, and whether it still holds the fill.
bool Blank(int line)
{
    for (int i = 0; i < kLineBytes; ++i)
        if (Vram[(line - 1) * kLineBytes + i] != 0) return false;
    return true;
}
bool Filled(int line)
{
    for (int i = 0; i < kLineBytes; ++i)
        if (Vram[(line - 1) * kLineBytes + i] != 0xFF) return false;
    return true;
}

TEST(ClearTextLines, BlanksOnlyTheAskedLines)
{
    const struct {
        int first, last;
        int blankFrom, blankTo; // 0, 0: none
    } cases[] = {{2, 3, 2, 3}, {1, 7, 1, 7}, {0, 9, 1, 8}, {5, 4, 0, 0}, {8, 8, 8, 8}, {9, 12, 0, 0}};
    for (const auto& c : cases) {
        std::memset(Vram, 0xFF, sizeof Vram);
        ClearTextLines(c.first, c.last);
        for (int line = 1; line <= 8; ++line) {
            const bool cleared = line >= c.blankFrom && line <= c.blankTo;
            EXPECT_TRUE(cleared ? Blank(line) : Filled(line)) << c.first << '-' << c.last << " line " << line;
        }
    }
    std::memset(Vram, 0, sizeof Vram);
}

} // namespace

}  // namespace text_lines_test
