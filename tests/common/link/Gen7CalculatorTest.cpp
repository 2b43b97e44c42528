// The scripted generation-7 calculator's own codec, pinned to literal wire bytes so that the link
// tests built on it compare against packets that are right on their own.
#include <gtest/gtest.h>

#include "tests/support/Gen7Calculator.h"

namespace gen7_calculator_test {

TEST(Gen7Codec, PacketsWithoutBodyAreSixBytes)
{
    EXPECT_EQ(gen7::Packet(gen7::kAck, "00"), B({0x06, 0x30, 0x30, 0x30, 0x37, 0x30}));
    EXPECT_EQ(gen7::Packet(gen7::kCheck, "01"), B("\x05" "010" "6F"));
    EXPECT_EQ(gen7::Packet(gen7::kTerminate, "02"), B("\x18" "020" "6E"));
}

TEST(Gen7Codec, CommandAndDataBodiesAreEscapedOthersNot)
{
    const Bytes body = B({0x01, 0x5C, 0x41});
    EXPECT_EQ(gen7::Packet(gen7::kCommand, "25", body),
              B("\x01" "251" "0005") + B({0x5C, 0x21, 0x5C, 0x5C, 0x41}) + B("2D"));
    // An acknowledge's body travels as it is.
    const Bytes ack = gen7::Packet(gen7::kAck, "00", body);
    EXPECT_EQ(Bytes(ack.begin() + 4, ack.begin() + 11), B("0003") + body);
    EXPECT_EQ(gen7::Unescape(gen7::Escape(body)), body);
}

TEST(Gen7Codec, DataCommonAndDataPackets)
{
    EXPECT_EQ(gen7::DataCommon("00", 0x80, 0, {"ABC", "", "", "", "fls0", ""}),
              B("0080" "00000000" "030000000400" "ABCfls0"));
    const std::vector<Bytes> packets = gen7::DataPackets("31", Bytes(600, 'x'));
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(Bytes(packets[2].begin(), packets[2].begin() + 16), B("\x02" "311" "0060" "0003" "0003"));
    EXPECT_TRUE(gen7::DataPackets("31", Bytes()).empty());
    EXPECT_EQ(gen7::DataPackets("31", Bytes(512, 'x')).size(), 2u);
}

TEST(Gen7Codec, SplitReadsBackWhatWasBuilt)
{
    const Bytes wire = gen7::Packet(gen7::kCheck, "00") +
                       gen7::Packet(gen7::kData, "25", B({0x30, 0x00, 0x5C})) +
                       B("\x06" "000" "71") + B("\x06" "00");
    const std::vector<gen7::Parsed> packets = gen7::Split(wire);
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0].type, gen7::kCheck);
    EXPECT_FALSE(packets[0].hasBody);
    EXPECT_TRUE(packets[0].checksumOk);
    EXPECT_EQ(packets[1].subtype, "25");
    EXPECT_EQ(packets[1].body, B({0x30, 0x00, 0x5C}));
    EXPECT_TRUE(packets[1].checksumOk);
    EXPECT_FALSE(packets[2].checksumOk);
}

TEST(Gen7Codec, ScreenAndIdentity)
{
    const Bytes screen = gen7::Screen(Bytes(1024, 0xFF));
    ASSERT_EQ(screen.size(), 1032u);
    EXPECT_EQ(Bytes(screen.begin(), screen.begin() + 6), B("\x0B" "TYP01"));
    // The checksum covers the type characters and the bitmap, not the type byte.
    EXPECT_EQ(Bytes(screen.end() - 2, screen.end()), B("A2"));
    const Bytes body = gen7::IdentityBody(B({1, 2, 3}), "AB");
    ASSERT_EQ(body.size(), 164u);
    EXPECT_EQ(body[132], 1);
    EXPECT_EQ(body[135], 0);
    EXPECT_EQ(body[148], 'A');
    EXPECT_EQ(body[150], 0xFF);
}

}  // namespace gen7_calculator_test
