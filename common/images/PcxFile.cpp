#include "common/images/PcxFile.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/Dib.h"
#include "platform/Endian.h"

IMPLEMENT_DYNAMIC(CPcxFile, CDibFile)

namespace {
const std::size_t kPcxHeaderSize = 128;
}

void KesPcxEncodeLine(const BYTE* line, std::size_t length, std::vector<BYTE>& out)
{
    std::size_t i = 0;
    while (i < length) {
        const BYTE value = line[i];
        std::size_t run = 1;
        while (i + run < length && run < 63 && line[i + run] == value)
            ++run;
        if (run > 1 || (value & 0xC0) == 0xC0)
            out.push_back(BYTE(0xC0 | run));
        out.push_back(value);
        i += run;
    }
}

bool CPcxFile::WritePcx(CFile& file)
{
    KesDibInfo info;
    if (!ReadWritableScreen(info, "PCX"))
        return false;
    const int planes = info.bitCount == 1 ? 1 : 4;
    const std::size_t planeBytes = (std::size_t(info.width) + 7) / 8;

    BYTE header[kPcxHeaderSize] = {};
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 1;
    StoreLE16(header + 8, std::uint16_t(info.width - 1));
    StoreLE16(header + 10, std::uint16_t(info.height - 1));
    StoreLE16(header + 12, 300);
    StoreLE16(header + 14, 300);
    if (info.bitCount == 1) {
        // Some readers colour a one-bit PCX from the header's palette (an all-zero one shows every
        // dot black), others take a set bit as black whatever it says: entry 0 white and entry 1
        // black, with the bits written below set for the dark dots, read the same in both.
        for (int i = 0; i < 3; ++i)
            header[16 + i] = 0xFF;
    } else {
        for (int i = 0; i < 16; ++i) {
            const KesRgb rgb = KesDibColor(*m_dib, info, i);
            header[16 + 3 * i] = rgb.red;
            header[16 + 3 * i + 1] = rgb.green;
            header[16 + 3 * i + 2] = rgb.blue;
        }
    }
    header[65] = BYTE(planes);
    StoreLE16(header + 66, std::uint16_t(planeBytes));
    StoreLE16(header + 68, 1);

    std::vector<BYTE> plane[4];
    std::vector<BYTE> encoded;
    try {
        if (info.bitCount == 4)
            for (auto& p : plane)
                p.resize(planeBytes);
        encoded.reserve(2 * planeBytes * std::size_t(planes) + 2);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Set bits are the dark dots: a DIB whose colour 0 is the darker one has its bits inverted on
    // the way (a screen's DIB, colour 0 its white, goes as it is).
    const bool invert = info.bitCount == 1 && !KesDibZeroIsLighter(*m_dib, info);
    std::vector<BYTE> inverted(invert ? planeBytes : 0);
    file.Write(header, kPcxHeaderSize);
    for (int row = 0; row < info.height; ++row) {
        const BYTE* bits = KesDibRowFromTop(*m_dib, info, row);
        encoded.clear();
        if (info.bitCount == 1) {
            if (invert)
                bits = KesInvertBits(bits, planeBytes, inverted.data());
            KesPcxEncodeLine(bits, planeBytes, encoded);
        } else {
            for (auto& p : plane)
                std::fill(p.begin(), p.end(), BYTE(0));
            for (int x = 0; x < info.width; ++x) {
                const int value = (x % 2 == 0) ? bits[x / 2] >> 4 : bits[x / 2] & 0x0F;
                for (int k = 0; k < 4; ++k)
                    if (value & (1 << k))
                        plane[k][std::size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
            }
            for (const auto& p : plane)
                KesPcxEncodeLine(p.data(), planeBytes, encoded);
        }
        file.Write(encoded.data(), unsigned(encoded.size()));
    }
    return true;
}

int CPcxFile::Save(const char* path)
{
    return SaveThrough(path, [this](CFile& file) { return WritePcx(file); });
}
