// Idle waits of the link devices on a silent calculator, in virtual time where every wait lasts
// what it asks: the device sleeps in slices of a tenth of a second, calling its idle callback (and
// so seeing a Cancel) between them, and a time limit ends the wait at the limit itself, not at the
// end of the slice that the limit falls in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/link/SerialDevice.h"
#include "common/link/UsbDevice.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "tests/support/LibUsbSimCalculator.h"
#include "tests/support/PtyCalculator.h"
#include "tests/support/SimUsbCalculator.h"

namespace idle_wait_test {

namespace {
// The clock time of every idle callback; never refuses.
struct IdleLog {
    std::vector<std::uint32_t> times;
    static int Callback(void* self)
    {
        static_cast<IdleLog*>(self)->times.push_back(GetTickCount());
        return 1;
    }
};

// A limit that is no multiple of the slice: a wait that overshot it to the end of a slice would
// show.
constexpr std::uint32_t kLimitMs = 1050;

// One silent wait on one device: its result and what the idle log saw.
struct WaitCase {
    const char* what;
    int expected;
    std::function<int(CBaseDevice&)> wait;
};

const WaitCase kWaits[] = {
    {"a read with a total limit", DEVICE_TIMEOUT,
     [](CBaseDevice& d) { unsigned char in[4]; return d.ReadBytes(in, 4, kLimitMs, 0); }},
    {"record bytes with a gap limit", DEVICE_TIMEOUT,
     [](CBaseDevice& d) { unsigned char in[4]; return d.ReadFollowingBytes(in, 4, kLimitMs); }},
    {"a pause", DEVICE_OK, [](CBaseDevice& d) { return d.WaitWithIdle(kLimitMs); }},
};

// Runs every wait of the table on `device` (open, on a calculator that says nothing) and checks
// its slices and its end.
void ExpectSlicedAndExact(CBaseDevice& device, VirtualClock& clock, const char* transport)
{
    for (const WaitCase& c : kWaits) {
        SCOPED_TRACE(std::string(transport) + ", " + c.what);
        IdleLog log;
        device.SetIdleCallback(&IdleLog::Callback, &log);
        const std::uint32_t start = clock.Now();
        EXPECT_EQ(c.wait(device), c.expected);
        const std::uint32_t end = clock.Now();
        // The limit holds to the millisecond: a time-out once it has passed, a pause when it is up.
        EXPECT_GE(end - start, kLimitMs);
        EXPECT_LE(end - start, kLimitMs + 1);
        // Never more than a tenth of a second without the callback, so a Cancel is seen in time ...
        ASSERT_FALSE(log.times.empty());
        std::uint32_t longest = log.times.front() - start;
        for (std::size_t i = 1; i < log.times.size(); ++i)
            longest = std::max(longest, log.times[i] - log.times[i - 1]);
        longest = std::max(longest, end - log.times.back());
        EXPECT_LE(longest, 100u);
        // ... and not much more often: about ten wake-ups a second.
        EXPECT_LE(log.times.size(), std::size_t(kLimitMs / 100 + 3));
        device.SetIdleCallback(nullptr, nullptr);
    }
}
} // namespace

TEST(IdleWait, SilentCalculatorIsWaitedForInTenthsOfASecondUpToTheLimit)
{
    VirtualClock clock;  // a wait lasts what it asks
    ScopedClock useClock(clock);
    {
        ScopedComPorts unmapped;
        PtyCalculator calc(1);
        CSerialDevice device;
        ASSERT_EQ(device.Open("COM1", 0), DEVICE_OK) << device.GetOpenErrorText();
        ExpectSlicedAndExact(device, clock, "serial");
    }
    {
        SimUsbCalculator calc;
        CUsbDevice device;
        ASSERT_EQ(device.Open(SimUsbCalculator::kPath, 0), DEVICE_OK);
        ExpectSlicedAndExact(device, clock, "USB");
    }
    {
        LibUsbSimCalculator calc;
        CUsbDevice device;
        ASSERT_EQ(device.Open(LibUsbSimCalculator::kPath, 0), DEVICE_OK) << device.GetOpenErrorText();
        ExpectSlicedAndExact(device, clock, "USB through libusb");
    }
}

TEST(IdleWait, APortWithoutErrorCountersReportsNoLineErrors)
{
    // A pseudo-terminal counts no line errors: the port learns that once, at open, and a read that
    // finds nothing then has no error flags to take.
    ScopedComPorts unmapped;
    PtyCalculator calc(1);
    CSerialDevice device;
    ASSERT_EQ(device.Open("COM1", 0), DEVICE_OK) << device.GetOpenErrorText();
    const auto* port = static_cast<const CSerialPort*>(device.GetHandle());
    ASSERT_NE(port, nullptr);
    EXPECT_FALSE(port->HasErrorCounters());
    unsigned char in[4] = {};
    unsigned got = 0;
    EXPECT_EQ(device.Read(in, sizeof in, got), DEVICE_OK);
    EXPECT_EQ(device.GetLastError(), 0u);
}

}  // namespace idle_wait_test
