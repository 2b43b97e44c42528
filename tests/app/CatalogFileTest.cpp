// Catalog windows over files: opening, saving, converting on Save As, Close All with the save
// prompt, failed saves, conversion into a main-memory image file and CSV export.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "app/catalog/CatalogCommands.h"
#include "app/shell/NameDialogs.h"
#include "app/shell/SaveConfirmDlg.h"
#include "data/CatalogFiles.h"
#include "data/gen4/Gen4Header.h"
#include "tests/app/CatalogTestWindows.h"
#include "tests/app/ItemTestObjects.h"
#include "tests/support/Gen4Items.h"
#include "tests/support/Gen5Items.h"

namespace catalog_file_test {

using Names = std::vector<std::string>;

namespace {
const std::string kGen4Text = KES_SOURCE_DIR "/tests/data/gen4/vectors/transfer.txt";
const std::string kGen5Records = KES_SOURCE_DIR "/tests/data/gen5/vectors/transfer.kes";
const std::string kGen4Records = KES_SOURCE_DIR "/tests/data/gen4/vectors/transfer.kes";

bool Exists(const CString& path)
{
    struct stat info {};
    return ::stat(path, &info) == 0;
}

CString Copy(const std::string& from, const CString& to)
{
    std::filesystem::copy_file(from, to.GetString(), std::filesystem::copy_options::overwrite_existing);
    return to;
}

CCatalogDoc* Open(CatalogWindows& w, const CString& path)
{
    return dynamic_cast<CCatalogDoc*>(w.pcLink.OpenDocumentFile(path));
}

// Every item name with its object's generation.
std::vector<std::string> Contents(CObList* list)
{
    std::vector<std::string> names;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        for (int i = 0; i < object->GetNameCount(); ++i)
            names.push_back(std::to_string(object->GetObjectVersion()) + " " + object->GetGroupName().str() + ":" +
                            object->GetItemName(i).str());
    }
    return names;
}

int LineOf(CCatalogDoc* doc, const std::string& text)
{
    const Names lines = CatalogWindows::Lines(doc);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text)
            return int(i);
    ADD_FAILURE() << "no line " << text;
    return 0;
}
} // namespace

TEST(CatalogFile, OpensBothGenerationsAndRefusesOtherExtensions)
{
    CatalogWindows w;
    CCatalogDoc* gen4 = Open(w, Copy(kGen4Text, w.folder.File("GEN4.cat")));
    ASSERT_TRUE(gen4);
    EXPECT_EQ(gen4->GetGeneration(), 4);
    EXPECT_FALSE(gen4->IsModified());
    EXPECT_EQ(gen4->GetTitle(), "GEN4.cat");
    CatalogWindows::ViewOf(gen4)->OnActivateView(true);
    EXPECT_EQ(w.ModelPane(), "qz-2210/WQZ-3370");
    EXPECT_EQ(CatalogWindows::Lines(gen4), (Names{" + Matrix", " + List File", " + Program"}));

    CCatalogDoc* gen5 = Open(w, Copy(kGen5Records, w.folder.File("GEN5.kes")));
    ASSERT_TRUE(gen5);
    EXPECT_EQ(gen5->GetGeneration(), 5);
    CatalogWindows::ViewOf(gen5)->OnActivateView(true);
    EXPECT_EQ(w.ModelPane(), "LAMBDA QZ");
    EXPECT_EQ(CatalogWindows::Lines(gen5), (Names{" + List", " + Matrix", " + Program", " + V-Window", "   Alpha-Mem"}));

    const CString other = w.folder.File("GEN5.txt");
    Copy(kGen5Records, other);
    w.ui.ExpectMessage(IDOK);
    EXPECT_EQ(Open(w, other), nullptr);
    EXPECT_EQ(w.ui.MessageTexts().back(), other + " includes invalid extension");
    EXPECT_EQ(w.catalogs->Documents().size(), 2u);
    w.ui.VerifyCsv();
}

