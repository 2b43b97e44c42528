// The PC-side browser's item commands in the started program, on real image files in the scratch
// data folder, driven with mouse and key events and answered through the test seams.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>
#include <cstddef>
#include <filesystem>

#include "app/browser/ItemCommandRules.h"
#include "app/shell/NameDialogs.h"
#include "app/text/TextDoc.h"
#include "app/text/TextView.h"
#include "calcsys/memory/McsAccHw517.h"
#include "data/CatalogFiles.h"
#include "tests/app/BrowserTestWindows.h"

namespace browser_item_commands_test {

namespace {
using Names = std::vector<std::string>;

bool Exists(const CString& path)
{
    return std::filesystem::exists(path.GetString());
}

bool Holds(const CString& path, const std::string& name, int kind = MEMORY_MAIN)
{
    for (const std::string& item : ImageItemNames(path, kind))
        if (item == name || (item.size() > name.size() && item.substr(item.size() - name.size() - 1) == ":" + name))
            return true;
    return false;
}

QStandardItem* Find(CBrowserView* view, QStandardItem* item, const char* text)
{
    return BrowserWindows::FindBelow(view, item, text);
}

// A new empty main-memory image file.
void MakeEmptyMainImage(const CString& path)
{
    CObList* list = NewKesmoMcsFile(path);
    ASSERT_NE(list, nullptr);
    DestroyKesObjList(list);
}

bool Enabled(CBrowserView* view, unsigned id)
{
    CCmdUI state;
    state.id = id;
    return view->OnUpdateCommand(state) && state.enabled;
}

std::function<void(CNameInputDlg&)> TypeName(const char* text)
{
    return [text](CNameInputDlg& dialog) {
        dialog.NameEdit()->clear();
        QTest::keyClicks(dialog.NameEdit(), text);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    };
}

CTextDoc* OnlyTextDoc(BrowserWindows& w)
{
    const auto& documents = w.pcLink.m_pTextTemplate->Documents();
    return documents.size() == 1 ? dynamic_cast<CTextDoc*>(documents.front()) : nullptr;
}

CsvOpenAnswer CsvList(const CString& path)
{
    CsvOpenAnswer answer;
    answer.path = path;
    answer.kind = 2;
    answer.entry = 0;
    return answer;
}

// What the main window's status bar says now.
std::string StatusMessage(BrowserWindows& w)
{
    return w.MainFrame()->statusBar()->currentMessage().toStdString();
}
} // namespace

TEST(BrowserItems, AProgramOpensInATextWindowSavesIntoItsImageAndDeleteWaitsForIt)
{
    BrowserWindows w([](BrowserWindows& b) { MakeMainImage(b.Data("Default.g1r"), {"NAME", "OTHER"}); });
    CDataComputerView* pc = w.Pc();
    const CString image = w.Data("Default.g1r");
    QStandardItem* name = Find(pc, BrowserWindows::Item(pc, {"Default"}), "NAME");
    ASSERT_NE(name, nullptr);

    QTest::mouseDClick(pc->viewport(), Qt::LeftButton, Qt::NoModifier, BrowserWindows::On(pc, name));
    BrowserWindows::Flush();
    CTextDoc* document = OnlyTextDoc(w);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetTitle().str(), "Default.g1r(NAME)");
    // A second double click brings the same window forward.
    QTest::mouseDClick(pc->viewport(), Qt::LeftButton, Qt::NoModifier, BrowserWindows::On(pc, name));
    BrowserWindows::Flush();
    EXPECT_EQ(w.pcLink.m_pTextTemplate->Documents().size(), 1u);

    // The edit goes into Default.g1r on disk.
    CTextView* view = document->GetTextView();
    ASSERT_NE(view, nullptr);
    document->ActivateItem();
    BrowserWindows::Flush();
    QTest::keyClicks(view, "Z*");
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_FALSE(document->IsModified());
    // The image file is saved: the PC browser's window shows no unsaved mark.
    BrowserWindows::Flush();
    EXPECT_EQ(pc->FrameWidget()->windowTitle().toStdString(), "Computer");
    CObList* reread = LoadKesmoMcsFile(image, nullptr);
    ASSERT_NE(reread, nullptr);
    bool edited = false;
    for (POSITION pos = reread->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(reread->GetNext(pos));
        for (int i = 0; i < object->GetItemCount(); ++i) {
            if (object->GetItemName(i) != "NAME")
                continue;
            int length = 0;
            int mustFree = 0;
            BYTE* record = object->GetRecord(object->GetRecordIndex(i, 0), length, &mustFree);
            const std::string bytes(reinterpret_cast<const char*>(record), record ? std::size_t(length) : 0);
            if (record && mustFree)
                CKesmoObject::FreeBuffer(record);
            edited = edited || bytes.find("Z\xA9") != std::string::npos;
        }
    }
    DestroyKesObjList(reread);
    EXPECT_TRUE(edited);

    // Delete waits while a window of the image is open.
    BrowserWindows::Click(pc, name);
    EXPECT_FALSE(Enabled(pc, ID_EDIT_DELETE));

