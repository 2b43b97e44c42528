// Generation-4 transfers over the older link protocol against a scripted calculator on a
// pseudo-terminal: what the PC answers while receiving, and what it sends.

#include <cstddef>
#include <string>

#include "common/link/LinkCom.h"
#include "data/CatalogFiles.h"
#include "data/RecordDataFrame.h"
#include "data/gen4/Kes4Collection.h"
#include "data/gen4/Kes4Value.h"
#include "tests/data/gen4/Gen4LinkDrive.h"
#include "tests/data/gen4/Gen4Test.h"
#include "tests/support/LinkTestUi.h"
#include "tests/support/OlderSerialCalculator.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace gen4_link_test {

using namespace gen4data;

namespace {
class Gen4Link : public Gen4Test, protected OlderSerialCalculator {
protected:
    Gen4Link() { Describe(MODEL_GEN4, 38400); }

    // What the transfer functions do before handing over (Gen4LinkDrive.h).
    CObList* Receive() { return ReceiveGen4(device); }
    int Transmit(CObList* list) { return TransmitGen4(device, list); }
};
} // namespace

TEST_F(Gen4Link, CalculatorSendsAMatrixAListFileAndAProgram)
{
    calc.Call()
        .SendItem(ReferenceMatrix())
        .SendItem(ReferenceList())
        .SendItem(ReferenceProgram())
        .SendEnd(older::EndRecord4());
    OwnedList list(Receive());
    ExpectCalculatorDone();
    // The handshake answer, then one acknowledgement per header and per data record.
    EXPECT_EQ(pty.Script().Received(), B({0x13}) + Bytes(3 + 4 + 3 + 1, 0x06));
    ASSERT_EQ(Shape(list.get()), "CKes4Matrix CKes4ListFile[CKes4List] CKes4ProgramFile");
    CKesmoObject* matrix = ObjectAt(list.get(), 0);
    EXPECT_EQ(matrix->GetItemName(0).str(), "A");
    EXPECT_EQ(ItemsOf(matrix)[0].records, ReferenceMatrix().records);
    CKesmoObject* list1 = ObjectAt(ObjectAt(list.get(), 1)->GetChildList(), 0);
    EXPECT_EQ(list1->GetGroupName().str(), "File 1");
    EXPECT_EQ(ItemsOf(list1)[0].header, ReferenceList().header);
    CKesmoObject* program = ObjectAt(list.get(), 2);
    EXPECT_EQ(program->GetItemName(0).str(), "PROG1");
    EXPECT_EQ(ItemsOf(program)[0].records, ReferenceProgram().records);
}

// An item the calculator sends twice in one transfer replaces the first copy only when the user
// answers Yes to the question naming it; No keeps the first copy. Either way the transfer goes on.
// (A calculator for each answer.)
using Gen4LinkEach = Gen4Test;
TEST_F(Gen4LinkEach, AnItemSentTwiceReplacesTheFirstOnlyWhenTheUserSaysSo)
{
    const older::Item first = Program(B("TWICE"), B("1"));
    const older::Item second = Program(B("TWICE"), B("22"));
    for (const int answer : {int(OverwriteYes), int(OverwriteNo)}) {
        SCOPED_TRACE(answer == OverwriteYes ? "Yes" : "No");
        OlderSerialCalculator link;
        link.Describe(MODEL_GEN4, 38400);
        link.calc.Call().SendItem(first).SendItem(second).SendItem(ReferenceMatrix()).SendEnd(older::EndRecord4());
        link.ui.ExpectOverwrite(answer);
        OwnedList received(ReceiveGen4(link.device));
        link.ExpectCalculatorDone();
        ASSERT_NE(received.get(), nullptr);
        ASSERT_EQ(link.ui.Prompts().size(), 1u);
        const std::string question = link.ui.Prompts()[0].text.str();
        EXPECT_EQ(question.rfind("TWICE\n", 0), 0u) << question;
        ASSERT_EQ(Shape(received.get()), "CKes4ProgramFile CKes4Matrix");
        const older::Item& kept = answer == OverwriteYes ? second : first;
        const std::vector<older::Item> programs = ItemsOf(ObjectAt(received.get(), 0));
        ASSERT_EQ(programs.size(), 1u);
        EXPECT_EQ(programs[0].header, kept.header);
        EXPECT_EQ(programs[0].records, kept.records);
        link.ui.VerifyAndClear();
    }
}

