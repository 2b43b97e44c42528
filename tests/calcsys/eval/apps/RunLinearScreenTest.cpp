// The run-matrix application's linear calculation screen, run whole from the
// calculator system's first row on scripted keys and read back from the text
// grid: typing, EXE and its result rows, REPLAY, the clipboard, function
// memories, base-n input and SET UP.
#include "calcsys/eval/apps/RunMatrix.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/ReplayHistory.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/StorageVolume.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/TaskSwitch.h"
#include "tests/calcsys/eval/ProgramText.h"
#include "tests/calcsys/memory/StorageTestImage.h"
#include "tests/support/MainMemoryFill.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <string>

namespace run_linear_screen_test {

namespace {

constexpr int kErrBreakBox = 1;
constexpr int kErrSyntaxBox = 2;
constexpr int kErrMemoryBox = 4;
constexpr int kKeyPaste = 30036;
constexpr int kKeyCopy = 30035;
constexpr int kKeyCut = 30051;
constexpr int kKeyClip = 30050;
constexpr int kKeySetup = 30037;
constexpr int kKeyFMemStore = 31001;
constexpr int kKeyFMemRecall = 31007;

// A number right-aligned on its row.
std::string Right(const std::string& text)
{
    return std::string(21 - text.size(), ' ') + text;
}

class RunLinearScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
        ASSERT_EQ(FsMount(), 0);
        ErrorBoxResetRecord();
    }

    ShellRig::Run Run(const KeyScript& keys)
    {
        return rig.RunScreen([] { return RunCalculatorSystem(0); }, keys);
    }

    static std::string Replay(int i)
    {
        SetCurrentFolder("@RUNMAT");
        TokByte buffer[256] = {};
        return ReplayGetEntry(i, buffer) == nullptr ? "<none>" : reinterpret_cast<const char*>(buffer);
    }

    StorageTestImage image;
    ShellRig rig;
};

TEST_F(RunLinearScreenTest, ExeShowsTheResultRightAlignedAndAnOperatorAfterItTakesAns)
{
    Run(KeyScript().Keys("1 + 2 EXE + 4 EXE"));
    EXPECT_EQ(ReadTextLine(1), "1+2");
    EXPECT_EQ(ReadTextLine(2), Right("3"));
    EXPECT_EQ(ReadTextLine(3), "Ans+4");
    EXPECT_EQ(ReadTextLine(4), Right("7"));
    EXPECT_EQ(ReadTextLine(5), "");
    EXPECT_EQ(Replay(0), "\xC0\x89" "4");
}

} // namespace

}  // namespace run_linear_screen_test
