// The set-up commands of programs, run as program lines: the token tables,
// the table-variable follow-up, pen styles and selections, ViewWindow,
// Factor, the statistics statements and D Var.
#include "ProgramText.h"

#include "calcsys/eval/OperandParsing.h"
#include "calcsys/eval/SetupCommands.h"
#include "calcsys/memory/DynaCond.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/stat/StatGraphSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace setup_commands_test {

namespace {

// Runs one-line programs through RunLine and checks two things: the error number in the outcome
// and the state the line left behind. That state lives outside the outcome, in setup bytes, stored
// functions, the view window, statistics graph records and the dynamic condition, so a test seeds
// it first and reads it back through the memory calls afterwards. The helpers build the lists and
// graph functions the lines refer to. All tests share this global state, so the fixture resets it
// around each one. Inside a test the lines run in sequence, and later checks often rely on what an
// earlier line stored.
class SetupCommands : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a half-reset
    // evaluator.
    void SetUp() override { ASSERT_TRUE(ResetEvaluatorState()); }
    void TearDown() override
    {
        // The slot count has to be read before HandleHeapFreeAll, which would otherwise hide a
        // temporary value that a command failed to release.
        EXPECT_EQ(HeapSlotsInUse(), 0);
        SetupInitAll();
        HandleHeapFreeAll();
    }
    // Deletes list n first, ignoring the result because the list may not exist yet, so that
    // ListCreate starts from a free number. The ASSERT leaves only this helper on failure; the
    // calling test goes on.
    static void StoreList(int n, int size)
    {
        ListDelete(0, n);
        ASSERT_EQ(ListCreate(0, n, size), 0);
    }
    static void Graph(int n, int type, const char* text)
    {
        // The type is split into two bytes with the low byte first.
        const std::uint8_t header[4] = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(type >> 8),
                                        0x80, 2};
        // ProgramSource appends the zero byte that ends the text, which is why no length is handed
        // to GraphFuncStore.
        const ProgramBytes t = ProgramSource(text);
        ASSERT_EQ(GraphFuncStore(n, header, t.data()), 0);
    }
    // AsDouble takes a complex value, so the single real cell is placed in the real part of a
    // zeroed one.
    static double Field(const oneside_bcd& cell)
    {
        complex_bcd v{};
        v.re = cell;
        return AsDouble(v);
    }
};

