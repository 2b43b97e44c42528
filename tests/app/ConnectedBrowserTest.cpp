// The connected-calculator browser against the simulated USB calculator, in virtual time: Connect
// and its roots, the Connect dialog, a calculator that goes away, Paste and its refusals, New
// Folder, Optimization, Transfer all both ways, Screen Capture and the end of the link.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/browser/ConnectedBrowserRules.h"
#include "app/browser/DataHw517View.h"
#include "app/image/ImageDoc.h"
#include "app/shell/LinkDialogs.h"
#include "app/shell/NameDialogs.h"
#include "common/Messages.h"
#include "common/link/Kes7Packet.h"
#include "common/link/LinkCom7.h"
#include "data/LinkTransfer.h"
#include "data/gen7/McsImageFiles.h"
#include "platform/Clock.h"
#include "platform/QuitRequest.h"
#include "platform/StringTable.h"
#include "tests/app/BrowserTestWindows.h"
#include "tests/app/CatalogTestWindows.h"
#include "tests/app/Gen7TestPackets.h"
#include "tests/support/Gen7Calculator.h"
#include "tests/support/LinkTestUi.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SimUsbCalculator.h"

namespace connected_browser_test {

namespace {
// The link's messages "Receive error" and "COM port error" (the link library's strings).
enum : int { kReceiveError = 3013, kComPortError = 3020 };

const Bytes& kIdentity = kCalculatorIdentity;
const Bytes kOtherIdentity = B({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10});
// The file of the PC storage image "Store".
const Bytes kStoreFile(40, 'x');
// The program that MakeMainImage writes.
const Bytes kPcProgram = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 'A', 0x0D, 'B', 0, 0, 0};

Bytes Pattern(std::size_t n, int seed)
{
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = BYTE(i * 7 + std::size_t(seed));
    return bytes;
}

QAction* ToolAction(CBrowserView* view, unsigned id)
{
    for (QAction* action : view->ToolBar()->actions())
        if (action->data().toUInt() == id)
            return action;
    return nullptr;
}

// The item under `parent` (the root when null) whose text is `text`, at any depth of open branches.
QStandardItem* Find(CBrowserView* view, const char* text, QStandardItem* parent = nullptr)
{
    QStandardItem* from = parent ? parent : view->Root();
    view->ExpandItem(from);
    for (int row = 0; from && row < from->rowCount(); ++row) {
        QStandardItem* child = from->child(row);
        if (child->text() == text)
            return child;
        view->ExpandItem(child);
        if (QStandardItem* below = Find(view, text, child))
            return below;
    }
    return nullptr;
}

class ConnectedBrowser : public ::testing::Test {
protected:
    ConnectedBrowser()
    {
        ui.UseVirtualClock(1);
        ui.OnPump([this] { usb.Poll(); });
        ui.OnPump([this] {
            if (reenterDisconnect && view) {
                reenterDisconnect = false;
                ++reentered;
                view->OnDisconnect();
            }
        });
    }
    // The program ends (and the view its link) while the calculator is still there.
    ~ConnectedBrowser() override
    {
        view = nullptr;
        w.reset();
    }

    void Start(const std::function<void(BrowserWindows&)>& beforeStart = {})
    {
        w = std::make_unique<BrowserWindows>(beforeStart);
        // The windows' own seam gives way to the link's, which runs the calculator.
        SetUserInterface(&ui);
        view = w->Calc();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(w->Pc(), nullptr);
    }

    // The search finds the calculator; main memory holds PROG1, storage memory DIR/a.txt.
    void ScriptConnect(const char* name = "MYCALC")
    {
        calc.Connect(kIdentity, name);
        ScriptMainMemory(name);
        calc.Connect(kIdentity, name);
        calc.ExpectCommand("49", StorageCommand("")).Ack().ExpectChange()
            .SendCommand("45", StorageBody(0, "DIR", "")).ExpectAck()
            .SendCommand("45", StorageBody(file.size(), "DIR", "a.txt")).ExpectAck()
            .SendData("45", file)
            .Change();
    }
    void ScriptMainMemory(const char* name)
    {
        calc.Connect(kIdentity, name);
        calc.ExpectCommand("33").Ack().ExpectChange().Change();
        calc.ExpectCommand("29").Ack().ExpectChange()
            .SendCommand("25", MainItem("main", "PROG1", "PG", program.size())).ExpectAck()
            .SendData("25", program)
            .Change();
    }

    // The calculator takes the PC image "Store": its folder, then its file.
    void ScriptStoreSent()
    {
        calc.Connect(kIdentity, "MYCALC")
            .ExpectCommand("45", StorageBody(0, "DIR", "")).Ack()
            .ExpectCommand("45", StorageBody(kStoreFile.size(), "DIR", "x.txt")).Ack()
            .ReceiveData("45", kStoreFile);
    }

    void ScriptMainImageSent(const CString& path) { ::ScriptMainImageSent(calc, path); }

    void Connect()
    {
        ScriptConnect();
        Command(ID_BROWSER_CONNECT);
        ASSERT_TRUE(view->IsConnected()) << usb.Script().Report();
    }

    // The PC image "Mine"'s program PCPROG copied, and the calculator's main memory chosen for the
    // Paste.
    void CopyPcProgramForTheCalculator()
    {
        CDataComputerView* pc = w->Pc();
        BrowserWindows::Click(pc, Find(pc, "PCPROG"));
        EXPECT_TRUE(Command(ID_EDIT_COPY, pc));
        EXPECT_EQ(w->pcLink.GetClipSource(), 4);
        BrowserWindows::Click(view, BrowserWindows::Item(view, {"MYCALC"}));
    }

    // The calculator takes the copied program's command and its first data packet; then the main
    // window is asked to close as its close button asks (a close event to its window). What the
    // calculator does after that follows in the script.
    Gen7Calculator& CloseDuringTheNextPaste()
    {
        auto closeNow = std::make_shared<bool>(false);
        ui.OnPump([this, closeNow] {
            if (!*closeNow)
                return;
            *closeNow = false;
            QCloseEvent close;
            QApplication::sendEvent(w->MainFrame()->windowHandle(), &close);
        });
        return calc.Connect(kIdentity, "MYCALC")
            .ExpectCommand("25", MainItem("system", "PCPROG", "PROGRAM", kPcProgram.size())).Ack()
            .Expect(gen7::DataPackets("25", kPcProgram)[0])
            .Do([closeNow] { *closeNow = true; });
    }

