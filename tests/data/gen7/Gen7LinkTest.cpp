// Generation-7 data objects on the wire against the scripted generation-7 calculator, over the
// pseudo-terminal and the simulated USB device, in virtual time: what the PC builds from the
// calculator's item packets (classes, collections, data in the PC's order), what it acknowledges,
// and what it sends (data in the calculator's order, overwrite questions, setup as commands only).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "calcsys/memory/McsByteOrder.h"
#include "calcsys/memory/McsItemApi.h"
#include "common/Messages.h"
#include "common/link/LinkCom7.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen7/FlsImageFiles.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/Kes7Fls.h"
#include "data/gen7/Kes7Collection.h"
#include "data/gen7/Kes7Setup.h"
#include "data/gen7/KesmoObject7.h"
#include "tests/data/gen7/Gen7Items.h"
#include "tests/support/Gen7CalculatorTest.h"
#include "tests/support/ScratchFolder.h"

namespace gen7_link_test {

using gen7data::ClassOf;
using gen7data::ItemBody;
using gen7data::Pattern;
using gen7data::RecordOf;
using gen7data::SetupBody;

namespace {
using Transport = Gen7Transport;

const Bytes kAck00 = B({0x06, 0x30, 0x30, 0x30, 0x37, 0x30});
const Bytes kNak00 = B("\x15" "000" "70");
const Bytes kNak05 = B("\x15" "050" "6B");
const Bytes kAck01 = B("\x06" "010" "6F");
const Bytes kNak03 = B("\x15" "030" "6D");
const Bytes kIdentity = B({0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                           0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F});

// A 1 x 2 real matrix in the PC's order: 16-byte head (rows and columns as little-endian 16-bit
// numbers at 8 and 10), then two 12-byte cells.
Bytes MatrixPc()
{
    Bytes m(16 + 24, 0);
    m[8] = 1;
    m[10] = 2;
    m[16 + 1] = 0x10;
    m[16 + 2] = 0x02;
    m[28 + 1] = 0x20;
    m[28 + 3] = 0x05;
    return m;
}

Bytes ToCalculator(Bytes data, std::uint16_t swapClass)
{
    EXPECT_EQ(McsSwapItemData(data.data(), std::uint32_t(data.size()), swapClass, 1), MCS_SWAP_OK);
    return data;
}

CKesmoObject* At(CObList* list, int index)
{
    POSITION pos = list->FindIndex(index);
    return pos ? static_cast<CKesmoObject*>(list->GetAt(pos)) : nullptr;
}

// A main-memory object of class T holding the given items, with `list` as its parent.
template <class T>
T* McsObject(CObListEx* list, std::initializer_list<std::pair<Bytes, Bytes>> items)
{
    auto* object = new T;
    object->SetParent(list);
    for (const auto& [body, data] : items) {
        Bytes packet = B("\x01" "251") + B(gen7::Hex(unsigned(body.size()), 4)) + body;
        packet.resize(packet.size() + 14, 0);
        object->AddItem(packet.data(), int(packet.size()), 0);
        object->AddRecord(data.empty() ? nullptr : data.data(), int(data.size()));
    }
    return object;
}

class Gen7LinkTest : public Gen7CalculatorTest {
protected:
    // One request as the transfer entry point makes it: the command, the role change, the first
    // packet, then the object base's receive loop into `list`.
    CObListEx* Request(CLinkCom7& link, const char* command, CObListEx* list)
    {
        unsigned char packet[KES7_PACKET_BUFFER_SIZE];
        unsigned length = 0;
        if (!link.WriteCommand(command) || !link.WriteChange() ||
            !ReceiveNextPacket(&link, packet, length, 0)) {
            DestroyKesObjList(list);
            return nullptr;
        }
        return CKesmoObject7::ReceiveLinkData(&link, packet, length, list);
    }
    // Requests the storage memory ("49") into a list bound to a new image at `image` and ends the
    // reception; null (with a failure) when the image cannot be made or the receive fails.
    CObListEx* ReceiveStorageInto(const CString& image)
    {
        auto* list = new CObListEx;
        if (list->GetFlashObject()->Initialize(image.GetString(), 2) != 1) {
            ADD_FAILURE() << "no image at " << image.GetString();
            DestroyKesObjList(list);
            return nullptr;
        }
        list->GetFlashObject()->QuitFile();
        auto link = Connected(LINK_RECEIVE);
        CObListEx* received = Request(*link, "49", list);
        EXPECT_EQ(received, list) << Script().Report();
        if (received) {
            EXPECT_EQ(link->EndReception(), 1);
        }
        ExpectScriptDone();
        link->Close(1);
        return received;
    }
    // A storage command (optimisation or new folder "NEW") that the calculator answers with `answer`.
    void ExpectStorageCommandCutOffSaysWhyOnce(bool optimise, const std::function<void(Gen7Calculator&)>& answer);
    // The calculator's answer to a request: acknowledged, the PC hands over the turn.
    Gen7Calculator& Answer(const char* command) { return Calc().ExpectCommand(command).Ack().ExpectChange(); }
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Transports, Gen7LinkTest, ::testing::Values(Transport::Serial, Transport::Usb),
                         Gen7TransportName);

TEST_P(Gen7LinkTest, ReceiveBuildsClassesInThePcOrder)
{
    const Bytes program = Pattern(300);
    const Bytes matrixPc = MatrixPc();
    const Bytes matrixWire = ToCalculator(matrixPc, McsItemSwapClass("main", "MAT_A", McsKindToType(6)));
    Calc().Connect(kIdentity, "MYCALC");
    Answer("33")
        .SendCommand("32", SetupBody("Angle", "01")).Expect(kAck00)
        .SendCommand("32", SetupBody("Mode", "0A")).Expect(kAck00)
        .Change();
    Answer("29")
        .SendCommand("25", ItemBody("00", 0x01, program.size(), "main", "PROG1", "PG")).Expect(kAck00)
        .SendData("25", program)
        .SendCommand("25", ItemBody("00", 0x06, matrixPc.size(), "main", "MAT_A")).Expect(kAck00)
        .SendData("25", matrixWire)
        // No class takes type 0x08: the command and its data packets are acknowledged and dropped.
        .SendCommand("25", ItemBody("00", 0x08, 20, "main", "ODD")).Expect(kAck00)
        .SendData("25", Pattern(20))
        .Change();
    ScriptEnd();

    auto link = Connected(LINK_RECEIVE);
    auto* list = Request(*link, "33", new CObListEx);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Request(*link, "29", list), list);
    EXPECT_EQ(link->EndReception(), 1);
    ExpectScriptDone();
    link->Close(1);

