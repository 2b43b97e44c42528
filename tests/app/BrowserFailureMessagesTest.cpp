// Every storage operation of the PC browser that fails says what went wrong, once: after the
// operation's own questions exactly one box follows, and it is more than the bare "Application
// ERROR." that says no cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/browser/BrowserRules.h"
#include "app/browser/ConnectedBrowserRules.h"
#include "app/shell/NameDialogs.h"
#include "common/Messages.h"
#include "data/gen7/FlsImageFiles.h"
#include "tests/app/BrowserTestWindows.h"

namespace browser_failure_messages_test {

namespace {
// The storage tests run every value through `RunOn`. `MainImageFailureSaysItOnce` takes the same
// type but tells apart only Paste and Drop; whatever else it is given runs its delete branch.
enum class Operation { Paste, Drop, Delete, Optimize, TransferAll };

struct Case {
    const char* what;
    Operation operation;
};

// In the two tests where B cannot be written, all rows run in this order on one set of windows.
// That works because a failed operation leaves B as it was: the delete row still finds c.txt after
// the paste and the drop have failed.
const Case kCases[] = {
    {"paste a file", Operation::Paste},
    {"drop a file", Operation::Drop},
    {"delete a file", Operation::Delete},
    {"optimise the image", Operation::Optimize},
    {"transfer all", Operation::TransferAll},
};

// Runs the operation with B (or B's file c.txt) as its target, answering its questions with Yes;
// returns the boxes shown after the questions.
std::vector<std::string> RunOn(BrowserWindows& w, const CString& a, Operation operation)
{
    // The items are looked up afresh on each call, since an earlier operation may have rebuilt the
    // tree and replaced them. The caller must have opened both images and their DIR folders first,
    // as `OpenBoth` does.
    CDataComputerView* pc = w.Pc();
    QStandardItem* file = BrowserWindows::Item(pc, {"A", "DIR", "a.txt"});
    QStandardItem* bImage = BrowserWindows::Item(pc, {"B"});
    // The message texts pile up over the whole life of the windows, so the boxes of this run are
    // those from this index on. An operation whose question is also recorded there has to move the
    // index past it.
    std::size_t before = w.ui.MessageTexts().size();
    switch (operation) {
    case Operation::Paste:
        BrowserWindows::Click(pc, file);
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_COPY));
        BrowserWindows::Click(pc, bImage);
        // The expected box is queued before the command, because it can come up while the command
        // is still running. The same order holds in every branch below.
        w.ui.ExpectMessage();
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_PASTE));
        break;
    case Operation::Drop: {
        BrowserWindows::Click(pc, file);
        Drag(pc, file, {Global(pc, bImage)});
        // `Drag` leaves the button held over B, so nothing has been dropped yet. The drop comes
        // with the release, and the box must be expected by then.
        w.ui.ExpectMessage();
        BrowserWindows::SendMouse(pc, QEvent::MouseButtonRelease, Global(pc, bImage), Qt::LeftButton, Qt::NoButton);
        break;
    }
    case Operation::Delete:
        BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"B", "DIR", "c.txt"}));
        // The two expectations are used in order: Yes to the question, then the failure box. If 5
        // texts were recorded before, the question becomes text 5 and the failure text 6; `before`
        // moves to 6, so only the failure is returned.
        w.ui.ExpectMessage(IDYES);
        w.ui.ExpectMessage();
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_DELETE));
        ++before; // the question
        break;
    case Operation::Optimize:
        BrowserWindows::Click(pc, bImage);
        // This question is answered through the overwrite expectation and `before` is not moved
        // for it. The callers' count of one box relies on it leaving no entry among the message
        // texts.
        w.ui.ExpectOverwrite(OverwriteYes);
        w.ui.ExpectMessage();
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_BROWSER_OPTIMIZE));
        break;
    case Operation::TransferAll: {
        // A's storage file is loaded a second time as the calculator's image, so the transfer
        // needs no connection. The message carries this entry as its parameter and goes straight
        // to the view, with B selected as the target.
        ImageEntry* calculator =
            w.pcLink.m_pCalculatorRegistry->AddEntry(MEMORY_STORAGE, LoadKesmoFlsFile(a, nullptr), "CALC", nullptr, false);
        EXPECT_NE(calculator, nullptr);
        BrowserWindows::Click(pc, bImage);
        w.ui.ExpectMessage();
        ViewMessage message;
        message.message = WM_TRANSFER_ALL;
        message.wParam = TransferAllParameter(calculator);
        pc->OnViewMessage(message);
        break;
    }
    }
    // Pending work is run before the texts are read, so that a second box raised late is counted
    // too and breaks the callers' check for exactly one.
    BrowserWindows::Flush();
    std::vector<std::string> shown;
    for (std::size_t i = before; i < w.ui.MessageTexts().size(); ++i)
        shown.push_back(w.ui.MessageTexts()[i].str());
    // Ends this operation's expectations, so that a box that never came is reported here and does
    // not answer for the next operation. The recorded texts stay, which is why `before` is needed
    // at all.
    w.ui.VerifyAndClear();
    return shown;
}

