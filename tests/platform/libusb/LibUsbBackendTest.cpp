// The libusb backend of the USB layer: its own logic over a fake libusb (ids, paths, endpoint choice,
// opening, reads, writes, the connection test, the wait for a calculator), and one run over the real
// library.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/link/UsbDevice.h"
#include "platform/libusb/LibUsbBackend.h"
#include "platform/libusb/LibUsbPort.h"
#include "tests/support/CpuTime.h"
#include "tests/support/FakeLibUsb.h"
#include "tests/support/LinkTestUi.h"

namespace lib_usb_backend_test {

namespace {
// Drives the backend mostly through the link's own calls, EnumUsbDevice and CUsbDevice, which
// reach it once SetUsbBackend has installed it; ParseUsbIds, UsbDevicePath and ChooseBulkPair are
// called directly. A fixture test scripts a FakeLibUsb device with queued packets, statuses or
// hooks, acts, and then checks the result together with what the fake recorded. Time is virtual in
// the fixture, so long limits can be checked closely without waiting for them. RefuseAfter, set as
// the idle callback, counts the passes of a wait and plays the user's Cancel. The LibUsbSystem
// tests at the end use SystemLibUsb without the fixture.
Bytes Counting(std::size_t n, unsigned char first = 0)
{
    Bytes bytes(n);
    // The cast wraps at 256: Counting(300) runs from 0 to 255 and then from 0 to 43. With a start
    // value, a later part of a stream can be compared alone, as Counting(38, 100) gives 100 to
    // 137.
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(first + i);
    return bytes;
}

// True when the word is in at least one notice, for checks where the position of the notice does
// not matter; an empty list gives false.
bool Mentions(const std::vector<std::string>& notices, const std::string& word)
{
    for (const std::string& notice : notices)
        if (notice.find(word) != std::string::npos)
            return true;
    return false;
}

// A fake library with the backend over it installed, in virtual time (1 ms per pump).
class LibUsbBackendTest : public ::testing::Test {
protected:
    // The backend gets the ids through a lambda that returns the member's current text, so a test
    // can change the setting midway without building a new backend.
    LibUsbBackendTest()
        : backend(library, [this] { return ids; }, [this](const std::string& text) { notices.push_back(text); })
    {
        clock = &ui.UseVirtualClock(1);
        SetUsbBackend(&backend);
    }
    // Uninstalls the backend before the members are destroyed; otherwise the link would keep a
    // pointer to a backend that is gone when the next test starts.
    ~LibUsbBackendTest() override { SetUsbBackend(nullptr); }

    // A calculator with the ids looked for, at bus 1, port 4.
    FakeLibUsb::Device& AddCalculator(int bus = 1, std::vector<std::uint8_t> ports = {4})
    {
        FakeLibUsb::Device& device = library.AddDevice();
        device.bus = bus;
        device.ports = std::move(ports);
        return device;
    }
    // The buffer starts zeroed, so a call that writes nothing leaves path empty and not with the
    // result of an earlier call.
    int Enumerate(int index, std::string& path)
    {
        char buffer[260] = {};
        const int result = EnumUsbDevice(index, buffer, sizeof buffer);
        path = buffer;
        return result;
    }
    // A failed ASSERT returns from this helper only, so the calling test goes on with a device
    // that is not open. The error text is printed to show the cause.
    void Open(CUsbDevice& device, const char* path = "usb:1-4")
    {
        ASSERT_EQ(device.Open(path, 0), DEVICE_OK) << device.GetOpenErrorText();
    }
    std::uint32_t Now() { return clock->Now(); }