    // Runs the command as the browser's toolbar or context menu does: only when it is enabled.
    bool Command(unsigned id, CBrowserView* target = nullptr)
    {
        CBrowserView* on = target ? target : view;
        CCmdUI state;
        state.id = id;
        if (!on->OnUpdateCommand(state) || !state.enabled)
            return false;
        on->OnCommand(id);
        BrowserWindows::Flush();
        return true;
    }

    void ExpectScriptDone()
    {
        usb.Poll();
        EXPECT_TRUE(usb.Script().Done()) << usb.Script().Report();
        EXPECT_TRUE(usb.Script().Unconsumed().empty()) << "unexpected: " << HexBytes(usb.Script().Unconsumed());
    }
    // Closing the program closes the browser, which ends the link with a terminate.
    void CloseAndExpectTerminate()
    {
        calc.Disconnect();
        w->Stop();
        ExpectScriptDone();
    }

    // File › Exit as the menu runs it, then the rest of the program's end: the milliseconds they
    // took.
    std::uint32_t ExitTime()
    {
        const std::uint32_t start = GetTickCount();
        w->MainFrame()->Action(ID_APP_EXIT)->trigger();
        view = nullptr;
        w->Stop();
        return GetTickCount() - start;
    }

    std::vector<std::string> CalcChildren(QStandardItem* item = nullptr) const
    {
        return BrowserWindows::Children(view, item);
    }

    LinkTestUi ui;
    SimUsbCalculator usb;
    Gen7Calculator calc{usb.Script()};
    const Bytes program = Pattern(300, 1);
    const Bytes file = Pattern(40, 2);
    std::unique_ptr<BrowserWindows> w;
    CDataHw517View* view = nullptr;
    // The next event pump asks for a disconnect.
    bool reenterDisconnect = false;
    int reentered = 0;
};

// A PC main-memory image "Mine" holding PCPROG, listed in the ini file.
// A PC storage image "Store" with DIR/x.txt (40 bytes of 'x'), listed in the ini file.
std::function<void(BrowserWindows&)> StoreImage()
{
    return [](BrowserWindows& browsers) {
        const CString path = browsers.Data("Store.g1s");
        MakeStorageImage(browsers.folder, path, {"x.txt"});
        ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 2, {path}));
    };
}
std::function<void(BrowserWindows&)> MineImage()
{
    return [](BrowserWindows& browsers) {
        const CString path = browsers.Data("Mine.g1r");
        MakeMainImage(path, {"PCPROG"});
        ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 1, {path}));
    };
}
} // namespace

TEST_F(ConnectedBrowser, ConnectReceivesBothMemoriesAndDisconnectEmptiesTheMirror)
{
    Start();
    EXPECT_EQ(view->Root()->text().toStdString(), "qz-5120 - Not Connected");
    Connect();
    ExpectScriptDone();
    EXPECT_EQ(view->Root()->text().toStdString(), "qz-5120");
    EXPECT_EQ(CalcChildren(), std::vector<std::string>{"MYCALC"});
    EXPECT_NE(Find(view, "PROG1"), nullptr);
    // Both memories came at Connect: storage memory shows without asking the calculator again.
    view->OnMemoryKind(MEMORY_STORAGE);
    BrowserWindows::Flush();
    EXPECT_EQ(CalcChildren(), std::vector<std::string>{"MYCALC"});
    EXPECT_NE(Find(view, "a.txt"), nullptr);
    EXPECT_EQ(w->pcLink.m_pCalculatorRegistry->GetMcsList().size(), 1u);
    EXPECT_EQ(w->pcLink.m_pCalculatorRegistry->GetFlashList().size(), 1u);

    // Connect is greyed while connected; Disconnect ends the link and empties the mirror. A
    // disconnect asked for while it runs (from the link's event pump) does nothing.
    EXPECT_FALSE(ToolAction(view, ID_BROWSER_CONNECT)->isEnabled());
    reenterDisconnect = true;
    calc.Disconnect();
    EXPECT_TRUE(Command(ID_BROWSER_DISCONNECT));
    ExpectScriptDone();
    EXPECT_EQ(reentered, 1);
    EXPECT_FALSE(view->IsConnected());
    EXPECT_EQ(view->Root()->text().toStdString(), "qz-5120 - Not Connected");
    EXPECT_TRUE(w->pcLink.m_pCalculatorRegistry->GetMcsList().empty());
    EXPECT_TRUE(w->pcLink.m_pCalculatorRegistry->GetFlashList().empty());
    EXPECT_FALSE(Command(ID_BROWSER_DISCONNECT));
}

// Files without data (which the storage image cannot keep) are left out of the received storage
// memory, named together in one message; the rest of the storage memory is received.
TEST_F(ConnectedBrowser, StorageFilesWithoutDataAreNamedInOneMessageAndTheRestIsReceived)
{
    Start();
    calc.Connect(kIdentity, "MYCALC");
    ScriptMainMemory("MYCALC");
    calc.Connect(kIdentity, "MYCALC");
    calc.ExpectCommand("49", StorageCommand("")).Ack().ExpectChange()
        .SendCommand("45", StorageBody(0, "DIR", "")).ExpectAck()
        .SendCommand("45", StorageBody(0, "DIR", "e.txt")).ExpectAck()
        .SendCommand("45", StorageBody(file.size(), "DIR", "a.txt")).ExpectAck()
        .SendData("45", file)
        .SendCommand("45", StorageBody(0, "", "f.txt")).ExpectAck()
        .Change();
    ui.ExpectMessage();
    const std::size_t shown = ui.MessageTexts().size();
    EXPECT_TRUE(Command(ID_BROWSER_CONNECT));
    ExpectScriptDone();
    ASSERT_EQ(ui.MessageTexts().size(), shown + 1);
    const std::string text(ui.MessageTexts().back());
    EXPECT_NE(text.find("The storage image holds no file without data:\nDIR\\e.txt\nf.txt"), std::string::npos) << text;
    EXPECT_TRUE(view->IsConnected());
    view->OnMemoryKind(MEMORY_STORAGE);
    BrowserWindows::Flush();
    EXPECT_NE(Find(view, "a.txt"), nullptr);
    EXPECT_EQ(Find(view, "e.txt"), nullptr);
    EXPECT_EQ(Find(view, "f.txt"), nullptr);
}

