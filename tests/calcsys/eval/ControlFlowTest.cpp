// The block statements run in programs: one table of programs with the
// letters they leave or the error they end with, the Goto cases whose blocks
// the search rebuilds, and a program that creates lists and matrices in
// every statement and still reads its own text.
#include "ProgramText.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/KeyQueue.h"

#include <gtest/gtest.h>

#include <map>

namespace control_flow_test {

namespace {

class ControlFlow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ResetEvaluatorState()); }
    void TearDown() override
    {
        KeyQueueReset();
        SetupInitAll();
    }
};

struct ProgramCase {
    const char* source;
    unsigned error;                      // 0: runs to its end
    std::map<char, double> letters;      // the letters afterwards
};

void Check(const ProgramCase& c)
{
    SCOPED_TRACE(c.source);
    AlphaClearAll();
    ASSERT_EQ(StoreProgram("P", c.source), MCS_OK);
    const ProgramOutcome o = RunProgram("P");
    EXPECT_EQ(o.error, c.error);
    EXPECT_EQ(o.ok, c.error == 0 ? 1 : 0);
    for (const auto& [letter, value] : c.letters)
        EXPECT_DOUBLE_EQ(LetterValue(static_cast<unsigned char>(letter)), value) << letter;
    EXPECT_EQ(SetupGetByte(kCallDepthSetupByte), 0);
    EXPECT_EQ(HeapSlotsInUse(), 0);
}

TEST_F(ControlFlow, ProgramsOfBlocksLoopsAndJumps)
{
    const ProgramCase cases[] = {
        // If, Else, IfEnd
        {"`If`0:`Then`1`->`A:`Else`2`->`A:`IfEnd`:A+10`->`A", 0, {{'A', 12}}},
        {"`If`1:`Then`1`->`A:`Else`2`->`A:`IfEnd`:A+10`->`A", 0, {{'A', 11}}},
        {"`If`1:`Then`5`->`A", 0, {{'A', 5}}},                       // an open If at the end
        {"`If`0:`Then`5`->`A", 0, {{'A', 0}}},
        {"`If`0:`Then``If`1:`Then`1`->`A:`Else`2`->`A:`IfEnd`:3`->`B:`Else`4`->`B:`IfEnd`", 0,
         {{'A', 0}, {'B', 4}}},                                     // a nested If is skipped whole
        {"`If`1:2`->`A", 2, {}},                                     // no Then after the separator
        {"`If`1:`Then`", 2, {}},                                     // the text ends after Then
        {"`If`1:`Then`1`->`A:`Else`2`->`A:`Else`3`->`A:`IfEnd`", 0, {{'A', 1}}},
        // For, Next
        {"`For`1`->`A`To`3:B*10+A`->`B:`Next`", 0, {{'A', 3}, {'B', 123}}},
        {"`For`5`->`A`To`3:B+1`->`B:`Next`", 0, {{'A', 5}, {'B', 0}}},
        {"`For`3`->`A`To`1`Step`~1:B*10+A`->`B:`Next`", 0, {{'A', 1}, {'B', 321}}},
        {"`For`1`->`A`To`3`Step`0:`Next`", 8, {}},
        {"`For`1`->`A`To`2:`For`1`->`C`To`2:B+1`->`B:`Next`:`Next`", 0, {{'B', 4}, {'C', 2}}},
        {"`For`1`->`A`To`3:B+1`->`B", 2, {}},                        // open at the end
        {"`For`1`->`A`To`3", 2, {}},                                 // the statement ends with the text
        {"`For`1`To`3:`Next`", 2, {}},
        {"`For`1`->`A`To`3`Step`", 2, {}},
        // While, WhileEnd
        {"`While`A<3:A+1`->`A:`While`0:B+1`->`B:`WhileEnd`:`WhileEnd`", 0, {{'A', 3}, {'B', 0}}},
        {"`While`0:`While`1:B+1`->`B:`WhileEnd`:`WhileEnd`:7`->`C", 0, {{'B', 0}, {'C', 7}}},
        {"`While`0:1`->`A", 2, {}},                                  // no WhileEnd to skip to
        // Do, LpWhile
        {"`Do`:A+1`->`A:`LpWhile`0", 0, {{'A', 1}}},
        {"`Do`:A+1`->`A:`LpWhile`A<4", 0, {{'A', 4}}},
        {"`Do`:A+1`->`A", 2, {}},
        // Break
        {"`For`1`->`A`To`10:`If`A=3:`Then``Break`:`IfEnd`:`Next`:B+1`->`B", 0, {{'A', 3}, {'B', 1}}},
        {"`Do`:A+1`->`A:`Do`:B+1`->`B:`LpWhile`B<2:`If`A=2:`Then``Break`:`IfEnd`:`LpWhile`1:C+1`->`C", 0,
         {{'A', 2}, {'B', 3}, {'C', 1}}},                            // past an inner Do ... LpWhile
        {"`While`1:`For`1`->`A`To`5:`Next`:`Break`:`WhileEnd`:9`->`B", 0, {{'A', 5}, {'B', 9}}},
        {"`If`1:`Then``Break`:`IfEnd`", 2, {}},                      // outside a loop
        // Lbl, Goto, the jump arrow
        {"`Lbl`1:A+1`->`A:A<3`=>``Goto`1", 0, {{'A', 3}}},
        {"1`->`A:A=0`=>`5`->`B:6`->`C", 0, {{'B', 0}, {'C', 6}}},
        {"0`->`A:A=0`=>`5`->`B:6`->`C", 0, {{'B', 5}, {'C', 6}}},
        {"1`=>`:2`->`A", 2, {}},                                     // nothing after the arrow
        {"`For`1`->`A`To`3:`Goto`2:`Next`:`Lbl`2:7`->`B", 0, {{'A', 1}, {'B', 7}}},  // out of a loop
        {"5`->`A:`Goto`1:`For`1`->`A`To`7:`Lbl`1:B+1`->`B:`Next`", 0, {{'A', 7}, {'B', 3}}}, // into one
        {"`Goto`1:`If`0:`Then`3`->`A:`Lbl`1:4`->`B:`Else`5`->`C:`IfEnd`", 0, {{'A', 0}, {'B', 4}, {'C', 0}}},
        // Isz, Dsz
        {"~1`->`A:`Isz`A:5`->`B:7`->`C", 0, {{'A', 0}, {'B', 0}, {'C', 7}}},
        {"2`->`A:`Dsz`A:5`->`B", 0, {{'A', 1}, {'B', 5}}},
        {"`Isz`1", 2, {}},
    };
    for (const ProgramCase& c : cases)
        Check(c);
}