TEST_F(SetupCommands, TokenTables)
{
    // Each row seeds one setup byte, runs the command and compares the byte. The rows for item 43
    // show which bits survive: `Fix`2 on 0x80 gives 0xA2, keeping 0x80 and replacing the rest with
    // 0x20 plus the digit, while `#DD` only flips 0x80, as in 0x23 to 0xA3 and back. An error does
    // not always mean an unchanged byte: `Fix`12 takes the digit 1, stores 0x21, and is then
    // refused with 2 for the second digit.
    struct SetupCase {
        const char* source;
        int item;           // the setup item looked at
        int before;         // its value before the command
        // The expected error number, 0 for a line that runs through.
        unsigned error;
        int after;          // its value afterwards
    } cases[] = {
        {"`#D5`", 23, 0, 2, 0},         {"`#D5`", 23, 1, 0, 15},       {"`#D6`", 23, 9, 0, 1},
        {"`#D7`", 23, 9, 0, 7},         {"`#D4`", 23, 15, 0, 9},
        {"`#D9`", 43, 0x00, 0, 0x10},   {"`#D9`", 43, 0x10, 0, 0x00},  {"`#D9`", 43, 0x23, 0, 0x00},
        {"`#D9`", 43, 0x35, 0, 0x00},   {"`#D9`", 43, 0x80, 0, 0x90},  {"`#D9`1", 43, 0x90, 0, 0x80},
        {"`#D9`2", 43, 0x00, 0, 0x10},  {"`#D9`3", 43, 0x10, 8, 0x10},
        {"`#DA`", 19, 1, 0, 0},         {"`#DB`", 19, 0, 0, 1},        {"`#DC`", 19, 0, 0, 2},
        {"`#DD`", 43, 0x23, 0, 0xA3},   {"`#DD`", 43, 0xA3, 0, 0x23},
        {"`Fix`2", 43, 0x80, 0, 0xA2},  {"`Fix`12", 43, 0x00, 2, 0x21}, {"`#E4`9", 43, 0x00, 0, 0x39},
        {"`#E4`A", 43, 0x00, 8, 0x00},
        {"`#F908`", 42, 1, 0, 0},       {"`#F909`", 42, 0, 0, 1},      {"`#F90A`", 42, 0, 0, 2},
        {"`#F90B`", 43, 0x10, 0, 0x90}, {"`#F90C`", 43, 0x90, 0, 0x10},
        {"`#F910`", 48, 4, 0, 3},       {"`#F910`", 48, 2, 0, 1},      {"`#F910`", 48, 0, 0, 0},
        {"`#F911`", 48, 3, 0, 4},       {"`#F911`", 48, 1, 0, 2},
        {"`#F91C`3", 46, 1, 0, 3},      {"`#F91C`7", 46, 1, 8, 1},     {"`#F91D`12", 47, 0, 0, 12},
        {"`#F91D`27", 47, 5, 8, 5},
        {"`#F71C`", 86, 3, 0, 0},       {"`#F71F`", 86, 0, 0, 3},
        {"`#F760`", 32, 1, 0, 0},       {"`#F761`", 32, 0, 0, 1},
        {"`#F763`", 24, 3, 0, 0},       {"`#F764`", 24, 0, 0, 1},      {"`#F765`", 24, 0, 0, 2},
        {"`#F767`", 24, 0, 0, 3},       {"`#F76A`", 24, 0, 0, 4},      {"`#F76D`", 24, 0, 0, 7},
        {"`#F770`", 25, 1, 0, 0},       {"`#F771`", 25, 0, 0, 1},
        {"`#F776`", 45, 4, 0, 0},       {"`#F777`3", 45, 0, 0, 3},     {"`#F777`0", 45, 2, 8, 2},
        {"`#F778`", 44, 4, 0, 0},       {"`#F779`20", 44, 0, 0, 20},   {"`#F779`21", 44, 1, 8, 1},
        {"`#F77A`", 28, 0, 0, 1},       {"`#F77D`", 28, 1, 0, 0},
        {"`#F788`", 47, 3, 0, 0},       {"`#F7B4`", 47, 0, 0, 3},      {"`#F7BA`", 46, 1, 0, 3},
        {"`#F7BE`", 85, 1, 0, 0},       {"`#F7BF`", 85, 0, 0, 1},
        {"`#F7C0`", 33, 1, 0, 0},       {"`#F7D0`", 33, 0, 0, 1},      {"`#F7C1`", 35, 1, 0, 0},
        {"`#F7D1`", 35, 0, 0, 1},       {"`#F7C2`", 29, 1, 0, 0},      {"`#F7D2`", 29, 0, 0, 1},
        {"`#F7C3`", 27, 1, 0, 0},       {"`#F7D3`", 27, 0, 0, 1},      {"`#F7C4`", 30, 1, 0, 0},
        {"`#F7D4`", 30, 0, 0, 1},       {"`#F7C5`", 26, 1, 0, 0},      {"`#F7D5`", 26, 0, 0, 1},
        {"`#F7C6`", 84, 1, 0, 0},       {"`#F7D6`", 84, 0, 0, 1},      {"`#F7C7`", 37, 1, 0, 0},
        {"`#F7D7`", 37, 0, 0, 1},       {"`#F7CD`", 87, 0, 0, 1},      {"`#F7CE`", 87, 1, 0, 0},
        {"`#F730`", 87, 0, 2, 0},       {"`#F735`", 87, 0, 2, 0},      {"`#F750`", 87, 0, 2, 0},
        {"`#F772`", 87, 0, 2, 0},       {"`#F7CC`", 87, 0, 2, 0},      {"`#F7DC`", 87, 0, 2, 0},
        {"`#7FB8`", 87, 0, 2, 0},       {"`#F7DB`", 87, 0, 0, 0},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.source);
        // Only this byte differs from the defaults, so the value read afterwards depends on the
        // command and this seed.
        SetupSetByte(c.item, static_cast<std::uint8_t>(c.before));
        const ProgramOutcome o = RunLine(c.source);
        EXPECT_EQ(o.error, c.error);
        EXPECT_EQ(SetupGetByte(c.item), c.after);
        // Restores the defaults after each row, because many rows share an item and some commands
        // could change bytes that the row does not look at.
        SetupInitAll();
    }
}