TEST_F(ConnectedBrowser, AFailedStorageReceptionLeavesNoDataInStorageMemory)
{
    Start();
    calc.Connect(kIdentity, "MYCALC");
    ScriptMainMemory("MYCALC");
    calc.Connect(kIdentity, "MYCALC");
    calc.ExpectCommand("49", StorageCommand("")).Ack().ExpectChange()
        .SendCommand("45", StorageBody(file.size(), "DIR", "a.txt")).ExpectAck()
        .Terminate().ExpectAck();
    ui.ExpectMessage();  // the library's own
    EXPECT_TRUE(Command(ID_BROWSER_CONNECT));
    ExpectScriptDone();
    EXPECT_TRUE(view->IsConnected());
    EXPECT_EQ(view->Root()->text().toStdString(), "qz-5120");
    view->OnMemoryKind(MEMORY_STORAGE);
    BrowserWindows::Flush();
    EXPECT_EQ(view->Root()->text().toStdString(), "qz-5120 - No Data");
    EXPECT_TRUE(CalcChildren().empty());
}

TEST_F(ConnectedBrowser, NoCalculatorShowsNoMoreOpenFileAndWhy)
{
    Start();
    usb.Unplug();
    ui.ExpectMessage();
    EXPECT_TRUE(Command(ID_BROWSER_CONNECT));
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts().back().str(), "No more open file.\nno calculator answered on USB");
    EXPECT_FALSE(view->IsConnected());
    EXPECT_EQ(view->Root()->text().toStdString(), "qz-5120 - Not Connected");
}

// A calculator whose answer to the identity request is wrong is told of by the link alone: its
// message says what was wrong, and Connect adds none of its own. Every failure of a connect has
// the heading of a reception, whichever of its steps it came from.
TEST_F(ConnectedBrowser, ABadIdentityAnswerAtConnectShowsOneMessage)
{
    const struct Case {
        const char* what;
        std::function<void()> script;
        CString message;
    } cases[] = {
        {"larger than the buffer",
         [&] { calc.ExpectCheck("00").Ack("00").ExpectCommand("01").Send(B("\x06" "001" "0FF9")); },
         LoadResString(kComPortError) + "\n" + CLinkCom7::kPacketTooLargeText},
        {"without the identity",
         [&] {
             calc.ExpectCheck("00").Ack("00").ExpectCommand("01").Send(gen7::Packet(gen7::kAck, "00", Bytes(40, 'x')));
         },
         MessageWithDetail(kReceiveError, CLinkCom7::kShortIdentityText)},
        {"another calculator for the main memory",
         [&] {
             calc.Connect(kIdentity, "MYCALC");
             calc.Connect(kOtherIdentity, "OTHER");
         },
         MessageWithDetail(kReceiveError, CLinkCom7::kOtherCalculatorText)},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.script();
        const std::size_t shown = ui.MessageTexts().size();
        ui.ExpectMessage();
        EXPECT_TRUE(Command(ID_BROWSER_CONNECT));
        ExpectScriptDone();
        ASSERT_EQ(ui.MessageTexts().size(), shown + 1);
        EXPECT_EQ(ui.MessageTexts().back(), c.message);
        EXPECT_FALSE(view->IsConnected());
        EXPECT_EQ(view->Root()->text().toStdString(), "qz-5120 - Not Connected");
    }
}

TEST_F(ConnectedBrowser, AFailedConnectShowsExactlyOneMessageWhetherTheLinkSaidWhyOrNot)
{
    // A scripted link in place of the reception: it closes the link, with a message of its own or
    // without one.
    struct Case {
        bool linkSays;
        const char* expected;
    };
    const Case cases[] = {
        {true, "An error occurred during data transmission."},
        {false, "Could not connect to the calculator.\nThe link closed before the calculator's main memory arrived."},
    };
    Start();
    for (const Case& c : cases) {
        calc.Connect(kIdentity, "MYCALC");
        int received = 0;
        SetCalculatorReceiver([&](tagCONNECT_DEVICE& device) -> CObList* {
            ++received;
            if (c.linkSays)
                ErrorMessage(61232);
            LinkDisConnect(&device);
            return nullptr;
        });
        const std::size_t shown = ui.MessageTexts().size();
        ui.ExpectMessage();
        EXPECT_TRUE(Command(ID_BROWSER_CONNECT));
        SetCalculatorReceiver({});
        EXPECT_EQ(received, 1);
        ASSERT_EQ(ui.MessageTexts().size(), shown + 1) << "link says: " << c.linkSays;
        EXPECT_EQ(ui.MessageTexts().back().str(), c.expected);
        EXPECT_FALSE(view->IsConnected());
        EXPECT_EQ(view->Root()->text().toStdString(), "qz-5120 - Not Connected");
    }
}

TEST_F(ConnectedBrowser, TwoCalculatorsOpenTheConnectDialogAndCancelLeavesTheRegistryEmpty)
{
    usb.AnswerAs(2);
    Start();
    calc.Connect(kIdentity, "");
    calc.Connect(kOtherIdentity, "SECOND");
    std::vector<std::string> offered;
    CatalogWindows::DialogScript<CConnectDlg> script({[&offered](CConnectDlg& dialog) {
        for (int i = 0; i < dialog.DeviceCombo()->count(); ++i)
            offered.push_back(dialog.DeviceCombo()->itemText(i).toStdString());
        dialog.reject();
    }});
    EXPECT_TRUE(Command(ID_BROWSER_CONNECT));
    ExpectScriptDone();
    EXPECT_EQ(offered, (std::vector<std::string>{"User1", "SECOND"}));
    EXPECT_FALSE(view->IsConnected());
    EXPECT_TRUE(w->pcLink.m_pCalculatorRegistry->GetMcsList().empty());
    EXPECT_EQ(view->Root()->text().toStdString(), "qz-5120 - Not Connected");
}