// Every file that does not open says so in one form: its name in quotes, then what is wrong, the
// line of a parse error being the one where the fault is.
TEST(CatalogFile, AFileThatIsNoCatalogSaysSoWithItsName)
{
    CatalogWindows w;
    std::string broken = ReadWholeFile(kGen4Text.c_str());
    broken.replace(broken.find("Value : 1 2 2.5"), 5, "Number");
    // A text file without its "Format:" lines: the first block's is due at line 2.
    std::string noFormat;
    for (std::size_t at = 0; at < broken.size();) {
        const std::size_t end = broken.find('\n', at) + 1;
        const std::string line = broken.substr(at, end - at);
        if (line.rfind("Format:", 0) != 0)
            noFormat += line;
        at = end;
    }
    const std::string records = ReadWholeFile(kGen4Records.c_str());
    const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x01\x02", 18);
    struct Case {
        const char* name;
        std::string bytes;
        std::string message; // the whole message
    };
    const Case cases[] = {
        {"EMPTY.cat", "", "'EMPTY.cat'\nThe file is empty."},
        {"PICTURE.cat", binary, "'PICTURE.cat'\nThis is not a catalog file: its second line names no data format."},
        {"HEADER.cat", "%Header Record\r\n\r\n", "'HEADER.cat'\nThis is not a catalog file: its second line names no data format."},
        {"PICTURE.kes", binary, "'PICTURE.kes'\nIt does not begin with a record: its first byte is not ':'."},
        {"CUT.kes", records.substr(0, 30),
         "'CUT.kes'\nThe file ends at byte 30 within a record: 19 more bytes were expected."},
        {"BROKEN.cat", broken, "'BROKEN.cat'\nParse error in line 17"},
        {"NOFORMAT.cat", noFormat, "'NOFORMAT.cat'\nParse error in line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = w.folder.File(c.name);
        ASSERT_TRUE(WriteWholeFile(path, c.bytes.data(), c.bytes.size()));
        w.ui.ExpectMessage(IDOK);
        const std::size_t shown = w.ui.MessageTexts().size();
        EXPECT_EQ(Open(w, path), nullptr);
        ASSERT_EQ(w.ui.MessageTexts().size(), shown + 1);
        EXPECT_EQ(w.ui.MessageTexts().back().str(), c.message);
        EXPECT_TRUE(w.catalogs->Documents().empty());
        EXPECT_EQ(ReadWholeFile(path), c.bytes);
    }
    // A folder named like a catalog (a path handed over by a later start, say) is no file either.
    const CString folder = w.folder.File("FOLDER.cat");
    std::filesystem::create_directory(folder.GetString());
    w.ui.ExpectMessage(IDOK);
    EXPECT_EQ(Open(w, folder), nullptr);
    ASSERT_FALSE(w.ui.MessageTexts().empty());
    EXPECT_EQ(w.ui.MessageTexts().back().str(), "'FOLDER.cat'\nThe file cannot be read: Is a directory.");
    EXPECT_TRUE(w.catalogs->Documents().empty());
    w.ui.VerifyCsv();
}

TEST(CatalogFile, SaveAsTheOtherGenerationConvertsAndReopensTheSame)
{
    CatalogWindows w;
    CCatalogDoc* doc = Open(w, Copy(kGen4Text, w.folder.File("GEN4.cat")));
    ASSERT_TRUE(doc);
    const std::vector<std::string> before = Contents(doc->GetObList());

    // Saved as it is and read back: the same objects.
    const CString same = w.folder.File("SAME.cat");
    w.ui.ExpectSaveType(same, 4);
    EXPECT_TRUE(doc->DoSave(nullptr, true));
    EXPECT_EQ(doc->GetPathName(), same);
    OwnedCatalog reread(LoadKesmoTextFile(same));
    EXPECT_EQ(Contents(reread.list), before);

    // Saved with the LAMBDA QZ save type: asked, converted, shown and written as generation 5.
    const CString converted = w.folder.File("CONV.cat");
    w.ui.ExpectSaveType(converted, 5);
    w.ui.ExpectMessage(IDOK);
    EXPECT_TRUE(doc->DoSave(nullptr, true));
    EXPECT_EQ(w.ui.MessageTexts().back().Left(30), "Data to be transferred differs");
    EXPECT_EQ(w.ui.saveTypesIn.back(), 4);
    EXPECT_EQ(doc->GetGeneration(), 5);
    EXPECT_EQ(w.ModelPane(), "LAMBDA QZ");
    CCatalogDoc* reopened = Open(w, converted);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened, doc); // the window that shows it already
    OwnedCatalog written(LoadKesmoTextFile(converted));
    ASSERT_FALSE(Contents(written.list).empty());
    EXPECT_EQ(Contents(written.list).front().substr(0, 2), "5 ");
    EXPECT_EQ(Contents(written.list), Contents(doc->GetObList()));
    w.ui.VerifyCsv();
}

