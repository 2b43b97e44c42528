// Every save a user can start (catalogs in each model's form, CSV, conversion, pictures, main-memory
// export, a program edited in its window), with the file it writes failing each way: the one box that follows
// the operation's own questions is headed by what failed, "Failed to save" and the file's path, has the
// cause on its second line (naming no file but the one saved to), and the file on disk stays as it was. The ways a file fails: it is
// read-only, a folder stands in its place, its folder is gone, or the bytes written come out short
// (as on a full disk), which the read-back of the written file notices.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStandardItem>
#include <QTest>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/browser/BrowserRules.h"
#include "app/catalog/CatalogCommands.h"
#include "app/image/ImageDoc.h"
#include "app/shell/NameDialogs.h"
#include "app/text/TextDoc.h"
#include "app/text/TextView.h"
#include "platform/FileReplace.h"
#include "platform/UserInterface.h"
#include "tests/app/BrowserTestWindows.h"
#include "tests/support/DibBuilder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace save_failure_table_test {

namespace {

const std::string kGen5Records = KES_SOURCE_DIR "/tests/data/gen5/vectors/transfer.kes";

enum class Save {
    CatalogText,      // a catalog of the older generation, Save As a text catalog
    CatalogRecords,   // a catalog of the newer generation, Save As a record catalog
    CatalogOtherModel,// a catalog Save As the other generation's catalog
    CatalogCsv,       // a catalog's matrix saved as a CSV file
    CatalogConvert,   // a catalog converted into a main-memory file in the data folder
    Picture,          // a captured screen saved as a bitmap
    MainExport,       // a main-memory image's program exported as a main-memory file
    ProgramItem,      // a program edited in its text window, saved into its main-memory image
};

enum class Failure {
    ReadOnly,        // the file is there with no write bit
    FolderInPlace,   // a folder has the file's name
    FolderGone,      // the folder chosen is no longer there
    ShortWrite,      // what is written comes out cut short
};

struct Row {
    const char* what;
    Save save;
    Failure failure;
};

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The target's file name and the folder it goes into, by operation.
std::string TargetName(Save save)
{
    switch (save) {
    case Save::CatalogText: return "KEPT.cat";
    case Save::CatalogRecords: return "KEPT.kes";
    case Save::CatalogOtherModel: return "KEPT.kes";
    case Save::CatalogCsv: return "MATA.CSV";
    case Save::CatalogConvert: return "CONV.g1r";
    case Save::Picture: return "SHOT.bmp";
    case Save::MainExport: return "OUT.G1M";
    case Save::ProgramItem: return "One.g1r";
    }
    return "";
}

int LineOf(CCatalogDoc* doc, const std::string& text)
{
    const std::vector<std::string> lines = CatalogWindows::Lines(doc);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text)
            return int(i);
    ADD_FAILURE() << "no line " << text;
    return 0;
}

void TypeInto(CNameInputDlg& dialog, const char* text)
{
    dialog.NameEdit()->clear();
    QTest::keyClicks(dialog.NameEdit(), text);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
}

// The boxes shown from `before` on, past the operation's questions.
template <class Windows>
std::vector<std::string> ShownAfter(Windows& w, std::size_t before)
{
    CatalogWindows::Flush();
    std::vector<std::string> shown;
    for (std::size_t i = before; i < w.ui.MessageTexts().size(); ++i)
        shown.push_back(w.ui.MessageTexts()[i].str());
    w.ui.VerifyAndClear();
    return shown;
}