TEST_F(ConnectedBrowser, ACalculatorThatHangsUpAfterMainMemoryLeavesTheBrowserDisconnected)
{
    Start();
    calc.Connect(kIdentity, "MYCALC");
    ScriptMainMemory("MYCALC");
    calc.HangUp();
    ui.ExpectMessage();  // the library's: the calculator does not answer
    EXPECT_TRUE(Command(ID_BROWSER_CONNECT));
    ExpectScriptDone();
    EXPECT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_FALSE(view->IsConnected());
    EXPECT_EQ(view->Root()->text().toStdString(), "qz-5120 - Not Connected");
    EXPECT_TRUE(w->pcLink.m_pCalculatorRegistry->GetMcsList().empty());
}

TEST_F(ConnectedBrowser, ACommandThatFindsTheCalculatorGoneSaysSoAndDisconnects)
{
    Start();
    Connect();
    view->OnMemoryKind(MEMORY_STORAGE);
    BrowserWindows::Flush();
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"MYCALC"}));
    // The cable is pulled: Optimization checks the link before it asks anything.
    usb.Unplug();
    const std::size_t shown = ui.MessageTexts().size();
    ui.ExpectMessage();
    EXPECT_TRUE(Command(ID_BROWSER_OPTIMIZE));
    ASSERT_EQ(ui.MessageTexts().size(), shown + 1);
    EXPECT_EQ(ui.MessageTexts().back().str(), "Connection to the Calculator was closed.");
    EXPECT_FALSE(view->IsConnected());
    EXPECT_EQ(view->Root()->text().toStdString(), "qz-5120 - Not Connected");
    EXPECT_TRUE(w->pcLink.m_pCalculatorRegistry->GetMcsList().empty());
    EXPECT_TRUE(w->pcLink.m_pCalculatorRegistry->GetFlashList().empty());
    EXPECT_FALSE(Command(ID_BROWSER_DISCONNECT));
}

TEST_F(ConnectedBrowser, PasteOfPcItemsTransmitsThemAndMergesThemIntoTheMirror)
{
    Start(MineImage());
    Connect();
    CopyPcProgramForTheCalculator();

    calc.Connect(kIdentity, "MYCALC")
        .ExpectCommand("25", MainItem("system", "PCPROG", "PROGRAM", kPcProgram.size())).Ack()
        .ReceiveData("25", kPcProgram);
    EXPECT_TRUE(Command(ID_EDIT_PASTE));
    ExpectScriptDone();
    EXPECT_NE(Find(view, "PCPROG"), nullptr);
    EXPECT_NE(Find(view, "PROG1"), nullptr);

    // The calculator ends the link at the next one: the mirror gains nothing, and the browser shows
    // the calculator disconnected at once.
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"MYCALC"}));
    calc.Connect(kIdentity, "MYCALC")
        .ExpectCommand("25", MainItem("system", "PCPROG", "PROGRAM", kPcProgram.size()))
        .Terminate().ExpectAck();
    // The link's message says why, once: the browser adds none of its own.
    const std::size_t shown = ui.MessageTexts().size();
    ui.ExpectMessage();
    EXPECT_TRUE(Command(ID_EDIT_PASTE));
    ASSERT_EQ(ui.MessageTexts().size(), shown + 1) << Joined(ui.MessageTexts());
    EXPECT_EQ(ui.MessageTexts().back().str(), "Connection to the Calculator was closed.");
    EXPECT_FALSE(view->IsConnected());
    EXPECT_EQ(view->Root()->text().toStdString(), "qz-5120 - Not Connected");
    // The calculator ended the link itself: closing sends nothing more.
    w->Stop();
    ExpectScriptDone();
}

// The main window's close button while a transfer runs: the transfer ends first as its Cancel button
// ends it (the calculator is told, and its refusal of the terminate is answered by sending it again),
// then the program ends, without a message about the transfer the user ended by leaving.
TEST_F(ConnectedBrowser, ClosingTheMainWindowDuringATransferEndsTheTransferFirst)
{
    Start(MineImage());
    Connect();
    CopyPcProgramForTheCalculator();

    bool openAtTheTerminate = false;
    CloseDuringTheNextPaste()
        .ExpectTerminate("01")
        .Do([&] { openAtTheTerminate = w->MainFrame()->isVisible() && !QuitRequested(); })
        .Nak("01")
        .ExpectTerminate("01").Ack();
    const std::size_t shown = ui.MessageTexts().size();
    Command(ID_EDIT_PASTE);
    BrowserWindows::Flush();
    EXPECT_TRUE(openAtTheTerminate);
    EXPECT_EQ(ui.MessageTexts().size(), shown);
    EXPECT_FALSE(w->MainFrame()->isVisible());
    EXPECT_TRUE(QuitRequested());
    view = nullptr;
    w->Stop();
    ExpectScriptDone();
    EXPECT_EQ(usb.OpenPorts(), 0);
}

