// One screen saved as BMP, PCX and TIFF must show the same dots. Each file is read back by a small
// decoder of this test, written from the formats' own rules (not with the project's readers), which
// tells for every dot whether it is dark.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/images/DibFile.h"
#include "common/images/PcxFile.h"
#include "common/images/TiffFile.h"
#include "tests/support/DibBuilder.h"
#include "tests/support/ScratchFolder.h"

namespace saved_screen_pixels_test {

namespace {

using Bytes = std::vector<std::uint8_t>;
// Rows from the top, '#' a dark dot and '.' a light one; empty when the file could not be read.
using Dots = std::vector<std::string>;

Bytes FileBytes(const CString& path)
{
    const std::string text = ReadWholeFile(path.GetString());
    return Bytes(text.begin(), text.end());
}

std::uint32_t Le(const Bytes& b, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | b.at(at + std::size_t(i));
    return value;
}

bool Dark(int red, int green, int blue)
{
    return 299 * red + 587 * green + 114 * blue < 128 * 1000;
}

bool Bit(const std::uint8_t* row, int x)
{
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

// An uncompressed one-bit BMP: its palette says which bit value is dark.
Dots ReadBmp(const Bytes& b)
{
    if (b.size() < 62 || b[0] != 'B' || b[1] != 'M' || Le(b, 28, 2) != 1 || Le(b, 30, 4) != 0)
        return {};
    const int width = int(Le(b, 18, 4));
    const int height = int(std::int32_t(Le(b, 22, 4)));
    const std::size_t palette = 14 + Le(b, 14, 4);
    const bool dark[2] = {Dark(b.at(palette + 2), b.at(palette + 1), b.at(palette)),
                          Dark(b.at(palette + 6), b.at(palette + 5), b.at(palette + 4))};
    const std::size_t stride = (std::size_t(width) + 31) / 32 * 4;
    Dots dots;
    for (int y = 0; y < std::abs(height); ++y) {
        const std::size_t stored = height > 0 ? std::size_t(height - 1 - y) : std::size_t(y);
        const std::size_t at = Le(b, 10, 4) + stored * stride;
        if (at + stride > b.size())
            return {};
        std::string row;
        for (int x = 0; x < width; ++x)
            row += dark[Bit(&b[at], x)] ? '#' : '.';
        dots.push_back(row);
    }
    return dots;
}

// A run-length encoded PCX of one plane of one bit. Some readers colour it from entries 0 and 1 of
// the header's 16-colour palette (an all-zero palette shows every dot black), others show a set bit
// as black whatever the palette says: a file that the two kinds would show differently is not read.
Dots ReadPcx(const Bytes& b)
{
    if (b.size() < 128 || b[0] != 10 || b[2] != 1 || b[3] != 1 || b[65] != 1)
        return {};
    if (Dark(b[16], b[17], b[18]) || !Dark(b[19], b[20], b[21]))
        return {};
    const int width = int(Le(b, 8, 2) - Le(b, 4, 2)) + 1;
    const int height = int(Le(b, 10, 2) - Le(b, 6, 2)) + 1;
    const std::size_t lineBytes = Le(b, 66, 2);
    const bool dark[2] = {Dark(b[16], b[17], b[18]), Dark(b[19], b[20], b[21])};
    Bytes line;
    std::size_t at = 128;
    Dots dots;
    while (int(dots.size()) < height) {
        if (at >= b.size())
            return {};
        std::size_t count = 1;
        std::uint8_t value = b[at++];
        if ((value & 0xC0) == 0xC0) {
            count = value & 0x3F;
            if (at >= b.size())
                return {};
            value = b[at++];
        }
        line.insert(line.end(), count, value);
        while (line.size() >= lineBytes && int(dots.size()) < height) {
            std::string row;
            for (int x = 0; x < width; ++x)
                row += dark[Bit(line.data(), x)] ? '#' : '.';
            dots.push_back(row);
            line.erase(line.begin(), line.begin() + std::ptrdiff_t(lineBytes));
        }
    }
    return dots;
}

// An uncompressed bilevel TIFF of either byte order, in strips: PhotometricInterpretation 0 makes
// 0 white, 1 makes 0 black.
Dots ReadTiff(const Bytes& b)
{
    if (b.size() < 8 || !((b[0] == 'I' && b[1] == 'I') || (b[0] == 'M' && b[1] == 'M')))
        return {};
    const bool little = b[0] == 'I';
    const auto get = [&](std::size_t at, int width) {
        if (little)
            return Le(b, at, width);
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i)
            value = value << 8 | b.at(at + std::size_t(i));
        return value;
    };
    const std::size_t directory = get(4, 4);
    std::uint32_t width = 0, height = 0, bits = 1, compression = 1, photometric = 9, rowsPerStrip = 0xFFFFFFFF;
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t i = 0; i < get(directory, 2); ++i) {
        const std::size_t entry = directory + 2 + 12 * std::size_t(i);
        const std::uint32_t tag = get(entry, 2), type = get(entry + 2, 2), count = get(entry + 4, 4);
        const int size = type == 3 ? 2 : 4;
        const std::size_t values = std::size_t(size) * count <= 4 ? entry + 8 : get(entry + 8, 4);
        const std::uint32_t first = get(values, size);
        switch (tag) {
        case 256: width = first; break;
        case 257: height = first; break;
        case 258: bits = first; break;
        case 259: compression = first; break;
        case 262: photometric = first; break;
        case 278: rowsPerStrip = first; break;
        case 273:
            for (std::uint32_t k = 0; k < count; ++k)
                offsets.push_back(get(values + std::size_t(size) * k, size));
            break;
        default: break;
        }
    }
    if (bits != 1 || compression != 1 || photometric > 1 || offsets.empty())
        return {};
    const std::size_t stride = (width + 7) / 8;
    Dots dots;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t strip = y / rowsPerStrip;
        if (strip >= offsets.size())
            return {};
        const std::size_t at = offsets[strip] + std::size_t(y % rowsPerStrip) * stride;
        if (at + stride > b.size())
            return {};
        std::string row;
        for (std::uint32_t x = 0; x < width; ++x)
            row += Bit(&b[at], int(x)) == (photometric == 1) ? '.' : '#';
        dots.push_back(row);
    }
    return dots;
}

} // namespace

