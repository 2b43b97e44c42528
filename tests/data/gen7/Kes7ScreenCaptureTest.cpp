// The generation-7 screen capture: a real-time screen packet turned into a one-bit bitmap, and
// the packets that give none.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/images/DibFile.h"
#include "data/gen7/Kes7ScreenCapture.h"
#include "platform/Dib.h"
#include "tests/support/CalculatorScript.h"
#include "tests/support/ScratchFolder.h"

namespace kes7_screen_capture_test {

namespace {
constexpr int kScreenBytes = 1024; // 16 bytes a row, 64 rows

// A screen packet as the link delivers it: packet type, bitmap type, screen bytes.
Bytes ScreenPacket(const Bytes& screen, const char* type = "TYP01")
{
    Bytes packet = B({0x0B});
    packet.insert(packet.end(), type, type + std::strlen(type));
    packet.insert(packet.end(), screen.begin(), screen.end());
    return packet;
}

// Screen bytes that differ from row to row and byte to byte.
Bytes Pattern()
{
    Bytes screen(kScreenBytes);
    for (int i = 0; i < kScreenBytes; ++i)
        screen[std::size_t(i)] = static_cast<unsigned char>(i * 7 + i / 16);
    return screen;
}

std::unique_ptr<CKesmoObject7> Capture(const Bytes& packet)
{
    Bytes copy = packet;
    std::unique_ptr<CKesmoObject7> screen(CKesmoObject7::ConstructKesmoObject(copy.data(), int(copy.size())));
    if (screen && !packet.empty())
        screen->AddItem(packet.data(), int(packet.size()), 0);
    return screen;
}
} // namespace

TEST(Kes7ScreenCapture, ScreenPacketBecomesOneBitBitmapWithTheTopRowFirst)
{
    const Bytes screen = Pattern();
    const std::unique_ptr<CKesmoObject7> capture = Capture(ScreenPacket(screen));
    ASSERT_NE(dynamic_cast<CKes7ScreenCapture*>(capture.get()), nullptr);
    EXPECT_EQ(capture->GetObjectVersion(), 7);
    // The packet holds the whole screen: nothing more is read.
    EXPECT_EQ(capture->ReadDataLoop(static_cast<CLinkCom*>(nullptr)), 1);
    EXPECT_EQ(capture->HasEndOfHeader(), 0);

    HGLOBALBLOCK dib = capture->GetScreenDib();
    ASSERT_NE(dib, nullptr);
    KesDibInfo info;
    ASSERT_TRUE(KesReadDibInfo(dib.get(), info));
    EXPECT_EQ(info.width, 128);
    EXPECT_EQ(info.height, 64);
    EXPECT_EQ(info.bitCount, 1);
    EXPECT_FALSE(info.topDown);
    EXPECT_EQ(info.rowLength, 16u); // a 16-byte screen row fills a bitmap row: no padding
    EXPECT_EQ(dib->size(), 40u + 8u + std::size_t(kScreenBytes));
    const KesRgb clear = KesDibColor(*dib, info, 0);
    const KesRgb set = KesDibColor(*dib, info, 1);
    EXPECT_EQ(clear.red + clear.green + clear.blue, 3 * 255);
    EXPECT_EQ(set.red + set.green + set.blue, 0);
    for (int row = 0; row < 64; ++row) {
        const BYTE* bits = KesDibRowFromTop(*dib, info, row);
        EXPECT_EQ(Bytes(bits, bits + 16), Bytes(screen.begin() + row * 16, screen.begin() + row * 16 + 16)) << row;
    }
    // The object keeps its packet.
    int length = 0;
    ASSERT_NE(capture->GetItem(0, length), nullptr);
    EXPECT_EQ(length, 6 + kScreenBytes);

    ScratchFolder folder;
    const CString path = folder.File("screen.bmp");
    CDibFile image(std::move(dib));
    ASSERT_EQ(image.Save(path), 1);
    EXPECT_EQ(ReadWholeFile(path).size(), 1086u);
}

TEST(Kes7ScreenCapture, PacketsWithoutAWholeScreenOfAKnownTypeGiveNoBitmap)
{
    Bytes longer = ScreenPacket(Pattern());
    longer.push_back('4'); // bytes past the screen (such as checksum digits) are left alone
    longer.push_back('2');
    Bytes otherPacketType = ScreenPacket(Pattern());
    otherPacketType[0] = 0x01;
    const struct {
        const char* what;
        Bytes packet;
        bool bitmap;
    } cases[] = {
        {"whole screen", ScreenPacket(Pattern()), true},
        {"bytes after the screen", longer, true},
        {"one screen byte short", ScreenPacket(Bytes(kScreenBytes - 1, 0xFF)), false},
        {"bitmap type only", ScreenPacket({}), false},
        {"type cut short", B({0x0B, 'T', 'Y', 'P'}), false},
        {"unknown bitmap type", ScreenPacket(Pattern(), "TYP02"), false},
        {"not a screen packet", otherPacketType, false},
        {"three bytes of no packet", B({0x7D, 0x3B, 0x4D}), false},
        {"no packet", {}, false},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CKesmoObject7> capture = Capture(c.packet);
        ASSERT_NE(capture, nullptr) << c.what;
        EXPECT_EQ(capture->GetScreenDib() != nullptr, c.bitmap) << c.what;
        // What the link delivered is kept as it came, whole screen or not.
        EXPECT_EQ(capture->GetItemCount(), c.packet.empty() ? 0 : 1) << c.what;
    }
}

}  // namespace kes7_screen_capture_test
