// The save table of the screen images: pictures at their smallest, odd and largest sizes in every
// colour depth the program writes, saved as BMP, PCX and TIFF files. A BMP file is loaded back and
// its DIB compared byte for byte; a PCX or TIFF file, which the program only writes, is decoded here
// from the layout of its format and compared dot for dot. A picture a format cannot hold is refused
// with its reason and the file that was there stays as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/images/DibFile.h"
#include "common/images/PcxFile.h"
#include "common/images/TiffFile.h"
#include "platform/Dib.h"
#include "platform/Endian.h"
#include "tests/support/DibBuilder.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace image_save_table_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FileBytes(const CString& path)
{
    const std::string s = ReadWholeFile(path.GetString());
    return Bytes(s.begin(), s.end());
}

// A byte of every value, the padding bits of each row's last byte too, different at every place.
std::uint8_t Scrambled(int row, int index)
{
    std::uint32_t x = std::uint32_t(row) * 2654435761u ^ std::uint32_t(index) * 40503u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    return std::uint8_t(x >> 24);
}

struct Row {
    const char* what;
    int width;
    int height;
    int bitCount;
    bool zeroIsWhite = false; // one bit: colour 0 white (a screen) or black
};

// The colour of each index: index i of a 4-bit picture a colour of its own; 8 and 24 bits as the
// builder gives them.
DibLayout Layout(const Row& row)
{
    DibLayout layout;
    if (row.bitCount == 4) {
        layout = FourBitDibLayout(row.width, row.height, [](int i) {
            return TestColor{std::uint8_t(i * 17), std::uint8_t(255 - i * 13), std::uint8_t(i * 5 + 3)};
        });
    } else {
        layout.width = row.width;
        layout.height = row.height;
        layout.bitCount = row.bitCount;
        if (row.bitCount == 1 && row.zeroIsWhite)
            layout.colors = {{255, 255, 255}, {0, 0, 0}};
        if (row.bitCount == 8) {
            layout.colors.clear();
            for (int i = 0; i < 256; ++i)
                layout.colors.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)});
        }
        if (row.bitCount == 24)
            layout.colors.clear();
    }
    layout.pixels = Scrambled;
    return layout;
}

// The colour index of dot x of row `row` (from the top) as the layout gives it.
int IndexAt(const DibLayout& layout, int row, int x)
{
    if (layout.bitCount == 1)
        return layout.pixels(row, x / 8) >> (7 - x % 8) & 1;
    const std::uint8_t b = layout.pixels(row, x / 2);
    return x % 2 == 0 ? b >> 4 : b & 15;
}

// What a PCX or TIFF file gives back: its size and its dots as colour indexes (one bit: 1 is a
// dark dot) with the colours of a 4-bit file's palette.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<int> dots; // row by row from the top
    std::vector<TestColor> colors;
    std::string error;
};

// A PCX file: the 128-byte header, then each row's planes, each plane run-length encoded.
Decoded DecodePcx(const Bytes& file)
{
    Decoded d;
    if (file.size() < 128 || file[0] != 10 || file[2] != 1 || file[3] != 1) {
        d.error = "not a PCX file of one bit a plane";
        return d;
    }
    d.width = LoadLE16(&file[8]) - LoadLE16(&file[4]) + 1;
    d.height = LoadLE16(&file[10]) - LoadLE16(&file[6]) + 1;
    const int planes = file[65];
    const std::size_t lineBytes = LoadLE16(&file[66]);
    if (lineBytes * 8 < std::size_t(d.width)) {
        d.error = "bytes a line fewer than the width needs";
        return d;
    }
    for (int i = 0; i < 16; ++i)
        d.colors.push_back({file[16 + 3 * i], file[17 + 3 * i], file[18 + 3 * i]});
    std::vector<std::uint8_t> bits;
    std::size_t at = 128;
    const std::size_t total = lineBytes * std::size_t(planes) * std::size_t(d.height);
    while (bits.size() < total && at < file.size()) {
        std::size_t count = 1;
        if ((file[at] & 0xC0) == 0xC0) {
            count = file[at++] & 0x3F;
            if (at >= file.size())
                break;
        }
        bits.insert(bits.end(), count, file[at++]);
    }
    if (bits.size() != total || at != file.size()) {
        d.error = "the runs do not give the lines and nothing more";
        return d;
    }
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            int value = 0;
            for (int k = 0; k < planes; ++k) {
                const std::uint8_t b = bits[(std::size_t(y) * planes + k) * lineBytes + std::size_t(x / 8)];
                value |= (b >> (7 - x % 8) & 1) << k;
            }
            d.dots.push_back(value);
        }
    return d;
}

