/*
 * Builds and parses the packets of a checksummed protocol and uses them to script a calculator's
 * side of a conversation. Packet, DataPackets and Screen turn values into wire bytes, and Split
 * turns recorded bytes back into packets for a test to examine. The Gen7Calculator methods add
 * expected and sent packets to m_script in call order and return the object, so a chain of calls
 * reads as the dialogue. Larger steps such as Connect or ReceiveData are composed from the single
 * ones.
 */
#include "tests/support/Gen7Calculator.h"

#include <algorithm>

namespace gen7 {

std::string Hex(unsigned value, int digits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text(std::size_t(digits), '0');
    // Filled from the right, so short values keep leading zeros and digits that do not fit are
    // lost: 256 in 4 digits is "0100", in 2 digits "00".
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[std::size_t(i)] = kDigits[value & 0xF];
    return text;
}

unsigned char Sum(const Bytes& bytes, std::size_t from, std::size_t to)
{
    unsigned total = 0;
    for (std::size_t i = from; i < to && i < bytes.size(); ++i)
        total += bytes[i];
    // The two's complement of the sum: added to the bytes it gives 0 modulo 256. A total of 0
    // yields 256, which the cast turns into 0.
    return static_cast<unsigned char>(256u - (total & 0xFF));
}

Bytes Escape(const Bytes& plain)
{
    Bytes out;
    for (unsigned char byte : plain) {
        // Control bytes are moved into the printable range behind a backslash: 0x0D becomes 5C 2D.
        // The backslash is doubled so that Unescape can tell it from a mark.
        if (byte < 0x20) {
            out.push_back('\\');
            out.push_back(static_cast<unsigned char>(byte + 0x20));
        } else if (byte == '\\') {
            out.push_back('\\');
            out.push_back('\\');
        } else {
            out.push_back(byte);
        }
    }
    return out;
}

Bytes Unescape(const Bytes& escaped)
{
    Bytes out;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        unsigned char byte = escaped[i];
        // The byte after a mark is consumed here, so the second backslash of a pair is not taken
        // for a new mark. A lone backslash at the very end is kept as it is.
        if (byte == '\\' && i + 1 < escaped.size()) {
            byte = escaped[++i];
            if (byte != '\\')
                byte = static_cast<unsigned char>(byte - 0x20);
        }
        out.push_back(byte);
    }
    return out;
}