TEST_F(SetupCommands, CommentTokensEndTheStatement)
{
    // 0x7F34-0x7F36 never reach the set-up commands: the interpreter steps
    // over them before it classes a statement.
    for (unsigned code : {0x7F31u, 0x7F32u, 0x7F33u, 0x7F37u, 0x7F38u, 0x7F39u}) {
        SCOPED_TRACE(code);
        char source[40];
        // The code is printed in hex because ProgramSource reads a #name in base 16. The 1/0 after
        // the token would raise an error if it were evaluated, so error 0 shows that the text
        // behind the token was passed over.
        std::snprintf(source, sizeof source, "`#%X`1/0:2`->`A", code);
        const ProgramOutcome o = RunLine(source);
        EXPECT_EQ(o.error, 0u);
    }
}

TEST_F(SetupCommands, TableVariableFollowUp)
{
    // A table screen kept before the command is dropped and marked as changed.
    ASSERT_EQ(MatCreate(kGraphTableMatrix, 1, 1), 0);
    ASSERT_EQ(GrpModeSet(5), 0);
    EXPECT_EQ(RunLine("`#F788`").error, 0u);
    EXPECT_EQ(GrpModeGet(), 11);
    // MatDelete serves as the existence check here: it must fail because the command has already
    // removed the matrix.
    EXPECT_NE(MatDelete(kGraphTableMatrix), 0) << "the stored table was kept";
    // A graph screen that is no table screen stays as it was.
    ASSERT_EQ(GrpModeSet(1), 0);
    EXPECT_EQ(RunLine("`#F7B2`").error, 0u);
    EXPECT_EQ(GrpModeGet(), 1);
    // Without a kept graph screen nothing is marked.
    GrpModeDelete();
    // This token writes setup item 47, as `#F788` does above, but GrpModeDelete has just removed
    // the stored mode. The 0 read next shows that the command does not create one.
    EXPECT_EQ(RunLine("`#F91D`4").error, 0u);
    EXPECT_EQ(GrpModeGet(), 0);
}

TEST_F(SetupCommands, PenStyles)
{
    // Function 3 and the recursion formula are the only targets stored. The lines below that name
    // function 4 or `#7FA7` therefore exercise the case of a valid target with nothing behind it.
    Graph(3, GRAPH_TYPE_Y, "X");
    const ProgramBytes formula = ProgramSource("`#7FA1`+1");
    ASSERT_EQ(RecurFuncStore(formula.data(), 1), 0);
    EXPECT_EQ(RunLine("`#F73F``#7FF0`3").error, 0u);
    EXPECT_EQ(GraphFuncGetColor(3), 8);
    EXPECT_EQ(RunLine("`#F72C``#7FA0`").error, 0u);
    EXPECT_EQ(RecurFuncGetColor(1), 3);
    EXPECT_EQ(RunLine("`#F72D``#7FA7`").error, 0u); // bn without a text: nothing to set
    EXPECT_EQ(RunLine("`#F72B``#F912`").error, 0u);
    EXPECT_EQ(RunLine("`#F72C``#7FA0`1").error, 2u);
    // A number out of range is an error, 8 for function 21, whereas the unused number 4 below is
    // accepted without effect.
    EXPECT_EQ(RunLine("`#F72C``#7FF0`21").error, 8u);
    EXPECT_EQ(RunLine("`#F72C``#7FF0`3+").error, 2u);
    EXPECT_EQ(RunLine("`#F72C``#7FF0`4").error, 0u); // no function 4: nothing to set
    // The colour is still the 8 set by the first command, so the refused line ending in 3+ did not
    // reach function 3 before its syntax error was found.
    EXPECT_EQ(GraphFuncGetColor(3), 8);
}