    document->OnCloseDocument();
    BrowserWindows::Flush();
    name = Find(pc, BrowserWindows::Item(pc, {"Default"}), "OTHER");
    ASSERT_NE(name, nullptr);
    BrowserWindows::Click(pc, name);
    EXPECT_TRUE(Enabled(pc, ID_EDIT_DELETE));
    // No keeps the item; Yes deletes it from the file.
    w.ui.ExpectMessage(IDNO);
    pc->OnCommand(ID_EDIT_DELETE);
    EXPECT_EQ(w.ui.MessageTexts().back().str(), "Delete selected item(s)? Are you sure?");
    EXPECT_TRUE(Holds(image, "OTHER"));
    w.ui.ExpectMessage(IDYES);
    pc->OnCommand(ID_EDIT_DELETE);
    EXPECT_FALSE(Holds(image, "OTHER"));
    EXPECT_TRUE(Holds(image, "NAME"));

    // A whole image goes with its file.
    const CString two = w.Data("Two.g1r");
    MakeMainImage(two, {"P"});
    w.dialogs.answers.push_back(two);
    pc->OnCommand(ID_BROWSER_INSERT_IMAGE);
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Two"}));
    w.ui.ExpectMessage(IDYES);
    pc->OnCommand(ID_EDIT_DELETE);
    EXPECT_FALSE(Exists(two));
    EXPECT_EQ(BrowserWindows::Children(pc), (Names{"Default"}));
}

TEST(BrowserItems, NewProgramNamesAreUpperCasedAndCheckedUntilAccepted)
{
    BrowserWindows w;
    CDataComputerView* pc = w.Pc();
    const CString image = w.Data("Default.g1r");
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    ASSERT_TRUE(Enabled(pc, ID_ITEM_NEW));
    {
        CatalogWindows::DialogScript<CNewItemDlg> script({
            [&w](CNewItemDlg& dialog) {
                // Nine characters put in are refused by the dialog, which stays open.
                dialog.NameEdit()->setText("abcdefghi");
                w.ui.ExpectMessage();
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
                EXPECT_TRUE(dialog.isVisible());
                dialog.NameEdit()->setText("a b");
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            },
            [](CNewItemDlg& dialog) {
                dialog.NameEdit()->clear();
                QTest::keyClicks(dialog.NameEdit(), "new1");
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            },
        });
        w.ui.ExpectMessage();
        pc->OnCommand(ID_ITEM_NEW);
    }
    EXPECT_EQ(w.ui.MessageTexts().back().str(), "'A B'\nThis item name is invalid.");
    EXPECT_TRUE(Holds(image, "NEW1"));
    EXPECT_NE(Find(pc, BrowserWindows::Item(pc, {"Default"}), "NEW1"), nullptr);
    // In storage memory there is no New.
    pc->OnMemoryKind(MEMORY_STORAGE);
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    EXPECT_FALSE(Enabled(pc, ID_ITEM_NEW));
}

TEST(BrowserItems, ExportAndImportOfMainMemoryFiles)
{
    BrowserWindows w([](BrowserWindows& b) { MakeMainImage(b.Data("Default.g1r"), {"PROG"}); });
    CDataComputerView* pc = w.Pc();
    const CString out = w.folder.File("out/");
    std::filesystem::create_directory(out.GetString());

    // One program to a .g1m: the file name goes upper case, a name the calculator would not take is
    // asked again.
    BrowserWindows::Click(pc, Find(pc, BrowserWindows::Item(pc, {"Default"}), "PROG"));
    w.dialogs.answers.push_back(out + "much too long.g1m");
    w.dialogs.answers.push_back(out + "prog.g1m");
    w.ui.ExpectMessage();
    pc->OnCommand(ID_BROWSER_EXPORT);
    EXPECT_EQ(w.ui.MessageTexts().back().str(), "'MUCH TOO LONG.G1M'\nThis file name is invalid.");
    ASSERT_TRUE(Exists(out + "PROG.G1M"));
    EXPECT_FALSE(Exists(out + "prog.g1m"));

    // Into a second image, by the path as chosen.
    const CString other = w.Data("Other.g1r");
    CDataComputerView* view = pc;
    CatalogWindows::DialogScript<CNameInputDlg> script({TypeName("Other")});
    view->OnCommand(ID_BROWSER_ADD_IMAGE);
    ASSERT_TRUE(Exists(other));
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Other"}));
    w.dialogs.answers.push_back(out + "PROG.G1M");
    pc->OnCommand(ID_BROWSER_IMPORT);
    EXPECT_TRUE(Holds(other, "PROG"));
    EXPECT_EQ(w.dialogs.requests.back().title.str(), "Insert G1M File");

    // An image without objects asks to delete the file: OK deletes it, Cancel keeps it; neither is
    // a failure.
    ASSERT_NE(w.PcRegistry().AddEntry(MEMORY_MAIN, new CObListEx, "Empty", w.Data("Empty.g1r"), false), nullptr);
    pc->PlainRebuild();
    for (int answer : {IDCANCEL, IDOK}) {
        ASSERT_TRUE(WriteWholeFile(out + "EMPTY.G1M", "x", 1));
        BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Empty"}));
        w.dialogs.answers.push_back(out + "EMPTY.G1M");
        w.ui.ExpectMessage(answer);
        const std::size_t shown = w.ui.MessageTexts().size();
        pc->OnCommand(ID_BROWSER_EXPORT);
        EXPECT_EQ(w.ui.MessageTexts().size(), shown + 1);
        EXPECT_EQ(w.ui.MessageTexts().back().str(), (out + "EMPTY.G1M").str() + " has no object. Delete this file ?");
        EXPECT_EQ(Exists(out + "EMPTY.G1M"), answer == IDCANCEL);
    }
}