    ASSERT_EQ(list->GetCount(), 3);
    auto* setup = At(list, 0);
    EXPECT_EQ(ClassOf(setup), "CKes7Setup");
    ASSERT_EQ(setup->GetItemCount(), 2);
    EXPECT_EQ(setup->GetItemName(1), "Mode");
    int length = 0;
    EXPECT_EQ(CKes7Setup::GetSetupItemValue(setup->GetItem(1, length)), 10);

    auto* programs = At(list, 1);
    EXPECT_EQ(ClassOf(programs), "CKes7ProgramFile");
    // (An item of size 0, which no main-memory file could hold, is refused when it comes: see the
    // receive and save table.)
    ASSERT_EQ(programs->GetItemCount(), 1);
    EXPECT_EQ(programs->GetItemName(0), "PROG1");
    EXPECT_EQ(programs->GetRecordCount(), 1);
    EXPECT_EQ(RecordOf(programs, 0), program);
    EXPECT_EQ(static_cast<CKesmoObject7*>(programs)->GetParent(), list);

    auto* matrix = At(list, 2);
    EXPECT_EQ(ClassOf(matrix), "CKes7Matrix");
    EXPECT_EQ(RecordOf(matrix, 0), matrixPc);
    DestroyKesObjList(list);
}

TEST_P(Gen7LinkTest, RoleChangeFirstGivesAnEmptyList)
{
    Calc().Connect(kIdentity, "MYCALC");
    Answer("29").Change();
    ScriptEnd();
    auto link = Connected(LINK_RECEIVE);
    auto* list = Request(*link, "29", new CObListEx);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_EQ(link->EndReception(), 1);
    ExpectScriptDone();
    link->Close(1);
    DestroyKesObjList(list);
}

TEST_P(Gen7LinkTest, ListsOfListFilesAndGraphFunctionsGoIntoCollections)
{
    const Bytes graph = Pattern(12);
    Calc().Connect(kIdentity, "MYCALC");
    Answer("29")
        .SendCommand("25", ItemBody("00", 0x02, graph.size(), "main", "Y1", "Y=DATA")).Expect(kAck00)
        .SendData("25", graph)
        .SendCommand("25", ItemBody("00", 0x02, graph.size(), "main", "Y2", "GRAPH")).Expect(kAck00)
        .SendData("25", graph)
        .Change();
    ScriptEnd();
    auto link = Connected(LINK_RECEIVE);
    auto* list = Request(*link, "29", new CObListEx);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(link->EndReception(), 1);
    ExpectScriptDone();
    link->Close(1);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(ClassOf(At(list, 0)), "CKes7DrawData");
    EXPECT_EQ(ClassOf(At(list, 1)), "CKes7Function");
    CKesmoObject* member = At(At(list, 0)->GetChildList(), 0);
    EXPECT_EQ(ClassOf(member), "CKes7GraphFunction");
    EXPECT_EQ(member->GetOwner(), At(list, 0));
    EXPECT_EQ(static_cast<CKesmoObject7*>(member)->GetParent(), list);
    DestroyKesObjList(list);
}

TEST_P(Gen7LinkTest, DataShorterThanAnnouncedIsRefusedAndSaysWhy)
{
    Calc().Connect(kIdentity, "MYCALC");
    Answer("29")
        .SendCommand("25", ItemBody("00", 0x01, 10, "main", "PROG1")).Expect(kAck00)
        .Send(gen7::DataPackets("25", Pattern(6))[0]).Expect(kNak00);
    auto link = Connected(LINK_RECEIVE);
    ui.ExpectMessage();
    EXPECT_EQ(Request(*link, "29", new CObListEx), nullptr);
    ExpectScriptDone();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    const std::string text(ui.MessageTexts().back());
    EXPECT_EQ(text.substr(0, 14), "Receive error\n");
    EXPECT_EQ(ReasonLine(text), CKesmoObject7::kDataTooShortText);
    link->Close(0);
}

// A matrix whose head announces 3 x 3 values but whose data holds two: its data cannot be put in
// the PC's order, so it is never kept as if it were.
Bytes MatrixTooShort()
{
    Bytes m = MatrixPc();
    m[8] = 3;
    m[10] = 3;
    return m;
}

TEST_P(Gen7LinkTest, ReceivedDataThatDoesNotFitItsItemFailsTheReceive)
{
    Bytes wire = MatrixTooShort();
    std::swap(wire[8], wire[9]);
    std::swap(wire[10], wire[11]);
    Calc().Connect(kIdentity, "MYCALC");
    Answer("29")
        .SendCommand("25", ItemBody("00", 0x06, wire.size(), "main", "MAT_A")).Expect(kAck00)
        // Its one data packet arrives whole, but is never acknowledged.
        .Send(gen7::DataPackets("25", wire)[0]);
    // The PC ends the transfer with a terminate and says why.
    Calc().ExpectTerminate("01").Ack();
    auto link = Connected(LINK_RECEIVE);
    ui.ExpectMessage();
    EXPECT_EQ(Request(*link, "29", new CObListEx), nullptr);
    ExpectScriptDone();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    const std::string text(ui.MessageTexts().back());
    EXPECT_EQ(text.substr(0, 14), "Receive error\n");
    EXPECT_EQ(ReasonLine(text), "the calculator sent item data that could not be converted");
    link->Close(0);
}

TEST_P(Gen7LinkTest, DataThatDoesNotFitItsItemIsNotSent)
{
    const Bytes matrixPc = MatrixTooShort();
    auto* list = new CObListEx;
    list->AddTail(McsObject<CKes7Matrix>(list, {{ItemBody("00", 0x06, matrixPc.size(), "main", "MAT_A"), matrixPc}}));
    Calc().Connect(kIdentity, "MYCALC");
    Calc().ExpectCommand("25", ItemBody("00", 0x06, matrixPc.size(), "main", "MAT_A")).Ack();
    auto link = Connected(LINK_TRANSMIT);
    EXPECT_EQ(CKesmoObject7::TransmitLinkData(link.get(), list, 0), 0);
    ExpectScriptDone();
    link->Close(0);
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(RecordOf(At(list, 0), 0), matrixPc);
    DestroyKesObjList(list);
}

TEST_P(Gen7LinkTest, SendConvertsToTheCalculatorOrderAndBack)
{
    const Bytes matrixPc = MatrixPc();
    const Bytes matrixWire = ToCalculator(matrixPc, McsItemSwapClass("main", "MAT_A", McsKindToType(6)));
    // Rows and columns travel most significant byte first.
    EXPECT_EQ(Bytes(matrixWire.begin() + 8, matrixWire.begin() + 12), B({0, 1, 0, 2}));
    auto* list = new CObListEx;
    list->AddTail(McsObject<CKes7Matrix>(list, {{ItemBody("00", 0x06, matrixPc.size(), "main", "MAT_A"), matrixPc},
                                                 {ItemBody("00", 0x06, 0, "main", "MAT_B"), {}}}));
    Calc().Connect(kIdentity, "MYCALC");
    Calc().ExpectCommand("25", ItemBody("00", 0x06, matrixPc.size(), "main", "MAT_A")).Ack()
        .ReceiveData("25", matrixWire)
        .ExpectCommand("25", ItemBody("00", 0x06, 0, "main", "MAT_B")).Ack();
    ScriptEnd();
    auto link = Connected(LINK_TRANSMIT);
    EXPECT_EQ(CKesmoObject7::TransmitLinkData(link.get(), list, 0), 1);
    EXPECT_EQ(link->EndTransmission(), 1);
    ExpectScriptDone();
    link->Close(1);
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(RecordOf(At(list, 0), 0), matrixPc);
    DestroyKesObjList(list);
}

TEST_P(Gen7LinkTest, OverwriteAnswersYesNoAndYesToAll)
{
    const Bytes a = Pattern(5, 1), b = Pattern(5, 2), c = Pattern(5, 3), d = Pattern(5, 4);
    auto* list = new CObListEx;
    list->AddTail(McsObject<CKes7ProgramFile>(list, {{ItemBody("00", 1, 5, "main", "A"), a},
                                                      {ItemBody("00", 1, 5, "main", "B"), b},
                                                      {ItemBody("00", 1, 5, "main", "C"), c},
                                                      {ItemBody("00", 1, 5, "main", "D"), d}}));
    Calc().Connect(kIdentity, "MYCALC");
    Calc().ExpectCommand("25", ItemBody("00", 1, 5, "main", "A")).Nak("02").Expect(kAck01).Ack()
        .ReceiveData("25", a)
        .ExpectCommand("25", ItemBody("00", 1, 5, "main", "B")).Nak("02").Expect(kNak03).Ack()
        .ExpectCommand("25", ItemBody("00", 1, 5, "main", "C")).Nak("02").Expect(kAck01).Ack()
        .ReceiveData("25", c)
        // Yes to all: no further question, the item goes with "02".
        .ExpectCommand("25", ItemBody("02", 1, 5, "main", "D")).Ack()
        .ReceiveData("25", d);
    // The next top-level send asks again.
    Calc().ExpectCommand("25", ItemBody("00", 1, 5, "main", "A")).Nak("02").Expect(kNak03).Ack()
        .ExpectCommand("25", ItemBody("00", 1, 5, "main", "C")).Nak("02").Expect(kNak03).Ack()
        .ExpectCommand("25", ItemBody("00", 1, 5, "main", "D")).Nak("02").Expect(kNak03).Ack();
    ScriptEnd();
    ui.ExpectOverwrite(0);
    ui.ExpectOverwrite(1);
    ui.ExpectOverwrite(2);
    ui.ExpectOverwrite(1);
    ui.ExpectOverwrite(1);
    ui.ExpectOverwrite(1);
    auto link = Connected(LINK_TRANSMIT);
    EXPECT_EQ(CKesmoObject7::TransmitLinkData(link.get(), list, 0), 1);
    // The declined item has left the object.
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(At(list, 0)->GetItemCount(), 3);
    EXPECT_EQ(RecordOf(At(list, 0), 1), c);
    // All declined: the object leaves the list.
    EXPECT_EQ(CKesmoObject7::TransmitLinkData(link.get(), list, 0), 1);
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_EQ(link->EndTransmission(), 1);
    ExpectScriptDone();
    link->Close(1);
    ui.VerifyAndClear();
    DestroyKesObjList(list);
}

TEST_P(Gen7LinkTest, DynamicMemoryAsksOnce)
{
    // Dynamic-graph memories: three cells and four 16-bit numbers.
    const Bytes a = Pattern(44, 1), b = Pattern(44, 2), c = Pattern(44, 3);
    const std::uint16_t swapClass = McsItemSwapClass("@DYNA", "D1", McsKindToType(-2));
    const Bytes wa = ToCalculator(a, swapClass), wb = ToCalculator(b, swapClass), wc = ToCalculator(c, swapClass);
    auto* list = new CObListEx;
    auto items = {std::pair{ItemBody("00", 0xFE, 44, "@DYNA", "D1"), a},
                  std::pair{ItemBody("00", 0xFE, 44, "@DYNA", "D2"), b},
                  std::pair{ItemBody("00", 0xFE, 44, "@DYNA", "D3"), c}};
    // The second object holds other memories: an item already sent is not sent again.
    auto others = {std::pair{ItemBody("00", 0xFE, 44, "@DYNA", "D4"), a},
                   std::pair{ItemBody("00", 0xFE, 44, "@DYNA", "D5"), b},
                   std::pair{ItemBody("00", 0xFE, 44, "@DYNA", "D6"), c}};
    list->AddTail(McsObject<CKes7DynaMemory>(list, items));
    list->AddTail(McsObject<CKes7DynaMemory>(list, others));
    Calc().Connect(kIdentity, "MYCALC");
    // First object: yes once, the later items go with "02".
    Calc().ExpectCommand("25", ItemBody("00", 0xFE, 44, "@DYNA", "D1")).Nak("02").Expect(kAck01).Ack()
        .ReceiveData("25", wa)
        .ExpectCommand("25", ItemBody("02", 0xFE, 44, "@DYNA", "D2")).Ack().ReceiveData("25", wb)
        .ExpectCommand("25", ItemBody("02", 0xFE, 44, "@DYNA", "D3")).Ack().ReceiveData("25", wc);
    // Second object: no sends nothing more of it.
    Calc().ExpectCommand("25", ItemBody("00", 0xFE, 44, "@DYNA", "D4")).Nak("02").Expect(kNak03).Ack();
    ScriptEnd();
    ui.ExpectOverwrite(0);
    ui.ExpectOverwrite(1);
    auto link = Connected(LINK_TRANSMIT);
    EXPECT_EQ(CKesmoObject7::TransmitLinkData(link.get(), list, 0), 1);
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(link->EndTransmission(), 1);
    ExpectScriptDone();
    link->Close(1);
    ui.VerifyAndClear();
    DestroyKesObjList(list);
}

TEST_P(Gen7LinkTest, SetupTravelsAsCommandsOnly)
{
    auto* list = new CObListEx;
    auto* setup = new CKes7Setup;
    setup->SetParent(list);
    unsigned char buffer[256] = {};
    setup->AddItem(buffer, CKes7Setup::MakeSetupPacket(buffer, "Angle", 1), 0);
    std::memset(buffer, 0, sizeof buffer);
    setup->AddItem(buffer, CKes7Setup::MakeSetupPacket(buffer, "Mode", 0x2A), 0);
    list->AddTail(setup);
    Calc().Connect(kIdentity, "MYCALC");
    Calc().ExpectCommand("32", SetupBody("Angle", "01")).Ack()
        .ExpectCommand("32", SetupBody("Mode", "2A")).Ack();
    ScriptEnd();
    auto link = Connected(LINK_TRANSMIT);
    EXPECT_EQ(CKesmoObject7::TransmitLinkData(link.get(), list, 0), 1);
    EXPECT_EQ(link->EndTransmission(), 1);
    ExpectScriptDone();
    link->Close(1);
    DestroyKesObjList(list);
}

namespace {
Bytes FlsBody(const char* option, std::uint32_t size, const char* folder, const char* file)
{
    return gen7::DataCommon(option, 0x80, size, {folder, file, "", "", "fls0", ""});
}

CKes7Fls* FlsEntry(CObList* list, const char* name)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* entry = dynamic_cast<CKes7Fls*>(static_cast<CObject*>(list->GetNext(pos)));
        if (entry && entry->GetGroupName() == name)
            return entry;
    }
    return nullptr;
}
} // namespace

