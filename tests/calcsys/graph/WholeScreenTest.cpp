// The whole screen saved to a buffer and put back.
#include "calcsys/shell/WholeScreen.h"
#include "calcsys/shell/ScreenBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace whole_screen_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

class WholeScreenTest : public ::testing::Test {
protected:
    void TearDown() override { ClearVram(); }
};

TEST_F(WholeScreenTest, SavedAndRestoredByteForByte)
{
    for (int i = 0; i < kVramSize; ++i)
        Vram[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const Bytes screen(Vram, Vram + kVramSize);
    std::uint8_t buffer[kVramSize + 1];
    std::memset(buffer, 0xEE, sizeof buffer);
    SaveWholeScreen(buffer);
    EXPECT_EQ(Bytes(buffer, buffer + kVramSize), screen);
    EXPECT_EQ(buffer[kVramSize], 0xEE); // nothing written past the 1,024 bytes

    // Every pixel is replaced, the corners included.
    std::memset(Vram, 0xFF, sizeof Vram);
    RestoreWholeScreen(buffer);
    EXPECT_EQ(Bytes(Vram, Vram + kVramSize), screen);
    std::memset(buffer, 0, kVramSize);
    RestoreWholeScreen(buffer);
    EXPECT_EQ(GetPixel(0, 0), 0);
    EXPECT_EQ(GetPixel(127, 63), 0);
    EXPECT_EQ(Bytes(Vram, Vram + kVramSize), Bytes(kVramSize, 0));
}

} // namespace

}  // namespace whole_screen_test
