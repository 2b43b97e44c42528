// The storage-image operations of the PC browser on image B, with B's file failing each way after
// the browser listed it: read-only, a folder in its place, gone, or damaged. The one box that
// follows the operation's own questions is headed by what failed, the operation and B's file
// ("Failed to paste into .../B.g1s"), gives a cause on its second line, and the file stays as it was.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStandardItem>
#include <QTest>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/browser/BrowserRules.h"
#include "app/browser/ConnectedBrowserRules.h"
#include "app/shell/NameDialogs.h"
#include "common/Messages.h"
#include "data/gen7/FlsImageFiles.h"
#include "tests/app/BrowserTestWindows.h"
#include "tests/support/ScriptedUserInterface.h"

namespace storage_failure_table_test {

namespace {

// RunOnB and HeadingBefore both switch over this list, so a new operation needs a case in each of
// them as well as rows in kRows.
enum class Operation { NewFolder, Import, Paste, Drop, Delete, Optimize, TransferAll };
// The state B's file is put into once the browser has listed it. The test switches over it twice,
// first to make the failure and later to check that the operation left that state alone.
enum class Failure { ReadOnly, FolderInPlace, Gone, Damaged };

struct Row {
    const char* what;
    Operation operation;
    Failure failure;
};

// What the heading says failed, before B's path.
std::string HeadingBefore(Operation operation)
{
    switch (operation) {
    case Operation::NewFolder: return "Failed to make the folder NEWDIR in ";
    case Operation::Import: return "Failed to import into ";
    case Operation::Paste: return "Failed to paste into ";
    case Operation::Drop: return "Failed to drop into ";
    case Operation::Delete: return "Failed to delete from ";
    case Operation::Optimize: return "Failed to optimise ";
    case Operation::TransferAll: return "Failed to transfer the calculator's memory into ";
    }
    // An operation without a case would expect a heading made of B's path alone, so its rows would
    // fail instead of passing unnoticed.
    return "";
}

// Reads in binary mode so that the comparison before and after the operation is byte for byte. A
// file that can't be opened gives an empty string, not an error.
std::string FileBytes(const CString& path)
{
    std::ifstream in(path.GetString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the operation on B (or B's file c.txt), answering its questions to go on; returns the boxes
// shown after them.
std::vector<std::string> RunOnB(BrowserWindows& w, Operation operation)
{
    CDataComputerView* pc = w.Pc();
    QStandardItem* bImage = BrowserWindows::Item(pc, {"B"});
    // Boxes shown so far. Only texts from this index on are returned, so boxes from setting up the
    // window don't count towards the one box the test allows.
    std::size_t before = w.ui.MessageTexts().size();
    switch (operation) {
    case Operation::NewFolder: {
        BrowserWindows::Click(pc, bImage);
        // The script must exist before the command runs, because the name dialog opens inside
        // OnCommand and is answered from there.
        CatalogWindows::DialogScript<CNameInputDlg> script({[](CNameInputDlg& dialog) {
            dialog.NameEdit()->clear();
            QTest::keyClicks(dialog.NameEdit(), "NEWDIR");
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        }});
        w.ui.ExpectMessage();
        pc->OnCommand(ID_BROWSER_NEW_FOLDER);
        break;
    }
    case Operation::Import: {
        const CString file = w.folder.File("NEW.TXT");
        EXPECT_TRUE(WriteWholeFile(file, "12345", 5));
        BrowserWindows::Click(pc, bImage);
        w.ui.ExpectFileDialog({file});
        // Expectations are queued before the command that uses them: first the file dialog's
        // answer, then the failure box.
        w.ui.ExpectMessage();
        pc->OnCommand(ID_BROWSER_IMPORT);
        break;
    }
    case Operation::Paste:
        // The copy comes from image A, which stays intact, so a failure can only come from B as
        // the target.
        BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"A", "DIR", "a.txt"}));
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_COPY));
        BrowserWindows::Click(pc, bImage);
        w.ui.ExpectMessage();
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_PASTE));
        break;
    case Operation::Drop: {
        QStandardItem* file = BrowserWindows::Item(pc, {"A", "DIR", "a.txt"});
        BrowserWindows::Click(pc, file);
        // The drag carries a.txt over B's item with the button still down. The release below is
        // what drops it, so the box is expected between the two.
        Drag(pc, file, {Global(pc, bImage)});
        w.ui.ExpectMessage();
        BrowserWindows::SendMouse(pc, QEvent::MouseButtonRelease, Global(pc, bImage), Qt::LeftButton, Qt::NoButton);
        break;
    }
    case Operation::TransferAll: {
        // The calculator's memory is an entry loaded from A's image and added to the calculator
        // registry, so the transfer has a source without any link.
        ImageEntry* calculator = w.pcLink.m_pCalculatorRegistry->AddEntry(
            MEMORY_STORAGE, LoadKesmoFlsFile(w.Data("A.g1s"), nullptr), "CALC", nullptr, false);
        EXPECT_NE(calculator, nullptr);
        BrowserWindows::Click(pc, bImage);
        w.ui.ExpectMessage();
        ViewMessage message;
        message.message = WM_TRANSFER_ALL;
        message.wParam = TransferAllParameter(calculator);
        pc->OnViewMessage(message);
        break;
    }
    case Operation::Delete:
        BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"B", "DIR", "c.txt"}));
        // Two boxes in this order: the delete question, answered with yes, then the failure.
        w.ui.ExpectMessage(IDYES);
        w.ui.ExpectMessage();
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_DELETE));
        // The question is itself a message text, so the start index moves past it. With 3 texts
        // before, the question is number 3 and the failure, number 4, is the first one returned.
        ++before; // the question
        break;
    case Operation::Optimize:
        BrowserWindows::Click(pc, bImage);
        // This question is answered through the overwrite expectation and not as a message, so the
        // start index stays where it is.
        w.ui.ExpectOverwrite(OverwriteYes);
        w.ui.ExpectMessage();
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_BROWSER_OPTIMIZE));
        break;
    }
    // Work still pending in the window is run before the texts are collected, so that a box it
    // raises is counted too.
    BrowserWindows::Flush();
    std::vector<std::string> shown;
    for (std::size_t i = before; i < w.ui.MessageTexts().size(); ++i)
        shown.push_back(w.ui.MessageTexts()[i].str());
    w.ui.VerifyAndClear();
    return shown;
}

