// The notebook application from the main menu's notebook row: the file
// list, a new file, its document, saving on leaving and opening it again.
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/eval/apps/NotebookApp.h"
#include "calcsys/eval/apps/NotebookCommands.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/TaskSwitch.h"
#include "tests/calcsys/shell/StorageShellFixture.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <string>

namespace notebook_app_test {

namespace {

constexpr std::uint16_t kF1 = 30009;
constexpr std::uint16_t kF6 = 30014;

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
    EXPECT_EQ(Title(), "======AB      =======");
}

TEST_F(NotebookApp, LeavingAChangedDocumentSavesItAndItOpensAgain)
{
    const ShellRig::Run saved =
        Run(KeyScript().Press("F2").Chars("AB").Press("EXE").Chars("HI").Press("EXE").Press("EXIT").Control(kF1));
    EXPECT_FALSE(saved.returned);
    ASSERT_TRUE(Exists("AB.g1e")) << ReadTextGrid();
    EXPECT_NE(ReadTextGrid().find("AB"), std::string::npos) << "back in the list\n" << ReadTextGrid();

    const ShellRig::Run reopened = Run(KeyScript().Press("EXE"));
    EXPECT_FALSE(reopened.returned);
    const std::string screen = ReadTextGrid();
    EXPECT_EQ(Title(), "======AB      =======");
    EXPECT_NE(screen.find("HI"), std::string::npos) << screen;
}

TEST_F(NotebookApp, NoLeavesWithoutWritingAndAcStays)
{
    const ShellRig::Run stays = Run(KeyScript().Press("F2").Chars("AB").Press("EXE").Chars("HI").Press("EXIT").Press("AC"));
    EXPECT_FALSE(stays.returned);
    EXPECT_EQ(Title(), "======AB      =======");
    const ShellRig::Run left = Run(KeyScript().Press("F2").Chars("AB").Press("EXE").Chars("HI").Press("EXIT").Control(kF6));
    EXPECT_FALSE(left.returned);
    EXPECT_FALSE(Exists("AB.g1e"));
    EXPECT_NE(ReadTextGrid().find("Mirt List"), std::string::npos) << ReadTextGrid();
}

TEST_F(NotebookApp, AbortOutsideTheCalculatorSystemOnlyMarksIdle)
{
    NotebookStripState = 0;
    NotebookAbort();
    EXPECT_EQ(NotebookStripState, 1);
}

} // namespace

} // namespace notebook_app_test
