// Generation-5 transfers over the older link protocol against a scripted calculator on a
// pseudo-terminal: the model exchange that opens each transfer (with the calculator's line settings),
// what the PC answers while receiving, and what it sends.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>
#include <cstring>
#include <vector>

#include "common/link/LinkCom.h"
#include "common/link/SerialDevice.h"
#include "data/CatalogFiles.h"
#include "data/ConnectDescription.h"
#include "data/RecordDataFrame.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Kes5Mcs.h"
#include "data/gen5/Kes5ProgramFile.h"
#include "tests/data/gen5/Gen5Test.h"
#include "tests/support/LinkTestUi.h"
#include "tests/support/OlderCalculator.h"
#include "tests/support/PtyCalculator.h"
#include "tests/support/ScratchFolder.h"

namespace gen5_link_test {

using namespace gen5data;

namespace {
class Gen5Link : public Gen5Test {
protected:
    Gen5Link()
    {
        ui.UseVirtualClock(1);
        ui.OnPump([this] { pty.Poll(); });
        tagCOMM_SETTING comm;
        std::strcpy(comm.szComName, "COM1");
        comm.dwBaudRate = 38400;
        comm.byParity = PARITY_CODE_NONE;
        FillConnectDevice(device, LINK_SERIAL, MODEL_GEN5, 1, comm);
    }
    ~Gen5Link() override { device.pDevice.reset(); }

    // What the transfer functions do before handing over: open, handshake, read the first header
    // (its tag first), answer a model header and read the next one, then the generation's reception.
    CObList* Receive()
    {
        CLinkCom link(&device);
        CObList* list = nullptr;
        if (link.Open(LINK_RECEIVE, 0) && link.StartReception()) {
            BYTE header[gen5::kHeaderLength];
            if (link.ReadCode(':', 0) && link.ReadBytes(header, 4, 0, link.m_dwInterByteTimeout) &&
                CKesmoObject5::GetKesmoObjectType(header) != 0 && link.ReadHeaderRecord(header, 38, 4)) {
                bool ready = true;
                if (CKesmoObject5::GetKesmoObjectType(header) == gen5::TAG_MODEL)
                    ready = CKesmoObject5::SendCommAdvisabilityCode(&link, header, 0) &&
                            link.ReadHeaderRecord(header, 38, 0);
                if (ready)
                    list = CKesmoObject5::ReceiveLinkData(&link, header, 38);
            }
        }
        link.Close(1);
        return list;
    }

    // Sends the list as the transfer functions do; the result of TransmitLinkData, or -1 when the
    // link could not start.
    int Transmit(CObList* list)
    {
        CLinkCom link(&device);
        int result = -1;
        if (link.Open(LINK_TRANSMIT, 0) && link.StartTransmission())
            result = CKesmoObject5::TransmitLinkData(&link, list, 0);
        link.Close(1);
        return result;
    }

    // The calculator's side of the model exchange when the PC transmits.
    OlderCalculator& AnswerModel(unsigned char status = older::kOk)
    {
        return calc.AnswerCall()
            .Expect(older::Record(ModelHeader()))
            .Send(older::Record(CalculatorModelHeader(B("038400"), 'N')))
            .ExpectStatus(older::kOk)
            .Status(status);
    }

    // The calculator's model header when the PC receives: it comes back unchanged, and the
    // calculator's status answer is acknowledged.
    OlderCalculator& SendModel(const Bytes& header, unsigned char status = older::kOk)
    {
        return calc.Call().Send(older::Record(header)).Expect(older::Record(header)).Status(status);
    }

    // The calculator reads what the PC sent last (the PC is done and polls no more).
    void ExpectCalculatorDone()
    {
        pty.Poll();
        EXPECT_TRUE(pty.Script().Done()) << pty.Script().Report();
        EXPECT_TRUE(pty.Script().Unconsumed().empty()) << pty.Script().Report();
    }

    CSerialDevice* Serial() { return dynamic_cast<CSerialDevice*>(device.pDevice.get()); }

