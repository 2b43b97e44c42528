// The generation-7 link against the scripted generation-7 calculator, over the pseudo-terminal, over
// the simulated USB device and over the same device behind the libusb backend (on a fake libusb), in
// virtual time. The key exchanges are pinned as literal bytes;
// bulk packets come from the calculator's own codec (tests/support/Gen7Calculator.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "common/Messages.h"
#include "common/KesComnStrings.h"
#include "common/link/LinkCom7.h"
#include "common/link/UsbDevice.h"
#include "platform/StringTable.h"
#include "tests/support/Gen7CalculatorTest.h"

namespace link_com7_test {

namespace {
using Transport = Gen7Transport;

// Literal packets (type, subtype, flag, checksum digits).
const Bytes kCheck00 = B("\x05" "000" "70");
// The last two digits are the two's complement of the sum of the subtype and flag characters: 0x30
// + 0x31 + 0x30 = 0x91 gives 6F. The type byte is not part of it, so a check, a command and a
// refusal with the same subtype end in the same digits.
const Bytes kCheck01 = B("\x05" "010" "6F");
const Bytes kCommand01 = B("\x01" "010" "6F");
const Bytes kCommand29 = B("\x01" "290" "65");
const Bytes kAck00 = B({0x06, 0x30, 0x30, 0x30, 0x37, 0x30});
const Bytes kAck01 = B("\x06" "010" "6F");
const Bytes kTerminate00 = B("\x18" "000" "70");
const Bytes kTerminate01 = B("\x18" "010" "6F");
const Bytes kTerminate02 = B("\x18" "020" "6E");
const Bytes kNak01 = B("\x15" "010" "6F");
const Bytes kNak03 = B("\x15" "030" "6D");
const Bytes kChange = B("\x03" "000" "70");

const Bytes kIdentity = B({0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                           0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F});
// Differs from kIdentity in the last byte alone, so a comparison that stopped short of all sixteen
// would take the two calculators for one.
const Bytes kOtherIdentity = B({0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                                0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x00});

// Capital letters only: nothing here needs escaping, so the length on the wire equals the plain
// length and packet sizes can be counted directly. The pattern repeats every 26 bytes, which lets
// a packet start be worked out: byte 512 is 512 mod 26 = 18, an 'S'.
Bytes Printable(std::size_t n)
{
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>('A' + i % 26);
    return bytes;
}

// Since 7 is odd, the steps of i * 7 + 1 run through all 256 byte values before one repeats. A
// block of 256 bytes or more therefore holds each control byte and the backslash, and exercises
// the escaping.
Bytes AllValues(std::size_t n)
{
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    return bytes;
}

// The receive error of a packet out of turn (status 1) and the port's message of one too large (9),
// each with the second line that says what the calculator sent.
constexpr int kUnexpectedPacketMessage = -1;
// Negative, so that it works as a marker for ExpectMessagesSince and not as a string to load.
constexpr int kTooLargeMessage = -9;

// A generation-7 calculator on COM1 (pseudo-terminal) or on the simulated USB device (directly or
// through the libusb backend), polled from the link's waits, in virtual time (1 ms per poll).
// A message box: a string, with a second line when `detail` is given.
struct Shown {
    // Not explicit, so that a bare string id or marker in a braced list turns into a Shown. The
    // detail pointer is only borrowed; the tests pass string constants that outlive it.
    Shown(int id, const char* detail = nullptr) : id(id), detail(detail) {}
    int id;
    const char* detail;
};

// Fixture of the whole suite. A test first queues what the calculator expects and sends, then
// opens the link, because the calculator acts only while the link waits. Announced messages, the
// result, the device status (why a read or write ended) and the protocol status (what the
// calculator refused) are checked separately, and ExpectScriptDone at the end shows that the
// script was played to its end.
class LinkCom7Test : public Gen7CalculatorTest {
protected:
    // The message boxes shown so far must be these.
    void ExpectMessages(std::vector<Shown> boxes) { ExpectMessagesSince(0, std::move(boxes), ""); }