namespace {
Bytes Text(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

void AppendChecksum(Bytes& packet, std::size_t from)
{
    const std::string digits = Hex(Sum(packet, from, packet.size()), 2);
    packet.insert(packet.end(), digits.begin(), digits.end());
}
} // namespace

Bytes Packet(unsigned char type, std::string_view subtype)
{
    Bytes packet{type};
    // A subtype shorter than two characters is completed with '0', which keeps the header's width
    // fixed.
    packet.push_back(static_cast<unsigned char>(subtype.size() > 0 ? subtype[0] : '0'));
    packet.push_back(static_cast<unsigned char>(subtype.size() > 1 ? subtype[1] : '0'));
    packet.push_back('0');
    // The sum starts after the type byte. For subtype "00" it covers three '0' characters, 0x90,
    // so the packet ends in "70".
    AppendChecksum(packet, 1);
    return packet;
}

Bytes Packet(unsigned char type, std::string_view subtype, const Bytes& body)
{
    // Escaping comes first because the size and the checksum both describe the bytes on the wire:
    // a body of one 0x0D byte is announced as "0002".
    const Bytes wireBody = (type == kCommand || type == kData) ? Escape(body) : body;
    Bytes packet{type};
    packet.push_back(static_cast<unsigned char>(subtype.size() > 0 ? subtype[0] : '0'));
    packet.push_back(static_cast<unsigned char>(subtype.size() > 1 ? subtype[1] : '0'));
    // The flag is '1' even for an empty body, which then has the size "0000"; that is a different
    // packet from the one built without a body.
    packet.push_back('1');
    packet = packet + Text(Hex(unsigned(wireBody.size()), 4)) + wireBody;
    AppendChecksum(packet, 1);
    return packet;
}

Bytes DataCommon(std::string_view option, unsigned char dataType, std::uint32_t size,
                 const std::array<std::string, 6>& fields)
{
    Bytes body = Text(option.substr(0, 2)) + Text(Hex(dataType, 2)) + Text(Hex(size, 8));
    // All six lengths come before the first text, so an empty field still occupies its "00". Two
    // digits limit a field to 255 bytes.
    for (const std::string& field : fields)
        body = body + Text(Hex(unsigned(field.size()), 2));
    for (const std::string& field : fields)
        body = body + Text(field);
    return body;
}

Bytes IdentityBody(const Bytes& identity, std::string_view name)
{
    // The body is always 132 + 16 + 16 = 164 bytes. The identity is padded with 0 but the name
    // with 0xFF, and both are cut at 16.
    Bytes body(132, '0');
    Bytes id = identity;
    id.resize(16, 0);
    Bytes nameBytes = Text(name.substr(0, 16));
    nameBytes.resize(16, 0xFF);
    return body + id + nameBytes;
}

std::vector<Bytes> DataPackets(std::string_view code, const Bytes& data)
{
    std::vector<Bytes> packets;
    // Rounds up: 600 bytes make 3 packets of 256, 256 and 88. Empty data makes none.
    const std::size_t count = (data.size() + 255) / 256;
    for (std::size_t n = 1; n <= count; ++n) {
        const std::size_t from = (n - 1) * 256;
        const std::size_t to = std::min(data.size(), from + 256);
        // Each chunk is preceded by the total and its own number, counted from 1: the first of
        // three starts with "00030001". Packet escapes the result, so a full chunk can exceed 264
        // bytes on the wire.
        const Bytes body = Text(Hex(unsigned(count), 4)) + Text(Hex(unsigned(n), 4)) +
                           Bytes(data.begin() + long(from), data.begin() + long(to));
        packets.push_back(Packet(kData, code, body));
    }
    return packets;
}

Bytes Screen(const Bytes& bitmap, std::string_view bitmapType)
{
    // Screens have no subtype, flag or size field, and the bitmap goes out unescaped, so Split
    // cannot find their end from a length.
    Bytes packet = Bytes{kScreen} + Text(bitmapType.substr(0, 5)) + bitmap;
    AppendChecksum(packet, 1);
    return packet;
}

namespace {
// The caller must make sure that `digits` bytes exist from `at`. A character that is not a hex
// digit gives -1, which no valid number can be.
int HexValue(const Bytes& wire, std::size_t at, int digits)
{
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        const unsigned char ch = wire[at + std::size_t(i)];
        int d = -1;
        if (ch >= '0' && ch <= '9')
            d = ch - '0';
        else if (ch >= 'A' && ch <= 'F')
            d = ch - 'A' + 10;
        else if (ch >= 'a' && ch <= 'f')
            d = ch - 'a' + 10;
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}
} // namespace

std::vector<Parsed> Split(const Bytes& wire)
{
    std::vector<Parsed> packets;
    std::size_t at = 0;
    // Six bytes is the smallest packet: type, subtype, flag and checksum. Parsing stops at the
    // first incomplete packet or unreadable size, and the packets found before it are still
    // returned.
    while (at + 6 <= wire.size()) {
        Parsed p;
        p.type = wire[at];
        p.subtype = std::string(wire.begin() + long(at + 1), wire.begin() + long(at + 3));
        p.hasBody = wire[at + 3] == '1';
        std::size_t end = at + 4;
        if (p.hasBody) {
            if (at + 8 > wire.size())
                break;
            const int size = HexValue(wire, at + 4, 4);
            if (size < 0 || at + 8 + std::size_t(size) + 2 > wire.size())
                break;
            const Bytes raw(wire.begin() + long(at + 8), wire.begin() + long(at + 8 + std::size_t(size)));
            // The body is unescaped for the reader, but the size and checksum are taken from the
            // wire bytes, matching how Packet builds them.
            p.body = (p.type == kCommand || p.type == kData) ? Unescape(raw) : raw;
            end = at + 8 + std::size_t(size);
        }
        const int sum = HexValue(wire, end, 2);
        // A wrong checksum is only noted. The packet is kept and parsing goes on behind it, so a
        // test can examine damaged traffic.
        p.checksumOk = sum >= 0 && unsigned(sum) == Sum(wire, at + 1, end);
        p.wireSize = end + 2 - at;
        packets.push_back(std::move(p));
        at = end + 2;
    }
    return packets;
}

} // namespace gen7