TEST_P(Gen7LinkTest, StorageFilesAreReceivedIntoTheImage)
{
    ScratchFolder scratch;
    const Bytes data = Pattern(300);
    Calc().Connect(kIdentity, "MYCALC");
    // The folder is acknowledged once by the loop; a file with data before its data packets, whose
    // last one the loop acknowledges.
    Answer("49")
        .SendCommand("45", FlsBody("00", 0, "DIR", "")).Expect(kAck00)
        .SendCommand("45", FlsBody("00", 300, "DIR", "a.txt")).Expect(kAck00)
        .SendData("45", data)
        .Change();
    ScriptEnd();

    CObListEx* list = ReceiveStorageInto(scratch.File("r.g1s"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 1);
    CKes7Fls* folder = FlsEntry(list, "DIR");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->IsFolder(), 1);
    ASSERT_EQ(folder->GetItemCount(), 1);
    EXPECT_EQ(RecordOf(folder, 0), data);
    // The image holds what the list shows.
    CObListEx* loaded = LoadKesmoFlsFile(scratch.File("r.g1s").GetString(), nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCount(), 1);
    ASSERT_NE(FlsEntry(loaded, "DIR"), nullptr);
    EXPECT_EQ(RecordOf(FlsEntry(loaded, "DIR"), 0), data);
    DestroyKesObjList(loaded);
    DestroyKesObjList(list);
}