TEST_F(SetupCommands, Selections)
{
    Graph(1, GRAPH_TYPE_Y, "X");
    // The one X= function among the three; the check of bit 0x10 further down depends on this
    // type.
    Graph(2, GRAPH_TYPE_X, "Y");
    Graph(3, GRAPH_TYPE_Y, "X+1");
    EXPECT_EQ(RunLine("`#F7D8`").error, 0u);
    // Clearing is checked on all three functions first, so that the bit found on function 2
    // afterwards must come from the select command.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(GraphFuncIsSelected(n, 0x80), 0) << n;
    EXPECT_EQ(RunLine("`#F7C8`2").error, 0u);
    EXPECT_NE(GraphFuncIsSelected(2, 0x80), 0);
    EXPECT_EQ(RunLine("`#F7CA`3").error, 0u);
    EXPECT_NE(GraphFuncIsSelected(3, 0x10), 0);
    // The command reports no error for a function type it cannot mark, so the bit itself has to be
    // read to see that nothing happened.
    EXPECT_EQ(RunLine("`#F7CA`2").error, 0u);
    EXPECT_EQ(GraphFuncIsSelected(2, 0x10), 0) << "an X= function has no dynamic bit";
    EXPECT_EQ(RunLine("`#F7C9`21").error, 8u);
    EXPECT_EQ(RunLine("`#F7CB`").error, 0u);
    EXPECT_EQ(RunLine("`#F7CB``#7FA0`").error, 0u);
    // The same token without an operand is accepted in TokenTables; here the trailing A makes it a
    // syntax error.
    EXPECT_EQ(RunLine("`#F7DB`A").error, 2u);
}

TEST_F(SetupCommands, ViewWindow)
{
    // The blank second value below keeps the current xmax, so the test needs the known start
    // window, where xmax is 6.3.
    ASSERT_EQ(VWinSetInit(1), 0);
    ViewWindow w{};
    EXPECT_EQ(RunLine("`ViewWindow`1,,3").error, 0u);
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_DOUBLE_EQ(Field(w.xmin), 1);
    EXPECT_DOUBLE_EQ(Field(w.xmax), 6.3);
    EXPECT_DOUBLE_EQ(Field(w.xscale), 3);
    // The dot sizes are recomputed from the new range, not kept: xmax minus xmin is 6.3 - 1 = 5.3,
    // divided by 126 here and by 62 for halfXdot.
    EXPECT_NEAR(Field(w.xdot), 5.3 / 126, 1e-12);
    EXPECT_NEAR(Field(w.halfXdot), 5.3 / 62, 1e-12);

    EXPECT_EQ(RunLine("`ViewWindow`").error, 2u);
    // Blanks may stand between values, but a list made of blanks alone is refused like a missing
    // one.
    EXPECT_EQ(RunLine("`ViewWindow`,,").error, 2u);
    // Equal limits leave a range of zero width, which gets its own error number, 28, instead of
    // the syntax error 2.
    EXPECT_EQ(RunLine("`ViewWindow`2,2").error, 28u);
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_DOUBLE_EQ(Field(w.xmin), 1) << "a refused window is not written";
    EXPECT_EQ(RunLine("`ViewWindow`,,,,,,,,,").error, 2u);
    EXPECT_EQ(RunLine("`ViewWindow`~2,2,~1,~3,3,1,0,1,0.5").error, 0u);
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_DOUBLE_EQ(Field(w.xscale), 1) << "a negative scale is negated";
    EXPECT_DOUBLE_EQ(Field(w.tpitch), 0.5);
    // A tenth value: the window is written, then the statement is refused.
    EXPECT_EQ(RunLine("`ViewWindow`~4,4,1,~3,3,1,0,1,0.5,7").error, 2u);
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_DOUBLE_EQ(Field(w.xmin), -4);
}

