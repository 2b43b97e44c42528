// The transfer entry points against scripted calculators in virtual time: generation-7 receptions of
// main and storage memory (pseudo-terminal and USB through the libusb backend), older-generation
// receptions and screen captures, sending, the search for calculators on USB and the connection test.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "common/KesComnStrings.h"
#include "common/link/BaseDevice.h"
#include "common/link/LinkCom7.h"
#include "common/Messages.h"
#include "common/images/DibFile.h"
#include "data/ConnectDescription.h"
#include "data/KesObjList.h"
#include "data/LinkTransfer.h"
#include "data/ObListEx.h"
#include "data/gen4/Kes4Collection.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/Kes7Collection.h"
#include "data/gen7/Kes7Fls.h"
#include "data/gen7/KesmoObject7.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "tests/data/gen3/Gen3Test.h"
#include "tests/data/gen5/Gen5Test.h"
#include "tests/data/gen7/Gen7Items.h"
#include "tests/support/Gen7CalculatorTest.h"
#include "tests/support/LibUsbSimCalculator.h"
#include "tests/support/LinkTestUi.h"
#include "tests/support/OlderSerialCalculator.h"
#include "tests/support/PtyCalculator.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SimUsbCalculator.h"

namespace link_transfer_test {

using gen7data::ClassOf;
using gen7data::Pattern;
using gen7data::RecordOf;
using gen7data::SetupBody;

namespace {
const Bytes kAck00 = B({0x06, 0x30, 0x30, 0x30, 0x37, 0x30});
const Bytes kIdentity = B({0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                           0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F});

// The body of an item packet of main memory.
Bytes ItemBody(unsigned char type, std::size_t size, const char* name, const char* group = "")
{
    return gen7data::ItemBody("00", type, size, "main", name, group);
}

Bytes FlsBody(std::uint32_t size, const char* folder, const char* file)
{
    return gen7::DataCommon("00", 0x80, size, {folder, file, "", "", "fls0", ""});
}

// The storage listing request as the PC sends it.
Bytes StorageListing()
{
    return gen7::DataCommon("00", 0x80, 0, {"", "", "", "", "fls0", ""});
}

bool FileExists(const CString& path)
{
    return !path.IsEmpty() && access(path.GetString(), F_OK) == 0;
}

// A main-memory program object with one item, whose parent is the list.
CKesmoObject* ProgramObject(CObListEx* list, const char* name, const Bytes& data)
{
    auto* object = new CKes7ProgramFile;
    object->SetParent(list);
    const Bytes body = ItemBody(0x01, data.size(), name, "PG");
    Bytes packet = B("\x01" "251") + B(gen7::Hex(unsigned(body.size()), 4)) + body;
    object->AddItem(packet.data(), int(packet.size()), 0);
    object->AddRecord(data.data(), int(data.size()));
    return object;
}

using Transport = Gen7Transport;

// A generation-7 calculator on COM1 (pseudo-terminal) or on USB through the libusb backend; each
// transfer closes the device when it ends.
class Gen7TransferTest : public Gen7CalculatorTest {
protected:
    Gen7TransferTest() { cd.nCloseMode = 1; }

    // The calculator's answer to a request: acknowledged, the PC hands over the turn.
    Gen7Calculator& Answer(const char* command) { return Calc().ExpectCommand(command).Ack().ExpectChange(); }
    Gen7Calculator& AnswerStorage() { return Calc().ExpectCommand("49", StorageListing()).Ack().ExpectChange(); }

    CObListEx* Receive(int request)
    {
        cd.nRequest = request;
        CObList* list = ReceiveLinkData(cd);
        auto* ex = dynamic_cast<CObListEx*>(list);
        EXPECT_EQ(list == nullptr, ex == nullptr) << "a generation-7 reception gives a CObListEx";
        return ex;
    }

    // Sends a main-memory list of the one program PROGA holding `data`; TransmitLinkData's result.
    int SendProgram(const Bytes& data)
    {
        auto* list = new CObListEx;
        list->AddTail(ProgramObject(list, "PROGA", data));
        const int sent = TransmitLinkData(list, cd, nullptr);
        DestroyKesObjList(list);
        return sent;
    }