// A little-endian TIFF file of one strip, uncompressed; a one-bit file's dots are given as 1 for dark:
// a clear bit when the file says 0 is black (PhotometricInterpretation 1), a set bit when it says 0
// is white (0).
Decoded DecodeTiff(const Bytes& file)
{
    Decoded d;
    if (file.size() < 8 || file[0] != 'I' || file[1] != 'I' || LoadLE16(&file[2]) != 42) {
        d.error = "not a little-endian TIFF file";
        return d;
    }
    const std::uint32_t ifd = LoadLE32(&file[4]);
    if (ifd + 2 > file.size()) {
        d.error = "directory beyond the file";
        return d;
    }
    const int entries = LoadLE16(&file[ifd]);
    std::uint32_t bitsPerSample = 1, photometric = 0, offset = 0, stripBytes = 0, colorMap = 0, compression = 1;
    for (int i = 0; i < entries; ++i) {
        const std::size_t e = ifd + 2 + std::size_t(i) * 12;
        if (e + 12 > file.size()) {
            d.error = "entry beyond the file";
            return d;
        }
        const int tag = LoadLE16(&file[e]);
        const int type = LoadLE16(&file[e + 2]);
        const std::uint32_t value = type == 3 && LoadLE32(&file[e + 4]) == 1 ? LoadLE16(&file[e + 8]) : LoadLE32(&file[e + 8]);
        switch (tag) {
        case 256: d.width = int(value); break;
        case 257: d.height = int(value); break;
        case 258: bitsPerSample = value; break;
        case 259: compression = value; break;
        case 262: photometric = value; break;
        case 273: offset = value; break;
        case 279: stripBytes = value; break;
        case 320: colorMap = value; break;
        default: break;
        }
    }
    const std::size_t rowBytes = (std::size_t(d.width) * bitsPerSample + 7) / 8;
    if (compression != 1 || stripBytes != rowBytes * std::size_t(d.height) ||
        std::size_t(offset) + stripBytes > file.size()) {
        d.error = "strip not as its rows need";
        return d;
    }
    if (bitsPerSample == 4) {
        if (photometric != 3 || colorMap + 96 > file.size()) {
            d.error = "a 4-bit file without its colour map";
            return d;
        }
        for (int i = 0; i < 16; ++i)
            d.colors.push_back({std::uint8_t(LoadLE16(&file[colorMap + 2 * i]) >> 8),
                                std::uint8_t(LoadLE16(&file[colorMap + 32 + 2 * i]) >> 8),
                                std::uint8_t(LoadLE16(&file[colorMap + 64 + 2 * i]) >> 8)});
    }
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const std::uint8_t b = file[offset + std::size_t(y) * rowBytes + std::size_t(x) * bitsPerSample / 8];
            if (bitsPerSample == 1)
                d.dots.push_back((b >> (7 - x % 8) & 1) ^ (photometric == 1 ? 1 : 0));
            else
                d.dots.push_back(x % 2 == 0 ? b >> 4 : b & 15);
        }
    return d;
}

bool Darker(const TestColor& a, const TestColor& b)
{
    return a.red + a.green + a.blue < b.red + b.green + b.blue;
}

// Compares the decoded dots with the picture's: a one-bit dot by whether it is the dark one, a
// 4-bit dot by its colour. Reports the first few that differ.
void ExpectSameDots(const Row& row, const DibLayout& layout, const Decoded& d)
{
    ASSERT_EQ(d.error, "");
    ASSERT_EQ(d.width, row.width);
    ASSERT_EQ(d.height, row.height);
    int wrong = 0;
    for (int y = 0; y < row.height; ++y)
        for (int x = 0; x < row.width; ++x) {
            const int index = IndexAt(layout, y, x);
            const int got = d.dots[std::size_t(y) * std::size_t(row.width) + std::size_t(x)];
            bool same;
            if (row.bitCount == 1) {
                const bool dark = Darker(layout.colors[std::size_t(index)], layout.colors[std::size_t(1 - index)]);
                same = got == (dark ? 1 : 0);
            } else {
                const TestColor& want = layout.colors[std::size_t(index)];
                const TestColor& have = d.colors[std::size_t(got)];
                same = want.red == have.red && want.green == have.green && want.blue == have.blue;
            }
            if (!same && ++wrong <= 5)
                ADD_FAILURE() << "dot " << x << ", row " << y << ": index " << index << " written as " << got;
        }
    EXPECT_EQ(wrong, 0);
}

