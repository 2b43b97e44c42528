// The older-generation mode of the scripted calculator (generations 3 to 5): the record protocol of
// handshake bytes, ':' records with their checksum and one-byte answers, spoken over a
// CalculatorScript on the pseudo-terminal or the simulated USB device. It builds records itself and
// never uses the library's record functions, so tests of the library are not circular.
//
// The calculator sends a list of items to the PC:
//
//     OlderCalculator calc(pty.Script());
//     calc.Call()                         // 0x16, the PC answers 0x13
//         .SendItem(matrix)               // header answered 0x06, each data record answered 0x06
//         .SendItem(program)
//         .SendEnd(older::EndRecord4());  // not answered
//
// The calculator takes a list from the PC:
//
//     calc.AnswerCall()                            // the PC's 0x16 answered 0x13
//         .ExpectItem(matrix)                      // header and records, each answered 0x06
//         .ExpectHeader(program.header, older::kExists)   // "already there"
//         .ExpectStatus(older::kOk).Status(older::kOk)    // the PC says replace; the calculator agrees
//         .ExpectRecords(program)
//         .ExpectEnd(older::EndRecord4());
//
// Every Expect step waits patiently (ten minutes of clock time), so a script survives the PC's own
// pauses and time-outs.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "tests/support/CalculatorScript.h"

namespace older {

// Answers and status bytes of the record protocol.
enum : unsigned char {
    kCall = 0x16,       // the sender's handshake
    kCallAnswer = 0x13, // the receiver's answer
    kOk = 0x06,
    kSkip = 0x15,       // leave this item out
    kStop = 0x18,       // end the transfer
    kExists = 0x21,     // an item of that name is there already
    kInvalid = 0x22,    // the header cannot be taken
    kMemoryFull = 0x24,
    kSumError = 0x2B,
};

// ':' , the body, the two's complement of the body's 8-bit sum.
Bytes Record(const Bytes& body);
// The generation-4 end record: ':' "END", 45 bytes 0xFF, 0x56.
Bytes EndRecord4();

// One item as it travels: its header body and its data record bodies (without ':' and checksums).
struct Item {
    Bytes header;
    std::vector<Bytes> records;
};
// Every record of the items in travel order, as whole records (':' and checksums), then `end`
// unchanged when it is not empty: what a record file holds, and what the PC sends.
Bytes Records(const std::vector<Item>& items, const Bytes& end = {});

} // namespace older

class OlderCalculator {
public:
    // How long the calculator waits for each thing the PC sends (clock time).
    static constexpr std::uint32_t kPatience = 600000;

    explicit OlderCalculator(CalculatorScript& script) : m_script(script) {}
    CalculatorScript& Script() { return m_script; }

    // --- The calculator sends ---
    // Starts a transfer: 0x16, then the PC's 0x13.
    OlderCalculator& Call();
    // A header record, then the PC's answer.
    OlderCalculator& SendHeader(const Bytes& header, unsigned char answer = older::kOk);
    // A data record, then the PC's answer.
    OlderCalculator& SendRecord(const Bytes& record, unsigned char answer = older::kOk);
    // The header and every data record, each answered 0x06.
    OlderCalculator& SendItem(const older::Item& item);
    // An end record (a whole record as given, e.g. EndRecord4()); the PC does not answer it.
    OlderCalculator& SendEnd(const Bytes& endRecord);
    // A status byte.
    OlderCalculator& Status(unsigned char status);

    // --- The PC sends ---
    // The PC starts a transfer: 0x16, answered 0x13.
    OlderCalculator& AnswerCall();
    // The PC's header record, answered with `answer`.
    OlderCalculator& ExpectHeader(const Bytes& header, unsigned char answer = older::kOk);
    // The PC's data record, answered with `answer`.
    OlderCalculator& ExpectRecord(const Bytes& record, unsigned char answer = older::kOk);
    // Every data record of the item, each answered 0x06.
    OlderCalculator& ExpectRecords(const older::Item& item);
    // The header answered with 0x06, then every data record.
    OlderCalculator& ExpectItem(const older::Item& item);
    // The end record, as given; not answered.
    OlderCalculator& ExpectEnd(const Bytes& endRecord);
    // A status byte from the PC (its answer after "already there", a refusal).
    OlderCalculator& ExpectStatus(unsigned char status);

    // --- Either way ---
    OlderCalculator& Send(const Bytes& bytes);
    OlderCalculator& Expect(const Bytes& bytes);
    OlderCalculator& Wait(std::uint32_t ms);
    OlderCalculator& HangUp();
    OlderCalculator& Do(std::function<void()> action);

private:
    CalculatorScript& m_script;
};
