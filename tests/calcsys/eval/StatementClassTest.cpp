// The statement classes: the four tables as rows, the class of single
// tokens, the stepped-over string prefixes, and the output-mode step each
// class takes before its handler.
#include "ProgramText.h"

#include "calcsys/eval/StatementClasses.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/KeyQueue.h"

#include <gtest/gtest.h>

namespace statement_class_test {

namespace {

TEST(StatementClassTable, RowsAreSortedDisjointAndInsideTheFourTables)
{
    unsigned previousLast = 0;
    bool first = true;
    for (const StatementClassRange& row : StatementClassRows()) {
        SCOPED_TRACE(row.first);
        EXPECT_LE(row.first, row.last);
        if (!first) {
            EXPECT_GT(row.first, previousLast);
        }
        first = false;
        previousLast = row.last;
        const unsigned lead = row.first >> 8;
        EXPECT_EQ(lead, static_cast<unsigned>(row.last >> 8)) << "a row stays inside one table";
        EXPECT_TRUE(lead == 0 || lead == 0x7F || lead == 0xF7 || lead == 0xF9);
        if (lead == 0xF9) {
            EXPECT_LT(row.last & 0xFF, 0x40u);
        }
        EXPECT_NE(row.statementClass, kClassOther) << "class 0 is the default, never a row";
    }
}

TEST(StatementClassTable, ClassesOfSingleTokens)
{
    const struct {
        unsigned code;
        int statementClass;
    } cases[] = {
        {0x00, 99},   {0x0C, 12},   {0x0D, 11},   {0x0E, 13},   {0x13, 14},   {':', 12},    {'?', 15},
        {'A', 2},     {'[', 2},     {'"', 51},    {'\'', 52},   {0xD1, 3},    {0xD3, 55},   {0xD8, 0},
        {0xE2, 29},   {0xEC, 29},   {0xE8, 31},   {0xED, 26},   {0xEB, 1},    {0x7F51, 4},  {0x7F6F, 4},
        {0x7F50, 2},  {0x7F42, 16}, {0x7F34, 1},  {0xF700, 21}, {0xF701, 0},  {0xF705, 0},  {0xF706, 0},
        {0xF707, 22}, {0xF70B, 23}, {0xF709, 24}, {0xF70D, 25}, {0xF70C, 27}, {0xF70E, 50}, {0xF710, 53},
        {0xF718, 54}, {0xF91E, 54}, {0xF711, 56}, {0xF716, 57}, {0xF714, 58}, {0xF79F, 59}, {0xF7B0, 16},
        {0xF72E, 3},  {0xF796, 1},  {0xF7AF, 2},  {0xF901, 0},  {0xF920, 3},  {0xF93F, 0},  {0xF940, 0},
        {0xF9FF, 0},  {0xE541, 0},  {0xE6BB, 0},  {0xE700, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatementClassOfCode(c.code), c.statementClass) << std::hex << c.code;
}

TEST(StatementClassTable, TheStringPrefixesAreSteppedOver)
{
    for (unsigned prefix : {0x7F34u, 0x7F35u, 0x7F36u}) {
        ProgramBytes bytes = {0x7F, static_cast<TokByte>(prefix & 0xFF), '"', 'A', '"', 0};
        const TokByte* pos = bytes.data();
        EXPECT_EQ(GetStatementClass(&pos), 51) << std::hex << prefix;
        EXPECT_EQ(pos - bytes.data(), 2);
    }
    const ProgramBytes plain = ProgramSource("A");
    const TokByte* pos = plain.data();
    EXPECT_EQ(GetStatementClass(&pos), 2);
    EXPECT_EQ(pos, plain.data());
}

class StatementDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ResetEvaluatorState());
        SetupSetByte(kCallDepthSetupByte, 1);
    }
    void TearDown() override
    {
        HandleHeapFreeAll();
        KeyQueueReset();
        SetupInitAll();
    }

    // The output mode after one statement from the given mode.
    int ModeAfter(const std::string& source, int modeBefore)
    {
        const ProgramBytes text = ProgramSource(source);
        ProgramRunState state = FreshRunState();
        state.outputMode = modeBefore;
        ProgramLevels levels{};
        levels[0].textStart = text.data();
        const TokByte* pos = text.data();
        TokenCell cell{':', 0};
        complex_bcd result{};
        DispatchStatement(&pos, &cell, &result, &state, levels);
        HandleHeapFreeAll();
        return state.outputMode;
    }
};

TEST_F(StatementDispatch, EachClassStepsTheOutputModeBeforeItsHandler)
{
    const struct {
        const char* source;
        int before;
        int after;
    } cases[] = {
        {"`#F940`", 9, 1},      // class 0
        {"`Fix`", 9, 1},        // set-up: the table and statistics modes become text
        {"`Fix`", 5, 5},        //   others stay
        {"`ViewWindow`", 5, 1}, //   except ViewWindow, RclGMEM, RclV-Win
        {"`#F796`", 5, 1},
        {"`Cls`", 9, 1},        // graph commands: 5, Cls and ClrGraph 1, the tables 8 and 9
        {"`ClrGraph`", 9, 1},
        {"`DispF-Tbl`", 1, 8},
        {"`#F72F`", 1, 9},
        {"`#E0`1", 1, 5},       //   a Plot whose handler fails (no y) shows the step alone
        {"\n", 9, 9},           // an empty line keeps it
        {":", 9, 1},
        {"`disp`", 9, 1},
        {"`->`", 9, 1},
        {"`=>`", 9, 1},
        {"`IfEnd`", 9, 9},      // the block statements keep it
        {"`Next`", 9, 9},
        {"`WhileEnd`", 9, 9},
        {"`LpWhile`", 9, 9},
        {"`Break`", 9, 1},
        {"'comment", 9, 9},
        {"`Rnd`", 9, 0},
        {"\"AB\"", 5, 2},     // a printed string: located text
        {"1`=>`2", 5, 5},       // a condition before the jump arrow keeps the mode it found
        {"0`=>`2", 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModeAfter(c.source, c.before), c.after) << c.source;
}

// A string stored as a graph function keeps the graph screen that an earlier
// statement left as the result: the statement shows the last graph (nothing
// kept: a cleared picture) and goes on. From any other mode the statement
// leaves text and the program ends quietly.
TEST_F(StatementDispatch, AStringStoredAsAFunctionKeepsTheGraphResult)
{
    const ProgramBytes text = ProgramSource("\"AB\"`->``#7FF0`1");
    for (const int before : {kRunOutputGraph, kRunOutputValue, kRunOutputText}) {
        SCOPED_TRACE(before);
        ProgramRunState state = FreshRunState();
        state.outputMode = before;
        ProgramLevels levels{};
        levels[0].textStart = text.data();
        const TokByte* pos = text.data();
        TokenCell cell{':', 0};
        complex_bcd result{};
        const int ok = DispatchStatement(&pos, &cell, &result, &state, levels);
        HandleHeapFreeAll();
        ASSERT_STREQ(reinterpret_cast<const char*>(GraphFuncGetText(1)), "AB");
        if (before == kRunOutputGraph) {
            EXPECT_EQ(ok, 1);
            EXPECT_EQ(ValueErrorCode(&result), 0u);
            EXPECT_EQ(GrpModeGet(), 11);
        } else {
            EXPECT_EQ(ok, 1);
            EXPECT_EQ(state.outputMode, kRunOutputText);
        }
    }
}

} // namespace

}  // namespace statement_class_test