// Reads in binary mode, so the comparison is byte for byte. A file that cannot be opened gives an
// empty string rather than an error.
std::string FileBytes(const CString& path)
{
    std::ifstream in(path.GetString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Call this while both image files are still good: the trees then hold their items, and what a
// test does to B's file afterwards is met only when an operation writes it. Each image is opened
// before its DIR is looked up.
CDataComputerView* OpenBoth(BrowserWindows& w)
{
    CDataComputerView* pc = w.Pc();
    pc->OnMemoryKind(MEMORY_STORAGE);
    for (const char* image : {"A", "B"}) {
        pc->ExpandItem(BrowserWindows::Item(pc, {image}));
        pc->ExpandItem(BrowserWindows::Item(pc, {image, "DIR"}));
    }
    return pc;
}
} // namespace

// B's image file can no longer be written (a folder stands in its place): each operation that
// writes B fails with one box that names the cause.
TEST(BrowserFailureMessages, AnImageFileThatCannotBeWrittenIsNamedOnce)
{
    CString a, b;
    BrowserWindows w([&](BrowserWindows& setup) {
        a = setup.Data("A.g1s");
        b = setup.Data("B.g1s");
        MakeStorageImage(setup.folder, a, {"a.txt", "b.txt"});
        MakeStorageImage(setup.folder, b, {"c.txt"});
        // The kind number is 2 for a list of storage images; the main-memory tests below pass 1.
        // The list is written in the setup step so that the browser finds both images when it
        // starts.
        ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 2, {a, b}));
    });
    OpenBoth(w);
    std::filesystem::remove(b.GetString());
    std::filesystem::create_directory(b.GetString());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> shown = RunOn(w, a, c.operation);
        // This must be an ASSERT: the next line reads `shown[0]`, which does not exist if no box
        // came up.
        ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
        // The whole text is compared, so only the bare sentence is refused; a box that adds a
        // cause to it passes.
        EXPECT_NE(shown[0], "Application ERROR.");
    }
    // `remove` deletes a folder only when it is empty and throws otherwise, so this line also
    // fails the test if an operation left something inside it.
    std::filesystem::remove(b.GetString());
}

// B's image file has no write bit (mode 0444), which makes it read-only even for root: each
// operation that writes B fails with one box that names the cause, and the file keeps its bytes.
TEST(BrowserFailureMessages, AReadOnlyImageFileIsNamedOnceAndKeptAsItWas)
{
    CString a, b;
    BrowserWindows w([&](BrowserWindows& setup) {
        a = setup.Data("A.g1s");
        b = setup.Data("B.g1s");
        MakeStorageImage(setup.folder, a, {"a.txt", "b.txt"});
        MakeStorageImage(setup.folder, b, {"c.txt"});
        ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 2, {a, b}));
    });
    OpenBoth(w);
    // Taken once before the first operation and compared after each one, so a change is reported
    // under the trace of the operation that made it.
    const std::string held = FileBytes(b);
    // For a process running as root the kernel does not enforce these bits. There the test passes
    // only if the program looks at the file's mode itself before writing.
    std::filesystem::permissions(b.GetString(), std::filesystem::perms(0444));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> shown = RunOn(w, a, c.operation);
        ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
        EXPECT_NE(shown[0], "Application ERROR.");
        EXPECT_NE(shown[0].find("B.g1s"), std::string::npos) << shown[0];
        EXPECT_EQ(FileBytes(b), held);
    }
    std::filesystem::permissions(b.GetString(), std::filesystem::perms(0644));
}