using namespace gen7;

Gen7Calculator& Gen7Calculator::Expect(const Bytes& packet)
{
    m_script.Expect(packet, kPatience);
    return *this;
}

Gen7Calculator& Gen7Calculator::ExpectCheck(std::string_view subtype)
{
    return Expect(Packet(kCheck, subtype));
}

Gen7Calculator& Gen7Calculator::ExpectCommand(std::string_view code)
{
    return Expect(Packet(kCommand, code));
}

Gen7Calculator& Gen7Calculator::ExpectCommand(std::string_view code, const Bytes& body)
{
    return Expect(Packet(kCommand, code, body));
}

Gen7Calculator& Gen7Calculator::ExpectAck(std::string_view subtype)
{
    return Expect(Packet(kAck, subtype));
}

Gen7Calculator& Gen7Calculator::ExpectNak(std::string_view subtype)
{
    return Expect(Packet(kNak, subtype));
}

Gen7Calculator& Gen7Calculator::ExpectChange()
{
    return Expect(Packet(kChange, "00"));
}

Gen7Calculator& Gen7Calculator::ExpectTerminate(std::string_view subtype)
{
    return Expect(Packet(kTerminate, subtype));
}

Gen7Calculator& Gen7Calculator::ReceiveData(std::string_view code, const Bytes& data)
{
    // Every packet is acknowledged before the next is expected: 600 bytes give three such
    // exchanges, and empty data adds no step.
    for (const Bytes& packet : DataPackets(code, data))
        Expect(packet).Ack("00");
    return *this;
}

Gen7Calculator& Gen7Calculator::Send(const Bytes& packet)
{
    m_script.Send(packet);
    return *this;
}

Gen7Calculator& Gen7Calculator::Ack(std::string_view subtype)
{
    return Send(Packet(kAck, subtype));
}

Gen7Calculator& Gen7Calculator::Nak(std::string_view subtype)
{
    return Send(Packet(kNak, subtype));
}

Gen7Calculator& Gen7Calculator::Change()
{
    return Send(Packet(kChange, "00"));
}

Gen7Calculator& Gen7Calculator::Terminate(std::string_view subtype)
{
    return Send(Packet(kTerminate, subtype));
}

Gen7Calculator& Gen7Calculator::AckIdentity(const Bytes& identity, std::string_view name)
{
    // Packet does not escape the body of an acknowledgement, so the zero padding travels as it is
    // and the size is "00A4".
    return Send(Packet(kAck, "00", IdentityBody(identity, name)));
}

Gen7Calculator& Gen7Calculator::SendCommand(std::string_view code, const Bytes& body)
{
    return Send(Packet(kCommand, code, body));
}

Gen7Calculator& Gen7Calculator::SendData(std::string_view code, const Bytes& data)
{
    // The mirror of ReceiveData: the next packet is sent only after the other side has
    // acknowledged the last.
    for (const Bytes& packet : DataPackets(code, data))
        Send(packet).ExpectAck("00");
    return *this;
}

Gen7Calculator& Gen7Calculator::SendScreen(const Bytes& bitmap, std::string_view bitmapType)
{
    return Send(Screen(bitmap, bitmapType));
}

Gen7Calculator& Gen7Calculator::Connect(const Bytes& identity, std::string_view name,
                                        std::string_view checkSubtype)
{
    // The order is the handshake itself: a check is answered first, and only then does command
    // "01" bring the identity.
    return ExpectCheck(checkSubtype).Ack("00").ExpectCommand("01").AckIdentity(identity, name);
}

Gen7Calculator& Gen7Calculator::Disconnect()
{
    return ExpectTerminate("00").Ack("00");
}

Gen7Calculator& Gen7Calculator::Wait(std::uint32_t ms)
{
    m_script.Wait(ms);
    return *this;
}

Gen7Calculator& Gen7Calculator::HangUp()
{
    m_script.HangUp();
    return *this;
}

Gen7Calculator& Gen7Calculator::Do(std::function<void()> action)
{
    m_script.Do(std::move(action));
    return *this;
}
