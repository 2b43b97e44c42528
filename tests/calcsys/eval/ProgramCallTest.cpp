// Program calls and jumps run from stored program items: Prog, Return and
// Stop across levels, the call depth limit, the Mode rule of base-n
// programs, labels, the state's program name after a run, the damaged
// program items, and what every run leaves behind (depth 0, an empty handle
// heap).
#include "ProgramText.h"

#include "calcsys/eval/ControlFlow.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/KeyQueue.h"

#include <gtest/gtest.h>

namespace program_call_test {

namespace {

class ProgramCall : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ResetEvaluatorState()); }
    void TearDown() override
    {
        EXPECT_EQ(SetupGetByte(kCallDepthSetupByte), 0) << "the call depth after the run";
        EXPECT_EQ(HeapSlotsInUse(), 0) << "a block was left in the handle heap";
        KeyQueueReset();
        SetupInitAll();
    }
};

std::string Name(const ProgramRunState& state)
{
    return std::string(state.programName, strnlen(state.programName, kProgramNameBytes));
}

TEST_F(ProgramCall, ErrorsOfCallsAndJumpsAndTheProgramTheyHappenedIn)
{
    ASSERT_EQ(StoreProgram("REC", "`Prog`\"REC\""), MCS_OK);
    ASSERT_EQ(StoreProgram("BAD", "`Goto`9"), MCS_OK);
    ASSERT_EQ(StoreProgram("CALLBAD", "`Lbl`1:`Prog`\"BAD\""), MCS_OK);
    ASSERT_EQ(StoreProgram("STOPPER", "`Stop`:`Goto`9"), MCS_OK);
    ASSERT_EQ(StoreProgram("RETURNER", "`Return`:`Goto`9"), MCS_OK);
    ASSERT_EQ(StoreProgram("MAINSTOP", "`Prog`\"STOPPER\":`Goto`9"), MCS_OK);
    ASSERT_EQ(StoreProgram("MAINRET", "`Prog`\"RETURNER\":`Lbl`2"), MCS_OK);
    ASSERT_EQ(StoreProgram("RETBAD", "`Prog`\"RETURNER\":`Goto`8"), MCS_OK);
    ASSERT_EQ(StoreProgram("MISSING", "`Prog`\"NOSUCH\""), MCS_OK);
    ASSERT_EQ(StoreProgram("NINE", "`Prog`\"123456789\""), MCS_OK);
    ASSERT_EQ(StoreProgram("UNCLOSED", "`Prog`\"ABC"), MCS_OK);
    ASSERT_EQ(StoreProgram("LABEL", "`Lbl`+"), MCS_OK);
    ASSERT_EQ(StoreProgram("EMPTY", ""), MCS_OK);
    ASSERT_EQ(StoreProgram("ATEND", "`Prog`\"EMPTY\""), MCS_OK);
    const struct {
        const char* program;
        int ok;
        unsigned error;
        const char* nameAfter;
    } cases[] = {
        {"REC", 0, 6, "REC"},            // the eleventh call is refused
        {"BAD", 0, 5, "BAD"},            // Goto without its Lbl
        {"CALLBAD", 0, 5, "BAD"},        // the error's own program
        {"MAINSTOP", 1, 0, "MAINSTOP"},  // Stop in a called program: the top program's name
        {"MAINRET", 1, 0, "MAINRET"},    // Return goes on after the Prog
        {"RETBAD", 0, 5, "RETBAD"},      // an error after the return is the caller's
        {"MISSING", 0, 5, "MISSING"},    // Prog of a program that does not exist
        {"NINE", 0, 2, "NINE"},          // more than eight characters between the quotes
        {"UNCLOSED", 0, 2, "UNCLOSED"},
        {"LABEL", 0, 8, "LABEL"},        // a label that is not a digit or letter
        {"EMPTY", 1, 0, "EMPTY"},
        {"ATEND", 1, 0, "ATEND"},        // a Prog at the end of the text returns to that end
        {"NOSUCH", 0, 5, ""},            // the launcher's own Prog fails
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const ProgramOutcome o = RunProgram(c.program);
        EXPECT_EQ(o.ok, c.ok);
        EXPECT_EQ(o.error, c.error);
        EXPECT_EQ(Name(o.state), c.nameAfter);
        EXPECT_EQ(SetupGetByte(kCallDepthSetupByte), 0);
        EXPECT_EQ(HeapSlotsInUse(), 0);
    }
}

