// The generation-7 mode of the scripted calculator: a small packet codec of its own (it never uses
// the library's packet functions, so tests of the library are not circular) and a script builder
// that speaks packets over a CalculatorScript, on the pseudo-terminal or on the simulated USB device.
//
// A session in a few lines:
//
//     Gen7Calculator calc(usb.Script());
//     calc.Connect(identity, "MYCALC")          // check "00" -> ack, command "01" -> identity
//         .ExpectCommand("29").Ack()            // the request
//         .SendCommand("25", item).ExpectAck()  // one item packet
//         .SendData("25", bytes)                // its data packets, each acknowledged by the PC
//         .Change();                            // role change: the list ends
//
// Expect... steps wait for the PC's exact packet (built by the codec below); Ack, Nak, Change,
// Terminate and Send... steps answer. The calculator waits patiently (ten minutes of clock time) for
// each packet, so that a script survives the PC's own time-outs and checks.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/CalculatorScript.h"

namespace gen7 {

enum : unsigned char {
    kCommand = 0x01,
    kData = 0x02,
    kChange = 0x03,
    kCheck = 0x05,
    kAck = 0x06,
    kScreen = 0x0B,
    kNak = 0x15,
    kTerminate = 0x18,
};

// `value` as `digits` upper-case hexadecimal digits.
std::string Hex(unsigned value, int digits);
// The 8-bit sum of bytes [from, to) negated in two's complement.
unsigned char Sum(const Bytes& bytes, std::size_t from, std::size_t to);
// Control bytes and '\' as two-byte pairs, and back.
Bytes Escape(const Bytes& plain);
Bytes Unescape(const Bytes& escaped);

// A packet as it travels. Without a body: type, subtype, '0', checksum (6 bytes). With a body: flag
// '1', the size digits and the body, escaped for command and data packets.
Bytes Packet(unsigned char type, std::string_view subtype);
Bytes Packet(unsigned char type, std::string_view subtype, const Bytes& body);

// A command body: option, data type, data size, six field lengths, the fields.
Bytes DataCommon(std::string_view option, unsigned char dataType, std::uint32_t size,
                 const std::array<std::string, 6>& fields);
// The body of the answer to command "01": 132 filler bytes, the 16-byte identity, the 16-byte name
// (padded with 0xFF).
Bytes IdentityBody(const Bytes& identity, std::string_view name);
// A block of data as the data packets that carry it (256 bytes each, the last one the rest).
std::vector<Bytes> DataPackets(std::string_view code, const Bytes& data);
// A real-time screen packet: 0x0B, the 5-character bitmap type, the bitmap, the checksum.
Bytes Screen(const Bytes& bitmap, std::string_view bitmapType = "TYP01");

// One packet of a recorded stream, as the calculator understood it.
struct Parsed {
    unsigned char type = 0;
    std::string subtype;
    bool hasBody = false;
    Bytes body;              // plain (unescaped for command and data packets)
    std::size_t wireSize = 0;
    bool checksumOk = false;
};
// Splits what the PC sent into packets; stops at the first thing that is not a whole packet.
std::vector<Parsed> Split(const Bytes& wire);

} // namespace gen7

class Gen7Calculator {
public:
    // How long the calculator waits for each packet of the PC (clock time).
    static constexpr std::uint32_t kPatience = 600000;

    explicit Gen7Calculator(CalculatorScript& script) : m_script(script) {}
    CalculatorScript& Script() { return m_script; }

    // --- What the PC sends next ---
    Gen7Calculator& Expect(const Bytes& packet);
    Gen7Calculator& ExpectCheck(std::string_view subtype = "00");
    Gen7Calculator& ExpectCommand(std::string_view code);
    Gen7Calculator& ExpectCommand(std::string_view code, const Bytes& body);
    Gen7Calculator& ExpectAck(std::string_view subtype = "00");
    Gen7Calculator& ExpectNak(std::string_view subtype);
    Gen7Calculator& ExpectChange();
    Gen7Calculator& ExpectTerminate(std::string_view subtype = "00");
    // The PC sends `data` as data packets; each is acknowledged.
    Gen7Calculator& ReceiveData(std::string_view code, const Bytes& data);

    // --- What the calculator sends ---
    Gen7Calculator& Send(const Bytes& packet);
    Gen7Calculator& Ack(std::string_view subtype = "00");
    Gen7Calculator& Nak(std::string_view subtype);
    Gen7Calculator& Change();
    Gen7Calculator& Terminate(std::string_view subtype = "00");
    // Acknowledges command "01" with the identity and name.
    Gen7Calculator& AckIdentity(const Bytes& identity, std::string_view name);
    Gen7Calculator& SendCommand(std::string_view code, const Bytes& body);
    // Sends `data` as data packets, each followed by the PC's acknowledgement "00".
    Gen7Calculator& SendData(std::string_view code, const Bytes& data);
    Gen7Calculator& SendScreen(const Bytes& bitmap, std::string_view bitmapType = "TYP01");

    // --- Whole exchanges ---
    // The PC's StartReception: check (subtype) answered, command "01" answered with the identity.
    Gen7Calculator& Connect(const Bytes& identity, std::string_view name,
                            std::string_view checkSubtype = "00");
    // The terminate "00" that the PC sends at the end on USB, acknowledged.
    Gen7Calculator& Disconnect();

    Gen7Calculator& Wait(std::uint32_t ms);
    Gen7Calculator& HangUp();
    // Runs `action` at this point of the script.
    Gen7Calculator& Do(std::function<void()> action);

private:
    CalculatorScript& m_script;
};