// B has room for about 1000 bytes more: the operations that add a file of 5000 bytes fail with one
// Memory Full box naming the file; the others succeed without a box.
TEST(BrowserFailureMessages, AFullImageIsNamedOnce)
{
    CString a, b;
    BrowserWindows w([&](BrowserWindows& setup) { MakeImageAAndFullImageB(setup, a, b); });
    OpenBoth(w);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Delete and Optimize take no room in B and are skipped here, not run. `RunOn` queues a
        // failure box for every operation, so it suits only those that are bound to fail.
        const bool adds = c.operation == Operation::Paste || c.operation == Operation::Drop ||
                          c.operation == Operation::TransferAll;
        if (!adds)
            continue;
        const std::vector<std::string> shown = RunOn(w, a, c.operation);
        ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
        // `rfind` with position 0 is a test for the beginning of the text. The end differs by
        // operation: one pasted file gives "DIR/a.txt", while the transfer of A's whole storage
        // names a count and the first item.
        EXPECT_EQ(shown[0].rfind("Memory Full Error\nNot taken, for want of room: ", 0), 0u) << shown[0];
    }
}

namespace {
// The first item below `parent` (at any depth) with that text.
QStandardItem* Below(QStandardItem* parent, const QString& text)
{
    // The search goes depth first: a match deep inside row 0 is found before one directly in row
    // 1. A null `parent` ends the loop at once and gives null, so the result of a failed lookup
    // can be passed in; callers check only the final result.
    for (int row = 0; parent && row < parent->rowCount(); ++row) {
        QStandardItem* child = parent->child(row);
        if (child->text() == text)
            return child;
        if (QStandardItem* found = Below(child, text))
            return found;
    }
    return nullptr;
}
} // namespace

namespace {
// The main memory: image Two's file can no longer be written. The operation into it fails with one
// box that names the cause, and Two's items stay what its file holds.
void MainImageFailureSaysItOnce(Operation operation)
{
    CString one, two;
    BrowserWindows w([&](BrowserWindows& setup) {
        one = setup.Data("One.g1r");
        two = setup.Data("Two.g1r");
        // The two programs have different names so that the checks at the end can tell a program
        // that wrongly arrived in Two from the one that was there.
        MakeMainImage(one, {"PONE"});
        MakeMainImage(two, {"PTWO"});
        ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 1, {one, two}));
    });
    CDataComputerView* pc = w.Pc();
    pc->OnMemoryKind(MEMORY_MAIN);
    for (const char* image : {"One", "Two"})
        pc->ExpandItem(BrowserWindows::Item(pc, {image}));
    std::filesystem::remove(two.GetString());
    // Two is already loaded and opened at this point, so reading it has succeeded and only the
    // write back to its path can fail.
    std::filesystem::create_directory(two.GetString());
    {
        QStandardItem* source = Below(BrowserWindows::Item(pc, {"One"}), "PONE");
        QStandardItem* target = BrowserWindows::Item(pc, {"Two"});
        ASSERT_NE(source, nullptr);
        std::size_t before = w.ui.MessageTexts().size();
        if (operation == Operation::Paste) {
            BrowserWindows::Click(pc, source);
            EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_COPY));
            BrowserWindows::Click(pc, target);
            w.ui.ExpectMessage();
            EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_PASTE));
        } else if (operation == Operation::Drop) {
            BrowserWindows::Click(pc, source);
            Drag(pc, source, {Global(pc, target)});
            w.ui.ExpectMessage();
            BrowserWindows::SendMouse(pc, QEvent::MouseButtonRelease, Global(pc, target), Qt::LeftButton, Qt::NoButton);
        } else {
            // Reached for every operation other than Paste and Drop. It needs two expectations,
            // the question and then the failure, and the index is moved past the question as in
            // `RunOn`.
            QStandardItem* item = Below(target, "PTWO");
            ASSERT_NE(item, nullptr);
            BrowserWindows::Click(pc, item);
            w.ui.ExpectMessage(IDYES);
            w.ui.ExpectMessage();
            EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_DELETE));
            ++before;
        }
        BrowserWindows::Flush();
        std::vector<std::string> shown;
        for (std::size_t i = before; i < w.ui.MessageTexts().size(); ++i)
            shown.push_back(w.ui.MessageTexts()[i].str());
        w.ui.VerifyAndClear();
        ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
        EXPECT_NE(shown[0], "Application ERROR.");
    }
    // A failure keeps what was there: Two's items, built afresh from its list, are what its file held.
    pc->FullRebuildKeepingState();
    // The rebuild replaces the tree's items, so `target` from the block above must not be used any
    // more and Two is looked up again.
    QStandardItem* image = BrowserWindows::Item(pc, {"Two"});
    ASSERT_NE(image, nullptr);
    pc->ExpandItem(image);
    // The first check matters for Paste and Drop, which must not leave PONE in Two's list; the
    // second matters for Delete, which must not have taken PTWO out of it.
    EXPECT_EQ(Below(image, "PONE"), nullptr);
    EXPECT_NE(Below(image, "PTWO"), nullptr);
    std::filesystem::remove(two.GetString());
}
} // namespace