// Isz or Dsz reaching 0 as the last statement of a called program has no
// statement of its own text to skip: the program returns and the caller's
// statements after the Prog all run.
TEST_F(ProgramCall, IszOrDszReachingZeroAtTheEndOfACalledProgramSkipsNothingInTheCaller)
{
    ASSERT_EQ(StoreProgram("ISZEND", "`Isz`A"), MCS_OK);
    ASSERT_EQ(StoreProgram("DSZEND", "`Dsz`A"), MCS_OK);
    ASSERT_EQ(StoreProgram("CALLISZ", "~1`->`A:`Prog`\"ISZEND\":5`->`B:7`->`C"), MCS_OK);
    ASSERT_EQ(StoreProgram("CALLDSZ", "1`->`A:`Prog`\"DSZEND\":5`->`B:7`->`C"), MCS_OK);
    for (const char* caller : {"CALLISZ", "CALLDSZ"}) {
        SCOPED_TRACE(caller);
        AlphaClearAll();
        const ProgramOutcome o = RunProgram(caller);
        EXPECT_EQ(o.ok, 1);
        EXPECT_EQ(LetterValue('A'), 0);
        EXPECT_EQ(LetterValue('B'), 5);
        EXPECT_EQ(LetterValue('C'), 7);
    }
    AlphaClearAll();
    ASSERT_EQ(StoreProgram("TOPISZ", "~1`->`A:`Isz`A"), MCS_OK);
    const ProgramOutcome top = RunProgram("TOPISZ");
    EXPECT_EQ(top.ok, 1);
    EXPECT_EQ(LetterValue('A'), 0);
}

TEST_F(ProgramCall, ABaseNProgramRunsOnlyInBaseNModeAndAnOrdinaryOneOnlyOutsideIt)
{
    ASSERT_EQ(StoreProgram("BASEN", "`Lbl`1", true), MCS_OK);
    ASSERT_EQ(StoreProgram("PLAIN", "`Lbl`1", false), MCS_OK);
    EXPECT_EQ(RunProgram("BASEN").error, 5u);
    EXPECT_EQ(RunProgram("PLAIN").ok, 1);
    SetupSet(SETUP_MODE, 15);
    EXPECT_EQ(RunProgram("BASEN").ok, 1);
    EXPECT_EQ(RunProgram("PLAIN").error, 5u);
}

TEST_F(ProgramCall, AnErrorInAProgramCalledFromARunLinePointsTheLineAtItsProg)
{
    ASSERT_EQ(StoreProgram("BAD", "`Lbl`1:`Goto`9"), MCS_OK);
    const ProgramOutcome o = RunLine("`Lbl`1:`Prog`\"BAD\":`Lbl`2");
    EXPECT_EQ(o.error, 5u);
    // Behind the separator after the Prog statement ("Lbl 1:Prog "BAD"" is 9 bytes).
    EXPECT_EQ(o.stop, 10);
}