// Runs the catalog save of `row` onto `target` (in `folder`), answering its questions to go on;
// returns the boxes shown after the questions. The window is left unmodified, so that the end of
// the test asks nothing.
std::vector<std::string> RunCatalogSave(CatalogWindows& w, const Row& row, const CString& folder,
                                        const CString& target, bool targetExists)
{
    CCatalogDoc* doc = nullptr;
    std::size_t questions = 0;
    if (row.save == Save::CatalogCsv) {
        std::filesystem::copy_file(kGen5Records, w.folder.File("GEN5.kes").GetString());
        doc = dynamic_cast<CCatalogDoc*>(w.pcLink.OpenDocumentFile(w.folder.File("GEN5.kes")));
    } else {
        const short generation = row.save == Save::CatalogRecords ? 5 : 4;
        doc = w.NewCatalog(generation, ListOf({Programs(generation, {"ALPHA"})}));
    }
    EXPECT_NE(doc, nullptr);
    if (!doc)
        return {};
    CatalogWindows::Flush();
    const std::size_t before = w.ui.MessageTexts().size();
    switch (row.save) {
    case Save::CatalogText:
    case Save::CatalogRecords:
    case Save::CatalogOtherModel:
        w.ui.ExpectSaveType(target, row.save == Save::CatalogText ? 4 : 5);
        if (row.save == Save::CatalogOtherModel) {
            w.ui.ExpectMessage(IDOK); // convert to the other generation
            ++questions;
        }
        w.ui.ExpectMessage();
        EXPECT_TRUE(doc->OnCommand(ID_CATALOG_FILE_SAVE_AS));
        break;
    case Save::CatalogCsv:
        CatalogWindows::Select(doc, {LineOf(doc, " + Matrix")});
        w.ui.ExpectFolder({folder});
        if (targetExists)
            w.ui.ExpectFileExists(FileExistsSave);
        w.ui.ExpectMessage();
        CatalogWindows::ViewOf(doc)->OnCommand(ID_CATALOG_SAVE_CSV);
        break;
    case Save::CatalogConvert: {
        CatalogWindows::DialogScript<CNameInputDlg> script({[](CNameInputDlg& dialog) { TypeInto(dialog, "CONV"); }});
        if (targetExists) {
            w.ui.ExpectMessage(IDYES); // replace the file
            ++questions;
        }
        w.ui.ExpectMessage();
        CatalogWindows::ViewOf(doc)->OnCommand(ID_CATALOG_CONVERT_GEN4);
        break;
    }
    default:
        ADD_FAILURE() << "no catalog save";
    }
    const std::vector<std::string> shown = ShownAfter(w, before + questions);
    doc->SetModifiedFlag(false);
    return shown;
}

// Runs the browser's or the picture window's save onto `target` the same way.
std::vector<std::string> RunOtherSave(BrowserWindows& w, const Row& row, const CString& target)
{
    std::size_t before = w.ui.MessageTexts().size();
    if (row.save == Save::Picture) {
        PendingHandOver handOver;
        handOver.data = MakeTestDib(DibLayout()).release();
        w.pcLink.m_pImageTemplate->SetPending(std::move(handOver));
        auto* doc = static_cast<CImageDoc*>(w.pcLink.m_pImageTemplate->OpenDocumentFile(nullptr));
        EXPECT_NE(doc, nullptr);
        if (!doc)
            return {};
        CatalogWindows::Flush();
        before = w.ui.MessageTexts().size();
        w.dialogs.answers.push_back(target);
        w.ui.ExpectMessage();
        EXPECT_FALSE(doc->OnFileSaveAs());
        const std::vector<std::string> shown = ShownAfter(w, before);
        doc->SetModifiedFlag(false);
        return shown;
    }
    CDataComputerView* pc = w.Pc();
    QStandardItem* program = BrowserWindows::FindBelow(pc, BrowserWindows::Item(pc, {"One"}), "PONE");
    EXPECT_NE(program, nullptr);
    if (!program)
        return {};
    if (row.save == Save::ProgramItem) {
        QTest::mouseDClick(pc->viewport(), Qt::LeftButton, Qt::NoModifier, BrowserWindows::On(pc, program));
        CatalogWindows::Flush();
        const auto& texts = w.pcLink.m_pTextTemplate->Documents();
        auto* doc = texts.empty() ? nullptr : dynamic_cast<CTextDoc*>(texts.front());
        EXPECT_NE(doc, nullptr);
        if (!doc || !doc->GetTextView())
            return {};
        doc->ActivateItem();
        CatalogWindows::Flush();
        QTest::keyClicks(doc->GetTextView(), "Z*");
        before = w.ui.MessageTexts().size();
        w.ui.ExpectMessage();
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
        const std::vector<std::string> shown = ShownAfter(w, before);
        doc->SetModifiedFlag(false);
        return shown;
    }
    BrowserWindows::Click(pc, program);
    before = w.ui.MessageTexts().size();
    w.dialogs.answers.push_back(target);
    w.ui.ExpectMessage();
    pc->OnCommand(ID_BROWSER_EXPORT);
    return ShownAfter(w, before);
}