// Matrices whose cells hold bytes no number is written with (a digit nibble above 9, a sign byte
// of other bits), as a calculator might send them: each is taken, since a record file of the
// reception gives every item back as received; a text catalog cannot, and its save is refused with
// one message naming the matrix, the old file as it was.
TEST_F(Gen4LinkEach, CellsOfOddBytesAreGivenBackByARecordFileAndByTextOrItsSaveIsRefused)
{
    struct Case {
        const char* what;
        std::size_t at;     // the byte of the second cell's value changed
        unsigned char byte; // and what it holds
    };
    const Case cases[] = {
        {"a digit nibble 0xA", 1, 0xA0},
        {"a last digit nibble 0xF", 7, 0x0F},
        {"a sign byte 0x1A", 8, 0x1A},
        {"a first digit above 9", 0, 0x0B},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes odd = Real10("2002");
        odd[c.at] = c.byte;
        const older::Item matrix{ValueHeader("MT", 1, 2, B("A")),
                                 {ValueRecord(1, 1, Real10("1")), ValueRecord(1, 2, odd)}};
        OlderSerialCalculator link;
        link.Describe(MODEL_GEN4, 38400);
        link.calc.Call().SendItem(ReferenceProgram()).SendItem(matrix).SendEnd(older::EndRecord4());
        OwnedList received(ReceiveGen4(link.device));
        link.ExpectCalculatorDone();
        ASSERT_NE(received.get(), nullptr) << Joined(link.ui.MessageTexts());
        const std::vector<older::Item> got = FlatItems(received.get());
        ASSERT_EQ(got.size(), 2u);
        const CString recordPath = folder.File("kept.kes");
        ASSERT_EQ(SaveKesmoBinaryFile(recordPath, received.get()), 1) << Joined(link.ui.MessageTexts());
        OwnedList fromRecords(LoadKesmoBinaryFile(recordPath));
        ASSERT_NE(fromRecords.get(), nullptr);
        EXPECT_EQ(FlatItems(fromRecords.get()).size(), got.size());
        for (std::size_t i = 0; i < got.size() && i < FlatItems(fromRecords.get()).size(); ++i) {
            EXPECT_EQ(FlatItems(fromRecords.get())[i].header, got[i].header) << i;
            EXPECT_EQ(FlatItems(fromRecords.get())[i].records, got[i].records) << i;
        }
        const CString textPath = folder.File("kept.cat");
        {
            OwnedList old(Gen4ListOf({ReferenceList()}));
            ASSERT_EQ(SaveKesmoTextFile(textPath, old.get()), 1);
        }
        const Bytes before = ReadBytes(textPath.str());
        MessageCapture quiet;
        EXPECT_EQ(SaveKesmoTextFile(textPath, received.get()), 0);
        ASSERT_EQ(quiet.Texts().size(), 1u);
        const std::string refusal = ReasonLine(quiet.Texts().back().str());
        EXPECT_EQ(refusal.rfind("Matrix \"A\" ", 0), 0u) << refusal;
        EXPECT_EQ(ReadBytes(textPath.str()), before);
    }
}

// An empty program, a list of one element and a matrix of one cell, as a calculator sends them,
// are taken, and both a record file and a text catalog of the reception give every item back.
TEST_F(Gen4LinkEach, SmallestItemsAreReceivedAndGivenBackByEveryCatalogForm)
{
    const std::vector<older::Item> items{
        Program(B("EMPTY"), B("")),
        {ValueHeader("LT", 1, 1, B("1"), B("File 2"), 1, Bytes{0x00, 0x01}), {ValueRecord(1, 1, Real10("7"))}},
        {ValueHeader("MT", 1, 1, B("B")), {ValueRecord(1, 1, Real10("5", -1, true))}},
    };
    OlderSerialCalculator link;
    link.Describe(MODEL_GEN4, 38400);
    link.calc.Call();
    for (const older::Item& item : items)
        link.calc.SendItem(item);
    link.calc.SendEnd(older::EndRecord4());
    OwnedList received(ReceiveGen4(link.device));
    link.ExpectCalculatorDone();
    ASSERT_NE(received.get(), nullptr) << Joined(link.ui.MessageTexts());
    const std::vector<older::Item> got = FlatItems(received.get());
    ASSERT_EQ(got.size(), items.size());
    ScratchFolder folder;
    for (const bool text : {false, true}) {
        SCOPED_TRACE(text ? "text" : "records");
        const CString path = folder.File(text ? "kept.cat" : "kept.kes");
        ASSERT_EQ(text ? SaveKesmoTextFile(path, received.get()) : SaveKesmoBinaryFile(path, received.get()), 1)
            << Joined(link.ui.MessageTexts());
        OwnedList back(text ? LoadKesmoTextFile(path) : LoadKesmoBinaryFile(path));
        ASSERT_NE(back.get(), nullptr);
        const std::vector<older::Item> read = FlatItems(back.get());
        ASSERT_EQ(read.size(), got.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(read[i].header, got[i].header) << i;
            EXPECT_EQ(read[i].records, got[i].records) << i;
        }
    }
    EXPECT_TRUE(link.ui.MessageTexts().empty()) << Joined(link.ui.MessageTexts());
}