// Read-only and a folder in place are tried only with the two operations that start from outside
// the images, new folder and import. The other five run with the file gone and damaged.
const Row kRows[] = {
    {"new folder, read-only", Operation::NewFolder, Failure::ReadOnly},
    {"new folder, folder in place", Operation::NewFolder, Failure::FolderInPlace},
    {"new folder, gone", Operation::NewFolder, Failure::Gone},
    {"new folder, damaged", Operation::NewFolder, Failure::Damaged},
    {"import, read-only", Operation::Import, Failure::ReadOnly},
    {"import, folder in place", Operation::Import, Failure::FolderInPlace},
    {"import, gone", Operation::Import, Failure::Gone},
    {"import, damaged", Operation::Import, Failure::Damaged},
    {"paste, gone", Operation::Paste, Failure::Gone},
    {"paste, damaged", Operation::Paste, Failure::Damaged},
    {"drop, gone", Operation::Drop, Failure::Gone},
    {"drop, damaged", Operation::Drop, Failure::Damaged},
    {"transfer all, gone", Operation::TransferAll, Failure::Gone},
    {"transfer all, damaged", Operation::TransferAll, Failure::Damaged},
    {"delete, gone", Operation::Delete, Failure::Gone},
    {"delete, damaged", Operation::Delete, Failure::Damaged},
    {"optimise, gone", Operation::Optimize, Failure::Gone},
    {"optimise, damaged", Operation::Optimize, Failure::Damaged},
};

} // namespace