    LinkTestUi ui;
    ScopedComPorts unmapped;
    PtyCalculator pty{1};
    OlderCalculator calc{pty.Script()};
    tagCONNECT_DEVICE device;
};

// An item whose name holds "D_MEMG", in the common item class: the remembered answer decides for
// any such item, whatever its class.
CKesmoObject* DynaGraphMemory(const older::Item& item)
{
    auto* object = new CKes5Mcs;
    object->AddItem(item.header.data(), int(item.header.size()), 0);
    object->AddRecord(item.records[0].data(), int(item.records[0].size()));
    return object;
}

const older::Item kList = List(B("LIST 1"), {Cell("15"), Cell("2", 0, true)});
const older::Item kProgram = gen5data::Program(B("PROG1"), B("1\x0E" "A"));
const older::Item kDynaGraph{ItemHeader(-2, B("D_MEMG01"), 4), {Bytes{1, 2, 3, 4}}};
const older::Item kMatrix = Matrix(B("MAT A"), 1, 1, {Cell("1")});

// A matrix, then a dynamic-graph memory.
CObList* MatrixAndDynaGraph()
{
    CObList* list = Gen5ListOf({kMatrix});
    list->AddTail(DynaGraphMemory(kDynaGraph));
    return list;
}

// The calculator holds both items of MatrixAndDynaGraph: the user's Yes replaces the matrix, and the
// memory is replaced without a question; up to the calculator's answer to that replace.
OlderCalculator& BothExistAndAreReplaced(OlderCalculator& calc)
{
    return calc.ExpectHeader(kMatrix.header, older::kExists)
        .ExpectStatus(older::kOk)
        .Status(older::kOk)
        .ExpectRecords(kMatrix)
        .ExpectHeader(kDynaGraph.header, older::kExists)
        .ExpectStatus(older::kOk)
        .Status(older::kOk);
}
} // namespace

// ---- receiving ---------------------------------------------------------------------------------

TEST_F(Gen5Link, ModelHeaderComesBackUnchangedAndTheItemsFollow)
{
    const Bytes model = CalculatorModelHeader(B("038400"), 'N');
    DWORD baud = 0;
    SendModel(model)
        .ExpectStatus(older::kOk)
        .SendItem(kList)
        .Do([&] { baud = Serial() ? Serial()->GetSettings().baudRate : 0; })
        .SendItem(kProgram)
        .SendEnd(EndRecord());
    OwnedList list(Receive());
    ExpectCalculatorDone();
    // The handshake answer, the model record with its checksum, the acknowledgement of the status,
    // then one acknowledgement per header and per data record.
    EXPECT_EQ(pty.Script().Received(), B({0x13}) + older::Record(model) + Bytes(5, 0x06));
    ASSERT_EQ(Shape(list.get()), "CKes5List CKes5ProgramFile");
    EXPECT_EQ(ItemsOf(ObjectAt(list.get(), 0))[0].records, kList.records);
    EXPECT_EQ(ItemsOf(ObjectAt(list.get(), 1))[0].header, kProgram.header);
    // The port keeps the settings it was opened with.
    EXPECT_EQ(baud, 38400u);
}

TEST_F(Gen5Link, CalculatorsOwnSettingsAreTakenByOpeningThePortAgain)
{
    const Bytes model = CalculatorModelHeader(B("009600"), 'E');
    SerialSettings settings;
    int port = 0;
    SendModel(model, older::kSkip)
        .ExpectStatus(older::kOk)
        .Wait(50) // the PC opens the port again
        .SendItem(kList)
        .Do([&] {
            if (Serial()) {
                settings = Serial()->GetSettings();
                port = Serial()->GetPortNumber();
            }
        })
        .SendEnd(EndRecord());
    OwnedList list(Receive());
    ExpectCalculatorDone();
    EXPECT_EQ(Shape(list.get()), "CKes5List");
    EXPECT_EQ(settings.baudRate, 9600u);
    EXPECT_EQ(settings.parity, SerialSettings::PARITY_EVEN);
    EXPECT_EQ(settings.stopBits, SerialSettings::STOP_ONE);
    EXPECT_EQ(settings.byteSize, 8);
    EXPECT_EQ(port, 1);
}

TEST_F(Gen5Link, SettingsThatAreNoLineSettingsAreRefused)
{
    struct Case {
        const char* what;
        Bytes baud;
        unsigned char parity;
    } cases[] = {
        {"a port name", B("COM2::"), 'N'},
        {"a port name after digits", B("9600:C"), 'N'},
        {"a rate the keywords do not know", B("038401"), 'N'},
        {"a sign", B("-38400"), 'N'},
        {"a blank", B("0384 0"), 'N'},
        {"no digits", Bytes(6, 0xFF), 'N'},
        {"a parity word", B("038400"), 'X'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes model = CalculatorModelHeader(c.baud, c.parity);
        SendModel(model, older::kSkip).ExpectStatus(older::kInvalid);
        ui.ExpectMessage();
        OwnedList list(Receive());
        EXPECT_EQ(list.get(), nullptr);
        ExpectCalculatorDone();
        EXPECT_EQ(ui.MessageTexts().back().str(), "Data attribution error");
        ui.VerifyAndClear();
    }
}

TEST_F(Gen5Link, PortThatCannotBeOpenedAgainFailsTheTransfer)
{
    const char* variable = "KES_COM1";
    const std::string mapped = std::getenv(variable);
    SendModel(CalculatorModelHeader(B("019200"), 'O'), older::kSkip)
        .Do([&] { ::setenv(variable, "/nonexistent/kes-unmapped-port", 1); })
        .ExpectStatus(older::kOk);
    ui.ExpectMessage();
    OwnedList list(Receive());
    ::setenv(variable, mapped.c_str(), 1);
    EXPECT_EQ(list.get(), nullptr);
    ExpectCalculatorDone();
    EXPECT_EQ(device.pDevice, nullptr);
}

TEST(Gen5CommOption, OptionStringHasOurPortAndTheHeadersLineSettings)
{
    struct Case {
        Bytes baud;
        unsigned char parity;
        int twoStopBits;
        const char* option;
    } cases[] = {
        {B("038400"), 'N', 0, "COM1:38400:NONE:BIT8:STOP1"},
        {B("009600"), 'E', 1, "COM1:9600:EVEN:BIT8:STOP2"},
        {B("1200") + Bytes{0xFF, 0xFF}, 'O', 0, "COM1:1200:ODD:BIT8:STOP1"},
        {B("COM2::"), 'N', 0, ""},
        {B("038400"), 'n', 0, ""},
        {B("9600") + Bytes{0xFF, '0'}, 'N', 0, ""},
    };
    for (const Case& c : cases) {
        const Bytes header = CalculatorModelHeader(c.baud, c.parity);
        EXPECT_EQ(CKesmoObject5::GetCommOption(header.data(), "COM1", c.twoStopBits).str(), c.option) << c.option;
    }
}

TEST_F(Gen5Link, HeadersWithoutClassAreDeclinedAndTheFirstEndGivesAnEmptyList)
{
    SendModel(CalculatorModelHeader(B("038400"), 'N'))
        .ExpectStatus(older::kOk)
        .SendHeader(ItemHeader(3, B("X"), 4), older::kSkip)
        .SendItem(kProgram)
        .SendEnd(EndRecord());
    OwnedList list(Receive());
    ExpectCalculatorDone();
    EXPECT_EQ(Shape(list.get()), "CKes5ProgramFile");

    device.pDevice.reset();
    SendModel(CalculatorModelHeader(B("038400"), 'N')).ExpectStatus(older::kOk).SendEnd(EndRecord());
    OwnedList empty(Receive());
    ExpectCalculatorDone();
    ASSERT_NE(empty.get(), nullptr);
    EXPECT_EQ(empty->GetCount(), 0);
}

TEST_F(Gen5Link, HeadersThatCannotBeTakenAreRefusedAndNothingIsKept)
{
    struct Case {
        const char* what;
        Bytes header;
        unsigned char answer;
        const char* message;
    } cases[] = {
        {"list of 8 MB", ItemHeader(5, B("LIST 1"), 8u << 20), older::kMemoryFull, "Memory Full Error"},
        {"program of 3 bytes", ItemHeader(1, B("P"), 3), older::kInvalid, "Data attribution error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendModel(CalculatorModelHeader(B("038400"), 'N'))
            .ExpectStatus(older::kOk)
            .SendItem(kList)
            .SendHeader(c.header, c.answer);
        ui.ExpectMessage();
        OwnedList list(Receive());
        EXPECT_EQ(list.get(), nullptr);
        ExpectCalculatorDone();
        EXPECT_EQ(ui.MessageTexts().back().str(), c.message);
        ui.VerifyAndClear();
        device.pDevice.reset();
    }
}

// ---- sending -----------------------------------------------------------------------------------

TEST_F(Gen5Link, TransmissionOpensWithTheModelRecordAndEndsWithTheEndRecord)
{
    const std::vector<older::Item> items{kList, kProgram};
    OwnedList list(Gen5ListOf(items));
    AnswerModel().ExpectItem(kList).ExpectItem(kProgram).ExpectEnd(EndRecord());
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
    EXPECT_EQ(pty.Script().Received(), B({0x16}) + ReadBytes(Gen5VectorPath("model.rec")) + B({0x06}) +
                                           older::Records(items, ReadBytes(Gen5VectorPath("end.rec"))));
}

TEST_F(Gen5Link, CalculatorThatDeclinesOurSettingsHasItsOwnTakenWithTwoStopBits)
{
    OwnedList list(Gen5ListOf({kList}));
    SerialSettings settings;
    int port = 0;
    calc.AnswerCall()
        .Expect(older::Record(ModelHeader()))
        .Send(older::Record(CalculatorModelHeader(B("009600"), 'E')))
        .ExpectStatus(older::kOk)
        .Status(older::kSkip)
        .ExpectItem(kList)
        .Do([&] {
            if (Serial()) {
                settings = Serial()->GetSettings();
                port = Serial()->GetPortNumber();
            }
        })
        .ExpectEnd(EndRecord());
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
    EXPECT_EQ(settings.baudRate, 9600u);
    EXPECT_EQ(settings.parity, SerialSettings::PARITY_EVEN);
    EXPECT_EQ(settings.stopBits, SerialSettings::STOP_TWO);
    EXPECT_EQ(port, 1);

    // Settings that are no line settings are refused, and nothing is sent.
    device.pDevice.reset();
    calc.AnswerCall()
        .Expect(older::Record(ModelHeader()))
        .Send(older::Record(CalculatorModelHeader(B("COM2::"), 'N')))
        .ExpectStatus(older::kOk)
        .Status(older::kSkip)
        .ExpectStatus(older::kInvalid);
    ui.ExpectMessage();
    EXPECT_EQ(Transmit(list.get()), 0);
    ExpectCalculatorDone();
    ASSERT_FALSE(ui.MessageTexts().empty());
    EXPECT_EQ(ui.MessageTexts().back().str(), "Data attribution error");
}

TEST_F(Gen5Link, EmptyListSendsNothingAfterTheHandshake)
{
    CObList empty;
    calc.AnswerCall();
    EXPECT_EQ(Transmit(&empty), 1);
    ExpectCalculatorDone();
    EXPECT_EQ(pty.Script().Received(), B({0x16}));
}

TEST_F(Gen5Link, CalculatorThatStopsEndsTheTransferWithoutTheEndRecord)
{
    OwnedList list(Gen5ListOf({kList, kProgram}));
    AnswerModel().ExpectHeader(kList.header, older::kStop);
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
}

TEST_F(Gen5Link, CalculatorThatStopsInsideAListFileEndsTheWholeTransfer)
{
    const older::Item inFile = List(B("LIST 1"), {Cell("1")}, {}, B("FILE 1"));
    OwnedList list(Gen5ListOf({inFile, kProgram}));
    ASSERT_EQ(Shape(list.get()), "CKes5ListFile[CKes5List] CKes5ProgramFile");
    AnswerModel().ExpectHeader(inFile.header, older::kStop);
    EXPECT_EQ(Transmit(list.get()), 1);
    // Neither the program nor the end record follows.
    ExpectCalculatorDone();
}

TEST_F(Gen5Link, CoefficientsAreFollowedByTheHeaderOfTheirResultMatrix)
{
    const older::Item coefficients = Matrix(B("POLYCOEF"), 1, 3, {Cell("1"), Cell("2"), Cell("3")});
    OwnedList list(Gen5ListOf({coefficients}));
    AnswerModel()
        .ExpectItem(coefficients)
        .ExpectHeader(ItemHeader(6, B("POLYRSLT"), 0))
        .ExpectEnd(EndRecord());
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
}

TEST_F(Gen5Link, DynamicGraphMemoryThatExistsIsDeclinedWithoutAQuestion)
{
    OwnedList list(new CObList);
    list->AddTail(DynaGraphMemory(kDynaGraph));
    AnswerModel()
        .ExpectHeader(kDynaGraph.header, older::kExists)
        .ExpectStatus(older::kSkip)
        .Status(older::kOk)
        .ExpectEnd(EndRecord());
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
    EXPECT_TRUE(ui.MessageTexts().empty());
}

TEST_F(Gen5Link, ReplaceAnswerForDynamicGraphMemoriesLastsOneTransmission)
{
    OwnedList list(MatrixAndDynaGraph());
    // Yes to the matrix: the memory that follows is replaced without a question.
    BothExistAndAreReplaced(AnswerModel()).ExpectRecords(kDynaGraph).ExpectEnd(EndRecord());
    ui.ExpectMessage(IDYES);
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0].str(), "MAT A\nWould you like to replace the existing file.");
    EXPECT_EQ(CKesmoObject5::GetRememberedReplaceAnswer(), 0x06);

    // The next transmission starts without an answer: the memory alone is declined.
    OwnedList memory(new CObList);
    memory->AddTail(DynaGraphMemory(kDynaGraph));
    AnswerModel()
        .ExpectHeader(kDynaGraph.header, older::kExists)
        .ExpectStatus(older::kSkip)
        .Status(older::kOk)
        .ExpectEnd(EndRecord());
    EXPECT_EQ(Transmit(memory.get()), 1);
    ExpectCalculatorDone();
    EXPECT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(CKesmoObject5::GetRememberedReplaceAnswer(), 0);
}

TEST_F(Gen5Link, RememberedReplaceOfDynamicGraphMemoryReadsTheCalculatorsAnswerFirst)
{
    // The calculator answers the replace answer, then the data record (here: memory full). Read one
    // step late, the first answer would pass for the record's and the refusal would go unseen.
    OwnedList list(MatrixAndDynaGraph());
    BothExistAndAreReplaced(AnswerModel()).ExpectRecord(kDynaGraph.records[0], older::kMemoryFull);
    ui.ExpectMessage(IDYES);
    ui.ExpectMessage();
    EXPECT_EQ(Transmit(list.get()), 0);
    ExpectCalculatorDone();
    ASSERT_EQ(ui.MessageTexts().size(), 2u);
    EXPECT_EQ(ui.MessageTexts()[1].str(), "Memory Full Error");
}

TEST_F(Gen5Link, ProgressNamesTheProgramByItsEightNameBytesAtMost)
{
    CKes5ProgramFile* program = new CKes5ProgramFile;
    program->AddNewItem("ABCDEFGH", "OPTION");
    OwnedList list(new CObList);
    list->AddTail(program);
    older::Item item{ItemHeader(1, B("ABCDEFGH"), 11, B("OPTION")), {Bytes(11, 0)}};
    AnswerModel().ExpectItem(item).ExpectEnd(EndRecord());
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
    ASSERT_FALSE(ui.Progress().empty());
    bool named = false;
    for (const CString& text : ui.Progress().back()->texts)
        named = named || text.str().substr(text.str().find('\n') + 1) == "Program ABCDEFGH ";
    EXPECT_TRUE(named);
}

// ---- the further classes -----------------------------------------------------------------------

namespace {
Bytes BigEndian(unsigned value)
{
    return Bytes{BYTE(value >> 24), BYTE(value >> 16), BYTE(value >> 8), BYTE(value)};
}

Bytes Bulk(int n, int seed)
{
    Bytes bytes;
    for (int i = 0; i < n; ++i)
        bytes.push_back(BYTE(seed + 31 * i));
    return bytes;
}
} // namespace

TEST_F(Gen5Link, SetupRecordSendsItsHeadersAndNoData)
{
    const Bytes first = gen4data::Filled(B("SET1") + Bytes{3, 1}, 38);
    const Bytes second = gen4data::Filled(B("SET1") + Bytes{4, 0}, 38);
    // Two setup items in one object, as a calculator's record file may hold them.
    auto* setup = CKesmoObject5::ConstructKesmoObject(first.data(), 38);
    ASSERT_NE(setup, nullptr);
    setup->InsertItem(0, first.data(), 38, 0);
    setup->InsertItem(1, second.data(), 38, 0);
    ASSERT_EQ(setup->GetItemCount(), 2);
    OwnedList list(new CObList);
    list->AddTail(setup->ConstructListObject());
    AnswerModel().ExpectHeader(first).ExpectHeader(second).ExpectEnd(EndRecord());
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
}

TEST_F(Gen5Link, AddinAndBackupComeBackByteForByteAfterARecordOrTextFile)
{
    const older::Item addin{gen4data::Filled(B("ADD1") + B("PROC") + BigEndian(1) + BigEndian(3000) +
                                                 BigEndian(3000) + B("fls0"),
                                             38),
                            {Bulk(3000, 7)}};
    const older::Item backup{gen4data::Filled(B("BKU1") + B("MAIN") + BigEndian(5000), 38), {Bulk(5000, 0xFE)}};
    SendModel(CalculatorModelHeader(B("038400"), 'N'))
        .ExpectStatus(older::kOk)
        .SendItem(addin)
        .SendItem(backup)
        .SendEnd(EndRecord());
    OwnedList received(Receive());
    ExpectCalculatorDone();
    ASSERT_EQ(Shape(received.get()), "CKes5Addin CKes5BackUp");

    // Through a record file and through a text file.
    ScratchFolder folder;
    const CString records = folder.File("bulk.kes");
    const CString text = folder.File("bulk.txt");
    ASSERT_EQ(SaveGen5RecordFile(records, received.get()), 1);
    ASSERT_EQ(SaveGen5TextFile(text, received.get()), 1);
    for (const CString& path : {records, text}) {
        OwnedList loaded(path == records ? LoadGen5RecordFile(path) : LoadGen5TextFile(path));
        ASSERT_NE(loaded.get(), nullptr) << path.str();
        AnswerModel().ExpectItem(addin).ExpectItem(backup).ExpectEnd(EndRecord());
        EXPECT_EQ(Transmit(loaded.get()), 1) << path.str();
        ExpectCalculatorDone();
    }
}

TEST_F(Gen5Link, EveryClassIsReceivedAndSentBackUnchanged)
{
    OwnedList reference(LoadGen5RecordFile(Gen5VectorPath("classes.kes").c_str()));
    ASSERT_NE(reference.get(), nullptr);
    std::vector<older::Item> items = ReferenceItems();
    for (const older::Item& item : FlatItems(reference.get()))
        items.push_back(item);
    // The second form of a backup header carries no data.
    const older::Item classSet{gen4data::Filled(B("BKU2") + B("MAIN"), 38), {}};
    items.push_back(classSet);

    OlderCalculator& script = SendModel(CalculatorModelHeader(B("038400"), 'N')).ExpectStatus(older::kOk);
    for (const older::Item& item : items)
        script.SendItem(item);
    script.SendEnd(EndRecord());
    OwnedList received(Receive());
    ExpectCalculatorDone();
    ASSERT_NE(received.get(), nullptr);
    const std::vector<older::Item> got = FlatItems(received.get());
    ASSERT_EQ(got.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(HexBytes(got[i].header), HexBytes(items[i].header)) << i;
        // A header without data may stand with an empty record, which no medium carries.
        std::vector<Bytes> records;
        for (const Bytes& record : got[i].records) {
            if (!record.empty())
                records.push_back(record);
        }
        EXPECT_EQ(records, items[i].records) << i;
    }

    OlderCalculator& expect = AnswerModel();
    for (const older::Item& item : items)
        expect.ExpectItem(item);
    expect.ExpectEnd(EndRecord());
    EXPECT_EQ(Transmit(received.get()), 1);
    ExpectCalculatorDone();
}

// Every way the calculator fails a transfer names its reason under the error, as generation 7
// does: an answer code with no message of its own, and each silence.
TEST_F(Gen5Link, EveryFailureOfTheCalculatorNamesItsReason)
{
    const std::string noAnswer = CLinkCom::kNoAnswerText;
    struct Case {
        const char* what;
        bool send;
        std::function<void()> script;
        int replaceQuestions;
        std::string reason;
    } cases[] = {
        {"unknown status after the replace answer", true,
         [&] { AnswerModel().ExpectHeader(kMatrix.header, older::kExists).ExpectStatus(older::kOk).Status(0x41); },
         1, "the calculator answered with a code not known here (0x41)"},
        {"no answer to a header", true,
         [&] { AnswerModel(); pty.Script().Expect(older::Record(kMatrix.header), OlderCalculator::kPatience); }, 0,
         noAnswer},
        {"silent header", false, [&] { SendModel(CalculatorModelHeader(B("038400"), 'N')).ExpectStatus(older::kOk); },
         0, noAnswer},
        {"silent record", false,
         [&] { SendModel(CalculatorModelHeader(B("038400"), 'N')).ExpectStatus(older::kOk).SendHeader(kMatrix.header); },
         0, noAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.script();
        for (int i = 0; i < c.replaceQuestions; ++i)
            ui.ExpectMessage(IDYES);
        ui.ExpectMessage();
        if (c.send) {
            OwnedList list(Gen5ListOf({kMatrix}));
            EXPECT_EQ(Transmit(list.get()), 0);
        } else {
            OwnedList list(Receive());
            EXPECT_EQ(list.get(), nullptr);
        }
        ExpectCalculatorDone();
        ASSERT_FALSE(ui.MessageTexts().empty());
        const std::string text = ui.MessageTexts().back().str();
        EXPECT_EQ(ReasonLine(text), c.reason) << text;
        ui.VerifyAndClear();
        device.pDevice.reset();
    }
}

// The send's steps (the header, its data record, the answer to the overwrite question) against
// each refusing status byte and a byte that is no answer; the receive's end record against a
// silence. Each ends in one message that names the reason, or its one line.
TEST_F(Gen5Link, EachStatusAnswerAtEachSendStepNamesItsReason)
{
    enum Step { Header, Record, Overwrite, End };
    struct Case {
        Step step;
        unsigned char answer;
        const char* reason;
    } cases[] = {
        {Header, older::kInvalid, "Data attribution error"},
        {Header, older::kMemoryFull, "Memory Full Error"},
        {Header, older::kSumError, "Sum error"},
        {Header, 0x7E, "the calculator answered with a code not known here (0x7E)"},
        {Record, older::kInvalid, "Data attribution error"},
        {Record, older::kMemoryFull, "Memory Full Error"},
        {Record, older::kSumError, "Sum error"},
        {Record, 0x7E, "the calculator answered with a code not known here (0x7E)"},
        {Overwrite, older::kInvalid, "Data attribution error"},
        {Overwrite, older::kMemoryFull, "Memory Full Error"},
        {Overwrite, older::kSumError, "Sum error"},
        {End, 0, CLinkCom::kNoAnswerText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.step)) + ", answer " + std::to_string(int(c.answer)));
        if (c.step == End) {
            SendModel(CalculatorModelHeader(B("038400"), 'N')).ExpectStatus(older::kOk).SendItem(kMatrix);
        } else {
            OlderCalculator& script = AnswerModel().Expect(older::Record(kMatrix.header));
            if (c.step == Header)
                script.Status(c.answer);
            else if (c.step == Record)
                script.Status(older::kOk).Expect(older::Record(kMatrix.records[0])).Status(c.answer);
            else
                script.Status(older::kExists).ExpectStatus(older::kOk).Status(c.answer);
        }
        if (c.step == Overwrite)
            ui.ExpectMessage(IDYES);
        ui.ExpectMessage();
        if (c.step != End) {
            OwnedList list(Gen5ListOf({kMatrix}));
            EXPECT_EQ(Transmit(list.get()), 0);
            // The list stays as it was.
            EXPECT_EQ(FlatItems(list.get()).size(), 1u);
        } else {
            OwnedList list(Receive());
            EXPECT_EQ(list.get(), nullptr);
        }
        ExpectCalculatorDone();
        ASSERT_FALSE(ui.MessageTexts().empty());
        const std::string text = ui.MessageTexts().back().str();
        EXPECT_EQ(text.find('\n') == std::string::npos ? text : ReasonLine(text), c.reason) << text;
        ui.VerifyAndClear();
        device.pDevice.reset();
    }
}