    // The message boxes shown since the first `from` must be these.
    void ExpectMessagesSince(std::size_t from, std::vector<Shown> boxes, const char* what)
    {
        // The expected texts are built from the same string table and detail constants that the
        // link uses, so the comparison covers the number, the order and the full wording of the
        // boxes.
        std::vector<CString> expected;
        for (const Shown& box : boxes) {
            if (box.id == kUnexpectedPacketMessage)
                expected.push_back(MessageWithDetail(IDS_RECEIVE_ERROR, CLinkCom7::kUnexpectedPacketText));
            else if (box.id == kTooLargeMessage)
                expected.push_back(LoadResString(IDS_COM_PORT_ERROR) + "\n" + CLinkCom7::kPacketTooLargeText);
            else if (box.detail)
                expected.push_back(MessageWithDetail(box.id, box.detail));
            else
                expected.push_back(LoadResString(box.id));
        }
        // The interface keeps the texts of the whole test, so a test with several rounds compares
        // only those after its starting count. The std::min keeps the first iterator in range when
        // fewer than `from` texts exist; the comparison then fails instead of reading outside the
        // vector.
        const std::vector<CString> texts = ui.MessageTexts();
        EXPECT_EQ(std::vector<CString>(texts.begin() + long(std::min(from, texts.size())), texts.end()),
                  expected)
            << what;
    }
};

using LinkCom7WireTest = LinkCom7Test;
using LinkCom7IdentityTest = LinkCom7Test;
using LinkCom7ReceiveTest = LinkCom7Test;
using LinkCom7SendTest = LinkCom7Test;
using LinkCom7FailureTest = LinkCom7Test;
using LinkCom7ScreenTest = LinkCom7Test;
} // namespace

// --- Packets on the wire ---

TEST_P(LinkCom7WireTest, AcknowledgeIsSixBytes)
{
    // Four header bytes and two checksum digits. The active role is 1 while this side has the turn
    // and 0 after an acknowledge, when the calculator is to speak; the time-out handling further
    // down depends on it.
    Calc().Expect(kAck00).Expect(kNak03);
    auto link = OpenLink();
    EXPECT_EQ(link->GetActiveRole(), 1);
    EXPECT_EQ(link->WriteAck("00"), 1);
    EXPECT_EQ(link->GetActiveRole(), 0);
    EXPECT_EQ(link->WriteNak("03"), 1);
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7WireTest, CommandBodyIsEscapedOnTheWireAndPlainAfterReception)
{
    // On the wire the size and the checksum both belong to the escaped form, so three body bytes
    // travel with the size "0005". After reception the body is plain again and the size digits are
    // rewritten to "0003", so a reader of the packet can rely on them. The checksum digits are not
    // handed over.
    const Bytes body = B({0x01, 0x5C, 0x41});
    // Sent: the escaped body with size "0005".
    Calc().Expect(B("\x01" "251" "0005") + B({0x5C, 0x21, 0x5C, 0x5C, 0x41}) + B("2D")).Ack();
    // Received: the same packet comes back as the item packet of a request.
    Calc().Expect(kCommand29).Ack().Send(B("\x01" "251" "0005") + B({0x5C, 0x21, 0x5C, 0x5C, 0x41}) + B("2D"));
    auto link = OpenLink();
    EXPECT_EQ(link->CommandDataSend("25", 3, body.data()), 1);
    // The request has to go out first: it sets what kind of item packet ReadCmdFileSend accepts,
    // here "25" for "29".
    EXPECT_EQ(link->WriteCommand("29"), 1);
    unsigned char item[64] = {};
    unsigned length = 0;
    ASSERT_EQ(link->ReadCmdFileSend(item, sizeof item, length), 1);
    EXPECT_EQ(Bytes(item, item + length), B("\x01" "251" "0003") + body);
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7WireTest, StorageCommandsCarryTheDataCommonBlock)
{
    // The size 001F is 31: the 24 bytes of the common block, then "ABC" as field 0 and "fls0" as
    // field 4. The request below has only the storage name, so 24 + 4 = 28 gives 001C.
    Calc().Expect(B("\x01" "401" "001F" "0080" "00000000" "030000000400" "ABCfls0" "CA")).Ack();
    Calc().Expect(B("\x01" "491" "001C" "0080" "00000000" "000000000400" "fls0" "8D")).Ack();
    auto link = OpenLink(LINK_TRANSMIT);
    EXPECT_EQ(link->MakeFlashFolder("fls0", "ABC"), 1);
    EXPECT_EQ(link->GetPendingRequest(), -1);
    EXPECT_EQ(link->ReqAllFlash("fls0"), 1);
    EXPECT_EQ(link->GetPendingRequest(), 1);  // "49" is answered by "45" item packets
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7WireTest, OptimisationMayTakeTwoMinutes)
{
    // Acknowledged after 100 s: far beyond the normal time-outs, within the optimisation's.
    Calc().Expect(B("\x01" "511" "001C" "0080" "00000000" "000000000400" "fls0" "94")).Wait(100000).Ack();
    auto link = OpenLink(LINK_TRANSMIT);
    const std::uint32_t start = Now();
    // The longer time-out applies to this one command: 100 seconds pass without a check to the
    // calculator, and the usual first-byte time-out is back afterwards. Left in place, it would
    // make each later silence last as long.
    EXPECT_EQ(link->FlashGarbageCollection("fls0"), 1);
    EXPECT_GE(Now() - start, 100000u);
    EXPECT_EQ(link->GetFirstByteTimeout(), DWORD(CLinkCom7::FIRST_BYTE_TIMEOUT));
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7WireTest, TerminateIsSentAgainOnRefusal01)
{
    // A refusal "01" asks for the same packet again. The first terminate is accepted on its second
    // try, which counts as success; the other is refused three times, the limit, and fails with
    // the retries status.
    Calc().Expect(kTerminate00).Nak("01").Expect(kTerminate00).Ack();
    for (int i = 0; i < 3; ++i)
        Calc().Expect(kTerminate01).Nak("01");
    auto link = OpenLink();
    EXPECT_EQ(link->WriteCancel("00"), 1);
    EXPECT_EQ(link->GetDeviceStatus(), KES7_DEVICE_TERMINATED);
    EXPECT_EQ(link->WriteCancel("01"), 0);
    EXPECT_EQ(link->GetStatus(), KES7_STATUS_RETRIES);
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7WireTest, OlderProtocolOperationsDoNothing)
{
    // The script is empty, so a single byte sent by one of these calls would fail the test. They
    // return 0 at once, and the header time-out and record pause that belong to them are zero.
    auto link = OpenLink();
    unsigned char buffer[8] = {};
    EXPECT_EQ(link->ReadCode(':', 10), 0);
    EXPECT_EQ(link->WriteCode(':'), 0);
    EXPECT_EQ(link->ReadStatus(), 0);
    EXPECT_EQ(link->WriteStatus(6), 0);
    EXPECT_EQ(link->ReadHeaderRecord(buffer, 4, 0), 0);
    EXPECT_EQ(link->WriteHeaderRecord(buffer, 4), 0);
    EXPECT_EQ(link->WriteHeaderRecordTrVer5(buffer, 4), 0);
    EXPECT_EQ(link->ReadDataRecord(buffer, 4, RECORD_WHOLE, 0), 0);
    EXPECT_EQ(link->WriteDataRecord(buffer, 4, RECORD_WHOLE), 0);
    EXPECT_EQ(link->TimeWait(1000), 0);
    EXPECT_EQ(link->m_dwHeaderTimeout, 0u);
    EXPECT_EQ(link->m_dwRecordPause, 0u);
    ExpectScriptDone();
    link->Close(1);
}

// --- Connection check and identity ---

TEST_P(LinkCom7IdentityTest, CheckAndCommand01StoreIdentityAndName)
{
    // A start is two exchanges: the check "00", then the command "01", whose acknowledge carries
    // the identity and the name. Both are stored in the shared settings `cd`, where a later start
    // compares against them.
    Calc().Expect(kCheck00).Ack().Expect(kCommand01).AckIdentity(kIdentity, "MYCALC");
    ScriptEnd();
    auto link = OpenLink();
    ASSERT_EQ(link->StartReception(), 1);
    EXPECT_EQ(link->IsConnected(), 1);
    EXPECT_EQ(cd.nIdentityKnown, 1);
    EXPECT_EQ(Bytes(cd.abyIdentity, cd.abyIdentity + 16), kIdentity);
    EXPECT_STREQ(cd.szCalcName, "MYCALC");
    EXPECT_EQ(link->m_nNoRecordCount, 0);
    EXPECT_EQ(link->EndReception(), 1);
    ExpectScriptDone();
    link->Close(1);
    EXPECT_EQ(link->IsConnected(), 0);
}

TEST_P(LinkCom7IdentityTest, NameIsTakenFromItsSixteenBytes)
{
    // The name ends at the first 0x00 or 0xFF, whichever comes first: "AB", 0x00, "CDEF..." is
    // stored as "AB". With neither in the field all sixteen characters count, so the stored string
    // needs room for a seventeenth, its own end mark.
    const struct Case {
        Bytes name;  // the 16 name bytes of the answer
        const char* stored;
    } cases[] = {
        {B("MYCALC") + Bytes(10, 0xFF), "MYCALC"},
        {B("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLMNOP"},  // no end mark: all 16
        {B("AB") + Bytes(1, 0x00) + B("CDEFGHIJKLMN") + Bytes(1, 0xFF), "AB"},
    };
    for (const Case& c : cases) {
        // The identity stands at 132 in the answer's body and the name right behind it at 148,
        // which makes 132 + 16 + 16 = 164 bytes.
        Calc().Expect(kCheck00).Ack().Expect(kCommand01)
            .Send(gen7::Packet(gen7::kAck, "00", Bytes(132, '0') + kIdentity + c.name));
    }
    for (const Case& c : cases) {
        // Forgets the calculator of the round before, so each round stores what it reads as on a
        // first meeting.
        cd.nIdentityKnown = 0;
        auto link = Connected();
        EXPECT_STREQ(cd.szCalcName, c.stored);
        EXPECT_EQ(Bytes(cd.abyIdentity, cd.abyIdentity + 16), kIdentity);
        link->Close(0);
    }
    ExpectScriptDone();
}

TEST_P(LinkCom7IdentityTest, SecondStartWithAnotherCalculatorIsRefused)
{
    // A start on a link that is already connected checks with "01" in place of "00" and asks for
    // the identity again. This is how a calculator swapped between two transfers is noticed.
    Calc().Connect(kIdentity, "MYCALC");
    Calc().Expect(kCheck01).Ack().Expect(kCommand01).AckIdentity(kOtherIdentity, "OTHER");
    auto link = OpenLink();
    ASSERT_EQ(link->StartReception(), 1);
    ui.ExpectMessage();
    EXPECT_EQ(link->StartReception(), 0);
    EXPECT_EQ(link->GetDeviceStatus(), 5);
    ExpectMessages({{IDS_RECEIVE_ERROR, CLinkCom7::kOtherCalculatorText}});
    // The first calculator's identity and name stay.
    EXPECT_EQ(Bytes(cd.abyIdentity, cd.abyIdentity + 16), kIdentity);
    EXPECT_STREQ(cd.szCalcName, "MYCALC");
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7IdentityTest, KnownIdentityRefusesAnotherCalculatorOnTheFirstCheck)
{
    // An identity known from earlier binds the first check of a new link as well. The start fails
    // before anything is stored, so the name stays empty.
    cd.nIdentityKnown = 1;
    std::memcpy(cd.abyIdentity, kOtherIdentity.data(), 16);
    Calc().Connect(kIdentity, "MYCALC");
    auto link = OpenLink(LINK_TRANSMIT);
    ui.ExpectMessage();
    EXPECT_EQ(link->StartTransmission(), 0);
    EXPECT_EQ(link->GetDeviceStatus(), 5);
    ExpectMessages({{IDS_TRANSMIT_ERROR, CLinkCom7::kOtherCalculatorText}});
    EXPECT_STREQ(cd.szCalcName, "");
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7IdentityTest, AnswerTooShortForTheIdentityFailsTheCheck)
{
    // 150 bytes: the identity would be there, the name not.
    Calc().Expect(kCheck00).Ack().Expect(kCommand01).Send(gen7::Packet(gen7::kAck, "00", Bytes(150, '1')));
    auto link = OpenLink();
    ui.ExpectMessage();
    EXPECT_EQ(link->StartReception(), 0);
    EXPECT_EQ(link->GetDeviceStatus(), 5);
    EXPECT_EQ(cd.nIdentityKnown, 0);
    ExpectMessages({{IDS_RECEIVE_ERROR, CLinkCom7::kShortIdentityText}});
    ExpectScriptDone();
    link->Close(1);
}

// A refusal of the identity request fails the start with one message that says so, in either
// direction: Memory Full for "05".
TEST_P(LinkCom7IdentityTest, RefusedIdentityRequestSaysSo)
{
    // A refusal "01" makes the link send the command again, up to three times in all, so only that
    // row has several entries. The other codes fail the start on their first appearance, and a
    // code without a meaning of its own is treated as a plain refusal.
    struct Case {
        const char* what;
        std::vector<const char*> refusals;
        Shown message;
    };
    const Case cases[] = {
        {"refused", {"04"}, {IDS_RECEIVE_ERROR, CLinkCom7::kRefusedRequestText}},
        {"memory full", {"05"}, {IDS_MEMORY_FULL}},
        {"a refusal of no known code", {"07"}, {IDS_RECEIVE_ERROR, CLinkCom7::kRefusedRequestText}},
        {"three refusals to send again", {"01", "01", "01"}, {IDS_RECEIVE_ERROR, CLinkCom7::kRefusedThreeTimesText}},
    };
    for (const int direction : {LINK_RECEIVE, LINK_TRANSMIT}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(direction == LINK_RECEIVE ? "receive" : "send");
            Calc().Expect(kCheck00).Ack();
            for (const char* refusal : c.refusals)
                Calc().Expect(kCommand01).Nak(refusal);
            auto link = OpenLink(direction);
            // Texts from earlier rounds are still in the list; this count marks where the round
            // begins.
            const std::size_t shown = ui.MessageTexts().size();
            ui.ExpectMessage();
            EXPECT_EQ(direction == LINK_RECEIVE ? link->StartReception() : link->StartTransmission(), 0);
            EXPECT_EQ(cd.nIdentityKnown, 0);
            Shown message = c.message;
            // The table names the receive error. When sending, the first line changes to the
            // transmit error while the detail stays the same; Memory Full reads alike in both
            // directions.
            if (message.id == IDS_RECEIVE_ERROR && direction == LINK_TRANSMIT)
                message.id = IDS_TRANSMIT_ERROR;
            ExpectMessagesSince(shown, {message}, c.what);
            ExpectScriptDone();
            link->Close(1);
            ui.VerifyAndClear();
        }
    }
}

TEST_P(LinkCom7IdentityTest, SilentCalculatorFailsTheCheckAfterTwoTries)
{
    // The check goes out twice, with a time-out of 10 seconds after each, hence at least 20,000 ms
    // of virtual time. No terminate follows, as the script would show.
    Calc().Expect(kCheck00).Expect(kCheck00);
    auto link = OpenLink();
    const std::uint32_t start = Now();
    ui.ExpectMessage();
    EXPECT_EQ(link->StartReception(), 0);
    EXPECT_EQ(link->GetDeviceStatus(), DEVICE_TIMEOUT);
    EXPECT_GE(Now() - start, 20000u);
    EXPECT_EQ(link->GetStatus(), 6);  // the status code is restored after the check
    ExpectMessages({{IDS_RECEIVE_ERROR, CLinkCom7::kNoAnswerText}});
    ExpectScriptDone();
    link->Close(1);
}

// --- Reception ---

TEST_P(LinkCom7ReceiveTest, ItemsAndDataUntilTheRoleChange)
{
    // The whole course of a reception: request, item packet, data packets, role change. The reader
    // acknowledges each packet itself with WriteAck; the one exception is the stray data packet,
    // which ReadCmdFileSend acknowledges on its own while it looks for an item.
    const Bytes stray = Printable(10);
    const Bytes item = gen7::DataCommon("00", 0x05, 300, {"main", "LIST1", "", "", "", ""});
    const Bytes data = AllValues(300);
    Calc().Connect(kIdentity, "MYCALC");
    Calc().Expect(kCommand29).Ack();
    // A data packet nobody asked for is acknowledged and skipped.
    Calc().Send(gen7::DataPackets("25", stray)[0]).Expect(kAck00);
    Calc().SendCommand("25", item).Expect(kAck00);
    Calc().SendData("25", data);
    Calc().Change();
    ScriptEnd();

    auto link = Connected();
    ASSERT_EQ(link->WriteCommand("29"), 1);
    EXPECT_EQ(link->GetPendingRequest(), 0);

    unsigned char packet[4096];
    unsigned length = 0;
    ASSERT_EQ(link->ReadCmdFileSend(packet, sizeof packet, length), 1);
    EXPECT_EQ(packet[0], 0x01);
    EXPECT_EQ(Bytes(packet + 1, packet + 3), B("25"));
    // The length counts 4 header bytes, 4 size digits and the body. The 300 read just below is
    // something else: the size of the data that will follow, as the item announces it.
    EXPECT_EQ(length, 8 + item.size());
    EXPECT_EQ(CLinkCom7::GetPacketBodySize(packet), item.size());
    EXPECT_EQ(CLinkCom7::GetPacketDataSize(packet), 300u);
    unsigned fieldLength = 0;
    const unsigned char* name = CLinkCom7::GetDataPointer(packet, 1, fieldLength);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), fieldLength), "LIST1");
    EXPECT_EQ(link->WriteAck("00"), 1);

    Bytes got;
    for (unsigned n = 1; n <= 2; ++n) {
        ASSERT_EQ(link->ReadDataPacket(packet, sizeof packet, length), 1);
        EXPECT_EQ(CLinkCom7::GetDataPacketTotal(packet), 2u);
        EXPECT_EQ(CLinkCom7::GetDataPacketNo(packet), n);
        // The data start at 16: 4 header bytes, 4 size digits, 4 digits of count and 4 of number.
        // Three hundred bytes arrive as 256 and 44.
        got.insert(got.end(), packet + 16, packet + length);
        EXPECT_EQ(link->WriteAck("00"), 1);
    }
    EXPECT_EQ(got, data);

    // Only the data packets were counted, as they travelled: size digits and escaped body.
    const std::vector<Bytes> wire = gen7::DataPackets("25", data);
    // The 6 bytes taken off each packet are its 4 header bytes and 2 checksum digits. As the data
    // hold control bytes, the count is larger than that of the plain bytes.
    EXPECT_EQ(link->GetByteCount(), DWORD(wire[0].size() - 6 + wire[1].size() - 6));

    // The role change comes through the same read as an item would, so a caller has to test for it
    // with IsChange before taking the packet for one. It gives the turn back to this side.
    ASSERT_EQ(link->ReadCmdFileSend(packet, sizeof packet, length), 1);
    EXPECT_EQ(CLinkCom7::IsChange(packet), 1);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(link->GetActiveRole(), 1);
    EXPECT_EQ(link->EndReception(), 1);
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7ReceiveTest, ItemPacketOfAnotherRequestFails)
{
    // "45" is a valid item packet, but it answers the request "49". With "29" pending it is
    // refused and not acknowledged, so an item cannot be taken for the wrong kind of storage.
    Calc().Connect(kIdentity, "MYCALC");
    Calc().Expect(kCommand29).Ack().SendCommand("45", gen7::DataCommon("00", 0, 0, {}));
    auto link = Connected();
    ASSERT_EQ(link->WriteCommand("29"), 1);
    unsigned char packet[4096];
    unsigned length = 0;
    ui.ExpectMessage();
    EXPECT_EQ(link->ReadCmdFileSend(packet, sizeof packet, length), 0);
    EXPECT_EQ(link->GetDeviceStatus(), KES7_DEVICE_UNEXPECTED);
    ExpectMessages({kUnexpectedPacketMessage});
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7ReceiveTest, EachRequestAcceptsOnlyItsOwnItemPackets)
{
    const struct Case {
        const char* request;
        const char* answer;
        const char* other;  // the item packet of another request
    } cases[] = {{"29", "25", "45"}, {"49", "45", "32"}, {"33", "32", "25"}};
    const Bytes item = gen7::DataCommon("00", 0, 0, {"main", "A", "", "", "", ""});
    Calc().Connect(kIdentity, "MYCALC");
    // With no request pending (-1) even a well-formed item packet is unexpected.
    Calc().SendCommand("25", item);  // before any request
    // For each request the right item is taken and the next one, meant for another request, is
    // refused. A refused item does not end the connection: the next request goes out on the same
    // link.
    for (const Case& c : cases)
        Calc().ExpectCommand(c.request).Ack().SendCommand(c.answer, item).Expect(kAck00).SendCommand(c.other, item);

    auto link = Connected();
    unsigned char packet[4096];
    unsigned length = 0;
    EXPECT_EQ(link->GetPendingRequest(), -1);
    ui.ExpectMessage();
    EXPECT_EQ(link->ReadCmdFileSend(packet, sizeof packet, length), 0);
    EXPECT_EQ(link->GetDeviceStatus(), KES7_DEVICE_UNEXPECTED);
    for (const Case& c : cases) {
        ASSERT_EQ(link->WriteCommand(c.request), 1) << c.request;
        ASSERT_EQ(link->ReadCmdFileSend(packet, sizeof packet, length), 1) << c.request;
        EXPECT_EQ(Bytes(packet + 1, packet + 3), B(c.answer));
        EXPECT_EQ(length, 8 + item.size());
        EXPECT_EQ(link->WriteAck("00"), 1);
        ui.ExpectMessage();
        EXPECT_EQ(link->ReadCmdFileSend(packet, sizeof packet, length), 0) << c.request;
        EXPECT_EQ(link->GetDeviceStatus(), KES7_DEVICE_UNEXPECTED) << c.request;
    }
    // One refusal before any request and one for each of the three requests.
    ExpectMessages(std::vector<Shown>(4, kUnexpectedPacketMessage));
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7ReceiveTest, TerminateEndsTheListWithItsMessage)
{
    Calc().Connect(kIdentity, "MYCALC");
    // The terminate is acknowledged before the read gives up, so the calculator need not wait for
    // an answer.
    Calc().Expect(kCommand29).Ack().Send(kTerminate00).Expect(kAck00);
    auto link = Connected();
    ASSERT_EQ(link->WriteCommand("29"), 1);
    unsigned char packet[4096];
    unsigned length = 0;
    ui.ExpectMessage();
    EXPECT_EQ(link->ReadCmdFileSend(packet, sizeof packet, length), 0);
    EXPECT_EQ(link->GetDeviceStatus(), KES7_DEVICE_TERMINATED);
    ExpectMessages({IDS_CONNECTION_CLOSED});
    // The calculator has ended the exchange: no terminate of our own, also on USB.
    EXPECT_EQ(link->EndReception(), 1);
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7ReceiveTest, PacketLargerThanTheCallersBufferIsRefused)
{
    Calc().Connect(kIdentity, "MYCALC");
    Calc().Expect(kCommand29).Ack().SendCommand("25", gen7::DataCommon("00", 0, 0, {"main", "A", "", "", "", ""}));
    auto link = Connected();
    ASSERT_EQ(link->WriteCommand("29"), 1);
    // The array is longer than the 36 bytes the link is told of, and is filled so that a write
    // would show. The item has 24 + 4 + 1 = 29 body bytes, 37 with header and size digits, one
    // more than allowed. Nothing is copied, not even a part, and the length is 0.
    unsigned char packet[40];
    std::memset(packet, 0xEE, sizeof packet);
    unsigned length = 0;
    ui.ExpectMessage();
    // The packet is 8 + 29 bytes long; the buffer holds 36.
    EXPECT_EQ(link->ReadCmdFileSend(packet, 36, length), 0);
    EXPECT_EQ(link->GetDeviceStatus(), KES7_DEVICE_TOO_LARGE);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(packet[0], 0xEE);
    ExpectMessages({kTooLargeMessage});
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7ReceiveTest, FieldsOfAHandedOverPacketStayInsideIt)
{
    // An item packet whose field lengths claim more than its body holds, kept in a buffer of
    // exactly its own length: the fields beyond the body are refused, never read.
    const Bytes body = B("0080" "00000000" "0300FF0000FF" "ABC");
    Calc().Connect(kIdentity, "MYCALC");
    Calc().Expect(kCommand29).Ack().SendCommand("25", body);
    // Then one whose flag is neither '0' nor '1': it is kept as its 4 header bytes.
    Calc().Send(B("\x01" "25x" "21"));
    auto link = Connected();
    ASSERT_EQ(link->WriteCommand("29"), 1);
    // Exactly as long as the packet, so reading one byte past the end would leave the heap block.
    std::vector<unsigned char> packet(8 + body.size());
    unsigned length = 0;
    ASSERT_EQ(link->ReadCmdFileSend(packet.data(), unsigned(packet.size()), length), 1);
    ASSERT_EQ(length, packet.size());
    unsigned fieldLength = 99;
    const unsigned char* first = CLinkCom7::GetDataPointer(packet.data(), 0, fieldLength);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first), fieldLength), "ABC");
    // Field 2 claims 0xFF bytes and is refused for its length. Fields 3 and 4 are empty, but they
    // would start at 3 + 255, beyond the body, and so are refused for their place. Field 1 is not
    // looped over: it is empty and starts just at the end of the body.
    for (int field = 2; field < 6; ++field) {
        EXPECT_EQ(CLinkCom7::GetDataPointer(packet.data(), field, fieldLength), nullptr) << field;
        EXPECT_EQ(fieldLength, 0u) << field;
    }

    std::vector<unsigned char> header(4);
    // Four bytes are enough for this packet, which has no size digits to store. Its checksum still
    // has to fit: 0x32 + 0x35 + 0x78 = 0xDF gives 21.
    ASSERT_EQ(link->ReadCmdFileSend(header.data(), unsigned(header.size()), length), 1);
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(CLinkCom7::GetPacketBodySize(header.data()), 0u);
    fieldLength = 99;
    EXPECT_EQ(CLinkCom7::GetDataPointer(header.data(), 0, fieldLength), nullptr);
    EXPECT_EQ(fieldLength, 0u);
    Settle();
    link->Close(1);
}

