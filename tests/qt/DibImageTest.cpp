/*
 * Builds small bitmaps in memory, converts them with DIBToImage or paints them with DrawDIB, and
 * checks single pixels of the result. A DibLayout describes the bitmap, its pixels callback giving
 * one byte for a row and a byte index, and MakeTestDib turns it into the block under test. Some
 * tests then overwrite header fields in the finished block, so layout changes must come before
 * MakeTestDib and header changes after it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/Endian.h"
#include "platform/qt/DibImage.h"
#include "tests/support/DibBuilder.h"

namespace dib_image_test {

TEST(DibImage, MonochromeScreenTopRowFirst)
{
    DibLayout layout;
    layout.colors = {{255, 255, 255}, {10, 20, 30}};
    // Top row: the first pixel set; bottom row: the last pixel set.
    layout.pixels = [](int row, int index) {
        // The callback is asked for bytes, not pixels: 128 pixels at one bit each make 16 bytes a
        // row, so index 15 holds pixels 120 to 127. The high bit is the leftmost pixel, so 0x80
        // sets pixel 0 and the 0x01 below sets pixel 127.
        if (row == 0 && index == 0)
            return std::uint8_t(0x80);
        if (row == 63 && index == 15)
            return std::uint8_t(0x01);
        return std::uint8_t(0);
    };
    HGLOBALBLOCK dib = MakeTestDib(layout);
    const QImage image = DIBToImage(dib.get());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(128, 64));
    EXPECT_EQ(image.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(127, 63), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(126, 63), qRgb(255, 255, 255));
}

TEST(DibImage, FourBitTrueColourAndCoreHeader)
{
    DibLayout four = FourBitDibLayout(3, 1, [](int i) { return TestColor{std::uint8_t(i * 10), 0, 0}; });
    // Two pixels share a byte, high half first: 0x12 gives colours 1 and 2, and the 0xF of the
    // next byte gives colour 15, whose red is 15 * 10 = 150.
    four.pixels = [](int, int index) { return std::uint8_t(index == 0 ? 0x12 : 0xF0); };
    QImage image = DIBToImage(MakeTestDib(four).get());
    ASSERT_EQ(image.size(), QSize(3, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgb(10, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(20, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(150, 0, 0));

    DibLayout rgb;
    rgb.width = 2;
    rgb.height = 2;
    rgb.bitCount = 24;
    rgb.colors.clear();
    // Bytes 0, 1 and 2 of the top row are 3, 2 and 1, read as blue, green and red, so the first
    // pixel is qRgb(1, 2, 3).
    rgb.pixels = [](int row, int index) { return std::uint8_t(row == 0 && index < 3 ? 3 - index : 0); };
    image = DIBToImage(MakeTestDib(rgb).get());
    EXPECT_EQ(image.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0));

    DibLayout core;
    core.coreHeader = true;
    core.width = 8;
    core.height = 1;
    core.colors = {{0, 0, 0}, {1, 2, 3}};
    core.pixels = [](int, int) { return std::uint8_t(0x0F); };
    image = DIBToImage(MakeTestDib(core).get());
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(7, 0), qRgb(1, 2, 3));
}

TEST(DibImage, UnreadableDibsGiveNullImages)
{
    EXPECT_TRUE(DIBToImage(nullptr).isNull());
    HGLOBALBLOCK dib = MakeTestDib(DibLayout());
    StoreLE32(dib->data() + 8, 65); // more rows than the block holds
    EXPECT_TRUE(DIBToImage(dib.get()).isNull());
    HGLOBALBLOCK rle = MakeTestDib(DibLayout());
    // Offset 16 of the header holds the compression; 1 means run-length coding, which must give a
    // null image.
    StoreLE32(rle->data() + 16, 1);
    EXPECT_TRUE(DIBToImage(rle.get()).isNull());
}

// Bit fields at 1, 4, 8 or 24 bits a pixel bring no masks: the reader makes no room for them
// (here the block ends with the pixels), and the picture paints from its palette or its bytes.
TEST(DibImage, BitFieldsWithoutMasksPaintByTheirBitCount)
{
    struct Case {
        int bitCount;
        std::uint8_t firstByte;
        QRgb expected;
    };
    const Case cases[] = {
        {1, 0x80, qRgb(255, 255, 255)},
        {4, 0x10, qRgb(255, 255, 255)},
        {8, 0x01, qRgb(255, 255, 255)},
        {24, 0x30, qRgb(0, 0, 0x30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitCount);
        DibLayout layout;
        layout.width = 1;
        layout.height = 1;
        layout.bitCount = c.bitCount;
        // One entry for each possible index (2, 16 or 256), black except entry 1, so only a pixel
        // read as index 1 comes out white.
        layout.colors.assign(c.bitCount == 24 ? 0 : std::size_t(1) << c.bitCount, TestColor{0, 0, 0});
        if (c.bitCount < 24)
            layout.colors[1] = {255, 255, 255};
        layout.pixels = [&c](int, int index) { return std::uint8_t(index == 0 ? c.firstByte : 0); };
        HGLOBALBLOCK dib = MakeTestDib(layout);
        StoreLE32(dib->data() + 16, 3);
        // A block that ends where the pixels end, so a read of masks past it shows.
        HGLOBALBLOCK exact = CByteBlock::FromBytes(dib->data(), dib->size());
        // The header takes 40 bytes, each colour 4 and the single padded row 4: at one bit a
        // pixel, 40 + 8 + 4 = 52.
        ASSERT_EQ(exact->size(), 40 + layout.colors.size() * 4 + 4);
        const QImage image = DIBToImage(exact.get());
        ASSERT_EQ(image.size(), QSize(1, 1));
        EXPECT_EQ(image.pixel(0, 0), c.expected);
    }
}

TEST(DibImage, DrawStretchesIntoTheRectangle)
{
    DibLayout layout;
    layout.width = 2;
    layout.height = 1;
    layout.pixels = [](int, int) { return std::uint8_t(0x40); }; // left black, right white
    HGLOBALBLOCK dib = MakeTestDib(layout);
    QImage canvas(8, 4, QImage::Format_RGB32);
    canvas.fill(qRgb(1, 1, 1));
    {
        QPainter painter(&canvas);
        DrawDIB(painter, QRect(0, 0, 8, 4), dib.get());
    }
    // Two pixels over eight columns take four each, so the colour changes sharply between x = 3
    // and x = 4.
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(3, 3), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(4, 0), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(7, 3), qRgb(255, 255, 255));
    canvas.fill(qRgb(1, 1, 1));
    {
        QPainter painter(&canvas);
        DrawDIB(painter, QRect(5, 2, 2, 1), dib.get());
    }
    EXPECT_EQ(canvas.pixel(5, 2), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(6, 2), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(4, 2), qRgb(1, 1, 1));
}

}  // namespace dib_image_test