TEST(SavedScreen, BmpPcxAndTiffShowTheSameDots)
{
    struct Case {
        const char* what;
        std::vector<TestColor> colors;
    };
    const Case cases[] = {
        {"a captured screen: colour 0 white, 1 black", {{255, 255, 255}, {0, 0, 0}}},
        {"colour 0 black, 1 white", {{0, 0, 0}, {255, 255, 255}}},
        {"colour 0 pale green, 1 dark blue", {{200, 230, 200}, {0, 0, 120}}},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No row or column alike: a dark frame, a diagonal and row r's first byte r.
        DibLayout layout;
        layout.colors = c.colors;
        layout.pixels = [](int row, int index) {
            std::uint8_t byte = index == 0 ? std::uint8_t(row) : 0;
            if (row == 0 || row == 63)
                byte = 0xFF;
            if (index == row / 8)
                byte |= std::uint8_t(0x80 >> (row % 8));
            if (index == 15)
                byte |= 0x01;
            return byte;
        };
        const bool oneIsDark = Dark(c.colors[1].red, c.colors[1].green, c.colors[1].blue);
        Dots expected;
        for (int y = 0; y < layout.height; ++y) {
            std::string row;
            for (int x = 0; x < layout.width; ++x)
                row += (((layout.pixels(y, x / 8) >> (7 - x % 8)) & 1) != 0) == oneIsDark ? '#' : '.';
            expected.push_back(row);
        }

        CDibFile bmp(MakeTestDib(layout));
        CPcxFile pcx(MakeTestDib(layout));
        CTiffFile tiff(MakeTestDib(layout));
        ASSERT_EQ(bmp.Save(folder.File("s.bmp")), 1);
        ASSERT_EQ(pcx.Save(folder.File("s.pcx")), 1);
        ASSERT_EQ(tiff.Save(folder.File("s.tif")), 1);
        EXPECT_EQ(ReadBmp(FileBytes(folder.File("s.bmp"))), expected);
        EXPECT_EQ(ReadPcx(FileBytes(folder.File("s.pcx"))), expected);
        EXPECT_EQ(ReadTiff(FileBytes(folder.File("s.tif"))), expected);
    }
}

}  // namespace saved_screen_pixels_test