// The user who keeps the program after all (Cancel to a document's question once the transfer has
// ended) is told that the transfer failed.
TEST_F(ConnectedBrowser, AProgramKeptAfterItsCloseEndedATransferTellsThatTheTransferFailed)
{
    Start(MineImage());
    PendingHandOver handOver;
    handOver.nGeneration = 4;
    handOver.data = ListOf({Programs(4, {"ALPHA"})});
    w->pcLink.m_pCatalogTemplate->SetPending(std::move(handOver));
    CDocument* catalog = w->pcLink.m_pCatalogTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(catalog, nullptr);
    Connect();
    CopyPcProgramForTheCalculator();

    CloseDuringTheNextPaste().ExpectTerminate("01").Ack();
    const std::size_t shown = ui.MessageTexts().size();
    ui.ExpectMessage(IDCANCEL);  // the catalog's question: save it before the program ends?
    ui.ExpectMessage();          // then the browser's: the paste did not happen
    Command(ID_EDIT_PASTE);
    BrowserWindows::Flush();
    ASSERT_EQ(ui.MessageTexts().size(), shown + 2);
    EXPECT_EQ(ui.MessageTexts().back().str(), "An error occurred during data transmission.");
    EXPECT_TRUE(w->MainFrame()->isVisible());
    EXPECT_FALSE(QuitRequested());
    EXPECT_EQ(w->pcLink.m_pCatalogTemplate->Documents().size(), 1u);
    ExpectScriptDone();
    // The end of the test closes the program without a question.
    catalog->SetModifiedFlag(false);
}

TEST_F(ConnectedBrowser, PastesFromTheCalculatorOrFromAnotherMemoryKindAreRefusedBeforeAnythingIsSent)
{
    Start(MineImage());
    Connect();
    // Calculator to calculator.
    BrowserWindows::Click(view, Find(view, "PROG1"));
    EXPECT_TRUE(Command(ID_EDIT_COPY));
    EXPECT_EQ(w->pcLink.GetClipSource(), 1);
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"MYCALC"}));
    ui.ExpectMessage();
    EXPECT_TRUE(Command(ID_EDIT_PASTE));
    EXPECT_EQ(ui.MessageTexts().back().str(),
              "Items copied from the calculator are on it already: only items of a PC image are sent to it.");
    // A PC main-memory image into the calculator's storage memory.
    CDataComputerView* pc = w->Pc();
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Mine"}));
    EXPECT_TRUE(Command(ID_EDIT_COPY, pc));
    view->OnMemoryKind(MEMORY_STORAGE);
    BrowserWindows::Flush();
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"MYCALC"}));
    ui.ExpectMessage();
    EXPECT_TRUE(Command(ID_EDIT_PASTE));
    EXPECT_EQ(ui.MessageTexts().back().str(), "Main-memory items do not go into the calculator's storage memory.");
    // Catalog objects (clip source 0) are refused as well.
    w->pcLink.SetClipSource(0);
    ui.ExpectMessage();
    EXPECT_TRUE(Command(ID_EDIT_PASTE));
    EXPECT_EQ(ui.MessageTexts().back().str(),
              "Catalog items go to the calculator through Transmit in their catalog window, not by Paste or drag.");
    // Nothing went to the calculator but the end of the link.
    CloseAndExpectTerminate();
}

TEST_F(ConnectedBrowser, NewFolderRefusesANameInUseAndMakesTheFolderOnTheCalculator)
{
    Start();
    Connect();
    view->OnMemoryKind(MEMORY_STORAGE);
    BrowserWindows::Flush();
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"MYCALC"}));
    auto type = [](const char* text) {
        return [text](CNameInputDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle().toStdString(), "New Folder");
            dialog.NameEdit()->clear();
            QTest::keyClicks(dialog.NameEdit(), text);
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        };
    };
    calc.Connect(kIdentity, "MYCALC").ExpectCommand("40", StorageCommand("NEW")).Ack();
    {
        CatalogWindows::DialogScript<CNameInputDlg> script({type("dir"), type("new")});
        ui.ExpectMessage();
        EXPECT_TRUE(Command(ID_BROWSER_NEW_FOLDER));
        EXPECT_EQ(ui.MessageTexts().back().str(),
                  "A folder with the name you specified already exists.\nSpecify a different foldername.");
    }
    ExpectScriptDone();
    EXPECT_EQ(CalcChildren(BrowserWindows::Item(view, {"MYCALC"})), (std::vector<std::string>{"DIR", "NEW"}));
    CloseAndExpectTerminate();
}

TEST_F(ConnectedBrowser, OptimizationAsksOnceForTheImageAndReportsCompletion)
{
    Start();
    Connect();
    view->OnMemoryKind(MEMORY_STORAGE);
    BrowserWindows::Flush();
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"MYCALC"}));
    // One image selected: the question offers no Yes to all; No skips it.
    ui.ExpectOverwrite(OverwriteNo);
    EXPECT_TRUE(Command(ID_BROWSER_OPTIMIZE));
    ASSERT_FALSE(ui.Prompts().empty());
    EXPECT_EQ(ui.Prompts().back().text.str(), "\nWould you like to start the Optimization?");
    EXPECT_FALSE(ui.Prompts().back().allowAll);
    ExpectScriptDone();

    calc.Connect(kIdentity, "MYCALC").ExpectCommand("51", StorageCommand("")).Ack();
    ui.ExpectOverwrite(OverwriteYes);
    ui.ExpectMessage();
    EXPECT_TRUE(Command(ID_BROWSER_OPTIMIZE));
    ExpectScriptDone();
    EXPECT_EQ(ui.MessageTexts().back().str(), "   Optimization\n    Complete!");
    EXPECT_EQ(ui.Prompts().back().style & MB_ICONMASK, unsigned(MB_ICONINFORMATION));
    CloseAndExpectTerminate();
}

