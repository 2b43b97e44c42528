// Milliseconds and waiting, replaceable by tests: the link code's time-outs and waits run on whatever
// clock is installed, so a test can run them in virtual time.
#pragma once
#include <cstdint>
#include <limits>

// The longest single wait of the link layer: a wait sleeps at most this long before it runs its idle
// callback again, so the windows stay alive and a Cancel is seen within one slice (a tenth of a
// second), while a link that waits on a silent calculator wakes only ten times a second. A wait
// that ends at a time limit sleeps only up to the limit, so limits stay exact.
constexpr std::uint32_t kWaitSliceMs = 100;
// A write that the port or device takes nothing of for this long fails with the time-out.
constexpr std::uint32_t kSendStallLimitMs = 10000;

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary start; wraps around like a 32-bit tick counter.
    virtual std::uint32_t TickCount() = 0;
    virtual void SleepMs(std::uint32_t milliseconds) = 0;
    // Sleeps until one of `events` (poll(2) flags) is pending on `descriptor`, or until `milliseconds`
    // have passed; a negative descriptor only lets the time pass. Returns the events pending on the
    // descriptor (hang-up and error flags whatever was asked), 0 when the time ran out.
    virtual short WaitForEvents(int descriptor, short events, std::uint32_t milliseconds) = 0;
};

// The clock in use (the real one unless a test installed another).
IClock& CurrentClock();
// Installs a clock; null restores the real one. The caller keeps ownership.
void SetClock(IClock* clock);

// Shorthands over the current clock.
std::uint32_t GetTickCount();
void Sleep(std::uint32_t milliseconds);
short WaitForEvents(int descriptor, short events, std::uint32_t milliseconds);

// The events pending on a descriptor now, without waiting (0 for a negative descriptor).
short PendingEvents(int descriptor, short events);

// Virtual time for tests: time stands still except when slept, waited, advanced by hand, or advanced
// by a fixed step on every reading. A wait never sleeps: it returns at once, with the events already
// pending, or else after advancing the time by the wait's length (at most the wait step).
class VirtualClock : public IClock {
public:
    explicit VirtualClock(std::uint32_t start = 1000, std::uint32_t stepPerReading = 0)
        : m_now(start), m_step(stepPerReading) {}
    std::uint32_t TickCount() override
    {
        std::uint32_t now = m_now;
        m_now += m_step;
        return now;
    }
    void SleepMs(std::uint32_t milliseconds) override { m_now += milliseconds; }
    short WaitForEvents(int descriptor, short events, std::uint32_t milliseconds) override;
    void Advance(std::uint32_t milliseconds) { m_now += milliseconds; }
    void SetStepPerReading(std::uint32_t step) { m_step = step; }
    // A wait advances the time by its length, but by at most `step`.
    void SetWaitStep(std::uint32_t step) { m_waitStep = step; }
    std::uint32_t Now() const { return m_now; }

private:
    std::uint32_t m_now;
    std::uint32_t m_step;
    std::uint32_t m_waitStep = std::numeric_limits<std::uint32_t>::max();
};

// Installs a clock for the life of a scope.
class ScopedClock {
public:
    explicit ScopedClock(IClock& clock) { SetClock(&clock); }
    ~ScopedClock() { SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};
