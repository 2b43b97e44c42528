// The function table screens through the rig: generation edge cases, the
// cursor, editing X, the row commands, storing a column, deleting the table,
// the keys that end the loop per folder and arrangement, the table graphs,
// the graphs of the table functions, the table trace and a program's table.
#include "GraphTestSupport.h"

#include "tests/support/DecimalCellValue.h"

#include "calcsys/graph/FunctionTable.h"
#include "calcsys/graph/FunctionTableScreen.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/graph/apps/GraphTableApp.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenResults.h"
#include "tests/support/NoiseDigitTexts.h"
#include "tests/support/ShellRig.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace function_table_screen_test {

namespace {

constexpr int kSetupDerivative = 26;
constexpr int kSetupTableList = 47;
constexpr int kSetupTableDual = 49;
constexpr std::uint8_t kTableFlag = 0x20;
constexpr std::uint8_t kGraphFlag = 0x80;
// The same code as the 351 of the ending-key test, where the table answers it with the plot
// screen. The table trace must hand it back unchanged.
constexpr int kTablePlotCode = 351;

// Stores a function the way the memory routines take it: a 4-byte header of type, flags and a last
// member of 2, passed as raw bytes, then the tokens of the text. By default it is marked for both
// table and graph. The helper returns void because ASSERT_EQ needs that.
void StoreFunction(int n, int type, const char* text, std::uint8_t flags = kTableFlag | kGraphFlag)
{
    const FuncItem header{static_cast<std::uint16_t>(type), flags, 2};
    std::uint8_t bytes[4];
    std::memcpy(bytes, &header, sizeof bytes);
    const EvalText tokens = Tokens(text);
    ASSERT_EQ(GraphFuncStore(n, bytes, tokens.data()), 0);
}

void SetRange(const char* start, const char* end, const char* step)
{
    const range r{Num(start), Num(end), Num(step)};
    ASSERT_EQ(TableRangeSet(&r), 0);
}

// Reads a cell as text, counting rows and columns from 1; column 1 holds X and the values follow.
// A cell that cannot be read gives "missing" and a stored error gives E and its number, so neither
// can be mistaken for a value.
std::string Cell(int matrix, int row, int column)
{
    complex_bcd v{};
    if (MatGetElement(matrix, row, column, &v) != 0)
        return "missing";
    return ValueErrorCode(&v.re) != 0 ? "E" + std::to_string(ValueErrorCode(&v.re)) : Show(v.re);
}

// Expected numbers take the same path to text as Cell, so the two compare equal whatever the
// display format is.
std::string N(const char* text)
{
    return Show(Num(text));
}

// Gives -1 when the matrix cannot be read and 0 when it exists without rows. Several tests rest on
// this difference: a deleted table against an emptied one that keeps its columns.
int Rows(int matrix = kGraphTableMatrix)
{
    int rows = 0;
    int columns = 0;
    return MatGetSize(matrix, &rows, &columns) == 0 ? rows : -1;
}

int Columns(int matrix = kGraphTableMatrix)
{
    int rows = 0;
    int columns = 0;
    return MatGetSize(matrix, &rows, &columns) == 0 ? columns : -1;
}

// Where the cursor and the window stand, in the order cursor column, left column, cursor row, top
// row, as Screen fills it.
struct View {
    std::uint32_t c, f, r, t;
    bool operator==(const View&) const = default;
};

// Offers three depths of driving the table. Generate only fills the matrix, KeyLoop runs the key
// loop on a table that is already there, and Screen runs a whole screen code. Each calls Load
// first, so the cursor and settings in ctx start afresh, while the matrix, functions, range and
// kept graph mode live in memory and carry over between calls.
class FunctionTableScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The error count and last error are kept outside the fixture, so they are cleared before
        // each test.
        ErrorBoxResetRecord();
        ASSERT_EQ(VWinSetInit(1), 0);
        SetupSet(kSetupTableDual, 1);
        SetupSet(SETUP_FUNC_TYPE, 0);
        SetCurrentFolder("@TABLE");
    }
    // A context as the graph/table sequencer makes it, in the arrangement.
    void Load(int arrangement)
    {
        // Also clears the pointer to the function entries, which is why it is set again below.
        ctx = GraphContext{};
        // Drops the entries loaded by an earlier run of the same test.
        std::memset(table, 0, sizeof table);
        ctx.table = table;
        LoadGraphSettings(&ctx);
        // Changes only the arrangement bits, and does so after the settings are loaded, so that
        // nothing loaded can replace the arrangement asked for. The tests use 0 for the table
        // alone, 2 for Graph to Table and 3 for table and graph together.
        ctx.mode0 = static_cast<std::uint8_t>((ctx.mode0 & ~kMode0Dual) | (arrangement << kMode0DualShift));
        if (arrangement != 0)
            ctx.arrangement |= kArrHalf;
        ctx.tableMatrix = kGraphTableMatrix;
        LoadViewWindow(&ctx, 1);
    }
    // A screen code run on a context of the arrangement; the view kept afterwards.
    ShellRig::Run Screen(int code, int arrangement, const std::string& keys, const char* folder = "@TABLE")
    {
        return rig.RunScreen(
            [=, this] {
                // The folder is set inside the run because the result of some keys depends on it.
                // The lambda copies the arguments but works on the fixture's own ctx, so a test
                // can look at the cursor afterwards.
                SetCurrentFolder(folder);
                Load(arrangement);
                const int r = FunctionTableScreen(code, &ctx, 0);
                view = {ctx.tableCursorColumn, ctx.tableLeft, ctx.tableCursorRow, ctx.tableTop};
                return r;
            },
            KeyScript().Keys(keys));
    }
    // The key loop alone on a generated table.
    ShellRig::Run KeyLoop(int arrangement, const char* folder, int firstKey, const std::string& keys = "")
    {
        return rig.RunScreen(
            [=, this] {
                // Nothing is generated here: the caller needs a table in the matrix already. The
                // functions are still loaded, since editing a row computes its values again.
                SetCurrentFolder(folder);
                Load(arrangement);
                LoadGraphFunctionTable(&ctx, kPurposeTable);
                // The first key is handed over directly, ahead of the scripted ones. This lets a
                // test send a code and use a scripted EXIT to see whether the loop was still
                // running.
                return FunctionTableKeyLoop(&ctx, firstKey);
            },
            KeyScript().Keys(keys));
    }
    int Generate()
    {
        // Returns the generator's own error number, 0 when the table was made, without opening a
        // screen.
        Load(0);
        LoadGraphFunctionTable(&ctx, kPurposeTable);
        return GenerateFunctionTable(&ctx);
    }

    ShellRig rig;
    // ctx points into this array, so both live as long as the fixture.
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    View view{};
};