TEST_F(Gen4Link, ListSentBackIsTheSameRecordsAndTheEndRecord)
{
    const std::vector<older::Item> items{ReferenceMatrix(), ReferenceList(), ReferenceProgram()};
    OwnedList list(Gen4ListOf(items));
    calc.AnswerCall();
    for (const older::Item& item : items)
        calc.ExpectItem(item);
    calc.ExpectEnd(older::EndRecord4());
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
    EXPECT_EQ(pty.Script().Received(), B({0x16}) + older::Records(items, older::EndRecord4()));
}

TEST_F(Gen4Link, EmptyListSendsNothingAfterTheHandshake)
{
    CObList empty;
    calc.AnswerCall();
    EXPECT_EQ(Transmit(&empty), 1);
    ExpectCalculatorDone();
    EXPECT_EQ(pty.Script().Received(), B({0x16}));
}

// The calculator holds the matrix already: the user's answer decides what the PC tells it.
class Gen4LinkOverwrite : public Gen4Link {
protected:
    void SendMatrixAndProgram(int button, unsigned char pcStatus)
    {
        calc.AnswerCall().ExpectHeader(matrix.header, older::kExists).ExpectStatus(pcStatus);
        ui.ExpectMessage(button);
    }
    void ExpectQuestionAsked()
    {
        ASSERT_EQ(ui.MessageTexts().size(), 1u);
        EXPECT_EQ(ui.MessageTexts()[0].str(), "A\nWould you like to replace the existing file.");
        EXPECT_EQ(ui.Prompts()[0].style & 0xF, unsigned(MB_YESNOCANCEL));
    }

    const older::Item matrix = ReferenceMatrix();
    const older::Item program = ReferenceProgram();
    OwnedList list{Gen4ListOf({matrix, program})};
};

TEST_F(Gen4LinkOverwrite, YesSendsTheItemsData)
{
    SendMatrixAndProgram(IDYES, older::kOk);
    calc.Status(older::kOk).ExpectRecords(matrix).ExpectItem(program).ExpectEnd(older::EndRecord4());
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
    ExpectQuestionAsked();
}

TEST_F(Gen4LinkOverwrite, NoSkipsTheItemsDataAndGoesOn)
{
    SendMatrixAndProgram(IDNO, older::kSkip);
    calc.Status(older::kOk).ExpectItem(program).ExpectEnd(older::EndRecord4());
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
    ExpectQuestionAsked();
}

TEST_F(Gen4LinkOverwrite, CancelEndsTheTransferWithoutTheEndRecord)
{
    SendMatrixAndProgram(IDCANCEL, older::kStop);
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
    ExpectQuestionAsked();
}

TEST_F(Gen4LinkOverwrite, MemberOfAListFileSkippedWithNoLeavesItsOtherItemsOut)
{
    // Two lists of one list file gather in one list object inside the container.
    older::Item list2 = ReferenceList();
    list2.header[10] = '2';
    OwnedList files(Gen4ListOf({ReferenceList(), list2, program}));
    ASSERT_EQ(Shape(files.get()), "CKes4ListFile[CKes4List] CKes4ProgramFile");
    calc.AnswerCall().ExpectHeader(ReferenceList().header, older::kExists).ExpectStatus(older::kSkip);
    calc.Status(older::kOk).ExpectItem(program).ExpectEnd(older::EndRecord4());
    ui.ExpectMessage(IDNO);
    EXPECT_EQ(Transmit(files.get()), 1);
    ExpectCalculatorDone();
    // A member of a collection is named by its group.
    EXPECT_EQ(ui.MessageTexts()[0].str(), "File 1\nWould you like to replace the existing file.");
}