// Files of one storage import that the image does not take are named with why, beside those it took:
// a file larger than the free space and one that is gone when its turn comes.
TEST(BrowserItems, StorageImportNamesEveryFileNotTaken)
{
    BrowserWindows w([](BrowserWindows& b) { MakeStorageImage(b.folder, b.Data("Default.g1s"), {"c.txt"}, 40, 1000); });
    CDataComputerView* pc = w.Pc();
    pc->OnMemoryKind(MEMORY_STORAGE);
    const CString image = w.Data("Default.g1s");
    const CString one = w.folder.File("ONE.TXT"), big = w.folder.File("BIG.TXT"), two = w.folder.File("TWO.TXT");
    const CString gone = w.folder.File("GONE.TXT");
    ASSERT_TRUE(WriteWholeFile(one, "12345", 5));
    ASSERT_TRUE(WriteWholeFile(two, "67890", 5));
    const std::string bigBytes(20000, 'b');
    ASSERT_TRUE(WriteWholeFile(big, bigBytes.data(), bigBytes.size()));

    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    w.ui.ExpectFileDialog({one, big, gone, two});
    w.ui.ExpectMessage();
    const std::size_t shown = w.ui.MessageTexts().size();
    pc->OnCommand(ID_BROWSER_IMPORT);
    ASSERT_EQ(w.ui.MessageTexts().size(), shown + 1);
    EXPECT_EQ(w.ui.MessageTexts().back().str(),
              "Failed to import into " + image.str() +
                  "\n'BIG.TXT': it does not fit into the storage image's free space"
                  "\n'GONE.TXT': the file could not be read");
    EXPECT_EQ(w.ui.Prompts().back().style & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(Holds(image, "ONE.txt", MEMORY_STORAGE));
    EXPECT_TRUE(Holds(image, "TWO.txt", MEMORY_STORAGE));
    EXPECT_FALSE(Holds(image, "BIG.txt", MEMORY_STORAGE));
    EXPECT_NE(Find(pc, BrowserWindows::Item(pc, {"Default"}), "TWO.txt"), nullptr);

    // One file alone that is not taken says why too, not a bare "Application ERROR.".
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    w.ui.ExpectFileDialog({gone});
    w.ui.ExpectMessage();
    pc->OnCommand(ID_BROWSER_IMPORT);
    ASSERT_EQ(w.ui.MessageTexts().size(), shown + 2);
    EXPECT_EQ(w.ui.MessageTexts().back().str(),
              "Failed to import into " + image.str() + "\n'GONE.TXT': the file could not be read");
}

// A storage image imported into main memory: its files cannot go there, and the user is told that
// nothing was imported.
TEST(BrowserItems, StorageImageImportedIntoMainMemorySaysNothingWasTaken)
{
    BrowserWindows w([](BrowserWindows& b) { MakeMainImage(b.Data("Default.g1r"), {"PROG"}); });
    CDataComputerView* pc = w.Pc();
    const CString storage = w.folder.File("FILES.g1s");
    MakeStorageImage(w.folder, storage, {"c.txt"});
    const CString image = w.Data("Default.g1r");
    const std::vector<std::string> before = ImageItemNames(image, MEMORY_MAIN);
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    w.dialogs.answers.push_back(storage);
    w.ui.ExpectMessage();
    const std::size_t shown = w.ui.MessageTexts().size();
    pc->OnCommand(ID_BROWSER_IMPORT);
    ASSERT_EQ(w.ui.MessageTexts().size(), shown + 1);
    EXPECT_EQ(w.ui.MessageTexts().back().str(),
              "'FILES.g1s'\nIts storage files cannot go into main memory: nothing was imported.");
    EXPECT_EQ(ImageItemNames(image, MEMORY_MAIN), before);
}

TEST(BrowserItems, StorageFoldersImportExportAndOptimization)
{
    BrowserWindows w;
    CDataComputerView* pc = w.Pc();
    pc->OnMemoryKind(MEMORY_STORAGE);
    const CString image = w.Data("Default.g1s");
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    ASSERT_TRUE(Enabled(pc, ID_BROWSER_NEW_FOLDER));
    {
        // "dir" becomes DIR; the same name again is in use.
        CatalogWindows::DialogScript<CNameInputDlg> script({TypeName("dir")});
        pc->OnCommand(ID_BROWSER_NEW_FOLDER);
    }
    ASSERT_TRUE(Holds(image, "DIR", MEMORY_STORAGE));
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    {
        CatalogWindows::DialogScript<CNameInputDlg> script({TypeName("DIR"), [](CNameInputDlg& dialog) { dialog.reject(); }});
        w.ui.ExpectMessage();
        pc->OnCommand(ID_BROWSER_NEW_FOLDER);
        EXPECT_EQ(w.ui.MessageTexts().back().str(),
                  "A folder with the name you specified already exists.\nSpecify a different foldername.");
    }

    // One lower-case name refuses them all.
    const CString one = w.folder.File("ONE.TXT"), two = w.folder.File("TWO.TXT"), low = w.folder.File("low.txt");
    for (const CString& path : {one, two, low})
        ASSERT_TRUE(WriteWholeFile(path, "12345", 5));
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    w.ui.ExpectFileDialog({one, low});
    w.ui.ExpectMessage();
    pc->OnCommand(ID_BROWSER_IMPORT);
    EXPECT_EQ(w.ui.MessageTexts().back().str(), "'low.txt'\nThis file name is invalid.");
    EXPECT_TRUE(ImageItemNames(image, MEMORY_STORAGE) == Names{"DIR"});
    EXPECT_TRUE(w.ui.FileRequests().back().multiple);
    EXPECT_EQ(w.ui.FileRequests().back().defaultExtension.str(), "g1m");
    // Into the folder DIR.
    QStandardItem* dir = Find(pc, BrowserWindows::Item(pc, {"Default"}), "DIR");
    ASSERT_NE(dir, nullptr);
    BrowserWindows::Click(pc, dir);
    w.ui.ExpectFileDialog({one, two});
    pc->OnCommand(ID_BROWSER_IMPORT);
    EXPECT_EQ(ImageItemNames(image, MEMORY_STORAGE), (Names{"DIR:ONE.txt", "DIR:TWO.txt"}));
    EXPECT_NE(Find(pc, BrowserWindows::Item(pc, {"Default"}), "TWO.txt"), nullptr);

    // The whole image exported into a PC folder: one folder per storage folder.
    const CString out = w.folder.File("exported/");
    std::filesystem::create_directory(out.GetString());
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    w.ui.ExpectFolder({out});
    pc->OnCommand(ID_BROWSER_EXPORT);
    EXPECT_TRUE(Exists(out + "DIR/ONE.txt"));
    EXPECT_TRUE(Exists(out + "DIR/TWO.txt"));

    // Optimization asks once for the image.
    ASSERT_TRUE(Enabled(pc, ID_BROWSER_OPTIMIZE));
    w.ui.ExpectOverwrite(OverwriteYes);
    w.ui.ExpectMessage();
    pc->OnCommand(ID_BROWSER_OPTIMIZE);
    EXPECT_EQ(w.ui.MessageTexts().back().str(), "   Optimization\n    Complete!");
    EXPECT_EQ(w.ui.Prompts().back().style & MB_ICONMASK, unsigned(MB_ICONINFORMATION));
    EXPECT_EQ(w.ui.Prompts()[w.ui.Prompts().size() - 2].text.str(), "Default.g1s\nWould you like to start the Optimization?");
    EXPECT_TRUE(Holds(image, "ONE.txt", MEMORY_STORAGE));

    // Two images: Yes to all asks once and optimises both.
    const CString second = w.Data("Second.g1s");
    MakeStorageImage(w.folder, second, {});
    w.dialogs.answers.push_back(second);
    pc->OnCommand(ID_BROWSER_INSERT_IMAGE);
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Second"}), Qt::ControlModifier);
    ASSERT_EQ(BrowserWindows::Selected(pc), "Default Second");
    const std::size_t prompts = w.ui.Prompts().size();
    w.ui.ExpectOverwrite(OverwriteYesToAll);
    w.ui.ExpectMessage();
    pc->OnCommand(ID_BROWSER_OPTIMIZE);
    ASSERT_EQ(w.ui.Prompts().size(), prompts + 2);
    EXPECT_TRUE(w.ui.Prompts()[prompts].allowAll);
    EXPECT_EQ(w.ui.MessageTexts().back().str(), "   Optimization\n    Complete!");
    // On the PC, No ends the walk: the second image is not asked about and nothing completes.
    ASSERT_EQ(BrowserWindows::Selected(pc), "Default Second");
    const std::size_t afterYes = w.ui.Prompts().size();
    w.ui.ExpectOverwrite(OverwriteNo);
    pc->OnCommand(ID_BROWSER_OPTIMIZE);
    EXPECT_EQ(w.ui.Prompts().size(), afterYes + 1);
    // Yes for the first image, No for the second: the first is optimised, but No is the last
    // answer, so no completion message shows.
    const std::size_t messages = w.ui.MessageTexts().size();
    w.ui.ExpectOverwrite(OverwriteYes);
    w.ui.ExpectOverwrite(OverwriteNo);
    pc->OnCommand(ID_BROWSER_OPTIMIZE);
    EXPECT_EQ(w.ui.Prompts().size(), afterYes + 3);
    EXPECT_EQ(w.ui.MessageTexts().size(), messages);

    // Deleting a file takes it out of the image file.
    BrowserWindows::Click(pc, Find(pc, BrowserWindows::Item(pc, {"Default"}), "ONE.txt"));
    w.ui.ExpectMessage(IDYES);
    pc->OnCommand(ID_EDIT_DELETE);
    EXPECT_EQ(ImageItemNames(image, MEMORY_STORAGE), (Names{"DIR:TWO.txt"}));
    w.ui.VerifyCsv();
}

TEST(BrowserItems, CsvLoadWithAnImageOrItsItemSelectedLoadsIntoThatImage)
{
    BrowserWindows w([](BrowserWindows& b) { MakeMainImage(b.Data("Default.g1r"), {"PROG"}); });
    CDataComputerView* pc = w.Pc();
    const CString image = w.Data("Default.g1r");
    const CString csv = w.folder.File("in.csv");
    ASSERT_TRUE(WriteWholeFile(csv, "1\r2\r3\r", 6));
    const Names before = ImageItemNames(image, MEMORY_MAIN);
    // An item of the image selected, by a click as the user's.
    BrowserWindows::Click(pc, Find(pc, BrowserWindows::Item(pc, {"Default"}), "PROG"));
    w.ui.ExpectCsvOpen({CsvList(csv)});
    pc->OnCommand(ID_CSV_LOAD);
    const Names after = ImageItemNames(image, MEMORY_MAIN);
    EXPECT_GT(after.size(), before.size());
    EXPECT_TRUE(Holds(image, "PROG"));
    EXPECT_EQ(BrowserWindows::Children(pc), (Names{"Default"}));
    EXPECT_FALSE(Exists(w.Data("No Title 1.g1r")));
    EXPECT_EQ(StatusMessage(w), "Written to " + image.str());
    w.ui.VerifyCsv();
}

TEST(BrowserItems, CsvLoadMakesTheNextNoTitleImageAndSaveAsCsvWritesLists)
{
    BrowserWindows w([](BrowserWindows& b) {
        MakeMainImage(b.Data("Default.g1r"), {"PROG"});
        MakeEmptyMainImage(b.Data("No Title 1.g1r"));
        MakeEmptyMainImage(b.Data("No Title 2.g1r"));
    });
    CDataComputerView* pc = w.Pc();
    const CString csv = w.folder.File("in.csv");
    ASSERT_TRUE(WriteWholeFile(csv, "1\r2\r3\r", 6));
    w.ui.ExpectCsvOpen({CsvList(csv)});
    ASSERT_TRUE(Enabled(pc, ID_CSV_LOAD));
    pc->OnCommand(ID_CSV_LOAD);
    const CString made = w.Data("No Title 3.g1r");
    ASSERT_TRUE(Exists(made));
    EXPECT_EQ(StatusMessage(w), "Written to " + made.str());
    EXPECT_EQ(BrowserWindows::Children(pc), (Names{"Default", "No Title 3"}));
    EXPECT_FALSE(ImageItemNames(made, MEMORY_MAIN).empty());

    // The new image's list goes to a CSV file.
    const CString folder = w.folder.File("csv/");
    std::filesystem::create_directory(folder.GetString());
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"No Title 3"}));
    w.ui.ExpectFolder({folder});
    pc->OnCommand(ID_CSV_SAVE);
    EXPECT_FALSE(std::filesystem::is_empty(folder.GetString()));
    EXPECT_EQ(StatusMessage(w), "Written to " + folder.str());

    // A program has nothing for a CSV file.
    BrowserWindows::Click(pc, Find(pc, BrowserWindows::Item(pc, {"Default"}), "PROG"));
    w.ui.ExpectMessage();
    pc->OnCommand(ID_CSV_SAVE);
    EXPECT_EQ(w.ui.MessageTexts().back().str(),
              "CSV error\nAttempted to convert data other than List, List File, Matrix, or Spreadsheet.");

    // Neither has a whole image without lists, nor an empty one.
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    w.ui.ExpectMessage();
    pc->OnCommand(ID_CSV_SAVE);
    EXPECT_EQ(w.ui.MessageTexts().size(), 2u);
    w.dialogs.answers.push_back(w.Data("No Title 1.g1r"));
    pc->OnCommand(ID_BROWSER_INSERT_IMAGE);
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"No Title 1"}));
    w.ui.ExpectMessage();
    pc->OnCommand(ID_CSV_SAVE);
    ASSERT_EQ(w.ui.MessageTexts().size(), 3u);
    EXPECT_EQ(w.ui.MessageTexts().back().str(),
              "CSV error\nAttempted to convert data other than List, List File, Matrix, or Spreadsheet.");
    w.ui.VerifyCsv();
}

