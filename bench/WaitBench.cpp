// Times what a link costs while it waits on a calculator that says nothing: a serial device on a
// pseudo-terminal reads one byte with a 10 s limit, and none comes. Reports the share of one core
// that the waiting thread used (its user and system time over the wall-clock time of the wait) and
// how often the wait woke to call its idle callback. The target is below 0.3 % of a core.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "common/link/SerialDevice.h"
#include "tests/support/CpuTime.h"

// The devices' default idle callback pumps the window events (common/Messages.cpp); the benchmark
// has no windows and installs a callback of its own.
void ChkMessage() {}

namespace {

constexpr unsigned long kWaitMs = 10000;

// A pseudo-terminal whose far end stays silent; COM1 is mapped to it while it lives.
class SilentTerminal {
public:
    SilentTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
            ::ptsname_r(m_master, name, sizeof name) != 0)
            return;
        ::setenv("KES_COM1", name, 1);
        m_ready = true;
    }
    ~SilentTerminal()
    {
        ::unsetenv("KES_COM1");
        if (m_master >= 0)
            ::close(m_master);
    }
    SilentTerminal(const SilentTerminal&) = delete;
    SilentTerminal& operator=(const SilentTerminal&) = delete;
    bool Ready() const { return m_ready; }

private:
    int m_master = -1;
    bool m_ready = false;
};

// Counts the wake-ups; never cancels.
int CountWakeUp(void* count)
{
    ++*static_cast<long*>(count);
    return 1;
}

void SilentCalculator(benchmark::State& state)
{
    SilentTerminal terminal;
    if (!terminal.Ready()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    CSerialDevice device;
    if (device.Open("COM1:38400:NONE:BIT8:STOP1", 0) != DEVICE_OK) {
        state.SkipWithError(device.GetOpenErrorText());
        return;
    }
    long wakeUps = 0;
    device.SetIdleCallback(&CountWakeUp, &wakeUps);
    double cpuSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        const double cpu = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        unsigned char byte = 0;
        const int result = device.ReadBytes(&byte, 1, kWaitMs, 0);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += ThreadCpuSeconds() - cpu;
        if (result != DEVICE_TIMEOUT) {
            state.SkipWithError("the wait did not end with its time limit");
            return;
        }
    }
    state.counters["core_percent"] = 100.0 * cpuSeconds / wallSeconds;
    state.counters["wakeups_per_s"] = double(wakeUps) / wallSeconds;
}

} // namespace

BENCHMARK(SilentCalculator)
    ->Name("wait/silent-pseudo-terminal/10s")
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
