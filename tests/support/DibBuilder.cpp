#include "tests/support/DibBuilder.h"

#include <cstring>

#include "platform/Endian.h"

int DibRowLength(int width, int bitCount)
{
    return (width * bitCount + 31) / 32 * 4;
}

DibSpec FourBitDibSpec(int width, int height, const std::function<TestColor(int index)>& color)
{
    DibSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bitCount = 4;
    spec.colors.clear();
    for (int i = 0; i < 16; ++i)
        spec.colors.push_back(color(i));
    return spec;
}

HGLOBALBLOCK MakeTestDib(const DibSpec& spec)
{
    const int headerSize = spec.coreHeader ? 12 : 40;
    const int entrySize = spec.coreHeader ? 3 : 4;
    const int rowLength = DibRowLength(spec.width, spec.bitCount);
    const int rowBytes = (spec.width * spec.bitCount + 7) / 8;
    const std::size_t tableBytes = spec.colors.size() * std::size_t(entrySize);
    const std::size_t size = std::size_t(headerSize) + tableBytes + std::size_t(rowLength) * std::size_t(spec.height);
    HGLOBALBLOCK dib = CByteBlock::Alloc(size);
    std::uint8_t* p = dib->data();
    StoreLE32(p, std::uint32_t(headerSize));
    if (spec.coreHeader) {
        StoreLE16(p + 4, std::uint16_t(spec.width));
        StoreLE16(p + 6, std::uint16_t(spec.height));
        StoreLE16(p + 8, 1);
        StoreLE16(p + 10, std::uint16_t(spec.bitCount));
    } else {
        StoreLE32(p + 4, std::uint32_t(spec.width));
        StoreLE32(p + 8, std::uint32_t(spec.height));
        StoreLE16(p + 12, 1);
        StoreLE16(p + 14, std::uint16_t(spec.bitCount));
        StoreLE32(p + 20, std::uint32_t(rowLength * spec.height));
        StoreLE32(p + 24, 3780);
        StoreLE32(p + 28, 3780);
    }
    std::uint8_t* table = p + headerSize;
    for (const auto& c : spec.colors) {
        table[0] = c.blue;
        table[1] = c.green;
        table[2] = c.red;
        table += entrySize;
    }
    std::uint8_t* bits = p + headerSize + tableBytes;
    for (int row = 0; row < spec.height; ++row) {
        std::uint8_t* stored = bits + std::size_t(spec.height - 1 - row) * std::size_t(rowLength);
        for (int i = 0; i < rowBytes; ++i)
            stored[i] = spec.pixels(row, i);
    }
    return dib;
}

std::vector<std::uint8_t> MakeTestBmp(const DibSpec& spec)
{
    HGLOBALBLOCK dib = MakeTestDib(spec);
    std::vector<std::uint8_t> file(14 + dib->size());
    const std::size_t tableBytes = spec.colors.size() * (spec.coreHeader ? 3 : 4);
    file[0] = 'B';
    file[1] = 'M';
    StoreLE32(file.data() + 2, std::uint32_t(file.size()));
    StoreLE32(file.data() + 10, std::uint32_t(14 + (spec.coreHeader ? 12 : 40) + tableBytes));
    std::memcpy(file.data() + 14, dib->data(), dib->size());
    return file;
}