// The blocks open at a Goto are those the search rebuilt, not the ones open
// where the Goto stood.
TEST_F(ControlFlow, GotoIntoAnotherLoopsBodyLoopsThere)
{
    // A and C loops. With the A loop's block kept, Next would run the A loop
    // again: B would count 5.
    Check({"`For`1`->`A`To`2:`Goto`1:`Next`:`For`1`->`C`To`3:`Lbl`1:B+1`->`B:`Next`", 0,
           {{'A', 1}, {'B', 4}, {'C', 3}}});
}

TEST_F(ControlFlow, GotoIntoTheSameLoopEvaluatesEndAndStepAgain)
{
    // E drops to 1 before the Goto: the rebuilt loop ends at 1.
    Check({"3`->`E:`For`1`->`A`To`E:`If`A=1:`Then`1`->`E:`Goto`1:`IfEnd`:`Lbl`1:B+1`->`B:`Next`", 0,
           {{'A', 1}, {'B', 1}, {'E', 1}}});
}

TEST_F(ControlFlow, AProgramThatCreatesListsAndMatricesInEveryStatementReadsItsOwnText)
{
    // Each pass resizes list 2 and matrix B and stores list 1, moving the items behind them.
    Check({"`For`1`->`A`To`6:A`->``Dim``List`2:{A,A}`->``Dim``Mat`B:{1,A}`->``List`1:C+A`->`C:`Next`:A+100`->`B",
           0, {{'A', 6}, {'B', 106}, {'C', 21}}});
}

} // namespace

}  // namespace control_flow_test