// The written file cut to half its length before it is read back.
void CutShort(const char* writtenPath)
{
    const auto size = std::filesystem::file_size(writtenPath);
    std::filesystem::resize_file(writtenPath, size / 2);
}

const Row kRows[] = {
    {"text catalog, read-only", Save::CatalogText, Failure::ReadOnly},
    {"text catalog, folder in place", Save::CatalogText, Failure::FolderInPlace},
    {"text catalog, folder gone", Save::CatalogText, Failure::FolderGone},
    {"text catalog, cut short", Save::CatalogText, Failure::ShortWrite},
    {"record catalog, read-only", Save::CatalogRecords, Failure::ReadOnly},
    {"record catalog, folder in place", Save::CatalogRecords, Failure::FolderInPlace},
    {"record catalog, folder gone", Save::CatalogRecords, Failure::FolderGone},
    {"record catalog, cut short", Save::CatalogRecords, Failure::ShortWrite},
    {"catalog as the other model's, read-only", Save::CatalogOtherModel, Failure::ReadOnly},
    {"catalog as the other model's, folder in place", Save::CatalogOtherModel, Failure::FolderInPlace},
    {"catalog as the other model's, folder gone", Save::CatalogOtherModel, Failure::FolderGone},
    {"catalog as the other model's, cut short", Save::CatalogOtherModel, Failure::ShortWrite},
    {"catalog CSV, read-only", Save::CatalogCsv, Failure::ReadOnly},
    {"catalog CSV, folder in place", Save::CatalogCsv, Failure::FolderInPlace},
    {"catalog CSV, cut short", Save::CatalogCsv, Failure::ShortWrite},
    {"catalog convert, read-only", Save::CatalogConvert, Failure::ReadOnly},
    {"catalog convert, folder in place", Save::CatalogConvert, Failure::FolderInPlace},
    {"catalog convert, cut short", Save::CatalogConvert, Failure::ShortWrite},
    {"picture, read-only", Save::Picture, Failure::ReadOnly},
    {"picture, folder in place", Save::Picture, Failure::FolderInPlace},
    {"picture, folder gone", Save::Picture, Failure::FolderGone},
    {"picture, cut short", Save::Picture, Failure::ShortWrite},
    {"main-memory export, read-only", Save::MainExport, Failure::ReadOnly},
    {"main-memory export, folder in place", Save::MainExport, Failure::FolderInPlace},
    {"main-memory export, folder gone", Save::MainExport, Failure::FolderGone},
    {"main-memory export, cut short", Save::MainExport, Failure::ShortWrite},
    {"program item, read-only image", Save::ProgramItem, Failure::ReadOnly},
    {"program item, folder in place of the image", Save::ProgramItem, Failure::FolderInPlace},
    {"program item, image cut short", Save::ProgramItem, Failure::ShortWrite},
};

} // namespace

