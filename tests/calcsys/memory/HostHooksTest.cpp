// Host hooks of the calculator system code on the PC.
#include "calcsys/memory/HostHooks.h"

#include "platform/UserInterface.h"
#include "tests/support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace host_hooks_test {

namespace {

TEST(HostHooks, DisplayDelayAndTimerHooksDoNothing)
{
    HostDisplayRefresh();
    HostDisplayCursor(5, 7);
    HostDisplayUpdate();
    HostDisplayPutByte(127, 63, 0xFF);
    HostDisplayClear();
    HostBusyIndicator();
    // With no handler set, the call neither waits nor counts anything.
    HostSleep(250); // returns at once
    EXPECT_EQ(HostDisplayGetByte(3, 4), 0);
    EXPECT_EQ(HostTimerCount(), 0u);
    EXPECT_TRUE(TestUi().Prompts().empty());
}

// These stand outside the test so that lambdas without captures can reach them.
int g_slept;
std::uint32_t g_timer;

TEST(HostHooks, SleepAndTimerCanBeReplacedAndPutBack)
{
    g_slept = 0;
    g_timer = 1234;
    SetHostSleepHandler([](int milliseconds) { g_slept += milliseconds; });
    SetHostTimerSource([] { return g_timer; });
    HostSleep(10);
    HostSleep(250);
    EXPECT_EQ(g_slept, 260);
    EXPECT_EQ(HostTimerCount(), 1234u);
    // The handlers stay set beyond the test that installs them. Putting back nullptr restores the
    // defaults: the next sleep adds nothing to the 260 and the timer reads 0 again.
    SetHostSleepHandler(nullptr);
    SetHostTimerSource(nullptr);
    HostSleep(10);
    EXPECT_EQ(g_slept, 260);
    EXPECT_EQ(HostTimerCount(), 0u); // the random numbers' fixed seed relies on it
    EXPECT_EQ(GetHostSleepHandler(), nullptr);
    EXPECT_EQ(GetHostTimerSource(), nullptr);
}

TEST(HostHooks, OverwriteQuestionGivesTheImportsAnswers)
{
    const struct {
        int dialog;
        int answer;
    } cases[] = {
        {OverwriteYes, ENGINE_OVERWRITE},
        {OverwriteNo, ENGINE_SKIP}, // also Esc and the close box
        {OverwriteYesToAll, ENGINE_OVERWRITE_ALL},
        {-1, ENGINE_STOP}, // the dialog could not be made
        {7, ENGINE_STOP},
    };
    for (const auto& c : cases) {
        // The answer is queued before the question is asked, and each round takes one.
        TestUi().ExpectOverwrite(c.dialog);
        EXPECT_EQ(EngineConfirmOverwrite("MAT_A"), c.answer) << c.dialog;
        // The item name comes first, on its own line, then the fixed question.
        EXPECT_EQ(TestUi().Prompts().back().text, CString("MAT_A\nWould you like to replace the existing file."));
        EXPECT_TRUE(TestUi().Prompts().back().allowAll);
    }
}

} // namespace

}  // namespace host_hooks_test