TEST_F(FunctionTableScreenTest, GenerationRefusesWhatTheTableCannotHold)
{
    // The list member goes into the setup: 0 takes X from the range, a number n takes it from List
    // n. List 1 is made below with a complex second element, and List 2 is not created by this
    // test.
    struct Case {
        const char* what;
        const char* text;
        int list;
        int result;
    } cases[] = {
        {"list function", "{1,2}X", 0, kErrSyntax},
        {"function with a range", "X,[0,1]", 0, kErrSyntax},
        {"substitution", "AX,[A=1,2]", 0, kErrSyntax},
        {"complex list element", "X", 1, 25},
        {"empty list", "X", 2, kErrDimension},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFunction(1, kFuncTypeY, c.text);
        SetRange("1", "5", "1");
        ASSERT_EQ(ListCreate(0, 1, 3), 0);
        complex_bcd z{};
        z.re = Num("2");
        ASSERT_EQ(ListSetElement(0, 1, 1, &z), 0);
        const oneside_bcd one = Num("1");
        // Element 2 becomes 1 + i. Element 1 is a plain 2, so generation gets through one row
        // before it meets the complex value.
        ValueFromComplexPair(&one, &one, &z);
        ASSERT_EQ(ListSetElement(0, 1, 2, &z), 0);
        SetupSet(kSetupTableList, c.list);
        // A table from before stands in the matrix, so a row count of -1 afterwards shows that it
        // was really deleted.
        ASSERT_EQ(MatCreateReplace(kGraphTableMatrix, 1, 2), 0);
        EXPECT_EQ(Generate(), c.result);
        if (c.result == 25) {
            EXPECT_EQ(Rows(), -1) << "the half-made table is deleted";
        }
        // Undone for the next case, which creates List 1 again and chooses its own source for X.
        ListDelete(0, 1);
        SetupSet(kSetupTableList, 0);
    }
}