// The steps of a send (the header, its data record, the answer to the overwrite question) and of a
// receive (the header, the data record, the end record) against a silence, a hang-up and, on a
// receive, a byte that is no record (dropped while the PC waits for a record's mark, so the wait
// ends unanswered). Each row runs on a line of its own (a hang-up ends it) and ends in one message
// that names the reason, with the list sent as it was.
namespace {
enum class Gen5Step { Header, Record, Overwrite, End };
enum : int { kGen5Silence = -1, kGen5HangUp = -2 };
struct Gen5Row {
    bool send;
    Gen5Step step;
    int answer;
    const char* said;
};
const Gen5Row kGen5Rows[] = {
    {true, Gen5Step::Header, kGen5Silence, CLinkCom::kNoAnswerText},
    {true, Gen5Step::Header, kGen5HangUp, "the calculator closed the line"},
    {true, Gen5Step::Record, kGen5Silence, CLinkCom::kNoAnswerText},
    {true, Gen5Step::Record, kGen5HangUp, "the calculator closed the line"},
    {true, Gen5Step::Overwrite, kGen5Silence, CLinkCom::kNoAnswerText},
    {true, Gen5Step::Overwrite, kGen5HangUp, "the calculator closed the line"},
    {false, Gen5Step::Header, kGen5Silence, CLinkCom::kNoAnswerText},
    {false, Gen5Step::Header, kGen5HangUp, "the calculator closed the line"},
    {false, Gen5Step::Header, 0x7E, CLinkCom::kNoAnswerText},
    {false, Gen5Step::Record, kGen5Silence, CLinkCom::kNoAnswerText},
    {false, Gen5Step::Record, kGen5HangUp, "the calculator closed the line"},
    {false, Gen5Step::Record, 0x7E, CLinkCom::kNoAnswerText},
    {false, Gen5Step::End, kGen5Silence, CLinkCom::kNoAnswerText},
    {false, Gen5Step::End, kGen5HangUp, "the calculator closed the line"},
    {false, Gen5Step::End, 0x7E, CLinkCom::kNoAnswerText},
};
std::string Gen5RowName(const ::testing::TestParamInfo<Gen5Row>& info)
{
    static const char* const kSteps[] = {"Header", "Record", "Overwrite", "End"};
    const Gen5Row& row = info.param;
    const std::string answer = row.answer == kGen5Silence  ? "Silence"
                               : row.answer == kGen5HangUp ? "HangUp"
                                                           : "Byte" + std::to_string(row.answer);
    return std::string(row.send ? "Send" : "Receive") + kSteps[int(row.step)] + answer;
}

class Gen5AnswerRow : public Gen5Link, public ::testing::WithParamInterface<Gen5Row> {
protected:
    void Answer(int answer)
    {
        if (answer == kGen5HangUp)
            calc.HangUp();
        else if (answer != kGen5Silence)
            calc.Status(static_cast<unsigned char>(answer));
    }
    void ScriptSend(const Gen5Row& row)
    {
        OlderCalculator& script = AnswerModel().Expect(older::Record(kMatrix.header));
        if (row.step == Gen5Step::Record)
            script.Status(older::kOk).Expect(older::Record(kMatrix.records[0]));
        else if (row.step == Gen5Step::Overwrite)
            script.Status(older::kExists).ExpectStatus(older::kOk);
        Answer(row.answer);
    }
    void ScriptReceive(const Gen5Row& row)
    {
        OlderCalculator& script = SendModel(CalculatorModelHeader(B("038400"), 'N')).ExpectStatus(older::kOk);
        if (row.step == Gen5Step::Record)
            script.SendHeader(kMatrix.header);
        else if (row.step == Gen5Step::End)
            script.SendItem(kMatrix);
        Answer(row.answer);
    }
};

TEST_P(Gen5AnswerRow, EndsInOneMessageNamingTheReason)
{
    const Gen5Row& row = GetParam();
    if (row.send)
        ScriptSend(row);
    else
        ScriptReceive(row);
    if (row.step == Gen5Step::Overwrite)
        ui.ExpectMessage(IDYES);
    ui.ExpectMessage();
    if (row.send) {
        OwnedList list(Gen5ListOf({kMatrix}));
        EXPECT_EQ(Transmit(list.get()), 0);
        const std::vector<older::Item> items = FlatItems(list.get());
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].records, kMatrix.records);
    } else {
        OwnedList list(Receive());
        EXPECT_EQ(list.get(), nullptr);
    }
    ExpectCalculatorDone();
    // The overwrite question is a message box too.
    const std::size_t asked = row.step == Gen5Step::Overwrite ? 1 : 0;
    ASSERT_EQ(ui.MessageTexts().size(), asked + 1) << Joined(ui.MessageTexts());
    const std::string text = ui.MessageTexts().back().str();
    EXPECT_EQ(text.find('\n') == std::string::npos ? text : ReasonLine(text), row.said) << text;
}

