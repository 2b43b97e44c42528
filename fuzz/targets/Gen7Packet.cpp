// Generation-7 packets as the link keeps them: any bytes as a packet in a packet buffer, taken
// apart by every packet function (sizes, counters, the command fields, bitmap types, type lists,
// command answers); and any bytes escaped and unescaped, which gives them back.
#include <cstring>
#include <string>
#include <vector>

#include "common/link/LinkCom7.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Gen7PacketChecks.h"

namespace gen7_packet {

namespace {
unsigned Touch(const unsigned char* bytes, unsigned length)
{
    unsigned sum = 0;
    for (unsigned i = 0; i < length; ++i)
        sum += bytes[i];
    return sum;
}

void EscapeBothWays(const std::string& plain, CLinkCom7& link)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(plain.data());
    const WORD length = WORD(plain.size());
    std::vector<unsigned char> escaped(2 * std::size_t(length) + 1);
    WORD escapedLength = 0;
    EscapeControlBytes(bytes, length, escaped.data(), escapedLength);
    KES_FUZZ_CHECK(escapedLength == Kes7EscapedLength(bytes, length));
    std::vector<unsigned char> back(std::size_t(escapedLength) + 1);
    WORD backLength = 0;
    UnescapeControlBytes(escaped.data(), back.data(), escapedLength, backLength);
    KES_FUZZ_CHECK(backLength == length && std::memcmp(back.data(), bytes, length) == 0);

    // The link's in-place forms, within one packet buffer.
    unsigned char buffer[KES7_PACKET_BUFFER_SIZE] = {};
    std::memcpy(buffer, bytes, length);
    const WORD grown = link.Cnvrt_CtrlToTwo(buffer, length);
    if (escapedLength > KES7_PACKET_BUFFER_SIZE) {
        KES_FUZZ_CHECK(grown == 0);
        return;
    }
    KES_FUZZ_CHECK(grown == escapedLength && std::memcmp(buffer, escaped.data(), grown) == 0);
    KES_FUZZ_CHECK(link.Cnvrt_TwoToCtrl(buffer, grown) == length && std::memcmp(buffer, bytes, length) == 0);
    // Unescaping any bytes in place never grows them.
    std::memcpy(buffer, bytes, length);
    KES_FUZZ_CHECK(link.Cnvrt_TwoToCtrl(buffer, length) <= length);
}
} // namespace

KES_FUZZ_TARGET(Gen7Packet)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const std::string bytes = input.Bytes(KES7_PACKET_BUFFER_SIZE);

    unsigned char packet[KES7_PACKET_BUFFER_SIZE] = {};
    std::memcpy(packet, bytes.data(), bytes.size());
    KesFuzzTakeApartGen7Packet(packet, sizeof packet);

    CLinkCom7 link(nullptr);
    EscapeBothWays(bytes, link);

    char digits[8];
    const unsigned value = unsigned(Touch(packet, 8));
    Kes7PutHex(digits, value, 8);
    KES_FUZZ_CHECK(Kes7HexValue(digits, 8) == value);
    Kes7HexValue(reinterpret_cast<const char*>(packet), 8);
    return 0;
}

}  // namespace gen7_packet