namespace {
// The operations of the main-memory browser on image Two, and the ways its file (or, for Convert,
// the catalog file written) fails.
enum class MainOperation { Paste, Drop, Delete, NewItem, CsvLoad, Convert, Import };
// With a folder in its place the old file is gone, so a test can only check that the folder is
// still there. A read-only file keeps its contents, which can be compared byte for byte.
enum class FileFailure { FolderInItsPlace, ReadOnly };

struct MainRow {
    const char* what;
    MainOperation operation;
    FileFailure failure;
};

// Runs the operation, answering its questions to go on; returns the boxes shown after them.
std::vector<std::string> RunOnTwo(BrowserWindows& w, MainOperation operation, FileFailure failure)
{
    // Both images must be open in the tree. `failure` changes nothing about the operation itself;
    // it only tells the Convert branch which questions to expect.
    CDataComputerView* pc = w.Pc();
    QStandardItem* source = Below(BrowserWindows::Item(pc, {"One"}), "PONE");
    QStandardItem* two = BrowserWindows::Item(pc, {"Two"});
    EXPECT_NE(source, nullptr);
    // Counts the questions recorded among the message texts ahead of the failure box. It is 0 for
    // the operations that ask nothing there, 1 for Delete, and 1 or 2 for Convert.
    std::size_t questions = 0;
    const std::size_t before = w.ui.MessageTexts().size();
    switch (operation) {
    case MainOperation::Paste:
        BrowserWindows::Click(pc, source);
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_COPY));
        BrowserWindows::Click(pc, two);
        w.ui.ExpectMessage();
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_PASTE));
        break;
    case MainOperation::Drop:
        BrowserWindows::Click(pc, source);
        Drag(pc, source, {Global(pc, two)});
        w.ui.ExpectMessage();
        BrowserWindows::SendMouse(pc, QEvent::MouseButtonRelease, Global(pc, two), Qt::LeftButton, Qt::NoButton);
        break;
    case MainOperation::Delete:
        BrowserWindows::Click(pc, Below(two, "PTWO"));
        w.ui.ExpectMessage(IDYES);
        w.ui.ExpectMessage();
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_DELETE));
        questions = 1;
        break;
    case MainOperation::NewItem: {
        BrowserWindows::Click(pc, two);
        // The script must exist before the command and live until it returns, since the dialog is
        // answered while the command runs. The braces around the case keep it alive that long.
        CatalogWindows::DialogScript<CNewItemDlg> script({[](CNewItemDlg& dialog) {
            QTest::keyClicks(dialog.NameEdit(), "new1");
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        }});
        w.ui.ExpectMessage();
        pc->OnCommand(ID_ITEM_NEW);
        break;
    }
    case MainOperation::CsvLoad: {
        const CString csv = w.folder.File("in.csv");
        // The length 6 is three digits, each followed by a carriage return. The CSV file itself is
        // good, so the only thing left to fail is writing Two.
        EXPECT_TRUE(WriteWholeFile(csv, "1\r2\r3\r", 6));
        CsvOpenAnswer answer;
        answer.path = csv;
        answer.kind = 2;
        answer.entry = 0;
        BrowserWindows::Click(pc, two);
        w.ui.ExpectCsvOpen({answer});
        w.ui.ExpectMessage();
        pc->OnCommand(ID_CSV_LOAD);
        break;
    }
    case MainOperation::Import: {
        const CString file = w.folder.File("IN.g1m");
        // The file to import is a proper image with one program, so that the failure comes from
        // writing Two and not from reading the source.
        MakeMainImage(file, {"PIN"});
        BrowserWindows::Click(pc, two);
        w.dialogs.answers.push_back(file);
        w.ui.ExpectMessage();
        pc->OnCommand(ID_BROWSER_IMPORT);
        break;
    }
    case MainOperation::Convert: {
        BrowserWindows::Click(pc, two);
        CatalogWindows::DialogScript<CNameInputDlg> script({[](CNameInputDlg& dialog) {
            // The field is emptied first because typed keys would otherwise be added to a name
            // already in it. The result must be CONV, since the test has prepared CONV.CAT as the
            // file that cannot be written.
            dialog.NameEdit()->clear();
            QTest::keyClicks(dialog.NameEdit(), "CONV");
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        }});
        // Only in the read-only case does a catalog file of that name already exist, so only there
        // does the replace question come, and it comes before the one about the setup.
        if (failure == FileFailure::ReadOnly) {
            w.ui.ExpectMessage(IDYES);  // replace the catalog file
            ++questions;
        }
        w.ui.ExpectMessage(IDOK);  // the setup left out
        ++questions;
        w.ui.ExpectMessage();
        pc->OnCommand(ID_BROWSER_CONVERT_GEN5);
        break;
    }
    }
    BrowserWindows::Flush();
    std::vector<std::string> shown;
    // For Convert onto a read-only catalog with no earlier texts, `before` is 0 and `questions` is
    // 2, so texts 0 and 1 are skipped and text 2 is returned. If the failure box is missing, the
    // result is empty and the caller's count fails.
    for (std::size_t i = before + questions; i < w.ui.MessageTexts().size(); ++i)
        shown.push_back(w.ui.MessageTexts()[i].str());
    w.ui.VerifyAndClear();
    return shown;
}