namespace {
// Makes `target` in `folder` fail as the row says; false when the target is not there after.
bool MakeFail(Failure failure, const CString& folder, const CString& target, const std::string& old)
{
    switch (failure) {
    case Failure::ReadOnly:
        EXPECT_TRUE(WriteWholeFile(target, old.data(), old.size()));
        std::filesystem::permissions(target.GetString(), std::filesystem::perms(0444));
        return true;
    case Failure::FolderInPlace:
        EXPECT_TRUE(std::filesystem::create_directory(target.GetString()));
        return true;
    case Failure::FolderGone:
        std::filesystem::remove(folder.GetString());
        return false;
    case Failure::ShortWrite:
        EXPECT_TRUE(WriteWholeFile(target, old.data(), old.size()));
        SetReadBackFaultForTesting(CutShort);
        return true;
    }
    return false;
}

// The words the cause holds for each failure (any cause for a write cut short: the read-back's).
const char* CauseWord(Failure failure)
{
    switch (failure) {
    case Failure::ReadOnly: return "read-only";
    case Failure::FolderInPlace: return "folder";
    case Failure::FolderGone: return "folder";
    case Failure::ShortWrite: return "";
    }
    return "";
}

// The one box shown is headed by the failed save of the file, gives the cause below, and the file
// is as it was.
void ExpectNamedAndKept(const Row& row, const std::vector<std::string>& shown, const CString& folder,
                        const CString& target, const std::string& old)
{
    SetReadBackFaultForTesting({});
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    ::testing::Test::RecordProperty("shown", shown[0]);
    const std::string heading = shown[0].substr(0, shown[0].find('\n'));
    EXPECT_EQ(heading.substr(0, heading.find_last_not_of(' ') + 1), "Failed to save " + std::string(target.GetString()))
        << shown[0];
    // The file written beside the target before it is read back is no file of the user's.
    EXPECT_EQ(shown[0].find("/.kes-"), std::string::npos) << shown[0];
    const std::string reason = ReasonLine(shown[0]);
    EXPECT_FALSE(reason.empty()) << shown[0];
    EXPECT_NE(reason.find(CauseWord(row.failure)), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find(".."), std::string::npos) << "a sentence ends twice: " << shown[0];
    switch (row.failure) {
    case Failure::ReadOnly:
        EXPECT_EQ(Bytes(target.GetString()), old);
        std::filesystem::permissions(target.GetString(), std::filesystem::perms(0644));
        break;
    case Failure::FolderInPlace:
        EXPECT_TRUE(std::filesystem::is_directory(target.GetString()));
        std::filesystem::remove(target.GetString());
        break;
    case Failure::FolderGone:
        EXPECT_FALSE(std::filesystem::exists(folder.GetString()));
        break;
    case Failure::ShortWrite:
        EXPECT_EQ(Bytes(target.GetString()), old);
        break;
    }
}

bool IsCatalogSave(Save save)
{
    return save != Save::Picture && save != Save::MainExport && save != Save::ProgramItem;
}
} // namespace

class SaveFailureTable : public ::testing::TestWithParam<Row> {};

TEST_P(SaveFailureTable, NamesTheFileAndTheCauseAndKeepsTheFile)
{
    const Row& row = GetParam();
    SCOPED_TRACE(row.what);
    const std::string old = "bytes that were there before";
    if (IsCatalogSave(row.save)) {
        CatalogWindows w;
        const bool inDataFolder = row.save == Save::CatalogConvert;
        const CString folder = inDataFolder ? w.pcLink.GetDataFolder() : w.folder.File("out/");
        if (!inDataFolder) {
            ASSERT_TRUE(std::filesystem::create_directory(folder.GetString()));
        }
        const CString target = folder + TargetName(row.save).c_str();
        const bool exists = MakeFail(row.failure, folder, target, old);
        ExpectNamedAndKept(row, RunCatalogSave(w, row, folder, target, exists), folder, target, old);
        return;
    }
    BrowserWindows w([](BrowserWindows& setup) {
        const CString one = setup.Data("One.g1r");
        MakeMainImage(one, {"PONE"});
        ASSERT_TRUE(WriteImageFileList(GetIniFilePath(), 1, {one}));
    });
    w.Pc()->ExpandItem(BrowserWindows::Item(w.Pc(), {"One"}));
    // A program item is saved into the image it came from; the other saves go into a folder chosen.
    const bool intoImage = row.save == Save::ProgramItem;
    const CString folder = intoImage ? w.dataFolder : w.folder.File("out/");
    if (!intoImage) {
        ASSERT_TRUE(std::filesystem::create_directory(folder.GetString()));
    }
    const CString target = folder + TargetName(row.save).c_str();
    if (intoImage && row.failure == Failure::FolderInPlace) {
        std::filesystem::remove(target.GetString());
    }
    MakeFail(row.failure, folder, target, old);
    ExpectNamedAndKept(row, RunOtherSave(w, row, target), folder, target, old);
}

INSTANTIATE_TEST_SUITE_P(SaveFailures, SaveFailureTable, ::testing::ValuesIn(kRows));

} // namespace save_failure_table_test