TEST_P(Gen7LinkTest, ReceivedFolderTheImageCannotMakeFailsTheReceive)
{
    // The storage holds no folder name with a space: the folder is refused to the calculator and the
    // receive fails with that reason, instead of listing a folder that the image does not hold.
    ScratchFolder scratch;
    const CString image = scratch.File("r.g1s");
    auto* list = new CObListEx;
    ASSERT_EQ(list->GetFlashObject()->Initialize(image.GetString(), 2), 1);
    list->GetFlashObject()->QuitFile();
    Calc().Connect(kIdentity, "MYCALC");
    Answer("49").SendCommand("45", FlsBody("00", 0, "MY DIR", "")).Expect(kNak05);
    auto link = Connected(LINK_RECEIVE);
    ui.ExpectMessage();
    EXPECT_EQ(Request(*link, "49", list), nullptr);
    ExpectScriptDone();
    ASSERT_FALSE(ui.MessageTexts().empty());
    const std::string shown(ui.MessageTexts().back());
    EXPECT_EQ(ReasonLine(shown), CKes7Fls::kFolderNameUnholdableText);
    link->Close(1);
    CObListEx* loaded = LoadKesmoFlsFile(image.GetString(), nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCount(), 0);
    DestroyKesObjList(loaded);
}

// The data size of an item packet comes from the wire: one that cannot fit is refused before its
// data ("05", as memory full), so that nothing is allocated for it and the receive fails with the
// memory message.
TEST_P(Gen7LinkTest, MainMemoryItemLargerThanTheImageIsRefusedBeforeItsData)
{
    for (const std::uint32_t size : {0x7FFFFFFFu, 65541u}) {
        Calc().Connect(kIdentity, "MYCALC");
        Answer("29").SendCommand("25", ItemBody("00", 0x01, size, "main", "PROG1")).Expect(kNak05);
        auto link = Connected(LINK_RECEIVE);
        InitPcLinkError();
        EXPECT_EQ(Request(*link, "29", new CObListEx), nullptr) << size;
        EXPECT_EQ(GetPcLinkError(), std::uint32_t(PCLINK_MEMORY_FULL)) << size;
        ExpectScriptDone();
        link->Close(0);
    }
}