// The model's vectors (gen_window_command_vectors.py): each program line run
// and the whole window compared digit by digit.
TEST_F(SetupCommands, WindowCommandVectors)
{
    // The path is built from the source directory, so the test does not depend on the directory it
    // is started in.
    std::ifstream file(std::string(KES_SOURCE_DIR) + "/tests/calcsys/eval/window_command_vectors.txt");
    ASSERT_TRUE(file.good());
    std::string line;
    int count = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        SCOPED_TRACE(line);
        // A line holds the program text, the error number and the window fields, separated by two
        // tabs. If there is no tab at all, tab1 + 1 wraps to 0 and the second search fails too, so
        // the one check on tab2 covers both cases.
        const std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
        ASSERT_NE(tab2, std::string::npos);
        // The window is not reset between lines, so each command starts from what the previous one
        // left and the order of the lines in the file matters. std::stoi stops at the second tab,
        // so the number need not be cut out.
        EXPECT_EQ(RunLine(line.substr(0, tab1)).error, static_cast<unsigned>(std::stoi(line.substr(tab1 + 1))));
        ViewWindow w{};
        ASSERT_EQ(VWinGet(&w), 0);
        std::stringstream fields(line.substr(tab2 + 1));
        for (int k = 0; k < kViewWindowFields; ++k) {
            std::string want;
            fields >> want;
            oneside_bcd expected{};
            TextToValue(want.c_str(), &expected);
            // The window is read as an array of cells, which holds only while ViewWindow consists
            // of kViewWindowFields values in the same order as the fields in the file.
            const oneside_bcd& got = reinterpret_cast<const oneside_bcd*>(&w)[k];
            EXPECT_EQ(std::memcmp(got.b, expected.b, 12), 0) << "field " << k << " want " << want;
        }
        ++count;
    }
    // Without this, an empty or truncated file would run few or no comparisons and still pass.
    EXPECT_GT(count, 90);
}

TEST_F(SetupCommands, Factor)
{
    ASSERT_EQ(VWinSetInit(1), 0);
    ViewWindow w{};
    // One factor divides both axes: xmax goes from 6.3 to 3.15 and ymax from 3.1 to 1.55.
    EXPECT_EQ(RunLine("`#EA`2").error, 0u);
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_DOUBLE_EQ(Field(w.xmin), -3.15);
    EXPECT_DOUBLE_EQ(Field(w.xmax), 3.15);
    EXPECT_DOUBLE_EQ(Field(w.ymin), -1.55);
    EXPECT_DOUBLE_EQ(Field(w.ymax), 1.55);
    EXPECT_NEAR(Field(w.xdot), 6.3 / 126, 1e-12);

    // Start again from the initial window, since a factor works on the current one and would
    // otherwise add to the previous zoom.
    ASSERT_EQ(VWinSetInit(1), 0);
    // With two factors each axis has its own: x is 6.3 / 2 = 3.15 and y is 3.1 / 0.5 = 6.2.
    EXPECT_EQ(RunLine("`#EA`2,0.5").error, 0u);
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_DOUBLE_EQ(Field(w.xmax), 3.15);
    EXPECT_DOUBLE_EQ(Field(w.ymax), 6.2);

    ASSERT_EQ(VWinSetInit(1), 0);
    EXPECT_EQ(RunLine("`#EA`0").error, 3u);
    EXPECT_EQ(RunLine("`#EA`2,0").error, 3u);
    EXPECT_EQ(RunLine("`#EA`1`#0F`98").error, 28u);
    EXPECT_EQ(RunLine("`#EA`1`#0F`~98").error, 28u);
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_DOUBLE_EQ(Field(w.xmax), 6.3) << "a failing factor leaves the window";
}

TEST_F(SetupCommands, StatisticsCalculations)
{
    StoreList(1, 3);
    StoreList(2, 3);
    // List 3 is one element longer than the others, so pairing it with list 1 or 2 gives the size
    // error 9.
    StoreList(3, 4);
    // On these lists an error 3 shows that the operands were accepted and the calculation was
    // reached, while 2 means the statement was refused by its form. A third list shows the
    // difference: `#F742` takes it, `#F734` does not.
    struct CalcCase {
        const char* source;
        unsigned error;
    } cases[] = {
        // The lists hold zeros: a regression on them is Ma ERROR, the
        // one-variable calculation is computed.
        {"`#F742``List`1,`List`2", 3},        {"`#F742``List`1,`List`3", 9},
        {"`#F740``List`1", 0},                {"`#F740``List`1,`List`3", 9},
        {"`#F740``List`1,1", 0},              {"`#F742``List`1,`List`2,1", 3},
        {"`#F742``List`1,`List`2,`List`2", 3}, {"`#F749``List`1,`List`2,`List`3", 9},
        {"`#F734``List`1,`List`2", 3},        {"`#F734``List`1,`List`2,`List`2", 2},
        {"`#F736``List`1,`List`2", 3},        {"`#F742``List`1", 2},
        {"`#F742``List`1 `List`2", 2},        {"`#F741`A,`List`2", 2},
    };
    for (const CalcCase& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(RunLine(c.source).error, c.error);
    }
}