TEST(CatalogFile, CloseAllAsksOnceWithTheSavePrompt)
{
    struct Case {
        int answer;
        bool written;
        size_t left;
    };
    const Case cases[] = {
        {SAVECONFIRM_ALL_SAVE, true, 0},
        {SAVECONFIRM_ALL_CLOSE, false, 0},
        {SAVECONFIRM_CANCEL, false, 3},
    };
    for (const Case& c : cases) {
        CatalogWindows w;
        std::vector<CString> paths;
        std::vector<std::string> saved;
        for (const char* name : {"ONE.cat", "TWO.cat", "THREE.cat"}) {
            CCatalogDoc* doc = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA"})}));
            paths.push_back(w.folder.File(name));
            ASSERT_TRUE(doc->DoSave(paths.back(), true));
            saved.push_back(ReadWholeFile(paths.back()));
            static_cast<CKesmoObject*>(doc->GetObList()->GetHead())->AddNewItem("BETA", nullptr);
            doc->SetModifiedFlag(true);
        }
        {
            CatalogWindows::DialogScript<CSaveConfirmDlg> prompt(
                {[&c](CSaveConfirmDlg& dialog) { dialog.Button(c.answer)->click(); }});
            w.MainFrame()->ExecuteCommand(ID_WINDOW_CLOSE_ALL);
        }
        CatalogWindows::Flush();
        EXPECT_EQ(w.catalogs->Documents().size(), c.left) << c.answer;
        EXPECT_EQ(w.pcLink.m_nSaveMode, SAVEMODE_ASK);
        for (size_t i = 0; i < paths.size(); ++i) {
            OwnedCatalog reread(LoadKesmoTextFile(paths[i]));
            EXPECT_EQ(ItemNames(reread.list).size(), c.written ? 2u : 1u) << c.answer << " " << i;
            if (!c.written) {
                EXPECT_EQ(ReadWholeFile(paths[i]), saved[i]);
            }
        }
        w.ui.VerifyCsv();
    }
}

TEST(CatalogFile, FailedSaveLeavesTheFileAsItWas)
{
    CatalogWindows w;
    const CString path = Copy(kGen4Text, w.folder.File("KEPT.cat"));
    const std::string before = ReadWholeFile(path);
    ::chmod(path, 0444);
    CCatalogDoc* doc = Open(w, path);
    ASSERT_TRUE(doc);
    doc->SetModifiedFlag(true);
    w.ui.ExpectSaveType(path, 4);
    w.ui.ExpectMessage(IDOK);
    EXPECT_FALSE(doc->DoSave(nullptr, true));
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_TRUE(doc->IsModified());
    w.ui.VerifyCsv();
}

TEST(CatalogFile, ConversionIntoAMainMemoryFileInTheDataFolder)
{
    CatalogWindows w;
    CCatalogDoc* doc = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA"})}));
    CCatalogView* view = CatalogWindows::ViewOf(doc);
    const CString folder = w.pcLink.GetDataFolder();
    auto name = [](const char* typed) {
        return [typed](CNameInputDlg& dialog) {
            dialog.NameEdit()->setText(typed);
            dialog.OkButton()->click();
        };
    };
    {
        CatalogWindows::DialogScript<CNameInputDlg> script({name("MEM1")});
        view->OnCommand(ID_CATALOG_CONVERT_GEN4);
    }
    ASSERT_TRUE(Exists(folder + "MEM1.g1r"));
    const std::string first = ReadWholeFile(folder + "MEM1.g1r");
    EXPECT_FALSE(first.empty());

    // An existing name is asked about; No asks for another name.
    {
        CatalogWindows::DialogScript<CNameInputDlg> script({name("MEM1"), name("MEM2")});
        w.ui.ExpectMessage(IDNO);
        view->OnCommand(ID_CATALOG_CONVERT_GEN4);
    }
    EXPECT_EQ(w.ui.MessageTexts().back(), "'MEM1.g1r' already exists.\nDo you want to replace it?");
    EXPECT_TRUE(Exists(folder + "MEM2.g1r"));
    EXPECT_EQ(ReadWholeFile(folder + "MEM1.g1r"), first);
    w.ui.VerifyCsv();
}