    LinkTestUi ui;
    VirtualClock* clock = nullptr;
    FakeLibUsb library;
    std::string ids = "1234:5678";
    std::vector<std::string> notices;
    // Declared last so that it is built after the library, the ids and the notices that it and its
    // lambdas use, and destroyed before them.
    LibUsbBackend backend;
};
} // namespace

// An id has one to four hexadecimal digits without a prefix, so "7:0" gives 0x0007 and 0x0000
// while "12345:1" is rejected. Semicolons, commas, blanks and tabs separate pairs, and empty
// pieces between them are no error. A repeated pair is kept once, and rejected pieces come back
// whole, in the order of the text.
TEST(UsbIds, PairsOfHexadecimalIds)
{
    const struct Case {
        const char* text;
        std::vector<UsbId> ids;
        std::vector<std::string> rejected;
    } cases[] = {
        {"", {}, {}},
        {" ;, ;", {}, {}},
        {"1234:5678", {{0x1234, 0x5678}}, {}},
        {"abCD:eF01;7:0", {{0xABCD, 0xEF01}, {0x0007, 0x0000}}, {}},
        {" 1234:5678 , 1:2\t3:4 ", {{0x1234, 0x5678}, {1, 2}, {3, 4}}, {}},
        {"1234:5678;1234:5678", {{0x1234, 0x5678}}, {}},
        {"12345:1;1:12345;1234;1234:;:5678;0x12:1;g1:2;1:2:3;1:2", {{1, 2}},
         {"12345:1", "1:12345", "1234", "1234:", ":5678", "0x12:1", "g1:2", "1:2:3"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rejected;
        EXPECT_EQ(ParseUsbIds(c.text, &rejected), c.ids) << c.text;
        EXPECT_EQ(rejected, c.rejected) << c.text;
    }
}

// The ports from the root to the device are joined with dots after the bus and a dash; with no
// ports the dash is left out too. Open takes the same text to find the device again.
TEST(UsbIds, PathIsBusAndPortChain)
{
    EXPECT_EQ(UsbDevicePath(3, {1, 4, 2}), "usb:3-1.4.2");
    EXPECT_EQ(UsbDevicePath(12, {7}), "usb:12-7");
    EXPECT_EQ(UsbDevicePath(1, {}), "usb:1");
}

// Both endpoints must be bulk and belong to one interface. The top bit of an address gives the
// direction, so 0x81 is IN and 0x02 is OUT. Within the interface the order of the list decides:
// 0x83 is taken before 0x81 although its number is higher. The packet size is that of the IN
// endpoint, 512 in the case where OUT has 64.
TEST(UsbIds, FirstInterfaceWithABulkPair)
{
    const auto endpoint = [](std::uint8_t address, std::uint8_t type, std::uint16_t size = 64) {
        return LibUsbEndpointInfo {address, type, size};
    };
    const std::uint8_t bulk = LIBUSB_TRANSFER_TYPE_BULK;
    const std::uint8_t interrupt = LIBUSB_TRANSFER_TYPE_INTERRUPT;
    const struct Case {
        const char* what;
        std::vector<LibUsbInterfaceInfo> interfaces;
        std::optional<UsbBulkPair> pair;
    } cases[] = {
        {"none", {}, std::nullopt},
        {"bulk IN only", {{0, {endpoint(0x81, bulk)}}}, std::nullopt},
        {"interrupt IN and bulk OUT", {{0, {endpoint(0x81, interrupt), endpoint(0x02, bulk)}}}, std::nullopt},
        {"one pair", {{0, {endpoint(0x02, bulk), endpoint(0x81, bulk, 512)}}}, UsbBulkPair {0, 0x81, 0x02, 512}},
        {"the first of each", {{0, {endpoint(0x83, bulk), endpoint(0x81, bulk), endpoint(0x04, bulk), endpoint(0x02, bulk)}}},
         UsbBulkPair {0, 0x83, 0x04, 64}},
        {"the first interface that has one",
         {{0, {endpoint(0x81, interrupt)}}, {1, {endpoint(0x82, bulk), endpoint(0x03, bulk)}},
          {2, {endpoint(0x84, bulk), endpoint(0x05, bulk)}}},
         UsbBulkPair {1, 0x82, 0x03, 64}},
    };
    for (const Case& c : cases) {
        const std::optional<UsbBulkPair> pair = ChooseBulkPair(c.interfaces);
        // Ends the test on a mismatch, so c.pair surely holds a value when it is dereferenced
        // below.
        ASSERT_EQ(pair.has_value(), c.pair.has_value()) << c.what;
        if (pair) {
            EXPECT_EQ(pair->interfaceNumber, c.pair->interfaceNumber) << c.what;
            EXPECT_EQ(pair->in, c.pair->in) << c.what;
            EXPECT_EQ(pair->out, c.pair->out) << c.what;
            EXPECT_EQ(pair->inPacketSize, c.pair->inPacketSize) << c.what;
        }
    }
}

// Devices are added out of order to show that the sorting is by number: bus 1 before bus 2, then
// ports 2.3, 5 and 10. Sorted as text, "usb:1-10" would come first.
TEST_F(LibUsbBackendTest, CalculatorsAreTheMatchingDevicesInBusOrder)
{
    ids = "1234:5678;abcd:0001";
    AddCalculator(2, {1});
    AddCalculator(1, {10});
    AddCalculator(1, {2, 3});
    FakeLibUsb::Device& other = AddCalculator(1, {1});
    other.vendor = 0x1111;
    // Has the right ids but only a bulk IN endpoint, so it cannot carry the link and must not be
    // listed.
    FakeLibUsb::Device& noPair = AddCalculator(1, {2});
    noPair.interfaces = {{0, {{0x81, LIBUSB_TRANSFER_TYPE_BULK, 64}}}};
    // Matches the second pair of the setting, which shows that the pairs after the first are
    // looked for too.
    FakeLibUsb::Device& second = AddCalculator(1, {5});
    second.vendor = 0xABCD;
    second.product = 0x0001;

    std::string path;
    const std::vector<std::string> expected = {"usb:1-2.3", "usb:1-5", "usb:1-10", "usb:2-1"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Enumerate(int(i), path), int(i));
        EXPECT_EQ(path, expected[i]);
    }
    // The index after the last calculator gives -1, which is how a caller going through the list
    // finds its end.
    EXPECT_EQ(Enumerate(4, path), -1);
    // "usb:1-2.3" needs ten bytes with its terminator. A buffer of eight is refused, since a path
    // cut short could not be opened or could name another device.
    char small[8];
    EXPECT_EQ(EnumUsbDevice(0, small, sizeof small), -1);
    // A listing takes references to the devices it goes through; each must be given back, also for
    // those that did not match.
    EXPECT_EQ(library.ListedRefs(), 0);
    EXPECT_TRUE(notices.empty());

    // Only the calculators are opened.
    CUsbDevice device;
    // Three ways to fail: the ids do not match, the bulk pair is incomplete, and no device is at
    // that path. None may leave a handle open.
    EXPECT_EQ(device.Open("usb:1-1", 0), DEVICE_OPEN_FAILED);
    EXPECT_EQ(device.Open("usb:1-2", 0), DEVICE_OPEN_FAILED);
    EXPECT_EQ(device.Open("usb:9-9", 0), DEVICE_OPEN_FAILED);
    EXPECT_EQ(library.OpenHandles(), 0);
    Open(device, "usb:1-5");
    EXPECT_EQ(second.claimedInterface, 0);
    EXPECT_EQ(device.Close(), DEVICE_OK);
}

TEST_F(LibUsbBackendTest, WithoutIdsNothingIsFoundAndTheUserIsToldOnce)
{
    ids = "";
    AddCalculator();
    std::string path;
    EXPECT_EQ(Enumerate(0, path), -1);
    EXPECT_EQ(Enumerate(0, path), -1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("UsbIds"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("[Link]"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("lsusb"), std::string::npos) << notices[0];
    // With no ids the backend returns before it starts the library, so a user without a calculator
    // set up does not pay for it.
    EXPECT_EQ(library.initCalls, 0);
    CUsbDevice device;
    EXPECT_EQ(device.Open("usb:1-4", 0), DEVICE_OPEN_FAILED);
    // Once set, the ids are used.
    ids = "1234:5678";
    EXPECT_EQ(Enumerate(0, path), 0);
    EXPECT_EQ(path, "usb:1-4");
}

// A bad pair does not spoil the setting: the valid one between two bad ones still finds the
// calculator, and each bad one gets a notice of its own that quotes it.
TEST_F(LibUsbBackendTest, BadPairsAreIgnoredWithAMessage)
{
    ids = "zz:1;1234:5678;12345:1";
    AddCalculator();
    std::string path;
    EXPECT_EQ(Enumerate(0, path), 0);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].find("\"zz:1\""), std::string::npos) << notices[0];
    EXPECT_NE(notices[1].find("\"12345:1\""), std::string::npos) << notices[1];
    EXPECT_NE(notices[0].find("ignored"), std::string::npos) << notices[0];
    // Told once per setting: again only when the setting changed.
    EXPECT_EQ(Enumerate(0, path), 0);
    EXPECT_EQ(notices.size(), 2u);
    // The changed text holds a single bad pair, so the count rises by one, from two to three.
    ids = "1234:5678;x";
    EXPECT_EQ(Enumerate(0, path), 0);
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_NE(notices[2].find("\"x\""), std::string::npos) << notices[2];
    // Nothing but bad pairs: nothing is looked for, and the user learns how to set the ids.
    ids = "x";
    EXPECT_EQ(Enumerate(0, path), -1);
    EXPECT_TRUE(Mentions(notices, "lsusb"));
}

// The failure is reported once but not remembered as final: each enumeration tries to start the
// library again, so the calculator is found as soon as the start succeeds.
TEST_F(LibUsbBackendTest, ALibraryThatCannotStartFindsNothingAndSaysWhyOnce)
{
    library.initResult = LIBUSB_ERROR_ACCESS;
    AddCalculator();
    std::string path;
    EXPECT_EQ(Enumerate(0, path), -1);
    EXPECT_EQ(Enumerate(0, path), -1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("LIBUSB_ERROR_ACCESS"), std::string::npos) << notices[0];
    library.initResult = LIBUSB_SUCCESS;
    EXPECT_EQ(Enumerate(0, path), 0);
}

TEST_F(LibUsbBackendTest, OpenDetachesTheKernelDriverAndClaimsAndCloseGivesBack)
{
    FakeLibUsb::Device& calc = AddCalculator();
    calc.kernelDriver = true;
    calc.interfaces = FakeLibUsb::BulkInterface(0, 0x83, 0x04);
    // Puts an interface with only an interrupt endpoint in front. The bulk interface moves to
    // index 1 and is then numbered 3, so claiming by index instead of by number would show up in
    // claimedInterface.
    calc.interfaces.insert(calc.interfaces.begin(),
                           LibUsbInterfaceInfo {2, {{0x81, LIBUSB_TRANSFER_TYPE_INTERRUPT, 8}}});
    calc.interfaces[1].number = 3;
    calc.in.push_back({B("hello")});
    CUsbDevice device;
    Open(device);
    EXPECT_EQ(calc.detaches, 1);
    EXPECT_EQ(calc.claimedInterface, 3);
    unsigned char in[5];
    ASSERT_EQ(device.ReadBytes(in, 5, 1000, 0), DEVICE_OK);
    EXPECT_EQ(Bytes(in, in + 5), B("hello"));
    ASSERT_EQ(device.Write(in, 5), DEVICE_OK);
    // Two submissions on the IN endpoint and then the write on the OUT endpoint. Both addresses
    // come from the chosen pair; the interrupt endpoint 0x81 is not touched.
    EXPECT_EQ(calc.endpoints, (std::vector<std::uint8_t> {0x83, 0x83, 0x04}));
    EXPECT_EQ(device.Close(), DEVICE_OK);
    // -1 stands for no claimed interface. Close has to undo all of Open: the claim, the detached
    // kernel driver, the handle, and any transfer the library could still write into.
    EXPECT_EQ(calc.claimedInterface, -1);
    EXPECT_EQ(calc.attaches, 1);
    EXPECT_TRUE(calc.kernelDriver);
    EXPECT_EQ(library.OpenHandles(), 0);
    EXPECT_EQ(library.LiveTransfers(), 0);
}

// A refused claim must leave the device as it was found, with the handle closed and the kernel
// driver attached. The two refusals also give different texts: a busy interface names another
// program, a refused open carries the system's text for EACCES. The same CUsbDevice opens normally
// afterwards, so a failed attempt leaves nothing behind in it.
TEST_F(LibUsbBackendTest, ADeviceHeldByAnotherProgramIsNotOpened)
{
    FakeLibUsb::Device& calc = AddCalculator();
    calc.kernelDriver = true;
    calc.claimResult = LIBUSB_ERROR_BUSY;
    CUsbDevice device;
    EXPECT_EQ(device.Open("usb:1-4", 0), DEVICE_OPEN_FAILED);
    EXPECT_NE(std::string(device.GetOpenErrorText()).find("in use by another program"), std::string::npos)
        << device.GetOpenErrorText();
    EXPECT_EQ(library.OpenHandles(), 0);
    EXPECT_TRUE(calc.kernelDriver);  // given back

    calc.claimResult = LIBUSB_SUCCESS;
    calc.openResult = LIBUSB_ERROR_ACCESS;
    EXPECT_EQ(device.Open("usb:1-4", 0), DEVICE_OPEN_FAILED);
    EXPECT_NE(std::string(device.GetOpenErrorText()).find(std::strerror(EACCES)), std::string::npos)
        << device.GetOpenErrorText();
    calc.openResult = LIBUSB_SUCCESS;
    Open(device);
}

// Only LIBUSB_ERROR_ACCESS is tried again, every kAccessRetryMs until kAccessGraceMs have passed.
// Access granted at 300 ms is noticed at the next attempt, hence the upper bound of one retry
// interval and 20 ms of slack. The value 1u << 30 is about twelve days in milliseconds, far beyond
// the grace time.
TEST_F(LibUsbBackendTest, AccessThatComesJustAfterTheArrivalIsWaitedForBriefly)
{
    FakeLibUsb::Device& calc = AddCalculator();
    const struct Case {
        const char* what;
        std::uint32_t grantedAfterMs;  // access refused until then
        int refusal;
        int status;
        std::uint32_t minMs, maxMs;
    } cases[] = {
        {"granted soon", 300, LIBUSB_ERROR_ACCESS, DEVICE_OK, 300, 300 + LibUsbBackend::kAccessRetryMs + 20},
        {"never granted", 1u << 30, LIBUSB_ERROR_ACCESS, DEVICE_OPEN_FAILED, LibUsbBackend::kAccessGraceMs,
         LibUsbBackend::kAccessGraceMs + LibUsbBackend::kAccessRetryMs + 20},
        {"other refusals are final", 1u << 30, LIBUSB_ERROR_NO_DEVICE, DEVICE_OPEN_FAILED, 0, 20},
    };
    for (const Case& c : cases) {
        const std::uint32_t start = Now();
        int attempts = 0;
        // The hook decides each attempt by the virtual clock. It refers to start and attempts of
        // this round, so it must be replaced before the device is opened in another round.
        calc.open = [&] {
            ++attempts;
            return Now() - start >= c.grantedAfterMs ? LIBUSB_SUCCESS : c.refusal;
        };
        CUsbDevice device;
        EXPECT_EQ(device.Open("usb:1-4", 0), c.status) << c.what;
        const std::uint32_t spent = Now() - start;
        EXPECT_GE(spent, c.minMs) << c.what;
        EXPECT_LE(spent, c.maxMs) << c.what;
        // For a final refusal the short time alone would not prove that there was no second
        // attempt, so the attempts are counted as well.
        if (c.refusal != LIBUSB_ERROR_ACCESS) {
            EXPECT_EQ(attempts, 1) << c.what;
        }
        if (c.status == DEVICE_OK) {
            EXPECT_EQ(device.Close(), DEVICE_OK) << c.what;
        } else if (c.refusal == LIBUSB_ERROR_ACCESS) {
            EXPECT_NE(std::string(device.GetOpenErrorText()).find(std::strerror(EACCES)), std::string::npos)
                << device.GetOpenErrorText();
        }
    }
    EXPECT_EQ(library.OpenHandles(), 0);
}

TEST_F(LibUsbBackendTest, ReadsGoThroughTheSixtyFourByteBufferAcrossPackets)
{
    FakeLibUsb::Device& calc = AddCalculator();
    calc.in = {{Counting(64)}, {Counting(64, 64)}, {Counting(10, 128)}};
    CUsbDevice device;
    Open(device);
    unsigned char in[138];
    unsigned got = 0;
    // Takes the first packet whole and 36 bytes of the second, so 128 - 100 = 28 bytes stay
    // buffered. The next read needs those 28 and the last packet of 10 to make its 38.
    ASSERT_EQ(device.Read(in, 100, got), DEVICE_OK);
    EXPECT_EQ(Bytes(in, in + 100), Counting(100));
    EXPECT_EQ(device.GetBufferedCount(), 28u);
    ASSERT_EQ(device.ReadBytes(in, 38, 1000, 0), DEVICE_OK);
    EXPECT_EQ(Bytes(in, in + 38), Counting(38, 100));
    // Each IN request asks for a whole packet, even when fewer bytes are wanted: a packet larger
    // than the request would end the transfer with an overflow.
    for (int length : calc.inLengths)
        EXPECT_EQ(length, 64);
    // Neither opening nor a normal read clears a halt.
    EXPECT_TRUE(calc.clearedHalts.empty());
}

// The transfer is sized by the endpoint's 512 byte packets, while the link's buffer takes 64 bytes
// at a time. After a read of 10 at most 54 may be buffered there, and the rest of the 200 bytes
// has to wait in the port without loss or change of order.
TEST_F(LibUsbBackendTest, LargerPacketsAreHandedOutSixtyFourBytesAtATime)
{
    FakeLibUsb::Device& calc = AddCalculator();
    calc.interfaces = FakeLibUsb::BulkInterface(0, 0x81, 0x02, 512);
    calc.in = {{Counting(200)}};
    CUsbDevice device;
    Open(device);
    unsigned char in[200];
    unsigned got = 0;
    ASSERT_EQ(device.Read(in, 10, got), DEVICE_OK);
    EXPECT_LE(device.GetBufferedCount(), 54u);
    ASSERT_EQ(device.Read(in + 10, 190, got), DEVICE_OK);
    EXPECT_EQ(Bytes(in, in + 200), Counting(200));
    EXPECT_EQ(calc.inLengths.front(), 512);
}

TEST_F(LibUsbBackendTest, UnplugIsAFailureAtOnce)
{
    FakeLibUsb::Device& calc = AddCalculator();
    CUsbDevice device;
    Open(device);
    EXPECT_EQ(device.IsConnect(), 1);
    unsigned char in[4];
    calc.in.push_back({B("ab")});
    calc.in.push_back({{}, LIBUSB_TRANSFER_NO_DEVICE});
    const std::uint32_t start = Now();
    // Two of the four bytes arrive before the device goes. The read still fails, and within 50 ms
    // rather than after the 60 seconds it was allowed.
    EXPECT_EQ(device.ReadBytes(in, 4, 60000, 0), DEVICE_COMM_ERROR);
    EXPECT_LT(Now() - start, 50u);
    EXPECT_EQ(device.GetLastError(), DWORD(ENODEV));
    // Gone for good: reads, writes and the connection test fail at once.
    EXPECT_EQ(device.ReadBytes(in, 4, 60000, 0), DEVICE_COMM_ERROR);
    EXPECT_EQ(device.Write(in, 4), DEVICE_COMM_ERROR);
    EXPECT_EQ(device.IsConnect(), 0);
    // Close reports the lost device but still releases the handle and the transfers, and the same
    // object can be opened again.
    EXPECT_EQ(device.Close(), DEVICE_COMM_ERROR);
    EXPECT_EQ(library.OpenHandles(), 0);
    EXPECT_EQ(library.LiveTransfers(), 0);

    // Unplugged while the link waits for a packet.
    calc.in.clear();
    Open(device);
    // The limit of 1000 is a guard: if the unplugging went unnoticed, the read would end as a
    // Cancel and fail the check for DEVICE_COMM_ERROR.
    RefuseAfter refuse{0, 1000};
    device.SetIdleCallback(&RefuseAfter::Callback, &refuse);
    ui.OnPump([&] {
        if (refuse.calls == 10)
            calc.present = false;
    });
    EXPECT_EQ(device.ReadBytes(in, 4, 60000, 0), DEVICE_COMM_ERROR);
    // The device goes at the tenth call, so the loss has to be noticed within about two more
    // passes.
    EXPECT_LE(refuse.calls, 12);
    EXPECT_EQ(device.GetLastError(), DWORD(ENODEV));
}

TEST_F(LibUsbBackendTest, AStallIsClearedOnceThenFails)
{
    FakeLibUsb::Device& calc = AddCalculator();
    const FakeLibUsb::InPacket stall {{}, LIBUSB_TRANSFER_STALL};
    // Three groups: a stall before "ok", a stall before "go", and two stalls in a row before
    // "late", which the failed read does not reach.
    calc.in = {stall, {B("ok")}, stall, {B("go")}, stall, stall, {B("late")}};
    CUsbDevice device;
    Open(device);
    unsigned char in[4];
    // A stall with data after it: cleared, and the data comes.
    ASSERT_EQ(device.ReadBytes(in, 2, 1000, 0), DEVICE_OK);
    EXPECT_EQ(Bytes(in, in + 2), B("ok"));
    ASSERT_EQ(device.ReadBytes(in, 2, 1000, 0), DEVICE_OK);
    EXPECT_EQ(Bytes(in, in + 2), B("go"));
    // One clearing in each read. Data that arrives renews the allowance, so stalls that are apart
    // do not add up to a failure.
    EXPECT_EQ(calc.clearedHalts, (std::vector<std::uint8_t> {0x81, 0x81}));
    // A stall again straight after the clearing: the read fails.
    EXPECT_EQ(device.ReadBytes(in, 4, 1000, 0), DEVICE_COMM_ERROR);
    EXPECT_EQ(device.GetLastError(), DWORD(EPIPE));
    // The first stall of the pair is cleared and makes three; the second ends the read with EPIPE
    // and is not cleared.
    EXPECT_EQ(calc.clearedHalts.size(), 3u);
}

TEST_F(LibUsbBackendTest, EachWaitIsOneSliceAndCancelEndsIt)
{
    FakeLibUsb::Device& calc = AddCalculator();
    CUsbDevice device;
    Open(device);
    RefuseAfter counter{0, 100000};
    device.SetIdleCallback(&RefuseAfter::Callback, &counter);
    unsigned char in[4];
    clock->SetWaitStep(std::numeric_limits<std::uint32_t>::max());  // a wait lasts what it asks
    const std::uint32_t start = Now();
    // Opening may already have run the library's events, so the rounds are counted from here.
    const int rounds = library.eventRounds;
    EXPECT_EQ(device.ReadBytes(in, 4, 200, 0), DEVICE_TIMEOUT);
    const std::uint32_t spent = Now() - start;
    EXPECT_GT(spent, 200u);
    // The limit is looked at between slices, so the read can run over by up to one slice.
    EXPECT_LT(spent, 200u + kWaitSliceMs + 20);
    // Nothing came: one pass (the library's events, the idle callback) per slice at most.
    EXPECT_GE(counter.calls, int(200 / kWaitSliceMs));
    EXPECT_GE(library.eventRounds - rounds, int(200 / kWaitSliceMs));
    // What comes after a time-out is not lost.
    calc.in.push_back({B("late")});
    ASSERT_EQ(device.ReadBytes(in, 4, 200, 0), DEVICE_OK);
    EXPECT_EQ(Bytes(in, in + 4), B("late"));
    // Cancel ends a read without limits.
    RefuseAfter refuse{0, 5};
    device.SetIdleCallback(&RefuseAfter::Callback, &refuse);
    // Both limits are zero, which means none, so the refusal at the fifth call is the only thing
    // that ends this read.
    EXPECT_EQ(device.ReadBytes(in, 4, 0, 0), DEVICE_CANCELLED);
    EXPECT_EQ(refuse.calls, 5);
}

// The 300 bytes are several packets long, but the backend hands them over in one piece and leaves
// the splitting to the library. Nothing is submitted on the IN endpoint by opening or writing.
TEST_F(LibUsbBackendTest, AWriteIsOneTransferOfTheWholeBlock)
{
    FakeLibUsb::Device& calc = AddCalculator();
    CUsbDevice device;
    Open(device);
    const Bytes block = Counting(300);
    ASSERT_EQ(device.Write(block.data(), unsigned(block.size())), DEVICE_OK);
    EXPECT_EQ(calc.writeSizes, std::vector<unsigned> {300});
    EXPECT_EQ(calc.written, block);
    EXPECT_EQ(calc.endpoints, std::vector<std::uint8_t> {0x02});
    // A stalled OUT endpoint: the write fails and the endpoint is cleared for the next one.
    calc.outStatuses = {LIBUSB_TRANSFER_STALL};
    EXPECT_EQ(device.Write(block.data(), 4), DEVICE_COMM_ERROR);
    EXPECT_EQ(device.GetLastError(), DWORD(EPIPE));
    EXPECT_EQ(calc.clearedHalts, std::vector<std::uint8_t> {0x02});
    calc.outStatuses = {LIBUSB_TRANSFER_ERROR};
    EXPECT_EQ(device.Write(block.data(), 4), DEVICE_COMM_ERROR);
    EXPECT_EQ(device.GetLastError(), DWORD(EIO));
    ASSERT_EQ(device.Write(block.data(), 4), DEVICE_OK);
    // Only blocks that the device took are recorded, so the two failed writes are absent.
    EXPECT_EQ(calc.writeSizes, (std::vector<unsigned> {300, 4}));
}

// A write in flight uses the caller's block, so giving up means cancelling the transfer and not
// just returning. Both ways out, Cancel and the send time-out, raise cancelledWrites by one, and
// nothing counts as written.
TEST_F(LibUsbBackendTest, AWriteThatIsNotTakenEndsByCancelOrTheSendTimeOut)
{
    FakeLibUsb::Device& calc = AddCalculator();
    calc.holdWrites = true;
    CUsbDevice device;
    Open(device);
    const Bytes block = Counting(100);
    // Cancel through the link's callback, which WriteBytes sets aside during the write.
    RefuseAfter refuse{0, 10};
    device.SetIdleCallback(&RefuseAfter::Callback, &refuse);
    const std::uint32_t start = Now();
    EXPECT_EQ(device.WriteBytes(block.data(), unsigned(block.size())), DEVICE_CANCELLED);
    EXPECT_EQ(refuse.calls, 10);
    EXPECT_LT(Now() - start, 500u);
    EXPECT_EQ(calc.cancelledWrites, 1);
    EXPECT_TRUE(calc.writeSizes.empty());
    // Without a Cancel: the send time-out.
    device.SetIdleCallback(nullptr, nullptr);
    const std::uint32_t again = Now();
    EXPECT_EQ(device.Write(block.data(), unsigned(block.size())), DEVICE_TIMEOUT);
    EXPECT_GE(Now() - again, kSendStallLimitMs);
    EXPECT_LT(Now() - again, kSendStallLimitMs + 1000);
    EXPECT_EQ(calc.cancelledWrites, 2);
    // The port is usable again.
    calc.holdWrites = false;
    ASSERT_EQ(device.Write(block.data(), 10), DEVICE_OK);
    EXPECT_EQ(device.Close(), DEVICE_OK);
    EXPECT_EQ(library.LiveTransfers(), 0);
}

TEST_F(LibUsbBackendTest, TheConnectionTestAsksForTheDeviceStatus)
{
    FakeLibUsb::Device& calc = AddCalculator();
    CUsbDevice device;
    Open(device);
    EXPECT_EQ(device.IsConnect(), 1);
    // Two requests have been made by now, counted from the opening.
    EXPECT_EQ(calc.statusRequests, 2);
    // The other control code is not used by the link and not supported.
    DWORD word = 0;
    // Returns 0 without sending anything to the device, which the unchanged count shows.
    EXPECT_EQ(device.UsbIoControl(CUsbDevice::IOCTL_OTHER, &word, sizeof word, nullptr, 0), 0);
    EXPECT_EQ(calc.statusRequests, 2);
    calc.controlStatus = LIBUSB_TRANSFER_STALL;
    EXPECT_EQ(device.IsConnect(), 0);
    EXPECT_EQ(calc.statusRequests, 3);
    // A device that does not answer: not connected after the answer limit.
    calc.controlStatus = LIBUSB_TRANSFER_COMPLETED;
    calc.answerControl = false;
    const std::uint32_t start = Now();
    // Silence costs the whole answer limit, while the stall above is an answer and fails without
    // it. The request that got no answer is cancelled, so the later test can send a new one.
    EXPECT_EQ(device.IsConnect(), 0);
    EXPECT_GE(Now() - start, LibUsbPort::kAnswerLimitMs);
    EXPECT_LT(Now() - start, LibUsbPort::kAnswerLimitMs + 500);
    calc.answerControl = true;
    EXPECT_EQ(device.IsConnect(), 1);
    EXPECT_EQ(device.Close(), DEVICE_OK);
    EXPECT_EQ(library.LiveTransfers(), 0);
}

// A transfer whose cancellation does not end still belongs to the library, which writes its
// outcome into it whenever it ends: it is neither submitted again nor freed, not even on Close.
TEST_F(LibUsbBackendTest, ATransferThatDoesNotEndIsLeftToTheLibrary)
{
    FakeLibUsb::Device& calc = AddCalculator();
    calc.answerControl = false;
    // Makes the fake accept a cancellation without ever completing the transfer, so the port
    // cannot get its transfer back.
    calc.endCancelled = false;
    {
        // The inner scope destroys the device, so the counts below hold after both Close and the
        // destructor.
        CUsbDevice device;
        Open(device);
        EXPECT_EQ(device.IsConnect(), 0);
        const std::uint32_t start = Now();
        EXPECT_EQ(device.IsConnect(), 0);  // refused at once: the request is still out
        EXPECT_LT(Now() - start, 100u + LibUsbPort::kAnswerLimitMs / 2);
        EXPECT_EQ(device.Close(), DEVICE_OK);
    }
    EXPECT_EQ(library.LiveTransfers(), 1);
    // The handle stays open on purpose along with the transfer: libusb does not allow a handle to
    // be closed while a transfer on it is in flight.
    EXPECT_EQ(library.OpenHandles(), 1);
    // The late answer lands in memory that is still there.
    calc.answerControl = true;
    library.HandleEventsNow();
    // One request in all, so the second connection test sent none.
    EXPECT_EQ(calc.statusRequests, 1);
}

// With no arrival events the backend has to list the devices again and again. A calculator that
// appears at 2000 ms is found at the next look, at most one interval and one slice later. For a
// wait of 2100 ms and a quarter second between looks, 2100 / 250 gives 8, so 8 to 10 listings are
// accepted.
TEST_F(LibUsbBackendTest, WaitingWithoutHotplugLooksEveryQuarterSecond)
{
    FakeLibUsb::Device& calc = AddCalculator();
    calc.present = false;
    RefuseAfter counter{0, 100000};
    CUsbDevice device;
    device.SetIdleCallback(&RefuseAfter::Callback, &counter);
    clock->SetWaitStep(std::numeric_limits<std::uint32_t>::max());  // a wait lasts what it asks
    const std::uint32_t start = Now();
    ui.OnPump([&] {
        if (Now() - start >= 2000)
            calc.present = true;
    });
    char path[260] = {};
    ASSERT_EQ(device.WaitForDevice(path, sizeof path), DEVICE_OK);
    EXPECT_STREQ(path, "usb:1-4");
    const std::uint32_t spent = Now() - start;
    EXPECT_GE(spent, 2000u);
    EXPECT_LE(spent, 2000u + LibUsbBackend::kPollIntervalMs + kWaitSliceMs);
    // One look at the start and one per interval; the idle callback in every slice.
    EXPECT_GE(library.listings, int(spent / LibUsbBackend::kPollIntervalMs));
    EXPECT_LE(library.listings, int(spent / LibUsbBackend::kPollIntervalMs) + 2);
    EXPECT_GE(counter.calls, int(spent / (kWaitSliceMs + 1)));  // a slice and a pump per pass
}

TEST_F(LibUsbBackendTest, WaitingWithHotplugLooksWhenADeviceArrives)
{
    library.hotplug = true;
    FakeLibUsb::Device& calc = AddCalculator();
    calc.present = false;
    RefuseAfter counter{0, 100000};
    CUsbDevice device;
    device.SetIdleCallback(&RefuseAfter::Callback, &counter);
    ui.OnPump([&] {
        if (counter.calls == 500)
            library.Arrive(calc);
    });
    char path[260] = {};
    ASSERT_EQ(device.WaitForDevice(path, sizeof path), DEVICE_OK);
    EXPECT_STREQ(path, "usb:1-4");
    // Some 500 passes went by with no listing in between: with hotplug the arrival alone causes
    // the second look.
    EXPECT_EQ(library.listings, 2);  // at the start and after the arrival
    EXPECT_GE(counter.calls, 500);

    // Cancel ends the wait.
    calc.present = false;
    RefuseAfter refuse{0, 50};
    device.SetIdleCallback(&RefuseAfter::Callback, &refuse);
    EXPECT_EQ(device.WaitForDevice(path, sizeof path), DEVICE_CANCELLED);
    EXPECT_EQ(refuse.calls, 50);
}

// The real library on this machine: no ids are set in the test settings, so nothing is looked for
// and the user is told how to set them; with ids that no device has, the enumeration runs and finds
// nothing; the wait for a calculator sleeps until Cancel.
TEST(LibUsbSystem, EnumerationFindsNothingWithoutIdsAndSaysSo)
{
    std::vector<std::string> notices;
    std::string ids = CachedLinkSetting("UsbIds");
    // The rest relies on a test setting without ids; with some set, real hardware could be found
    // and change the results.
    ASSERT_EQ(ids, "");
    LibUsbBackend backend(SystemLibUsb(), [&] { return ids; },
                          [&](const std::string& text) { notices.push_back(text); });
    SetUsbBackend(&backend);
    char path[260] = {};
    EXPECT_EQ(EnumUsbDevice(0, path, sizeof path), -1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("UsbIds"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("lsusb"), std::string::npos) << notices[0];

    // A well-formed pair is needed to get past the check for missing ids and reach the real
    // listing. The lambda refers to ids, so the backend sees the new text.
    ids = "ffff:fffe";
    notices.clear();
    EXPECT_EQ(EnumUsbDevice(0, path, sizeof path), -1);
    // A library that cannot start here says so; else nothing more is said.
    for (const std::string& notice : notices)
        EXPECT_NE(notice.find("cannot be listed"), std::string::npos) << notice;

    RefuseAfter refuse{0, 5};  // about half a second
    CUsbDevice device;
    device.SetIdleCallback(&RefuseAfter::Callback, &refuse);
    // Measures processor time, not elapsed time: a wait that sleeps uses hardly any, while one
    // that spins would use about as much as it lasts.
    const double cpu = ThreadCpuSeconds();
    EXPECT_EQ(device.WaitForDevice(path, sizeof path), DEVICE_CANCELLED);
    EXPECT_LT(ThreadCpuSeconds() - cpu, 0.1);
    // The backend is a local object, so it has to be uninstalled before the function returns.
    SetUsbBackend(nullptr);
}

// The real library refuses to submit a transfer that is still in flight, leaving it as it is (a
// second submit would overwrite the record that the library is still completing).
TEST(LibUsbSystem, ABusyTransferIsRefusedAndLeftAlone)
{
    LibUsbTransfer transfer;
    // Set by hand, so no device is needed. The null handle does no harm because the busy flag is
    // checked before the handle is used.
    transfer.busy = true;
    unsigned char data[64] = {};
    EXPECT_EQ(SystemLibUsb().SubmitBulk(nullptr, 0x81, data, sizeof data, transfer), LIBUSB_ERROR_BUSY);
    EXPECT_EQ(SystemLibUsb().SubmitControlIn(nullptr, 0x80, LIBUSB_REQUEST_GET_STATUS, 0, 0, 2, transfer),
              LIBUSB_ERROR_BUSY);
    EXPECT_TRUE(transfer.busy);
    // A refused call creates no library transfer either; the record is exactly as it was before.
    EXPECT_EQ(transfer.impl, nullptr);
}

}  // namespace lib_usb_backend_test