TEST(BrowserItems, ConvertingAnImageAsksBeforeReplacingAndRefusesNamesLeavingTheDataFolder)
{
    BrowserWindows w([](BrowserWindows& b) { MakeMainImage(b.Data("Default.g1r"), {"PROG"}); });
    CDataComputerView* pc = w.Pc();
    const CString target = w.Data("CONV.CAT");
    ASSERT_TRUE(WriteWholeFile(target, "old", 3));
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    ASSERT_TRUE(Enabled(pc, ID_BROWSER_CONVERT_GEN4));
    {
        // A name with '/' would write outside the data folder: refused and asked again; the
        // existing file: No goes back to the name, Yes writes it.
        CatalogWindows::DialogScript<CNameInputDlg> script({TypeName("../x"), TypeName("CONV"), TypeName("CONV")});
        w.ui.ExpectMessage();
        w.ui.ExpectMessage(IDNO);
        w.ui.ExpectMessage(IDYES);
        // The image's setup goes into no catalog: named, and the rest written on OK.
        w.ui.ExpectMessage(IDOK);
        pc->OnCommand(ID_BROWSER_CONVERT_GEN4);
    }
    const std::vector<CString> texts = w.ui.MessageTexts();
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[texts.size() - 4].str(), "File name is invalid.");
    EXPECT_EQ(texts[texts.size() - 2].str(), "'CONV.CAT' already exists.\nDo you want to replace it?");
    EXPECT_EQ(texts.back().str().rfind("Some items do not convert to ", 0), 0u) << texts.back().str();
    EXPECT_FALSE(Exists(w.folder.File("x.CAT")));
    EXPECT_EQ(StatusMessage(w), "Written to " + target.str());
    CObList* converted = LoadKesmoTextFile(target);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(GetObListGeneration(converted), 4);
    DestroyKesObjList(converted);
    // The catalog window of that generation opens it.
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_MODEL_GEN4));
    BrowserWindows::Flush();
    w.pcLink.OpenDocumentFile(target);
    BrowserWindows::Flush();
    EXPECT_EQ(w.pcLink.m_pCatalogTemplate->Documents().size(), 1u);
}

