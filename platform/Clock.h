// Milliseconds and waiting, replaceable by tests: the link code's time-outs run on whatever clock
// is installed, so a test can run them in virtual time.
#pragma once
#include <cstdint>

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary start; wraps around like a 32-bit tick counter.
    virtual std::uint32_t TickCount() = 0;
    virtual void SleepMs(std::uint32_t milliseconds) = 0;
};

// The clock in use (the real one unless a test installed another).
IClock& CurrentClock();
// Installs a clock; null restores the real one. The caller keeps ownership.
void SetClock(IClock* clock);

// Shorthands over the current clock.
std::uint32_t GetTickCount();
void Sleep(std::uint32_t milliseconds);

// Virtual time for tests: time stands still except when slept, advanced by hand, or advanced by a
// fixed step on every reading (so that a busy-polling loop sees time pass).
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
    void Advance(std::uint32_t milliseconds) { m_now += milliseconds; }
    void SetStepPerReading(std::uint32_t step) { m_step = step; }
    std::uint32_t Now() const { return m_now; }

private:
    std::uint32_t m_now;
    std::uint32_t m_step;
};

// Installs a clock for the life of a scope.
class ScopedClock {
public:
    explicit ScopedClock(IClock& clock) { SetClock(&clock); }
    ~ScopedClock() { SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};
