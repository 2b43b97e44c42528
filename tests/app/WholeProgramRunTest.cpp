// One run through the started program in model type 4 with the simulated USB calculator, in
// virtual time and on real files: Connect, a calculator program dragged onto Default.g1r, opened,
// edited and saved, every item of Default sent back with Transfer all, Load from CSV, then model
// type 2 (the browsers close) and back (they open again with the same images).
#include <gtest/gtest.h>

#include <QToolBar>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "app/browser/BrowserRules.h"
#include "app/text/TextDoc.h"
#include "app/text/TextView.h"
#include "tests/app/BrowserTestWindows.h"
#include "tests/app/Gen7TestPackets.h"
#include "tests/app/WholeProgramTestUi.h"
#include "tests/support/Gen7Calculator.h"
#include "tests/support/LinkTestUi.h"
#include "tests/support/SimUsbCalculator.h"

namespace whole_program_run_test {

namespace {
const Bytes& kIdentity = kCalculatorIdentity;

// The link's seam in virtual time that also answers the CSV open dialog.
class RunUi : public LinkTestUi {
public:
    bool CsvOpenDialog(const CsvOpenRequest&, CsvOpenAnswer& answer,
                       const std::function<bool(CsvOpenAnswer&)>& accept) override
    {
        if (csvAnswers.empty()) {
            ADD_FAILURE() << "unexpected CSV open dialog";
            return false;
        }
        CsvOpenAnswer choice = csvAnswers.front();
        csvAnswers.pop_front();
        if (!accept(choice))
            return false;
        answer = choice;
        return true;
    }
    std::deque<CsvOpenAnswer> csvAnswers;
};

// Clicks the browser's toolbar button of that command.
void ClickToolButton(CBrowserView* view, unsigned id)
{
    for (QAction* action : view->ToolBar()->actions())
        if (action->data().toUInt() == id) {
            QWidget* button = view->ToolBar()->widgetForAction(action);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(action->isEnabled()) << id;
            QTest::mouseClick(button, Qt::LeftButton);
            BrowserWindows::Flush();
            return;
        }
    ADD_FAILURE() << "no toolbar button " << id;
}

// The data record of the program `name` in the main-memory image file (empty when it is not there).
Bytes ProgramOnDisk(const CString& path, const char* name)
{
    CObList* list = LoadKesmoMcsFile(path, nullptr);
    Bytes bytes;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        for (int i = 0; i < object->GetItemCount(); ++i) {
            if (object->GetItemName(i) != name)
                continue;
            int length = 0;
            int mustFree = 0;
            BYTE* record = object->GetRecord(object->GetRecordIndex(i, 0), length, &mustFree);
            if (record)
                bytes.assign(record, record + length);
            if (record && mustFree)
                CKesmoObject::FreeBuffer(record);
        }
    }
    DestroyKesObjList(list);
    return bytes;
}

bool Contains(const Bytes& bytes, const std::string& part)
{
    const Bytes wanted(part.begin(), part.end());
    return std::search(bytes.begin(), bytes.end(), wanted.begin(), wanted.end()) != bytes.end();
}
} // namespace