// A program made in the browser (Item > New) goes into the catalog of either generation.
TEST(BrowserItems, AProgramMadeWithItemNewConvertsIntoEitherCatalog)
{
    BrowserWindows w;
    CDataComputerView* pc = w.Pc();
    const CString target = w.Data("CONV.CAT");
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    {
        CatalogWindows::DialogScript<CNewItemDlg> script({[](CNewItemDlg& dialog) {
            QTest::keyClicks(dialog.NameEdit(), "new1");
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        }});
        pc->OnCommand(ID_ITEM_NEW);
    }
    BrowserWindows::Click(pc, Find(pc, BrowserWindows::Item(pc, {"Default"}), "NEW1"));
    for (unsigned command : {unsigned(ID_BROWSER_CONVERT_GEN5), unsigned(ID_BROWSER_CONVERT_GEN4)}) {
        SCOPED_TRACE(command);
        std::filesystem::remove(target.str());
        {
            CatalogWindows::DialogScript<CNameInputDlg> script({TypeName("CONV")});
            // The image's setup goes into no catalog: named, and the rest written on OK.
            w.ui.ExpectMessage(IDOK);
            pc->OnCommand(command);
        }
        w.ui.VerifyAndClear();
        EXPECT_NE(w.ui.MessageTexts().back().str().find("holds no such data: Setup."), std::string::npos)
            << w.ui.MessageTexts().back().str();
        EXPECT_EQ(StatusMessage(w), "Written to " + target.str());
        CObList* converted = LoadKesmoTextFile(target);
        ASSERT_NE(converted, nullptr);
        std::vector<std::string> programs;
        for (POSITION p = converted->GetHeadPosition(); p;) {
            auto* object = static_cast<CKesmoObject*>(converted->GetNext(p));
            if (object->GetGroupName() == "Program")
                for (int item = 0; item < object->GetItemCount(); ++item)
                    programs.push_back(object->GetItemName(item).str());
        }
        EXPECT_EQ(programs, (Names{"NEW1"}));
        DestroyKesObjList(converted);
    }
}