INSTANTIATE_TEST_SUITE_P(Rows, Gen5AnswerRow, ::testing::ValuesIn(kGen5Rows), Gen5RowName);
} // namespace

// A scripted calculator sends items with one field changed at a time (names, sizes, type numbers)
// and items of every kind a transfer may hold; each reception is saved as a record file over an
// older one and read back. The rule every case holds: a failure that names its reason and writes
// nothing over the file, or a success whose reload holds every item as received, and every item
// sent that a class takes.
// An item the calculator sends twice in one transfer replaces the first copy only when the user
// answers Yes to the question naming it; No keeps the first copy. Either way the transfer goes on.
TEST_F(Gen5Link, AnItemSentTwiceReplacesTheFirstOnlyWhenTheUserSaysSo)
{
    const older::Item first = gen5data::Program(B("TWICE"), B("1"));
    const older::Item second = gen5data::Program(B("TWICE"), B("22"));
    ScratchFolder folder;
    for (const int answer : {int(OverwriteYes), int(OverwriteNo)}) {
        SCOPED_TRACE(answer == OverwriteYes ? "Yes" : "No");
        SendModel(CalculatorModelHeader(B("038400"), 'N'))
            .ExpectStatus(older::kOk)
            .SendItem(first)
            .SendItem(second)
            .SendItem(kMatrix)
            .SendEnd(EndRecord());
        ui.ExpectOverwrite(answer);
        const std::size_t asked = ui.Prompts().size();
        OwnedList received(Receive());
        ExpectCalculatorDone();
        device.pDevice.reset();
        ASSERT_NE(received.get(), nullptr);
        ASSERT_EQ(ui.Prompts().size(), asked + 1);
        const std::string question = ui.Prompts()[asked].text.str();
        EXPECT_EQ(question.rfind("TWICE\n", 0), 0u) << question;
        const std::vector<older::Item> got = FlatItems(received.get());
        ASSERT_EQ(got.size(), 2u);
        const older::Item& kept = answer == OverwriteYes ? second : first;
        EXPECT_EQ(HexBytes(got[0].header), HexBytes(kept.header));
        EXPECT_EQ(got[0].records, kept.records);
        EXPECT_EQ(HexBytes(got[1].header), HexBytes(kMatrix.header));
        // What was kept saves and reads back as a record file and as a text catalog.
        for (const bool text : {false, true}) {
            const CString path = folder.File(text ? "twice.cat" : "twice.kes");
            ASSERT_EQ(text ? SaveKesmoTextFile(path, received.get()) : SaveGen5RecordFile(path, received.get()), 1);
            OwnedList back(text ? LoadKesmoTextFile(path) : LoadGen5RecordFile(path));
            ASSERT_NE(back.get(), nullptr);
            const std::vector<older::Item> read = FlatItems(back.get());
            ASSERT_EQ(read.size(), got.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(HexBytes(read[i].header), HexBytes(got[i].header)) << i;
                EXPECT_EQ(read[i].records, got[i].records) << i;
            }
        }
        ui.VerifyAndClear();
    }
}