// --- Sending ---

TEST_P(LinkCom7SendTest, SixHundredBytesTravelAsThreeNumberedPackets)
{
    const Bytes item = gen7::DataCommon("00", 0x05, 600, {"main", "LIST1", "", "", "", ""});
    const Bytes data = Printable(600);
    const std::vector<Bytes> packets = gen7::DataPackets("31", data);
    ASSERT_EQ(packets.size(), 3u);
    Calc().Connect(kIdentity, "MYCALC");
    Calc().ExpectCommand("31", item).Ack();
    // The first data packet is refused once and comes again byte for byte.
    Calc().Expect(packets[0]).Send(kNak01).Expect(packets[0]).Ack();
    Calc().Expect(packets[1]).Ack();
    // The last one pinned: count 3, number 3, 88 bytes.
    Calc().Expect(B("\x02" "311" "0060" "0003" "0003"
                    "STUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZAB"
                    "4B"))
        .Ack();
    ScriptEnd();

    auto link = Connected(LINK_TRANSMIT);
    ASSERT_EQ(link->CommandDataSend("31", unsigned(item.size()), item.data()), 1);
    // A command that was accepted leaves the status at 6, the value a send starts from.
    EXPECT_EQ(link->GetStatus(), 6);
    ASSERT_EQ(link->SendData("31", data.data(), unsigned(data.size())), 1);
    EXPECT_EQ(link->EndTransmission(), 1);
    ExpectScriptDone();

    // What went out, as the calculator read it.
    std::vector<gen7::Parsed> sent = gen7::Split(Script().Received());
    // Count and number take 8 bytes of each body, so 8 is taken off to get the data. The first 256
    // appears twice because of the refused packet: 600 bytes are three packets, but four were
    // sent.
    std::vector<std::size_t> sizes;
    for (const gen7::Parsed& p : sent) {
        EXPECT_TRUE(p.checksumOk);
        if (p.type == gen7::kData)
            sizes.push_back(p.body.size() - 8);
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{256, 256, 256, 88}));
    link->Close(1);
}

