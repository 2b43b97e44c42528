/*
 * Plays a scripted link partner: builder calls append steps, a transport hands in received bytes
 * through Feed, and Run carries out steps until one has to wait or the script fails. Run does not
 * wait itself, so the transport must keep calling it, even when no bytes arrive, for waits and
 * time-outs to take effect. Received bytes stay in one buffer, and m_consumed marks how far the
 * steps have used it.
 */
#include "tests/support/CalculatorScript.h"

#include <algorithm>
#include <cstdio>

#include "common/link/LinkCom.h"
#include "platform/Clock.h"

Bytes B(std::initializer_list<int> bytes)
{
    Bytes out;
    for (int b : bytes)
        out.push_back(static_cast<unsigned char>(b));
    return out;
}

Bytes B(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes LinkRecord(const Bytes& body)
{
    Bytes out{LINK_RECORD_MARK};
    out.insert(out.end(), body.begin(), body.end());
    // The checksum covers the body alone, without the leading mark.
    out.push_back(LinkChecksum(body.data(), long(body.size())));
    return out;
}

std::string HexBytes(const Bytes& bytes, std::size_t first, std::size_t count)
{
    std::string text;
    first = std::min(first, bytes.size());
    // Comparing with what remains avoids adding first to the default count of SIZE_MAX, which
    // would wrap round to a small end.
    const std::size_t end = count >= bytes.size() - first ? bytes.size() : first + count;
    for (std::size_t i = first; i < end; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        if (!text.empty())
            text += ' ';
        text += hex;
    }
    return text;
}

CalculatorScript& CalculatorScript::Expect(Bytes bytes, std::uint32_t timeoutMs)
{
    m_steps.push_back({Step::Expect, std::move(bytes), 0, timeoutMs, {}});
    return *this;
}

CalculatorScript& CalculatorScript::ExpectAny(std::size_t count, std::uint32_t timeoutMs)
{
    m_steps.push_back({Step::ExpectAny, {}, count, timeoutMs, {}});
    return *this;
}

CalculatorScript& CalculatorScript::Send(Bytes bytes)
{
    m_steps.push_back({Step::Send, std::move(bytes), 0, 0, {}});
    return *this;
}

CalculatorScript& CalculatorScript::Wait(std::uint32_t ms)
{
    // The number is a duration here, but a time limit in the expecting steps.
    m_steps.push_back({Step::Wait, {}, 0, ms, {}});
    return *this;
}

CalculatorScript& CalculatorScript::HangUp()
{
    m_steps.push_back({Step::HangUp, {}, 0, 0, {}});
    return *this;
}

CalculatorScript& CalculatorScript::Do(std::function<void()> action)
{
    m_steps.push_back({Step::Do, {}, 0, 0, std::move(action)});
    return *this;
}

void CalculatorScript::Feed(const unsigned char* bytes, std::size_t count)
{
    m_received.insert(m_received.end(), bytes, bytes + count);
}

void CalculatorScript::Fail(const std::string& why)
{
    m_failed = true;
    m_failure = "step " + std::to_string(m_step + 1) + " of " + std::to_string(m_steps.size()) +
                ": " + why;
}

void CalculatorScript::Begin()
{
    // Run may come back to an unfinished step many times; the flag keeps its first start time, or
    // its time-out would never come.
    if (!m_begun) {
        m_begun = true;
        m_stepStart = GetTickCount();
    }
}

void CalculatorScript::Run(Bytes& out, bool& hangUp)
{
    while (!m_failed && m_step < m_steps.size()) {
        Begin();
        Step& step = m_steps[m_step];
        const std::size_t pending = m_received.size() - m_consumed;
        bool finished = false;
        switch (step.kind) {
        case Step::Expect: {
            // Compares what has come so far, so a wrong byte fails at once without waiting for the
            // rest. With 16 3A expected and only 16 received, n is 1 and the step stays open.
            const std::size_t n = std::min(pending, step.bytes.size());
            for (std::size_t i = 0; i < n; ++i) {
                if (m_received[m_consumed + i] != step.bytes[i]) {
                    Fail("expected " + HexBytes(step.bytes) + ", byte " + std::to_string(i) +
                         " differs: got " + HexBytes(m_received, m_consumed, n));
                    return;
                }
            }
            // Bytes are checked before the clock, so a complete answer passes even when Run is
            // called late. The unsigned subtraction below stays right when the tick count wraps:
            // from 0xFFFFFFF0 to 0x10 is 32 ms.
            if (pending >= step.bytes.size()) {
                m_consumed += step.bytes.size();
                finished = true;
            } else if (std::uint32_t(GetTickCount() - m_stepStart) > step.ms) {
                Fail("expected " + HexBytes(step.bytes) + ", time-out after getting " +
                     HexBytes(m_received, m_consumed, pending));
                return;
            }
            break;
        }
        case Step::ExpectAny:
            if (pending >= step.count) {
                m_consumed += step.count;
                finished = true;
            } else if (std::uint32_t(GetTickCount() - m_stepStart) > step.ms) {
                Fail("expected " + std::to_string(step.count) + " bytes, time-out after " +
                     std::to_string(pending));
                return;
            }
            break;
        case Step::Send:
            out.insert(out.end(), step.bytes.begin(), step.bytes.end());
            finished = true;
            break;
        case Step::Wait:
            finished = std::uint32_t(GetTickCount() - m_stepStart) >= step.ms;
            break;
        case Step::HangUp:
            // The flag is set here but not cleared by Run, so the caller must initialise it; later
            // steps still run in this call.
            hangUp = true;
            finished = true;
            break;
        case Step::Do:
            if (step.action)
                step.action();
            finished = true;
            break;
        }
        if (!finished)
            return;
        // Clearing m_begun makes the next step start its own clock, possibly within this same
        // call.
        ++m_step;
        m_begun = false;
    }
}

std::string CalculatorScript::Report() const
{
    std::string text = m_failed ? m_failure
                                : "at step " + std::to_string(m_step + 1) + " of " +
                                      std::to_string(m_steps.size());
    return text + "; received: " + HexBytes(m_received);
}