TEST(CatalogFile, SaveAsCsvWritesListsAndMatrices)
{
    CatalogWindows w;
    CCatalogDoc* doc = Open(w, Copy(kGen5Records, w.folder.File("GEN5.kes")));
    ASSERT_TRUE(doc);
    CCatalogView* view = CatalogWindows::ViewOf(doc);
    const CString csv = w.folder.File("csv/");
    std::filesystem::create_directory(csv.GetString());

    // A program alone has nothing a CSV file holds.
    CatalogWindows::Select(doc, {LineOf(doc, " + Program")});
    w.ui.ExpectMessage(IDOK);
    view->OnCommand(ID_CATALOG_SAVE_CSV);
    EXPECT_EQ(w.ui.MessageTexts().back().Left(9), "CSV error");

    CatalogWindows::Select(doc, {LineOf(doc, " + List"), LineOf(doc, " + Matrix")});
    w.ui.ExpectFolder({csv});
    w.ui.ExpectMessage(IDOK); // the complex list is left out
    view->OnCommand(ID_CATALOG_SAVE_CSV);
    EXPECT_EQ(w.ui.MessageTexts().back(), "These items could not be saved as CSV files: List 2");
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(csv.GetString()))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (Names{"List1.CSV", "MATA.CSV"}));

    // The complex list alone: the message says why nothing can be written.
    CatalogWindows::Select(doc, {LineOf(doc, " + List")});
    view->OpenSelected();
    CatalogWindows::Flush();
    CatalogWindows::Select(doc, {LineOf(doc, "     List 2")});
    w.ui.ExpectMessage(IDOK);
    view->OnCommand(ID_CATALOG_SAVE_CSV);
    EXPECT_EQ(w.ui.MessageTexts().back(), "CSV error\nComplex values cannot be written to a CSV file (List 2).");
    w.ui.VerifyCsv();
}

namespace {

// Save as CSV of the catalog's lists (List 1 is written, List 2 is named with why it is left out),
// then of List 2 chosen alone (named as what cannot be written).
void SaveListsAsCsvLeavingOutList2(CatalogWindows& w, CCatalogDoc* doc, const std::string& leftOut,
                                   const std::string& alone)
{
    CCatalogView* view = CatalogWindows::ViewOf(doc);
    const auto lastMessage = [&w] {
        return w.ui.MessageTexts().empty() ? std::string() : w.ui.MessageTexts().back().str();
    };
    const CString csv = w.folder.File("csv/");
    std::filesystem::create_directory(csv.GetString());

    CatalogWindows::Select(doc, {LineOf(doc, " + List")});
    w.ui.ExpectFolder({csv});
    w.ui.ExpectMessage(IDOK);
    view->OnCommand(ID_CATALOG_SAVE_CSV);
    EXPECT_EQ(lastMessage(), leftOut);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(csv.GetString()))
        written.push_back(entry.path().filename().string());
    EXPECT_EQ(written, (Names{"List1.CSV"}));

    view->OpenSelected();
    CatalogWindows::Flush();
    CatalogWindows::Select(doc, {LineOf(doc, "     List 2")});
    w.ui.ExpectMessage(IDOK);
    view->OnCommand(ID_CATALOG_SAVE_CSV);
    EXPECT_EQ(lastMessage(), alone);
    w.ui.VerifyCsv();
}

} // namespace

