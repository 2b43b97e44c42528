/*
 * Routes time and waiting through one replaceable clock pointer, which starts at a real clock
 * built on steady_clock and poll. The free functions forward to whichever clock is installed.
 * PendingEvents bypasses it and polls the descriptor directly, so virtual waits still see real
 * events.
 */
#include "platform/Clock.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {
class RealClock : public IClock {
public:
    std::uint32_t TickCount() override
    {
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void SleepMs(std::uint32_t milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    short WaitForEvents(int descriptor, short events, std::uint32_t milliseconds) override
    {
        // poll takes a signed timeout and waits without limit when it is negative, so 0xFFFFFFFF
        // must not become -1.
        const int timeout = int(std::min<std::uint32_t>(milliseconds, 0x7FFFFFFF));
        pollfd p {descriptor, events, 0};
        // A negative descriptor is ignored by poll(2), which then only sleeps. A signal ends the
        // wait early; the caller's loop waits again.
        const int ready = ::poll(&p, 1, timeout);
        return ready > 0 ? p.revents : 0;
    }
};

RealClock realClock;
IClock* currentClock = &realClock;
} // namespace

IClock& CurrentClock()
{
    return *currentClock;
}

void SetClock(IClock* clock)
{
    currentClock = clock ? clock : &realClock;
}

std::uint32_t GetTickCount()
{
    return currentClock->TickCount();
}

void Sleep(std::uint32_t milliseconds)
{
    currentClock->SleepMs(milliseconds);
}

short WaitForEvents(int descriptor, short events, std::uint32_t milliseconds)
{
    return currentClock->WaitForEvents(descriptor, events, milliseconds);
}

short PendingEvents(int descriptor, short events)
{
    if (descriptor < 0)
        return 0;
    pollfd p {descriptor, events, 0};
    return ::poll(&p, 1, 0) > 0 ? p.revents : 0;
}

short VirtualClock::WaitForEvents(int descriptor, short events, std::uint32_t milliseconds)
{
    // Events already pending return without moving the time.
    if (const short pending = PendingEvents(descriptor, events))
        return pending;
    // With a wait step of 30, a wait of 100 advances the time by 30.
    m_now += std::min(milliseconds, m_waitStep);
    return 0;
}
