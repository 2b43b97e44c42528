// The calculator side of a link test: a table of steps (expect these bytes, send those, wait, hang
// up) run against whatever the library sends. A transport (a pseudo-terminal, the simulated USB
// device) feeds it the library's bytes and carries its answers back. Everything received is
// recorded; the first difference stops the script and is reported.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/HangGuard.h"

using Bytes = std::vector<unsigned char>;

// Bytes from numbers ({0x16, 0x3A}) or from a text ("ABC").
Bytes B(std::initializer_list<int> bytes);
Bytes B(std::string_view text);
Bytes operator+(Bytes a, const Bytes& b);
// An older-protocol record: ':' , the body, its checksum byte.
Bytes LinkRecord(const Bytes& body);
// "3A 01 02" for messages.
std::string HexBytes(const Bytes& bytes, std::size_t first = 0, std::size_t count = SIZE_MAX);

class CalculatorScript {
public:
    // A step that expects bytes fails when they have not all come `timeoutMs` after it began (clock
    // time: virtual or real, whichever clock is installed). Unless a step asks for a time-out of its
    // own, the limit is the hang guard: on the real clock a busy machine never reaches it.
    static constexpr std::uint32_t kDefaultTimeout = kHangGuardMs;

    CalculatorScript& Expect(Bytes bytes, std::uint32_t timeoutMs = kDefaultTimeout);
    // Any `count` bytes.
    CalculatorScript& ExpectAny(std::size_t count, std::uint32_t timeoutMs = kDefaultTimeout);
    CalculatorScript& Send(Bytes bytes);
    // Lets `ms` pass before the next step.
    CalculatorScript& Wait(std::uint32_t ms);
    // The calculator goes away: the transport closes its side.
    CalculatorScript& HangUp();
    // Runs `action` at this point of the script.
    CalculatorScript& Do(std::function<void()> action);

    // Transport side: bytes the library sent.
    void Feed(const unsigned char* bytes, std::size_t count);
    // Runs every step that can run now; bytes to send are appended to `out`; `hangUp` is set when the
    // calculator goes away.
    void Run(Bytes& out, bool& hangUp);

    bool Done() const { return !m_failed && m_step == m_steps.size(); }
    bool Failed() const { return m_failed; }
    // Why the script stopped, with the step and what came; empty while all is well.
    const std::string& Failure() const { return m_failure; }
    // Everything the library sent, in order.
    const Bytes& Received() const { return m_received; }
    // What the library sent beyond the bytes that the steps consumed.
    Bytes Unconsumed() const { return Bytes(m_received.begin() + long(m_consumed), m_received.end()); }
    std::size_t StepIndex() const { return m_step; }
    // A summary for test messages: the failure or progress, and the bytes received.
    std::string Report() const;
    // Stops the script as failed (a transport that cannot carry on).
    void Abort(const std::string& why) { Fail(why); }

private:
    struct Step {
        enum Kind { Expect, ExpectAny, Send, Wait, HangUp, Do } kind;
        Bytes bytes;
        std::size_t count = 0;
        std::uint32_t ms = 0;
        std::function<void()> action;
    };
    void Fail(const std::string& why);
    void Begin();

    std::vector<Step> m_steps;
    std::size_t m_step = 0;
    bool m_begun = false;
    std::uint32_t m_stepStart = 0;
    Bytes m_received;
    std::size_t m_consumed = 0;
    bool m_failed = false;
    std::string m_failure;
};
