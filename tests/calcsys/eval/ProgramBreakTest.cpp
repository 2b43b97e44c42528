// Break and the rig: AC typed while a program runs ends it with Break ERROR,
// a run that ends by itself leaves the keys typed after it to the next
// screen, and a program that loops for ever with no AC ends the session at
// the rig's poll bound with the call depth back at 0 and the handle heap
// empty.
#include "ProgramText.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

namespace program_break_test {

namespace {

class ProgramBreak : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StoreProgram("ENDLESS", "`Lbl`1:`Goto`1"), MCS_OK);
        ASSERT_EQ(StoreProgram("CALLER", "`Lbl`2:`Prog`\"ENDLESS\""), MCS_OK);
        ASSERT_EQ(StoreProgram("SHORT", "`Lbl`1:`Lbl`2:`Lbl`3"), MCS_OK);
    }

    // Runs the program in the rig; the error number, or -1 when the keys ran out.
    int Run(const char* program, const KeyScript& keys)
    {
        // The key wait that starts a run switches the check off, with any request of a run before.
        BreakDisable();
        const ShellRig::Run run =
            rig.RunScreen([program] { return static_cast<int>(RunProgram(program).error); }, keys);
        last = run;
        return run.returned ? run.value : -1;
    }

    ShellRig rig;
    ShellRig::Run last{};
};

TEST_F(ProgramBreak, AcTypedDuringAnEndlessLoopIsBreakError)
{
    EXPECT_EQ(Run("ENDLESS", KeyScript().WhileRunning("AC", 50)), 1);
    EXPECT_EQ(rig.BreakPolls(), 50u);
    EXPECT_EQ(Run("CALLER", KeyScript().WhileRunning("AC", 30)), 1);
    EXPECT_EQ(rig.BreakPolls(), 30u);
    EXPECT_EQ(SetupGetByte(kCallDepthSetupByte), 0);
    EXPECT_EQ(HeapSlotsInUse(), 0);
}

TEST_F(ProgramBreak, EveryKindOfLoopPollsAfterEachStatement)
{
    const char* const loops[] = {
        "`While`1:`WhileEnd`",
        "`Do`:`LpWhile`1",
        "`For`1`->`A`To`1`#0F`50:`Next`", // an end no run reaches
        "`For`1`->`A`To`3:`If`1:`Then``Lbl`1:`Goto`1",
    };
    for (const char* loop : loops) {
        SCOPED_TRACE(loop);
        ASSERT_EQ(StoreProgram("LOOP", loop), MCS_OK);
        EXPECT_EQ(Run("LOOP", KeyScript().WhileRunning("AC", 40)), 1);
        EXPECT_EQ(rig.BreakPolls(), 40u);
        rig.SetBreakPollLimit(100);
        EXPECT_EQ(Run("LOOP", KeyScript()), -1);
        rig.SetBreakPollLimit(200000);
        EXPECT_EQ(SetupGetByte(kCallDepthSetupByte), 0);
        EXPECT_EQ(HeapSlotsInUse(), 0);
    }
}

TEST_F(ProgramBreak, OtherKeysTypedDuringARunAreThrownAway)
{
    rig.SetBreakPollLimit(200);
    // EXE at the tenth poll is flushed by that poll; the loop goes on to the bound.
    EXPECT_EQ(Run("ENDLESS", KeyScript().WhileRunning("EXE", 10)), -1);
    EXPECT_EQ(last.runKeysDropped, 0);
}

TEST_F(ProgramBreak, AFiniteRunLeavesTheKeysTypedAfterItToTheNextScreen)
{
    int key = 0;
    const ShellRig::Run run = rig.RunScreen(
        [&] {
            const ProgramOutcome o = RunProgram("SHORT");
            std::int32_t code = 0;
            GetKey(&code);
            key = code;
            return o.ok;
        },
        KeyScript().WhileRunning("AC", 1000).Keys("7"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, 1);
    EXPECT_EQ(run.runKeysDropped, 1) << "the run ended before the AC meant for it";
    EXPECT_EQ(key, '7');
}

TEST_F(ProgramBreak, AnEndlessLoopWithoutAcEndsTheSessionAtTheBound)
{
    rig.SetBreakPollLimit(300);
    EXPECT_EQ(Run("CALLER", KeyScript()), -1);
    EXPECT_EQ(rig.BreakPolls(), 301u);
    EXPECT_EQ(SetupGetByte(kCallDepthSetupByte), 0);
    EXPECT_EQ(HeapSlotsInUse(), 0);
}

} // namespace

}  // namespace program_break_test