TEST_F(SetupCommands, StatisticsGraphRecords)
{
    StatGraphRecord records[kStatGraphRecords]{};
    // The leading token picks the record, `#F74A` for index 1, and `#F7CC` sets its draw flag. The
    // 1 in the frequency place is stored as freqList 0, while a list there is stored by its
    // number, as the third graph below shows.
    EXPECT_EQ(RunLine("`#F74A``#F7CC`,`#F750`,`List`3,`List`4,1,`#F74D`").error, 0u);
    ASSERT_EQ(ReadStatGraphRecords(records), 0);
    EXPECT_EQ(records[1].draw, 1);
    EXPECT_EQ(records[1].graphType, kStatGraphScatter);
    EXPECT_EQ(records[1].xList, 3);
    EXPECT_EQ(records[1].yList, 4);
    EXPECT_EQ(records[1].freqList, 0);
    EXPECT_EQ(records[1].markType, 2);

    // `#F753` stands for two graph types, told apart by the last value: 1 gives the mean box and 0
    // the median box. When that value is left out, the type already in the record decides, which
    // the next lines check in that order.
    EXPECT_EQ(RunLine("`#F74B``#F7DC`,`#F753`,`List`5,,1").error, 0u);
    ASSERT_EQ(ReadStatGraphRecords(records), 0);
    EXPECT_EQ(records[2].draw, 0);
    EXPECT_EQ(records[2].graphType, kStatGraphMeanBox);
    EXPECT_EQ(records[2].xList, 5);
    EXPECT_EQ(RunLine("`#F74B``#F7CC`,`#F753`").error, 0u);
    ASSERT_EQ(ReadStatGraphRecords(records), 0);
    EXPECT_EQ(records[2].graphType, kStatGraphMeanBox) << "MedBox keeps the mean box";
    EXPECT_EQ(RunLine("`#F74B``#F7CC`,`#F753`,,,0").error, 0u);
    ASSERT_EQ(ReadStatGraphRecords(records), 0);
    EXPECT_EQ(records[2].graphType, kStatGraphMedBox);

    EXPECT_EQ(RunLine("`#F74C``#F7CC`,`#F757`,`List`1,`List`2,`List`3,`#7F34`").error, 0u);
    ASSERT_EQ(ReadStatGraphRecords(records), 0);
    EXPECT_EQ(records[3].graphType, kStatGraphLinear);
    EXPECT_EQ(records[3].freqList, 3);

    // A copy taken before the failing commands. They all address this record, and the byte
    // comparison at the end also catches a field written before the error was noticed.
    const StatGraphRecord before = records[1];
    EXPECT_EQ(RunLine("`#F74A``#F7CC`,,`List`1").error, 2u);
    EXPECT_EQ(RunLine("`#F74A``#F750`").error, 2u);
    EXPECT_EQ(RunLine("`#F74A``#F7CC`,`#F750`,`List`1,`List`2,1,`#F74D`,`#7F34`,1").error, 2u);
    EXPECT_EQ(RunLine("`#F74A``#F7DC`,`#F733`,`List`1,`List`2,1").error, 2u);
    ASSERT_EQ(ReadStatGraphRecords(records), 0);
    EXPECT_EQ(std::memcmp(&records[1], &before, sizeof before), 0) << "a failing command changed the record";
}

TEST_F(SetupCommands, DynamicVariable)
{
    EXPECT_EQ(RunLine("`#F780`B").error, 0u);
    complex_bcd value{};
    DynaCond cond{};
    // LoadDynaCond reports success with 1, unlike the store and read calls above that return 0.
    ASSERT_EQ(LoadDynaCond(&value, &cond), 1);
    // The letter is kept as a number, 2 for B.
    EXPECT_EQ(cond.letter, 2);
    for (const char* source : {"`#F780`X", "`#F780`Y", "`#F780`T", "`#F780``r`", "`#F780`1"}) {
        SCOPED_TRACE(source);
        EXPECT_EQ(RunLine(source).error, 2u);
    }
    // Load the condition again, so the check sees the stored state after the refused letters and
    // not the copy read earlier.
    ASSERT_EQ(LoadDynaCond(&value, &cond), 1);
    EXPECT_EQ(cond.letter, 2);
}

} // namespace
} // namespace setup_commands_test
