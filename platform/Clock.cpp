#include "platform/Clock.h"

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