// Seven operations, each with both failures. Unlike the rows of `kCases`, each row runs as a test
// of its own with new windows and new files, so the order does not matter.
const MainRow kMainRows[] = {
    {"paste, folder in place", MainOperation::Paste, FileFailure::FolderInItsPlace},
    {"paste, read-only", MainOperation::Paste, FileFailure::ReadOnly},
    {"drop, folder in place", MainOperation::Drop, FileFailure::FolderInItsPlace},
    {"drop, read-only", MainOperation::Drop, FileFailure::ReadOnly},
    {"delete, folder in place", MainOperation::Delete, FileFailure::FolderInItsPlace},
    {"delete, read-only", MainOperation::Delete, FileFailure::ReadOnly},
    {"new item, folder in place", MainOperation::NewItem, FileFailure::FolderInItsPlace},
    {"new item, read-only", MainOperation::NewItem, FileFailure::ReadOnly},
    {"CSV load, folder in place", MainOperation::CsvLoad, FileFailure::FolderInItsPlace},
    {"CSV load, read-only", MainOperation::CsvLoad, FileFailure::ReadOnly},
    {"import, folder in place", MainOperation::Import, FileFailure::FolderInItsPlace},
    {"import, read-only", MainOperation::Import, FileFailure::ReadOnly},
    {"convert, folder in place of the catalog", MainOperation::Convert, FileFailure::FolderInItsPlace},
    {"convert, read-only catalog", MainOperation::Convert, FileFailure::ReadOnly},
};
} // namespace

