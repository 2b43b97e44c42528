// What the display mark and the end of a program leave on the screen, read
// through the rig: the value row, the "Done" row, nothing after located
// text, and the pause that waits for the next key.
#include "ProgramText.h"

#include "calcsys/memory/SetupArea.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

namespace program_screen_test {

namespace {

class ProgramScreen : public ::testing::Test {
protected:
    // The grid while the program waits in its first pause.
    std::string GridInPause(const std::string& source)
    {
        EXPECT_EQ(StoreProgram("P", source), MCS_OK);
        const ShellRig::Run run = rig.RunScreen([] { return RunProgram("P").ok; }, KeyScript());
        EXPECT_FALSE(run.returned) << "the program should wait in a pause";
        return ReadTextGrid();
    }

    ShellRig rig;
};

TEST_F(ProgramScreen, TheDisplayMarkShowsWhatTheStatementLeft)
{
    const struct {
        const char* source;
        const char* grid;
    } cases[] = {
        {"1+2`disp`", "                    3\n             - Disp -\n\n\n\n\n\n"},
        {"`ClrText``disp`", "                 Done\n             - Disp -\n\n\n\n\n\n"},
        {"\"AB\"`disp`", "AB\n             - Disp -\n\n\n\n\n\n"},
        {"5`->`A`disp`", "                    5\n             - Disp -\n\n\n\n\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridInPause(c.source), c.grid) << c.source;
}

TEST_F(ProgramScreen, ExeEndsThePauseAndTheProgramGoesOn)
{
    ASSERT_EQ(StoreProgram("P", "1`disp`2`->`A`disp`"), MCS_OK);
    const ShellRig::Run run =
        rig.RunScreen([] { return RunProgram("P").ok; }, KeyScript().Press("EXE").Press("EXE"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, 1);
    EXPECT_DOUBLE_EQ(LetterValue('A'), 2);
}

TEST_F(ProgramScreen, AForStatementEndingWithTheDisplayMarkPausesOnEveryPass)
{
    ASSERT_EQ(StoreProgram("P", "`For`1`->`A`To`3`disp`B+A`->`B:`Next`"), MCS_OK);
    // Three passes, three pauses: two EXE leave the third waiting.
    const ShellRig::Run run = rig.RunScreen([] { return RunProgram("P").ok; }, KeyScript().Keys("EXE EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_DOUBLE_EQ(LetterValue('B'), 3);
    EXPECT_DOUBLE_EQ(LetterValue('A'), 3);
}

} // namespace

}  // namespace program_screen_test