const Row kRows[] = {
    {"1 x 1, one bit", 1, 1, 1},
    {"1 x 1, one bit, colour 0 white", 1, 1, 1, true},
    {"1 x 1, four bits", 1, 1, 4},
    {"odd width 7, one bit", 7, 3, 1, true},
    {"odd width 9, one bit", 9, 5, 1},
    {"odd width 17, four bits", 17, 3, 4},
    {"odd width 3, four bits", 3, 2, 4},
    {"width of a whole byte and one bit", 33, 2, 1, true},
    {"the one-bit screen", 128, 64, 1, true},
    {"the one-bit screen, colour 0 black", 128, 64, 1},
    {"the colour screen", 128, 64, 4},
    {"a large colour picture", 383, 217, 4},
    {"one row of the widest", 65535, 1, 1, true},
    {"one column of the tallest", 1, 65535, 4},
    {"wider than a side may be", 65536, 1, 1, true},
    {"taller than a side may be", 1, 65536, 4},
    {"eight bits", 5, 3, 8},
    {"24 bits", 3, 2, 24},
};

bool WithinSides(const Row& row)
{
    return row.width <= 65535 && row.height <= 65535;
}

} // namespace

// Each row saved over a file that was there, in each format: the BMP file loads back to the same DIB
// byte for byte; a PCX or TIFF file decodes to the same dots, or is refused with its reason keeping
// the old file (pictures of other depths, sides beyond 65535).
TEST(ImageSaveTable, EverySizeAndDepthReadsBackOrIsRefusedKeepingTheOldFile)
{
    ScratchFolder folder;
    const Bytes kOld{'o', 'l', 'd'};
    for (const Row& row : kRows) {
        const DibLayout layout = Layout(row);
        for (const char* format : {"BMP", "PCX", "TIFF"}) {
            SCOPED_TRACE(std::string(row.what) + " as " + format);
            const std::string kind = format;
            const CString path = folder.File(("saved." + kind).c_str());
            ASSERT_TRUE(WriteWholeFile(path.GetString(), kOld.data(), kOld.size()));
            HGLOBALBLOCK dib = MakeTestDib(layout);
            ASSERT_TRUE(dib);
            const Bytes held(dib->data(), dib->data() + dib->size());
            std::unique_ptr<CDibFile> image;
            if (kind == "BMP")
                image = std::make_unique<CDibFile>(std::move(dib));
            else if (kind == "PCX")
                image = std::make_unique<CPcxFile>(std::move(dib));
            else
                image = std::make_unique<CTiffFile>(std::move(dib));
            const bool refused =
                kind != "BMP" && ((row.bitCount != 1 && row.bitCount != 4) || !WithinSides(row));
            if (refused)
                TestUi().ExpectMessage();
            const int saved = image->Save(path.GetString());
            if (refused) {
                EXPECT_EQ(saved, 0);
                EXPECT_EQ(FileBytes(path), kOld);
                ASSERT_FALSE(TestUi().MessageTexts().empty());
                EXPECT_NE(TestUi().MessageTexts().back().Find("\n"), -1) << "the reason is given";
                TestUi().VerifyAndClear();
                continue;
            }
            ASSERT_EQ(saved, 1);
            if (kind == "BMP") {
                CDibFile back;
                ASSERT_EQ(back.Load(path.GetString()), 1);
                ASSERT_TRUE(back.GetDibHandle());
                const Bytes read(back.GetDibHandle()->data(), back.GetDibHandle()->data() + back.GetDibHandle()->size());
                EXPECT_TRUE(read == held) << "the DIB read back differs from the one saved";
                EXPECT_EQ(back.GetDataSize(), CSize(row.width, row.height));
            } else {
                const Bytes file = FileBytes(path);
                ExpectSameDots(row, layout, kind == "PCX" ? DecodePcx(file) : DecodeTiff(file));
            }
            TestUi().VerifyAndClear();
        }
    }
}

}  // namespace image_save_table_test