TEST_F(ConnectedBrowser, TransferAllGoesBothWaysBetweenAPcImageAndTheCalculator)
{
    Start(StoreImage());
    Connect();
    CDataComputerView* pc = w->Pc();

    // The calculator's main memory into the PC image "Default", written to its file.
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"MYCALC"}));
    EXPECT_TRUE(Command(ID_BROWSER_TRANSFER_FROM_CALCULATOR));
    EXPECT_NE(Find(pc, "PROG1", BrowserWindows::Item(pc, {"Default"})), nullptr);
    CObList* saved = LoadKesmoMcsFile(w->Data("Default.g1r"), nullptr);
    ASSERT_NE(saved, nullptr);
    bool found = false;
    for (POSITION pos = saved->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(saved->GetNext(pos));
        for (int i = 0; i < object->GetNameCount(); ++i)
            found = found || object->GetItemName(i) == "PROG1";
    }
    EXPECT_TRUE(found);
    DestroyKesObjList(saved);

    // The PC storage image "Store" to the calculator, merged into the mirror.
    view->OnMemoryKind(MEMORY_STORAGE);
    BrowserWindows::Flush();
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Store"}));
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"MYCALC"}));
    ScriptStoreSent();
    EXPECT_TRUE(Command(ID_BROWSER_TRANSFER_TO_CALCULATOR, pc));
    ExpectScriptDone();
    EXPECT_NE(Find(view, "x.txt"), nullptr);
    EXPECT_NE(Find(view, "a.txt"), nullptr);

    // A folder instead of an image is refused on both sides.
    BrowserWindows::Click(view, Find(view, "a.txt"));
    ui.ExpectMessage();
    EXPECT_FALSE(Command(ID_BROWSER_TRANSFER_FROM_CALCULATOR));
    view->OnCommand(ID_BROWSER_TRANSFER_FROM_CALCULATOR);
    EXPECT_EQ(ui.MessageTexts().back().str(),
              "The data could not be transfered. Necessary to select a Calculator icon.");
    BrowserWindows::Click(pc, Find(pc, "x.txt"));
    ui.ExpectMessage();
    EXPECT_FALSE(Command(ID_BROWSER_TRANSFER_TO_CALCULATOR, pc));
    pc->OnCommand(ID_BROWSER_TRANSFER_TO_CALCULATOR);
    EXPECT_EQ(ui.MessageTexts().back().str(), "The data could not be transfered. Necessary to select an Image icon.");
    CloseAndExpectTerminate();
}

// Transfer all with nothing selected (the selection Ctrl-clicked away) asks for the icon it needs,
// on both sides, not for a valid selection.
TEST_F(ConnectedBrowser, TransferAllWithNothingSelectedAsksForTheIconItNeeds)
{
    Start(StoreImage());
    Connect();
    CDataComputerView* pc = w->Pc();
    struct Side {
        CBrowserView* view;
        const char* icon;
        unsigned command;
        const char* message;
    };
    const Side sides[] = {
        {view, "MYCALC", ID_BROWSER_TRANSFER_FROM_CALCULATOR,
         "The data could not be transfered. Necessary to select a Calculator icon."},
        {pc, "Default", ID_BROWSER_TRANSFER_TO_CALCULATOR,
         "The data could not be transfered. Necessary to select an Image icon."},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.message);
        QStandardItem* icon = BrowserWindows::Item(side.view, {side.icon});
        ASSERT_NE(icon, nullptr);
        BrowserWindows::Click(side.view, icon);
        BrowserWindows::Click(side.view, icon, Qt::ControlModifier);
        BrowserWindows::Flush();
        ASSERT_EQ(side.view->GetSelectedCount(), 0);
        const std::size_t before = ui.MessageTexts().size();
        ui.ExpectMessage();
        side.view->OnCommand(side.command);
        BrowserWindows::Flush();
        ASSERT_EQ(ui.MessageTexts().size(), before + 1);
        EXPECT_EQ(ui.MessageTexts().back().str(), side.message);
    }
    CloseAndExpectTerminate();
}

TEST_F(ConnectedBrowser, TransferAllOfAPcMainMemoryImageSendsEveryItemAndMergesThem)
{
    Start(MineImage());
    Connect();
    CDataComputerView* pc = w->Pc();
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Mine"}));
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"MYCALC"}));
    ScriptMainImageSent(w->Data("Mine.g1r"));
    EXPECT_TRUE(Command(ID_BROWSER_TRANSFER_TO_CALCULATOR, pc));
    ExpectScriptDone();
    EXPECT_TRUE(ui.MessageTexts().empty());
    EXPECT_NE(Find(view, "PCPROG"), nullptr);
    EXPECT_NE(Find(view, "PROG1"), nullptr);
    CloseAndExpectTerminate();
}

// The calculator refuses the program of a PC main-memory image with "05" (its memory is full):
// one message says so, the calculator's mirror gains nothing and the image file stays as it was.
TEST_F(ConnectedBrowser, TransferAllOfAMainMemoryImageRefusedAsFullSaysSoOnceAndKeepsTheImage)
{
    Start(MineImage());
    Connect();
    CDataComputerView* pc = w->Pc();
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Mine"}));
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"MYCALC"}));
    const std::string before = ReadWholeFile(w->Data("Mine.g1r").GetString());
    ASSERT_FALSE(before.empty());
    CObList* list = LoadKesmoMcsFile(w->Data("Mine.g1r"), nullptr);
    ASSERT_NE(list, nullptr);
    calc.Connect(kCalculatorIdentity, "MYCALC");
    bool refused = false;
    for (POSITION pos = list->GetHeadPosition(); pos && !refused;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        for (int i = 0; i < object->GetItemCount() && !refused; ++i) {
            int length = 0;
            const BYTE* packet = object->GetItem(i, length);
            const std::string code(packet + 1, packet + 3);
            const BYTE* from = packet + KES7_BODY_OFFSET;
            Bytes body(from, from + CLinkCom7::GetPacketBodySize(packet));
            if (code == "25") {
                const char* option = object->IsOverWrite() == 1 ? "00" : "02";
                std::copy(option, option + 2, body.begin());
            }
            calc.ExpectCommand(code, body);
            refused = object->GetItemName(i) == "PCPROG";
            if (refused) {
                // The link ends the session and checks the line, reading no answer.
                calc.Nak("05").ExpectTerminate().ExpectCheck("01");
                break;
            }
            calc.Ack();
            int owned = 0;
            BYTE* data = object->GetRecord(i, length, &owned);
            if (length > 0)
                calc.ReceiveData(code, Bytes(data, data + length));
            if (owned)
                CKesmoObject::FreeBuffer(data);
        }
    }
    DestroyKesObjList(list);
    ASSERT_TRUE(refused);
    const std::size_t shown = ui.MessageTexts().size();
    ui.ExpectMessage();
    Command(ID_BROWSER_TRANSFER_TO_CALCULATOR, pc);
    ExpectScriptDone();
    ASSERT_EQ(ui.MessageTexts().size(), shown + 1) << Joined(ui.MessageTexts());
    EXPECT_EQ(ui.MessageTexts().back().str(), "Memory Full Error");
    EXPECT_EQ(Find(view, "PCPROG"), nullptr);
    EXPECT_EQ(ReadWholeFile(w->Data("Mine.g1r").GetString()), before);
    // The refusal ended the session: the browser shows the calculator disconnected at once, and
    // the next command asks for a connection rather than finding the link closed.
    EXPECT_FALSE(view->IsConnected());
    EXPECT_EQ(view->Root()->text().toStdString(), "qz-5120 - Not Connected");
    EXPECT_TRUE(w->pcLink.m_pCalculatorRegistry->GetMcsList().empty());
    // The session has ended: closing the program sends nothing more.
    w->Stop();
    ExpectScriptDone();
    EXPECT_EQ(ui.MessageTexts().size(), shown + 1) << Joined(ui.MessageTexts());
}

