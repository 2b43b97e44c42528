// A program's whole life through the rig from the application manager:
// made and typed in the program application, listed with its size, run from
// the list, and called by Prog from the run-matrix screen with the line kept
// in REPLAY.
#include "tests/calcsys/eval/ProgramText.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/eval/apps/ReplayHistory.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/TaskSwitch.h"
#include "tests/calcsys/memory/StorageTestImage.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <string>

namespace program_goal_test {

namespace {

constexpr int kProgramRow = 9;
constexpr TokByte kTokProg = 0xED;

std::string Right(const std::string& text)
{
    return std::string(21 - text.size(), ' ') + text;
}

class ProgramGoal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
        ASSERT_EQ(FsMount(), 0);
        ErrorBoxResetRecord();
    }

    ShellRig::Run Run(const KeyScript& keys)
    {
        return rig.RunScreen([] { return RunCalculatorSystem(kProgramRow); }, keys);
    }

    static std::string Replay(int i)
    {
        SetCurrentFolder("@RUNMAT");
        TokByte buffer[256] = {};
        return ReplayGetEntry(i, buffer) == nullptr ? "<none>" : reinterpret_cast<const char*>(buffer);
    }

    // Prog "SUM" typed on the run-matrix screen reached through the main menu.
    static KeyScript& CallFromRunMatrix(KeyScript& keys)
    {
        return keys.Keys("MENU 1").Char(kTokProg).Char('"').Chars("SUM").Char('"').Press("EXE");
    }

    StorageTestImage image;
    ShellRig rig;
};

// The statement keys of the program menu (SHIFT VARS), page 2 of its commands.
KeyScript& LoopCommand(KeyScript& keys, const char* fkey)
{
    return keys.Keys("SHIFT VARS F1 F6").Press(fkey);
}

// 0→S:For 1→I To 10:S+I→S:Next:S typed into the editor.
KeyScript TypeSum()
{
    KeyScript keys;
    keys.Keys("F3").Chars("SUM").Press("EXE");
    keys.Keys("0 STO").Chars("S:");
    LoopCommand(keys, "F1").Keys("1 STO").Chars("I");
    LoopCommand(keys, "F2").Keys("1 0").Chars(":S").Press("+").Chars("I").Press("STO").Chars("S:");
    LoopCommand(keys, "F4").Chars(":S");
    return keys;
}

// The typed text as stored: the item after its 10-byte header.
std::string StoredText(const char* name)
{
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    if (McsPointerByKind(kProgramItemKind, name, &size, &data) != MCS_OK || size <= 10)
        return "<none>";
    return reinterpret_cast<const char*>(data + 10);
}

TEST_F(ProgramGoal, AProgramTypedInTheEditorRunsFromTheListAndByProg)
{
    // The loop commands leave the program menu open: two EXITs close it, the third leaves the editor.
    Run(TypeSum().Keys("EXIT EXIT EXIT"));
    const ProgramBytes expected = ProgramSource("0`->`S:`For`1`->`I`To`10:S+I`->`S:`Next`:S");
    EXPECT_EQ(StoredText("SUM"), reinterpret_cast<const char*>(expected.data()));
    EXPECT_EQ(ReadTextLine(1), "Program List");
    EXPECT_EQ(ReadTextLine(2), "« SUM         :    56 »");

    Run(KeyScript().Press("EXE"));
    EXPECT_EQ(ReadTextLine(1), Right("55"));
    Run(KeyScript().Keys("EXE EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Program List");
    EXPECT_EQ(ReadTextLine(2), "« SUM         :    56 »");

    KeyScript keys;
    Run(CallFromRunMatrix(keys));
    EXPECT_EQ(ReadTextLine(1), "Prog \"SUM\"");
    EXPECT_EQ(ReadTextLine(2), Right("55"));
    EXPECT_EQ(Replay(0), "\xED\"SUM\"");
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(ProgramGoal, AStoredProgramRunsFromTheListAndFromTheRunMatrixScreen)
{
    ASSERT_EQ(StoreProgram("SUM", "0`->`S:`For`1`->`I`To`10:S+I`->`S:`Next`:S"), MCS_OK);
    Run(KeyScript().Press("EXE"));
    EXPECT_EQ(ReadTextLine(1), Right("55"));
    Run(KeyScript().Keys("EXE EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Program List");
    KeyScript keys;
    Run(CallFromRunMatrix(keys.Keys("EXE EXIT")));
    EXPECT_EQ(ReadTextLine(1), "Prog \"SUM\"");
    EXPECT_EQ(ReadTextLine(2), Right("55"));
    EXPECT_EQ(Replay(0), "\xED\"SUM\"");
}

}  // namespace

}  // namespace program_goal_test