// An item the catalog holds nothing like (a picture) is named in a question before anything is
// written: Cancel writes nothing, OK writes the rest.
TEST(BrowserItems, AConversionNamesTheItemsItLeavesOutBeforeWriting)
{
    BrowserWindows w([](BrowserWindows& b) {
        auto* list = new CObListEx;
        ASSERT_EQ(list->SetMcsFileName(b.Data("Default.g1r")), 1);
        const Bytes program = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 0x0D, 'B', 0, 0, 0};
        ASSERT_NE(Gen7ObjectOf(list, 1, "system", "PROG", "PROGRAM", program), nullptr);
        ASSERT_NE(Gen7ObjectOf(list, 7, "main", "PICT1", "PICTURE", Bytes(2048, 0)), nullptr);
        ASSERT_EQ(SaveKesmoMcsFile(b.Data("Default.g1r"), list), 1);
        DestroyKesObjList(list);
    });
    CDataComputerView* pc = w.Pc();
    const CString target = w.Data("CONV.CAT");
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    for (unsigned command : {unsigned(ID_BROWSER_CONVERT_GEN4), unsigned(ID_BROWSER_CONVERT_GEN5)}) {
        SCOPED_TRACE(command);
        std::filesystem::remove(target.str());
        for (const int answer : {IDCANCEL, IDOK}) {
            {
                CatalogWindows::DialogScript<CNameInputDlg> script({TypeName("CONV")});
                w.ui.ExpectMessage(answer);
                pc->OnCommand(command);
            }
            w.ui.VerifyAndClear();
            ASSERT_FALSE(w.ui.MessageTexts().empty());
            const std::string question = w.ui.MessageTexts().back().str();
            EXPECT_EQ(question.rfind("Some items do not convert to the ", 0), 0u) << question;
            EXPECT_NE(question.find(" holds no such data: "), std::string::npos) << question;
            EXPECT_NE(question.find("Picture 'PICT1'"), std::string::npos) << question;
            EXPECT_EQ(question.find("PROG"), std::string::npos) << question;
            EXPECT_NE(question.find("Write the rest to 'CONV.CAT'?"), std::string::npos) << question;
            EXPECT_EQ(Exists(target), answer == IDOK);
        }
        EXPECT_EQ(StatusMessage(w), "Written to " + target.str());
        CObList* converted = LoadKesmoTextFile(target);
        ASSERT_NE(converted, nullptr);
        Names groups;
        for (POSITION p = converted->GetHeadPosition(); p;)
            groups.push_back(static_cast<CKesmoObject*>(converted->GetNext(p))->GetGroupName().str());
        EXPECT_NE(std::find(groups.begin(), groups.end(), "Program"), groups.end());
        DestroyKesObjList(converted);
    }
}