TEST_F(ConnectedBrowser, OptimizationOfSeveralImagesSkipsOnNoAndStopsAskingAfterYesToAll)
{
    Start();
    Connect();
    // Two more calculator storage images beside the connected one, all three selected.
    CImageRegistry* mirror = w->pcLink.m_pCalculatorRegistry;
    for (const char* name : {"SECOND", "THIRD"})
        ASSERT_NE(mirror->AddEntry(MEMORY_STORAGE, new CObListEx, name, nullptr, false), nullptr);
    view->OnMemoryKind(MEMORY_STORAGE);
    BrowserWindows::Flush();
    ASSERT_EQ(CalcChildren(), (std::vector<std::string>{"MYCALC", "SECOND", "THIRD"}));
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"MYCALC"}));
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"SECOND"}), Qt::ControlModifier);
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"THIRD"}), Qt::ControlModifier);
    ASSERT_EQ(BrowserWindows::Selected(view), "MYCALC SECOND THIRD");

    // No skips the first image; Yes to all optimises the second and the third without asking again.
    calc.Connect(kIdentity, "MYCALC").ExpectCommand("51", StorageCommand("")).Ack();
    calc.Connect(kIdentity, "MYCALC").ExpectCommand("51", StorageCommand("")).Ack();
    const std::size_t prompts = ui.Prompts().size();
    ui.ExpectOverwrite(OverwriteNo);
    ui.ExpectOverwrite(OverwriteYesToAll);
    ui.ExpectMessage();
    EXPECT_TRUE(Command(ID_BROWSER_OPTIMIZE));
    ExpectScriptDone();
    // Two questions, both offering Yes to all, then the completion message.
    ASSERT_EQ(ui.Prompts().size(), prompts + 3);
    EXPECT_TRUE(ui.Prompts()[prompts].allowAll);
    EXPECT_TRUE(ui.Prompts()[prompts + 1].allowAll);
    EXPECT_EQ(ui.MessageTexts().back().str(), "   Optimization\n    Complete!");
    CloseAndExpectTerminate();
}

TEST_F(ConnectedBrowser, ATransferAllWhoseImageWentMeanwhileDoesNothing)
{
    Start(StoreImage());
    Connect();
    CDataComputerView* pc = w->Pc();
    // A PC image removed before the message reaches the calculator browser: nothing is sent.
    view->OnMemoryKind(MEMORY_STORAGE);
    BrowserWindows::Flush();
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Store"}));
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"MYCALC"}));
    pc->OnCommand(ID_BROWSER_TRANSFER_TO_CALCULATOR);
    pc->OnCommand(ID_BROWSER_REMOVE_IMAGE);
    BrowserWindows::Flush();
    ExpectScriptDone();
    EXPECT_EQ(BrowserWindows::Children(pc), std::vector<std::string>{"Default"});
    EXPECT_EQ(Find(view, "x.txt"), nullptr);

    // The calculator disconnects before its memory reaches the PC browser: nothing is added.
    view->OnMemoryKind(MEMORY_MAIN);
    BrowserWindows::Flush();
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    BrowserWindows::Click(view, BrowserWindows::Item(view, {"MYCALC"}));
    view->OnTransferToPc();
    calc.Disconnect();
    view->OnDisconnect();
    BrowserWindows::Flush();
    ExpectScriptDone();
    EXPECT_EQ(Find(pc, "PROG1", BrowserWindows::Item(pc, {"Default"})), nullptr);
}

TEST_F(ConnectedBrowser, ScreenCaptureOpensAnImageWindowOnlyWhileNotConnected)
{
    Start();
    Bytes screen(1024, 0);
    screen[0] = 0x80;
    calc.SendScreen(screen);
    QAction* capture = ToolAction(view, ID_LINK_SCREEN_CAPTURE);
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(capture->isEnabled());
    EXPECT_TRUE(Command(ID_LINK_SCREEN_CAPTURE));
    ExpectScriptDone();
    ASSERT_EQ(w->pcLink.m_pImageTemplate->Documents().size(), 1u);
    auto* image = dynamic_cast<CImageDoc*>(w->pcLink.m_pImageTemplate->Documents().front());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImageSize().cx, 128);
    EXPECT_EQ(image->GetImageSize().cy, 64);

    Connect();
    EXPECT_FALSE(capture->isEnabled());
    EXPECT_FALSE(Command(ID_LINK_SCREEN_CAPTURE));
    EXPECT_EQ(w->pcLink.m_pImageTemplate->Documents().size(), 1u);
    ui.ExpectMessage(IDNO);  // the captured picture is not kept
    CloseAndExpectTerminate();
}

TEST_F(ConnectedBrowser, ClosingTheProgramEndsTheLink)
{
    Start();
    Connect();
    ExpectScriptDone();
    calc.Disconnect();
    w->Stop();
    ExpectScriptDone();
    EXPECT_EQ(usb.OpenPorts(), 0);
}