TEST_F(Gen5Link, EveryReceivedScenarioFailsWithItsReasonOrReloadsAsReceived)
{
    const older::Item odd = gen5data::Program(B("1L/..\\x"), B("1"));
    struct Case {
        const char* what;
        std::vector<older::Item> items;
        // The header that is refused (its answer and the message), when one is.
        const Bytes* refused;
        unsigned char answer;
        const char* message;
    };
    const Bytes tooLarge = ItemHeader(1, B("BIG"), 8u << 20);
    const Bytes noClass = ItemHeader(3, B("X"), 4);
    const Bytes unnamed = gen5data::Program(B(""), B("1")).header;
    const Bytes blanks = gen5data::Program(B("  "), B("1")).header;
    const Bytes fillFirst = gen5data::Program(B("\xFF\xFF" "A"), B("1")).header;
    const std::string unnamedMessage =
        ReceiveErrorWith(kUnnamedReceivedText);
    const Case cases[] = {
        {"a program", {kProgram}, nullptr, 0, nullptr},
        {"the longest name", {gen5data::Program(B("ABCDEFGH"), B("12"))}, nullptr, 0, nullptr},
        {"odd name bytes", {odd, gen5data::Program(B("A\nB"), B("2"))}, nullptr, 0, nullptr},
        {"an empty list and a matrix", {List(B("LIST 2"), {}), kMatrix}, nullptr, 0, nullptr},
        {"an empty program", {gen5data::Program(B("EMPTY"), B(""))}, nullptr, 0, nullptr},
        // No "File Name:" line could hold these: refused before their data.
        {"an empty name", {kProgram}, &unnamed, older::kInvalid, unnamedMessage.c_str()},
        {"a name of blanks", {kProgram}, &blanks, older::kInvalid, unnamedMessage.c_str()},
        // Fill bytes before the first character end the name: nothing of it would be written.
        {"name of fill bytes, then a letter", {kProgram}, &fillFirst, older::kInvalid, unnamedMessage.c_str()},
        {"name with spaces", {gen5data::Program(B(" A B "), B("2"))}, nullptr, 0, nullptr},
        {"a matrix of no rows", {gen5data::Matrix(B("MAT A"), 0, 2, {})}, nullptr, 0, nullptr},
        {"a size past what an item may take", {kList}, &tooLarge, older::kMemoryFull, "Memory Full Error"},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CString path = folder.File("kept.kes");
        {
            OwnedList old(Gen5ListOf({kList}));
            ASSERT_EQ(SaveGen5RecordFile(path, old.get()), 1);
        }
        const Bytes before = ReadBytes(path.str());
        const std::size_t shown = ui.MessageTexts().size();
        OlderCalculator& script = SendModel(CalculatorModelHeader(B("038400"), 'N')).ExpectStatus(older::kOk);
        for (const older::Item& item : c.items)
            script.SendItem(item);
        script.SendHeader(noClass, older::kSkip);
        if (c.refused) {
            script.SendHeader(*c.refused, c.answer);
            ui.ExpectMessage();
        } else {
            script.SendEnd(EndRecord());
        }
        OwnedList received(Receive());
        ExpectCalculatorDone();
        device.pDevice.reset();
        if (c.refused) {
            EXPECT_EQ(received.get(), nullptr);
            ASSERT_EQ(ui.MessageTexts().size(), shown + 1) << Joined(ui.MessageTexts());
            EXPECT_EQ(ui.MessageTexts().back().str(), c.message);
            EXPECT_EQ(ReadBytes(path.str()), before);
            ui.VerifyAndClear();
            continue;
        }
        ASSERT_NE(received.get(), nullptr);
        const std::vector<older::Item> got = FlatItems(received.get());
        for (std::size_t n = 0; n < c.items.size(); ++n) {
            const older::Item& item = c.items[n];
            // A later item of the same name replaces this one.
            const auto sameName = [&](const older::Item& later) {
                return std::equal(later.header.begin() + 10, later.header.begin() + 18, item.header.begin() + 10);
            };
            if (std::any_of(c.items.begin() + long(n) + 1, c.items.end(), sameName))
                continue;
            EXPECT_NE(std::find_if(got.begin(), got.end(), [&](const older::Item& g) { return g.header == item.header; }),
                      got.end())
                << HexBytes(item.header);
        }
        ASSERT_EQ(SaveGen5RecordFile(path, received.get()), 1);
        OwnedList reloaded(LoadGen5RecordFile(path));
        ASSERT_NE(reloaded.get(), nullptr);
        const std::vector<older::Item> back = FlatItems(reloaded.get());
        ASSERT_EQ(back.size(), got.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(HexBytes(back[i].header), HexBytes(got[i].header)) << i;
            EXPECT_EQ(back[i].records, got[i].records) << i;
        }
        // A text catalog reads back every item it was given as well.
        const CString textPath = folder.File("kept.cat");
        ASSERT_EQ(SaveKesmoTextFile(textPath, received.get()), 1) << Joined(ui.MessageTexts());
        OwnedList fromText(LoadKesmoTextFile(textPath));
        ASSERT_NE(fromText.get(), nullptr);
        const std::vector<older::Item> text = FlatItems(fromText.get());
        ASSERT_EQ(text.size(), got.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(HexBytes(text[i].header), HexBytes(got[i].header)) << i;
            EXPECT_EQ(text[i].records, got[i].records) << i;
        }
        ui.VerifyAndClear();
    }
}