TEST_P(Gen7LinkTest, StorageFileLargerThanTheFreeRoomIsRefusedBeforeItsData)
{
    ScratchFolder scratch;
    const CString image = scratch.File("r.g1s");
    auto* probe = new CObListEx;
    ASSERT_EQ(probe->GetFlashObject()->Initialize(image.GetString(), 2), 1);
    const int room = probe->GetFlashObject()->FlsImageFreeSize();
    DestroyKesObjList(probe);
    ASSERT_GT(room, 0);
    for (const std::uint32_t size : {0x7FFFFFFFu, std::uint32_t(room) + 1}) {
        auto* list = new CObListEx;
        ASSERT_EQ(list->GetFlashObject()->Initialize(image.GetString(), 2), 1);
        list->GetFlashObject()->QuitFile();
        Calc().Connect(kIdentity, "MYCALC");
        Answer("49").SendCommand("45", FlsBody("00", size, "", "big.bin")).Expect(kNak05);
        auto link = Connected(LINK_RECEIVE);
        InitPcLinkError();
        EXPECT_EQ(Request(*link, "49", list), nullptr) << size;
        EXPECT_EQ(GetPcLinkError(), std::uint32_t(PCLINK_MEMORY_FULL)) << size;
        ExpectScriptDone();
        link->Close(0);
        // The image holds nothing of it.
        CObListEx* loaded = LoadKesmoFlsFile(image.GetString(), nullptr);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetCount(), 0) << size;
        DestroyKesObjList(loaded);
    }
}

// The peak resident memory of the process, in bytes.
long PeakResidentBytes()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return long(usage.ru_maxrss) * 1024;
}

TEST_P(Gen7LinkTest, KindThatKeepsNoDataReadsItWithoutAllocatingTheAnnouncedSize)
{
    // The base class reads and drops the data of the kinds that keep none: an announced 2 GiB is
    // acknowledged, but no room is made for it; a first packet that ends the data short is refused.
    Calc().Connect(kIdentity, "MYCALC");
    Answer("29")
        .SendCommand("25", ItemBody("00", 0x01, 0x7FFFFFFF, "main", "PROG1")).Expect(kAck00)
        .Send(gen7::DataPackets("25", Pattern(6))[0]).Expect(kNak00);
    auto link = Connected(LINK_RECEIVE);
    unsigned char packet[KES7_PACKET_BUFFER_SIZE];
    unsigned length = 0;
    ASSERT_EQ(link->WriteCommand("29"), 1);
    ASSERT_EQ(link->WriteChange(), 1);
    ASSERT_EQ(ReceiveNextPacket(link.get(), packet, length, 0), 1);
    CKesmoObject7 object;
    ASSERT_GE(object.AddItem(packet, int(length), 0), 0);
    const long peak = PeakResidentBytes();
    ui.ExpectMessage();
    EXPECT_EQ(object.ReadDataLoop(static_cast<CLinkCom*>(link.get())), 0);
    EXPECT_LT(PeakResidentBytes() - peak, 256L << 20);
    ExpectScriptDone();
    link->Close(0);
}

TEST_P(Gen7LinkTest, StorageEntriesAreSentWithTheirFolderPacket)
{
    ScratchFolder scratch;
    const Bytes data = Pattern(300);
    CObListEx* list = NewKesmoFlsFile(scratch.File("s.g1s").GetString());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(MakeKesmoFlashFolder(list, "DIR", nullptr), 1);
    const CString pc = scratch.File("a.txt");
    ASSERT_TRUE(WriteWholeFile(pc.GetString(), data.data(), data.size()));
    ASSERT_EQ(LoadKesmoMcsIntoFls(pc.GetString(), list, FlsEntry(list, "DIR")), 1);
    Calc().Connect(kIdentity, "MYCALC");
    Calc().ExpectCommand("45", FlsBody("00", 0, "DIR", "")).Ack()
        .ExpectCommand("45", FlsBody("00", 300, "DIR", "a.txt")).Ack()
        .ReceiveData("45", data);
    ScriptEnd();
    auto send = Connected(LINK_TRANSMIT);
    EXPECT_EQ(CKesmoObject7::TransmitLinkData(send.get(), list, 0), 1);
    EXPECT_EQ(send->EndTransmission(), 1);
    ExpectScriptDone();
    send->Close(1);
    DestroyKesObjList(list);
}

