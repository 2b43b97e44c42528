/*
 * Turns a picture description into a device-independent bitmap in one block, and that block into
 * the bytes of a BMP file. The header kind and the number of colours fix where the table and the
 * rows begin, so the file form works out the same sizes again to find its pixel offset. Pixel
 * bytes come from the layout's callback, asked row by row from the top.
 */
#include "tests/support/DibBuilder.h"

#include <cstring>

#include "platform/Endian.h"

int DibRowLength(int width, int bitCount)
{
    // Rounds the bits up to whole 32-bit words: 9 pixels of 4 bits are 36 bits, so two words, 8
    // bytes.
    return (width * bitCount + 31) / 32 * 4;
}

DibLayout FourBitDibLayout(int width, int height, const std::function<TestColor(int index)>& color)
{
    DibLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = 4;
    // A new layout already holds black and white; left in, they would shift the sixteen colours by
    // two.
    layout.colors.clear();
    for (int i = 0; i < 16; ++i)
        layout.colors.push_back(color(i));
    return layout;
}

HGLOBALBLOCK MakeTestDib(const DibLayout& layout)
{
    const int headerSize = layout.coreHeader ? 12 : 40;
    const int entrySize = layout.coreHeader ? 3 : 4;
    const int rowLength = DibRowLength(layout.width, layout.bitCount);
    // Without padding: 5 of the 8 bytes for 9 pixels of 4 bits.
    const int rowBytes = (layout.width * layout.bitCount + 7) / 8;
    const std::size_t tableBytes = layout.colors.size() * std::size_t(entrySize);
    const std::size_t size = std::size_t(headerSize) + tableBytes + std::size_t(rowLength) * std::size_t(layout.height);
    HGLOBALBLOCK dib = CByteBlock::Alloc(size);
    std::uint8_t* p = dib->data();
    StoreLE32(p, std::uint32_t(headerSize));
    if (layout.coreHeader) {
        StoreLE16(p + 4, std::uint16_t(layout.width));
        StoreLE16(p + 6, std::uint16_t(layout.height));
        StoreLE16(p + 8, 1);
        StoreLE16(p + 10, std::uint16_t(layout.bitCount));
    } else {
        StoreLE32(p + 4, std::uint32_t(layout.width));
        StoreLE32(p + 8, std::uint32_t(layout.height));
        StoreLE16(p + 12, 1);
        StoreLE16(p + 14, std::uint16_t(layout.bitCount));
        StoreLE32(p + 20, std::uint32_t(rowLength * layout.height));
        StoreLE32(p + 24, 3780);
        StoreLE32(p + 28, 3780);
    }
    std::uint8_t* table = p + headerSize;
    for (const auto& c : layout.colors) {
        table[0] = c.blue;
        table[1] = c.green;
        table[2] = c.red;
        // With 4-byte entries this steps over a fourth byte that is not written here.
        table += entrySize;
    }
    std::uint8_t* bits = p + headerSize + tableBytes;
    for (int row = 0; row < layout.height; ++row) {
        // The top row goes last: with height 64, row 0 lands 63 row lengths in.
        std::uint8_t* stored = bits + std::size_t(layout.height - 1 - row) * std::size_t(rowLength);
        for (int i = 0; i < rowBytes; ++i)
            stored[i] = layout.pixels(row, i);
    }
    return dib;
}

std::vector<std::uint8_t> MakeTestBmp(const DibLayout& layout)
{
    HGLOBALBLOCK dib = MakeTestDib(layout);
    std::vector<std::uint8_t> file(14 + dib->size());
    const std::size_t tableBytes = layout.colors.size() * (layout.coreHeader ? 3 : 4);
    file[0] = 'B';
    file[1] = 'M';
    StoreLE32(file.data() + 2, std::uint32_t(file.size()));
    // Pixel offset from the file's start: 14 + 40 + 8 = 62 for the default layout.
    StoreLE32(file.data() + 10, std::uint32_t(14 + (layout.coreHeader ? 12 : 40) + tableBytes));
    std::memcpy(file.data() + 14, dib->data(), dib->size());
    return file;
}