class StorageFailureTable : public ::testing::TestWithParam<Row> {};

// The order matters: list both images while they are good, spoil B's file, run the operation, then
// compare the box and the file.
TEST_P(StorageFailureTable, NamesTheImageAndTheCauseAndKeepsItsFile)
{
    const Row& row = GetParam();
    SCOPED_TRACE(row.what);
    CString a, b;
    // The setup function fills a and b by reference and writes the image list to the ini file, so
    // the browser has both images to show. The paths are used again after it returns.
    BrowserWindows w([&](BrowserWindows& setup) {
        a = setup.Data("A.g1s");
        b = setup.Data("B.g1s");
        MakeStorageImage(setup.folder, a, {"a.txt", "b.txt"});
        MakeStorageImage(setup.folder, b, {"c.txt"});
        ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 2, {a, b}));
    });
    CDataComputerView* pc = w.Pc();
    pc->OnMemoryKind(MEMORY_STORAGE);
    // Expanding happens while B is still readable. The operations later pick c.txt and a.txt from
    // these tree items, which could not be read from B once its file is spoilt.
    for (const char* image : {"A", "B"}) {
        pc->ExpandItem(BrowserWindows::Item(pc, {image}));
        pc->ExpandItem(BrowserWindows::Item(pc, {image, "DIR"}));
    }
    const std::string damaged = "not a storage image, only words";
    // The bytes B must still have afterwards. They are set only for the read-only and damaged
    // cases, the two where a file remains to compare.
    std::string held;
    switch (row.failure) {
    case Failure::ReadOnly:
        held = FileBytes(b);
        std::filesystem::permissions(b.GetString(), std::filesystem::perms(0444));
        break;
    case Failure::FolderInPlace:
        std::filesystem::remove(b.GetString());
        std::filesystem::create_directory(b.GetString());
        break;
    case Failure::Gone:
        std::filesystem::remove(b.GetString());
        break;
    case Failure::Damaged:
        ASSERT_TRUE(WriteWholeFile(b, damaged.data(), damaged.size()));
        held = damaged;
        break;
    }
    const std::vector<std::string> shown = RunOnB(w, row.operation);
    // Exactly one box: none would hide the failure and two would report it twice. The assertion
    // also guards the shown[0] below.
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    RecordProperty("shown", shown[0]);
    // The first line must match in full, for example "Failed to paste into " followed by B's path,
    // so extra words in the heading fail as well.
    EXPECT_EQ(shown[0].substr(0, shown[0].find('\n')), HeadingBefore(row.operation) + b.GetString()) << shown[0];
    EXPECT_FALSE(ReasonLine(shown[0]).empty()) << shown[0];
    switch (row.failure) {
    case Failure::ReadOnly:
    case Failure::Damaged:
        EXPECT_EQ(FileBytes(b), held);
        // Write permission returns only after the bytes are compared. A damaged file passes
        // through the same line, where it just sets the usual mode.
        std::filesystem::permissions(b.GetString(), std::filesystem::perms(0644));
        break;
    case Failure::FolderInPlace:
        EXPECT_TRUE(std::filesystem::is_directory(b.GetString()));
        // This remove throws if the folder isn't empty, so the test also fails when the operation
        // has put something inside it.
        std::filesystem::remove(b.GetString());
        break;
    case Failure::Gone:
        // The failed operation must not leave a new file at B's path.
        EXPECT_FALSE(std::filesystem::exists(b.GetString()));
        break;
    }
}

// Each row becomes a test of its own with its own window and images, so no failure carries over to
// the next row.
INSTANTIATE_TEST_SUITE_P(StorageFailures, StorageFailureTable, ::testing::ValuesIn(kRows));

} // namespace storage_failure_table_test