TEST_P(LinkCom7SendTest, BlocksTravelInPacketsOfAtMost256Bytes)
{
    // Chunks are cut at 256 plain bytes, before escaping. The edges are 256, which must not be
    // followed by an empty packet, and 257, which needs a second one for a single byte. An empty
    // block sends nothing and still succeeds.
    const struct Case {
        std::size_t size;
        std::vector<std::size_t> chunks;
    } cases[] = {
        {0, {}}, {1, {1}}, {256, {256}}, {257, {256, 1}}, {512, {256, 256}}, {600, {256, 256, 88}},
    };
    Calc().Connect(kIdentity, "MYCALC");
    for (const Case& c : cases)
        Calc().ReceiveData("31", Printable(c.size));
    auto link = Connected(LINK_TRANSMIT);
    for (const Case& c : cases) {
        const Bytes data = Printable(c.size);
        EXPECT_EQ(link->SendData("31", data.data(), unsigned(data.size())), 1) << c.size;
    }
    ExpectScriptDone();

    // As the calculator read them: the count, the number from 1, and the data bytes of each.
    std::vector<gen7::Parsed> sent;
    // The packets of the connection check are among those received, so only the data packets are
    // kept.
    for (const gen7::Parsed& p : gen7::Split(Script().Received()))
        if (p.type == gen7::kData)
            sent.push_back(p);
    // Runs on over all the blocks, as the packets lie in one list, while the number in each packet
    // starts again at 1 for each block. The last check then proves that no packet was left over.
    std::size_t at = 0;
    for (const Case& c : cases) {
        for (std::size_t n = 0; n < c.chunks.size(); ++n, ++at) {
            ASSERT_LT(at, sent.size());
            const Bytes& body = sent[at].body;
            EXPECT_EQ(Bytes(body.begin(), body.begin() + 8),
                      B(gen7::Hex(unsigned(c.chunks.size()), 4) + gen7::Hex(unsigned(n + 1), 4)))
                << c.size;
            EXPECT_EQ(body.size() - 8, c.chunks[n]) << c.size;
        }
    }
    EXPECT_EQ(at, sent.size());
    link->Close(1);
}

