/*
 * Exercises USB enumeration and CUsbDevice, from finding and opening a calculator to timeouts,
 * cancelling and closing. The fixture tests talk to a simulated calculator that is polled from the
 * UI pump while a virtual clock counts the time, so pauses and limits can be measured without
 * waiting for them. The UsbNodeBackend tests open PtyCalculator terminals or files listed in
 * KES_USB_DEVICES or in the UsbDevices setting. Those two sources are shared by the whole process,
 * so each such test puts back what it changed.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>

#include "common/Messages.h"
#include "common/link/UsbDevice.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/UsbEnum.h"
#include "tests/support/CpuTime.h"
#include "tests/support/HangGuard.h"
#include "tests/support/LinkTestUi.h"
#include "tests/support/PtyCalculator.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SimUsbCalculator.h"

namespace usb_device_test {

namespace {
// The order of the members matters: device is destroyed first and ui last, so the simulated
// calculator and the clock are still there while the device goes away.
class UsbDeviceTest : public ::testing::Test {
protected:
    UsbDeviceTest()
    {
        clock = &ui.UseVirtualClock(1);
        // Each pump of the UI polls the calculator, so its script moves on in the same thread
        // while the device code waits for data.
        ui.OnPump([this] { calc.Poll(); });
    }
    std::uint32_t Now() { return clock->Now(); }
    // A failed ASSERT leaves just this helper, not the test that called it; the test is marked as
    // failed but runs on.
    void OpenDevice() { ASSERT_EQ(device.Open(SimUsbCalculator::kPath, 0), DEVICE_OK); }

    LinkTestUi ui;
    VirtualClock* clock = nullptr;
    SimUsbCalculator calc;
    CUsbDevice device;
};

// Sets an environment variable (null: unsets it) for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        // The text is copied at once, because a later setenv or unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name))
            m_saved = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        // m_saved tells "unset" from "set to an empty text": a variable that was empty comes back
        // empty and is not removed.
        if (m_saved)
            ::setenv(m_name.c_str(), m_saved->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    // A copy would restore the variable a second time, at the end of its own life, so copying is
    // ruled out.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_saved;
};

// Each byte holds its own index, so a lost, doubled or shifted byte shows up in a comparison.
// Above 256 bytes the values would repeat; the tests stay at 200 or below.
Bytes Counting(std::size_t n)
{
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}
} // namespace

TEST_F(UsbDeviceTest, EnumerationFindsTheCalculator)
{
    char path[260] = {};
    EXPECT_EQ(EnumUsbDevice(0, path, sizeof path), 0);
    EXPECT_STREQ(path, SimUsbCalculator::kPath);
    EXPECT_EQ(EnumUsbDevice(1, path, sizeof path), -1);
    char small[8];
    // A buffer too small for the path is refused; the path is not cut short to fit.
    EXPECT_EQ(EnumUsbDevice(0, small, sizeof small), -1);
    EXPECT_EQ(EnumUsbDevice(0, nullptr, 260), -1);
    // Clears the path found earlier, so that the next comparison can pass just with what
    // GetUSBDeviceName writes.
    std::memset(path, 0, sizeof path);
    EXPECT_EQ(GetUSBDeviceName(0, path, sizeof path), 0);
    EXPECT_STREQ(path, SimUsbCalculator::kPath);
    calc.Unplug();
    EXPECT_EQ(GetUSBDeviceName(0, path, sizeof path), -1);
}

TEST_F(UsbDeviceTest, ReadsGoThroughTheSixtyFourByteBuffer)
{
    // The 100 bytes reach the device as deliveries of 64 and 36, which the steps below take apart.
    calc.Script().Send(Counting(100));
    OpenDevice();
    unsigned char in[64];
    unsigned got = 0;
    ASSERT_EQ(device.Read(in, 10, got), DEVICE_OK);
    EXPECT_EQ(got, 10u);
    EXPECT_EQ(Bytes(in, in + 10), Bytes(Counting(10)));
    EXPECT_EQ(calc.DriverReads(), 1);
    // The request was for 10 bytes, but the driver call fetched 64; the other 54 wait in the
    // device's buffer.
    EXPECT_EQ(device.GetBufferedCount(), 54u);
    // The rest of the delivery comes from the buffer without a driver call.
    ASSERT_EQ(device.Read(in, 54, got), DEVICE_OK);
    EXPECT_EQ(got, 54u);
    EXPECT_EQ(in[0], 10);
    EXPECT_EQ(in[53], 63);
    EXPECT_EQ(calc.DriverReads(), 1);
    // A request across deliveries.
    ASSERT_EQ(device.ReadBytes(in, 36, 1000, 100), DEVICE_OK);
    EXPECT_EQ(in[0], 64);
    EXPECT_EQ(in[35], 99);
    EXPECT_EQ(device.GetBufferedCount(), 0u);
    // ReadBytes stores its two limits in the device, where they stay in force for a later plain
    // Read.
    EXPECT_EQ(device.GetTotalTimeout(), 1000u);
    EXPECT_EQ(device.GetInterByteTimeout(), 100u);
}

TEST_F(UsbDeviceTest, ReadTimeOuts)
{
    calc.Script().Send(Counting(5)).Wait(500).Send(Counting(5));
    OpenDevice();
    unsigned char in[16];
    const std::uint32_t start = Now();
    // The limits of the last ReadBytes stay for later reads.
    EXPECT_EQ(device.ReadBytes(in, 10, 0, 100), DEVICE_TIMEOUT);
    // A total limit of 0 means no limit, so the gap limit of 100 has to end this read: five bytes
    // arrive, the script then pauses for 500, and the timeout comes before 200 have passed.
    EXPECT_LT(Now() - start, 200u);
    unsigned got = 0;
    EXPECT_EQ(device.Read(in, 1, got), DEVICE_OK); // left from the second delivery
    // Here the roles are swapped: the gap limit is off and the total of 300 ends the read, as the
    // script has fewer than 16 bytes left to give.
    EXPECT_EQ(device.ReadBytes(in, 16, 300, 0), DEVICE_TIMEOUT);
}

TEST_F(UsbDeviceTest, ConnectionTest)
{
    OpenDevice();
    std::uint32_t start = Now();
    EXPECT_EQ(device.IsConnect(), 1);
    // The test makes two control calls with the same code, first with word 0 and then with word 1.
    // The 300 ms are 100 ms plus the 200 ms pause that is spent only when the first call succeeds.
    EXPECT_GE(Now() - start, 300u);
    ASSERT_EQ(calc.ControlCalls().size(), 2u);
    EXPECT_EQ(calc.ControlCalls()[0].code, 0x220008u);
    EXPECT_EQ(calc.ControlCalls()[0].word, 0u);
    EXPECT_EQ(calc.ControlCalls()[1].code, 0x220008u);
    EXPECT_EQ(calc.ControlCalls()[1].word, 1u);

    // The first call fails: not connected, without the 200 ms pause.
    calc.FailControlCall(3);
    start = Now();
    EXPECT_EQ(device.IsConnect(), 0);
    // FailControlCall counts calls since the calculator was made. The first connection test used
    // calls 1 and 2, so call 3 is the first one of this test.
    EXPECT_EQ(Now() - start, 100u);
    EXPECT_EQ(calc.ControlCalls().size(), 3u);
    calc.FailControlCall(5);
    EXPECT_EQ(device.IsConnect(), 0);
    // Call 4 succeeded and call 5 failed, so a failure of the second call alone also means not
    // connected.
    EXPECT_EQ(calc.ControlCalls().size(), 5u);
}

TEST_F(UsbDeviceTest, WaitForADeviceThatAppearsLate)
{
    calc.AppearAfterPolls(25);
    char path[260] = {};
    EXPECT_EQ(device.WaitForDevice(path, sizeof path), DEVICE_OK);
    EXPECT_STREQ(path, SimUsbCalculator::kPath);
    // 25 attempts find nothing and the 26th finds the calculator.
    EXPECT_EQ(calc.EnumerateCalls(), 26);
    EXPECT_EQ(device.Open(path, 0), DEVICE_OK);
}

TEST_F(UsbDeviceTest, CancelEndsTheWaitForADevice)
{
    calc.Unplug();
    // The count starts at 0 and the callback refuses at call 200. The wait must stop at that first
    // refusal, so the count has to stand at exactly 200 afterwards.
    RefuseAfter refuse{0, 200};
    device.SetIdleCallback(&RefuseAfter::Callback, &refuse);
    char path[260] = {};
    EXPECT_EQ(device.WaitForDevice(path, sizeof path), DEVICE_CANCELLED);
    EXPECT_EQ(refuse.calls, 200);
}

TEST_F(UsbDeviceTest, OpenAndClose)
{
    std::uint32_t start = Now();
    EXPECT_EQ(device.Close(), DEVICE_NOT_OPEN);
    // The 500 ms pause of Close is spent even when nothing is open, so a needless Close costs a
    // caller as much as a real one.
    EXPECT_EQ(Now() - start, 500u);
    EXPECT_EQ(device.Open("/sim/usb/other", 0), DEVICE_OPEN_FAILED);
    EXPECT_EQ(device.Open(nullptr, 0), DEVICE_OPEN_FAILED);
    OpenDevice();
    // The second Open is refused before it reaches the driver, so one port stays open and the
    // first connection remains usable.
    EXPECT_EQ(device.Open(SimUsbCalculator::kPath, 0), DEVICE_ALREADY_OPEN);
    EXPECT_EQ(calc.OpenPorts(), 1);
    start = Now();
    EXPECT_EQ(device.Close(), DEVICE_OK);
    EXPECT_EQ(Now() - start, 500u);
    EXPECT_EQ(calc.OpenPorts(), 0);
}

TEST_F(UsbDeviceTest, WriteFailuresAreReported)
{
    OpenDevice();
    const Bytes block = Counting(200);
    calc.Script().Expect(block);
    ASSERT_EQ(device.Write(block.data(), unsigned(block.size())), DEVICE_OK);
    // Writes are handed over whole: 200 bytes make one driver call, unlike reads, which arrive in
    // pieces of up to 64.
    EXPECT_EQ(calc.WriteSizes(), std::vector<unsigned>{200});
    // A write that fails at once is a failure, with or without a code from the system.
    calc.FailNextWrite(0);
    EXPECT_EQ(device.Write(block.data(), 4), DEVICE_COMM_ERROR);
    // The driver gave no error code, yet GetLastError must not be 0, so callers can take a nonzero
    // value as the sign of a failure.
    EXPECT_NE(device.GetLastError(), 0u);
    calc.FailNextWrite(5);
    EXPECT_EQ(device.Write(block.data(), 4), DEVICE_COMM_ERROR);
    EXPECT_EQ(device.GetLastError(), 5u);
    // After a failed write, Close answers with the error instead of DEVICE_OK, so code that looks
    // at the result of Close alone still learns of it.
    EXPECT_EQ(device.Close(), DEVICE_COMM_ERROR);
}

TEST_F(UsbDeviceTest, WriteBytesPutsTheCallbackBackOnlyAfterSuccess)
{
    OpenDevice();
    // 1000 calls are out of reach here, so this callback does not refuse; it serves as a counter.
    RefuseAfter counter{0, 1000};
    device.SetIdleCallback(&RefuseAfter::Callback, &counter);
    const Bytes block = Counting(10);
    ASSERT_EQ(device.WriteBytes(block.data(), 10), DEVICE_OK);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(device.GetIdleCallback(), &RefuseAfter::Callback);
    calc.FailNextWrite(5);
    EXPECT_EQ(device.WriteBytes(block.data(), 10), DEVICE_COMM_ERROR);
    // After a failure the device is left with the default pump. A caller that wants its own
    // callback for further calls has to set it again.
    EXPECT_EQ(device.GetIdleCallback(), &CBaseDevice::DefaultIdlePump);
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(UsbDeviceTest, ReadFailuresAndCancel)
{
    OpenDevice();
    unsigned char in[4];
    calc.FailNextRead(0);
    EXPECT_EQ(device.ReadBytes(in, 4, 100, 0), DEVICE_COMM_ERROR);
    EXPECT_NE(device.GetLastError(), 0u);
    RefuseAfter refuse{0, 3};
    device.SetIdleCallback(&RefuseAfter::Callback, &refuse);
    // Both limits are 0, so time cannot end this read; the refusal at the third callback call
    // does.
    EXPECT_EQ(device.ReadBytes(in, 4, 0, 0), DEVICE_CANCELLED);
    EXPECT_EQ(refuse.calls, 3);
}

// The device-node backend: calculators are the device nodes named in KES_USB_DEVICES.
TEST(UsbNodeBackend, ConfiguredNodesOnly)
{
    PtyCalculator node(9);
    const char* saved = std::getenv("KES_USB_DEVICES");
    // The pointer in saved may go stale once the variable is set again, so the text is copied here
    // and saved later tells merely whether there was a value.
    const std::string savedValue = saved ? saved : "";
    ::setenv("KES_USB_DEVICES", "", 1);
    char path[260] = {};
    EXPECT_EQ(EnumUsbDevice(0, path, sizeof path), -1);
    // With nothing configured, the notice names the variable that the user has to set.
    EXPECT_NE(UsbEnumNotice().find("KES_USB_DEVICES"), std::string::npos);

    ::setenv("KES_USB_DEVICES", ("/nonexistent/usb;" + node.TerminalPath()).c_str(), 1);
    EXPECT_EQ(UsbEnumNotice(), "");
    // The list is separated by semicolons, and the index counts just the nodes that exist: the
    // missing first entry is skipped, the second becomes calculator 0, and index 1 finds nothing.
    ASSERT_EQ(EnumUsbDevice(0, path, sizeof path), 0);
    EXPECT_EQ(std::string(path), node.TerminalPath());
    EXPECT_EQ(EnumUsbDevice(1, path, sizeof path), -1);

    CUsbDevice device;
    // Paths that are not configured are not opened.
    EXPECT_EQ(device.Open("/dev/null", 0), DEVICE_OPEN_FAILED);
    ASSERT_EQ(device.Open(node.TerminalPath().c_str(), 0), DEVICE_OK);
    node.Script().Expect(B("PING")).Send(B("PONG"));
    ASSERT_EQ(device.Write(reinterpret_cast<const unsigned char*>("PING"), 4), DEVICE_OK);
    // PING was written before the calculator started; the terminal holds the bytes until the other
    // side reads them.
    node.Start();
    unsigned char in[4] = {};
    EXPECT_EQ(device.ReadBytes(in, 4, kHangGuardMs, 0), DEVICE_OK);
    EXPECT_EQ(Bytes(in, in + 4), B("PONG"));
    EXPECT_TRUE(node.WaitFinished());
    {
        // The exchange above runs in real time against the other side of the terminal. The virtual
        // clock is therefore put in place after it, to pass the pauses without waiting.
        VirtualClock clock; // the pauses of the connection test and of Close
        ScopedClock useClock(clock);
        EXPECT_EQ(device.IsConnect(), 1);
        EXPECT_EQ(device.Close(), DEVICE_OK);
    }
    if (saved)
        ::setenv("KES_USB_DEVICES", savedValue.c_str(), 1);
    else
        ::unsetenv("KES_USB_DEVICES");
}

TEST(UsbNodeBackend, SettingListsTheNodesWhenTheEnvironmentDoesNot)
{
    PtyCalculator node(8);
    const char* saved = std::getenv("KES_USB_DEVICES");
    const std::string savedValue = saved ? saved : "";
    ::unsetenv("KES_USB_DEVICES");
    const std::string settings = GetSettingsFilePath().str();
    ASSERT_TRUE(WriteProfileString(settings.c_str(), "Link", "UsbDevices",
                                   (";/nonexistent/usb;;" + node.TerminalPath() + ";").c_str()));
    // Empty entries from stray semicolons are dropped, but a node that does not exist stays in
    // this list; EnumUsbDevice is what leaves it out.
    const std::vector<std::string> listed = {"/nonexistent/usb", node.TerminalPath()};
    EXPECT_EQ(ConfiguredUsbDevices(), listed);
    char path[260] = {};
    // Calculator 0 is the first configured node that is there.
    ASSERT_EQ(EnumUsbDevice(0, path, sizeof path), 0);
    EXPECT_EQ(std::string(path), node.TerminalPath());
    // The environment comes first.
    ::setenv("KES_USB_DEVICES", "/nonexistent/other", 1);
    // The variable replaces the setting entirely: its one node is missing, and the existing node
    // in the setting is not used instead.
    EXPECT_EQ(EnumUsbDevice(0, path, sizeof path), -1);
    ASSERT_TRUE(WriteProfileString(settings.c_str(), "Link", "UsbDevices", nullptr));
    if (saved)
        ::setenv("KES_USB_DEVICES", savedValue.c_str(), 1);
    else
        ::unsetenv("KES_USB_DEVICES");
}

TEST(UsbNodeBackend, HangUpIsAnUnplug)
{
    PtyCalculator node(9);
    ScopedVariable devices("KES_USB_DEVICES", node.TerminalPath().c_str());
    VirtualClock clock;  // the pauses of the connection test and of Close
    ScopedClock useClock(clock);
    CUsbDevice device;
    ASSERT_EQ(device.Open(node.TerminalPath().c_str(), 0), DEVICE_OK) << device.GetOpenErrorText();
    EXPECT_EQ(device.IsConnect(), 1);
    node.HangUpNow();
    // Status 5 at once, long before the read's own limit.
    unsigned char in[4];
    const std::uint32_t start = clock.Now();
    // The limit of 60000 is far off, so an answer within 100 shows that the hang-up itself ended
    // the read.
    EXPECT_EQ(device.ReadBytes(in, 4, 60000, 0), DEVICE_COMM_ERROR);
    EXPECT_LT(clock.Now() - start, 100u);
    EXPECT_NE(device.GetLastError(), 0u);
    // The connection test now reports the calculator gone.
    EXPECT_EQ(device.IsConnect(), 0);
    EXPECT_EQ(device.Close(), DEVICE_COMM_ERROR);
}

TEST(UsbNodeBackend, ANodeThatAnotherProgramHoldsIsNotOpened)
{
    PtyCalculator node(9);
    ScopedVariable devices("KES_USB_DEVICES", node.TerminalPath().c_str());
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int other = ::open(node.TerminalPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // A flock lock belongs to the open file description, not to the process. A separate open
    // inside this process therefore conflicts with it as one from another program would.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    CUsbDevice device;
    EXPECT_EQ(device.Open(node.TerminalPath().c_str(), 0), DEVICE_OPEN_FAILED);
    EXPECT_NE(std::string(device.GetOpenErrorText()).find("in use by another program"), std::string::npos)
        << device.GetOpenErrorText();
    ::close(other);
    // Closing the other descriptor released its lock. The refused attempt left the device object
    // usable, so the same object can open the node now.
    ASSERT_EQ(device.Open(node.TerminalPath().c_str(), 0), DEVICE_OK) << device.GetOpenErrorText();
    CUsbDevice second;
    // The lock works between two devices of one process as well: the first one holds the node
    // until it is closed.
    EXPECT_EQ(second.Open(node.TerminalPath().c_str(), 0), DEVICE_OPEN_FAILED);
    VirtualClock clock;
    ScopedClock useClock(clock);
    EXPECT_EQ(device.Close(), DEVICE_OK);
}

TEST(UsbNodeBackend, ANodeIsExclusiveWhileOpenAndFreedWhenClosed)
{
    // A terminal node that something else keeps open (here the calculator's own side) keeps its
    // exclusive mode after a closing that does not give it up: the next opening, the reopening of
    // a screen capture included, would be refused as busy.
    PtyCalculator node(9);
    ScopedVariable devices("KES_USB_DEVICES", node.TerminalPath().c_str());
    VirtualClock clock;  // the pause of Close
    ScopedClock useClock(clock);
    {
        // The inner scope lets the destructor run while the node is open, so that giving up
        // exclusive mode is checked for it as well as for Close.
        CUsbDevice device;
        ASSERT_EQ(device.Open(node.TerminalPath().c_str(), 0), DEVICE_OK) << device.GetOpenErrorText();
        EXPECT_TRUE(node.TerminalIsExclusive());
        EXPECT_EQ(device.Close(), DEVICE_OK);
        EXPECT_FALSE(node.TerminalIsExclusive());
        // Opened again, then dropped while open.
        ASSERT_EQ(device.Open(node.TerminalPath().c_str(), 0), DEVICE_OK) << device.GetOpenErrorText();
        EXPECT_TRUE(node.TerminalIsExclusive());
    }
    EXPECT_FALSE(node.TerminalIsExclusive());
}

TEST(UsbNodeBackend, WaitingForACalculatorSleepsAndReadsTheSettingsOnce)
{
    ScopedVariable devices("KES_USB_DEVICES", nullptr);
    ScratchFolder scratch;
    const std::string node = scratch.File("calculator").str();  // not plugged in yet
    const std::string settings = GetSettingsFilePath().str();
    ASSERT_TRUE(WriteProfileString(settings.c_str(), "Link", "UsbDevices", node.c_str()));

    // Every opening of the settings file is seen here (closings too, which keep two openings in a
    // row from being merged into one event).
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    const std::string folder = settings.substr(0, settings.rfind('/'));
    // The watch starts after the setting was written, so the openings made by that write are not
    // counted. It is set on the folder, so the events carry file names, which the loop below
    // filters.
    ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_OPEN | IN_CLOSE), 0);

    // The calculator is plugged in after 5 passes of the wait (about half a second).
    struct PlugInLater {
        std::string node;
        int calls = 0;
        static int Callback(void* self)
        {
            auto* me = static_cast<PlugInLater*>(self);
            // Creating an empty file at this path is enough to plug the calculator in, as the
            // enumeration looks for an existing node.
            if (++me->calls == 5)
                WriteWholeFile(me->node.c_str(), "", 0);
            return 1;
        }
    } plugIn{node};
    CUsbDevice device;
    device.SetIdleCallback(&PlugInLater::Callback, &plugIn);
    char path[260] = {};
    // A wait that sleeps costs a small share of the time it takes; one that spins costs all of it.
    // The share, not a fixed time, keeps the check sound on a loaded machine.
    const double cpu = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(device.WaitForDevice(path, sizeof path), DEVICE_OK);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // For a wait of 0.5 seconds this allows 0.2 seconds of processor time.
    EXPECT_LT(ThreadCpuSeconds() - cpu, 0.4 * took.count());
    EXPECT_EQ(std::string(path), node);
    EXPECT_GE(plugIn.calls, 5);

    int openings = 0;
    // The buffer is filled with inotify_event records and read through a cast pointer, so it must
    // have their alignment.
    alignas(inotify_event) char events[4096];
    // The descriptor is non-blocking, so read returns -1 once the queued events are used up, and
    // that ends the loop.
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
        for (char* at = events; at < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Events about the folder itself have a len of 0 and no name, so len is tested before
            // the name is read.
            if ((event->mask & IN_OPEN) && event->len &&
                std::string(event->name) == settings.substr(folder.size() + 1))
                ++openings;
            // Records vary in length: the fixed part is followed by len bytes of padded name, and
            // the next record begins after both.
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    // The wait made at least five passes, so one opening at most means that the setting was kept
    // in memory between them.
    EXPECT_LE(openings, 1);

    // A changed setting is read again.
    ASSERT_TRUE(WriteProfileString(settings.c_str(), "Link", "UsbDevices", "/nonexistent/usb"));
    // The earlier node still exists in the scratch folder. Had the old list been kept, this call
    // would find it and return 0.
    EXPECT_EQ(EnumUsbDevice(0, path, sizeof path), -1);
    ASSERT_TRUE(WriteProfileString(settings.c_str(), "Link", "UsbDevices", nullptr));
}

}  // namespace usb_device_test
