/*
 * Pins the generation-7 packet format byte by byte, without a device: packets are built in plain
 * buffers by the makers of CLinkCom7 and read back by its getters. A packet is a 4-byte header
 * (type, two subtype characters, flag) and, for flag '1', four hex size digits and a body. Each
 * maker fills its own part, so the header and the body size must be in place before GetDataPointer
 * measures a field against the body. Escaping is checked both through free functions and through
 * the in-place conversions of a link object, and the lookup tables come last.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/link/Kes7Packet.h"
#include "common/link/LinkCom7.h"

namespace kes7_packet_test {

namespace {
using ByteVec = std::vector<unsigned char>;

ByteVec Of(const unsigned char* bytes, std::size_t count)
{
    return ByteVec(bytes, bytes + count);
}

std::string Chars(const unsigned char* bytes, std::size_t count)
{
    return std::string(reinterpret_cast<const char*>(bytes), count);
}
} // namespace

// The layouts describe wire bytes, so padding or a changed member would shift what follows it. The
// body starts at 8 after 4 header bytes and 4 size digits. The 24 bytes of the common block are 2
// option, 2 data type and 8 size characters, then six lengths of two hex digits.
TEST(Kes7PacketLayout, StructuresHaveTheirWireSizes)
{
    EXPECT_EQ(sizeof(tagKES7_PACKET_HEADER), 4u);
    EXPECT_EQ(sizeof(tagKES7_PACKET), 4096u);
    EXPECT_EQ(offsetof(tagKES7_PACKET, abyBody), 8u);
    EXPECT_EQ(sizeof(tagKES7DATA_COMMON), 24u);
    EXPECT_EQ(offsetof(tagKES7DATA_COMMON, aszLength), 12u);
}

// A control byte travels as a backslash and the byte plus 0x20, so 0x01 becomes 0x5C 0x21. The
// backslash is doubled and 0x41 passes unchanged: three bytes become five. The array holds six,
// the worst case of two for each input byte.
TEST(Kes7PacketEscape, ControlBytesAndBackslashBecomePairs)
{
    const unsigned char plain[] = {0x01, 0x5C, 0x41};
    unsigned char escaped[6] = {};
    WORD length = 0;
    EscapeControlBytes(plain, 3, escaped, length);
    ASSERT_EQ(length, 5);
    EXPECT_EQ(Of(escaped, 5), (ByteVec{0x5C, 0x21, 0x5C, 0x5C, 0x41}));
    EXPECT_EQ(Kes7EscapedLength(plain, 3), 5u);

    unsigned char back[5] = {};
    UnescapeControlBytes(escaped, back, 5, length);
    ASSERT_EQ(length, 3);
    EXPECT_EQ(Of(back, 3), Of(plain, 3));
}

TEST(Kes7PacketEscape, EveryByteValueSurvivesTheRoundTripInPlace)
{
    // Both conversions read and write the same buffer although the escaped form is 33 bytes
    // longer, so the buffer has to hold the escaped length and not just the 256 plain bytes.
    CLinkCom7 link(nullptr);
    unsigned char buffer[4096] = {};
    for (int i = 0; i < 256; ++i)
        buffer[i] = static_cast<unsigned char>(i);
    // 32 control bytes and the backslash double.
    const WORD escaped = link.Cnvrt_CtrlToTwo(buffer, 256);
    ASSERT_EQ(escaped, 256 + 33);
    for (int i = 0; i < escaped; ++i)
        EXPECT_TRUE(buffer[i] >= 0x20) << "control byte left at " << i;
    const WORD plain = link.Cnvrt_TwoToCtrl(buffer, escaped);
    ASSERT_EQ(plain, 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(buffer[i], i);
}

TEST(Kes7PacketEscape, EscapingThatWouldNotFitTheScratchAreaChangesNothing)
{
    CLinkCom7 link(nullptr);
    std::vector<unsigned char> buffer(8192, 0x01);
    // 2,049 control bytes escape to 4,098 bytes: more than a packet buffer.
    EXPECT_EQ(link.Cnvrt_CtrlToTwo(buffer.data(), 2049), 0);
    // These two bytes would read 0x5C 0x21 if escaped output had been copied back before the size
    // was found too large.
    EXPECT_EQ(buffer[0], 0x01);
    EXPECT_EQ(buffer[1], 0x01);
    // 2,048 fit exactly.
    EXPECT_EQ(link.Cnvrt_CtrlToTwo(buffer.data(), 2048), 4096);
}

TEST(Kes7PacketEscape, ALoneBackslashAtTheEndIsNotReadPast)
{
    // An exactly sized heap block: a read past it fails under the address sanitizer.
    const std::vector<unsigned char> escaped{0x41, 0x5C};
    // A backslash with nothing after it has no partner to decode, so it stays as an ordinary byte
    // and is counted: two bytes in, two bytes out.
    unsigned char plain[3] = {};
    WORD length = 0;
    UnescapeControlBytes(escaped.data(), plain, 2, length);
    ASSERT_EQ(length, 2);
    EXPECT_EQ(plain[0], 0x41);
    EXPECT_EQ(plain[1], 0x5C);
}

TEST(Kes7PacketHeader, AcknowledgeChecksumIs70)
{
    unsigned char packet[8] = {};
    CLinkCom7::MakePacketHeader(packet, KES7_TYPE_ACK, "00", KES7_FLAG_NO_BODY);
    EXPECT_EQ(Of(packet, 4), (ByteVec{0x06, '0', '0', '0'}));
    // The checksum is the two's complement of the sum of the three characters after the type byte:
    // 0x30 + 0x30 + 0x30 = 0x90, and 0x100 - 0x90 = 0x70. The type byte itself is left out.
    EXPECT_EQ(LinkChecksum(packet + 1, 3), 0x70);
    EXPECT_EQ(CLinkCom7::GetPacketBodySize(packet), 0u);
}

TEST(Kes7PacketHeader, BodySizeDigitsAreUpperCaseAndReadInEitherCase)
{
    unsigned char packet[16] = {};
    CLinkCom7::MakePacketHeader(packet, KES7_TYPE_COMMAND, "29", KES7_FLAG_BODY);
    CLinkCom7::MakePacketBodySize(packet, 0xABC);
    // The literal is split after \x01 because a hex escape swallows every hex digit that follows
    // it; written in one piece the subtype would become part of the first character.
    EXPECT_EQ(Chars(packet, 8), std::string("\x01" "291" "0ABC"));
    EXPECT_EQ(CLinkCom7::GetPacketBodySize(packet), 0xABCu);
    std::memcpy(packet + 4, "0abc", 4);
    EXPECT_EQ(CLinkCom7::GetPacketBodySize(packet), 0xABCu);
    // Flag '0': no size whatever the digits say.
    packet[3] = '0';
    EXPECT_EQ(CLinkCom7::GetPacketBodySize(packet), 0u);
}

TEST(Kes7PacketHex, DigitsAreReadUntilTheFirstNonDigit)
{
    // Reading stops at the first character that is no hex digit and keeps the value so far, so
    // "ZZ" gives 0 and cannot be told from a true zero by the value.
    EXPECT_EQ(Kes7HexValue("7f", 2), 0x7Fu);
    EXPECT_EQ(Kes7HexValue("1G", 2), 1u);
    EXPECT_EQ(Kes7HexValue("ZZ", 2), 0u);
    char out[4];
    // Only the lowest four digits fit, so 0x12345 loses its leading 1. The result is taken as
    // exactly four characters, without relying on an end mark.
    Kes7PutHex(out, 0x12345, 4);
    EXPECT_EQ(std::string(out, 4), "2345");
}

TEST(Kes7PacketDataCommon, FieldsGoBackToBackAfterTheirLengths)
{
    unsigned char packet[4096] = {};
    unsigned char* block = packet + 8;
    CLinkCom7::MakePacketDataCommon(block, "00", 0x80, 0x1234ABCD);
    const char* const fields[6] = {"ABC", nullptr, nullptr, nullptr, "fls0", nullptr};
    // Null entries count as empty and get the length 00. With "ABC" in field 0 and "fls0" in field
    // 4 the lengths read 030000000400 and the texts follow without gaps: 3 + 4 = 7 bytes.
    const unsigned total = CLinkCom7::MakePacketDataCommonData(block, fields);
    EXPECT_EQ(total, 7u);
    EXPECT_EQ(24 + total, 31u);
    EXPECT_EQ(Chars(block, 31), "00801234ABCD030000000400ABCfls0");
    EXPECT_EQ(CLinkCom7::GetPacketDataSize(packet), 0x1234ABCDu);
    // The flag and the body size must stand in the packet before fields are looked up, since a
    // field counts only when it ends within the body. Field 0 then starts at 8 + 24 = 32, and
    // field 4 right after its three bytes, as the empty fields between take no room.
    CLinkCom7::MakePacketHeader(packet, KES7_TYPE_COMMAND, "45", KES7_FLAG_BODY);
    CLinkCom7::MakePacketBodySize(packet, 24 + total);

    unsigned length = 99;
    unsigned char* field0 = CLinkCom7::GetDataPointer(packet, 0, length);
    EXPECT_EQ(field0, packet + 32);
    EXPECT_EQ(length, 3u);
    unsigned char* field4 = CLinkCom7::GetDataPointer(packet, 4, length);
    EXPECT_EQ(field4, field0 + 3);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(Chars(field4, 4), "fls0");
    // The fields are numbered 0 to 5, so 6 is refused like a field beyond the body: null, and a
    // length set to 0.
    EXPECT_EQ(CLinkCom7::GetDataPointer(packet, 6, length), nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(Kes7PacketDataCommon, FieldsAreTakenOnlyAsFarAsTheBodyGoes)
{
    // Each packet lies in a block of exactly its own length, as after a hand-over into a small
    // buffer: a field that the lengths place beyond the body is refused, never read.
    struct Case {
        const char* what;
        std::string body;       // after the header and the size digits
        int field;
        int offset;             // of the field in the packet; -1: refused
        unsigned length;
    } cases[] = {
        {"fields that fit", "008000000000030200000000" "ABCdeX", 1, 35, 2},
        {"the last byte of the body", "008000000000030200000000" "ABCde", 1, 35, 2},
        {"a field one byte too long", "008000000000030300000000" "ABCde", 1, -1, 0},
        {"a length that reaches far beyond", "0080000000000300FF0000FF" "ABC", 5, -1, 0},
        {"an empty field at the end", "008000000000030000000000" "ABC", 5, 35, 0},
        {"a body too short for the lengths", "0080000000000", 0, -1, 0},
        {"no body at all", "", 0, -1, 0},
    };
    // Field 1 starts at 8 + 24 + 3 = 35. With a length of 2 it ends on the fifth data byte and is
    // given; with 3 it would need a sixth and is refused. An empty field exactly at the end of the
    // body still gets a pointer, which must not be read through.
    for (const Case& c : cases) {
        std::vector<unsigned char> packet(c.body.empty() ? 4 : 8 + c.body.size());
        CLinkCom7::MakePacketHeader(packet.data(), KES7_TYPE_COMMAND, "45",
                                    c.body.empty() ? KES7_FLAG_NO_BODY : KES7_FLAG_BODY);
        if (!c.body.empty()) {
            // The size digits go into bytes 4 to 7, which a packet without a body does not have
            // here: its block is just the 4 header bytes.
            CLinkCom7::MakePacketBodySize(packet.data(), unsigned(c.body.size()));
            std::memcpy(packet.data() + 8, c.body.data(), c.body.size());
        }
        // No case expects 99, so a lookup that left the length unset would show.
        unsigned length = 99;
        const unsigned char* field = CLinkCom7::GetDataPointer(packet.data(), c.field, length);
        if (c.offset < 0) {
            EXPECT_EQ(field, nullptr) << c.what;
        } else {
            EXPECT_EQ(field, packet.data() + c.offset) << c.what;
        }
        EXPECT_EQ(length, c.length) << c.what;
    }
}

TEST(Kes7PacketDataCommon, APacketWithoutTheBodyFlagHasNoBodyAndNoFields)
{
    // Only the flag '1' announces a body: for any other the link reads no size digits and hands
    // over the 4 header bytes alone, and nothing past them is read.
    for (const char flag : {'0', '2', 'x', '\0'}) {
        std::vector<unsigned char> packet(4);
        CLinkCom7::MakePacketHeader(packet.data(), KES7_TYPE_COMMAND, "25", BYTE(flag));
        EXPECT_EQ(CLinkCom7::GetPacketBodySize(packet.data()), 0u) << int(flag);
        unsigned length = 99;
        EXPECT_EQ(CLinkCom7::GetDataPointer(packet.data(), 0, length), nullptr) << int(flag);
        EXPECT_EQ(length, 0u) << int(flag);
    }
}

TEST(Kes7PacketDataCommon, DefaultsAndSingleFields)
{
    unsigned char block[64];
    // The filling makes stray writes visible: the defaults cover the 12 characters before the
    // lengths, and byte 12 keeps its 'x'. The three single makers then each change their own slot,
    // with 600 written as 00000258.
    std::memset(block, 'x', sizeof block);
    CLinkCom7::MakePacketDataCommon(block);
    EXPECT_EQ(Chars(block, 12), "000000000000");
    CLinkCom7::MakePacketDataCommonOption(block, "02");
    CLinkCom7::MakePacketDataCommonDataType(block, 0x0F);
    CLinkCom7::MakePacketDataCommonSize(block, 600);
    EXPECT_EQ(Chars(block, 12), "020F00000258");
    EXPECT_EQ(block[12], 'x');
}

TEST(Kes7PacketDataCommon, AFieldLongerThanItsLengthSlotIsCut)
{
    unsigned char packet[4096] = {};
    // Two hex digits count no further than FF, so 300 characters are cut to 255 and the length
    // still agrees with the text. The total is 255 + 1 = 256, and field 1 starts at 32 + 255.
    const std::string longName(300, 'N');
    const char* const fields[6] = {longName.c_str(), "B", nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(CLinkCom7::MakePacketDataCommonData(packet + 8, fields), 256u);
    CLinkCom7::MakePacketHeader(packet, KES7_TYPE_COMMAND, "45", KES7_FLAG_BODY);
    CLinkCom7::MakePacketBodySize(packet, 24 + 256);
    unsigned length = 0;
    EXPECT_EQ(CLinkCom7::GetDataPointer(packet, 1, length), packet + 32 + 255);
    EXPECT_EQ(length, 1u);
}

TEST(Kes7PacketData, CountAndNumberAreTheFirstTwoGroupsOfDigits)
{
    unsigned char packet[32] = {};
    // The count stands at byte 8 and the number at byte 12, right after the size digits. The four
    // data bytes that the size 000C also covers are left zero, as neither getter depends on them.
    std::memcpy(packet, "\x02" "251" "000C" "0003" "0002", 16);
    EXPECT_EQ(CLinkCom7::GetDataPacketTotal(packet), 3u);
    EXPECT_EQ(CLinkCom7::GetDataPacketNo(packet), 2u);
}

TEST(Kes7PacketScreen, BitmapTypeTable)
{
    int bytesPerRow = -1, rows = -1;
    // The first five characters decide, so what follows them does not matter. TYP01 gives 16 bytes
    // by 64 rows, 1,024 in all. TYP02 is found in the table yet has no size, so a caller has to
    // check the result of GetBitmapSize as well as the type.
    EXPECT_EQ(CLinkCom7::GetBitmapType("TYP01xxxx"), 0);
    EXPECT_EQ(CLinkCom7::GetBitmapSize("TYP01", bytesPerRow, rows), 1);
    EXPECT_EQ(bytesPerRow, 16);
    EXPECT_EQ(rows, 64);
    EXPECT_EQ(CLinkCom7::GetBitmapType("TYP02"), 1);  // the empty end row
    EXPECT_EQ(CLinkCom7::GetBitmapSize("TYP02", bytesPerRow, rows), 0);
    EXPECT_EQ(bytesPerRow, 0);
    EXPECT_EQ(rows, 0);
}

TEST(Kes7PacketKinds, ReadListAndRoleChange)
{
    const unsigned char list[] = {0x18, 0x03, 0x1F};
    const unsigned char change[] = {0x03, '0', '0', '0'};
    const unsigned char data[] = {0x02, '2', '5', '1'};
    // The first byte of the packet is looked up in the list: 0x03 stands there, 0x02 does not.
    EXPECT_EQ(CLinkCom7::IsReadPacket(change, list), 1);
    EXPECT_EQ(CLinkCom7::IsReadPacket(data, list), 0);
    EXPECT_EQ(CLinkCom7::IsChange(change), 1);
    EXPECT_EQ(CLinkCom7::IsChange(data), 0);
}

TEST(Kes7PacketKinds, CommandAnswerTable)
{
    // The index picks the item packets that answer a request: "29" is answered by "25", "49" by
    // "45", "33" by "32". A link reports the same index as its pending request, with -1 when there
    // is none.
    EXPECT_EQ(FindKes7CommandAnswer("29"), 0);
    EXPECT_EQ(FindKes7CommandAnswer("49"), 1);
    EXPECT_EQ(FindKes7CommandAnswer("33"), 2);
    EXPECT_EQ(FindKes7CommandAnswer("01"), -1);
    EXPECT_STREQ(Kes7CommandAnswers[0].szAnswer, "25");
    EXPECT_STREQ(Kes7CommandAnswers[1].szAnswer, "45");
    EXPECT_STREQ(Kes7CommandAnswers[2].szAnswer, "32");
}

}  // namespace kes7_packet_test