TEST_F(Gen4Link, CalculatorAnswersDecideWhatFollowsAHeader)
{
    const older::Item matrix = ReferenceMatrix();
    const older::Item program = ReferenceProgram();
    OwnedList list(Gen4ListOf({matrix, program}));
    // Skip: the matrix's data stays here, the program follows.
    calc.AnswerCall()
        .ExpectHeader(matrix.header, older::kSkip)
        .ExpectItem(program)
        .ExpectEnd(older::EndRecord4());
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
}

TEST_F(Gen4Link, CalculatorThatStopsEndsTheTransferWithSuccess)
{
    OwnedList list(Gen4ListOf({ReferenceMatrix(), ReferenceProgram()}));
    calc.AnswerCall().ExpectHeader(ReferenceMatrix().header, older::kStop);
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
}

TEST_F(Gen4Link, CalculatorWithoutMemoryFailsTheTransfer)
{
    OwnedList list(Gen4ListOf({ReferenceMatrix(), ReferenceProgram()}));
    calc.AnswerCall().ExpectHeader(ReferenceMatrix().header, older::kMemoryFull);
    ui.ExpectMessage();
    EXPECT_EQ(Transmit(list.get()), 0);
    ExpectCalculatorDone();
    EXPECT_EQ(ui.MessageTexts().back().str(), "Memory Full Error");
}

namespace {
// The receive error that names an item without a name as its reason.
std::string UnnamedReceived()
{
    return ReceiveErrorWith(kUnnamedReceivedText);
}
} // namespace

// A first item without a name is refused before its data: it could be neither listed nor saved.
TEST_F(Gen4Link, FirstHeaderWithoutANameIsRefusedWithItsReason)
{
    calc.Call().SendHeader(TextHeader("PG", 3, B("")), older::kInvalid);
    ui.ExpectMessage();
    OwnedList list(Receive());
    EXPECT_EQ(list.get(), nullptr);
    ExpectCalculatorDone();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts().back().str(), UnnamedReceived());
}

TEST_F(Gen4Link, FirstHeaderTooLargeIsRefusedWithMemoryFull)
{
    calc.Call().SendHeader(ValueHeader("MT", 200, 200, B("A")), older::kMemoryFull);
    ui.ExpectMessage();
    OwnedList list(Receive());
    EXPECT_EQ(list.get(), nullptr);
    ExpectCalculatorDone();
    EXPECT_EQ(ui.MessageTexts().back().str(), "Memory Full Error");
}

