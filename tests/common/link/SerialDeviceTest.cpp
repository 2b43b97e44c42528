#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "common/Messages.h"
#include "common/link/SerialDevice.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "tests/support/CpuTime.h"
#include "tests/support/HangGuard.h"
#include "tests/support/LinkTestUi.h"
#include "tests/support/PtyCalculator.h"
#include "tests/support/ScratchFolder.h"

namespace serial_device_test {

namespace {
// A scripted calculator on COM1 driven from the event pump, in virtual time (1 ms per poll).
class SerialDeviceTest : public ::testing::Test {
protected:
    SerialDeviceTest()
    {
        clock = &ui.UseVirtualClock(1);
        ui.OnPump([this] { calc.Poll(); });
    }
    CalculatorScript& Script() { return calc.Script(); }
    std::uint32_t Now() { return clock->Now(); }

    LinkTestUi ui;
    VirtualClock* clock = nullptr;
    ScopedComPorts unmapped;
    PtyCalculator calc{1};
    CSerialDevice device;
};
} // namespace

TEST_F(SerialDeviceTest, OpenSetsTheLineUpAndMovesBytesBothWays)
{
    Script().Expect(B("HELLO")).Send(B({0x00, 0x13, 0x11, 0xFF, 0x0D, 0x0A}));
    ASSERT_EQ(device.Open("COM1:19200:EVEN:BIT7:STOP2", 0), DEVICE_OK) << device.GetOpenErrorText();
    termios t {};
    const CSerialPort* port = static_cast<const CSerialPort*>(device.GetHandle());
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(::tcgetattr(port->Descriptor(), &t), 0);
    // (A pseudo-terminal keeps 8 data bits and no parity whatever it is told; see below for those.)
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B19200));
    EXPECT_FALSE(t.c_lflag & (ECHO | ICANON));
    EXPECT_EQ(device.GetSettings().readIntervalTimeout, 0xFFFFFFFFu);

    ASSERT_EQ(device.Write(reinterpret_cast<const unsigned char*>("HELLO"), 5), DEVICE_OK);
    unsigned char in[6] = {};
    ASSERT_EQ(device.ReadBytes(in, 6, 1000, 100), DEVICE_OK);
    EXPECT_EQ(Bytes(in, in + 6), B({0x00, 0x13, 0x11, 0xFF, 0x0D, 0x0A}));
    EXPECT_TRUE(Script().Done()) << Script().Report();
    EXPECT_EQ(device.Close(), DEVICE_OK);
    EXPECT_EQ(device.Close(), DEVICE_NOT_OPEN);
    // Closed ports can be opened again (with other settings).
    EXPECT_EQ(device.Open("COM1:128000", 0), DEVICE_OK) << device.GetOpenErrorText();
}