TEST_P(LinkCom7SendTest, ByteCounterFollowsCommandAndDataBodies)
{
    // Counted: what follows the header of a packet with a body, as it travels (escaped).
    const Bytes item = gen7::DataCommon("00", 0x05, 300, {"main", "LIST1", "", "", "", ""});
    Bytes data = Printable(300);
    // A 0x01 in the first chunk turns its 256 bytes into 257 on the wire; the other 44 bytes stay
    // as they are.
    data[0] = 0x01;  // travels as two bytes
    Calc().Connect(kIdentity, "MYCALC");
    Calc().ExpectCommand("31", item).Ack();
    Calc().ReceiveData("31", data);
    auto link = Connected(LINK_TRANSMIT);
    EXPECT_EQ(link->GetByteCount(), 0u);  // the identity exchange is not counted
    ASSERT_EQ(link->CommandDataSend("31", unsigned(item.size()), item.data()), 1);
    EXPECT_EQ(link->GetByteCount(), DWORD(4 + item.size()));
    ASSERT_EQ(link->SendData("31", data.data(), unsigned(data.size())), 1);
    // Each body adds its 4 size digits, and a data body also its 8 digits of count and number. The
    // item is 24 + 4 + 5 = 33 bytes, so the sum is 37 + 269 + 56 = 362. Header bytes and checksum
    // digits are never counted.
    EXPECT_EQ(link->GetByteCount(), DWORD(4 + item.size() + (4 + 8 + 257) + (4 + 8 + 44)));
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7SendTest, ControlBytesInDataAreEscapedPerPacket)
{
    // 257 bytes: a full packet, then one with the single byte 0x5C, which travels doubled.
    Bytes data = AllValues(257);
    data[256] = 0x5C;
    Calc().Connect(kIdentity, "MYCALC");
    Calc().Expect(gen7::DataPackets("32", data)[0]).Ack();
    // The size 000A is 10: 8 digits of count and number and the doubled backslash. In the literal
    // four backslashes spell those two bytes.
    Calc().Expect(B("\x02" "321" "000A" "0002" "0002" "\\\\" "5D")).Ack();
    auto link = Connected(LINK_TRANSMIT);
    ASSERT_EQ(link->SendData("32", data.data(), unsigned(data.size())), 1);
    ExpectScriptDone();
    // No control byte travels as it is inside the bodies.
    const std::vector<gen7::Parsed> sent = gen7::Split(Script().Received());
    ASSERT_GE(sent.size(), 2u);
    // The parsed body is plain again, so it can be compared with the data as they were given. The
    // last packet sent is the one with the backslash, which makes this the one before it.
    EXPECT_EQ(sent[sent.size() - 2].body, Bytes(B("00020001")) + Bytes(data.begin(), data.begin() + 256));
    link->Close(1);
}

TEST_P(LinkCom7SendTest, CalculatorRefusalsBecomeStatusCodes)
{
    Calc().Connect(kIdentity, "MYCALC");
    Calc().Expect(kCommand29).Ack();
    // Each row is one command with the answers to its successive sends, all on one link, in this
    // order. The order matters for "07": the row before it leaves 0x15, so finding 0x06 afterwards
    // shows that a send resets the status at its start.
    struct Case {
        const char* code;
        std::vector<const char*> refusals;  // answers to the successive sends
        int result;
        int status;
    } cases[] = {
        {"41", {"05"}, 0, 0x24},       // memory full
        {"41", {"04"}, 0, 0x15},
        {"41", {"07"}, 0, 0x06},       // an unknown refusal leaves the status of the start
        {"41", {"01", "01", "01"}, 0, 0x18},
        {"41", {"01", "02"}, 1, 0x21}, // the item exists: the overwrite question follows
    };
    for (const Case& c : cases)
        for (const char* refusal : c.refusals)
            Calc().ExpectCommand(c.code).Nak(refusal);

    auto link = Connected(LINK_TRANSMIT);
    ASSERT_EQ(link->WriteCommand("29"), 1);
    for (const Case& c : cases) {
        // Result 1 does not mean that the item was taken. With the status 0x21 the calculator is
        // asking whether to overwrite, and the caller must answer through AnserOverWrite before it
        // sends data.
        EXPECT_EQ(link->CommandDataSend(c.code, 0, nullptr), c.result) << c.refusals.back();
        EXPECT_EQ(link->GetStatus(), c.status) << c.refusals.back();
        // Refusals leave the request as it was and show nothing.
        EXPECT_EQ(link->GetPendingRequest(), 0);
    }
    EXPECT_TRUE(ui.MessageTexts().empty());
    ExpectScriptDone();
    link->Close(1);
}