// Each operation of the main-memory browser, with the file it writes failing each way: one box
// after its questions, naming a cause, never the bare "Application ERROR."; the file keeps what it
// held.
class MainMemoryFailureTable : public ::testing::TestWithParam<MainRow> {};

TEST_P(MainMemoryFailureTable, NamesTheCause)
{
    const MainRow& row = GetParam();
    SCOPED_TRACE(row.what);
    CString one, two;
    BrowserWindows w([&](BrowserWindows& setup) {
        one = setup.Data("One.g1r");
        two = setup.Data("Two.g1r");
        MakeMainImage(one, {"PONE"});
        MakeMainImage(two, {"PTWO"});
        ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 1, {one, two}));
    });
    CDataComputerView* pc = w.Pc();
    pc->OnMemoryKind(MEMORY_MAIN);
    for (const char* image : {"One", "Two"})
        pc->ExpandItem(BrowserWindows::Item(pc, {image}));
    // Convert only reads Two and writes a catalog, so for that operation the catalog's path is
    // made to fail; the others write Two itself.
    const CString failing = row.operation == MainOperation::Convert ? w.Data("CONV.CAT") : two;
    // A file must exist to be read-only. Two already does, but the catalog has to be created
    // first, with three bytes that can be recognised afterwards.
    if (row.operation == MainOperation::Convert && row.failure == FileFailure::ReadOnly) {
        ASSERT_TRUE(WriteWholeFile(failing, "old", 3));
    }
    std::string held;
    if (row.failure == FileFailure::FolderInItsPlace) {
        // For Convert there is no catalog yet; `remove` then just returns false, and the folder is
        // created all the same.
        std::filesystem::remove(failing.GetString());
        std::filesystem::create_directory(failing.GetString());
    } else {
        held = FileBytes(failing);
        std::filesystem::permissions(failing.GetString(), std::filesystem::perms(0444));
    }
    const std::vector<std::string> shown = RunOnTwo(w, row.operation, row.failure);
    // EXPECT and not ASSERT, so that after a wrong number of boxes the checks on the file and the
    // cleanup below still run. The loop that follows copes with no text or several.
    EXPECT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    for (const std::string& text : shown)
        EXPECT_NE(text, "Application ERROR.");
    if (row.failure == FileFailure::ReadOnly) {
        EXPECT_EQ(FileBytes(failing), held);
        std::filesystem::permissions(failing.GetString(), std::filesystem::perms(0644));
    } else {
        EXPECT_TRUE(std::filesystem::is_directory(failing.GetString()));
        std::filesystem::remove(failing.GetString());
    }
}

// Each row becomes a test numbered by its position from 0, so the read-only CSV load is
// NamesTheCause/9. Inserting a row shifts the numbers after it; the trace text names the row in a
// failure.
INSTANTIATE_TEST_SUITE_P(BrowserFailureMessages, MainMemoryFailureTable, ::testing::ValuesIn(kMainRows));