// A program whose name is blanks only converts into an item no catalog holds: the refusal names
// the conversion, once, and no file is written without the item.
TEST(BrowserItems, AConversionThatRefusesAnItemWritesNoFile)
{
    // A matrix that converts, beside the program that does not.
    BrowserWindows w([](BrowserWindows& b) {
        CMcsAccHw517* memory = CKesmoObject7::McsImageAccess();
        memory->Initialize();
        ASSERT_EQ(memory->CreateMatrix("MAT_A", 1, 1), 0);
        const BYTE program[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 0x0D, 'B', 0, 0, 0};
        ASSERT_EQ(memory->McsUpdate(1, "", "  ", sizeof program, program), 0);
        SaveMemoryAsMainImage(b.Data("Default.g1r"));
    });
    CDataComputerView* pc = w.Pc();
    const CString target = w.Data("CONV.CAT");
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    for (unsigned command : {unsigned(ID_BROWSER_CONVERT_GEN4), unsigned(ID_BROWSER_CONVERT_GEN5)}) {
        SCOPED_TRACE(command);
        const std::size_t shown = w.ui.MessageTexts().size();
        {
            CatalogWindows::DialogScript<CNameInputDlg> script({TypeName("CONV")});
            // The image's setup goes into no catalog: named first, and the rest asked for.
            w.ui.ExpectMessage(IDOK);
            w.ui.ExpectMessage();
            pc->OnCommand(command);
        }
        w.ui.VerifyAndClear();
        ASSERT_EQ(w.ui.MessageTexts().size(), shown + 2);
        EXPECT_NE(w.ui.MessageTexts()[shown].str().find("holds no such data: Setup."), std::string::npos)
            << w.ui.MessageTexts()[shown].str();
        EXPECT_EQ(w.ui.MessageTexts().back().str().rfind("The conversion of Program is invalid format", 0), 0u)
            << w.ui.MessageTexts().back().str();
        EXPECT_FALSE(Exists(target));
        EXPECT_NE(StatusMessage(w), "Written to " + target.str());
    }
}

// A conversion refused for an item the older model cannot hold (a list numbered above its lists, a
// list longer than its lists) names the item, what the target lacks and the file not written, and
// writes nothing: the file there keeps its bytes.
void ExpectConversionRefusedNamingTheItem(const char* listName, int count, unsigned command, const char* item,
                                          const char* cause)
{
    BrowserWindows w([&](BrowserWindows& b) {
        CMcsAccHw517* memory = CKesmoObject7::McsImageAccess();
        memory->Initialize();
        ASSERT_EQ(memory->CreateList(listName, count), 0);
        SaveMemoryAsMainImage(b.Data("Default.g1r"));
    });
    CDataComputerView* pc = w.Pc();
    const CString target = w.Data("CONV.CAT");
    ASSERT_TRUE(WriteWholeFile(target, "old", 3));
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    {
        CatalogWindows::DialogScript<CNameInputDlg> script({TypeName("CONV")});
        w.ui.ExpectMessage(IDYES); // replace CONV.CAT
        w.ui.ExpectMessage(IDOK);  // the setup goes into no catalog
        w.ui.ExpectMessage();      // the refusal
        pc->OnCommand(command);
    }
    w.ui.VerifyAndClear();
    const std::string refusal = w.ui.MessageTexts().back().str();
    EXPECT_NE(refusal.find(std::string("\n") + item + ": "), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(cause), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("Nothing was written to 'CONV.CAT'."), std::string::npos) << refusal;
    EXPECT_EQ(ReadWholeFile(target), "old");
    EXPECT_NE(StatusMessage(w), "Written to " + target.str());
}