// A value header whose variable type and cell size make no value (the text reader refuses it too)
// is refused as invalid before its records, which are never kept as a matrix of unknown cells.
TEST_F(Gen4Link, ValueHeaderOfNoValueKindIsRefusedAsInvalid)
{
    struct Case {
        const char* what;
        char type;
        unsigned char length;
    } cases[] = {{"cell size 7", 'R', 7}, {"cell size 0", 'R', 0}, {"complex cell size 9", 'C', 9},
                 {"variable type X", 'X', 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calc.Call().SendHeader(ValueHeader("MT", 1, 2, B("A"), {}, 0, {}, c.type, c.length), older::kInvalid);
        ui.ExpectMessage();
        OwnedList list(Receive());
        EXPECT_EQ(list.get(), nullptr);
        ExpectCalculatorDone();
        EXPECT_EQ(ui.MessageTexts().back().str(), "Data attribution error");
        ui.VerifyAndClear();
        device.pDevice.reset();
    }
}

TEST_F(Gen4Link, LaterHeaderThatCannotBeTakenIsRefusedAndNothingIsKept)
{
    struct Case {
        const char* what;
        Bytes header;
        unsigned char answer;
        std::string message;
    } cases[] = {
        {"program without a name", TextHeader("PG", 3, B("")), older::kInvalid, UnnamedReceived()},
        {"program named by blanks", TextHeader("PG", 3, B("   ")), older::kInvalid, UnnamedReceived()},
        {"program of 100,000 bytes", TextHeader("PG", 100000, B("BIG")), older::kMemoryFull, "Memory Full Error"},
        {"list of 20,000 values", ValueHeader("LT", 20000, 1, B("1")), older::kMemoryFull, "Memory Full Error"},
        {"list of cells of 7 bytes", ValueHeader("LT", 2, 1, B("1"), {}, 0, {}, 'R', 7), older::kInvalid,
         "Data attribution error"},
        {"capacity 1", [] {
             Bytes h = TextHeader("PG", 0, B("P"));
             h[9] = 1;
             return h;
         }(), older::kInvalid, "Data attribution error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calc.Call().SendItem(ReferenceProgram()).SendHeader(c.header, c.answer);
        const std::size_t before = ui.MessageTexts().size();
        ui.ExpectMessage();
        OwnedList list(Receive());
        EXPECT_EQ(list.get(), nullptr);
        ExpectCalculatorDone();
        ASSERT_EQ(ui.MessageTexts().size(), before + 1) << Joined(ui.MessageTexts());
        EXPECT_EQ(ui.MessageTexts().back().str(), c.message);
        ui.VerifyAndClear();
        device.pDevice.reset();
    }
}

// A matrix cell outside the matrix's rows and columns is refused (0x22) when it comes, and the
// receive fails with that reason, keeping nothing.
TEST_F(Gen4Link, MatrixCellOutsideTheMatrixIsRefusedWithItsReason)
{
    const older::Item matrix = ReferenceMatrix();
    for (const Bytes& outside : {ValueRecord(3, 1, Real10("4")), ValueRecord(1, 5, Real10("4")),
                                 ValueRecord(0, 0, Real10("4"))}) {
        calc.Call()
            .SendItem(ReferenceProgram())
            .SendHeader(matrix.header)
            .SendRecord(matrix.records[0])
            .SendRecord(outside, older::kInvalid);
        const std::size_t before = ui.MessageTexts().size();
        ui.ExpectMessage();
        OwnedList list(Receive());
        EXPECT_EQ(list.get(), nullptr);
        ExpectCalculatorDone();
        ASSERT_EQ(ui.MessageTexts().size(), before + 1) << Joined(ui.MessageTexts());
        EXPECT_EQ(ui.MessageTexts().back().str(), ReceiveErrorWith(CKes4Matrix::kCellOutsideText));
        ui.VerifyAndClear();
        device.pDevice.reset();
    }
}

TEST_F(Gen4Link, ListFileHeadersShowTheFileNameEverySixthHeader)
{
    calc.Call();
    for (int i = 1; i <= 7; ++i) {
        older::Item list = ReferenceList();
        list.header[10] = BYTE('0' + i);
        list.header[23] = BYTE(i < 7 ? '1' : '2'); // the seventh is of "File 2"
        calc.SendItem(list);
    }
    calc.SendEnd(older::EndRecord4());
    OwnedList list(Receive());
    ExpectCalculatorDone();
    ASSERT_EQ(Shape(list.get()), "CKes4ListFile[CKes4List CKes4List]");
    std::vector<std::string> names;
    for (const CString& text : ui.Progress().back()->texts) {
        const std::string line = text.str().substr(text.str().find('\n') + 1);
        if (line.find("File") == 0)
            names.push_back(line);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"File 1", "File 2"}));
}


TEST_F(Gen4Link, BackupSentLastIsNotFollowedByTheEndRecord)
{
    const std::vector<older::Item> items{Memory("GM", 12, B("G1")), Memory("BU", 30, B("BACKUP"))};
    OwnedList list(Gen4ListOf(items));
    calc.AnswerCall();
    for (const older::Item& item : items)
        calc.ExpectItem(item);
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
    EXPECT_EQ(pty.Script().Received(), B({0x16}) + older::Records(items));
}

TEST_F(Gen4Link, BackupSentBeforeAPictureIsFollowedByTheEndRecordAtTheEnd)
{
    const std::vector<older::Item> items{Memory("BU", 30, B("BACKUP")), Picture(B("PICT1"), 0x5A)};
    OwnedList list(Gen4ListOf(items));
    calc.AnswerCall();
    for (const older::Item& item : items)
        calc.ExpectItem(item);
    calc.ExpectEnd(older::EndRecord4());
    EXPECT_EQ(Transmit(list.get()), 1);
    ExpectCalculatorDone();
    EXPECT_EQ(pty.Script().Received(), B({0x16}) + older::Records(items, older::EndRecord4()));
}

TEST_F(Gen4Link, CalculatorSendsAPictureAndABackupWithoutTheEndRecord)
{
    calc.Call().SendItem(Picture(B("PICT1"), 0x5A)).SendItem(Memory("BU", 30, B("BACKUP")));
    OwnedList list(Receive());
    ExpectCalculatorDone();
    ASSERT_EQ(Shape(list.get()), "CKes4Picture CKes4BackUp");
    EXPECT_EQ(ItemsOf(ObjectAt(list.get(), 0))[0].records, Picture(B("PICT1"), 0x5A).records);
    EXPECT_EQ(ItemsOf(ObjectAt(list.get(), 1))[0].records, Memory("BU", 30, B("BACKUP")).records);
}

}  // namespace gen4_link_test