TEST(SerialTermios, SettingsBecomeTermiosFlags)
{
    struct Case {
        const char* option;
        tcflag_t size;
        tcflag_t parity;  // PARENB / PARODD bits
        bool inpck;
        bool twoStops;
        bool xon;
        speed_t speed;
    } cases[] = {
        {"COM1:19200:EVEN:BIT7:STOP2", CS7, PARENB, true, true, false, B19200},
        {"COM1:9600:ODD:BIT5:STOP1", CS5, PARENB | PARODD, true, false, false, B9600},
        {"COM1:110:NONE:BIT6:XON", CS6, 0, false, false, true, B110},
        {"COM1:38400:NONE:BIT8:STOP2", CS8, 0, false, true, false, B38400},
        {"COM1:256000", CS8, 0, false, false, false, B38400}, // set later through termios2
    };
    for (const Case& c : cases) {
        int port = 0;
        SerialSettings s;
        ASSERT_EQ(ParseCommOptionWords(c.option, port, s), 0) << c.option;
        termios t {};
        t.c_lflag = ECHO | ICANON;
        std::string error;
        ASSERT_TRUE(SerialSettingsToTermios(s, t, error)) << c.option << ": " << error;
        EXPECT_EQ(t.c_cflag & CSIZE, c.size) << c.option;
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD), c.parity) << c.option;
        EXPECT_EQ((t.c_iflag & INPCK) != 0, c.inpck) << c.option;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops) << c.option;
        EXPECT_EQ((t.c_iflag & IXON) != 0, c.xon) << c.option;
        EXPECT_EQ((t.c_iflag & IXOFF) != 0, c.xon) << c.option;
        if (c.xon) {
            EXPECT_EQ(t.c_cc[VSTART], 0x11);
            EXPECT_EQ(t.c_cc[VSTOP], 0x13);
        }
        EXPECT_EQ(::cfgetospeed(&t), c.speed) << c.option;
        EXPECT_EQ(t.c_lflag & (ECHO | ICANON), 0u);
        EXPECT_EQ(t.c_cc[VMIN], 0);
        EXPECT_EQ(t.c_cc[VTIME], 0);
        EXPECT_FALSE(t.c_cflag & CRTSCTS);
    }
    for (const char* option : {"STOP1.5", "CSON", "CSOFF", "XON:CSOFF"}) {
        int port = 0;
        SerialSettings s;
        ASSERT_EQ(ParseCommOptionWords(option, port, s), 0);
        termios t {};
        std::string error;
        EXPECT_FALSE(SerialSettingsToTermios(s, t, error)) << option;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(SerialDeviceTest, OpenFailures)
{
    ASSERT_EQ(device.Open("COM1", 0), DEVICE_OK);
    EXPECT_EQ(device.Open("COM1", 0), DEVICE_ALREADY_OPEN);
    device.Close();

    EXPECT_EQ(device.Open("COM1:FAST", 0), DEVICE_BAD_OPTION);
    EXPECT_EQ(device.Open("COM2:9600", 0), DEVICE_BAD_OPTION); // not present
    EXPECT_EQ(std::string(device.GetOpenErrorText()).rfind("COM2 is ", 0), 0u) << device.GetOpenErrorText();
    EXPECT_EQ(device.GetHandle(), nullptr);

    // Settings the line cannot have are refused with a reason when the port is opened.
    EXPECT_EQ(device.Open("COM1:STOP1.5", 0), DEVICE_BAD_OPTION);
    EXPECT_NE(std::string(device.GetOpenErrorText()).find("1.5 stop bits"), std::string::npos);
    EXPECT_EQ(device.Open("COM1:CSON", 0), DEVICE_BAD_OPTION);
    EXPECT_NE(std::string(device.GetOpenErrorText()).find("DSR/DTR"), std::string::npos);
    EXPECT_EQ(device.GetHandle(), nullptr);

    // A mapping to something that is not a serial port is not opened.
    ScratchFolder scratch;
    const CString file = scratch.File("plain");
    ASSERT_TRUE(WriteWholeFile(file, "x", 1));
    ::setenv("KES_COM2", file, 1);
    EXPECT_EQ(device.Open("COM2", 0), DEVICE_OPEN_FAILED);
    EXPECT_NE(std::string(device.GetOpenErrorText()).find("not a serial port"), std::string::npos);

    // A mapping to a device that does not exist names the path and the system's reason.
    const CString missing = scratch.File("ttyGONE");
    ::setenv("KES_COM2", missing, 1);
    EXPECT_EQ(device.Open("COM2:9600:NONE:BIT8:STOP1", 0), DEVICE_BAD_OPTION);
    EXPECT_EQ(std::string(device.GetOpenErrorText()),
              "COM2 is mapped to \"" + missing.str() + "\": No such file or directory");
    ::unsetenv("KES_COM2");
}

TEST_F(SerialDeviceTest, TotalTimeOutCountsFromTheStart)
{
    ASSERT_EQ(device.Open("COM1", 0), DEVICE_OK);
    unsigned char in[4];
    const std::uint32_t start = Now();
    EXPECT_EQ(device.ReadBytes(in, 4, 50, 0), DEVICE_TIMEOUT);
    EXPECT_GE(Now() - start, 50u);
    EXPECT_LE(Now() - start, 60u);
}

TEST_F(SerialDeviceTest, InterByteTimeOutOnlyAfterTheFirstByte)
{
    // A slow start is fine (only the total limit applies before the first byte) ...
    Script().Wait(300).Send(B({1, 2})).Wait(10).Send(B({3})).Wait(50).Send(B({4}));
    ASSERT_EQ(device.Open("COM1", 0), DEVICE_OK);
    unsigned char in[4];
    EXPECT_EQ(device.ReadBytes(in, 3, 0, 20), DEVICE_OK);
    // ... but a gap after a byte is not.
    EXPECT_EQ(device.ReadBytes(in, 2, 0, 20), DEVICE_TIMEOUT);
}

TEST_F(SerialDeviceTest, BothLimitsZeroWaitsUntilTheBytesCome)
{
    Script().Wait(5000).Send(B({7}));
    ASSERT_EQ(device.Open("COM1", 0), DEVICE_OK);
    unsigned char in = 0;
    EXPECT_EQ(device.ReadBytes(&in, 1, 0, 0), DEVICE_OK);
    EXPECT_EQ(in, 7);
}

TEST_F(SerialDeviceTest, CancelThroughTheIdleCallback)
{
    ASSERT_EQ(device.Open("COM1", 0), DEVICE_OK);
    RefuseAfter refuse{0, 10};
    device.SetIdleCallback(&RefuseAfter::Callback, &refuse);
    unsigned char in[4];
    EXPECT_EQ(device.ReadBytes(in, 4, 0, 0), DEVICE_CANCELLED);
    EXPECT_EQ(refuse.calls, 10);

    refuse = {0, 1};
    const Bytes block(100, 0x55);
    EXPECT_EQ(device.Write(block.data(), unsigned(block.size())), DEVICE_CANCELLED);
    calc.Poll();
    EXPECT_TRUE(Script().Received().empty());

    refuse = {0, 1};
    EXPECT_EQ(device.WaitWithIdle(0), DEVICE_CANCELLED);
    EXPECT_EQ(refuse.calls, 1);
    refuse = {0, 100};
    EXPECT_EQ(device.WaitWithIdle(0), DEVICE_OK);
    EXPECT_EQ(refuse.calls, 1);
    const std::uint32_t start = Now();
    EXPECT_EQ(device.WaitWithIdle(30), DEVICE_OK);
    EXPECT_GE(Now() - start, 30u);
}

TEST_F(SerialDeviceTest, WriteBytesCallsTheCallbackOnceAfterTheBlock)
{
    ASSERT_EQ(device.Open("COM1", 0), DEVICE_OK);
    RefuseAfter counter{0, 1000000};
    device.SetIdleCallback(&RefuseAfter::Callback, &counter);
    const Bytes block(300, 0xA5);
    Script().Expect(block);
    EXPECT_EQ(device.WriteBytes(block.data(), unsigned(block.size())), DEVICE_OK);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(device.GetIdleCallback(), &RefuseAfter::Callback);
    EXPECT_EQ(device.GetIdleArgument(), &counter);
    calc.Poll();
    EXPECT_TRUE(Script().Done()) << Script().Report();

    // Refused after the block: the block went out, the result is Cancel.
    counter = {0, 1};
    Script().Expect(B("AB"));
    EXPECT_EQ(device.WriteBytes(reinterpret_cast<const unsigned char*>("AB"), 2), DEVICE_CANCELLED);
    calc.Poll();
    EXPECT_TRUE(Script().Done()) << Script().Report();
}

TEST_F(SerialDeviceTest, PacedWritesTakeOneTickPerByte)
{
    ASSERT_EQ(device.Open("COM1", CSerialDevice::OPEN_PACED), DEVICE_OK);
    const Bytes block(20, 0x31);
    Script().Expect(block);
    std::uint32_t start = Now();
    ASSERT_EQ(device.Write(block.data(), unsigned(block.size())), DEVICE_OK);
    EXPECT_GE(Now() - start, 20u);
    device.Close();

    ASSERT_EQ(device.Open("COM1", 0), DEVICE_OK);
    start = Now();
    ASSERT_EQ(device.Write(block.data(), unsigned(block.size())), DEVICE_OK);
    EXPECT_LT(Now() - start, 5u);
}

TEST_F(SerialDeviceTest, HangUpIsACommunicationError)
{
    ASSERT_EQ(device.Open("COM1", 0), DEVICE_OK);
    calc.HangUpNow();
    unsigned char in[2];
    EXPECT_EQ(device.ReadBytes(in, 2, 100, 0), DEVICE_COMM_ERROR);
    EXPECT_NE(device.GetLastError(), 0u);
    // The error word stays until the next read or write, so Close reports it.
    EXPECT_EQ(device.Close(), DEVICE_COMM_ERROR);
}

TEST(SerialDeviceRealTime, BytesAndTimeOutOnTheRealClock)
{
    ScopedComPorts unmapped;
    PtyCalculator calc(2);
    calc.Script().Expect(B({0x16})).Wait(20).Send(B({0x13, 0x06}));
    calc.Start();
    CSerialDevice device;
    ASSERT_EQ(device.Open("COM2:38400:NONE:BIT8:STOP1", 0), DEVICE_OK) << device.GetOpenErrorText();
    const unsigned char call = 0x16;
    ASSERT_EQ(device.Write(&call, 1), DEVICE_OK);
    unsigned char in[2] = {};
    ASSERT_EQ(device.ReadBytes(in, 2, kHangGuardMs, kHangGuardMs), DEVICE_OK);
    EXPECT_EQ(in[0], 0x13);
    EXPECT_EQ(in[1], 0x06);
    EXPECT_TRUE(calc.WaitFinished());
    EXPECT_TRUE(calc.Script().Done()) << calc.Script().Report();

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(device.ReadBytes(in, 1, 60, 0), DEVICE_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

TEST(SerialDeviceRealTime, WaitingForASilentCalculatorSleeps)
{
    ScopedComPorts unmapped;
    PtyCalculator calc(3);  // says nothing
    CSerialDevice device;
    ASSERT_EQ(device.Open("COM3", 0), DEVICE_OK) << device.GetOpenErrorText();
    unsigned char in = 0;
    auto start = std::chrono::steady_clock::now();
    double cpu = ThreadCpuSeconds();
    EXPECT_EQ(device.ReadBytes(&in, 1, 500, 0), DEVICE_TIMEOUT);
    EXPECT_LT(ThreadCpuSeconds() - cpu, 0.05);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));

    // A wait without limits still sees a Cancel: the callback runs between the slices of sleep, and
    // the wait ends at the first Cancel it answers (it is not asked again), however long the
    // machine took to get there.
    struct CancelAfter {
        std::chrono::steady_clock::time_point at;
        int calls = 0;
        int callsAfterCancel = 0;
        static int Callback(void* self)
        {
            auto* me = static_cast<CancelAfter*>(self);
            ++me->calls;
            if (std::chrono::steady_clock::now() < me->at)
                return 1;
            ++me->callsAfterCancel;
            return 0;
        }
    } cancel{std::chrono::steady_clock::now() + std::chrono::milliseconds(300)};
    device.SetIdleCallback(&CancelAfter::Callback, &cancel);
    cpu = ThreadCpuSeconds();
    EXPECT_EQ(device.ReadBytes(&in, 1, 0, 0), DEVICE_CANCELLED);
    EXPECT_LT(ThreadCpuSeconds() - cpu, 0.1);
    EXPECT_GE(cancel.calls, 3);  // the callback ran on the way, not once at the end
    EXPECT_EQ(cancel.callsAfterCancel, 1);
}

TEST_F(SerialDeviceTest, APortThatAnotherProgramHoldsIsNotOpened)
{
    // The other program holds a lock on the port's node.
    const int other = ::open(calc.TerminalPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(device.Open("COM1", 0), DEVICE_OPEN_FAILED);
    EXPECT_EQ(device.GetHandle(), nullptr);
    EXPECT_NE(std::string(device.GetOpenErrorText()).find("in use by another program"), std::string::npos)
        << device.GetOpenErrorText();
    ::close(other);

    // Once it lets go the port is ours, and nobody else gets it while we hold it.
    ASSERT_EQ(device.Open("COM1", 0), DEVICE_OK) << device.GetOpenErrorText();
    EXPECT_STREQ(device.GetOpenErrorText(), "");
    const int late = ::open(calc.TerminalPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (late >= 0) {  // (the terminal's exclusive mode keeps out any user but the superuser)
        EXPECT_NE(::flock(late, LOCK_EX | LOCK_NB), 0);
        ::close(late);
    }
    CSerialDevice second;
    EXPECT_EQ(second.Open("COM1", 0), DEVICE_OPEN_FAILED);
    EXPECT_EQ(device.Close(), DEVICE_OK);
    EXPECT_EQ(second.Open("COM1", 0), DEVICE_OK) << second.GetOpenErrorText();
}

TEST_F(SerialDeviceTest, ThePortIsExclusiveWhileOpenAndFreedWhenClosed)
{
    ASSERT_EQ(device.Open("COM1", 0), DEVICE_OK) << device.GetOpenErrorText();
    EXPECT_TRUE(calc.TerminalIsExclusive());
    EXPECT_EQ(device.Close(), DEVICE_OK);
    EXPECT_FALSE(calc.TerminalIsExclusive());
    // Also when the line cannot be set up once the node is open.
    EXPECT_EQ(device.Open("COM1:STOP1.5", 0), DEVICE_BAD_OPTION);
    EXPECT_FALSE(calc.TerminalIsExclusive());
    {
        CSerialDevice dropped;
        ASSERT_EQ(dropped.Open("COM1", 0), DEVICE_OK) << dropped.GetOpenErrorText();
    }
    EXPECT_FALSE(calc.TerminalIsExclusive());
}

namespace {
// A calculator on COM1 that reads nothing: the port stops draining once the terminal's buffers are
// full.
class SerialStallTest : public ::testing::Test {
protected:
    SerialStallTest() { clock = &ui.UseVirtualClock(1); }

    LinkTestUi ui;
    VirtualClock* clock = nullptr;
    ScopedComPorts unmapped;
    PtyCalculator calc{1};
    CSerialDevice device;
    const Bytes block = Bytes(1 << 20, 0x55);
};
} // namespace

TEST_F(SerialStallTest, AWriteThatStopsDrainingEndsWithTheTimeOut)
{
    ASSERT_EQ(device.Open("COM1", 0), DEVICE_OK) << device.GetOpenErrorText();
    const std::uint32_t start = clock->Now();
    EXPECT_EQ(device.Write(block.data(), unsigned(block.size())), DEVICE_TIMEOUT);
    // Ten seconds without progress. The first bytes go out at once, but the terminal may still take
    // a few more a little later when the machine is busy, which starts the ten seconds again.
    EXPECT_GE(clock->Now() - start, 10000u);
    EXPECT_LT(clock->Now() - start, 20000u);
    EXPECT_EQ(device.GetLastError(), 0u);
}

TEST_F(SerialStallTest, CancelEndsAStalledWriteAtOnce)
{
    ASSERT_EQ(device.Open("COM1", 0), DEVICE_OK) << device.GetOpenErrorText();
    RefuseAfter refuse{0, 50};
    device.SetIdleCallback(&RefuseAfter::Callback, &refuse);
    std::uint32_t start = clock->Now();
    EXPECT_EQ(device.Write(block.data(), unsigned(block.size())), DEVICE_CANCELLED);
    EXPECT_EQ(refuse.calls, 50);
    EXPECT_LT(clock->Now() - start, 1000u);

    // WriteBytes sets the link's callback aside during the write, but a write that is stalled still
    // hears its Cancel; the callback is back in place afterwards.
    refuse = {0, 50};
    start = clock->Now();
    EXPECT_EQ(device.WriteBytes(block.data(), unsigned(block.size())), DEVICE_CANCELLED);
    EXPECT_GE(refuse.calls, 50);
    EXPECT_LT(clock->Now() - start, 1000u);
    EXPECT_EQ(device.GetIdleCallback(), &RefuseAfter::Callback);
}

TEST(SerialDeviceRealTime, BlocksGoOutWholeAndPacingSleeps)
{
    ScopedComPorts unmapped;
    PtyCalculator calc(4), pacedCalc(5);
    const Bytes block(64 * 1024, 0xA5);
    const Bytes paced(200, 0x31);
    calc.Script().Expect(block);
    pacedCalc.Script().Expect(paced);
    calc.Start();
    pacedCalc.Start();
    // 64 KB in as few system calls as the terminal allows, not one call per byte.
    CSerialDevice device;
    ASSERT_EQ(device.Open("COM4", 0), DEVICE_OK) << device.GetOpenErrorText();
    double cpu = ThreadCpuSeconds();
    ASSERT_EQ(device.Write(block.data(), unsigned(block.size())), DEVICE_OK);
    EXPECT_LT(ThreadCpuSeconds() - cpu, 0.1);

    // Paced: one byte per millisecond, sleeping in between.
    CSerialDevice pacedDevice;
    ASSERT_EQ(pacedDevice.Open("COM5", CSerialDevice::OPEN_PACED), DEVICE_OK) << pacedDevice.GetOpenErrorText();
    const auto start = std::chrono::steady_clock::now();
    cpu = ThreadCpuSeconds();
    ASSERT_EQ(pacedDevice.Write(paced.data(), unsigned(paced.size())), DEVICE_OK);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_LT(ThreadCpuSeconds() - cpu, 0.1);
    for (PtyCalculator* c : {&calc, &pacedCalc}) {
        EXPECT_TRUE(c->WaitFinished());
        EXPECT_TRUE(c->Script().Done()) << c->Script().Report().substr(0, 200);
    }
}

}  // namespace serial_device_test