namespace {
// A file File > Open is given that holds no image it can list.
struct OpenRow {
    const char* what;
    const char* name;
    // `OtherKind` is a valid image of the kind that the extension does not announce: a storage
    // image under .g1r, a main image under .g1s.
    enum { Missing, Empty, Garbage, Folder, OtherKind } content;
};

// The image extensions get all five contents and the catalog three. A row with `OtherKind` and a
// .CAT name would be given a storage image, because the test only asks whether the name ends in
// .g1s.
const OpenRow kOpenRows[] = {
    {"a missing main image", "Gone.g1r", OpenRow::Missing},
    {"an empty main image", "Empty.g1r", OpenRow::Empty},
    {"a damaged main image", "Damaged.g1r", OpenRow::Garbage},
    {"a folder named as a main image", "Folder.g1r", OpenRow::Folder},
    {"a storage image named as a main image", "Storage.g1r", OpenRow::OtherKind},
    {"a missing storage image", "Gone.g1s", OpenRow::Missing},
    {"an empty storage image", "Empty.g1s", OpenRow::Empty},
    {"a damaged storage image", "Damaged.g1s", OpenRow::Garbage},
    {"a folder named as a storage image", "Folder.g1s", OpenRow::Folder},
    {"a main image named as a storage image", "Main.g1s", OpenRow::OtherKind},
    {"a missing catalog", "Gone.CAT", OpenRow::Missing},
    {"an empty catalog", "Empty.CAT", OpenRow::Empty},
    {"a damaged catalog", "Damaged.CAT", OpenRow::Garbage},
};
} // namespace

// File > Open of a file that holds no image or catalog it can show: one box naming the file's
// cause, never the bare "Application ERROR."; the file stays as it was.
class OpenFailureTable : public ::testing::TestWithParam<OpenRow> {};

TEST_P(OpenFailureTable, NamesTheCause)
{
    const OpenRow& row = GetParam();
    SCOPED_TRACE(row.what);
    BrowserWindows w;
    const CString path = w.folder.File(row.name);
    const std::string name = row.name;
    // The size check keeps the subtraction from wrapping around for short names. "Main.g1s" has 8
    // characters, so the part from 4 on is ".g1s" and the result is true; the comparison is
    // case-sensitive.
    const bool storage = name.size() > 4 && name.substr(name.size() - 4) == ".g1s";
    switch (row.content) {
    case OpenRow::Missing: break;
    case OpenRow::Empty: ASSERT_TRUE(WriteWholeFile(path, "", 0)); break;
    // 31 is the exact length of the words, without the terminating null.
    case OpenRow::Garbage: ASSERT_TRUE(WriteWholeFile(path, "not an image at all, only words", 31)); break;
    case OpenRow::Folder: ASSERT_TRUE(std::filesystem::create_directory(path.GetString())); break;
    case OpenRow::OtherKind:
        if (storage)
            MakeMainImage(path, {"PROG"});
        else
            MakeStorageImage(w.folder, path, {"a.txt"});
        break;
    }
    // A missing file and a folder have no bytes to read, so they get an empty string here and are
    // left out of the comparison at the end.
    const std::string held = row.content == OpenRow::Missing || row.content == OpenRow::Folder ? "" : FileBytes(path);
    const std::size_t before = w.ui.MessageTexts().size();
    // The file dialog takes its answer from this list, so the path must be there before File >
    // Open is run.
    w.dialogs.answers.push_back(path);
    w.ui.ExpectMessage();
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_OPEN));
    BrowserWindows::Flush();
    w.ui.VerifyAndClear();
    std::vector<std::string> shown;
    for (std::size_t i = before; i < w.ui.MessageTexts().size(); ++i)
        shown.push_back(w.ui.MessageTexts()[i].str());
    EXPECT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    for (const std::string& text : shown)
        EXPECT_NE(text, "Application ERROR.");
    if (row.content != OpenRow::Missing && row.content != OpenRow::Folder) {
        EXPECT_EQ(FileBytes(path), held);
    }
}

INSTANTIATE_TEST_SUITE_P(BrowserFailureMessages, OpenFailureTable, ::testing::ValuesIn(kOpenRows));

// Paste, Drop and Delete are separate tests because each run destroys Two's file and needs windows
// and images of its own.
TEST(BrowserFailureMessages, APasteIntoAMainImageFileThatCannotBeWrittenSaysSoOnce)
{
    MainImageFailureSaysItOnce(Operation::Paste);
}

TEST(BrowserFailureMessages, ADropIntoAMainImageFileThatCannotBeWrittenSaysSoOnce)
{
    MainImageFailureSaysItOnce(Operation::Drop);
}