// Save as CSV from a catalog of the model type without CSV files of its own goes through the
// conversion: a list the conversion leaves out (a complex one) is named as not saved, as the other
// model type's complex list is, beside the list that is written; chosen alone, it is named as what
// cannot be written.
TEST(CatalogFile, SaveAsCsvFromTheOlderModelTypeNamesTheComplexListLeftOut)
{
    CatalogWindows w;
    const older::Item realList{gen4data::ValueHeader("LT", 2, 1, B("List 1")),
                               {gen4data::ValueRecord(1, 1, gen4data::Real10("7")),
                                gen4data::ValueRecord(2, 1, gen4data::Real10("5", -1, true))}};
    const older::Item complexList{gen4data::ValueHeader("LT", 1, 1, B("List 2"), {}, 0, {}, 'C'),
                                  {gen4data::ValueRecord(1, 1, gen4data::Real10("3") + gen4data::Real10("4"))}};
    CCatalogDoc* doc = w.NewCatalog(4, ListOf({OlderObjectOf(4, realList), OlderObjectOf(4, complexList)}));
    ASSERT_TRUE(doc);
    SaveListsAsCsvLeavingOutList2(w, doc, "These items could not be saved as CSV files: List 'List 2'",
                                  "CSV error\nComplex values cannot be written to a CSV file (List 'List 2').");
}

// A list of no elements has nothing a CSV file holds: it is named as left out with why, and the
// list beside it is written; chosen alone, it is named as what cannot be written, and why.
TEST(CatalogFile, SaveAsCsvNamesAListOfNoElementsAndWritesTheOthers)
{
    CatalogWindows w;
    CCatalogDoc* doc =
        w.NewCatalog(5, ListOf({OlderObjectOf(5, gen5data::List(B("1LIST1"), {gen5data::Cell("1"), gen5data::Cell("2")})),
                                OlderObjectOf(5, gen5data::List(B("1LIST2"), {}))}));
    ASSERT_TRUE(doc);
    SaveListsAsCsvLeavingOutList2(
        w, doc, "These items could not be saved as CSV files: List 2 (it holds no elements)",
        "CSV error\nThese items cannot be written to a CSV file: List 2 (it holds no elements).");
}

TEST(CatalogFile, AFileWithoutObjectsOpensInTheSelectedModelsGeneration)
{
    CatalogWindows w;
    const CString path = w.folder.File("EMPTY.kes");
    ASSERT_TRUE(WriteWholeFile(path, gen4::kEndRecord.data(), gen4::kEndRecord.size()));
    struct Case {
        UINT model;
        short generation;
    };
    for (const Case c : {Case{ID_MODEL_GEN5, 5}, Case{ID_MODEL_GEN4, 4}}) {
        w.MainFrame()->ExecuteCommand(c.model);
        CCatalogDoc* doc = Open(w, path);
        ASSERT_TRUE(doc);
        EXPECT_TRUE(doc->GetObList()->IsEmpty());
        EXPECT_EQ(doc->GetGeneration(), c.generation);
        // Programs of that generation go in as they are, without a conversion question.
        AddKesObjList(ResetKesObjList(w.Clip()), Programs(c.generation, {"ALPHA"}), 1);
        CatalogWindows::ViewOf(doc)->OnCommand(ID_CATALOG_EDIT_PASTE);
        EXPECT_EQ(Contents(doc->GetObList()), Names{std::to_string(c.generation) + " Program:ALPHA"});
        doc->SetModifiedFlag(false);
        doc->OnCloseDocument();
        CatalogWindows::Flush();
    }
    w.ui.VerifyCsv();
}

TEST(CatalogFile, LoadFromCsvTellsTheFileReadInTheStatusBar)
{
    CatalogWindows w;
    CMainFrame* frame = w.MainFrame();
    const CString csv = w.folder.File("in.csv");
    ASSERT_TRUE(WriteWholeFile(csv, "1\r2\r3\r", 6));
    // An earlier save's message stands in the status bar.
    frame->ShowStatusMessage("Written to " + w.folder.File("OLD.cat"));
    CsvOpenAnswer answer;
    answer.path = csv;
    answer.kind = 2;
    answer.entry = 0;
    w.ui.ExpectCsvOpen({answer});
    const std::size_t catalogs = w.pcLink.m_pCatalogTemplate->Documents().size();
    frame->Action(ID_CSV_LOAD)->trigger();
    CatalogWindows::Flush();
    EXPECT_EQ(w.pcLink.m_pCatalogTemplate->Documents().size(), catalogs + 1);
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), "Read from " + csv.str());
    w.ui.VerifyCsv();
}

}  // namespace catalog_file_test