TEST(BrowserItems, AConversionRefusedForAListNumberedAboveTheTargetsNamesTheListTheCauseAndTheFile)
{
    ExpectConversionRefusedNamingTheItem("1LIST7", 2, ID_BROWSER_CONVERT_GEN4, "File 1 'List 7'",
                                         "has lists 1 to 6 only");
}

TEST(BrowserItems, AConversionRefusedForAListLongerThanTheTargetsNamesTheListTheCauseAndTheFile)
{
    ExpectConversionRefusedNamingTheItem("1LIST1", 256, ID_BROWSER_CONVERT_GEN5, "File 1 'List 1'",
                                         "holds at most 255 elements");
}

TEST(BrowserItems, PasteAddsCopiedItemsToTheSelectedImageWhenTheSourceFits)
{
    BrowserWindows w([](BrowserWindows& b) {
        MakeMainImage(b.Data("Default.g1r"), {"PROG"});
        MakeEmptyMainImage(b.Data("Target.g1r"));
        ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 1, {b.Data("Target.g1r")}));
    });
    CDataComputerView* pc = w.Pc();
    const CString target = w.Data("Target.g1r");
    ASSERT_EQ(BrowserWindows::Children(pc), (Names{"Default", "Target"}));
    EXPECT_FALSE(Enabled(pc, ID_EDIT_PASTE));  // nothing copied yet

    BrowserWindows::Click(pc, Find(pc, BrowserWindows::Item(pc, {"Default"}), "PROG"));
    pc->OnCommand(ID_EDIT_COPY);
    EXPECT_EQ(w.pcLink.GetClipSource(), 4);
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Target"}));
    ASSERT_TRUE(Enabled(pc, ID_EDIT_PASTE));
    pc->OnCommand(ID_EDIT_PASTE);
    EXPECT_TRUE(Holds(target, "PROG"));
    EXPECT_NE(Find(pc, BrowserWindows::Item(pc, {"Target"}), "PROG"), nullptr);

    // A clip of another source (a catalog's, or storage items) is refused before anything is added,
    // with one message that says why.
    const struct {
        int source;
        const char* message;
    } refused[] = {{0, "Catalog items go into a memory image through Tool > Convert, not by Paste or drag."},
                   {5, "Storage files do not go into a main-memory image."}};
    for (const auto& r : refused) {
        w.pcLink.SetClipSource(r.source);
        BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Target"}));
        const std::size_t shown = w.ui.MessageTexts().size();
        w.ui.ExpectMessage();
        pc->OnCommand(ID_EDIT_PASTE);
        ASSERT_EQ(w.ui.MessageTexts().size(), shown + 1);
        EXPECT_EQ(w.ui.MessageTexts().back().str(), r.message);
    }
    // Calculator main memory (source 1) fits a PC main-memory image.
    w.pcLink.SetClipSource(1);
    BrowserWindows::Click(pc, BrowserWindows::Item(pc, {"Default"}));
    const std::size_t shown = w.ui.MessageTexts().size();
    w.ui.ExpectOverwrite(OverwriteYes);  // the same name is there already
    pc->OnCommand(ID_EDIT_PASTE);
    EXPECT_EQ(w.ui.MessageTexts().size(), shown);
    EXPECT_TRUE(Holds(w.Data("Default.g1r"), "PROG"));
}

// Ctrl+C in a browser's tree is the browser's Copy: with the root selected Copy is greyed and the
// key leaves the clipboard's text and the clip as they were; with an item selected it copies the
// item into the clip, not the line's label onto the clipboard.
TEST(BrowserItems, CtrlCInTheTreeIsTheBrowsersCopyAndNothingWhileItIsGreyed)
{
    BrowserWindows w([](BrowserWindows& b) { MakeMainImage(b.Data("Default.g1r"), {"PROG"}); });
    CDataComputerView* pc = w.Pc();
    QApplication::clipboard()->setText("kept");
    BrowserWindows::Click(pc, pc->Root());
    ASSERT_FALSE(Enabled(pc, ID_EDIT_COPY));
    QTest::keyClick(pc, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    EXPECT_TRUE(w.pcLink.GetClipList()->IsEmpty());

    BrowserWindows::Click(pc, Find(pc, BrowserWindows::Item(pc, {"Default"}), "PROG"));
    ASSERT_TRUE(Enabled(pc, ID_EDIT_COPY));
    QTest::keyClick(pc, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    EXPECT_FALSE(w.pcLink.GetClipList()->IsEmpty());
    EXPECT_EQ(w.pcLink.GetClipSource(), 4);
}

}  // namespace browser_item_commands_test
