// The notebook application from the main menu's notebook row: the file
// list, a new file, its document, saving on leaving and opening it again.
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/documents/LineRecordDocument.h"
#include "calcsys/eval/apps/NotebookApp.h"
#include "calcsys/eval/apps/NotebookCommands.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/eval/apps/RunMatrix.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/AppTables.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/TaskSwitch.h"
#include "tests/calcsys/shell/StorageShellFixture.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace notebook_app_test {

namespace {

// Starts the whole calculator system on its notebook row with a scripted list of keys and judges
// the result by the text left on the screen, the title line of the open document and the files in
// storage. Storage is kept between two runs of one test, so a second run can open what the first
// one saved. The runs here end with the application still waiting for a key, so they are expected
// not to return. The fixture clears the error box record first, which lets a test read the last
// error as its own.
class NotebookApp : public storagetest::StorageShellTest {
protected:
    void SetUp() override
    {
        StorageShellTest::SetUp();
        ErrorBoxResetRecord();
    }
    // The open document's title line.
    static std::string Title()
    {
        const std::uint8_t* text = LineDocText(0);
        return text != nullptr ? reinterpret_cast<const char*>(text) : "<none>";
    }
    ShellRig::Run Run(const KeyScript& keys)
    {
        return rig.RunScreen([] { return RunCalculatorSystem(kNotebookApplication); }, keys);
    }
};

TEST_F(NotebookApp, TheListShowsNotebookFilesOnly)
{
    WriteFile("OTHER.txt", "x");
    // The content "x" is no notebook, yet the file is expected in the list: listing goes by the
    // file name, and bad content only shows when the file is opened.
    WriteFile("NB.g1e", "x");
    const ShellRig::Run run = Run(KeyScript());
    EXPECT_FALSE(run.returned);
    const std::string screen = ReadTextGrid();
    EXPECT_NE(screen.find("Mirt List"), std::string::npos) << screen;
    EXPECT_NE(screen.find("NB"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("OTHER"), std::string::npos) << screen;
}

TEST_F(NotebookApp, ANewFileOpensAnEmptyNotebookWithItsTitle)
{
    const ShellRig::Run run = Run(KeyScript().Press("F2").Chars("AB").Press("EXE"));
    EXPECT_FALSE(run.returned);
    // The name sits in a field of eight characters between six and seven equals signs: "AB" gets
    // six spaces, 21 characters in all.
    EXPECT_EQ(Title(), "======AB      =======");
}

TEST_F(NotebookApp, LeavingAChangedDocumentSavesItAndItOpensAgain)
{
    // The EXE after HI ends the line, EXIT leaves the document and F1 answers the save question
    // with yes, which leads back to the list.
    const ShellRig::Run saved = Run(
        KeyScript().Press("F2").Chars("AB").Press("EXE").Chars("HI").Press("EXE").Press("EXIT").Control(KEY_CTRL_F1));
    EXPECT_FALSE(saved.returned);
    ASSERT_TRUE(Exists("AB.g1e")) << ReadTextGrid();
    EXPECT_NE(ReadTextGrid().find("AB"), std::string::npos) << "back in the list\n" << ReadTextGrid();

    // AB is the only notebook in the list, so EXE alone opens it.
    const ShellRig::Run reopened = Run(KeyScript().Press("EXE"));
    EXPECT_FALSE(reopened.returned);
    const std::string screen = ReadTextGrid();
    EXPECT_EQ(Title(), "======AB      =======");
    EXPECT_NE(screen.find("HI"), std::string::npos) << screen;
}

TEST_F(NotebookApp, NoLeavesWithoutWritingAndAcStays)
{
    // AC at the save question returns to the document, so the title is still that of AB.
    const ShellRig::Run stays = Run(KeyScript().Press("F2").Chars("AB").Press("EXE").Chars("HI").Press("EXIT").Press("AC"));
    EXPECT_FALSE(stays.returned);
    EXPECT_EQ(Title(), "======AB      =======");
    // F6 answers no. The file must be absent although it was named at its creation, because the
    // name alone writes nothing to storage.
    const ShellRig::Run left =
        Run(KeyScript().Press("F2").Chars("AB").Press("EXE").Chars("HI").Press("EXIT").Control(KEY_CTRL_F6));
    EXPECT_FALSE(left.returned);
    EXPECT_FALSE(Exists("AB.g1e"));
    EXPECT_NE(ReadTextGrid().find("Mirt List"), std::string::npos) << ReadTextGrid();
}

// A file that cannot be opened gives an empty string, which the callers notice through their size
// check or comparison.
std::string ReadSeed(const std::string& target, const std::string& name)
{
    std::ifstream seed(std::string(KES_SOURCE_DIR "/fuzz/corpus/") + target + "/seed-" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(seed)), std::istreambuf_iterator<char>());
}

// The notebook documents of the document screen's fuzz seeds saved as
// notebook files are the pack target's seeds (KES_UPDATE_SEEDS=1 rewrites
// them), and each opens from the list with its document whole.
TEST_F(NotebookApp, SavedNotebookFilesOpenWithTheirDocuments)
{
    const struct {
        const char* name;
        std::uint32_t lines;
    } seeds[] = {{"notebook-file", 7}, {"notebook-file-title-only", 2}};
    for (const auto& c : seeds) {
        const std::string screenSeed = ReadSeed("DocumentScreen", c.name);
        ASSERT_GT(screenSeed.size(), 3u) << c.name;
        // The document's length is in bytes 1 and 2, low byte first, and the document follows from
        // byte 3: 34 01 gives 0x34 + 0x100 = 308. The casts to unsigned keep a byte from 0x80 up
        // from being sign-extended.
        const std::size_t size = std::uint8_t(screenSeed[1]) | std::size_t(std::uint8_t(screenSeed[2])) << 8;
        ASSERT_LE(3 + size, screenSeed.size()) << c.name;
        HandleHeapInit();
        McsInitialize();
        McsDeleteItem("@MIRT", "MIRT1");
        ASSERT_EQ(McsWriteItem("@MIRT", "MIRT1", 0xD4, std::uint32_t(size), screenSeed.data() + 3), MCS_CORE_OK);
        // The pack buffer has to be reserved while NotebookSave packs the document.
        ASSERT_NE(PackBufferReserve(), 0u);
        const storagetest::Path path = Fls("NB.g1e");
        ASSERT_EQ(NotebookSave(NOTEBOOK_STORAGE_FILE, path.data()), NOTEBOOK_OK) << c.name;
        PackBufferRelease();
        const std::string file = ReadFile("NB.g1e");
        // A pack seed is one zero byte followed by the bytes of the saved file.
        const std::string packSeed = std::string(1, '\0') + file;
        const char* update = std::getenv("KES_UPDATE_SEEDS");
        if (update != nullptr && std::string(update) == "1") {
            // The stream closes at the end of this block, so the comparison below already reads
            // the rewritten seed.
            std::ofstream out(std::string(KES_SOURCE_DIR "/fuzz/corpus/NotebookPack/seed-") + c.name, std::ios::binary);
            out << packSeed;
        }
        EXPECT_EQ(ReadSeed("NotebookPack", c.name), packSeed) << c.name;

        // Opened from the list, with a fresh main memory.
        McsInitialize();
        // With MIRT1 gone from main memory, the title, line count and tags checked below can only
        // come from the file.
        HandleHeapFreeAll();
        ErrorBoxResetRecord();
        const ShellRig::Run run = Run(KeyScript().Press("EXE"));
        EXPECT_FALSE(run.returned);
        EXPECT_EQ(ErrorBoxLastError(), 0) << c.name;
        EXPECT_EQ(Title(), "======NB      =======") << c.name;
        EXPECT_EQ(LineDocCount(), c.lines) << c.name;
        if (c.lines == 7) {
            EXPECT_EQ(LineDocTag(4), std::uint32_t(LINE_STRIP));
            EXPECT_EQ(LineDocTag(5), std::uint32_t(LINE_STRIP));
            EXPECT_NE(ReadTextGrid().find("SOME TEXT"), std::string::npos) << ReadTextGrid();
        }
        // The next seed is saved under the same name and must not find this file.
        FileDelete(path.data());
    }
}

TEST_F(NotebookApp, AFileThatIsNoNotebookShowsItsErrorAndStaysInTheList)
{
    WriteFile("BAD.g1e", "not a notebook");
    // EXE tries to open the file and EXIT closes the error box. The document path must be empty
    // afterwards, so no later save can reach the rejected file.
    const ShellRig::Run run = Run(KeyScript().Press("EXE").Press("EXIT"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ErrorBoxLastError(), NOTEBOOK_NOT_PACK);
    EXPECT_EQ(NotebookDocumentPath()[0], 0);
    EXPECT_EQ(AppSwitchState, kSwitchStateApplication);
    EXPECT_NE(ReadTextGrid().find("Mirt List"), std::string::npos) << ReadTextGrid();
}

TEST_F(NotebookApp, AbortOutsideTheCalculatorSystemOnlyMarksIdle)
{
    // Set to 0 beforehand so that the change to 1 is visible.
    NotebookStripState = 0;
    NotebookAbort();
    EXPECT_EQ(NotebookStripState, 1);
}

} // namespace

} // namespace notebook_app_test