// Items whose counts or sizes do not fit their records, as a calculator might send them: each is
// taken, since a record file of the reception gives every item back as received; a text catalog
// cannot give them back, and its save is refused with one message naming the item and the format
// that keeps it, the old file as it was.
TEST_F(Gen5Link, ItemsWhoseCountsPassTheirRecordsAreRefusedOrSaveInAFormatThatGivesThemBack)
{
    older::Item longList = List(B("LIST 3"), {Cell("1")});
    longList.records[0][8] = 3; // three elements counted, one cell held
    const older::Item bigMatrix = gen5data::Matrix(B("MAT B"), 2, 2, {Cell("1")});
    const older::Item shortVariable{ItemHeader(0, B("B"), 5), {Bytes{0x10, 0x01, 0x20, 0, 0}}};
    const older::Item emptyVariable{ItemHeader(0, B("C"), 1), {Bytes{0}}};
    struct Case {
        const char* what;
        older::Item item;
        const char* named; // as the refusal names the item
    };
    const Case cases[] = {
        {"a list counting more elements than it holds", longList, "\"List 3\""},
        {"a matrix of more cells than it holds", bigMatrix, "\"MAT B\""},
        {"a variable shorter than one cell", shortVariable, "\"B\""},
        {"a variable of one byte", emptyVariable, "\"C\""},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t shown = ui.MessageTexts().size();
        SendModel(CalculatorModelHeader(B("038400"), 'N'))
            .ExpectStatus(older::kOk)
            .SendItem(kProgram)
            .SendItem(c.item)
            .SendEnd(EndRecord());
        OwnedList received(Receive());
        ExpectCalculatorDone();
        device.pDevice.reset();
        ASSERT_NE(received.get(), nullptr) << Joined(ui.MessageTexts());
        EXPECT_EQ(ui.MessageTexts().size(), shown);
        const std::vector<older::Item> got = FlatItems(received.get());
        ASSERT_EQ(got.size(), 2u);
        const CString recordPath = folder.File("kept.kes");
        ASSERT_EQ(SaveGen5RecordFile(recordPath, received.get()), 1) << Joined(ui.MessageTexts());
        OwnedList fromRecords(LoadGen5RecordFile(recordPath));
        ASSERT_NE(fromRecords.get(), nullptr) << Joined(ui.MessageTexts());
        const std::vector<older::Item> back = FlatItems(fromRecords.get());
        ASSERT_EQ(back.size(), got.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(HexBytes(back[i].header), HexBytes(got[i].header)) << i;
            EXPECT_EQ(back[i].records, got[i].records) << i;
        }
        const CString textPath = folder.File("kept.cat");
        {
            OwnedList old(Gen5ListOf({kList}));
            ASSERT_EQ(SaveKesmoTextFile(textPath, old.get()), 1);
        }
        const Bytes before = ReadBytes(textPath.str());
        const std::size_t beforeText = ui.MessageTexts().size();
        ui.ExpectMessage();
        EXPECT_EQ(SaveKesmoTextFile(textPath, received.get()), 0);
        ASSERT_EQ(ui.MessageTexts().size(), beforeText + 1);
        const std::string refusal = ReasonLine(ui.MessageTexts().back().str());
        EXPECT_NE(refusal.find(c.named), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("a record file (.kes) keeps it"), std::string::npos) << refusal;
        EXPECT_EQ(ReadBytes(textPath.str()), before);
        ui.VerifyAndClear();
    }
}

}  // namespace gen5_link_test
