// The terminate that ends a generation-7 exchange hears the calculator's answer to it: after a Cancel
// in a receive, what the calculator had sent before it saw the terminate (the rest of the packet the
// Cancel cut short, or its next data packet) still stands in the line ahead of that answer. Against
// the scripted calculator over each transport, in virtual time.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/link/LinkCom7.h"
#include "platform/QuitRequest.h"
#include "tests/support/Gen7CalculatorTest.h"

namespace link_com7_terminate_test {

namespace {
const Bytes kCheck01 = B("\x05" "010" "6F");
const Bytes kTerminate00 = B("\x18" "000" "70");
const Bytes kTerminate01 = B("\x18" "010" "6F");

const Bytes kIdentity = B({0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                           0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F});

Bytes Printable(std::size_t n)
{
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>('A' + i % 26);
    return bytes;
}

using LinkCom7TerminateTest = Gen7CalculatorTest;
} // namespace

// The calculator sends three data packets; the user cancels while the second one arrives (after 100
// of its bytes) or before the PC has read any of it. The calculator finishes what it was sending,
// then answers the terminate with refusals "01": each one brings the terminate again, and the
// third ends the transfer with status 0x18; once it takes the terminate, the exchange has ended.
TEST_P(LinkCom7TerminateTest, ACancelledReceiveAnswersEachRefusalWhereverTheCancelCame)
{
    const std::vector<Bytes> packets = gen7::DataPackets("25", Printable(600));
    const Bytes& cut = packets[1];
    const std::size_t before = 100;
    bool cancelNow = false;
    ui.PressCancelWhen([&] { return cancelNow; });
    const struct Case {
        const char* what;
        bool inAPacket;
        int refusals;  // before the calculator accepts; 3: it never does
    } cases[] = {
        {"in a packet, accepted at once", true, 0},
        {"in a packet, refused once", true, 1},
        {"in a packet, refused three times", true, 3},
        {"between packets, refused once", false, 1},
        {"between packets, refused three times", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cancelNow = false;
        Calc().Connect(kIdentity, "MYCALC");
        Calc().ExpectAck().Send(packets[0]).ExpectAck();
        if (c.inAPacket) {
            Calc().Send(Bytes(cut.begin(), cut.begin() + long(before)))
                .Wait(50)
                .Do([&] { cancelNow = true; })
                .Send(Bytes(cut.begin() + long(before), cut.end()));
        } else {
            Calc().Do([&] { cancelNow = true; }).Send(cut);
        }
        for (int i = 0; i < c.refusals; ++i)
            Calc().Expect(kTerminate01).Nak("01");
        if (c.refusals < 3)
            Calc().Expect(kTerminate01).Ack();

        auto link = Connected();
        ASSERT_EQ(link->WriteAck("00"), 1);  // the calculator speaks next
        unsigned char packet[KES7_PACKET_BUFFER_SIZE];
        unsigned length = 0;
        ASSERT_EQ(link->ReadDataPacket(packet, sizeof packet, length), 1);
        ASSERT_EQ(link->WriteAck("00"), 1);
        EXPECT_EQ(link->ReadDataPacket(packet, sizeof packet, length), 0);
        EXPECT_EQ(link->GetDeviceStatus(), DEVICE_CANCELLED);
        EXPECT_EQ(link->GetStatus() == KES7_STATUS_RETRIES, c.refusals == 3);
        EXPECT_TRUE(ui.MessageTexts().empty());
        // A terminate the calculator took has ended the exchange: the end sends none again.
        if (c.refusals < 3) {
            EXPECT_EQ(link->EndReception(), 1);
        }
        ExpectScriptDone();
        link->Close(0);
    }
}

// The answer to a terminate decides only when it is one: bytes out of step and packets of the
// exchange before are passed over, and a read that fails (the calculator says nothing, even to the
// check that follows) is no acceptance.
TEST_P(LinkCom7TerminateTest, OnlyAnAnswerEndsTheTerminate)
{
    const Bytes stale = gen7::DataPackets("25", Printable(40))[0];
    const struct Case {
        const char* what;
        Bytes before;   // what the calculator sends before it answers
        bool answers;   // then an acknowledge; else nothing
        int result;
        int status;
    } cases[] = {
        {"acknowledged", {}, true, 1, KES7_DEVICE_TERMINATED},
        {"acknowledged behind the end of a packet", B("ABC5E"), true, 1, KES7_DEVICE_TERMINATED},
        {"acknowledged behind a data packet", stale, true, 1, KES7_DEVICE_TERMINATED},
        {"terminated by the calculator", B("\x18" "000" "70"), false, 1, KES7_DEVICE_TERMINATED},
        {"no answer", {}, false, 0, DEVICE_TIMEOUT},
        {"no answer behind a data packet", stale, false, 0, DEVICE_TIMEOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calc().Expect(kTerminate00);
        if (!c.before.empty())
            Calc().Send(c.before);
        if (c.answers)
            Calc().Ack();
        else if (c.status == DEVICE_TIMEOUT)
            Calc().Expect(kCheck01);  // this side spoke last: a silence is asked about once
        auto link = OpenLink();
        const std::uint32_t start = Now();
        EXPECT_EQ(link->WriteCancel("00"), c.result);
        EXPECT_EQ(link->GetDeviceStatus(), c.status);
        if (c.status == DEVICE_TIMEOUT) {
            EXPECT_LE(Now() - start, 25000u);
        }
        EXPECT_TRUE(ui.MessageTexts().empty());
        ExpectScriptDone();
        link->Close(0);
    }
}

// A program that is ending still tells the calculator, but waits for no answer: neither for the
// one to the terminate nor in any other read.
TEST_P(LinkCom7TerminateTest, AProgramThatIsEndingSendsTheTerminateAndWaitsForNothing)
{
    Calc().Connect(kIdentity, "MYCALC");
    Calc().Expect(kTerminate00).Expect(kTerminate01);  // the read that the end cut short says so too
    auto link = Connected();
    RequestQuit();
    const std::uint32_t start = Now();
    EXPECT_EQ(link->WriteCancel("00"), 0);
    EXPECT_EQ(link->GetDeviceStatus(), DEVICE_CANCELLED);
    unsigned char packet[KES7_PACKET_BUFFER_SIZE];
    unsigned length = 0;
    EXPECT_EQ(link->ReadDataPacket(packet, sizeof packet, length), 0);
    EXPECT_LT(Now() - start, 100u);
    ClearQuitRequest();
    EXPECT_TRUE(ui.MessageTexts().empty());
    ExpectScriptDone();
    link->Close(0);
}

INSTANTIATE_TEST_SUITE_P(LinkCom7, LinkCom7TerminateTest,
                         ::testing::Values(Gen7Transport::Serial, Gen7Transport::Usb, Gen7Transport::LibUsb),
                         Gen7TransportName);

}  // namespace link_com7_terminate_test