TEST_P(Gen7LinkTest, StorageFilesSentIntoATargetFolder)
{
    ScratchFolder scratch;
    const Bytes data = Pattern(40);
    CObListEx* list = NewKesmoFlsFile(scratch.File("s.g1s").GetString());
    ASSERT_NE(list, nullptr);
    const CString pc = scratch.File("a.txt");
    ASSERT_TRUE(WriteWholeFile(pc.GetString(), data.data(), data.size()));
    ASSERT_EQ(LoadKesmoMcsIntoFls(pc.GetString(), list, nullptr), 1);
    ASSERT_EQ(MakeKesmoFlashFolder(list, "TGT", nullptr), 1);
    CKes7Fls* file = FlsEntry(list, "a.txt");
    CKes7Fls* target = FlsEntry(list, "TGT");
    ASSERT_TRUE(file && target);
    list->SetFlsOverWrite(0);
    Calc().Connect(kIdentity, "MYCALC");
    Calc().ExpectCommand("45", FlsBody("00", 0, "TGT", "")).Ack()
        .ExpectCommand("45", FlsBody("02", 40, "TGT", "a.txt")).Ack()
        .ReceiveData("45", data);
    ScriptEnd();
    auto send = Connected(LINK_TRANSMIT);
    EXPECT_EQ(file->WriteDataLoop(send.get(), target), 1);
    EXPECT_EQ(send->EndTransmission(), 1);
    ExpectScriptDone();
    send->Close(1);
    int length = 0;
    EXPECT_EQ(CKes7Fls::PacketFolder(file->GetItem(0, length)), "TGT");
    DestroyKesObjList(list);
}

// A folder the calculator already holds ("02", exists) is a question: it is answered No, which keeps
// the folder, before the command of the first file that goes into it; the send goes on and succeeds.
// So in both sends of storage entries: with their own folder, and into a target folder.
TEST_P(Gen7LinkTest, FolderTheCalculatorHoldsIsAnsweredBeforeItsFiles)
{
    const Bytes data = Pattern(40);
    for (const bool intoTarget : {false, true}) {
        SCOPED_TRACE(intoTarget ? "into a target folder" : "with its folder");
        ScratchFolder scratch;
        CObListEx* list = NewKesmoFlsFile(scratch.File("s.g1s").GetString());
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(MakeKesmoFlashFolder(list, "DIR", nullptr), 1);
        const CString pc = scratch.File("a.txt");
        ASSERT_TRUE(WriteWholeFile(pc.GetString(), data.data(), data.size()));
        ASSERT_EQ(LoadKesmoMcsIntoFls(pc.GetString(), list, intoTarget ? nullptr : FlsEntry(list, "DIR")), 1);
        list->SetFlsOverWrite(0);
        Calc().Connect(kIdentity, "MYCALC");
        Calc().ExpectCommand("45", FlsBody("00", 0, "DIR", "")).Nak("02").Expect(kNak03).Ack()
            .ExpectCommand("45", FlsBody(intoTarget ? "02" : "00", 40, "DIR", "a.txt")).Ack()
            .ReceiveData("45", data);
        ScriptEnd();
        auto send = Connected(LINK_TRANSMIT);
        const int sent = intoTarget ? FlsEntry(list, "a.txt")->WriteDataLoop(send.get(), FlsEntry(list, "DIR"))
                                    : CKesmoObject7::TransmitLinkData(send.get(), list, 0);
        EXPECT_EQ(sent, 1);
        EXPECT_EQ(send->EndTransmission(), 1);
        ExpectScriptDone();
        EXPECT_TRUE(ui.MessageTexts().empty());
        send->Close(1);
        DestroyKesObjList(list);
    }
}

namespace {
Bytes StorageCommand(const char* field0)
{
    return gen7::DataCommon("00", 0x80, 0, {field0, "", "", "", "fls0", ""});
}
} // namespace

TEST_P(Gen7LinkTest, FolderMadeOnTheCalculatorAndThenInTheImage)
{
    ScratchFolder scratch;
    const CString path = scratch.File("m.g1s");
    CObListEx* list = NewKesmoFlsFile(path.GetString());
    ASSERT_NE(list, nullptr);
    // The link is closed keeping the device open: no terminate packet.
    Calc().Connect(kIdentity, "MYCALC").ExpectCommand("40", StorageCommand("NEW")).Ack();
    EXPECT_EQ(MakeKesmoFlashFolder(list, "NEW", &cd), 1);
    ExpectScriptDone();
    EXPECT_NE(cd.pDevice, nullptr);  // the device stays open for the next link
    ASSERT_NE(ui.Progress().size(), 0u);
    EXPECT_EQ(ui.Progress().back()->texts.front(), "Transmitting ...");
    CKes7Fls* folder = FlsEntry(list, "NEW");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->IsFolder(), 1);
    CObListEx* loaded = LoadKesmoFlsFile(path.GetString(), nullptr);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(FlsEntry(loaded, "NEW"), nullptr);
    EXPECT_EQ(FlsEntry(loaded, "NEW")->IsFolder(), 1);
    DestroyKesObjList(loaded);
    DestroyKesObjList(list);
}

TEST_P(Gen7LinkTest, FolderRefusedByTheCalculatorChangesNothing)
{
    ScratchFolder scratch;
    const CString path = scratch.File("m.g1s");
    CObListEx* list = NewKesmoFlsFile(path.GetString());
    ASSERT_NE(list, nullptr);
    const std::string before = ReadWholeFile(path.GetString());
    Calc().Connect(kIdentity, "MYCALC").ExpectCommand("40", StorageCommand("NEW")).Nak("05");
    ui.ExpectMessage();
    EXPECT_EQ(MakeKesmoFlashFolder(list, "NEW", &cd), 0);
    ExpectScriptDone();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(ReadWholeFile(path.GetString()), before);
    DestroyKesObjList(list);
}