// A command or a data packet is taken only when the calculator acknowledges it (or refuses it);
// any other answer fails it under the transmit error, whose second line names the unexpected packet. The identity request and the
// requests that item packets answer read on in any answer.
TEST_P(LinkCom7SendTest, AnswersOtherThanAnAcknowledgementAreUnexpected)
{
    const Bytes item = gen7::DataCommon("00", 0x05, 300, {"main", "LIST1", "", "", "", ""});
    const Bytes data = Printable(300);
    const std::vector<Bytes> packets = gen7::DataPackets("31", data);
    const struct Case {
        const char* what;
        bool command;  // the item's command, else its data
        // Queues the calculator's part after the connection. In the last row the first packet is
        // acknowledged normally, so a check made on the first answer only would miss the wrong one
        // at the end.
        std::function<void(Gen7Calculator&)> script;
    } cases[] = {
        {"a command answered with a role change", true, [&](Gen7Calculator& c) { c.ExpectCommand("31", item).Change(); }},
        {"a command answered with a command", true,
         [&](Gen7Calculator& c) { c.ExpectCommand("31", item).SendCommand("31", item); }},
        {"a command answered with a data packet", true,
         [&](Gen7Calculator& c) { c.ExpectCommand("31", item).Send(packets[0]); }},
        {"a data packet answered with a role change", false,
         [&](Gen7Calculator& c) { c.Expect(packets[0]).Change(); }},
        {"the last data packet answered with a command", false,
         [&](Gen7Calculator& c) { c.Expect(packets[0]).Ack().Expect(packets[1]).SendCommand("31", item); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t shown = ui.MessageTexts().size();
        Calc().Connect(kIdentity, "MYCALC");
        c.script(Calc());
        auto link = Connected(LINK_TRANSMIT);
        ui.ExpectMessage();
        if (c.command)
            EXPECT_EQ(link->CommandDataSend("31", unsigned(item.size()), item.data()), 0);
        else
            EXPECT_EQ(link->SendData("31", data.data(), unsigned(data.size())), 0);
        EXPECT_EQ(link->GetDeviceStatus(), KES7_DEVICE_UNEXPECTED);
        ExpectMessagesSince(shown, {{IDS_TRANSMIT_ERROR, CLinkCom7::kUnexpectedPacketText}}, c.what);
        ExpectScriptDone();
        link->Close(1);
    }

    // The answer to the overwrite question, both ways: a role change in place of the
    // acknowledgement takes neither (the caller shows the device status).
    for (const Bytes& answer : {kAck01, kNak03}) {
        Calc().Connect(kIdentity, "MYCALC");
        // The refusal "02" is the overwrite question. Taking the overwrite goes out as an
        // acknowledge "01", declining it as a refusal "03"; both need an acknowledge in return.
        Calc().ExpectCommand("31", item).Nak("02").Expect(answer).Change();
        auto link = Connected(LINK_TRANSMIT);
        ASSERT_EQ(link->CommandDataSend("31", unsigned(item.size()), item.data()), 1);
        EXPECT_EQ(link->GetStatus(), KES7_STATUS_EXISTS);
        EXPECT_EQ(link->AnserOverWrite(answer == kAck01 ? "01" : "03"), 0);
        EXPECT_EQ(link->GetDeviceStatus(), KES7_DEVICE_UNEXPECTED);
        ExpectScriptDone();
        link->Close(1);
    }

    // The requests take the calculator's answer as it comes: their item packets follow it.
    Calc().Connect(kIdentity, "MYCALC");
    Calc().Expect(kCommand29).Change();
    auto link = Connected(LINK_TRANSMIT);
    // The request succeeds and becomes the pending one even though a role change came back,
    // because the reading of items that follows decides what the calculator's packets mean.
    EXPECT_EQ(link->WriteCommand("29"), 1);
    EXPECT_EQ(link->GetPendingRequest(), 0);
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7SendTest, OverwriteAnswers)
{
    Calc().Connect(kIdentity, "MYCALC");
    Calc().ExpectCommand("41").Nak("02").Expect(kAck01).Ack();   // overwrite
    Calc().ExpectCommand("41").Nak("02").Expect(kNak03).Ack();   // keep
    // The answer to the question follows the same rule as a command: sent three times at most,
    // then given up with the retries status. Declining the overwrite is a success, since the
    // calculator accepted that answer.
    Calc().ExpectCommand("41").Nak("02");                        // three refusals of the answer
    for (int i = 0; i < 3; ++i)
        Calc().Expect(kAck01).Nak("01");
    auto link = Connected(LINK_TRANSMIT);
    ASSERT_EQ(link->CommandDataSend("41", 0, nullptr), 1);
    EXPECT_EQ(link->GetStatus(), KES7_STATUS_EXISTS);
    EXPECT_EQ(link->AnserOverWrite("01"), 1);
    ASSERT_EQ(link->CommandDataSend("41", 0, nullptr), 1);
    EXPECT_EQ(link->AnserOverWrite("03"), 1);
    ASSERT_EQ(link->CommandDataSend("41", 0, nullptr), 1);
    EXPECT_EQ(link->AnserOverWrite("01"), 0);
    EXPECT_EQ(link->GetDeviceStatus(), 5);
    EXPECT_EQ(link->GetStatus(), KES7_STATUS_RETRIES);
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7SendTest, DataRefusedForMemoryFull)
{
    const std::vector<Bytes> packets = gen7::DataPackets("31", Printable(300));
    Calc().Connect(kIdentity, "MYCALC");
    Calc().Expect(packets[0]).Ack().Expect(packets[1]).Nak("05");
    auto link = Connected(LINK_TRANSMIT);
    // The temporary block lives until the end of the full expression, so its pointer is valid for
    // the whole call. The second packet is refused with "05", which ends the block; the link shows
    // no box and leaves it to the caller to act on the status.
    EXPECT_EQ(link->SendData("31", Printable(300).data(), 300), 0);
    EXPECT_EQ(link->GetStatus(), KES7_STATUS_MEMORY_FULL);
    EXPECT_TRUE(ui.MessageTexts().empty());
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7SendTest, CommandBlockTooLargeForThePacketIsRefusedUnsent)
{
    Calc().Connect(kIdentity, "MYCALC");
    auto link = Connected(LINK_TRANSMIT);
    // 3,000 control bytes would escape to 6,000.
    const Bytes block(3000, 0x01);
    ui.ExpectMessage();
    // The escaped size is checked before a byte goes out, so the calculator is not left waiting in
    // the middle of a packet. The box has a single line, unlike the one for a received packet that
    // is too large.
    EXPECT_EQ(link->CommandDataSend("31", unsigned(block.size()), block.data()), 0);
    EXPECT_EQ(link->GetDeviceStatus(), KES7_DEVICE_TOO_LARGE);
    ExpectMessages({IDS_COM_PORT_ERROR});
    ExpectScriptDone();
    link->Close(1);
}

// --- Failures ---

TEST_P(LinkCom7FailureTest, TerminateInMidStream)
{
    const std::vector<Bytes> packets = gen7::DataPackets("31", Printable(600));
    Calc().Connect(kIdentity, "MYCALC");
    // The terminate comes in place of the answer to the second packet. It is acknowledged, the
    // third packet stays unsent, and the link remembers that the exchange is over, so the end of
    // the transmission adds no terminate of its own.
    Calc().Expect(packets[0]).Ack().Expect(packets[1]).Send(kTerminate00).Expect(kAck00);
    auto link = Connected(LINK_TRANSMIT);
    ui.ExpectMessage();
    EXPECT_EQ(link->SendData("31", Printable(600).data(), 600), 0);
    EXPECT_EQ(link->GetDeviceStatus(), KES7_DEVICE_TERMINATED);
    ExpectMessages({IDS_CONNECTION_CLOSED});
    EXPECT_EQ(link->EndTransmission(), 1);  // nothing more goes out
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7FailureTest, TimeOutWhileThisSideWaitsSendsACheck)
{
    Calc().Connect(kIdentity, "MYCALC");
    // No answer to the command: after 10 s the link checks, then ends the exchange for a time-out.
    Calc().Expect(kCommand29).Expect(kCheck01).Ack().Expect(kTerminate02).Ack();
    auto link = Connected(LINK_TRANSMIT);
    const std::uint32_t start = Now();
    ui.ExpectMessage();
    EXPECT_EQ(link->CommandDataSend("29", 0, nullptr), 0);
    EXPECT_GE(Now() - start, 10000u);
    EXPECT_EQ(link->GetDeviceStatus(), DEVICE_TIMEOUT);
    ExpectMessages({{IDS_TRANSMIT_ERROR, CLinkCom7::kNoAnswerText}});
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7FailureTest, SilentCalculatorDuringACommandFailsWithinTwentyFiveSeconds)
{
    // No answer to the command (10 s), none to the one check that follows (10 s): the link sends
    // the terminate for a time-out and asks nothing more, not even at the end of the transfer.
    Calc().Connect(kIdentity, "MYCALC");
    Calc().Expect(kCommand29).Expect(kCheck01).Expect(kTerminate02);
    auto link = Connected(LINK_TRANSMIT);
    const std::uint32_t start = Now();
    ui.ExpectMessage();
    EXPECT_EQ(link->CommandDataSend("29", 0, nullptr), 0);
    EXPECT_EQ(link->GetDeviceStatus(), DEVICE_TIMEOUT);
    // Two silences of 10 seconds each give the lower bound. The upper one leaves no room for a
    // third wait, so the terminate must not be waited on.
    EXPECT_GE(Now() - start, 20000u);
    EXPECT_LE(Now() - start, 25000u);
    ExpectMessages({{IDS_TRANSMIT_ERROR, CLinkCom7::kNoAnswerText}});
    EXPECT_EQ(link->EndTransmission(), 1);
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7FailureTest, CheckAfterATimeOutKeepsACancelOrTerminate)
{
    // The check that follows a time-out meets a Cancel or the calculator's terminate: the exchange
    // ends for that reason, not for the time-out.
    bool cancelNow = false;
    // The flag is read through the reference each time the link looks for a Cancel. A Do step in
    // the script sets it, which puts the Cancel at an exact point of the exchange.
    ui.PressCancelWhen([&] { return cancelNow; });
    const struct Case {
        const char* what;
        std::function<void()> answer;  // the calculator's part after the check
        int status;
        std::vector<Shown> messages;
    } cases[] = {
        {"cancel", [&] { Calc().Do([&] { cancelNow = true; }).Expect(kTerminate01); }, DEVICE_CANCELLED, {}},
        {"terminate", [&] { Calc().Send(kTerminate00).Expect(kAck00); }, KES7_DEVICE_TERMINATED,
         {IDS_CONNECTION_CLOSED}},
    };
    for (const Case& c : cases) {
        // Must be cleared before the link connects again, or the Cancel of the round before would
        // stop the connection.
        cancelNow = false;
        Calc().Connect(kIdentity, "MYCALC");
        Calc().Expect(kCommand29).Expect(kCheck01);
        // Adds the rest of the script behind the check that was just queued; the order of these
        // calls is the order on the wire.
        c.answer();
        auto link = Connected(LINK_TRANSMIT);
        const std::size_t shown = ui.MessageTexts().size();
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            ui.ExpectMessage();
        EXPECT_EQ(link->CommandDataSend("29", 0, nullptr), 0) << c.what;
        EXPECT_EQ(link->GetDeviceStatus(), c.status) << c.what;
        ExpectMessagesSince(shown, c.messages, c.what);
        ExpectScriptDone();
        link->Close(0);
    }
}

TEST_P(LinkCom7FailureTest, TimeOutWhileTheCalculatorIsToSpeakIsToleratedOnce)
{
    const std::vector<Bytes> first = gen7::DataPackets("25", Printable(10));
    Calc().Connect(kIdentity, "MYCALC");
    // The answer comes after 15 seconds, beyond one time-out of 10 but within two. While the
    // calculator has the turn, this side does not send a check: the next thing in the script after
    // the wait is the data packet and its acknowledge.
    Calc().Expect(kAck00).Wait(15000).Send(first[0]).Expect(kAck00);
    auto link = Connected();
    ASSERT_EQ(link->WriteAck("00"), 1);  // the calculator speaks next
    unsigned char packet[4096];
    unsigned length = 0;
    std::uint32_t start = Now();
    ASSERT_EQ(link->ReadDataPacket(packet, sizeof packet, length), 1);
    EXPECT_GE(Now() - start, 15000u);
    ASSERT_EQ(link->WriteAck("00"), 1);

    // Nothing for two time-outs: the read fails without a word to the calculator.
    start = Now();
    ui.ExpectMessage();
    EXPECT_EQ(link->ReadDataPacket(packet, sizeof packet, length), 0);
    // Two time-outs without a byte; the tolerance starts afresh for each read and is not used up
    // by the one before.
    EXPECT_GE(Now() - start, 20000u);
    EXPECT_EQ(link->GetDeviceStatus(), 5);
    ExpectMessages({{IDS_RECEIVE_ERROR, CLinkCom7::kNoAnswerText}});
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7FailureTest, AnAnswerIsTakenOnlyWhenItIsAWholeGoodPacket)
{
    // The calculator answers the command "29" with these bytes.
    const struct Case {
        const char* what;
        Bytes answer;
        int status;  // the device status after the command; 0: the answer was taken
        std::vector<Shown> messages;
    } cases[] = {
        {"checksum digits in lower case", B("\x06" "010" "6f"), DEVICE_OK, {}},
        {"a body that fills the 4,096-byte buffer", gen7::Packet(gen7::kAck, "00", Printable(4088)),
         DEVICE_OK, {}},
        {"a body one byte larger, refused at its size digits", B("\x06" "001" "0FF9"),
         KES7_DEVICE_TOO_LARGE, {kTooLargeMessage}},
        {"a byte that starts no packet", B("Z"), KES7_DEVICE_SUM_ERROR,
         {{IDS_RECEIVE_ERROR, CLinkCom7::kNotAPacketText}}},
        {"a wrong checksum", B("\x06" "000" "71"), KES7_DEVICE_SUM_ERROR,
         {{IDS_RECEIVE_ERROR, CLinkCom7::kChecksumText}}},
    };
    for (const Case& c : cases) {
        Calc().Connect(kIdentity, "MYCALC");
        Calc().Expect(kCommand29).Send(c.answer);
        auto link = Connected();
        const std::size_t shown = ui.MessageTexts().size();
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            ui.ExpectMessage();
        EXPECT_EQ(link->CommandDataSend("29", 0, nullptr), c.status == DEVICE_OK ? 1 : 0) << c.what;
        EXPECT_EQ(link->GetDeviceStatus(), c.status) << c.what;
        ExpectMessagesSince(shown, c.messages, c.what);
        ExpectScriptDone();
        link->Close(0);
    }
}

TEST_P(LinkCom7FailureTest, CancelDuringAReadTellsTheCalculator)
{
    bool cancelNow = false;
    ui.PressCancelWhen([&] { return cancelNow; });
    Calc().Connect(kIdentity, "MYCALC");
    // The Cancel is pressed once the command has arrived, so it meets the link while it waits for
    // the answer. A Cancel is the user's own doing, hence no message box.
    Calc().Expect(kCommand29).Do([&] { cancelNow = true; }).Expect(kTerminate01).Ack();
    auto link = Connected();
    EXPECT_EQ(link->CommandDataSend("29", 0, nullptr), 0);
    EXPECT_EQ(link->GetDeviceStatus(), DEVICE_CANCELLED);
    EXPECT_TRUE(ui.MessageTexts().empty());
    ExpectScriptDone();
    link->Close(1);
}

// The terminate that answers a Cancel reads the calculator's answer although Cancel stays pressed:
// refused with "01" it goes out again, three times in all, and the transfer ends with status 0x18.
TEST_P(LinkCom7FailureTest, TerminateAfterACancelIsSentAgainOnRefusal)
{
    bool cancelNow = false;
    ui.PressCancelWhen([&] { return cancelNow; });
    Calc().Connect(kIdentity, "MYCALC");
    Calc().Expect(kCommand29).Do([&] { cancelNow = true; });
    for (int i = 0; i < 3; ++i)
        Calc().Expect(kTerminate01).Nak("01");
    auto link = Connected();
    EXPECT_EQ(link->CommandDataSend("29", 0, nullptr), 0);
    // Both results are kept side by side: the status tells that the terminate was refused to the
    // end, and the device status still tells that a Cancel was the cause.
    EXPECT_EQ(link->GetStatus(), KES7_STATUS_RETRIES);
    EXPECT_EQ(link->GetDeviceStatus(), DEVICE_CANCELLED);
    EXPECT_TRUE(ui.MessageTexts().empty());
    ExpectScriptDone();
    link->Close(1);
}

using LinkCom7UsbOnlyTest = LinkCom7Test;

TEST_P(LinkCom7UsbOnlyTest, FailedWriteEndsTheExchangeAtOnce)
{
    Calc().Connect(kIdentity, "MYCALC");
    auto link = Connected(LINK_TRANSMIT);
    usb->FailNextWrite(31);
    const std::uint32_t start = Now();
    EXPECT_EQ(link->WriteAck("00"), 0);
    EXPECT_EQ(link->GetDeviceStatus(), DEVICE_COMM_ERROR);
    // Armed anew, since the first failure was used up by the acknowledge.
    usb->FailNextWrite(31);
    ui.ExpectMessage();
    EXPECT_EQ(link->CommandDataSend("41", 0, nullptr), 0);
    EXPECT_EQ(link->GetDeviceStatus(), DEVICE_COMM_ERROR);
    // No answer was awaited.
    EXPECT_LT(Now() - start, 1000u);
    // WriteAck failed without a box; the command shows one. It has no second line, as the
    // calculator sent nothing that could be named.
    ExpectMessages({IDS_TRANSMIT_ERROR});
    // Nothing of either packet went out after its first part failed.
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7UsbOnlyTest, FailedWriteEndsEveryWritingOperation)
{
    const Bytes data = Printable(300);
    const struct Case {
        // The rows share one link, so each one also shows that a failed write does not keep the
        // next operation from being tried. Operations marked true show the transmit error
        // themselves; the others only return 0, and their caller has to look at the device status.
        const char* what;
        std::function<int(CLinkCom7&)> run;
        bool message;  // the public operations say why
    } cases[] = {
        {"WriteNak", [](CLinkCom7& l) { return l.WriteNak("03"); }, false},
        {"SendData", [&](CLinkCom7& l) { return l.SendData("31", data.data(), unsigned(data.size())); }, true},
        {"AnserOverWrite", [](CLinkCom7& l) { return l.AnserOverWrite("01"); }, false},
        {"ReqAllFlash", [](CLinkCom7& l) { return l.ReqAllFlash("fls0"); }, true},
        {"WriteChange", [](CLinkCom7& l) { return l.WriteChange(); }, false},
        {"WriteCancel", [](CLinkCom7& l) { return l.WriteCancel("00"); }, false},
        {"Connection", [](CLinkCom7& l) { return l.Connection("01"); }, false},
    };
    Calc().Connect(kIdentity, "MYCALC");
    auto link = Connected(LINK_TRANSMIT);
    for (const Case& c : cases) {
        usb->FailNextWrite(31);
        const std::size_t shown = ui.MessageTexts().size();
        if (c.message)
            ui.ExpectMessage();
        // The clock is read just before the call, so that waiting for an answer to a packet that
        // never went out would show at once.
        const std::uint32_t start = Now();
        EXPECT_EQ(c.run(*link), 0) << c.what;
        EXPECT_EQ(link->GetDeviceStatus(), DEVICE_COMM_ERROR) << c.what;
        EXPECT_LT(Now() - start, 1000u) << c.what;  // no answer was awaited
        ExpectMessagesSince(shown, c.message ? std::vector<Shown>{IDS_TRANSMIT_ERROR} : std::vector<Shown>{},
                            c.what);
        // Nothing more of the packet went out.
        EXPECT_TRUE(Script().Unconsumed().empty()) << c.what << ": " << HexBytes(Script().Unconsumed());
    }
    link->Close(1);
}

TEST_P(LinkCom7UsbOnlyTest, CancelledWaitForTheCalculatorShowsNothing)
{
    cd.nRequest = REQUEST_SCREEN;
    // Without a stored path the link has to search for the device.
    std::memset(cd.szUsbPath, 0, sizeof cd.szUsbPath);
    usb->AppearAfterPolls(1000000);
    int polls = 0;
    // The device would appear only after a million polls, so the Cancel, which takes effect at the
    // 21st time it is asked for, ends the wait first.
    ui.PressCancelWhen([&] { return ++polls > 20; });
    CLinkCom7 link(&cd);
    // Opening without a device succeeds and only prepares the link; OpenEx is the part that waits
    // for the calculator. After the Cancel there is neither a handle nor a stored path.
    ASSERT_EQ(link.Open(LINK_SCREEN, LINK_OPEN_NO_DEVICE), 1);
    EXPECT_EQ(link.OpenEx(LINK_SCREEN), 0);
    EXPECT_EQ(cd.pDevice->GetHandle(), nullptr);
    EXPECT_STREQ(cd.szUsbPath, "");
    EXPECT_TRUE(ui.MessageTexts().empty());
    link.Close(1);
}

// --- Screen ---

TEST_P(LinkCom7ScreenTest, OneScreenIsReadWhole)
{
    cd.nRequest = REQUEST_SCREEN;
    // The picture size for TYP01: 16 bytes by 64 rows.
    const Bytes bitmap = AllValues(1024);
    Calc().SendScreen(bitmap);
    auto link = OpenLink(LINK_SCREEN);
    unsigned char* packet = nullptr;
    unsigned length = 0;
    // The link allocates the packet and the caller frees it with delete[]. Its 1,030 bytes are the
    // type byte, the five characters of the bitmap type and the 1,024 of the picture.
    ASSERT_EQ(link->ReadRealTime(&packet, length), 1);
    ASSERT_NE(packet, nullptr);
    ASSERT_EQ(length, 1030u);
    EXPECT_EQ(Bytes(packet, packet + 6), B("\x0B" "TYP01"));
    EXPECT_EQ(Bytes(packet + 6, packet + 1030), bitmap);
    delete[] packet;
    // A screen capture ends without a terminate packet.
    EXPECT_EQ(link->EndReception(), 1);
    ExpectScriptDone();
    link->Close(1);
}

// A damaged screen is followed by the next one, which is the capture's picture: nothing that reads
// as a failure is said.
TEST_P(LinkCom7ScreenTest, DamagedScreenIsFollowedByTheNextOne)
{
    cd.nRequest = REQUEST_SCREEN;
    const Bytes bitmap = AllValues(1024);
    Bytes damaged = gen7::Screen(bitmap);
    // One flipped bit well behind the bitmap type: the packet still reads as a screen of known
    // length, so the link can find the start of the next one.
    damaged[500] ^= 0x40;
    Calc().Send(damaged).SendScreen(Printable(1024));
    auto link = OpenLink(LINK_SCREEN);
    unsigned char* packet = nullptr;
    unsigned length = 0;
    ASSERT_EQ(link->ReadRealTime(&packet, length), 1);
    ASSERT_EQ(length, 1030u);
    // The two pictures differ, which shows that the damaged one was dropped and not returned.
    EXPECT_EQ(Bytes(packet + 6, packet + 1030), Printable(1024));
    delete[] packet;
    ExpectMessages({});
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7ScreenTest, NoScreenTimesOutByRole)
{
    // Both scripts are queued before the first read and played on one link, so the rows must run
    // in this order.
    cd.nRequest = REQUEST_SCREEN;
    const struct Case {
        const char* what;
        bool thisSideWaits;        // the active role
        std::uint32_t least, most; // time spent
    } cases[] = {
        {"this side waits: one time-out and a check", true, 10000, 20000},
        {"the calculator is to speak: two time-outs", false, 20000, 30000},
    };
    for (const Case& c : cases) {
        if (c.thisSideWaits)
            Calc().Expect(kCheck01).Ack();
        else
            Calc().Expect(kAck00);
    }
    auto link = OpenLink(LINK_SCREEN);
    for (const Case& c : cases) {
        if (!c.thisSideWaits) {
            // The acknowledge passes the turn to the calculator; from then on silence is tolerated
            // for a second time-out and no check is sent.
            ASSERT_EQ(link->WriteAck("00"), 1);
        }
        ASSERT_EQ(link->GetActiveRole(), c.thisSideWaits ? 1 : 0);
        unsigned char* packet = nullptr;
        unsigned length = 0;
        const std::size_t shown = ui.MessageTexts().size();
        ui.ExpectMessage();
        const std::uint32_t start = Now();
        EXPECT_EQ(link->ReadRealTime(&packet, length), 0) << c.what;
        // Nothing was allocated, so there is nothing for the caller to free.
        EXPECT_EQ(packet, nullptr);
        EXPECT_EQ(link->GetDeviceStatus(), DEVICE_TIMEOUT) << c.what;
        EXPECT_GE(Now() - start, c.least) << c.what;
        EXPECT_LT(Now() - start, c.most) << c.what;
        ExpectMessagesSince(shown, {{IDS_RECEIVE_ERROR, CLinkCom7::kNoAnswerText}}, c.what);
    }
    ExpectScriptDone();
    link->Close(1);
}

// A screen that comes as the answer to the check after a time-out is the screen the capture waits
// for, not an answer thrown away.
TEST_P(LinkCom7ScreenTest, AScreenAnsweringTheCheckIsTaken)
{
    cd.nRequest = REQUEST_SCREEN;
    const Bytes bitmap = AllValues(1024);
    Calc().Expect(kCheck01).SendScreen(bitmap);
    auto link = OpenLink(LINK_SCREEN);
    unsigned char* packet = nullptr;
    unsigned length = 0;
    const std::uint32_t start = Now();
    ASSERT_EQ(link->ReadRealTime(&packet, length), 1);
    ASSERT_NE(packet, nullptr);
    ASSERT_EQ(length, 1030u);
    EXPECT_EQ(Bytes(packet + 6, packet + 1030), bitmap);
    delete[] packet;
    // One time-out of 10 seconds and the transfer of the screen. A link that dropped the screen
    // and waited again would need another 10.
    EXPECT_LT(Now() - start, 12000u);
    EXPECT_TRUE(ui.MessageTexts().empty());
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7ScreenTest, UnknownBitmapTypeIsReportedOnce)
{
    cd.nRequest = REQUEST_SCREEN;
    // TYP02 is in the table but has no size, so the length of the picture cannot be known. The
    // link gives up on these six bytes and does not wait for more.
    Calc().Send(B("\x0B" "TYP02"));
    auto link = OpenLink(LINK_SCREEN);
    unsigned char* packet = nullptr;
    unsigned length = 0;
    ui.ExpectMessage();
    EXPECT_EQ(link->ReadRealTime(&packet, length), 0);
    EXPECT_EQ(packet, nullptr);
    EXPECT_EQ(link->GetDeviceStatus(), KES7_DEVICE_UNEXPECTED);
    ExpectMessages({kUnexpectedPacketMessage});
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7ScreenTest, ScreenPacketMetWhileReadingIsSkipped)
{
    Calc().Connect(kIdentity, "MYCALC");
    // The screen arrives between the command and its answer. It is read to its end and passed
    // over, so that its bytes are not taken for the acknowledge behind it; the receive buffer then
    // starts with 0x06.
    Calc().Expect(kCommand29).SendScreen(Printable(1024)).Ack();
    auto link = Connected();
    EXPECT_EQ(link->WriteCommand("29"), 1);
    EXPECT_EQ(link->GetWorkRecvBuffer(0)[0], 0x06);
    ExpectScriptDone();
    link->Close(1);
}

TEST_P(LinkCom7UsbOnlyTest, ScreenCaptureWaitsForTheCalculator)
{
    cd.nRequest = REQUEST_SCREEN;
    std::memset(cd.szUsbPath, 0, sizeof cd.szUsbPath);
    // Three searches find nothing and the next one finds the device, hence at least four
    // enumerations below. The path found is stored in `cd` for later use.
    usb->AppearAfterPolls(3);
    Calc().SendScreen(Printable(1024));
    CLinkCom7 link(&cd);
    ASSERT_EQ(link.Open(LINK_SCREEN, LINK_OPEN_NO_DEVICE), 1);
    EXPECT_EQ(cd.pDevice->GetHandle(), nullptr);
    ASSERT_EQ(link.OpenEx(LINK_SCREEN), 1);
    EXPECT_STREQ(cd.szUsbPath, UsbPath());
    EXPECT_GE(usb->EnumerateCalls(), 4);
    unsigned char* packet = nullptr;
    unsigned length = 0;
    ASSERT_EQ(link.ReadRealTime(&packet, length), 1);
    EXPECT_EQ(length, 1030u);
    delete[] packet;
    ExpectScriptDone();
    link.Close(1);
}

// The suites are names for one fixture, and each needs its own instantiation, since a TEST_P suite
// runs no test without one. Each test then runs once for each transport.
INSTANTIATE_TEST_SUITE_P(LinkCom7, LinkCom7WireTest, ::testing::Values(Transport::Serial, Transport::Usb, Transport::LibUsb), Gen7TransportName);
INSTANTIATE_TEST_SUITE_P(LinkCom7, LinkCom7IdentityTest, ::testing::Values(Transport::Serial, Transport::Usb, Transport::LibUsb), Gen7TransportName);
INSTANTIATE_TEST_SUITE_P(LinkCom7, LinkCom7ReceiveTest, ::testing::Values(Transport::Serial, Transport::Usb, Transport::LibUsb), Gen7TransportName);
INSTANTIATE_TEST_SUITE_P(LinkCom7, LinkCom7SendTest, ::testing::Values(Transport::Serial, Transport::Usb, Transport::LibUsb), Gen7TransportName);
INSTANTIATE_TEST_SUITE_P(LinkCom7, LinkCom7FailureTest, ::testing::Values(Transport::Serial, Transport::Usb, Transport::LibUsb), Gen7TransportName);
INSTANTIATE_TEST_SUITE_P(LinkCom7, LinkCom7ScreenTest, ::testing::Values(Transport::Serial, Transport::Usb, Transport::LibUsb), Gen7TransportName);
// Leaves out the serial line: these tests drive the simulated USB device through `usb`, to make
// writes fail or the device appear late.
INSTANTIATE_TEST_SUITE_P(LinkCom7, LinkCom7UsbOnlyTest, ::testing::Values(Transport::Usb, Transport::LibUsb), Gen7TransportName);

}  // namespace link_com7_test