TEST(WholeProgram, ConnectDragEditLoadCsvAndSwitchModelTypesInOneRun)
{
    RunUi ui;
    ui.UseVirtualClock(1);
    SimUsbCalculator usb;
    Gen7Calculator calc{usb.Script()};
    ui.OnPump([&usb] { usb.Poll(); });

    auto scriptDone = [&usb] {
        usb.Poll();
        EXPECT_TRUE(usb.Script().Done()) << usb.Script().Report();
        EXPECT_TRUE(usb.Script().Unconsumed().empty()) << HexBytes(usb.Script().Unconsumed());
    };
    const Bytes program = {0xF7, 0x00, 'A', 0x0D, 0};
    const Bytes file(40, 'f');
    {
        // Model type 4 with an empty Default.g1r.
        BrowserWindows w([](BrowserWindows& b) { MakeMainImage(b.Data("Default.g1r"), {}); });
        SetUserInterface(&ui);
        // A question that no step here should raise is cancelled instead of waiting for ever.
        ModalDialogCanceller unexpected;
        CDataComputerView* pc = w.Pc();
        CDataHw517View* calculator = w.Calc();
        ASSERT_TRUE(pc && calculator);
        const CString image = w.Data("Default.g1r");

        // Connect: the calculator's main memory, then its storage memory.
        calc.Connect(kIdentity, "MYCALC");
        calc.Connect(kIdentity, "MYCALC");
        calc.ExpectCommand("33").Ack().ExpectChange().Change();
        calc.ExpectCommand("29").Ack().ExpectChange()
            .SendCommand("25", MainItem("main", "PROG1", "PG", program.size())).ExpectAck()
            .SendData("25", program)
            .Change();
        calc.Connect(kIdentity, "MYCALC");
        calc.ExpectCommand("49", StorageCommand("")).Ack().ExpectChange()
            .SendCommand("45", StorageBody(file.size(), "DIR", "a.txt")).ExpectAck()
            .SendData("45", file)
            .Change();
        ClickToolButton(calculator, ID_BROWSER_CONNECT);
        scriptDone();
        ASSERT_TRUE(calculator->IsConnected());
        EXPECT_EQ(BrowserWindows::Children(calculator), std::vector<std::string>{"MYCALC"});

        // The calculator's program dragged onto Default: it goes into the image and its file.
        QStandardItem* source = BrowserWindows::FindBelow(calculator, calculator->Root(), "PROG1");
        ASSERT_NE(source, nullptr);
        BrowserWindows::Click(calculator, source);
        QStandardItem* target = BrowserWindows::Item(pc, {"Default"});
        const QPoint press = calculator->viewport()->mapToGlobal(BrowserWindows::On(calculator, source));
        const QPoint over = pc->viewport()->mapToGlobal(BrowserWindows::On(pc, target));
        BrowserWindows::SendMouse(calculator, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        BrowserWindows::SendMouse(calculator, QEvent::MouseMove, press + QPoint(30, 30), Qt::NoButton,
                                  Qt::LeftButton);
        BrowserWindows::SendMouse(calculator, QEvent::MouseMove, over, Qt::NoButton, Qt::LeftButton);
        ASSERT_TRUE(calculator->IsDragging());
        EXPECT_EQ(calculator->DragCursor(), Qt::DragCopyCursor);
        BrowserWindows::SendMouse(calculator, QEvent::MouseButtonRelease, over, Qt::LeftButton, Qt::NoButton);
        BrowserWindows::Flush();
        scriptDone();  // the program came at Connect: nothing goes over the link
        const Bytes dropped = ProgramOnDisk(image, "PROG1");
        ASSERT_GE(dropped.size(), program.size());
        EXPECT_EQ(Bytes(dropped.begin(), dropped.begin() + std::ptrdiff_t(program.size())), program);

        // Opened by a double click in the PC browser, edited and saved into Default.g1r.
        QStandardItem* copy = BrowserWindows::FindBelow(pc, BrowserWindows::Item(pc, {"Default"}), "PROG1");
        ASSERT_NE(copy, nullptr);
        pc->scrollTo(copy->index());
        QTest::mouseDClick(pc->viewport(), Qt::LeftButton, Qt::NoModifier, BrowserWindows::On(pc, copy));
        BrowserWindows::Flush();
        ASSERT_EQ(w.pcLink.m_pTextTemplate->Documents().size(), 1u);
        auto* text = dynamic_cast<CTextDoc*>(w.pcLink.m_pTextTemplate->Documents().front());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetTitle().str(), "Default.g1r(PROG1)");
        ASSERT_NE(text->GetTextView(), nullptr);
        text->ActivateItem();
        BrowserWindows::Flush();
        ASSERT_EQ(w.MainFrame()->ShownMenuId(), 130);
        QTest::keyClicks(text->GetTextView(), "Z*");
        EXPECT_TRUE(text->IsModified());
        // Saved by its key.
        QTest::keyClick(text->GetTextView(), Qt::Key_S, Qt::ControlModifier);
        BrowserWindows::Flush();
        EXPECT_FALSE(text->IsModified());
        const Bytes edited = ProgramOnDisk(image, "PROG1");
        EXPECT_TRUE(Contains(edited, "Z\xA9")) << HexBytes(edited);

        // Transfer all of Default back to the calculator: every item of its file, the edited
        // program among them, goes over the link.
        BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
        BrowserWindows::Click(calculator, BrowserWindows::Item(calculator, {"MYCALC"}));
        const ImageEntry* entry = w.PcRegistry().FindPath(MEMORY_MAIN, image);
        ASSERT_NE(entry, nullptr);
        ScriptMainImageSent(calc, entry->data);
        pc->setFocus();
        ClickToolButton(pc, ID_BROWSER_TRANSFER_TO_CALCULATOR);
        scriptDone();
        EXPECT_TRUE(ui.MessageTexts().empty()) << ui.MessageTexts().front().str();

        // Load from CSV (the main frame's command goes to the PC browser): into the selected image
        // "Default".
        const std::size_t itemsBefore = ImageItemNames(image, MEMORY_MAIN).size();
        const CString csv = w.folder.File("in.csv");
        ASSERT_TRUE(WriteWholeFile(csv, "1\r2\r3\r", 6));
        CsvOpenAnswer answer;
        answer.path = csv;
        answer.kind = 2;
        answer.entry = 0;
        ui.csvAnswers.push_back(answer);
        w.MainFrame()->Action(ID_CSV_LOAD)->trigger();
        BrowserWindows::Flush();
        EXPECT_TRUE(ui.csvAnswers.empty());
        const std::vector<std::string> images = BrowserWindows::Children(pc);
        EXPECT_EQ(images, (std::vector<std::string>{"Default"}));
        EXPECT_GT(ImageItemNames(image, MEMORY_MAIN).size(), itemsBefore);

        // Model type 2: the browsers close (the link ends) and so do their item windows.
        calc.Disconnect();
        w.MainFrame()->Action(ID_MODEL_GEN4)->trigger();
        BrowserWindows::Flush();
        scriptDone();
        EXPECT_EQ(w.MainFrame()->GetModelType(), 2);
        EXPECT_TRUE(w.pcLink.m_pPcBrowserTemplate->Documents().empty());
        EXPECT_TRUE(w.pcLink.m_pCalculatorBrowserTemplate->Documents().empty());
        EXPECT_TRUE(w.pcLink.m_pTextTemplate->Documents().empty());
        EXPECT_EQ(w.MainFrame()->ShownMenuId(), IDR_MAINFRAME);

        // Back to model type 4: both browsers again, with the same images and the edited program.
        w.MainFrame()->Action(ID_MODEL_GEN7)->trigger();
        BrowserWindows::Flush();
        pc = w.Pc();
        calculator = w.Calc();
        ASSERT_TRUE(pc && calculator);
        EXPECT_EQ(BrowserWindows::Children(pc), images);
        EXPECT_NE(BrowserWindows::FindBelow(pc, BrowserWindows::Item(pc, {"Default"}), "PROG1"), nullptr);
        EXPECT_FALSE(calculator->IsConnected());
        EXPECT_EQ(calculator->Root()->text().toStdString(), "qz-5120 - Not Connected");
        EXPECT_EQ(ProgramOnDisk(image, "PROG1"), edited);
        w.Stop();
        EXPECT_TRUE(unexpected.cancelled.empty()) << unexpected.cancelled.front();
    }
    scriptDone();
}

}  // namespace whole_program_run_test
