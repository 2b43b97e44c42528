/*
 * Drives the calculator link, CLinkCom, against scripted calculators and checks what goes over the
 * line, what comes back and which message the user sees. A test first writes the calculator's
 * steps into a script, then opens a link from a tagCONNECT_DEVICE, runs link calls and finally
 * checks that the script was used up. The fixtures run in virtual time: while the link waits, the
 * user interface pump polls the calculator, so both sides advance on one clock. One serial and one
 * USB fixture share the stall cases, and a last test runs over a pseudo terminal without the
 * virtual clock. The description's pDevice carries an open device from one link to the next until
 * a link is closed with 1.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <functional>
#include <ostream>

#include "common/Messages.h"
#include "common/KesComnStrings.h"
#include "common/link/LinkCom.h"
#include "common/link/LinkProgress.h"
#include "common/link/SerialDevice.h"
#include "common/link/UsbDevice.h"
#include "platform/StringTable.h"
#include "tests/support/LinkTestUi.h"
#include "tests/support/PtyCalculator.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SimUsbCalculator.h"

namespace link_com_test {

namespace {
// Fills in only the serial half of the description; szUsbPath and pDevice stay as they were. The
// parity is a code from a table and the speed a plain number, and tests overwrite either one
// afterwards to reach other option strings.
void FillSerial(tagCONNECT_DEVICE& cd, const char* port, int model)
{
    cd.nLinkKind = LINK_SERIAL;
    cd.nModelType = model;
    // Copies without a length check, so the name has to fit with its terminator; the option test
    // below shows a field of 16 characters, which leaves 15 for the name.
    std::strcpy(cd.comm.szComName, port);
    cd.comm.dwBaudRate = 38400;
    cd.comm.byParity = PARITY_CODE_NONE;
}

// Builds a recognisable record body: byte i is tag + 7 * i, cut to eight bits. With tag 0x41, byte
// 27 is 0xFE and byte 28 wraps to 0x05. As 7 is odd, no value repeats within 256 bytes, so a lost,
// doubled or shifted byte shows up in a comparison. Different tags tell apart the records of one
// test.
Bytes Header(unsigned char tag, std::size_t size = 38)
{
    Bytes body(size);
    for (std::size_t i = 0; i < size; ++i)
        body[i] = static_cast<unsigned char>(tag + i * 7);
    return body;
}

// A scripted calculator on COM1 in virtual time (a fixed step per poll), and a connection
// description for it.
class LinkComTest : public ::testing::Test {
protected:
    // The step per poll sets the resolution of the time checks: with 1 ms a limit can be checked
    // closely, with a larger step a long wait needs fewer polls but may overshoot by a step or
    // more.
    explicit LinkComTest(std::uint32_t msPerPoll = 1)
    {
        clock = &ui.UseVirtualClock(msPerPoll);
        // The calculator acts only when it is polled, and the link polls it only while it waits.
        // Bytes that the link writes as its last act therefore still lie unread, which is why
        // tests poll or drain before they judge the script.
        ui.OnPump([this] { calc.Poll(); });
        FillSerial(cd, "COM1", MODEL_GEN4);
    }
    CalculatorScript& Script() { return calc.Script(); }
    std::uint32_t Now() { return clock->Now(); }
    // The message box that was shown last must be string `id`, with `reason` as its second line
    // when one is given.
    void ExpectLastMessage(int id, const std::string& reason = "")
    {
        // Looks at the newest box only, so it has to be called before another one comes up. The
        // ASSERT below leaves this helper, not the test that called it, and that works only
        // because the helper returns void.
        const std::vector<CString> texts = ui.MessageTexts();
        ASSERT_FALSE(texts.empty());
        // The whole text is compared, so an unexpected second line fails just as a missing one
        // does.
        const std::string expected = MessageWithDetail(id, reason.c_str()).GetString();
        EXPECT_EQ(std::string(texts.back().GetString()), expected);
    }
    // The calculator takes what the link sent last; every step must have run and nothing the link
    // sent may be left over.
    void ExpectScriptDone()
    {
        // Without this the link's last bytes, such as a closing status, could still be on the line
        // and the script would look unfinished.
        calc.Drain();
        EXPECT_TRUE(Script().Done()) << Script().Report();
        EXPECT_TRUE(Script().Unconsumed().empty()) << "unexpected: " << HexBytes(Script().Unconsumed());
    }
    // After the test's links are gone: nothing the link sent beyond the script (a script stopped at
    // a difference has reported it already).
    void TearDown() override
    {
        // Also finds bytes that a link sends while it is closed or destroyed, which no check
        // inside the test body could see.
        calc.Drain();
        if (!Script().Failed()) {
            EXPECT_TRUE(Script().Unconsumed().empty())
                << "unexpected: " << HexBytes(Script().Unconsumed());
        }
    }

    // Members are built in this order and destroyed in reverse. The description goes first and
    // with it any device a test left open, then the calculator, then the port mapping and the user
    // interface whose pump callback refers to the calculator.
    LinkTestUi ui;
    // Refers to the clock that the user interface handed out; the fixture does not delete it.
    VirtualClock* clock = nullptr;
    // Built before the calculator and destroyed after it; the calculator provides COM1, while the
    // other ports lead nowhere, which the open-failure test relies on for COM2.
    ScopedComPorts unmapped;
    PtyCalculator calc{1};
    tagCONNECT_DEVICE cd;
};

// The same calculator with 100 ms per poll: a limit of 360000 ms takes about 3600 polls instead of
// 360000.
class LinkComLongWaitTest : public LinkComTest {
protected:
    LinkComLongWaitTest() : LinkComTest(100) {}
};

// A calculator that goes silent somewhere between the ':' and the checksum of a record: bytes of a
// record may be at most 2000 ms apart, the first one after the ':' and the checksum included. Each
// stall ends in the receive advice after about 2 s, on any device. The caller checks the script.
void RunStallCases(LinkTestUi& ui, CalculatorScript& script, tagCONNECT_DEVICE& cd, VirtualClock& clock)
{
    // LinkRecord puts the ':' in front of the body and the checksum behind it, so a 38-byte header
    // becomes 40 bytes. The cases cut such a record short at different places.
    const Bytes header = LinkRecord(Header(0x44));
    const Bytes data = LinkRecord(Header(0x45, 20));
    // Large enough for the longest body read here, 38 bytes; the lambdas capture it by reference,
    // and its contents are not checked.
    unsigned char buffer[40];
    struct Case {
        const char* stall;
        Bytes sent;
        std::function<int(CLinkCom&)> run;
    } cases[] = {
        {"after the ':' of a header", B({':'}),
         [&](CLinkCom& link) { return link.ReadHeaderRecord(buffer, 38, 0); }},
        {"inside a header", Bytes(header.begin(), header.begin() + 12),
         [&](CLinkCom& link) { return link.ReadHeaderRecord(buffer, 38, 0); }},
        {"before the checksum of a header", Bytes(header.begin(), header.end() - 1),
         [&](CLinkCom& link) { return link.ReadHeaderRecord(buffer, 38, 0); }},
        {"after the ':' of a data record", B({':'}),
         [&](CLinkCom& link) { return link.ReadDataRecord(buffer, 20, RECORD_WHOLE, 0); }},
        {"inside a data record", B({':', 1, 2, 3}),
         [&](CLinkCom& link) { return link.ReadDataRecord(buffer, 20, RECORD_WHOLE, 0); }},
        {"before the checksum of a data record", Bytes(data.begin(), data.end() - 1),
         [&](CLinkCom& link) { return link.ReadDataRecord(buffer, 20, RECORD_WHOLE, 0); }},
        {"inside a later piece of a data record", B({':', 1, 2, 3, 4, 5}),
         [&](CLinkCom& link) {
             // The first piece takes bytes 1 to 3 and must succeed. The second asks for ten but
             // finds only 4 and 5, so the stall falls in a call that did not read the ':' itself.
             // The -1 sets a failed first piece apart from the expected 0.
             if (link.ReadDataRecord(buffer, 3, RECORD_FIRST, 0) != 1)
                 return -1;
             return link.ReadDataRecord(buffer + 3, 10, 0, 0);
         }},
    };
    // Each case takes a new link and, after Close(1), a new device, so a time-out status cannot
    // carry over to the next one.
    for (const Case& c : cases) {
        // Queued before the link opens. The bytes come without a gap, so the silence begins almost
        // at the start of the read and the measured time is the stall alone.
        script.Send(c.sent);
        CLinkCom link(&cd);
        ASSERT_EQ(link.Open(LINK_RECEIVE, 0), 1) << c.stall;
        // Announces the box before the step that brings it up; the same order is kept throughout
        // the tests.
        ui.ExpectMessage();
        const std::uint32_t start = clock.Now();
        EXPECT_EQ(c.run(link), 0) << c.stall;
        EXPECT_EQ(link.GetDeviceStatus(), DEVICE_TIMEOUT) << c.stall;
        // The clock moves 1 ms per poll in both fixtures that call this, so the window of 2000 to
        // 2099 ms leaves room for the polls that fetch the bytes but not for a second time-out.
        EXPECT_GE(clock.Now() - start, 2000u) << c.stall;
        EXPECT_LT(clock.Now() - start, 2100u) << c.stall;
        const std::vector<CString> texts = ui.MessageTexts();
        ASSERT_FALSE(texts.empty()) << c.stall;
        EXPECT_EQ(std::string(texts.back().GetString()),
                  std::string(MessageWithDetail(IDS_RECEIVE_ERROR, CLinkCom::kNoAnswerText).GetString()))
            << c.stall;
        link.Close(1);
    }
}

// Makes GetCommOption public and takes over the constructors, so that the option string can be
// checked without opening a port.
struct OptionLink : CLinkCom {
    using CLinkCom::CLinkCom;
    using CLinkCom::GetCommOption;
};
} // namespace

TEST(LinkComChecksum, NegatedByteSum)
{
    // The checksum is the two's complement of the byte sum, cut to eight bits. 01 02 03 add up to
    // 6, and 0x100 - 6 is 0xFA. 80 80 add up to 0x100, which cuts to 0 and stays 0, and an empty
    // record gives 0 as well.
    struct Case {
        Bytes bytes;
        int sum;
    } cases[] = {
        {B({0x01, 0x02, 0x03}), 0xFA},
        {Bytes(), 0x00},
        {B({0x80, 0x80}), 0x00},
        {B({0xFF}), 0x01},
        {B({0x3A, 0x00}), 0xC6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkChecksum(c.bytes.data(), long(c.bytes.size())), c.sum) << HexBytes(c.bytes);
    // Any record followed by its checksum sums to 0.
    Bytes record = Header(0x41, 50);
    // The argument is worked out before push_back changes the vector, so the checksum covers the
    // 50 body bytes and not itself.
    record.push_back(LinkChecksum(record.data(), long(record.size())));
    EXPECT_EQ(LinkChecksum(record.data(), long(record.size())), 0);
    // A null pointer or a negative length counts as no bytes, and the pointer is not read.
    EXPECT_EQ(LinkChecksum(nullptr, 5), 0);
    EXPECT_EQ(LinkChecksum(record.data(), -1), 0);
}

TEST(LinkComScript, ReportsTheFirstDifference)
{
    // The scripted calculator is the judge of every link test: it must stop at the first byte that
    // differs, or at a step whose bytes do not come in time, and say where.
    VirtualClock clock;
    // Puts this clock in use for the scope of the test, so the script's time-outs follow the
    // Advance calls below and not real time.
    ScopedClock useClock(clock);
    using Build = std::function<void(CalculatorScript&)>;
    // The scripts run here without a link or a device: Feed plays the part of the library and Run
    // that of the calculator.
    struct Case {
        const char* name;
        Build build;
        Bytes sent;         // what the library sent
        const char* failure; // part of the report, or "" when the script must end well
        Bytes answered;     // what the calculator sent back
        Bytes unconsumed;
    } cases[] = {
        {"matching steps",
         [](CalculatorScript& s) { s.Expect(B({0x16})).Send(B({0x13})).ExpectAny(2); },
         B({0x16, 0xAA, 0xBB}), "", B({0x13}), Bytes()},
        {"a byte differs",
         [](CalculatorScript& s) { s.Expect(B({0x3A, 0x01, 0x02})).Send(B({0x06})); },
         B({0x3A, 0x01, 0x03}), "step 1 of 2: expected 3A 01 02, byte 2 differs", Bytes(),
         B({0x3A, 0x01, 0x03})},
        {"bytes too late", [](CalculatorScript& s) { s.Send(B({0x16})).Expect(B({0x13}), 50); },
         Bytes(), "step 2 of 2: expected 13, time-out", B({0x16}), Bytes()},
        {"bytes beyond the steps", [](CalculatorScript& s) { s.Expect(B({0x01})); },
         B({0x01, 0x02}), "", Bytes(), B({0x02})},
    };
    for (const Case& c : cases) {
        CalculatorScript script;
        c.build(script);
        // All bytes are there before the first step runs. They stay in order, so a step can only
        // take what the steps before it left.
        script.Feed(c.sent.data(), c.sent.size());
        Bytes out;
        bool hangUp = false;
        // Up to 100 passes of 1 ms each, which is more than the 50 ms limit of the time-out case.
        // The bound also keeps a script that neither ends nor fails from looping for good.
        for (int pass = 0; pass < 100 && !script.Done() && !script.Failed(); ++pass) {
            script.Run(out, hangUp);
            clock.Advance(1);
        }
        const bool fails = *c.failure != 0;
        EXPECT_EQ(script.Done(), !fails) << c.name << ": " << script.Report();
        EXPECT_EQ(script.Failed(), fails) << c.name;
        // An empty text is found in every string, so for scripts that end well this line proves
        // nothing and the two checks above decide. In the differing case the reported position
        // counts from 0: 3A and 01 match, and byte 2 is the 03 in place of 02.
        EXPECT_NE(script.Failure().find(c.failure), std::string::npos)
            << c.name << ": " << script.Failure();
        EXPECT_EQ(out, c.answered) << c.name;
        EXPECT_EQ(script.Received(), c.sent) << c.name;
        // A step that fails takes none of its bytes, so all three stay unconsumed even though two
        // of them matched. Bytes beyond the last step stay too, without making the script fail.
        EXPECT_EQ(script.Unconsumed(), c.unconsumed) << c.name;
    }
}

TEST(LinkComOption, OptionStringFromTheDescription)
{
    tagCONNECT_DEVICE cd;
    FillSerial(cd, "COM1", MODEL_GEN4);
    // The link keeps referring to the caller's description: the changes made below, after it was
    // constructed, show up in its next option string.
    OptionLink link(&cd);
    // The direction chooses the stop bits: two for transmitting and for the connection test, one
    // for receiving.
    EXPECT_EQ(link.GetCommOption(LINK_TRANSMIT), "COM1:38400:NONE:BIT8:STOP2");
    EXPECT_EQ(link.GetCommOption(LINK_RECEIVE), "COM1:38400:NONE:BIT8:STOP1");
    EXPECT_EQ(link.GetCommOption(LINK_CONNECT_TEST), "COM1:38400:NONE:BIT8:STOP2");
    // The screen capture asks for 9600 baud and two stop bits whatever the settings.
    EXPECT_EQ(link.GetCommOption(LINK_SCREEN), "COM1:9600:NONE:BIT8:STOP2");
    cd.comm.byParity = PARITY_CODE_EVEN;
    std::strcpy(cd.comm.szComName, "COM4");
    cd.comm.dwBaudRate = 9600;
    EXPECT_EQ(link.GetCommOption(LINK_RECEIVE), "COM4:9600:EVEN:BIT8:STOP1");
    cd.comm.byParity = PARITY_CODE_ODD;
    EXPECT_EQ(link.GetCommOption(LINK_RECEIVE), "COM4:9600:ODD:BIT8:STOP1");
    // A code outside the table names itself, a word that no port takes.
    cd.comm.byParity = 7;
    EXPECT_EQ(link.GetCommOption(LINK_RECEIVE), "COM4:9600:PARITY7:BIT8:STOP1");
    EXPECT_EQ(link.GetDeviceName(), "COM4");
    EXPECT_EQ(link.GetType(), unsigned(MODEL_GEN4));

    // On USB the option is the bare path, with no speed or parity. The serial fields are still
    // filled in and must not leak into it.
    cd.nLinkKind = LINK_USB;
    std::strcpy(cd.szUsbPath, "/sim/usb/x");
    EXPECT_EQ(link.GetCommOption(LINK_RECEIVE), "/sim/usb/x");
    EXPECT_EQ(link.GetDeviceName(), "/sim/usb/x");
    // A name that fills its field without a terminator is not read past.
    std::memset(cd.comm.szComName, 'C', sizeof cd.comm.szComName);
    cd.nLinkKind = LINK_SERIAL;
    EXPECT_EQ(link.GetDeviceName().GetLength(), 16);
}

TEST_F(LinkComTest, MessagesForStatusBytesAndDeviceResults)
{
    CLinkCom link(&cd);
    ASSERT_EQ(link.Open(LINK_RECEIVE, 0), 1);
    // These codes are answers a transfer can go on from, so they return 1 and raise no box. 0x15
    // is one of them; the caller finds out which one came through GetStatus.
    for (int accepted : {0x06, 0x07, 0x09, 0x15, 0x18, 0x21, 0x23, 0x5B})
        EXPECT_EQ(link.ShowLinkError(accepted), 1) << accepted;
    EXPECT_TRUE(ui.MessageTexts().empty());

    struct Case {
        int code;
        int id;
        std::string reason;
    };
    // A code without a message of its own is named; a time-out says what it waited for.
    const Case statusCases[] = {{0x22, IDS_DATA_ATTRIBUTION_ERROR, ""}, {0x24, IDS_MEMORY_FULL, ""},
                                {0x2B, IDS_SUM_ERROR, ""}, {0x3F, IDS_DATA_MODE_ERROR, ""},
                                {0x00, IDS_RECEIVE_ERROR, "the calculator answered with a code not known here (0x00)"},
                                {0x99, IDS_RECEIVE_ERROR, "the calculator answered with a code not known here (0x99)"}};
    for (const Case& c : statusCases) {
        ui.ExpectMessage();
        EXPECT_EQ(link.ShowLinkError(c.code), 0);
        ExpectLastMessage(c.id, c.reason);
    }
    // Several device results share one text: 1, 2 and 4 are failures to open, while 3, 9, 10, 13
    // and the unknown -1 are port errors. 7 is the time-out and the only one in this table with a
    // second line; 12 has a text of its own.
    const Case deviceCases[] = {{1, IDS_FAILED_OPEN_COM, ""}, {2, IDS_FAILED_OPEN_COM, ""},
                                {4, IDS_FAILED_OPEN_COM, ""}, {3, IDS_COM_PORT_ERROR, ""},
                                {9, IDS_COM_PORT_ERROR, ""}, {10, IDS_COM_PORT_ERROR, ""},
                                {13, IDS_COM_PORT_ERROR, ""}, {-1, IDS_COM_PORT_ERROR, ""},
                                {5, IDS_RECEIVE_ERROR, ""}, {7, IDS_RECEIVE_ERROR, CLinkCom::kNoAnswerText},
                                {8, IDS_RECEIVE_ERROR, ""}, {11, IDS_RECEIVE_ERROR, ""},
                                {12, IDS_CONNECTION_CLOSED, ""}};
    for (const Case& c : deviceCases) {
        ui.ExpectMessage();
        EXPECT_EQ(link.ShowCommError(c.code), 0) << c.code;
        ExpectLastMessage(c.id, c.reason);
    }
    // The count is taken after all the boxes above, so the success and the cancelled result can be
    // shown to add none.
    const std::size_t shown = ui.MessageTexts().size();
    EXPECT_EQ(link.ShowCommError(0), 1);
    // The two silent results differ in their return value: 0 lets the caller go on, while a
    // cancelled transfer still has to end.
    EXPECT_EQ(link.ShowCommError(6), 0); // cancelled: nothing shown
    EXPECT_EQ(ui.MessageTexts().size(), shown);
    link.Close(1);

    // A transmitting link gives the transmit advice.
    CLinkCom sender(&cd);
    ASSERT_EQ(sender.Open(LINK_TRANSMIT, 0), 1);
    ui.ExpectMessage();
    sender.ShowLinkError(0x00);
    ExpectLastMessage(IDS_TRANSMIT_ERROR, "the calculator answered with a code not known here (0x00)");
    ui.ExpectMessage();
    sender.ShowCommError(7);
    ExpectLastMessage(IDS_TRANSMIT_ERROR, CLinkCom::kNoAnswerText);
    sender.Close(1);
}

TEST_F(LinkComTest, ReceiverHandshakeSkipsOtherBytes)
{
    // The bytes to skip include 0x13, which is the link's own answer in this handshake; coming
    // from the calculator it must not count as the opening 0x16.
    Script().Send(B({0x00, 0x41, 0x13, 0x16})).Expect(B({0x13}));
    CLinkCom link(&cd);
    ASSERT_EQ(link.Open(LINK_RECEIVE, 0), 1);
    const std::uint32_t start = Now();
    EXPECT_EQ(link.StartReception(), 1);
    EXPECT_GE(Now() - start, 100u); // the handshake pause before the answer
    calc.Poll();
    ExpectScriptDone();
    EXPECT_EQ(link.EndReception(), 1);
    link.Close(1);
}

TEST_F(LinkComTest, TransmitterHandshake)
{
    // The answer comes after 1500 ms, late but inside the limit of 2000 ms, so the link has to
    // wait on and not give up early.
    Script().Expect(B({0x16})).Wait(1500).Send(B({0x13}));
    CLinkCom link(&cd);
    ASSERT_EQ(link.Open(LINK_TRANSMIT, 0), 1);
    EXPECT_EQ(link.StartTransmission(), 1);
    ExpectScriptDone();
    EXPECT_EQ(link.EndTransmission(), 1);

    // No answer within 2000 ms: the transmit advice.
    Script().Expect(B({0x16}));
    ui.ExpectMessage();
    const std::uint32_t start = Now();
    EXPECT_EQ(link.StartTransmission(), 0);
    EXPECT_GE(Now() - start, 2000u);
    EXPECT_LT(Now() - start, 2100u);
    EXPECT_EQ(link.GetDeviceStatus(), DEVICE_TIMEOUT);
    ExpectLastMessage(IDS_TRANSMIT_ERROR, CLinkCom::kNoAnswerText);
    link.Close(1);
}

// ReadCode (':', 100 ms) against a stream of wrong bytes: each one takes its time off the limit, so a
// stream of them never stretches it, also not when one comes just as the limit runs out. The code
// itself is still taken in time.
namespace {
// One stream of bytes and the time window in which ReadCode has to return; minMs and maxMs both
// belong to the window.
struct ReadCodeCase {
    const char* stream;
    std::uint32_t gapMs;  // between the wrong bytes
    int codeAfter;        // wrong bytes before the ':' (-1: no ':')
    int result;
    std::uint32_t minMs, maxMs;
    // Found by googletest through the argument's type; a failure then names the stream instead of
    // dumping the bytes of the struct.
    friend void PrintTo(const ReadCodeCase& c, std::ostream* out) { *out << c.stream; }
};

class LinkComReadCodeTest : public LinkComTest, public ::testing::WithParamInterface<ReadCodeCase> {};
} // namespace

TEST_P(LinkComReadCodeTest, DropsOtherBytesWithinItsTime)
{
    const ReadCodeCase& c = GetParam();
    // With codeAfter at -1 the loop runs all 40 times, and even at 30 ms apart that stream lasts
    // 1200 ms, far beyond the limit of 100 ms. With codeAfter at 2 the wrong bytes come at 0 and
    // 40 ms and the ':' at 80 ms.
    for (int i = 0; i < 40 && i != c.codeAfter; ++i)
        Script().Send(B({0x55})).Wait(c.gapMs);
    if (c.codeAfter >= 0)
        Script().Send(B({LINK_RECORD_MARK}));
    CLinkCom link(&cd);
    ASSERT_EQ(link.Open(LINK_RECEIVE, 0), 1);
    // Only a read that runs out of time brings up a box, so the case that finds the ':' announces
    // none.
    if (c.result == 0)
        ui.ExpectMessage();
    const std::uint32_t start = Now();
    EXPECT_EQ(link.ReadCode(LINK_RECORD_MARK, 100), c.result);
    EXPECT_GE(Now() - start, c.minMs);
    EXPECT_LE(Now() - start, c.maxMs);
    // After a time-out most of the stream is still to be sent, so the script cannot be finished
    // and is judged only when the ':' was found.
    if (c.result == 0) {
        EXPECT_EQ(link.GetDeviceStatus(), DEVICE_TIMEOUT);
        ExpectLastMessage(IDS_RECEIVE_ERROR, CLinkCom::kNoAnswerText);
    } else {
        ExpectScriptDone();
    }
    link.Close(1);
}

// The last argument makes the stream's name part of the test's name, so each name has to be unique
// and made of letters, digits and underscores. In the 100 ms case the second wrong byte arrives
// just as the limit runs out.
INSTANTIATE_TEST_SUITE_P(Streams, LinkComReadCodeTest,
                         ::testing::Values(ReadCodeCase{"every30ms", 30, -1, 0, 100, 120},
                                           ReadCodeCase{"every70ms", 70, -1, 0, 100, 120},
                                           ReadCodeCase{"every100ms", 100, -1, 0, 100, 120},
                                           ReadCodeCase{"twoThenTheCode", 40, 2, 1, 80, 99}),
                         [](const ::testing::TestParamInfo<ReadCodeCase>& info) { return info.param.stream; });

TEST_F(LinkComTest, HeaderRecordsOut)
{
    // h1 holds 0x3A, the value of ':', as its byte 6 (0x10 + 42); inside a body it goes out like
    // any other byte.
    const Bytes h1 = Header(0x10), h2 = Header(0x20), h3 = Header(0x30), h4 = Header(0x40);
    Script()
        .Expect(LinkRecord(h1)).Send(B({0x06}))
        .Expect(LinkRecord(h2)).Send(B({0x15}))
        .Expect(LinkRecord(h3)).Send(B({0x24}))
        .Expect(LinkRecord(h4));
    CLinkCom link(&cd);
    ASSERT_EQ(link.Open(LINK_TRANSMIT, 0), 1);
    EXPECT_EQ(link.WriteHeaderRecord(h1.data(), int(h1.size())), 1);
    EXPECT_EQ(link.GetStatus(), 0x06);
    // 0x15 does not make the call fail: the header counts as delivered, and the status tells the
    // caller what the calculator thought of it.
    EXPECT_EQ(link.WriteHeaderRecord(h2.data(), int(h2.size())), 1);
    EXPECT_EQ(link.GetStatus(), 0x15);
    ui.ExpectMessage();
    EXPECT_EQ(link.WriteHeaderRecord(h3.data(), int(h3.size())), 0);
    EXPECT_EQ(link.GetStatus(), 0x24);
    ExpectLastMessage(IDS_MEMORY_FULL);
    // The generation-5 form reads no answer.
    EXPECT_EQ(link.WriteHeaderRecordTrVer5(h4.data(), int(h4.size())), 1);
    // The 6 is set by the call itself, as the script sends nothing after this header; it replaces
    // the 0x24 left by the one before.
    EXPECT_EQ(link.GetStatus(), 6);
    calc.Poll();
    ExpectScriptDone();
    EXPECT_TRUE(Script().Unconsumed().empty());
    link.Close(1);
}

TEST_F(LinkComTest, HeaderRecordsIn)
{
    const Bytes good = Header(0x11), bad = Header(0x22), late = Header(0x33);
    Bytes badRecord = LinkRecord(bad);
    // Flipping one bit of the checksum alone leaves the body intact, so nothing but the sum can
    // tell that the record is bad.
    badRecord.back() ^= 0x01;
    // The two bytes before the first ':' have to be dropped. After the bad record the link itself
    // reports 0x2B to the calculator, which then goes on to the next one.
    Script()
        .Send(B({0x16, 0x00}) + LinkRecord(good))
        .Send(badRecord).Expect(B({0x2B}))
        .Send(LinkRecord(late));
    CLinkCom link(&cd);
    ASSERT_EQ(link.Open(LINK_RECEIVE, 0), 1);
    unsigned char buffer[38] = {};
    EXPECT_EQ(link.ReadHeaderRecord(buffer, 38, 0), 1);
    EXPECT_EQ(Bytes(buffer, buffer + 38), good);

    ui.ExpectMessage();
    EXPECT_EQ(link.ReadHeaderRecord(buffer, 38, 0), 0);
    ExpectLastMessage(IDS_SUM_ERROR);
    // The code the link sent is kept as its status too, so the caller sees the same value
    // whichever side found the wrong sum.
    EXPECT_EQ(link.GetStatus(), 0x2B);

    // The caller looks at the tag itself first.
    unsigned char mark = 0;
    // Takes the ':' and the first four body bytes by hand. The 4 given to ReadHeaderRecord says
    // that they are already in the buffer: it fetches the other 34 and the checksum, without
    // looking for a ':', and still sums all 38.
    ASSERT_EQ(link.ReadBytes(&mark, 1, 1000, 0), 1);
    EXPECT_EQ(mark, ':');
    ASSERT_EQ(link.ReadBytes(buffer, 4, 0, 2000), 1);
    EXPECT_EQ(link.ReadHeaderRecord(buffer, 38, 4), 1);
    EXPECT_EQ(Bytes(buffer, buffer + 38), late);
    calc.Poll();
    ExpectScriptDone();
    // Bad arguments are refused without touching the line.
    EXPECT_EQ(link.ReadHeaderRecord(buffer, 38, 39), 0);
    EXPECT_EQ(link.ReadHeaderRecord(buffer, -1, 0), 0);
    link.Close(1);
}

TEST_F(LinkComTest, DataRecordsOut)
{
    const Bytes data = Header(0x05, 40);
    const Bytes part1(data.begin(), data.begin() + 7), part2(data.begin() + 7, data.begin() + 30),
        part3(data.begin() + 30, data.end());
    // The same record is expected three times: whole, in three pieces, and whole but uncounted. On
    // the line the three must look alike.
    Script()
        .Expect(LinkRecord(data)).Send(B({0x06}))
        .Expect(LinkRecord(data)).Send(B({0x06}))
        .Expect(LinkRecord(data)).Send(B({0x06}));
    CLinkCom link(&cd);
    ASSERT_EQ(link.Open(LINK_TRANSMIT, 0), 1);
    EXPECT_EQ(link.WriteDataRecord(data.data(), long(data.size()), RECORD_WHOLE), 1);
    EXPECT_EQ(link.GetRecordCount(), 1);
    EXPECT_EQ(link.GetByteCount(), 40u);
    // In three pieces with one checksum.
    EXPECT_EQ(link.WriteDataRecord(part1.data(), long(part1.size()), RECORD_FIRST), 1);
    EXPECT_EQ(link.WriteDataRecord(part2.data(), long(part2.size()), 0), 1);
    // The record counts when its last piece has been answered, so after two of the three pieces
    // the count is still 1.
    EXPECT_EQ(link.GetRecordCount(), 1);
    EXPECT_EQ(link.WriteDataRecord(part3.data(), long(part3.size()), RECORD_LAST), 1);
    EXPECT_EQ(link.GetRecordCount(), 2);
    EXPECT_EQ(link.GetByteCount(), 80u);
    // Counting suppressed by the data-object code.
    link.m_nNoRecordCount = 1;
    EXPECT_EQ(link.WriteDataRecord(data.data(), long(data.size()), RECORD_WHOLE), 1);
    EXPECT_EQ(link.GetRecordCount(), 2);
    calc.Poll();
    ExpectScriptDone();
    link.Close(1);
}

TEST_F(LinkComTest, DataRecordsIn)
{
    const Bytes data = Header(0x61, 45);
    Bytes skipped = B({LINK_RECORD_MARK}) + data;
    // This sum leaves out the first body byte, while the byte itself is still sent; a read that
    // sums all 45 would refuse the record.
    skipped.push_back(LinkChecksum(data.data() + 1, long(data.size()) - 1));
    Bytes bad = LinkRecord(data);
    bad.back() ^= 0x80;
    Script().Send(LinkRecord(data)).Send(skipped).Send(bad).Expect(B({0x2B}));
    CLinkCom link(&cd);
    ASSERT_EQ(link.Open(LINK_RECEIVE, 0), 1);
    unsigned char buffer[45] = {};
    // Three calls with flags 1, 0, 2 and one checksum over all the bytes.
    EXPECT_EQ(link.ReadDataRecord(buffer, 10, RECORD_FIRST, 0), 1);
    EXPECT_EQ(link.ReadDataRecord(buffer + 10, 20, 0, 0), 1);
    EXPECT_EQ(link.ReadDataRecord(buffer + 30, 15, RECORD_LAST, 0), 1);
    EXPECT_EQ(Bytes(buffer, buffer + 45), data);
    EXPECT_EQ(link.GetRecordCount(), 1);
    EXPECT_EQ(link.GetByteCount(), 45u);
    // The first byte left out of the checksum.
    EXPECT_EQ(link.ReadDataRecord(buffer, 45, RECORD_WHOLE, 1), 1);
    EXPECT_EQ(link.GetRecordCount(), 2);
    ui.ExpectMessage();
    EXPECT_EQ(link.ReadDataRecord(buffer, 45, RECORD_WHOLE, 0), 0);
    ExpectLastMessage(IDS_SUM_ERROR);
    // A record with a wrong sum is not counted, although all of its bytes were read.
    EXPECT_EQ(link.GetRecordCount(), 2);
    calc.Poll();
    ExpectScriptDone();
    link.Close(1);
}

TEST_F(LinkComTest, StallInsideARecordGivesTheReceiveAdvice)
{
    // The link sends nothing in these cases, so the check that follows also shows that no status
    // goes out after a stall.
    RunStallCases(ui, Script(), cd, *clock);
    ExpectScriptDone();
}

TEST_F(LinkComTest, CancelEndsSilentlyAndSendsNothingMore)
{
    CLinkCom link(&cd);
    // Cancel is pressed in the middle of a record, once at least 20 of its 200 bytes are in; the
    // read has to stop there rather than finish the record first.
    ui.PressCancelWhen([&link] { return link.GetByteCount() >= 20; });
    Bytes data(200, 0x42);
    Script().Send(LinkRecord(data));
    ASSERT_EQ(link.Open(LINK_RECEIVE, 0), 1);
    std::vector<unsigned char> buffer(200);
    EXPECT_EQ(link.ReadDataRecord(buffer.data(), 200, RECORD_WHOLE, 0), 0);
    EXPECT_EQ(link.GetDeviceStatus(), DEVICE_CANCELLED);
    EXPECT_LT(link.GetByteCount(), 200u);
    EXPECT_EQ(GetLinkCancelFlag(), 1);
    // Every later step of the same link ends at once, without a byte on the line.
    EXPECT_EQ(link.WriteStatus(LINK_STATUS_OK), 0);
    EXPECT_EQ(link.TimeWait(100), 0);
    EXPECT_EQ(link.GetDeviceStatus(), DEVICE_CANCELLED);
    calc.Poll();
    EXPECT_TRUE(Script().Received().empty()) << Script().Report();
    EXPECT_TRUE(ui.MessageTexts().empty());
    link.Close(1);
}

TEST_F(LinkComLongWaitTest, ReceptionWaitsWithoutTimeOutUntilCancel)
{
    CLinkCom link(&cd);
    // Far beyond every time-out of the link (400 s in 100 ms polls).
    ui.PressCancelWhen([this] { return Now() > 1000 + 400000; });
    ASSERT_EQ(link.Open(LINK_RECEIVE, 0), 1);
    EXPECT_EQ(link.StartReception(), 0);
    EXPECT_EQ(link.GetDeviceStatus(), DEVICE_CANCELLED);
    EXPECT_GT(Now(), 1000u + 400000u);
    EXPECT_TRUE(ui.MessageTexts().empty());
    calc.Poll();
    EXPECT_TRUE(Script().Received().empty());
    link.Close(1);
}

TEST_F(LinkComLongWaitTest, EveryWaitEndsAtItsOwnTimeOut)
{
    // A calculator that says nothing: each wait gives up at its own limit (100 ms per poll here),
    // with the advice of the link's direction. It reads what the link sends before it waits.
    const Bytes header = Header(0x52), data = Header(0x53, 20);
    unsigned char buffer[64];
    struct Case {
        const char* wait;
        int direction;
        std::uint32_t limitMs;
        Bytes sent;
        std::function<int(CLinkCom&)> run;
    } cases[] = {
        {"answer to the handshake", LINK_TRANSMIT, 2000, B({0x16}),
         [](CLinkCom& link) { return link.StartTransmission(); }},
        {"':' of a header", LINK_RECEIVE, 360000, {},
         [&](CLinkCom& link) { return link.ReadHeaderRecord(buffer, 38, 0); }},
        {"':' of a data record", LINK_RECEIVE, 360000, {},
         [&](CLinkCom& link) { return link.ReadDataRecord(buffer, 20, RECORD_WHOLE, 0); }},
        {"status byte", LINK_RECEIVE, 360000, {}, [](CLinkCom& link) { return link.ReadStatus(); }},
        {"status after a header", LINK_TRANSMIT, 360000, LinkRecord(header),
         [&](CLinkCom& link) { return link.WriteHeaderRecord(header.data(), int(header.size())); }},
        {"status after a data record", LINK_TRANSMIT, 360000, LinkRecord(data),
         [&](CLinkCom& link) {
             return link.WriteDataRecord(data.data(), long(data.size()), RECORD_WHOLE);
         }},
    };
    for (const Case& c : cases) {
        // The receiving cases send nothing before they wait, so they add no step to the script.
        if (!c.sent.empty())
            Script().Expect(c.sent);
        CLinkCom link(&cd);
        ASSERT_EQ(link.Open(c.direction, 0), 1) << c.wait;
        ui.ExpectMessage();
        const std::uint32_t start = Now();
        EXPECT_EQ(c.run(link), 0) << c.wait;
        EXPECT_EQ(link.GetDeviceStatus(), DEVICE_TIMEOUT) << c.wait;
        EXPECT_GE(Now() - start, c.limitMs) << c.wait;
        // The tolerance of 1000 ms is ten polls of this fixture, little beside a limit of 360000
        // ms but enough for the polls and pauses around the wait.
        EXPECT_LE(Now() - start, c.limitMs + 1000) << c.wait;
        ExpectLastMessage(c.direction == LINK_RECEIVE ? IDS_RECEIVE_ERROR : IDS_TRANSMIT_ERROR, CLinkCom::kNoAnswerText);
        link.Close(1);
        ExpectScriptDone();
    }
}

TEST_F(LinkComTest, ProgressWindowAndMainWindow)
{
    {
        CLinkCom link(&cd);
        ASSERT_EQ(link.Open(LINK_RECEIVE, 0), 1);
        ASSERT_NE(link.GetProgressDlg(), nullptr);
        ASSERT_EQ(ui.Progress().size(), 1u);
        EXPECT_EQ(ui.Progress()[0]->font, "ZQ730GRF");
        EXPECT_EQ(ui.Progress()[0]->caption, "KESMO ZQ-731");
        // The main window stays disabled as long as the progress window is up, so the user cannot
        // start a second transfer on the same device.
        EXPECT_FALSE(ui.MainWindowEnabled());
        // The bar follows the byte counter (a plain count while the range is empty) ...
        Script().Send(LinkRecord(Header(0x01, 30)));
        unsigned char buffer[30];
        ASSERT_EQ(link.ReadDataRecord(buffer, 30, RECORD_WHOLE, 0), 1);
        // A short wait runs the idle step, which is what brings the window up to date; the
        // counters alone change nothing on the screen.
        link.TimeWait(1);
        ASSERT_FALSE(ui.Progress()[0]->shown.empty());
        // The pair is the value shown and whether it is a plain count: 30 bytes with an empty
        // range give 30 and true.
        EXPECT_EQ(ui.Progress()[0]->shown.back(), std::make_pair(30L, true));
        // ... or the record counter, as a share of the range.
        link.m_nProgressMode = 2;
        // One record has been read so far, and 1 of 4 is shown as 25 percent.
        link.SetBarRange(0, 4, 1);
        link.TimeWait(1);
        EXPECT_EQ(ui.Progress()[0]->shown.back(), std::make_pair(25L, false));

        link.GetProgressDlg()->SetText("Receiving ...\r\nold item");
        // The item name takes the second line of the text: it replaces an old one, and is added
        // where there is only the first line. The last argument, 1 here and 0 below, makes no
        // difference to that.
        link.SetBarRangeEx(0, 10, "new item", 1);
        CString text;
        link.GetProgressDlg()->GetText(text);
        EXPECT_EQ(text, "Receiving ...\r\nnew item");
        link.GetProgressDlg()->SetText("Receiving ...");
        link.SetBarRangeEx(0, 10, "second", 0);
        link.GetProgressDlg()->GetText(text);
        EXPECT_EQ(text, "Receiving ...\r\nsecond");
        link.Close(1);
        EXPECT_TRUE(ui.Progress()[0]->destroyed);
        EXPECT_TRUE(ui.MainWindowEnabled());
        // Close(1) also gives up the device, so the next link on this description has to create
        // one of its own.
        EXPECT_EQ(cd.pDevice, nullptr);
    }
    // The generation-5 series: the other font, and paced writes.
    cd.nModelType = MODEL_GEN5;
    CLinkCom gen5(&cd);
    ASSERT_EQ(gen5.Open(LINK_TRANSMIT, 0), 1);
    EXPECT_EQ(ui.Progress().back()->font, "ZQ730ALG");
    // The description holds the device by its base class; the cast also proves that a serial one
    // was created.
    auto* serial = dynamic_cast<CSerialDevice*>(cd.pDevice.get());
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->GetOpenFlag(), CSerialDevice::OPEN_PACED);
    gen5.Close(1);

    // The connection test has no progress window.
    CLinkCom test(&cd);
    ASSERT_EQ(test.Open(LINK_CONNECT_TEST, 0), 1);
    EXPECT_EQ(test.GetProgressDlg(), nullptr);
    EXPECT_TRUE(ui.MainWindowEnabled());
    // Without a window there is nothing to set, but callers do not have to check for that before
    // they call.
    test.SetBarRange(0, 10, 1);
    test.SetBarRangeEx(0, 10, "x", 1);
    // One window for the first link and one for the second; the connection test added none.
    EXPECT_EQ(ui.Progress().size(), 2u);
    test.Close(1);
}

TEST_F(LinkComTest, LinksOfOneTransferShareTheDevice)
{
    CLinkCom first(&cd);
    ASSERT_EQ(first.Open(LINK_RECEIVE, 0), 1);
    CBaseDevice* device = cd.pDevice.get();
    CDeviceHandle* handle = first.GetDeviceHandle();
    ASSERT_NE(handle, nullptr);
    // Closing with 0 ends the link but leaves the device open in the description, so that the
    // calculator sees one unbroken connection from link to link.
    first.Close(0);
    EXPECT_EQ(cd.pDevice.get(), device);
    EXPECT_EQ(device->GetHandle(), handle);

    // A later link finds the device open and does not open it again ...
    CLinkCom second(&cd);
    ASSERT_EQ(second.Open(LINK_TRANSMIT, 0), 1);
    EXPECT_EQ(second.GetDeviceHandle(), handle);
    // The device calls back into the link that is using it now; if it still pointed to the first
    // one, progress and Cancel would go to a closed link.
    EXPECT_EQ(device->GetIdleArgument(), &second);
    second.Close(0);

    // ... unless asked to (flag 11).
    CLinkCom third(&cd);
    ASSERT_EQ(third.Open(LINK_RECEIVE, LINK_OPEN_AGAIN), 1);
    EXPECT_NE(third.GetDeviceHandle(), nullptr);
    third.Close(1);
    EXPECT_EQ(cd.pDevice, nullptr);

    // Flag 10 creates the device without opening it.
    CLinkCom fourth(&cd);
    ASSERT_EQ(fourth.Open(LINK_RECEIVE, LINK_OPEN_NO_DEVICE), 1);
    ASSERT_NE(cd.pDevice, nullptr);
    EXPECT_EQ(fourth.GetDeviceHandle(), nullptr);
    // The callback is in place although the port is not open, so a wait on the device can already
    // show progress and be cancelled.
    EXPECT_EQ(cd.pDevice->GetIdleCallback(), &StepLinkProgress);
    fourth.Close(1);
}

TEST_F(LinkComTest, DeviceNoLongerCallsADeletedLink)
{
    {
        CLinkCom link(&cd);
        ASSERT_EQ(link.Open(LINK_RECEIVE, 0), 1);
        link.Close(0);
    }
    ASSERT_NE(cd.pDevice, nullptr);
    EXPECT_EQ(cd.pDevice->GetIdleArgument(), nullptr);
    // The device outlives the link, and its wait runs the idle callback. An argument still
    // pointing to the link would be used here after the link's destruction.
    EXPECT_EQ(cd.pDevice->WaitWithIdle(5), DEVICE_OK);
}

// The failed-open message: its first line as it always was, the device's reason as its second.
void ExpectOpenFailureWith(const LinkTestUi& ui, const char* reason)
{
    const std::vector<CString> texts = ui.MessageTexts();
    ASSERT_FALSE(texts.empty());
    const std::string text = texts.back().GetString();
    const std::string first = LoadResString(IDS_FAILED_OPEN_COM).GetString();
    // Stops before the second substr, which would throw if the text were shorter than the first
    // line and its line break.
    ASSERT_EQ(text.substr(0, first.size() + 1), first + "\n") << text;
    const std::string second = text.substr(first.size() + 1);
    EXPECT_EQ(second.find('\n'), std::string::npos) << text;
    EXPECT_NE(second.find(reason), std::string::npos) << text;
}

TEST_F(LinkComTest, OpenFailureIsShownWithItsReasonAndTheDeviceStays)
{
    // Another program holds COM1 with a lock on its node; COM2 is not there; COM3 is a folder and
    // COM4 a plain file.
    const int other = ::open(calc.TerminalPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // The lock belongs to this open file description, not to the process, so it stands in the way
    // of the library's own open even though both happen in one process. It lasts until the
    // descriptor is closed at the end.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ScratchFolder scratch;
    const std::string folder = scratch.Path().GetString();
    const std::string plain = scratch.File("plain").GetString();
    ASSERT_TRUE(std::ofstream(plain) << "x");
    ::setenv("KES_COM3", folder.c_str(), 1);
    ::setenv("KES_COM4", plain.c_str(), 1);
    // Held in named strings because the table below keeps bare pointers into them. The folder's
    // reason stops after the colon, as the rest is the system's own wording.
    const std::string folderReason = "cannot open " + folder + ": ";
    const std::string plainReason = plain + " is not a serial port";
    const struct Case {
        const char* port;
        int status;
        const char* reason;
    } cases[] = {
        {"COM2", DEVICE_BAD_OPTION, "COM2 is mapped to \"/nonexistent/kes-unmapped-port\": No such file or directory"},
        {"COM1", DEVICE_OPEN_FAILED, "in use by another program"},
        {"COM3", DEVICE_OPEN_FAILED, folderReason.c_str()},
        {"COM4", DEVICE_OPEN_FAILED, plainReason.c_str()},
    };
    for (const Case& c : cases) {
        std::strcpy(cd.comm.szComName, c.port);
        CLinkCom link(&cd);
        ui.ExpectMessage();
        EXPECT_EQ(link.Open(LINK_RECEIVE, 0), 0) << c.port;
        ExpectOpenFailureWith(ui, c.reason);
        EXPECT_EQ(link.GetDeviceStatus(), c.status) << c.port;
        // The device has to remain after the failure because it holds the reason that the message
        // is compared with; Close(1) then removes it.
        ASSERT_NE(cd.pDevice, nullptr);
        EXPECT_EQ(ui.MessageTexts().back(), LoadResString(IDS_FAILED_OPEN_COM) + "\n" +
                                                 cd.pDevice->GetOpenErrorText())
            << c.port;
        EXPECT_EQ(link.GetProgressDlg(), nullptr);
        link.Close(1);
        EXPECT_EQ(cd.pDevice, nullptr);
    }
    ::close(other);
}

// A speed or a parity code outside their tables (settings written by hand) opens no port: the
// failed-open message names the option string, and nothing reaches the calculator.
TEST_F(LinkComTest, ASpeedOrParityOutsideItsTableIsRefusedWithItsOptionString)
{
    // One value is wrong per case and the other stays good, so each reason can come from one field
    // only.
    const struct Case {
        DWORD baud;
        BYTE parity;
        const char* reason;
    } cases[] = {
        {12345, PARITY_CODE_NONE, "the option string \"COM1:12345:NONE:BIT8:STOP1\" is not valid"},
        {38400, 7, "the option string \"COM1:38400:PARITY7:BIT8:STOP1\" is not valid"},
    };
    for (const Case& c : cases) {
        cd.comm.dwBaudRate = c.baud;
        cd.comm.byParity = c.parity;
        CLinkCom link(&cd);
        ui.ExpectMessage();
        EXPECT_EQ(link.Open(LINK_RECEIVE, 0), 0) << c.reason;
        EXPECT_EQ(link.GetDeviceStatus(), DEVICE_BAD_OPTION) << c.reason;
        ASSERT_FALSE(ui.MessageTexts().empty());
        EXPECT_EQ(ui.MessageTexts().back(), LoadResString(IDS_FAILED_OPEN_COM) + "\n" + c.reason);
        link.Close(1);
        EXPECT_EQ(cd.pDevice, nullptr);
    }
    // The calculator stands ready on COM1 the whole time, so any byte sent before the refusal
    // would show here.
    EXPECT_TRUE(Script().Received().empty()) << HexBytes(Script().Received());
}

TEST_F(LinkComTest, ReopenKeepsProgressAndCancel)
{
    CLinkCom link(&cd);
    ASSERT_EQ(link.Open(LINK_RECEIVE, 0), 1);
    // Takes a complete option string in place of the one made from the description, and opens the
    // same device again with it.
    ASSERT_EQ(link.Reopen("COM1:9600:EVEN:BIT8:STOP2"), 1);
    auto* serial = dynamic_cast<CSerialDevice*>(cd.pDevice.get());
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->GetSettings().baudRate, 9600u);
    // Had the reopening dropped the callback, later waits would neither move the bar nor notice
    // Cancel.
    EXPECT_EQ(cd.pDevice->GetIdleCallback(), &StepLinkProgress);
    ui.ExpectMessage();
    // An option that cannot be read gives the usual failed-open message, with the string itself as
    // the reason.
    EXPECT_EQ(link.Reopen("COM1:FAST"), 0);
    ExpectOpenFailureWith(ui, "COM1:FAST");
    link.Close(1);
}

TEST_F(LinkComTest, TimeWait)
{
    CLinkCom link(&cd);
    ASSERT_EQ(link.Open(LINK_RECEIVE, 0), 1);
    std::uint32_t start = Now();
    // A wait of 0 returns success without a single poll, so the virtual clock does not move at
    // all.
    EXPECT_EQ(link.TimeWait(0), 1);
    EXPECT_EQ(Now(), start);
    EXPECT_EQ(link.TimeWait(100), 1);
    EXPECT_GE(Now() - start, 100u);
    EXPECT_EQ(link.GetDeviceStatus(), DEVICE_OK);
    link.Close(1);
}

// The same record layer over the simulated USB calculator.
class LinkComUsbTest : public ::testing::Test {
protected:
    // Sets the description up directly, as FillSerial would choose the serial line. The path is
    // the one under which the simulated calculator is found.
    LinkComUsbTest()
    {
        clock = &ui.UseVirtualClock(1);
        ui.OnPump([this] { calc.Poll(); });
        cd.nLinkKind = LINK_USB;
        cd.nModelType = MODEL_GEN4;
        std::strcpy(cd.szUsbPath, SimUsbCalculator::kPath);
    }
    // Every step must have run and nothing the link sent may be left over.
    void ExpectScriptDone()
    {
        calc.Poll();
        EXPECT_TRUE(calc.Script().Done()) << calc.Script().Report();
        EXPECT_TRUE(calc.Script().Unconsumed().empty())
            << "unexpected: " << HexBytes(calc.Script().Unconsumed());
    }
    // The same check as in the serial fixture, made after the test's links are gone.
    void TearDown() override
    {
        calc.Poll();
        if (!calc.Script().Failed()) {
            EXPECT_TRUE(calc.Script().Unconsumed().empty())
                << "unexpected: " << HexBytes(calc.Script().Unconsumed());
        }
    }
    LinkTestUi ui;
    VirtualClock* clock = nullptr;
    SimUsbCalculator calc;
    tagCONNECT_DEVICE cd;
};

TEST_F(LinkComUsbTest, StallInsideARecordGivesTheReceiveAdvice)
{
    RunStallCases(ui, calc.Script(), cd, *clock);
    ExpectScriptDone();
}

TEST_F(LinkComUsbTest, HandshakeAndRecords)
{
    const Bytes header = Header(0x70), data = Header(0x01, 100);
    // The calculator speaks first and waits for each answer before it goes on, so the order of the
    // link calls below has to match these steps.
    calc.Script()
        .Send(B({0x16})).Expect(B({0x13}))
        .Send(LinkRecord(header)).Expect(B({0x06}))
        .Send(LinkRecord(data));
    CLinkCom link(&cd);
    ASSERT_EQ(link.Open(LINK_RECEIVE, 0), 1);
    // The kind of link in the description decides which device is created; the record calls after
    // this are the same as on the serial line.
    ASSERT_NE(dynamic_cast<CUsbDevice*>(cd.pDevice.get()), nullptr);
    EXPECT_EQ(link.StartReception(), 1);
    unsigned char buffer[100] = {};
    EXPECT_EQ(link.ReadHeaderRecord(buffer, 38, 0), 1);
    EXPECT_EQ(Bytes(buffer, buffer + 38), header);
    EXPECT_EQ(link.WriteStatus(LINK_STATUS_OK), 1);
    EXPECT_EQ(link.ReadDataRecord(buffer, 100, RECORD_WHOLE, 0), 1);
    EXPECT_EQ(Bytes(buffer, buffer + 100), data);
    ExpectScriptDone();
    EXPECT_EQ(link.IsConnect(), 1);
    link.Close(1);
    // Closing with 1 must also give the simulated port back, not just forget the device.
    EXPECT_EQ(calc.OpenPorts(), 0);
}

TEST_F(LinkComUsbTest, DataRecordsGoOutInPiecesOfSixteenBytes)
{
    const Bytes data = Header(0x02, 40);
    calc.Script().Expect(LinkRecord(data)).Send(B({0x06}));
    CLinkCom link(&cd);
    ASSERT_EQ(link.Open(LINK_TRANSMIT, 0), 1);
    EXPECT_EQ(link.WriteDataRecord(data.data(), long(data.size()), RECORD_WHOLE), 1);
    // ':', the bytes in pieces of at most 16, the checksum.
    EXPECT_EQ(calc.WriteSizes(), (std::vector<unsigned>{1, 16, 16, 8, 1}));
    EXPECT_EQ(link.GetByteCount(), 40u);
    EXPECT_EQ(link.GetRecordCount(), 1);
    ExpectScriptDone();
    link.Close(1);
}

TEST_F(LinkComUsbTest, CancelInTheProgressWindowEndsTheWaitForTheCalculator)
{
    // The wait for a calculator on USB has no time-out: only Cancel ends it.
    calc.Unplug();
    // Counting the searches, not the time, shows that the wait keeps looking for a calculator and
    // does not merely sleep.
    ui.PressCancelWhen([this] { return calc.EnumerateCalls() >= 50; });
    CLinkCom link(&cd);
    // Creates the device without opening it, since there is no calculator to open yet and the
    // search needs only the device.
    ASSERT_EQ(link.Open(LINK_RECEIVE, LINK_OPEN_NO_DEVICE), 1);
    auto* usb = dynamic_cast<CUsbDevice*>(cd.pDevice.get());
    ASSERT_NE(usb, nullptr);
    EXPECT_EQ(usb->WaitForDevice(cd.szUsbPath, int(sizeof cd.szUsbPath)), DEVICE_CANCELLED);
    EXPECT_GE(calc.EnumerateCalls(), 50);
    // At most two more searches after the press: the wait notices Cancel at once and does not
    // finish some longer round first.
    EXPECT_LE(calc.EnumerateCalls(), 52);
    EXPECT_EQ(GetLinkCancelFlag(), 1);
    EXPECT_TRUE(ui.MessageTexts().empty());
    link.Close(1);
    EXPECT_EQ(calc.OpenCount(), 0);
}

TEST_F(LinkComUsbTest, UnknownPathFailsToOpen)
{
    std::strcpy(cd.szUsbPath, "/sim/usb/none");
    CLinkCom link(&cd);
    ui.ExpectMessage();
    EXPECT_EQ(link.Open(LINK_RECEIVE, 0), 0);
    ExpectOpenFailureWith(ui, "cannot open /sim/usb/none");
    link.Close(1);
}

TEST(LinkComRealTime, TransferOverAPseudoTerminal)
{
    // Declared before the calculator as in the fixture, so that it is built first and destroyed
    // last.
    ScopedComPorts unmapped;
    PtyCalculator calc(1);
    const Bytes header = Header(0x23), data = Header(0x09, 64);
    calc.Script()
        .Expect(B({0x16})).Send(B({0x13}))
        .Expect(LinkRecord(header)).Wait(5).Send(B({0x06}))
        .Expect(LinkRecord(data)).Send(B({0x06}));
    // From here on the calculator has to answer by itself, as no pump is set up to poll it.
    calc.Start();
    tagCONNECT_DEVICE cd;
    FillSerial(cd, "COM1", MODEL_GEN4);
    CLinkCom link(&cd);
    ASSERT_EQ(link.Open(LINK_TRANSMIT, 0), 1);
    // These pauses pass in real time here, so they are cut to 5 ms to keep the test quick. They
    // are set after Open and before the first step that uses them.
    link.m_dwHandshakePause = 5;
    link.m_dwRecordPause = 5;
    EXPECT_EQ(link.StartTransmission(), 1);
    EXPECT_EQ(link.WriteHeaderRecord(header.data(), int(header.size())), 1);
    EXPECT_EQ(link.WriteDataRecord(data.data(), long(data.size()), RECORD_WHOLE), 1);
    // Waits until the calculator has taken its last step; looking at the script while it is still
    // at work would be a race.
    EXPECT_TRUE(calc.WaitFinished());
    EXPECT_TRUE(calc.Script().Done()) << calc.Script().Report();
    // A calculator that stops answering: the status time-out, shortened.
    link.m_dwStatusTimeout = 50;
    TestUi().ExpectMessage();
    EXPECT_EQ(link.ReadStatus(), 0);
    EXPECT_EQ(link.GetDeviceStatus(), DEVICE_TIMEOUT);
    link.Close(1);
    // The calculator got nothing beyond its script.
    calc.Drain();
    EXPECT_TRUE(calc.Script().Unconsumed().empty()) << "unexpected: " << HexBytes(calc.Script().Unconsumed());
}

}  // namespace link_com_test