// The range typed on the table setting screen with the digits the run line
// takes for rounding noise (digits 12-15 of 0001 to 0009 and 9991 to 9999,
// near both ends of what the range takes and below 0): the X column starts at
// the start typed, every digit of it, and goes on by the step typed, each row
// start + i step to 10 digits; past 1E98 the range gives Range ERROR.
TEST_F(FunctionTableScreenTest, TheRowsKeepTheDigitsOfTheRangeTyped)
{
    using noise_digit_texts::KeysOf;
    const struct {
        const char *start, *end, *step;
        std::vector<const char*> rows; // empty: Range ERROR
    } cases[] = {
        {"100000000000.001", "100000000000.004", "0.001",
         {"100000000000.001", "100000000000.002", "100000000000.003", "100000000000.004"}},
        {"9.99999999999991E97", "9.99999999999994E97", "1E83",
         {"9.99999999999991E97", "9.99999999999992E97", "9.99999999999993E97", "9.99999999999994E97"}},
        {"-1.00000000000009E-85", "-1.00000000000006E-85", "1E-99",
         {"-1.00000000000009E-85", "-1.00000000000008E-85", "-1.00000000000007E-85", "-1.00000000000006E-85"}},
        {"0.999999999999991", "0.999999999999994", "1E-15",
         {"0.999999999999991", "0.999999999999992", "0.999999999999993", "0.999999999999994"}},
        {"1.00000000000009E-99", "3", "1", {"1.00000000000009E-99", "1", "2", "3"}},
        {"9.99999999999999E99", "9.99999999999999E99", "1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        ErrorBoxResetRecord();
        StoreFunction(1, kFuncTypeY, "X");
        // A different range is stored first, so the rows can only come out right if the typed one
        // replaced it.
        SetRange("1", "5", "1");
        // Each value is entered with its own EXE, and the last EXE leaves the screen.
        const std::string keys = KeysOf(c.start) + " EXE " + KeysOf(c.end) + " EXE " + KeysOf(c.step) + " EXE EXE";
        EXPECT_EQ(rig.RunScreen([] { return TableRangeScreen(); }, KeyScript().Keys(keys)).value, 0);
        EXPECT_EQ(ErrorBoxCount(), 0);
        // The setting screen takes this range without an error box; it is generation that refuses
        // it.
        if (c.rows.empty()) {
            EXPECT_EQ(Generate(), kErrRange);
            continue;
        }
        ASSERT_EQ(Generate(), 0);
        ASSERT_EQ(Rows(), static_cast<int>(c.rows.size()));
        // Only the first row is compared as shown text, since it must be the start unchanged.
        // Later rows are sums and are held to 10 digits: from 1.00000000000009E-99 with step 1 the
        // second row is 1 plus a remnant far below the last digit. The fourth, 3 plus that
        // remnant, still counts as reaching the end 3.
        EXPECT_EQ(Cell(kGraphTableMatrix, 1, 1), N(c.start)) << "the first row is the start typed";
        for (std::size_t i = 1; i < c.rows.size(); ++i) {
            complex_bcd v{};
            ASSERT_EQ(MatGetElement(kGraphTableMatrix, static_cast<int>(i) + 1, 1, &v), 0);
            const long double want = std::strtold(c.rows[i], nullptr);
            EXPECT_LE(std::fabs(DecimalCellValue(v.re) - want), 5e-11L * std::fabs(want)) << "row " << i + 1;
        }
    }
}

TEST_F(FunctionTableScreenTest, AFailedCellIsKeptAsAnErrorAndShownAsError)
{
    // X runs over -1, 0, 1, so only row 2 divides by zero.
    StoreFunction(1, kFuncTypeY, "1/X");
    SetRange("-1", "1", "1");
    // With this setting at 0 a derivative column follows the value, which makes three columns for
    // one function.
    SetupSet(kSetupDerivative, 0);
    const ShellRig::Run run = Screen(kGraphScreenTable, 0, "EXIT");
    EXPECT_EQ(run.value, kScreenExit);
    EXPECT_EQ(Columns(), 3);
    EXPECT_EQ(Cell(kGraphTableMatrix, 2, 2).substr(0, 1), "E");
    EXPECT_EQ(Cell(kGraphTableMatrix, 2, 3).substr(0, 1), "E");
    // The row after the failed one is still computed.
    EXPECT_EQ(Cell(kGraphTableMatrix, 3, 2), N("1"));
    EXPECT_NE(ReadMiniLine(4).find("ERROR"), std::string::npos) << ReadMiniLine(4);
}

TEST_F(FunctionTableScreenTest, TheSingleTableShowsHeadersCellsAndBrackets)
{
    StoreFunction(1, kFuncTypeY, "X*X");
    StoreFunction(2, kFuncTypeY, "3*X+1");
    SetRange("1", "5", "1");
    Screen(kGraphScreenTable, 0, "RIGHT");
    // After RIGHT the cursor is on the value of X = 1, so the line at the bottom ends in 1*1 = 1.
    EXPECT_EQ(ReadTextLine(7).back(), '1');
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/graph/golden", "function_table_single"));
}

TEST_F(FunctionTableScreenTest, TableAndGraphShareTheScreen)
{
    StoreFunction(1, kFuncTypeY, "X*X");
    SetRange("-3", "3", "1");
    SetupSet(kSetupTableDual, 0);
    // Arrangement 3 puts both on one screen; the picture kept in the golden file includes the
    // cursor after the two moves.
    Screen(kGraphScreenTable, 3, "DOWN RIGHT");
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/graph/golden", "function_table_and_graph"));
}

TEST_F(FunctionTableScreenTest, TheValueLineShowsTheCellInTheFormAsked)
{
    StoreFunction(1, kFuncTypeY, "X*X");
    SetRange("0.25", "1", "0.25");
    // No key is sent, so the cursor rests on the first cell, X = 0.25.
    rig.RunScreen(
        [this] {
            Load(0);
            return FunctionTableScreen(kGraphScreenTable, &ctx, 0);
        },
        KeyScript());
    const std::string decimal = ReadTextLine(7);
    // Taken from the end because the value is right-aligned.
    EXPECT_EQ(decimal.substr(decimal.size() - 4), "0.25");
    rig.RunScreen(
        [this] {
            Load(0);
            return FunctionTableScreen(kGraphScreenTable, &ctx, 0);
        },
        KeyScript().Control(30026));
    const std::string fraction = ReadTextLine(7);
    EXPECT_NE(fraction, decimal);
    EXPECT_EQ(fraction.front(), ' ') << "right-aligned";
    // The same cell now ends in the denominator of 1/4.
    EXPECT_EQ(fraction.back(), '4') << fraction;
}

TEST_F(FunctionTableScreenTest, CursorKeysWrapAtTheRowEndsAndStopAtTheFirstCell)
{
    StoreFunction(1, kFuncTypeY, "X*X");
    StoreFunction(2, kFuncTypeY, "3*X+1");
    SetRange("1", "5", "1");
    // With two functions the table has 3 columns and 5 rows. Three RIGHT go through columns 2 and
    // 3 and on to column 1 of row 2; DOWN LEFT goes back from there to column 3 of row 1. The
    // cursor row counts from the top row shown: five DOWN end at cursor row 4 with top row 2,
    // which is table row 2 + 4 - 1 = 5, the last one.
    struct Case {
        const char* keys;
        View after;
    } cases[] = {
        {"LEFT", {1, 1, 1, 1}},
        {"UP", {1, 1, 1, 1}},
        {"RIGHT RIGHT", {3, 1, 1, 1}},
        {"RIGHT RIGHT RIGHT", {1, 1, 2, 1}},
        {"DOWN LEFT", {3, 1, 1, 1}},
        {"DOWN DOWN DOWN DOWN DOWN", {1, 1, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case starts from a newly generated table.
        MatDelete(kGraphTableMatrix);
        Screen(kGraphScreenTable, 0, std::string(c.keys));
        EXPECT_EQ(ctx.tableCursorColumn, c.after.c);
        EXPECT_EQ(ctx.tableLeft, c.after.f);
        EXPECT_EQ(ctx.tableCursorRow, c.after.r);
        EXPECT_EQ(ctx.tableTop, c.after.t);
    }
}

TEST_F(FunctionTableScreenTest, ATypedXReplacesTheRowAndDropsAKeptTableGraph)
{
    StoreFunction(1, kFuncTypeY, "X*X");
    SetRange("1", "5", "1");
    // Mode 5 is what the table plot leaves behind, as the table graph test shows. Changing a row
    // must set it to 0, or a graph of the old values would be taken as current.
    ASSERT_EQ(GrpModeSet(5), 0);
    Screen(kGraphScreenTable, 0, "7 EXE EXIT");
    EXPECT_EQ(Cell(kGraphTableMatrix, 1, 1), N("7"));
    EXPECT_EQ(Cell(kGraphTableMatrix, 1, 2), N("49"));
    EXPECT_EQ(GrpModeGet(), 0);
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(FunctionTableScreenTest, EditXStartsFromTheCellsValue)
{
    StoreFunction(1, kFuncTypeY, "X*X");
    SetRange("1", "5", "1");
    ASSERT_EQ(GrpModeSet(6), 0);
    // F4 opens the cell with its value and EXE enters it unchanged, so X stays 2. Even so the row
    // counts as recomputed.
    Screen(kGraphScreenTable, 0, "DOWN F4 EXE EXIT");
    EXPECT_EQ(Cell(kGraphTableMatrix, 2, 1), N("2"));
    EXPECT_EQ(Cell(kGraphTableMatrix, 2, 2), N("4"));
    EXPECT_EQ(GrpModeGet(), 0) << "the row was recomputed, so the kept table graph is gone";
}

TEST_F(FunctionTableScreenTest, TheRecursionTableRefusesTheEditAndHandsTheKeyBack)
{
    StoreFunction(1, kFuncTypeY, "X*X");
    // A new matrix has zeros in its cells, so the 0 read at the end shows that the key changed
    // nothing.
    ASSERT_EQ(MatCreate(36, 2, 2), 0);
    const ShellRig::Run run = rig.RunScreen(
        [this] {
            Load(0);
            LoadGraphFunctionTable(&ctx, kPurposeTable);
            // Set after Load, which always chooses the ordinary table matrix.
            ctx.tableMatrix = 36;
            return FunctionTableKeyLoop(&ctx, 0);
        },
        KeyScript().Keys("7"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, '7');
    EXPECT_EQ(Cell(36, 1, 1), N("0"));
}

TEST_F(FunctionTableScreenTest, DeletingTheOnlyRowLeavesAnEmptyTableOfTheSameColumns)
{
    StoreFunction(1, kFuncTypeY, "X*X");
    // Start and end are equal, which gives a single row.
    SetRange("1", "1", "1");
    for (const int arrangement : {0, 2}) {
        SCOPED_TRACE(arrangement);
        ASSERT_EQ(Generate(), 0);
        ASSERT_EQ(Rows(), 1);
        // The delete command comes first, then the cursor keys are tried on a table without rows
        // before EXIT ends the loop.
        const ShellRig::Run run = KeyLoop(arrangement, "@GRAPH", kTableDeleteRow, "UP DOWN LEFT RIGHT EXIT");
        EXPECT_EQ(run.value, kScreenExit);
        EXPECT_EQ(Rows(), 0);
        EXPECT_EQ(Columns(), 2) << "Graph to Table appends traced points to it";
    }
}

TEST_F(FunctionTableScreenTest, InsertAndAddRowCopyTheCursorRow)
{
    StoreFunction(1, kFuncTypeY, "X*X");
    SetRange("1", "5", "1");
    // F3 opens the row commands and F2 inserts. The X column becomes 1, 2, 2, 3, 4, 5, so row 3 is
    // a copy of row 2 and the old row 3 moves to 4, with the cursor still on row 2.
    Screen(kGraphScreenTable, 0, "DOWN F3 F2 EXIT");
    ASSERT_EQ(Rows(), 6);
    EXPECT_EQ(Cell(kGraphTableMatrix, 2, 1), N("2"));
    EXPECT_EQ(Cell(kGraphTableMatrix, 3, 2), N("4"));
    EXPECT_EQ(Cell(kGraphTableMatrix, 4, 1), N("3"));
    EXPECT_EQ((View{1, 1, 2, 1}), (View{ctx.tableCursorColumn, ctx.tableLeft, ctx.tableCursorRow, ctx.tableTop}));

    MatDelete(kGraphTableMatrix);
    // Here the second F3 adds the copy below and F1 deletes it with no further F3, so the row
    // commands stay open between the two. The original five rows remain.
    Screen(kGraphScreenTable, 0, "DOWN F3 F3 F1 EXIT");
    ASSERT_EQ(Rows(), 5) << "add row, then delete the lower copy";
    EXPECT_EQ(Cell(kGraphTableMatrix, 2, 1), N("2"));
    EXPECT_EQ(Cell(kGraphTableMatrix, 3, 1), N("3"));
}

TEST_F(FunctionTableScreenTest, AStoredColumnSkipsItsErrorCells)
{
    StoreFunction(1, kFuncTypeY, "1/X");
    SetRange("-1", "1", "1");
    // The column for X = -1, 0, 1 is -1, an error, 1. F1 under OPTN stores it and 3 EXE answers
    // the question for the list number. The list closes up over the gap, so its element 2 comes
    // from row 3.
    Screen(kGraphScreenTable, 0, "RIGHT OPTN F1 3 EXE EXIT");
    ASSERT_EQ(ListGetSize(0, 3), 2);
    complex_bcd v{};
    ListGetElement(0, 3, 1, &v);
    EXPECT_EQ(Show(v.re), N("-1"));
    ListGetElement(0, 3, 2, &v);
    EXPECT_EQ(Show(v.re), N("1"));
}

TEST_F(FunctionTableScreenTest, AListNumberOutsideOneTo26AsksAgain)
{
    // 30 is refused with an error box, EXIT closes the box, and the same question then takes 12.
    // EXIT at the question itself gives 0, which is no list number.
    const ShellRig::Run run = rig.RunScreen([] { return AskListNumber(); }, KeyScript().Keys("3 0 EXE EXIT 1 2 EXE"));
    EXPECT_EQ(run.value, 12);
    EXPECT_EQ(ErrorBoxLastError(), kErrArgument);
    const ShellRig::Run left = rig.RunScreen([] { return AskListNumber(); }, KeyScript().Keys("EXIT"));
    EXPECT_EQ(left.value, 0);
}

TEST_F(FunctionTableScreenTest, DeletingTheGraphToTableTableLeavesAnEmptyOneOfTheSameColumns)
{
    StoreFunction(1, kFuncTypeY, "X*X");
    SetRange("1", "5", "1");
    ASSERT_EQ(Generate(), 0);
    SetCurrentFolder("@GRAPH");
    // F2 asks for the deletion and F1 confirms it. Graph to Table keeps an empty table with its 2
    // columns, while the same keys on the single table remove the matrix altogether.
    const ShellRig::Run run = Screen(kGraphScreenGraphToTable, 2, "F2 F1", "@GRAPH");
    EXPECT_EQ(run.value, kGraphScreenKept);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Columns(), 2);

    SetCurrentFolder("@TABLE");
    const ShellRig::Run single = Screen(kGraphScreenTable, 0, "F2 F1");
    EXPECT_EQ(single.value, kGraphScreenDone);
    EXPECT_EQ(Rows(), -1);
}

TEST_F(FunctionTableScreenTest, EndingKeysDependOnFolderAndArrangement)
{
    StoreFunction(1, kFuncTypeY, "X*X");
    SetRange("1", "5", "1");
    // An ignored key cannot be seen directly, so each run has an EXIT after it: a result of
    // kScreenExit means that the loop went on and ended on that EXIT. The mode is the kept graph
    // mode; codes 30015 and 31062 in arrangement 3 return kGraphScreenKept only when it is not 0.
    struct Case {
        int key;
        int arrangement;
        const char* folder;
        int mode;
        int result;
    } cases[] = {
        {30004, 0, "@TABLE", 0, kGraphScreenTablePlot},
        {30004, 0, "@RUNMAT", 0, kScreenExe},
        {30004, 0, "@PROG", 0, kScreenExe},
        {30004, 2, "@GRAPH", 0, kScreenExit}, // ignored: EXIT after it ends
        {30015, 0, "@TABLE", 0, kScreenExit}, // ignored
        {30015, 0, "@PROG", 0, kScreenAc},
        {30015, 3, "@TABLE", 5, kGraphScreenKept},
        {30015, 3, "@TABLE", 0, kScreenExit}, // nothing kept: ignored
        {30039, 0, "@TABLE", 0, kGraphScreenKept},
        {30039, 3, "@TABLE", 0, kScreenLeave},
        {30039, 2, "@GRAPH", 0, kScreenLeave},
        {30039, 0, "@PROG", 0, kScreenExit}, // ignored
        {31062, 3, "@TABLE", 6, kGraphScreenKept},
        {31062, 3, "@TABLE", 0, kScreenExit},
        {350, 0, "@TABLE", 0, kGraphScreenTableY},
        {351, 0, "@TABLE", 0, kGraphScreenTablePlot},
        {348, 0, "@TABLE", 0, kScreenExit},
        {30029, 0, "@TABLE", 0, kScreenQuit},
        {30210, 3, "@TABLE", 0, 30210},
        {30100, 0, "@TABLE", 0, kScreenExit}, // ignored
    };
    // Generated once for all cases, as none of these keys changes the table.
    ASSERT_EQ(Generate(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " " + c.folder + " " + std::to_string(c.arrangement));
        ASSERT_EQ(GrpModeSet(c.mode), 0);
        const ShellRig::Run run = KeyLoop(c.arrangement, c.folder, c.key, "EXIT");
        EXPECT_EQ(run.value, c.result);
    }
}

TEST_F(FunctionTableScreenTest, ATracedPointBecomesANewRowUntilTheTableIsFull)
{
    StoreFunction(1, kFuncTypeY, "X*X");
    rig.RunScreen(
        [this] {
            Load(2);
            LoadGraphFunctionTable(&ctx, kPurposeTable);
            // A table with columns but no rows, as Graph to Table starts with.
            MatCreate(kGraphTableMatrix, 0, 2);
            const oneside_bcd x = Num("3");
            StoreTracePointInTable(&x, &ctx);
            return 0;
        },
        KeyScript());
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(kGraphTableMatrix, 1, 1), N("3"));
    // The row gets the functions' values at the point as well, 3*3 = 9, not only its X.
    EXPECT_EQ(Cell(kGraphTableMatrix, 1, 2), N("9"));
    rig.RunScreen(
        [this] {
            // 255 rows is the most a table takes. This run goes on with the ctx loaded by the one
            // before it.
            MatCreateReplace(kGraphTableMatrix, 255, 2);
            const oneside_bcd x = Num("4");
            return StoreTracePointInTable(&x, &ctx);
        },
        KeyScript());
    EXPECT_EQ(Rows(), 255) << "a full table takes no more rows";
}

TEST_F(FunctionTableScreenTest, TableGraphsSetTheirModeAndAreKeptAfterwards)
{
    StoreFunction(1, kFuncTypeY, "X*X");
    SetRange("1", "5", "1");
    for (const int code : {kGraphScreenTablePlot, kGraphScreenTableY}) {
        // With mode 0 nothing is kept, so the graph has to be drawn. The second call below finds
        // the mode set and returns kGraphScreenKept without any key.
        ASSERT_EQ(GrpModeSet(0), 0);
        // EXIT from a single-screen graph of the table folder goes back to the table.
        const ShellRig::Run run = Screen(code, 0, "EXIT");
        EXPECT_EQ(run.value, kGraphScreenTable);
        // The two codes leave different modes, 5 for the plot and 6 for the other graph.
        EXPECT_EQ(GrpModeGet(), code == kGraphScreenTablePlot ? 5 : 6);
        EXPECT_EQ(ErrorBoxCount(), 0);
        const ShellRig::Run again = Screen(code, 0, "");
        EXPECT_EQ(again.value, kGraphScreenKept);
    }
}

TEST_F(FunctionTableScreenTest, TheGraphsOfTheTableFunctionsNeedAFunction)
{
    SetCurrentFolder("@GRAPH");
    // No function is stored yet, so an error box appears and the screen leaves.
    const ShellRig::Run none = Screen(kGraphScreenTableGraphs, 0, "EXIT", "@GRAPH");
    EXPECT_EQ(none.value, kScreenLeave);
    EXPECT_EQ(ErrorBoxLastError(), 30);

    ErrorBoxResetRecord();
    // Marked for the graph only, without the table flag, and still enough for these graphs.
    StoreFunction(1, kFuncTypeY, "X*X", kGraphFlag);
    for (const int arrangement : {0, 1, 2}) {
        SCOPED_TRACE(arrangement);
        ASSERT_EQ(GrpModeSet(0), 0);
        Screen(kGraphScreenTableGraphs, arrangement, "EXIT", "@GRAPH");
        EXPECT_EQ(GrpModeGet(), 7);
        EXPECT_EQ(ErrorBoxCount(), 0);
    }
    // The last arrangement of the loop is 2, the Graph to Table one, and it made this table.
    EXPECT_EQ(Rows(), 0) << "Graph to Table starts an empty table of the functions' columns";
    EXPECT_EQ(Columns(), 2);
    const ShellRig::Run kept = Screen(kGraphScreenTableGraphs, 0, "", "@GRAPH");
    EXPECT_EQ(kept.value, kGraphScreenKept);
}

TEST_F(FunctionTableScreenTest, TheTableTraceMovesOverTheValueColumns)
{
    StoreFunction(1, kFuncTypeY, "X*X");
    StoreFunction(2, kFuncTypeY, "3*X+1");
    SetRange("1", "5", "1");
    const ShellRig::Run run = rig.RunScreen(
        [this] {
            // The order counts: the functions are loaded, then the table is filled from them, then
            // the planes are prepared, and the trace works on all three.
            Load(3);
            LoadGraphFunctionTable(&ctx, kPurposeTable);
            GenerateFunctionTable(&ctx);
            PrepareGraphPlanes(&ctx);
            return TableTraceLoop(&ctx);
        },
        KeyScript().Keys("RIGHT RIGHT DOWN EXIT"));
    EXPECT_EQ(run.value, kScreenExit);
    // The trace starts on column 2, the first value column. RIGHT goes to column 3, the next RIGHT
    // to column 2 of row 2, and DOWN to row 3.
    EXPECT_EQ(ctx.tableCursorColumn, 2u);
    EXPECT_EQ(ctx.tableLeft, 1u) << "right from the last value column wraps to the next row";
    EXPECT_EQ(ctx.tableCursorRow, 3u);

    // A command code other than a character is handed back.
    const ShellRig::Run command = rig.RunScreen(
        [this] {
            // Back to the first row, since ctx still has the position of the run before.
            ctx.tableCursorRow = ctx.tableTop = 1;
            return TableTraceLoop(&ctx);
        },
        KeyScript().Keys("7").Control(kTablePlotCode).Keys("EXIT"));
    EXPECT_EQ(command.value, kTablePlotCode);

    // With no rows there is no point to trace, so the loop returns at once without a key.
    MatCreateReplace(kGraphTableMatrix, 0, 3);
    const ShellRig::Run empty = rig.RunScreen([this] { return TableTraceLoop(&ctx); }, KeyScript());
    EXPECT_EQ(empty.value, kScreenNothing);
}

TEST_F(FunctionTableScreenTest, TheTableTraceReadsTheCurvesPointFromItsOwnColumns)
{
    constexpr int kDegrees = 0;
    // The text of the parametric case is split into two literals because a hex escape takes every
    // hex digit after it, and the 3 would become part of it. DOWN moves to row 2. There T = 2
    // gives 4 and 6, and the polar case gives r = 2 at 90 degrees, which is x = 0, y = 2 and not
    // the stored pair of angle and radius.
    struct Case {
        int funcType;
        std::uint16_t type;
        const char* text;
        const char* start;
        const char* end;
        const char* step;
        const char* x;
        const char* y;
    } cases[] = {
        // T = 2 on the second row: X = T*T, Y = 3*T.
        {2, kFuncTypeParam, "T*T\xF6" "3*T", "1", "5", "1", "4", "6"},
        // theta = 90 degrees on the second row: r = 2 straight up.
        {1, kFuncTypeR, "2", "0", "270", "90", "0", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetupSet(SETUP_FUNC_TYPE, c.funcType);
        SetupSet(SETUP_ANGLE, kDegrees);
        StoreFunction(1, c.type, c.text);
        SetRange(c.start, c.end, c.step);
        // The table of the case before has another set of columns.
        MatDelete(kGraphTableMatrix);
        // Neither case expects -7, so a trace that leaves X or Y unwritten fails.
        SetLetter('X', "-7");
        SetLetter('Y', "-7");
        const ShellRig::Run run = rig.RunScreen(
            [this] {
                Load(3);
                // Turns the coordinates on for this run, after Load has set up the context.
                ctx.mode1 |= kMode1Coord;
                LoadGraphFunctionTable(&ctx, kPurposeTable);
                EXPECT_EQ(GenerateFunctionTable(&ctx), 0);
                PrepareGraphPlanes(&ctx);
                return TableTraceLoop(&ctx);
            },
            KeyScript().Keys("DOWN EXIT"));
        EXPECT_EQ(run.value, kScreenExit);
        EXPECT_EQ(ShownLetter('X'), N(c.x));
        EXPECT_EQ(ShownLetter('Y'), N(c.y));
    }
}

TEST_F(FunctionTableScreenTest, AProgramsTableHandsItsEndingKeyBack)
{
    int key = 0;
    SetCurrentFolder("@PROG");
    // Checked in the order in which the needs are met: without a function the answer is error 30,
    // with a function but no table it is kErrMemory, and only then does the screen open.
    EXPECT_EQ(ShowFuncTableFromProgram(&key), 30);
    StoreFunction(1, kFuncTypeY, "X*X");
    EXPECT_EQ(ShowFuncTableFromProgram(&key), kErrMemory);
    SetRange("1", "5", "1");
    // The program's screen shows the table that is there and does not make one.
    ASSERT_EQ(Generate(), 0);
    struct Case {
        const char* keys;
        int key;
    } cases[] = {
        {"EXIT", 30002}, {"EXE", 30004}, {"AC", 30015}, {"SHIFT EXIT", 30029},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The call returns 0 whichever key ends it, so the key reaches the program only through
        // this variable.
        int out = 0;
        const ShellRig::Run run = rig.RunScreen(
            [&out] {
                SetCurrentFolder("@PROG");
                return ShowFuncTableFromProgram(&out);
            },
            KeyScript().Keys(c.keys));
        EXPECT_EQ(run.value, 0);
        EXPECT_EQ(out, c.key);
    }
}

} // namespace

} // namespace function_table_screen_test