    // `transfer` (the calculator scripted) fails with the one message `message`; the script ran
    // whole and the device is closed.
    void ExpectFailureSaying(const CString& message, const std::function<void()>& transfer)
    {
        const std::size_t shown = ui.MessageTexts().size();
        ui.ExpectMessage();
        transfer();
        ExpectScriptDone();
        EXPECT_EQ(cd.pDevice, nullptr);
        const std::vector<CString> texts = ui.MessageTexts();
        ASSERT_EQ(texts.size(), shown + 1);
        EXPECT_EQ(texts.back(), message);
    }
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Transports, Gen7TransferTest, ::testing::Values(Transport::Serial, Transport::LibUsb),
                         Gen7TransportName);

TEST_P(Gen7TransferTest, MainMemoryIsSetupThenItemsAndTheDeviceStaysUntilDisconnected)
{
    const Bytes program = Pattern(300, 1);
    cd.nCloseMode = 0;
    Calc().Connect(kIdentity, "MYCALC");
    Answer("33")
        .SendCommand("32", SetupBody("Angle", "01")).Expect(kAck00)
        .Change();
    Answer("29")
        .SendCommand("25", ItemBody(0x01, program.size(), "PROG1", "PG")).Expect(kAck00)
        .SendData("25", program)
        .Change();
    CObListEx* list = Receive(REQUEST_MAIN_MEMORY);
    ASSERT_NE(list, nullptr) << Script().Report();
    ExpectScriptDone();
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(ClassOf(list->GetHead()), "CKes7Setup");
    auto* programs = static_cast<CKesmoObject*>(list->GetTail());
    EXPECT_EQ(ClassOf(programs), "CKes7ProgramFile");
    EXPECT_EQ(RecordOf(programs, 0), program);
    EXPECT_TRUE(list->GetOwnImagePath().IsEmpty());
    DestroyKesObjList(list);
    ASSERT_FALSE(ui.Progress().empty());
    EXPECT_EQ(ui.Progress().front()->texts.front(), "Receiving ...");

    // Close mode 0 keeps the calculator: the connection test asks the device and keeps it (a serial
    // port is not asked at all); the disconnection ends the reception with a terminate on USB.
    ASSERT_NE(cd.pDevice, nullptr);
    EXPECT_EQ(LinkIsConnect(&cd), Usb() ? 1 : 0);
    ASSERT_NE(cd.pDevice, nullptr);
    ScriptEnd();
    LinkDisConnect(&cd);
    ExpectScriptDone();
    EXPECT_EQ(cd.pDevice, nullptr);
    EXPECT_EQ(LinkIsConnect(&cd), 0);
    LinkDisConnect(&cd);  // nothing left to end
}

TEST_P(Gen7TransferTest, RoleChangeFirstGivesAnEmptyList)
{
    Calc().Connect(kIdentity, "MYCALC");
    Answer("33").Change();
    Answer("29").Change();
    ScriptEnd();
    CObListEx* list = Receive(REQUEST_MAIN_MEMORY);
    ASSERT_NE(list, nullptr) << Script().Report();
    EXPECT_TRUE(list->IsEmpty());
    ExpectScriptDone();
    EXPECT_EQ(cd.pDevice, nullptr);
    DestroyKesObjList(list);
}

TEST_P(Gen7TransferTest, TerminateInMidStreamGivesNullAndLeavesNothing)
{
    const Bytes program = Pattern(300, 2);
    Calc().Connect(kIdentity, "MYCALC");
    Answer("33").Change();
    Answer("29")
        .SendCommand("25", ItemBody(0x01, program.size(), "PROG1", "PG")).Expect(kAck00)
        .SendData("25", program)
        .SendCommand("25", ItemBody(0x01, program.size(), "PROG2", "PG")).Expect(kAck00)
        .Terminate().ExpectAck();
    ui.ExpectMessage();
    // The list of the first item is destroyed once (a second destruction would be caught by the
    // address sanitizer), and no terminate answers the calculator's own.
    EXPECT_EQ(Receive(REQUEST_MAIN_MEMORY), nullptr);
    ExpectScriptDone();
    EXPECT_EQ(cd.pDevice, nullptr);
    EXPECT_EQ(ui.MessageTexts().size(), 1u);
}

TEST_P(Gen7TransferTest, FailedStorageReceptionLeavesNoImageBehind)
{
    ScopedTempFolder temp;
    const Bytes data = Pattern(300, 7);
    const CString folderName = GetPrivateTempFolderName();
    const std::string privateFolder(folderName.Left(folderName.GetLength() - 1).GetString());
    const struct {
        const char* what;
        bool folderRefused;  // a file stands where the private temporary folder belongs
    } cases[] = {{"no private temporary folder", true}, {"calculator ends in mid-stream", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPcLinkError();
        Calc().Connect(kIdentity, "MYCALC");
        if (c.folderRefused) {
            // Nothing is asked of the calculator.
            ASSERT_TRUE(WriteWholeFile(privateFolder.c_str(), "x", 1));
            ScriptEnd();
        } else {
            AnswerStorage()
                .SendCommand("45", FlsBody(0, "DIR", "")).Expect(kAck00)
                .SendCommand("45", FlsBody(std::uint32_t(data.size()), "DIR", "a.txt")).Expect(kAck00)
                .SendData("45", data)
                .SendCommand("45", FlsBody(std::uint32_t(data.size()), "DIR", "b.txt")).Expect(kAck00)
                .Terminate().ExpectAck();
        }
        const std::size_t shown = ui.MessageTexts().size();
        ui.ExpectMessage();
        EXPECT_EQ(Receive(REQUEST_STORAGE_MEMORY), nullptr);
        ExpectScriptDone();
        EXPECT_EQ(cd.pDevice, nullptr);
        EXPECT_EQ(ui.MessageTexts().size(), shown + 1);
        if (c.folderRefused) {
            EXPECT_EQ(GetPcLinkError(), PCLINK_REPORTED);
            ASSERT_EQ(::unlink(privateFolder.c_str()), 0);
        } else {
            // The list's own image went with the list.
            EXPECT_EQ(FolderEntries(privateFolder.c_str()), std::vector<std::string>{});
        }
    }
}

TEST_P(Gen7TransferTest, EachStorageReceptionKeepsItsFilesInAnImageOfItsOwn)
{
    const Bytes first = Pattern(300, 3);
    const Bytes second = Pattern(40, 4);
    for (const Bytes* data : {&first, &second}) {
        Calc().Connect(kIdentity, "MYCALC");
        AnswerStorage()
            .SendCommand("45", FlsBody(0, "DIR", "")).Expect(kAck00)
            .SendCommand("45", FlsBody(std::uint32_t(data->size()), "DIR", "a.txt")).Expect(kAck00)
            .SendData("45", *data)
            .Change();
        ScriptEnd();
    }
    CObListEx* one = Receive(REQUEST_STORAGE_MEMORY);
    ASSERT_NE(one, nullptr) << Script().Report();
    CObListEx* two = Receive(REQUEST_STORAGE_MEMORY);
    ASSERT_NE(two, nullptr) << Script().Report();
    ExpectScriptDone();

    // Two images of their own in the private temporary folder, neither the shared temporary image.
    const CString shared = GetTempFlashFileName();
    const CString folder = shared.Left(shared.ReverseFind('/') + 1);
    for (CObListEx* list : {one, two}) {
        EXPECT_TRUE(FileExists(list->GetOwnImagePath()));
        EXPECT_EQ(list->GetOwnImagePath().Left(folder.GetLength()), folder);
        EXPECT_NE(list->GetOwnImagePath(), shared);
    }
    EXPECT_NE(one->GetOwnImagePath(), two->GetOwnImagePath());

    // Each list reads its files from its own image, after the other reception too.
    const CString onePath = one->GetOwnImagePath();
    for (auto [list, data] : {std::pair{one, &first}, std::pair{two, &second}}) {
        ASSERT_EQ(list->GetCount(), 1);
        auto* entry = dynamic_cast<CKes7Fls*>(static_cast<CObject*>(list->GetHead()));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->IsFolder(), 1);
        ASSERT_EQ(entry->GetItemCount(), 1);
        EXPECT_EQ(RecordOf(entry, 0), *data);
    }
    // The image goes with its list.
    DestroyKesObjList(one);
    EXPECT_FALSE(FileExists(onePath));
    DestroyKesObjList(two);
}

TEST_P(Gen7TransferTest, GenerationSevenListGoesOutWhole)
{
    const Bytes a = Pattern(300, 5);
    const Bytes b = Pattern(20, 6);
    auto* list = new CObListEx;
    list->AddTail(ProgramObject(list, "PROGA", a));
    list->AddTail(ProgramObject(list, "PROGB", b));
    Calc().Connect(kIdentity, "MYCALC");
    Calc().ExpectCommand("25", ItemBody(0x01, a.size(), "PROGA", "PG")).Ack()
        .ReceiveData("25", a)
        .ExpectCommand("25", ItemBody(0x01, b.size(), "PROGB", "PG")).Ack()
        .ReceiveData("25", b);
    ScriptEnd();
    EXPECT_EQ(TransmitLinkData(list, cd, nullptr), 1);
    ExpectScriptDone();
    EXPECT_EQ(cd.pDevice, nullptr);
    ASSERT_FALSE(ui.Progress().empty());
    EXPECT_EQ(ui.Progress().front()->texts.front(), "Transmitting ...");
    EXPECT_EQ(list->GetCount(), 2);
    DestroyKesObjList(list);
}

TEST_P(Gen7TransferTest, ScreenBecomesAOneBitBitmapWithTheFirstRowOnTop)
{
    Bytes screen(1024, 0);
    for (int i = 0; i < 16; ++i)
        screen[std::size_t(i)] = BYTE(0x80 >> (i % 8)) | BYTE(i);
    screen[1023] = 0x01;
    Calc().SendScreen(screen);
    // The main frame's capture leaves the request 0; the browser's says 3. Neither ends with a
    // terminate: the calculator sends its screen and nothing more.
    for (int request : {REQUEST_NONE, REQUEST_SCREEN}) {
        if (request == REQUEST_SCREEN)
            Calc().SendScreen(screen);
        cd.nRequest = request;
        std::unique_ptr<CKesmoObject> object(CaptureScreenImage(cd));
        ASSERT_NE(object, nullptr) << Script().Report();
        EXPECT_EQ(cd.pDevice, nullptr);
        ScratchFolder scratch;
        CDibFile image(object->GetScreenDib());
        const CString path = scratch.File("screen.bmp");
        ASSERT_EQ(image.Save(path), 1);
        const Bytes bmp = ReadBytes(path.str());
        ASSERT_EQ(bmp.size(), 1086u);
        const BYTE* info = bmp.data() + 14;
        EXPECT_EQ(info[4] | info[5] << 8, 128);   // width
        EXPECT_EQ(info[8] | info[9] << 8, 64);    // height, rows bottom-up
        EXPECT_EQ(info[14], 1);                   // bits per pixel
        EXPECT_EQ(Bytes(info + 40, info + 48), B({0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}));  // 0 white, 1 black
        const BYTE* pixels = bmp.data() + 62;
        EXPECT_EQ(Bytes(pixels + 63 * 16, pixels + 64 * 16), Bytes(screen.begin(), screen.begin() + 16));
        EXPECT_EQ(pixels[15], 0x01);  // the last screen byte ends the bottom row
    }
    ExpectScriptDone();
    EXPECT_TRUE(Script().Received().empty()) << HexBytes(Script().Received());
    ASSERT_FALSE(ui.Progress().empty());
    EXPECT_EQ(ui.Progress().front()->texts.front(), "Screen Capturing ...");
}

// The receive or transmit error with the line that says what happened, before the advice.
CString AdviceWith(int id, const char* detail)
{
    return MessageWithDetail(id, detail);
}

// A failed generation-7 reception says why: the calculator refusing the request, staying silent,
// going away, or sending item data that cannot be converted (the calculator is then told that the
// transfer ends).
TEST_P(Gen7TransferTest, FailedReceptionsSayWhy)
{
    const Bytes badList(20, 0xFF);  // a list whose header holds no layout of 20 bytes
    const std::vector<Bytes> badPackets = gen7::DataPackets("25", badList);
    const struct Case {
        const char* what;
        std::function<void(Gen7Calculator&)> script;
        CString message;  // empty: any one message
    } cases[] = {
        {"refused with 04", [](Gen7Calculator& c) { c.ExpectCommand("33").Nak("04"); },
         AdviceWith(IDS_RECEIVE_ERROR, "the calculator refused the request")},
        {"refused with 03", [](Gen7Calculator& c) { c.ExpectCommand("33").Nak("03"); },
         AdviceWith(IDS_RECEIVE_ERROR, "the calculator refused the request")},
        {"the second request refused with 03",
         [](Gen7Calculator& c) { c.ExpectCommand("33").Ack().ExpectChange().Change().ExpectCommand("29").Nak("03"); },
         AdviceWith(IDS_RECEIVE_ERROR, "the calculator refused the request")},
        {"refused with 05", [](Gen7Calculator& c) { c.ExpectCommand("33").Nak("05"); },
         LoadResString(IDS_MEMORY_FULL)},
        {"refused with 01 three times",
         [](Gen7Calculator& c) { c.ExpectCommand("33").Nak("01").ExpectCommand("33").Nak("01").ExpectCommand("33").Nak("01"); },
         AdviceWith(IDS_RECEIVE_ERROR, "the calculator refused the same packet three times")},
        {"silent past the check",
         [](Gen7Calculator& c) { c.ExpectCommand("33").ExpectCheck("01").ExpectTerminate("02"); },
         AdviceWith(IDS_RECEIVE_ERROR, CLinkCom7::kNoAnswerText)},
        {"silent where its data is due",
         [](Gen7Calculator& c) {
             c.ExpectCommand("33").Ack().ExpectChange().Change();
             c.ExpectCommand("29").Ack().ExpectChange()
                 .SendCommand("25", ItemBody(0x01, 300, "PROGA", "PG")).Expect(kAck00);
         },
         AdviceWith(IDS_RECEIVE_ERROR, CLinkCom7::kNoAnswerText)},
        {"item data that cannot be converted",
         [&](Gen7Calculator& c) {
             c.ExpectCommand("33").Ack().ExpectChange().Change();
             c.ExpectCommand("29").Ack().ExpectChange()
                 .SendCommand("25", ItemBody(0x05, badList.size(), "1LIST1", "LISTFILE1")).Expect(kAck00)
                 .Send(badPackets[0]).ExpectTerminate("01").Ack();
         },
         AdviceWith(IDS_RECEIVE_ERROR, "the calculator sent item data that could not be converted")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calc().Connect(kIdentity, "MYCALC");
        c.script(Calc());
        // The calculator that closed the transfer itself gets no terminate of the PC's.
        if (std::string(c.what) != "item data that cannot be converted" && std::string(c.what) != "silent past the check")
            ScriptEnd();
        ExpectFailureSaying(c.message, [&] { EXPECT_EQ(Receive(REQUEST_MAIN_MEMORY), nullptr); });
    }
}

// The user cancels a reception in the middle of an item's data: the calculator finishes the packet
// it was sending, refuses the terminate once and then takes it. The reception ends there, without a
// message and without a second terminate, soon after the Cancel.
TEST_P(Gen7TransferTest, ACancelledReceptionEndsWithTheCalculatorsAnswerToItsTerminate)
{
    const Bytes program = Pattern(600, 3);
    const std::vector<Bytes> packets = gen7::DataPackets("25", program);
    const Bytes& cut = packets[1];
    bool cancelNow = false;
    std::uint32_t cancelledAt = 0;
    ui.PressCancelWhen([&] { return cancelNow; });
    Calc().Connect(kIdentity, "MYCALC");
    Answer("33").Change();
    Answer("29")
        .SendCommand("25", ItemBody(0x01, program.size(), "PROG1", "PG")).Expect(kAck00)
        .Send(packets[0]).Expect(kAck00)
        .Send(Bytes(cut.begin(), cut.begin() + 100))
        .Wait(50)
        .Do([&] {
            cancelNow = true;
            cancelledAt = Now();
        })
        .Send(Bytes(cut.begin() + 100, cut.end()));
    Calc().ExpectTerminate("01").Nak("01").ExpectTerminate("01").Ack();
    EXPECT_EQ(Receive(REQUEST_MAIN_MEMORY), nullptr);
    ExpectScriptDone();
    EXPECT_TRUE(ui.MessageTexts().empty());
    EXPECT_EQ(cd.pDevice, nullptr);
    EXPECT_LT(Now() - cancelledAt, 2000u);
}

TEST_P(Gen7TransferTest, ACalculatorUnpluggedWhileThePcWaitsIsReported)
{
    Calc().Connect(kIdentity, "MYCALC");
    Calc().ExpectCommand("33").HangUp();
    ui.ExpectMessage();
    EXPECT_EQ(Receive(REQUEST_MAIN_MEMORY), nullptr);
    EXPECT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts().back(), AdviceWith(IDS_RECEIVE_ERROR, kLineClosedText));
    EXPECT_EQ(cd.pDevice, nullptr);
}

// The calculator's end of the line closes in the middle of a transfer (its program ended, its cable
// pulled): the one message says so, receiving and sending alike.
TEST_P(Gen7TransferTest, ALineThatClosesInAStorageFileSaysTheCalculatorClosedIt)
{
    const Bytes data = Pattern(300, 9);
    const Bytes first = gen7::DataPackets("45", data)[0];
    Calc().Connect(kIdentity, "MYCALC");
    AnswerStorage()
        .SendCommand("45", FlsBody(0, "DIR", "")).Expect(kAck00)
        .SendCommand("45", FlsBody(std::uint32_t(data.size()), "DIR", "a.txt")).Expect(kAck00)
        .Send(Bytes(first.begin(), first.begin() + 40))
        .HangUp();
    ExpectFailureSaying(AdviceWith(IDS_RECEIVE_ERROR, kLineClosedText),
                        [&] { EXPECT_EQ(Receive(REQUEST_STORAGE_MEMORY), nullptr); });
}

TEST_P(Gen7TransferTest, ALineThatClosesDuringASendSaysTheCalculatorClosedIt)
{
    const Bytes data = Pattern(600, 9);
    const std::vector<Bytes> packets = gen7::DataPackets("25", data);
    Calc().Connect(kIdentity, "MYCALC");
    Calc().ExpectCommand("25", ItemBody(0x01, data.size(), "PROGA", "PG")).Ack()
        .Expect(packets[0]).Ack()
        .HangUp();
    ExpectFailureSaying(AdviceWith(IDS_TRANSMIT_ERROR, kLineClosedText), [&] { EXPECT_EQ(SendProgram(data), 0); });
}

// A data packet numbered `number` of `total`, carrying `data`.
Bytes DataPacket(unsigned total, unsigned number, const Bytes& data)
{
    return gen7::Packet(gen7::kData, "25", B(gen7::Hex(total, 4) + gen7::Hex(number, 4)) + data);
}

// The data packets of an item come numbered 1, 2, 3 ... of one total and carry what the item
// announced: a packet again, one skipped, a total that changes or data that ends short is refused
// (the calculator is told), the reception keeps nothing of it, and the message says why.
TEST_P(Gen7TransferTest, DataPacketsOutOfTurnOrShortAreRefusedAndSayWhy)
{
    const Bytes list = Pattern(616, 12);
    const Bytes first(list.begin(), list.begin() + 256);
    const Bytes second(list.begin() + 256, list.begin() + 512);
    const Bytes rest(list.begin() + 512, list.end());
    const CString outOfTurn = AdviceWith(IDS_RECEIVE_ERROR, CKesmoObject7::kDataOutOfTurnText);
    const struct Case {
        const char* what;
        std::vector<Bytes> acknowledged;  // the packets the PC takes before the one it refuses
        Bytes refused;
        CString message;
    } cases[] = {
        {"packet 1 again", {DataPacket(3, 1, first)}, DataPacket(3, 1, first), outOfTurn},
        {"packet 2 skipped", {DataPacket(3, 1, first)}, DataPacket(3, 3, rest), outOfTurn},
        {"packet 0 first", {}, DataPacket(3, 0, first), outOfTurn},
        {"the total changed", {DataPacket(3, 1, first)}, DataPacket(2, 2, second), outOfTurn},
        {"2 of 2 holding 300 of the 616 bytes", {DataPacket(2, 1, first)},
         DataPacket(2, 2, Bytes(rest.begin(), rest.begin() + 44)),
         AdviceWith(IDS_RECEIVE_ERROR, CKesmoObject7::kDataTooShortText)},
        {"more than announced", {DataPacket(4, 1, first), DataPacket(4, 2, second)},
         DataPacket(4, 3, first), AdviceWith(IDS_RECEIVE_ERROR, CKesmoObject7::kDataTooLongText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calc().Connect(kIdentity, "MYCALC");
        Answer("33").Change();
        Answer("29").SendCommand("25", ItemBody(0x05, list.size(), "1LIST1", "LISTFILE1")).Expect(kAck00);
        for (const Bytes& packet : c.acknowledged)
            Calc().Send(packet).Expect(kAck00);
        Calc().Send(c.refused).ExpectNak("00");
        ScriptEnd();
        ExpectFailureSaying(c.message, [&] { EXPECT_EQ(Receive(REQUEST_MAIN_MEMORY), nullptr); });
    }
}

// An item counts as sent only when the calculator acknowledged its command and each of its data
// packets: a role change or another packet in their place fails the send, which says so.
TEST_P(Gen7TransferTest, AnItemOrItsDataAnsweredByAnotherPacketIsNoSend)
{
    const Bytes data = Pattern(300, 13);
    const Bytes command = ItemBody(0x01, data.size(), "PROGA", "PG");
    const std::vector<Bytes> packets = gen7::DataPackets("25", data);
    // The transfer failed, not the port: the transmit error says what came.
    const CString unexpected = AdviceWith(IDS_TRANSMIT_ERROR, CLinkCom7::kUnexpectedPacketText);
    const struct Case {
        const char* what;
        std::function<void(Gen7Calculator&)> script;
    } cases[] = {
        {"the item answered with a role change", [&](Gen7Calculator& c) { c.ExpectCommand("25", command).Change(); }},
        {"the item answered with an item packet",
         [&](Gen7Calculator& c) { c.ExpectCommand("25", command).SendCommand("25", command); }},
        {"a data packet answered with a role change",
         [&](Gen7Calculator& c) { c.ExpectCommand("25", command).Ack().Expect(packets[0]).Change(); }},
        {"the last data packet answered with a data packet",
         [&](Gen7Calculator& c) {
             c.ExpectCommand("25", command).Ack().Expect(packets[0]).Ack().Expect(packets[1]).Send(packets[1]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calc().Connect(kIdentity, "MYCALC");
        c.script(Calc());
        ScriptEnd();
        ExpectFailureSaying(unexpected, [&] { EXPECT_EQ(SendProgram(data), 0); });
    }

    // The item exists and the user overwrites it: the answer "01" taken with another packet in
    // place of the acknowledgement sends no data.
    Calc().Connect(kIdentity, "MYCALC");
    Calc().ExpectCommand("25", command).Nak("02").ExpectAck("01").Change();
    ScriptEnd();
    ui.ExpectOverwrite(0);
    ExpectFailureSaying(unexpected, [&] { EXPECT_EQ(SendProgram(data), 0); });
}

// A packet of the calculator's that fails its checksum, and an answer that is no packet at all,
// through the reception and the sending: the one message says which it was.
TEST_P(Gen7TransferTest, ADamagedPacketOrAGarbageAnswerSaysWhich)
{
    const Bytes data = Pattern(300, 10);
    const Bytes command = ItemBody(0x01, data.size(), "PROGA", "PG");
    const Bytes badAck = B("\x06" "000" "71");  // the acknowledge "00" with a wrong checksum
    Bytes badData = gen7::DataPackets("25", data)[0];
    badData[20] ^= 0x01;
    const CString damagedReceive = AdviceWith(IDS_RECEIVE_ERROR, CLinkCom7::kChecksumText);
    const CString damagedSend = AdviceWith(IDS_TRANSMIT_ERROR, CLinkCom7::kChecksumText);
    const CString garbageReceive = AdviceWith(IDS_RECEIVE_ERROR, CLinkCom7::kNotAPacketText);
    const CString garbageSend = AdviceWith(IDS_TRANSMIT_ERROR, CLinkCom7::kNotAPacketText);
    const struct Case {
        const char* what;
        bool sending;
        bool started;  // the link started: the end of the transfer terminates it on USB
        std::function<void(Gen7Calculator&)> script;
        CString message;
    } cases[] = {
        {"the check answered with a damaged packet, receiving", false, false,
         [&](Gen7Calculator& c) { c.ExpectCheck("00").Send(badAck); }, damagedReceive},
        {"the check answered with a damaged packet, sending", true, false,
         [&](Gen7Calculator& c) { c.ExpectCheck("00").Send(badAck); }, damagedSend},
        {"a damaged data packet", false, true,
         [&](Gen7Calculator& c) {
             c.Connect(kIdentity, "MYCALC");
             c.ExpectCommand("33").Ack().ExpectChange().Change();
             c.ExpectCommand("29").Ack().ExpectChange()
                 .SendCommand("25", ItemBody(0x01, data.size(), "PROGA", "PG")).Expect(kAck00)
                 .Send(badData);
         },
         damagedReceive},
        {"the data acknowledged with a damaged packet", true, true,
         [&](Gen7Calculator& c) {
             c.Connect(kIdentity, "MYCALC");
             c.ExpectCommand("25", command).Ack().Expect(gen7::DataPackets("25", data)[0]).Send(badAck);
         },
         damagedSend},
        {"a request answered with one garbage byte", false, true,
         [&](Gen7Calculator& c) { c.Connect(kIdentity, "MYCALC").ExpectCommand("33").Send(B("x")); }, garbageReceive},
        {"an item answered with one garbage byte", true, true,
         [&](Gen7Calculator& c) { c.Connect(kIdentity, "MYCALC").ExpectCommand("25", command).Send(B("x")); },
         garbageSend},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.script(Calc());
        if (c.started)
            ScriptEnd();
        ExpectFailureSaying(c.message, [&] {
            if (c.sending) {
                EXPECT_EQ(SendProgram(data), 0);
            } else {
                EXPECT_EQ(Receive(REQUEST_MAIN_MEMORY), nullptr);
            }
        });
    }
}

// A screen that fails its checksum is followed by the next one: a good one is the capture's picture,
// with nothing said; when none comes, the capture ends with the one message of the damaged screen
// (not a second one about the silence after it).
TEST_P(Gen7TransferTest, ACaptureWhoseScreenFailsItsChecksumReportsItOnceOrTakesTheNext)
{
    const Bytes bitmap = Pattern(1024, 11);
    Bytes damaged = gen7::Screen(bitmap);
    damaged[300] ^= 0x10;
    cd.nRequest = REQUEST_SCREEN;

    Calc().Send(damaged).SendScreen(bitmap);
    std::unique_ptr<CKesmoObject> screen(CaptureScreenImage(cd));
    ASSERT_NE(screen, nullptr) << Script().Report();
    EXPECT_NE(screen->GetScreenDib(), nullptr);
    EXPECT_TRUE(ui.MessageTexts().empty());

    // This side waits for the screen: the silence after the damaged one is asked about once.
    Calc().Send(damaged).ExpectCheck("01");
    ui.ExpectMessage();
    const std::uint32_t start = Now();
    // What the progress window shows ten seconds into the wait.
    CString textWaiting;
    std::pair<long, bool> barWaiting{-1, false};
    ui.PressCancelWhen([&] {
        const LinkProgressRecord& progress = *ui.Progress().back();
        if (textWaiting.IsEmpty() && Now() - start >= 10000 && !progress.texts.empty() && !progress.shown.empty()) {
            textWaiting = progress.texts.back();
            barWaiting = progress.shown.back();
        }
        return false;
    });
    EXPECT_EQ(CaptureScreenImage(cd), nullptr);
    EXPECT_LT(Now() - start, 21000u);
    ExpectScriptDone();
    EXPECT_EQ(cd.pDevice, nullptr);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts().back(), AdviceWith(IDS_RECEIVE_ERROR, CLinkCom7::kChecksumText));
    // While it waits, the progress window says what for, its bar back at the start.
    EXPECT_EQ(textWaiting, "Screen Capturing ...\r\nThe screen came damaged: waiting for the next one.");
    EXPECT_EQ(barWaiting, std::make_pair(0L, false));
}

// A screen capture over USB waits for the calculator to be plugged in for as long as the user lets
// it: the progress window says so at once, without a bar standing at 0%; Cancel ends the wait
// without a message. Once the calculator is there the window is as before and the screen comes.
TEST_P(Gen7TransferTest, ACaptureThatWaitsForTheCalculatorSaysSo)
{
    if (!Usb())
        GTEST_SKIP() << "a serial port has no calculator to wait for";
    cd.nRequest = REQUEST_SCREEN;
    const CString waiting = "Screen Capturing ...\r\nWaiting for the calculator: connect it by USB, or Cancel.";
    // Plugged in while the capture waits: then the screen is read under the window's own text and
    // bar.
    usb->AppearAfterPolls(5);
    Calc().SendScreen(Pattern(1024, 12));
    {
        std::unique_ptr<CKesmoObject> screen(CaptureScreenImage(cd));
        ASSERT_NE(screen, nullptr) << Script().Report();
        const LinkProgressRecord& progress = *ui.Progress().back();
        const auto shown = std::find(progress.texts.begin(), progress.texts.end(), waiting);
        ASSERT_NE(shown, progress.texts.end());
        EXPECT_NE(std::find(shown, progress.texts.end(), "Screen Capturing ..."), progress.texts.end());
        EXPECT_EQ(progress.style, ProgressStyle::Percent);
    }

    // Never plugged in: Cancel ends the wait, without a message.
    usb->Unplug();
    const std::uint32_t start = Now();
    CString textAtOnce;
    ProgressStyle styleAtOnce = ProgressStyle::Percent;
    ui.PressCancelWhen([&] {
        const LinkProgressRecord& progress = *ui.Progress().back();
        if (textAtOnce.IsEmpty() && !progress.texts.empty()) {
            textAtOnce = progress.texts.back();
            styleAtOnce = progress.style;
        }
        return Now() - start >= 30000;
    });
    EXPECT_EQ(CaptureScreenImage(cd), nullptr);
    EXPECT_EQ(textAtOnce, waiting);
    EXPECT_EQ(styleAtOnce, ProgressStyle::None);
    EXPECT_TRUE(ui.MessageTexts().empty());
    EXPECT_EQ(cd.pDevice, nullptr);
}

// A screen capture on a serial port that is not there fails at once with the port's own message:
// nothing is waited for, and the progress window never asks for a calculator on USB.
TEST_P(Gen7TransferTest, ACaptureOnAnAbsentSerialPortSaysSoAtOnce)
{
    if (Usb())
        GTEST_SKIP() << "the USB capture waits for its calculator";
    cd.nRequest = REQUEST_SCREEN;
    std::strcpy(cd.comm.szComName, "COM7");
    ui.ExpectMessage();
    const std::uint32_t start = Now();
    EXPECT_EQ(CaptureScreenImage(cd), nullptr);
    EXPECT_LT(Now() - start, 1000u);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts().back().Left(24), "Failed to open COM port\n");
    ASSERT_FALSE(ui.Progress().empty());
    for (const CString& text : ui.Progress().back()->texts)
        EXPECT_EQ(text.Find("Waiting"), -1) << text.GetString();
    EXPECT_EQ(cd.pDevice, nullptr);
}

// A failed generation-7 send says why: refusals of the item's command or of its data.
TEST_P(Gen7TransferTest, FailedSendsSayWhy)
{
    const Bytes data = Pattern(300, 8);
    const Bytes command = ItemBody(0x01, data.size(), "PROGA", "PG");
    const std::vector<Bytes> packets = gen7::DataPackets("25", data);
    const struct Case {
        const char* what;
        std::function<void(Gen7Calculator&)> script;
        CString message;
    } cases[] = {
        {"command refused with 04", [&](Gen7Calculator& c) { c.ExpectCommand("25", command).Nak("04"); },
         AdviceWith(IDS_TRANSMIT_ERROR, "the calculator refused the data")},
        {"command refused with 05", [&](Gen7Calculator& c) { c.ExpectCommand("25", command).Nak("05"); },
         LoadResString(IDS_MEMORY_FULL)},
        {"data refused with 05", [&](Gen7Calculator& c) { c.ExpectCommand("25", command).Ack().Expect(packets[0]).Nak("05"); },
         LoadResString(IDS_MEMORY_FULL)},
        {"data refused with 04", [&](Gen7Calculator& c) { c.ExpectCommand("25", command).Ack().Expect(packets[0]).Nak("04"); },
         AdviceWith(IDS_TRANSMIT_ERROR, "the calculator refused the data")},
        {"command refused with 03", [&](Gen7Calculator& c) { c.ExpectCommand("25", command).Nak("03"); },
         AdviceWith(IDS_TRANSMIT_ERROR, "the calculator refused the data")},
        {"data refused with 03", [&](Gen7Calculator& c) { c.ExpectCommand("25", command).Ack().Expect(packets[0]).Nak("03"); },
         AdviceWith(IDS_TRANSMIT_ERROR, "the calculator refused the data")},
        {"command refused with 01 three times",
         [&](Gen7Calculator& c) {
             for (int i = 0; i < 3; ++i)
                 c.ExpectCommand("25", command).Nak("01");
         },
         AdviceWith(IDS_TRANSMIT_ERROR, "the calculator refused the same packet three times")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calc().Connect(kIdentity, "MYCALC");
        c.script(Calc());
        ScriptEnd();
        ExpectFailureSaying(c.message, [&] { EXPECT_EQ(SendProgram(data), 0); });
    }
}

// The late answer of the transfer before is not taken for the answer to the next one's check.
TEST_P(Gen7TransferTest, TwoReceivesBackToBackAgainstALateAnswer)
{
    Calc().Connect(kIdentity, "MYCALC");
    Answer("33").Change();
    Answer("29").Change();
    ScriptEnd();
    Calc().Wait(60).Ack();  // late: after the PC has closed the first transfer
    Calc().Connect(kIdentity, "MYCALC");
    Answer("33").Change();
    Answer("29").Change();
    ScriptEnd();
    for (int transfer = 0; transfer < 2; ++transfer) {
        CObListEx* list = Receive(REQUEST_MAIN_MEMORY);
        ASSERT_NE(list, nullptr) << transfer << Script().Report();
        EXPECT_TRUE(list->IsEmpty());
        DestroyKesObjList(list);
    }
    ExpectScriptDone();
    EXPECT_TRUE(ui.MessageTexts().empty());
}

// ---- older generations --------------------------------------------------------------------------

namespace {
// An older calculator on COM1.
class OlderTransferTest : public Gen3Test, protected OlderSerialCalculator {
protected:
    // One case of a table: the calculator at 38400 baud for `modelType`, its script set by
    // `script`, then `transfer`. The script ends, the one message `message` is shown (none when
    // null) and the device is closed.
    void RunCase(int modelType, const std::function<void()>& script, const char* message,
                 const std::function<void()>& transfer)
    {
        Describe(modelType, 38400);
        script();
        const std::size_t shown = ui.MessageTexts().size();
        if (message)
            ui.ExpectMessage();
        transfer();
        ExpectCalculatorDone();
        const std::vector<CString> texts = ui.MessageTexts();
        ASSERT_EQ(texts.size() - shown, message ? 1u : 0u);
        if (message) {
            EXPECT_EQ(texts.back(), message);
        }
        EXPECT_EQ(device.pDevice, nullptr);
    }
};

// A generation-3 monochrome screen of 128 x 64 dots whose first byte is 0x81.
older::Item Gen3Screen()
{
    Bytes screen(64 * 16, 0);
    screen[0] = 0x81;
    return {gen3data::Header("DD", B({64, 128, 0, 'R', 0, 'F'})), {screen}};
}
} // namespace

TEST_F(OlderTransferTest, ReceptionsChooseTheirGenerationByTheFirstHeader)
{
    const older::Item list5 = gen5data::List(B("LIST 1"), {gen5data::Cell("15")});
    const Bytes model = gen5data::CalculatorModelHeader(B("038400"), 'N');
    const Bytes unknownTag = B("ZZZZ");
    const Bytes editorText = B("A+B") + B({0xFF});
    Bytes editorName = B("EDIT");
    editorName.resize(8, 0xFF);
    const Bytes editorHeader =
        gen3data::Header("FN", gen3data::BigEndian(unsigned(editorText.size() + 2), 3) + B({0, 0}) + editorName);
    struct Case {
        const char* what;
        int model;
        std::function<void()> script;
        const char* shape;    // null: no list
        const char* message;  // the one message shown, or null
    } cases[] = {
        {"generation 4", MODEL_GEN4,
         [&] {
             calc.Call().SendItem(gen4data::ReferenceMatrix()).SendItem(gen4data::ReferenceProgram())
                 .SendEnd(older::EndRecord4());
         },
         "CKes4Matrix CKes4ProgramFile", nullptr},
        {"generation 5 after its model exchange", MODEL_GEN5,
         [&] {
             calc.Call().Send(older::Record(model)).Expect(older::Record(model)).Status(older::kOk)
                 .ExpectStatus(older::kOk).SendItem(list5).SendEnd(gen5data::EndRecord());
         },
         "CKes5List", nullptr},
        {"generation 3, read into generation 4", MODEL_GEN4,
         [&] { calc.Call().SendItem({editorHeader, {editorText}}).SendHeader(gen3data::EndRecord(38)); },
         "CKes4ProgramFile", nullptr},
        {"a tag no generation knows", MODEL_GEN4,
         [&] { calc.Call().Send(B(":") + unknownTag).ExpectStatus(older::kInvalid); }, nullptr,
         "Data attribution error"},
        {"a screen is no data", MODEL_GEN4,
         [&] { calc.Call().SendHeader(Gen3Screen().header, older::kInvalid); }, nullptr,
         "Data attribution error"},
        {"a generation-4 item too large to take is refused before its data", MODEL_GEN4,
         [&] { calc.Call().SendHeader(gen4data::MemoryHeader("BU", 100000, B("B")), older::kMemoryFull); },
         nullptr, "Memory Full Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedList list;
        ASSERT_NO_FATAL_FAILURE(RunCase(c.model, c.script, c.message, [&] { list.list = ReceiveLinkData(device); }));
        if (c.shape) {
            EXPECT_EQ(Shape(list.get()), c.shape);
        } else {
            EXPECT_EQ(list.get(), nullptr);
        }
    }
}

TEST_F(OlderTransferTest, CaptureTakesAGeneration3ScreenAndRefusesData)
{
    Describe(MODEL_GEN4, 38400);
    calc.Call().SendItem(Gen3Screen());
    std::unique_ptr<CKesmoObject> screen(CaptureScreenImage(device));
    ExpectCalculatorDone();
    ASSERT_NE(screen, nullptr);
    HGLOBALBLOCK dib = screen->GetScreenDib();
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->data()[40 + 8 + 63 * 16], 0x81);  // the first byte starts the top row
    EXPECT_EQ(device.pDevice, nullptr);

    // A data header is refused with 0x22 and nothing is built.
    calc.Call().SendHeader(gen4data::ReferenceMatrix().header, older::kInvalid);
    ui.ExpectMessage();
    EXPECT_EQ(CaptureScreenImage(device), nullptr);
    ExpectCalculatorDone();
    EXPECT_EQ(device.pDevice, nullptr);
}

// A screen capture of the older models on a port where no calculator calls waits for as long as
// the user lets it: the progress window says at once what it waits for, without a bar standing at
// 0%; Cancel ends the wait. Once the calculator calls, the window is as before and the screen comes.
TEST_F(OlderTransferTest, ACaptureThatWaitsForTheCalculatorSaysSo)
{
    const CString waiting = "Screen Capturing ...\r\nWaiting for the calculator to send its screen, or Cancel.";
    Describe(MODEL_GEN4, 38400);
    calc.Wait(5000).Call().SendItem(Gen3Screen());
    {
        std::unique_ptr<CKesmoObject> screen(CaptureScreenImage(device));
        ExpectCalculatorDone();
        ASSERT_NE(screen, nullptr);
        const LinkProgressRecord& progress = *ui.Progress().back();
        const auto shown = std::find(progress.texts.begin(), progress.texts.end(), waiting);
        ASSERT_NE(shown, progress.texts.end());
        EXPECT_NE(std::find(shown, progress.texts.end(), "Screen Capturing ..."), progress.texts.end());
        EXPECT_EQ(progress.style, ProgressStyle::Percent);
    }

    // The calculator never calls: Cancel ends the wait.
    const std::uint32_t start = GetTickCount();
    CString textAtOnce;
    ProgressStyle styleAtOnce = ProgressStyle::Percent;
    ui.PressCancelWhen([&] {
        const LinkProgressRecord& progress = *ui.Progress().back();
        if (textAtOnce.IsEmpty() && !progress.texts.empty()) {
            textAtOnce = progress.texts.back();
            styleAtOnce = progress.style;
        }
        return GetTickCount() - start >= 30000;
    });
    EXPECT_EQ(CaptureScreenImage(device), nullptr);
    EXPECT_EQ(textAtOnce, waiting);
    EXPECT_EQ(styleAtOnce, ProgressStyle::None);
    EXPECT_EQ(device.pDevice, nullptr);
}

TEST_F(OlderTransferTest, SilenceAfterTheFirstColonEndsTwoSecondsAfterTheLastByte)
{
    // The tag after the ':' of the first header is part of its record: a calculator that goes
    // silent there, before its first tag byte or inside the tag, is given the 2 s of a gap inside a
    // record, in a reception and in a screen capture alike.
    const Bytes tag = gen4data::ReferenceMatrix().header;
    const CString receiveError = MessageWithDetail(IDS_RECEIVE_ERROR, CLinkCom::kNoAnswerText);
    std::uint32_t lastByte = 0;
    // A link that would wait for ever is cancelled, so that the case fails instead.
    ui.PressCancelWhen([&] { return lastByte != 0 && GetTickCount() - lastByte > 10000; });
    for (const bool capture : {false, true}) {
        for (const std::size_t sent : {0u, 1u, 3u}) {
            SCOPED_TRACE(std::string(capture ? "capture, " : "reception, ") + std::to_string(sent) +
                         " tag bytes");
            lastByte = 0;
            std::uint32_t elapsed = 0;
            auto script = [&] {
                calc.Call().Send(B(":") + Bytes(tag.begin(), tag.begin() + long(sent)));
                pty.Script().Do([&] { lastByte = GetTickCount(); });
            };
            auto transfer = [&] {
                if (capture) {
                    EXPECT_EQ(CaptureScreenImage(device), nullptr);
                } else {
                    EXPECT_EQ(ReceiveLinkData(device), nullptr);
                }
                elapsed = GetTickCount() - lastByte;
            };
            ASSERT_NO_FATAL_FAILURE(RunCase(MODEL_GEN4, script, receiveError.GetString(), transfer));
            EXPECT_GE(elapsed, 2000u);
            EXPECT_LT(elapsed, 2100u);
        }
    }
}

TEST_F(OlderTransferTest, SendsGoByTheModelTypeAndReportTheirFailures)
{
    const older::Item matrix = gen4data::ReferenceMatrix();
    const older::Item list5 = gen5data::List(B("LIST 1"), {gen5data::Cell("15")});
    OwnedList gen4(Gen4ListOf({matrix}));
    OwnedList gen5(Gen5ListOf({list5}));
    struct Case {
        const char* what;
        int model;
        CObList* list;
        std::function<void()> script;
        int result;
        const char* message;  // the one message shown, or null
    } cases[] = {
        {"generation 4", MODEL_GEN4, gen4.get(),
         [&] { calc.AnswerCall().ExpectItem(matrix).ExpectEnd(older::EndRecord4()); }, 1, nullptr},
        {"generation 5 after its model exchange", MODEL_GEN5, gen5.get(),
         [&] {
             calc.AnswerCall().Expect(older::Record(gen5data::ModelHeader()))
                 .Send(older::Record(gen5data::CalculatorModelHeader(B("038400"), 'N')))
                 .ExpectStatus(older::kOk).Status(older::kOk)
                 .ExpectItem(list5).ExpectEnd(gen5data::EndRecord());
         },
         1, nullptr},
        {"a calculator without room", MODEL_GEN4, gen4.get(),
         [&] { calc.AnswerCall().ExpectHeader(matrix.header, older::kMemoryFull); }, 0, "Memory Full Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(
            RunCase(c.model, c.script, c.message, [&] { EXPECT_EQ(TransmitLinkData(c.list, device, nullptr), c.result); }));
    }
    ASSERT_FALSE(ui.Progress().empty());
    EXPECT_EQ(ui.Progress().front()->texts.front(), "Transmitting ...");
}

// The calculator's end of the line closes (its program ended, its cable pulled) while the PC waits
// for its call, in the middle of a list's data record, and while the PC sends: the one message says
// that the calculator closed the line. Each case has a calculator of its own, since a closed line
// stays closed.
using OlderLineTest = Gen4Test;

TEST_F(OlderLineTest, ALineThatClosesSaysTheCalculatorClosedIt)
{
    const Bytes listHeader = gen4data::ValueHeader("LT", 255, 1, B("1"), B("File 1"));
    const older::Item matrix = gen4data::ReferenceMatrix();
    const Bytes record = older::Record(gen4data::ValueRecord(37, 1, gen4data::Real10("15")));
    const struct Case {
        const char* what;
        bool sending;
        std::function<void(OlderCalculator&)> script;
    } cases[] = {
        {"before its call", false, [](OlderCalculator& c) { c.HangUp(); }},
        {"at record 37 of 255 of a list", false,
         [&](OlderCalculator& c) {
             c.Call().SendHeader(listHeader);
             for (int row = 1; row <= 36; ++row)
                 c.SendRecord(gen4data::ValueRecord(row, 1, gen4data::Real10("15")));
             c.Send(Bytes(record.begin(), record.begin() + 7)).HangUp();
         }},
        {"while the PC sends", true,
         [&](OlderCalculator& c) { c.AnswerCall().ExpectHeader(matrix.header).HangUp(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OlderSerialCalculator line;
        line.Describe(MODEL_GEN4, 38400);
        c.script(line.calc);
        line.ui.ExpectMessage();
        if (c.sending) {
            OwnedList sent(Gen4ListOf({matrix}));
            EXPECT_EQ(TransmitLinkData(sent.get(), line.device, nullptr), 0);
        } else {
            OwnedList received(ReceiveLinkData(line.device));
            EXPECT_EQ(received.get(), nullptr);
        }
        EXPECT_TRUE(line.pty.Script().Done()) << line.pty.Script().Report();
        EXPECT_EQ(line.device.pDevice, nullptr);
        ASSERT_EQ(line.ui.MessageTexts().size(), 1u);
        EXPECT_EQ(line.ui.MessageTexts().back(),
                  AdviceWith(c.sending ? IDS_TRANSMIT_ERROR : IDS_RECEIVE_ERROR, kLineClosedText));
    }
}

// ---- sending without a link ---------------------------------------------------------------------

TEST(LinkTransferCount, NothingToSendOpensNoLink)
{
    LinkTestUi ui;
    tagCONNECT_DEVICE cd;
    cd.nModelType = MODEL_GEN7;
    cd.nLinkKind = LINK_USB;  // no calculator anywhere: any open would fail
    auto* empty = new CObListEx;
    auto* collections = new CObListEx;
    collections->AddTail(new CKes7ListFile);
    collections->AddTail(new CKes4Collection);
    for (CObList* list : {static_cast<CObList*>(nullptr), static_cast<CObList*>(empty), static_cast<CObList*>(collections)}) {
        EXPECT_EQ(CountTransmitItems(list), 0);
        EXPECT_EQ(TransmitLinkData(list, cd, nullptr), 1);
    }
    EXPECT_TRUE(ui.Progress().empty());
    EXPECT_EQ(cd.pDevice, nullptr);
    DestroyKesObjList(empty);
    DestroyKesObjList(collections);
}

TEST(LinkTransferCount, CountsPastSixteenBits)
{
    // 65,536 items (four full objects and one of 1,536) must not read as nothing to send.
    auto* list = new CObList;
    const BYTE item[] = {1};
    for (int items : {16000, 16000, 16000, 16000, 1536}) {
        auto* object = new CKesmoObject;
        for (int i = 0; i < items; ++i)
            object->AddItem(item, 1, 0);
        list->AddTail(object);
    }
    EXPECT_EQ(CountTransmitItems(list), 65536);
    DestroyKesObjList(list);
}

// ---- finding calculators ------------------------------------------------------------------------

namespace {
class FindCalculatorTest : public ::testing::TestWithParam<bool> {
protected:
    FindCalculatorTest()
    {
        clock = &ui.UseVirtualClock(1);
        if (GetParam()) {
            libusb = std::make_unique<LibUsbSimCalculator>();
            sim = &libusb->Sim();
        } else {
            simUsb = std::make_unique<SimUsbCalculator>();
            sim = simUsb.get();
        }
        ui.OnPump([this] { sim->Poll(); });
        calc = std::make_unique<Gen7Calculator>(sim->Script());
        cd.nLinkKind = LINK_USB;
        cd.nModelType = MODEL_GEN7;
    }
    ~FindCalculatorTest() override { cd.pDevice.reset(); }
    const char* Path() const { return libusb ? LibUsbSimCalculator::kPath : SimUsbCalculator::kPath; }
    // Every step of the calculator's script ran and nothing the program sent is left over.
    void ExpectScriptDone()
    {
        sim->Poll();
        EXPECT_TRUE(sim->Script().Done()) << sim->Script().Report();
        EXPECT_TRUE(sim->Script().Unconsumed().empty())
            << "unexpected: " << HexBytes(sim->Script().Unconsumed());
    }
    // Whatever the test: nothing the program sent beyond the script (a script stopped at a
    // difference has reported it already).
    void TearDown() override
    {
        sim->Poll();
        if (!sim->Script().Failed()) {
            EXPECT_TRUE(sim->Script().Unconsumed().empty())
                << "unexpected: " << HexBytes(sim->Script().Unconsumed());
        }
    }

    LinkTestUi ui;
    VirtualClock* clock = nullptr;
    std::unique_ptr<LibUsbSimCalculator> libusb;
    std::unique_ptr<SimUsbCalculator> simUsb;
    SimUsbCalculator* sim = nullptr;
    std::unique_ptr<Gen7Calculator> calc;
    tagCONNECT_DEVICE cd;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, FindCalculatorTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "LibUsb" : "SimUsb"; });

TEST_P(FindCalculatorTest, NoCalculatorIsLookedForTenTimesOnlyAtIndexZero)
{
    sim->Unplug();
    if (libusb)
        libusb->Device().present = false;
    struct Case {
        int index;
        std::uint32_t least, most;  // clock time spent
    } cases[] = {{0, 5000, 5500}, {1, 0, 100}};
    for (const Case& c : cases) {
        const std::uint32_t start = clock->Now();
        EXPECT_EQ(FindConnectionList(c.index, &cd), -1) << c.index;
        EXPECT_GE(clock->Now() - start, c.least) << c.index;
        EXPECT_LT(clock->Now() - start, c.most) << c.index;
    }
    if (!libusb) {
        EXPECT_EQ(sim->EnumerateCalls(), 11);
    }
    EXPECT_EQ(cd.pDevice, nullptr);
}

TEST_P(FindCalculatorTest, CalculatorGivesItsIdentityAndName)
{
    calc->Connect(kIdentity, "MYCALC");
    EXPECT_EQ(FindConnectionList(0, &cd), 0);
    ExpectScriptDone();
    EXPECT_STREQ(cd.szUsbPath, Path());
    EXPECT_EQ(cd.nIdentityKnown, 1);
    EXPECT_EQ(Bytes(cd.abyIdentity, cd.abyIdentity + 16), kIdentity);
    EXPECT_STREQ(cd.szCalcName, "MYCALC");
    EXPECT_EQ(cd.pDevice, nullptr);
}

TEST_P(FindCalculatorTest, SilentCalculatorGivesMinusTwo)
{
    calc->ExpectCheck().ExpectCheck();
    ui.ExpectMessage();
    EXPECT_EQ(FindConnectionList(0, &cd), -2);
    ExpectScriptDone();
    EXPECT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(cd.nIdentityKnown, 0);
    EXPECT_EQ(cd.pDevice, nullptr);
}

TEST(LinkTransferConnection, SerialDescriptionIsNotConnectedAndItsPortIsNotOpened)
{
    LinkTestUi ui;
    ui.UseVirtualClock(1);
    ScopedComPorts unmapped;
    PtyCalculator pty(1);
    tagCONNECT_DEVICE cd;
    tagCOMM_SETTING comm;
    std::strcpy(comm.szComName, "COM1");
    comm.dwBaudRate = 9600;
    FillConnectDevice(cd, LINK_SERIAL, MODEL_GEN7, 0, comm);
    EXPECT_EQ(LinkIsConnect(&cd), 0);
    EXPECT_EQ(cd.pDevice, nullptr);
    EXPECT_TRUE(pty.Script().Received().empty());
}

}  // namespace link_transfer_test