TEST(BrowserFailureMessages, ADeleteInAMainImageFileThatCannotBeWrittenSaysSoOnce)
{
    MainImageFailureSaysItOnce(Operation::Delete);
}

// A paste into a main image that has no room for the program: one Memory Full box, naming the
// program not taken; the image keeps its items.
TEST(BrowserFailureMessages, AFullMainImageNamesTheItemNotTakenOnce)
{
    BrowserWindows w([](BrowserWindows& setup) {
        // One program of 40000 bytes fits in a main image, as the successful saves below show, but
        // a second one beside it does not. Both images hold one, so Two has no room for the
        // program from One.
        const Bytes big(40000, 0x41);
        for (const char* name : {"One", "Two"}) {
            const CString path = setup.Data((std::string(name) + ".g1r").c_str());
            auto* list = new CObListEx;
            ASSERT_EQ(list->SetMcsFileName(path), 1);
            // The second letter picks the name: 'n' in "One" gives BIGONE, 'w' in "Two" gives
            // BIGTWO. With different names the paste has to add a program and cannot replace the
            // one in Two.
            ASSERT_NE(Gen7ObjectOf(list, 1, "system", name[1] == 'n' ? "BIGONE" : "BIGTWO", "PROGRAM", big), nullptr);
            ASSERT_EQ(SaveKesmoMcsFile(path, list), 1);
            // The list belongs to this setup code and is needed only until the file is saved; the
            // browser loads its own from the file.
            DestroyKesObjList(list);
        }
        ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 1, {setup.Data("One.g1r"), setup.Data("Two.g1r")}));
    });
    CDataComputerView* pc = w.Pc();
    pc->OnMemoryKind(MEMORY_MAIN);
    for (const char* image : {"One", "Two"})
        pc->ExpandItem(BrowserWindows::Item(pc, {image}));
    QStandardItem* source = Below(BrowserWindows::Item(pc, {"One"}), "BIGONE");
    ASSERT_NE(source, nullptr);
    BrowserWindows::Click(pc, source);
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_COPY));
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Two"}));
    // Taken by the image's path just before the paste and compared with the same call afterwards,
    // to show that the refused program left Two's items unchanged.
    const std::vector<std::string> held = ImageItemNames(w.Data("Two.g1r"), MEMORY_MAIN);
    const std::size_t before = w.ui.MessageTexts().size();
    w.ui.ExpectMessage();
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_EDIT_PASTE));
    BrowserWindows::Flush();
    w.ui.VerifyAndClear();
    // The count is checked before `back()` is read, so the text compared next is the box from this
    // paste and not an earlier one.
    ASSERT_EQ(w.ui.MessageTexts().size(), before + 1);
    EXPECT_EQ(w.ui.MessageTexts().back().str(), "Memory Full Error\nNot taken, for want of room: Program/BIGONE");
    EXPECT_EQ(ImageItemNames(w.Data("Two.g1r"), MEMORY_MAIN), held);
}

// A drop that ends where nothing can take it, or with no item dragged, is refused in both
// browsers with one box that says why, never the bare "Application ERROR.".
TEST(BrowserFailureMessages, ADropWithNothingToDropSaysWhy)
{
    BrowserWindows w;
    // Both pointers are cast to the base class because a braced list in a range `for` needs
    // elements of a single type.
    for (CBrowserView* view : {static_cast<CBrowserView*>(w.Pc()), static_cast<CBrowserView*>(w.Calc())}) {
        ASSERT_TRUE(view);
        const std::size_t before = w.ui.MessageTexts().size();
        w.ui.ExpectMessage();
        // Called directly with no drag under way, so there is no item and no target. It must
        // return false as well as show the box.
        EXPECT_FALSE(view->DropHere());
        BrowserWindows::Flush();
        ASSERT_EQ(w.ui.MessageTexts().size(), before + 1);
        EXPECT_EQ(w.ui.MessageTexts().back().str(), kNothingToDropText);
        // Cleared inside the loop, so that a box missing in the first browser cannot be made up
        // for by one in the second.
        w.ui.VerifyAndClear();
    }
}

}  // namespace browser_failure_messages_test