// The statement errors that need no value work.
TEST_F(ProgramCall, StatementsThatCannotStandWhereTheyAreAreSyntaxErrors)
{
    const struct {
        const char* source;
        unsigned error;
    } cases[] = {
        {"`Lbl`1::`Lbl`2", 2},   // two separators in a row
        {"`disp``Lbl`1", 2},     // a display mark at the start of a statement
        {"`->`A", 2},
        {"`#F940`", 2},          // the 0xF9 tokens from 0xF940 up
        {"`#F701`", 2},          // Then alone
        {"`IfEnd`", 2},          // closers without their openers
        {"`Else`", 2},
        {"`Next`", 2},
        {"`WhileEnd`", 2},
        {"`LpWhile`1", 2},
        {"`Break`:`Lbl`1", 2},   // Break outside a loop
        {"`Break`", 2},
        {"`Stop`1", 2},          // Stop not followed by a statement end
        {"`Goto`A", 5},
        {"\n\n`Goto`1", 5},      // empty lines are skipped
        {"`Lbl`\"", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        ASSERT_EQ(StoreProgram("P", c.source), MCS_OK);
        const ProgramOutcome o = RunProgram("P");
        EXPECT_EQ(o.ok, 0);
        EXPECT_EQ(o.error, c.error);
    }
}

TEST_F(ProgramCall, GotoFindsLabelsPastStringsCommentsAndBlocks)
{
    // Run on from the label in the string or the comment, the program would
    // reach Goto 9.
    ASSERT_EQ(StoreProgram("P", "`Goto`Z:\"`Lbl`Z\":'`Lbl`Z:`Goto`9\n`Lbl`Z:`Goto`1:`Lbl`1"), MCS_OK);
    const ProgramOutcome o = RunProgram("P");
    EXPECT_EQ(o.ok, 1);
    EXPECT_EQ(o.error, 0u);
}

// A damaged program item: the text never ends inside the item.
TEST_F(ProgramCall, AProgramItemWithoutATerminatorGivesMemoryErrorAndStaysAsItIs)
{
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"SHORT", {0, 0, 0, 0}}, // shorter than its header
    };
    for (const auto& c : cases) {
        ASSERT_EQ(McsCreateByKind(kProgramItemKind, c.name, static_cast<std::uint32_t>(c.bytes.size()),
                                  c.bytes.data()),
                  MCS_OK);
    }
    // Items whose text runs to the item's end: plain tokens, and a lead byte
    // whose second byte is the item's last zero.
    ASSERT_EQ(StoreProgram("NOEND", "`Lbl`1"), MCS_OK);
    ASSERT_EQ(StoreProgram("LEAD", "AB"), MCS_OK);
    for (const char* name : {"NOEND", "LEAD"}) {
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        ASSERT_EQ(McsPointerByKind(kProgramItemKind, name, &size, &data), MCS_OK);
        const bool lead = std::string(name) == "LEAD";
        for (std::uint32_t i = sizeof(ProgramItemHeader); i < size; ++i)
            data[i] = lead ? (i + 1 == size ? 0 : 0x7F) : ':';
        if (lead && (size - sizeof(ProgramItemHeader)) % 2 == 1)
            data[sizeof(ProgramItemHeader)] = 'A'; // the last lead byte pairs with the final zero
    }
    for (const char* name : {"SHORT", "NOEND", "LEAD"}) {
        SCOPED_TRACE(name);
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        ASSERT_EQ(McsPointerByKind(kProgramItemKind, name, &size, &data), MCS_OK);
        const std::vector<std::uint8_t> before(data, data + size);
        int error = 0;
        EXPECT_EQ(FindProgramText(name, &error), nullptr);
        EXPECT_EQ(error, 4);
        const ProgramOutcome o = RunProgram(name);
        EXPECT_EQ(o.error, 4u);
        ASSERT_EQ(McsPointerByKind(kProgramItemKind, name, &size, &data), MCS_OK);
        EXPECT_EQ(std::vector<std::uint8_t>(data, data + size), before);
    }
    int error = 0;
    EXPECT_EQ(FindProgramText("NOSUCH", &error), nullptr);
    EXPECT_EQ(error, 5);
}

TEST_F(ProgramCall, TheNameMustMatchExactlyNotAsAPrefix)
{
    ASSERT_EQ(StoreProgram("ABC", "`Lbl`1"), MCS_OK);
    int error = 0;
    EXPECT_EQ(FindProgramText("AB", &error), nullptr);
    EXPECT_EQ(error, 5);
    EXPECT_NE(FindProgramText("ABC", &error), nullptr);
}

} // namespace

}  // namespace program_call_test