// A new folder or an optimisation that the calculator refuses says so in one message ("05" as
// Memory Full), and the link error word tells the window that the user has heard why: no second
// box follows. Image and list stay as they were.
TEST_P(Gen7LinkTest, StorageCommandRefusedByTheCalculatorSaysWhyOnce)
{
    struct Case {
        const char* what;
        bool optimise;
        const char* refusal;
        std::string reason; // the second line; empty for Memory Full
    } cases[] = {
        {"new folder refused", false, "04", CLinkCom7::kRefusedRequestText},
        {"new folder, memory full", false, "05", ""},
        {"optimisation refused", true, "04", CLinkCom7::kRefusedRequestText},
        {"optimisation, memory full", true, "05", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        const CString path = scratch.File("m.g1s");
        CObListEx* list = NewKesmoFlsFile(path.GetString());
        ASSERT_NE(list, nullptr);
        const std::string before = ReadWholeFile(path.GetString());
        Calc().Connect(kIdentity, "MYCALC")
            .ExpectCommand(c.optimise ? "51" : "40", StorageCommand(c.optimise ? "" : "NEW"))
            .Nak(c.refusal);
        const std::size_t shown = ui.MessageTexts().size();
        ui.ExpectMessage();
        InitPcLinkError();
        EXPECT_EQ(c.optimise ? ExecKesmoFlashGarbageCollection(list, &cd) : MakeKesmoFlashFolder(list, "NEW", &cd), 0);
        ExpectScriptDone();
        ASSERT_EQ(ui.MessageTexts().size(), shown + 1) << Joined(ui.MessageTexts());
        const std::string text(ui.MessageTexts().back());
        if (c.reason.empty()) {
            EXPECT_EQ(text, "Memory Full Error");
        } else {
            EXPECT_EQ(text.substr(0, 15), "Transmit error\n");
            EXPECT_EQ(ReasonLine(text), c.reason);
        }
        EXPECT_EQ(GetPcLinkError(), std::uint32_t(PCLINK_REPORTED));
        EXPECT_EQ(list->GetCount(), 0);
        EXPECT_EQ(ReadWholeFile(path.GetString()), before);
        DestroyKesObjList(list);
        ui.VerifyAndClear();
    }
}

// The calculator hangs up, ends the exchange or says nothing after a storage command: the link's
// own message is the only one, the caller is told that it has been shown, list and image stay.
void Gen7LinkTest::ExpectStorageCommandCutOffSaysWhyOnce(bool optimise,
                                                         const std::function<void(Gen7Calculator&)>& answer)
{
    ScratchFolder scratch;
    const CString path = scratch.File("m.g1s");
    CObListEx* list = NewKesmoFlsFile(path.GetString());
    ASSERT_NE(list, nullptr);
    const std::string before = ReadWholeFile(path.GetString());
    answer(Calc().Connect(kIdentity, "MYCALC").ExpectCommand(optimise ? "51" : "40",
                                                                  StorageCommand(optimise ? "" : "NEW")));
    const std::size_t shown = ui.MessageTexts().size();
    ui.ExpectMessage();
    InitPcLinkError();
    EXPECT_EQ(optimise ? ExecKesmoFlashGarbageCollection(list, &cd) : MakeKesmoFlashFolder(list, "NEW", &cd), 0);
    ExpectScriptDone();
    ASSERT_EQ(ui.MessageTexts().size(), shown + 1) << Joined(ui.MessageTexts());
    EXPECT_EQ(GetPcLinkError(), std::uint32_t(PCLINK_REPORTED)) << ui.MessageTexts().back();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(ReadWholeFile(path.GetString()), before);
    DestroyKesObjList(list);
    ui.VerifyAndClear();
}

TEST_P(Gen7LinkTest, StorageCommandEndedOrUnansweredSaysWhyOnce)
{
    for (const bool optimise : {false, true}) {
        SCOPED_TRACE(optimise ? "optimisation" : "new folder");
        {
            SCOPED_TRACE("terminate");
            ExpectStorageCommandCutOffSaysWhyOnce(optimise, [](Gen7Calculator& c) { c.Terminate().ExpectAck(); });
        }
        SCOPED_TRACE("silence");
        ExpectStorageCommandCutOffSaysWhyOnce(optimise,
                                              [](Gen7Calculator& c) { c.ExpectCheck("01").ExpectTerminate("02"); });
    }
}

TEST_P(Gen7LinkTest, NewFolderHungUpSaysWhyOnce)
{
    ExpectStorageCommandCutOffSaysWhyOnce(false, [](Gen7Calculator& c) { c.HangUp(); });
}

TEST_P(Gen7LinkTest, OptimisationHungUpSaysWhyOnce)
{
    ExpectStorageCommandCutOffSaysWhyOnce(true, [](Gen7Calculator& c) { c.HangUp(); });
}

TEST_P(Gen7LinkTest, FolderRefusedHereIsNeverAnnouncedToTheCalculator)
{
    // A name that makes no folder entry, or an image that cannot be opened: the calculator hears
    // nothing (no link is opened), and list and image stay as they were.
    struct Case {
        const char* what;
        std::string name;
        bool imageGone;
    } cases[] = {
        {"empty name", "", false},
        {"name holding a backslash", "A\\B", false},
        {"name too long for a packet", std::string(250, 'F'), false},
        {"image no longer there", "NEW", true},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        const CString path = scratch.File("m.g1s");
        CObListEx* list = NewKesmoFlsFile(path.GetString());
        ASSERT_NE(list, nullptr) << c.what;
        if (c.imageGone) {
            ASSERT_EQ(std::remove(path.GetString()), 0) << c.what;
        }
        const std::string before = c.imageGone ? std::string() : ReadWholeFile(path.GetString());
        EXPECT_EQ(MakeKesmoFlashFolder(list, c.name.c_str(), &cd), 0) << c.what;
        EXPECT_EQ(cd.pDevice, nullptr) << c.what;
        Poll();
        EXPECT_TRUE(Script().Received().empty()) << c.what << ": " << HexBytes(Script().Received());
        EXPECT_EQ(list->GetCount(), 0) << c.what;
        if (!c.imageGone) {
            EXPECT_EQ(ReadWholeFile(path.GetString()), before) << c.what;
        }
        DestroyKesObjList(list);
    }
}

TEST_P(Gen7LinkTest, CalculatorOptimisationShowsItsTextWithCancelDisabled)
{
    ScratchFolder scratch;
    const CString path = scratch.File("o.g1s");
    CObListEx* list = NewKesmoFlsFile(path.GetString());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(MakeKesmoFlashFolder(list, "DIR", nullptr), 1);
    const std::string before = ReadWholeFile(path.GetString());
    // Cancel is pressed while the calculator works; a disabled button ignores it.
    bool working = false;
    ui.PressCancelWhen([&] { return working; });
    Calc().Connect(kIdentity, "MYCALC").ExpectCommand("51", StorageCommand(""))
        .Do([&] { working = true; }).Wait(100000).Ack();
    EXPECT_EQ(ExecKesmoFlashGarbageCollection(list, &cd), 1);
    ExpectScriptDone();
    ASSERT_NE(ui.Progress().size(), 0u);
    const auto& progress = *ui.Progress().back();
    EXPECT_EQ(progress.style, ProgressStyle::None);
    ASSERT_FALSE(progress.texts.empty());
    EXPECT_GE(progress.texts.back().Find("Optimization."), 0) << progress.texts.back().GetString();
    EXPECT_FALSE(progress.cancelPressed);
    // The list and its image are not touched.
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(ReadWholeFile(path.GetString()), before);
    DestroyKesObjList(list);
}

TEST_P(Gen7LinkTest, EmptyStorageFilesAreSkippedAndTheReceiveGoesOn)
{
    // The storage file system holds no file without data: an announced file of size 0 is
    // acknowledged, listed nowhere, and the files after it still arrive.
    ScratchFolder scratch;
    const Bytes data = Pattern(30);
    Calc().Connect(kIdentity, "MYCALC");
    Answer("49")
        .SendCommand("45", FlsBody("00", 0, "DIR", "")).Expect(kAck00)
        .SendCommand("45", FlsBody("00", 0, "DIR", "e.txt")).Expect(kAck00)
        .SendCommand("45", FlsBody("00", 0, "", "root.txt")).Expect(kAck00)
        .SendCommand("45", FlsBody("00", 30, "DIR", "a.txt")).Expect(kAck00)
        .SendData("45", data)
        .Change();
    ScriptEnd();

    CObListEx* list = ReceiveStorageInto(scratch.File("r.g1s"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 1);
    CKes7Fls* folder = FlsEntry(list, "DIR");
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(folder->GetItemCount(), 1);
    EXPECT_EQ(folder->GetItemName(0), "a.txt");
    EXPECT_EQ(RecordOf(folder, 0), data);
    DestroyKesObjList(list);
}

TEST_P(Gen7LinkTest, ListFileTakesOneOverwriteAnswerOtherListsOneEach)
{
    auto* list = new CObListEx;
    list->AddTail(McsObject<CKes7List>(list, {{ItemBody("00", 0x05, 0, "main", "1LIST1", "LISTFILE1"), {}},
                                              {ItemBody("00", 0x05, 0, "main", "1LIST2", "LISTFILE1"), {}},
                                              {ItemBody("00", 0x05, 0, "main", "1LIST3", "LISTFILE1"), {}}}));
    list->AddTail(McsObject<CKes7List>(list, {{ItemBody("00", 0x05, 0, "main", "2LIST1", "LISTFILE2"), {}},
                                              {ItemBody("00", 0x05, 0, "main", "2LIST2", "LISTFILE2"), {}}}));
    list->AddTail(McsObject<CKes7List>(list, {{ItemBody("00", 0x05, 0, "main", "1LIST1", "LIST 1"), {}},
                                              {ItemBody("00", 0x05, 0, "main", "1LIST4", "LIST 4"), {}},
                                              {ItemBody("00", 0x05, 0, "main", "1LIST5", "LIST 5"), {}}}));
    Calc().Connect(kIdentity, "MYCALC");
    // List file 1: yes once, its other lists replace without a question.
    Calc().ExpectCommand("25", ItemBody("00", 0x05, 0, "main", "1LIST1", "LISTFILE1")).Nak("02").Expect(kAck01).Ack()
        .ExpectCommand("25", ItemBody("02", 0x05, 0, "main", "1LIST2", "LISTFILE1")).Ack()
        .ExpectCommand("25", ItemBody("02", 0x05, 0, "main", "1LIST3", "LISTFILE1")).Ack();
    // List file 2: no sends nothing more of it.
    Calc().ExpectCommand("25", ItemBody("00", 0x05, 0, "main", "2LIST1", "LISTFILE2")).Nak("02").Expect(kNak03).Ack();
    // Lists outside list files: each asked by itself; no drops only that list. List 1 of list file 1
    // went out with its list file already and is not sent again.
    Calc().ExpectCommand("25", ItemBody("00", 0x05, 0, "main", "1LIST4", "LIST 4")).Nak("02").Expect(kNak03).Ack()
        .ExpectCommand("25", ItemBody("00", 0x05, 0, "main", "1LIST5", "LIST 5")).Nak("02").Expect(kAck01).Ack();
    ScriptEnd();
    ui.ExpectOverwrite(0);
    ui.ExpectOverwrite(1);
    ui.ExpectOverwrite(1);
    ui.ExpectOverwrite(0);
    auto link = Connected(LINK_TRANSMIT);
    EXPECT_EQ(CKesmoObject7::TransmitLinkData(link.get(), list, 0), 1);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(At(list, 0)->GetItemCount(), 3);
    ASSERT_EQ(At(list, 1)->GetItemCount(), 2);
    EXPECT_EQ(At(list, 1)->GetItemName(0), "List 1");
    EXPECT_EQ(At(list, 1)->GetItemName(1), "List 5");
    EXPECT_EQ(link->EndTransmission(), 1);
    ExpectScriptDone();
    link->Close(1);
    ui.VerifyAndClear();
    DestroyKesObjList(list);
}

}  // namespace gen7_link_test