// The calculator falls silent while the browser is connected: File › Exit still sends the terminate
// but waits for no answer, and the program ends within a second. The single-instance lock went
// before that: a start meanwhile is the first instance itself, not a request to this one.
TEST_F(ConnectedBrowser, ExitWithASilentCalculatorEndsWithinASecond)
{
    Start();
    Connect();
    bool lockHeldAtTheTerminate = true;
    calc.ExpectTerminate("00").Do([&] { lockHeldAtTheTerminate = !w->guard.released; });
    EXPECT_LE(ExitTime(), 1000u);
    ExpectScriptDone();
    EXPECT_FALSE(lockHeldAtTheTerminate);
    EXPECT_EQ(usb.OpenPorts(), 0);
}

// The calculator's end of the line has closed: the program ends within a second as well.
TEST_F(ConnectedBrowser, ExitWithTheCalculatorUnpluggedEndsWithinASecond)
{
    Start();
    Connect();
    usb.Unplug();
    EXPECT_LE(ExitTime(), 1000u);
    EXPECT_EQ(usb.OpenPorts(), 0);
}

// Connect asks a calculator that does not answer (no progress window: the main window stays in
// use): File › Exit, chosen meanwhile, ends the program within a second.
TEST_F(ConnectedBrowser, ExitWhileConnectWaitsOnASilentCalculatorEndsWithinASecond)
{
    Start();
    bool exitNow = false;
    std::uint32_t exitAt = 0;
    bool exited = false;
    ui.OnPump([&] {
        if (!exitNow)
            return;
        exitNow = false;
        exitAt = GetTickCount();
        w->MainFrame()->Action(ID_APP_EXIT)->trigger();
        exited = true;
    });
    calc.ExpectCheck("00").Wait(100).Do([&] { exitNow = true; });
    Command(ID_BROWSER_CONNECT);
    ASSERT_TRUE(exited);
    view = nullptr;
    w->Stop();
    EXPECT_LE(GetTickCount() - exitAt, 1000u);
    EXPECT_EQ(usb.OpenPorts(), 0);
}

TEST_F(ConnectedBrowser, OpenFromTheCalculatorBrowserRunsThePcBrowsersOpen)
{
    Start();
    const CString path = w->Data("Other.g1r");
    MakeMainImage(path, {"X"});
    w->dialogs.answers.push_back(path);
    EXPECT_TRUE(Command(ID_FILE_OPEN));
    ASSERT_EQ(w->dialogs.requests.size(), 1u);
    EXPECT_EQ(BrowserWindows::Children(w->Pc()), (std::vector<std::string>{"Default", "Other"}));
    EXPECT_EQ(BrowserWindows::Children(view), std::vector<std::string>{});
}

TEST_F(ConnectedBrowser, DroppingAPcImageOnTheCalculatorSendsItAndMergesIt)
{
    Start(StoreImage());
    Connect();
    CDataComputerView* pc = w->Pc();
    view->OnMemoryKind(MEMORY_STORAGE);
    BrowserWindows::Flush();
    QStandardItem* store = BrowserWindows::Item(pc, {"Store"});
    QStandardItem* target = BrowserWindows::Item(view, {"MYCALC"});
    BrowserWindows::Click(pc, store);
    const QPoint press = pc->viewport()->mapToGlobal(BrowserWindows::On(pc, store));
    const QPoint over = view->viewport()->mapToGlobal(BrowserWindows::On(view, target));
    BrowserWindows::SendMouse(pc, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    BrowserWindows::SendMouse(pc, QEvent::MouseMove, press + QPoint(30, 30), Qt::NoButton, Qt::LeftButton);
    BrowserWindows::SendMouse(pc, QEvent::MouseMove, over, Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(pc->IsDragging());
    EXPECT_EQ(pc->DragCursor(), Qt::DragCopyCursor);
    ScriptStoreSent();
    BrowserWindows::SendMouse(pc, QEvent::MouseButtonRelease, over, Qt::LeftButton, Qt::NoButton);
    BrowserWindows::Flush();
    ExpectScriptDone();
    EXPECT_TRUE(w->pcLink.GetDropList()->IsEmpty());
    EXPECT_NE(Find(view, "x.txt"), nullptr);
    CloseAndExpectTerminate();
}

// A PC program dropped on the calculator, which ends the link at its command: the link's message
// says why, once, and the mirror stays as it was.
TEST_F(ConnectedBrowser, ADropTheCalculatorEndsSaysWhyOnceAndKeepsTheMirror)
{
    Start(MineImage());
    Connect();
    CDataComputerView* pc = w->Pc();
    QStandardItem* program = Find(pc, "PCPROG");
    ASSERT_NE(program, nullptr);
    QStandardItem* target = BrowserWindows::Item(view, {"MYCALC"});
    const std::vector<std::string> before = CalcChildren(target);
    BrowserWindows::Click(pc, program);
    const QPoint press = pc->viewport()->mapToGlobal(BrowserWindows::On(pc, program));
    const QPoint over = view->viewport()->mapToGlobal(BrowserWindows::On(view, target));
    BrowserWindows::SendMouse(pc, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    BrowserWindows::SendMouse(pc, QEvent::MouseMove, press + QPoint(30, 30), Qt::NoButton, Qt::LeftButton);
    BrowserWindows::SendMouse(pc, QEvent::MouseMove, over, Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(pc->IsDragging());
    calc.Connect(kIdentity, "MYCALC")
        .ExpectCommand("25", MainItem("system", "PCPROG", "PROGRAM", kPcProgram.size()))
        .Terminate().ExpectAck();
    const std::size_t shown = ui.MessageTexts().size();
    ui.ExpectMessage();
    BrowserWindows::SendMouse(pc, QEvent::MouseButtonRelease, over, Qt::LeftButton, Qt::NoButton);
    BrowserWindows::Flush();
    ASSERT_EQ(ui.MessageTexts().size(), shown + 1) << Joined(ui.MessageTexts());
    EXPECT_EQ(ui.MessageTexts().back().str(), "Connection to the Calculator was closed.");
    EXPECT_FALSE(view->IsConnected());
    EXPECT_EQ(view->Root()->text().toStdString(), "qz-5120 - Not Connected");
    // The calculator ended the link itself: closing sends nothing more.
    w->Stop();
    ExpectScriptDone();
}

}  // namespace connected_browser_test
