// Builds DIB blocks for image tests: a 40-byte information header (or a 12-byte core header), a
// colour table and rows, bottom row first.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ByteBlock.h"

struct TestColor {
    std::uint8_t red, green, blue;
};

struct DibLayout {
    int width = 128;
    int height = 64;
    int bitCount = 1;
    std::vector<TestColor> colors{{0, 0, 0}, {255, 255, 255}};
    bool coreHeader = false;
    // Byte `index` of the row `row` counted from the top of the picture (padding excluded).
    std::function<std::uint8_t(int row, int index)> pixels = [](int, int) { return std::uint8_t(0); };
};

// A 4-bit DIB of 16 colours, colour i being `color(i)`.
DibLayout FourBitDibLayout(int width, int height, const std::function<TestColor(int index)>& color);
// Row length in bytes, a multiple of 4.
int DibRowLength(int width, int bitCount);
HGLOBALBLOCK MakeTestDib(const DibLayout& layout);
// The DIB as a BMP file's bytes (file header included).
std::vector<std::uint8_t> MakeTestBmp(const DibLayout& layout);
