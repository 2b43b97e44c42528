// The sheet's range commands and transfers, run directly on a sheet of the
// rig's memory image: block copy and move, FILL, sort, clearing, rows and
// columns with their formula rewrites, STO and RCL.
#include "calcsys/apps/spreadsheet/SheetScreen.h"

#include "calcsys/apps/spreadsheet/CellFormulas.h"
#include "calcsys/apps/spreadsheet/SheetRecalc.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyQueue.h"
#include "tests/calcsys/eval/EvalText.h"
#include "tests/support/MainMemoryFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace sheet_commands_test {
namespace {

// A formula text with + and * for their tokens.
std::string Readable(const TokByte* text)
{
    std::string out;
    // Tokens stores + as 0x89 and * as 0xA9; the other bytes go through as characters. The text
    // must end with a zero byte.
    for (const TokByte* p = text; *p; ++p)
        out += *p == 0x89 ? '+' : *p == 0xA9 ? '*' : static_cast<char>(*p);
    return out;
}

// '@' comes just before 'A', so A gives 1 and Z gives 26: "Z999" becomes column 26, row 999. The
// column must be a single capital letter.
CellRef Ref(const std::string& name)
{
    return {static_cast<std::int16_t>(name[0] - '@'), static_cast<std::int16_t>(std::stoi(name.substr(1)))};
}

// The corners are not put in order. Tests pass them reversed, as in A5 to A1, to check that the
// commands do it themselves.
CellRange Range(const std::string& first, const std::string& last) { return {Ref(first), Ref(last)}; }

// Polls to let pass before Break is raised; a negative count switches the hook off. With 2, the
// first two polls count down and the third raises the request. Once at 0 it stays there, so later
// polls raise it again.
int g_pollsBeforeBreak = -1;
void BreakAfterPolls()
{
    if (g_pollsBeforeBreak == 0)
        BreakRequest = 1;
    if (g_pollsBeforeBreak > 0)
        --g_pollsBeforeBreak;
}

// Runs the commands on a new sheet T in the folder @SSHEET. A test fills cells with Number,
// Formula and String, calls a command and reads the result back with Shown or Cells. Item gives
// the raw bytes for tests that nothing changed at all, and LeaveFree sets how much memory the
// command finds.
class SheetCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ResetEvaluatorState());
        SetCurrentFolder("@SSHEET");
        SheetEvalSetSheetName("T");
        char name[9] = "T";
        ASSERT_EQ(SheetCreate(name), 1);
        ASSERT_EQ(SheetSetCurrentName(name), 1);
        NoteFirstError(0, 0);
        // One test changes this setting, so its value is kept here and put back in TearDown, even
        // if that test stops early.
        savedMove_ = SetupGet(SETUP_SHEET_MOVE);
    }
    void TearDown() override
    {
        SetupSet(SETUP_SHEET_MOVE, savedMove_);
        SetBreakPollHook(nullptr);
        BreakRequest = 0;
        BreakDisable();
        g_pollsBeforeBreak = -1;
        // LeaveFree may have left its filler behind, and the next test would then start with
        // hardly any memory.
        McsDeleteByName("@RUNMAT", "FILLER");
        // Checked after each test, because a command that stops on an error or on Break must
        // delete its work list as well.
        EXPECT_EQ(ListGetSize(253, 0), 0) << "the work list was left";
        SetCurrentFolder("main");
    }

    // The evaluator's current sheet name, so that helpers and commands work on the same sheet.
    char* Name() { return SheetEvalSheetName(); }
    // An ASSERT in a helper ends the helper but not the test that called it, so the cell's name is
    // added to the message.
    void Number(const std::string& cell, int value)
    {
        complex_bcd v{};
        LongToValue(value, &v.re);
        ASSERT_EQ(SheetSetValue(Name(), Ref(cell).column, Ref(cell).row, &v), 0) << cell;
    }
    void Formula(const std::string& cell, const std::string& text)
    {
        ASSERT_EQ(SheetSetFormula(Name(), Ref(cell).column, Ref(cell).row, Tokens(text).data()), 0) << cell;
    }
    // The opening quote is part of the stored text, which is why Shown gives S:"X with the quote
    // in it.
    void String(const std::string& cell, const std::string& text)
    {
        ASSERT_EQ(SheetSetString(Name(), Ref(cell).column, Ref(cell).row, Tokens(text).data()), 0) << cell;
    }
    // V:<integer>, E:<error>, S:<text>, F:<formula text> (a formula is shown
    // before its value), or - for an empty cell.
    std::string Shown(const std::string& cell)
    {
        // The order of the three queries matters: a formula cell can have a value too, so asking
        // for the value first would hide the formula.
        const CellRef c = Ref(cell);
        const TokByte* text = nullptr;
        if (SheetGetFormula(Name(), c.column, c.row, &text) && text != nullptr)
            return "F:" + Readable(text);
        if (SheetGetString(Name(), c.column, c.row, &text) && text != nullptr)
            return "S:" + std::string(reinterpret_cast<const char*>(text));
        complex_bcd v{};
        if (!SheetGetValue(Name(), c.column, c.row, &v, 0))
            return "-";
        if (ValueErrorCode(&v) != 0)
            return "E:" + std::to_string(ValueErrorCode(&v));
        // The value is rounded to a whole number, so a small difference in a fraction does not
        // show here.
        return "V:" + std::to_string(std::llround(AsDouble(v)));
    }
    std::string Cells(const std::vector<std::string>& cells)
    {
        std::string out;
        for (const std::string& cell : cells)
            out += (out.empty() ? "" : " ") + Shown(cell);
        return out;
    }
    // Copies the bytes of the whole sheet item, so the result stays as it was when the item later
    // moves or changes. If the item is not found the result is empty.
    std::vector<std::uint8_t> Item()
    {
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        if (McsPointerByName("@SSHEET", "T", &size, &data) != MCS_OK)
            return {};
        return std::vector<std::uint8_t>(data, data + size);
    }
    // Leaves between n - 3 and n bytes of main memory free.
    static void LeaveFree(std::uint32_t n)
    {
        // The old filler has to go first, or the free memory measured below would be short by its
        // size.
        McsDeleteByName("@RUNMAT", "FILLER");
        // Three written zeros and the string's own terminator make the 4 bytes. The item is
        // created before the measurement, so what it costs by itself is already counted.
        ASSERT_EQ(McsCreateByName("@RUNMAT", "FILLER", 4, "\0\0\0"), MCS_OK);
        std::uint32_t total = 0, used = 0, free = 0;
        McsMemoryInfo(&total, &used, &free);
        ASSERT_GT(free, n);
        // The size is rounded up to a multiple of 4, so slightly less than n may stay free. With
        // 1000 bytes free and n = 398, 602 becomes 604 and 396 bytes are left.
        ASSERT_EQ(McsInsertByName("@RUNMAT", "FILLER", (free - n + 3) & ~3u, nullptr, 4), MCS_OK);
    }
    // Elements are numbered from 1 and joined with commas. A list of size 0 gives an empty string.
    static std::string List(int file, int m)
    {
        std::string out;
        for (int i = 1; i <= ListGetSize(file, m); ++i) {
            complex_bcd v{};
            ListGetElement(file, m, i, &v);
            out += (i > 1 ? "," : "") + std::to_string(std::llround(AsDouble(v)));
        }
        return out;
    }
    static void MakeList(int file, int m, const std::vector<int>& values, bool complex = false)
    {
        // An existing list is removed first, so the new one has exactly the given length and no
        // old elements.
        ListDelete(file, m);
        ASSERT_EQ(ListCreate(file, m, static_cast<int>(values.size())), 0);
        for (std::size_t i = 0; i < values.size(); ++i) {
            complex_bcd v{};
            LongToValue(values[i], &v.re);
            // One complex element is enough to make the list complex. It needs both the imaginary
            // part and the flag in the real part's first byte.
            if (complex && i == 0) {
                LongToValue(1, &v.im);
                v.re.b[0] |= kValueComplexFlag;
            }
            ASSERT_EQ(ListSetElement(file, m, static_cast<int>(i + 1), &v), 0);
        }
    }

private:
    int savedMove_ = 0;
};

TEST_F(SheetCommands, ClassifiesEnteredTextByItsFirstByte)
{
    // Either quote marks a string (3) and = a formula (2). Anything else is an expression (1),
    // also an empty text, whose first byte is the terminator.
    const struct {
        const char* text;
        int kind;
    } cases[] = {{"\"AB", 3}, {"'AB", 3}, {"=A1", 2}, {"2+3", 1}, {"A1", 1}, {"", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyCellInput(Tokens(c.text).data()), c.kind) << c.text;
}

TEST_F(SheetCommands, CopyOntoAnOverlappingBlockBelowLosesNothing)
{
    Number("A1", 1);
    Number("A2", 2);
    Number("A3", 3);
    // Source and target share A2 and A3. Copying from the top down would write A1's 1 over A2
    // before A2 is read, and all cells would end up as 1.
    EXPECT_EQ(CopyBlock(Ref("A2"), Ref("A1"), Ref("A3"), 1), 0);
    EXPECT_EQ(Cells({"A1", "A2", "A3", "A4"}), "V:1 V:1 V:2 V:3");
    // And the other way: up and to the left.
    EXPECT_EQ(CopyBlock(Ref("A1"), Ref("A2"), Ref("A4"), 2), 0);
    EXPECT_EQ(Cells({"A1", "A2", "A3", "A4"}), "V:1 V:2 V:3 -");
}

TEST_F(SheetCommands, CutMovesFormulasIntoTheBlockAndCopyShiftsThem)
{
    Number("A1", 4);
    Formula("B1", "=A1+1");
    String("A2", "\"X");
    // The block moves 2 columns and 2 rows. B1 lands on D3, and its reference follows A1 to C3
    // because A1 was cut in the same block.
    EXPECT_EQ(CopyBlock(Ref("C3"), Ref("A1"), Ref("B2"), 2), 0);
    EXPECT_EQ(Cells({"A1", "B1", "A2", "C3", "D3", "C4"}), "- - - V:4 F:=C3+1 S:\"X");
    // Mode 1 copies and shifts the references by the distance, here two rows: C3 becomes C5 in the
    // copy, and the source formula keeps C3.
    EXPECT_EQ(CopyBlock(Ref("D5"), Ref("D3"), Ref("D3"), 1), 0);
    EXPECT_EQ(Shown("D5"), "F:=C5+1");
    EXPECT_EQ(Shown("D3"), "F:=C3+1");
}

TEST_F(SheetCommands, CopyStopsWithBreak)
{
    for (int r = 1; r <= 5; ++r)
        Number("A" + std::to_string(r), r);
    // Two polls pass and the third raises Break, while there are five cells to copy. The result
    // must then be 1.
    g_pollsBeforeBreak = 2;
    SetBreakPollHook(BreakAfterPolls);
    BreakEnable();
    EXPECT_EQ(CopyBlock(Ref("B1"), Ref("A1"), Ref("A5"), 1), 1);
}

TEST_F(SheetCommands, CopyWithMemoryNearlyFullCompletesOrChangesNothing)
{
    for (int r = 1; r <= 20; ++r) {
        Number("A" + std::to_string(r), r);
        Formula("B" + std::to_string(r), "=A" + std::to_string(r) + "*2");
    }
    int refused = 0, done = 0;
    for (std::uint32_t free : {16u, 100u, 300u, 600u, 900u, 1400u, 4000u}) {
        // Columns E and F are emptied before LeaveFree measures. Done afterwards, this would give
        // memory back and the copy would have more room than intended.
        SheetClearColumns(Name(), 5, 2);
        LeaveFree(free);
        const std::vector<std::uint8_t> before = Item();
        const int rc = CopyBlock(Ref("E1"), Ref("A1"), Ref("B20"), 1);
        // 4 is the code for memory running out. The item must then be the same byte for byte, so a
        // copy that is half done does not pass.
        if (rc == 4) {
            ++refused;
            EXPECT_EQ(Item(), before) << free;
        } else {
            ++done;
            EXPECT_EQ(rc, 0) << free;
            EXPECT_EQ(Cells({"E20", "F20"}), "V:20 F:=E20*2") << free;
        }
    }
    // Both outcomes must turn up, or the list of sizes no longer straddles the point where the
    // copy starts to fit.
    EXPECT_GT(refused, 0);
    EXPECT_GT(done, 0);
}

TEST_F(SheetCommands, SortPutsEmptyCellsLast)
{
    Number("A1", 3);
    Number("A3", 1);
    Number("A5", 2);
    // 0 sorts upwards and 1 downwards. Empty cells go to the end in both directions, so they are
    // not treated as zeros.
    EXPECT_EQ(SortRange(Range("A1", "A5"), 0), 0);
    EXPECT_EQ(Cells({"A1", "A2", "A3", "A4", "A5"}), "V:1 V:2 V:3 - -");
    EXPECT_EQ(SortRange(Range("A5", "A1"), 1), 0);
    EXPECT_EQ(Cells({"A1", "A2", "A3", "A4", "A5"}), "V:3 V:2 V:1 - -");
    Number("B1", 9);
    Number("D1", 7);
    // A range one row high is sorted from left to right by the same call.
    EXPECT_EQ(SortRange(Range("B1", "E1"), 0), 0);
    EXPECT_EQ(Cells({"B1", "C1", "D1", "E1"}), "V:7 V:9 - -");
}

TEST_F(SheetCommands, SortOfTheLastRowsAndWithMainMemoryFull)
{
    Number("A995", 3);
    Number("A996", 5);
    Number("A999", 1);
    EXPECT_EQ(SortRange(Range("A995", "A999"), 0), 0);
    EXPECT_EQ(Cells({"A995", "A996", "A997", "A998", "A999"}), "V:1 V:3 V:5 - -");
    // No room for the work list: Memory ERROR and the cells as they were.
    ASSERT_GT(FillMainMemory(), 0u);
    EXPECT_EQ(SortRange(Range("A995", "A999"), 1), 4);
    EXPECT_EQ(Cells({"A995", "A996", "A997", "A998", "A999"}), "V:1 V:3 V:5 - -");
    // This filler comes from FillMainMemory and is an item of another kind than the one LeaveFree
    // makes, so TearDown would not remove it.
    ASSERT_EQ(McsDeleteByKind(MCS_KIND_FMEM, "FILLER"), MCS_OK);
    EXPECT_EQ(SortRange(Range("A995", "A999"), 1), 0);
    EXPECT_EQ(Cells({"A995", "A996", "A997", "A998", "A999"}), "V:5 V:3 V:1 - -");
}

TEST_F(SheetCommands, SortRefusesBlocksStringsAndFormulas)
{
    Number("A1", 3);
    Number("B2", 3);
    // A range must be one column or one row; a block gives 33. A string or a formula anywhere in
    // the range gives 2, as C2 does in the middle of C1 to C3.
    EXPECT_EQ(SortRange(Range("A1", "B2"), 0), 33);
    String("A2", "\"X");
    EXPECT_EQ(SortRange(Range("A1", "A2"), 0), 2);
    Formula("C2", "=A1");
    EXPECT_EQ(SortRange(Range("C1", "C3"), 0), 2);
    EXPECT_EQ(SortRange(Range("D1", "D9"), 0), 0) << "nothing to sort";
}

TEST_F(SheetCommands, FillsFormulasNumbersAndStrings)
{
    Number("A1", 1);
    Number("A2", 2);
    Number("A3", 3);
    // The formula is taken as written for the first cell and shifted for the others: B1 gets A1,
    // B2 gets A2 and B3 gets A3.
    EXPECT_EQ(FillRange(Range("B1", "B3"), Tokens("=A1").data()), 0);
    EXPECT_EQ(Cells({"B1", "B2", "B3"}), "F:=A1 F:=A2 F:=A3");
    complex_bcd v{};
    ASSERT_TRUE(SheetGetValue(Name(), 2, 3, &v, 0));
    EXPECT_EQ(std::llround(AsDouble(v)), 3) << "the sheet was recalculated";
    // Without = the text is evaluated and its value stored, so 2+3 puts 5 in both cells. The
    // corners are reversed on purpose.
    EXPECT_EQ(FillRange(Range("C2", "C1"), Tokens("2+3").data()), 0);
    EXPECT_EQ(Cells({"C1", "C2", "C3"}), "V:5 V:5 -");
    EXPECT_EQ(FillRange(Range("B1", "B2"), Tokens("\"HI").data()), 0);
    EXPECT_EQ(Cells({"B1", "B2", "B3"}), "S:\"HI S:\"HI F:=A3");
    // A reference without = is evaluated too and does not shift: D2 gets the 1 of A1, not the 2 of
    // A2.
    EXPECT_EQ(FillRange(Range("D1", "D2"), Tokens("A1").data()), 0);
    EXPECT_EQ(Cells({"D1", "D2"}), "V:1 V:1");
    // B1 holds the string "HI since the fill above, and that string is what gets copied.
    EXPECT_EQ(FillRange(Range("E1", "E2"), Tokens("B1").data()), 0) << "a lone reference to a string cell";
    EXPECT_EQ(Cells({"E1", "E2"}), "S:\"HI S:\"HI");
}

TEST_F(SheetCommands, FillRefusesRangesPastTheSheetAndBadExpressions)
{
    CellRange past = Range("A998", "A999");
    // Row 1000 is set by hand, one past the last row of the sheet. The range is refused with 28.
    past.last.row = 1000;
    EXPECT_EQ(FillRange(past, Tokens("1").data()), 28);
    EXPECT_EQ(FillRange(Range("A1", "A2"), Tokens("1+").data()), 2);
    EXPECT_EQ(Cells({"A1", "A2"}), "- -");
    const bool autoCalc = AutoCalcOn();
    // The setting is inverted: 1 means off and 0 means on. The test starts from off, so a FILL
    // that left Auto Calc switched on would be noticed.
    SetupSet(SETUP_AUTO_CALC, 1);
    FillRange(Range("A1", "A2"), Tokens("1").data());
    EXPECT_FALSE(AutoCalcOn()) << "Auto Calc is put back after FILL";
    // TearDown does not restore this setting, so it is put back here, again with 0 for on.
    SetupSet(SETUP_AUTO_CALC, autoCalc ? 0 : 1);
}

TEST_F(SheetCommands, InsertingRowsRefusesAFormulaPushedPastRow999)
{
    Formula("C999", "=A1");
    Number("A5", 5);
    const std::vector<std::uint8_t> before = Item();
    // The inserted row would push the formula from C999 to row 1000. It is refused with 33 and not
    // one byte of the item may change.
    EXPECT_EQ(InsertSheetRows(3, 1), 33);
    EXPECT_EQ(Item(), before);
    // A value pushed past the end is refused by the store and rolled back.
    SheetClearFormulas(Name(), 3, 999, 1);
    Number("Z999", 1);
    Number("A10", 10);
    const std::vector<std::uint8_t> again = Item();
    EXPECT_EQ(InsertSheetRows(3, 1), 33);
    EXPECT_EQ(Cells({"A5", "A10", "Z999"}), "V:5 V:10 V:1");
    // After the rollback the cells and the item's size are compared, not its bytes as in the first
    // half.
    EXPECT_EQ(Item().size(), again.size());
}

TEST_F(SheetCommands, RowInsertionWithMemoryNearlyFullCompletesOrChangesNothing)
{
    for (int r = 1; r <= 12; ++r) {
        Number("A" + std::to_string(r), r);
        // Each formula points one row down, so the insertion has to rewrite references as well as
        // move the cells.
        Formula("B" + std::to_string(r), "=A" + std::to_string(r + 1) + "+1");
        String("C" + std::to_string(r), "\"S");
    }
    int refused = 0;
    for (std::uint32_t free : {8u, 40u, 120u, 400u}) {
        LeaveFree(free);
        const std::vector<std::uint8_t> before = Item();
        // Twenty rows go in before row 2, which sends rows 2 to 12 to rows 22 to 32.
        const int rc = InsertSheetRows(2, 20);
        if (rc == 4) {
            ++refused;
            EXPECT_EQ(Item(), before) << free;
            continue;
        }
        EXPECT_EQ(rc, 0) << free;
        // Takes the inserted rows out again, so the next size starts from the same cells. A
        // refused insertion has nothing to undo.
        DeleteSheetRowsCommand(2, 20);
    }
    EXPECT_GT(refused, 0);
}

TEST_F(SheetCommands, RowAndColumnCommandsRewriteTheFormulas)
{
    Number("A1", 1);
    Number("A5", 5);
    Formula("B6", "=A1+A5");
    // Two rows before row 2 move A5 to A7 and B6 to B8, and the formula follows with A7. Deleting
    // rows 2 to 4 then brings them up by three, to A4 and B5. A1 lies above both changes and keeps
    // its place.
    InsertSheetRowsCommand(2, 2);
    EXPECT_EQ(Cells({"A1", "A7", "B8"}), "V:1 V:5 F:=A1+A7");
    DeleteSheetRowsCommand(2, 3);
    EXPECT_EQ(Cells({"A1", "A4", "B5"}), "V:1 V:5 F:=A1+A4");
    // A new first column moves everything from A to B and from B to C, references included;
    // deleting it restores the state before.
    InsertSheetColumnsCommand(1, 1);
    EXPECT_EQ(Cells({"B1", "B4", "C5"}), "V:1 V:5 F:=B1+B4");
    DeleteSheetColumnsCommand(1, 1);
    EXPECT_EQ(Cells({"A1", "A4", "B5"}), "V:1 V:5 F:=A1+A4");
}

TEST_F(SheetCommands, BreakAfterTheMoveStillRewritesEveryFormula)
{
    for (int r = 1; r <= 30; ++r)
        Formula("B" + std::to_string(r + 1), "=A" + std::to_string(r + 1) + "+1");
    // Break is already requested when the command starts, and with a count of 0 the hook requests
    // it again at each poll.
    BreakRequest = 1;
    SetBreakPollHook(BreakAfterPolls);
    g_pollsBeforeBreak = 0;
    DeleteSheetRowsCommand(1, 1);
    // Deleting row 1 moves the 30 formulas up by one. One left as it was would still name the row
    // below its own.
    for (int r = 1; r <= 30; ++r)
        EXPECT_EQ(Shown("B" + std::to_string(r)), "F:=A" + std::to_string(r) + "+1") << r;
}

TEST_F(SheetCommands, ClearsCellsBlocksAndWholeColumns)
{
    for (const char* cell : {"A1", "B1", "A2", "B2", "C500"})
        Number(cell, 1);
    String("A3", "\"S");
    Formula("B3", "=A1");
    ClearSheetRange(Range("A1", "A1"));
    EXPECT_EQ(Cells({"A1", "B1"}), "- V:1");
    // The corners are given from bottom right to top left, and the block holds two numbers, a
    // string and a formula; all four cells must be emptied, while B1 just above stays.
    ClearSheetRange(Range("B3", "A2"));
    EXPECT_EQ(Cells({"A2", "B2", "A3", "B3", "B1"}), "- - - - V:1");
    ClearSheetRange(Range("C1", "C999"));
    EXPECT_EQ(Shown("C500"), "-");
}

TEST_F(SheetCommands, StoresIntoVariablesListsFilesAndMatrices)
{
    Number("A1", 1);
    Number("A3", 3);
    Number("B1", 7);
    // The second argument is the kind of target, 1 for a variable, 2 for a list, 3 for a list file
    // and 4 for a matrix, and the third is its number. The empty A2 is stored as 0 in a list, but
    // on its own it is refused for a variable with 2.
    EXPECT_EQ(StoreRange(Range("A1", "A3"), 2, 4), 0);
    EXPECT_EQ(List(0, 4), "1,0,3");
    EXPECT_EQ(StoreRange(Range("A1", "B2"), 2, 4), 33);
    EXPECT_EQ(StoreRange(Range("A2", "A2"), 1, 1), 2) << "an empty cell";
    EXPECT_EQ(StoreRange(Range("B1", "B1"), 1, 27), 0);
    complex_bcd r{};
    AlphaGet(0xCD, &r);
    EXPECT_EQ(std::llround(AsDouble(r)), 7);
    // Each column becomes one list of file 2: A goes to list 1 and B to list 2, with zeros for the
    // empty cells.
    EXPECT_EQ(StoreRange(Range("A1", "B3"), 3, 2), 0);
    EXPECT_EQ(List(2, 1) + "|" + List(2, 2), "1,0,3|7,0,0");
    EXPECT_EQ(StoreRange(Range("A1", "B3"), 4, 3), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(MatGetSize(3, &rows, &columns), 0);
    // Rows and columns are checked as one number: 3 rows and 2 columns give 32.
    EXPECT_EQ(rows * 10 + columns, 32);
    // A matrix of 256 rows is refused with 9.
    EXPECT_EQ(StoreRange(Range("A1", "A256"), 4, 3), 9);
}

TEST_F(SheetCommands, RecallsListsFilesAndMatrices)
{
    MakeList(0, 1, {1, 2, 3, 4, 5});
    SetupSet(SETUP_SHEET_MOVE, 1);
    // With the setting at 1 the five elements do not fit from column Y on. With 0 the same list
    // runs down from Y1 to Y5 and replaces the string in Y2.
    EXPECT_EQ(RecallIntoSheet(Ref("Y1"), 2, 1), 33);
    SetupSet(SETUP_SHEET_MOVE, 0);
    String("Y2", "\"S");
    EXPECT_EQ(RecallIntoSheet(Ref("Y1"), 2, 1), 0);
    EXPECT_EQ(Cells({"Y1", "Y2", "Y5", "Y6"}), "V:1 V:2 V:5 -");
    EXPECT_EQ(RecallIntoSheet(Ref("A1"), 2, 9), 9) << "a missing list";
    // The list holds one complex element, which is enough for the recall to be refused with 25.
    MakeList(0, 2, {1, 2}, true);
    EXPECT_EQ(RecallIntoSheet(Ref("A1"), 2, 2), 25);

    // All 26 lists of file 3 are deleted, because a leftover list would change the size of the
    // file. A file with no lists at all gives 9.
    for (int k = 1; k <= 26; ++k)
        ListDelete(3, k);
    EXPECT_EQ(RecallIntoSheet(Ref("A1"), 3, 3), 9);
    // List 2 is left out. It still takes up its column, so list 3 lands in C and B1 stays empty.
    MakeList(3, 1, {1, 2});
    MakeList(3, 3, {5});
    // List 3 goes two columns to the right of the start: from Y, column 25, that is 27. From A999
    // the two elements of list 1 would need row 1000.
    EXPECT_EQ(RecallIntoSheet(Ref("Y1"), 3, 3), 28) << "the third list would land past Z";
    EXPECT_EQ(RecallIntoSheet(Ref("A999"), 3, 3), 28) << "the longest list would pass row 999";
    EXPECT_EQ(RecallIntoSheet(Ref("A1"), 3, 3), 0);
    EXPECT_EQ(Cells({"A1", "A2", "B1", "C1"}), "V:1 V:2 - V:5");

    ASSERT_EQ(MatCreate(5, 2, 3), 0);
    complex_bcd v{};
    LongToValue(6, &v.re);
    ASSERT_EQ(MatSetElement(5, 2, 3, &v), 0);
    // Three columns from Y would end at column 27. From D1 the element in row 2, column 3 lands on
    // F2.
    EXPECT_EQ(RecallIntoSheet(Ref("Y1"), 4, 5), 33);
    EXPECT_EQ(RecallIntoSheet(Ref("D1"), 4, 5), 0);
    EXPECT_EQ(Cells({"D1", "F2"}), "V:0 V:6");
    EXPECT_EQ(RecallIntoSheet(Ref("D1"), 4, 6), 9);
    LongToValue(1, &v.im);
    // A single complex element makes the matrix recall fail with 26, where a list gave 25.
    v.re.b[0] |= kValueComplexFlag;
    ASSERT_EQ(MatSetElement(5, 1, 1, &v), 0);
    EXPECT_EQ(RecallIntoSheet(Ref("D1"), 4, 5), 26);
}

TEST_F(SheetCommands, TransfersWithMemoryFullChangeNothing)
{
    Number("A1", 1);
    MakeList(0, 1, {1, 2, 3, 4, 5});
    MakeList(0, 2, {8});
    LeaveFree(40);
    const std::vector<std::uint8_t> before = Item();
    EXPECT_EQ(RecallIntoSheet(Ref("C1"), 2, 1), 4);
    EXPECT_EQ(Item(), before);
    EXPECT_EQ(StoreRange(Range("A1", "A10"), 2, 2), 4);
    // The old list must outlive a refused store, so it may not be lost before the room for the new
    // one is certain.
    EXPECT_EQ(List(0, 2), "8");
    EXPECT_EQ(StoreRange(Range("A1", "C10"), 4, 1), 4);
}

// STO LIST into a list that exists needs room for the cells only: deleting
// the old list gives back its header and folder entry. A new list needs them too.
TEST_F(SheetCommands, StoreListIntoAnExistingListNeedsRoomForTheCellsOnly)
{
    for (int r = 1; r <= 10; ++r)
        Number("A" + std::to_string(r), r);
    // The old list has as many elements as the range, and its nines cannot be mistaken for the
    // values stored later.
    MakeList(0, 2, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    ListDelete(0, 3);
    LeaveFree(124); // 121 to 124 bytes: the 120 of ten cells, not 36 more
    EXPECT_EQ(StoreRange(Range("A1", "A10"), 2, 3), 4) << "a new list";
    // The refused store must not leave an empty list behind.
    EXPECT_EQ(ListGetSize(0, 3), 0);
    EXPECT_EQ(StoreRange(Range("A1", "A10"), 2, 2), 0);
    EXPECT_EQ(List(0, 2), "1,2,3,4,5,6,7,8,9,10");
}

// Every recall and store at every amount of free memory up to what it needs:
// it completes, or it is refused with Memory ERROR and the sheet, list or
// matrix is as it was.
TEST_F(SheetCommands, TransfersAtEveryFreeSizeCompleteOrChangeNothing)
{
    // A recall uses cell as its top left corner and ignores last; a store takes the range from
    // cell to last. The number is that of the list, file or matrix.
    struct Case {
        const char* name;
        int kind;
        bool recall;
        const char* cell;
        const char* last;
        int number;
    };
    const Case cases[] = {
        {"RCL LIST", 2, true, "C3", "C3", 1},   {"RCL FILE", 3, true, "D1", "D1", 2},
        {"RCL MAT", 4, true, "B2", "B2", 5},    {"STO LIST", 2, false, "A1", "A12", 3},
        {"STO FILE", 3, false, "A1", "B12", 4}, {"STO MAT", 4, false, "A1", "B12", 6},
    };
    for (const Case& c : cases) {
        int refused = 0, done = 0;
        for (std::uint32_t free = 8; free <= 1200; free += 8) {
            // The sheet, lists and matrices are built anew for each size, since a completed
            // transfer changes them. All this comes before LeaveFree, which has to measure the
            // final state.
            SheetClearColumns(Name(), 1, kSheetColumns);
            for (int r = 1; r <= 12; ++r) {
                Number("A" + std::to_string(r), r);
                Number("B" + std::to_string(r), 20 + r);
            }
            // The string and the formula lie in the way of the recalls: the list from C3 runs over
            // C4, the file from D1 covers E2, and the 3 by 4 matrix from B2 covers both.
            String("C4", "\"TEXT");
            Formula("E2", "=A1+1");
            MakeList(0, 1, {1, 2, 3, 4, 5, 6, 7, 8});
            MakeList(0, 3, {9});
            MakeList(2, 1, {1, 2, 3});
            MakeList(2, 2, {4, 5, 6, 7, 8, 9});
            for (int k = 1; k <= 26; ++k)
                ListDelete(4, k);
            // Matrix 5 is the source of the recall and is made again below. Matrix 6 is the target
            // of the store and must not exist, so that its absence after a refusal proves
            // something.
            MatDelete(5);
            MatDelete(6);
            ASSERT_EQ(MatCreate(5, 3, 4), 0);
            LeaveFree(free);
            const std::vector<std::uint8_t> sheet = Item();
            const std::string lists = List(0, 3) + "|" + List(4, 1);
            int rows = 0, columns = 0;
            const int rc = c.recall ? RecallIntoSheet(Ref(c.cell), c.kind, c.number)
                                    : StoreRange(Range(c.cell, c.last), c.kind, c.number);
            // Removed before the checks and the next round, whose setup would otherwise run out of
            // memory.
            McsDeleteByName("@RUNMAT", "FILLER");
            if (rc == 4) {
                ++refused;
                EXPECT_EQ(Item(), sheet) << c.name << " " << free;
                EXPECT_EQ(List(0, 3) + "|" + List(4, 1), lists) << c.name << " " << free;
                // A refused store must not leave matrix 6 behind, not even an empty one.
                EXPECT_NE(MatGetSize(6, &rows, &columns), 0) << c.name << " " << free;
                continue;
            }
            ++done;
            ASSERT_EQ(rc, 0) << c.name << " " << free;
            if (c.kind == 2 && c.recall) {
                // The eight elements fill C3 to C10. The 2 in C4 shows that the string was
                // replaced, and the empty C11 that nothing was written past the end.
                EXPECT_EQ(Cells({"C3", "C4", "C10", "C11"}), "V:1 V:2 V:8 -") << free;
            }
            if (c.kind == 3 && c.recall) {
                // List 1 has three elements from D1 down and list 2 has six from E1 down, so its
                // second value, 5, replaces the formula in E2.
                EXPECT_EQ(Cells({"D1", "E1", "E2", "E6"}), "V:1 V:4 V:5 V:9") << free;
            }
            if (c.kind == 2 && !c.recall) {
                EXPECT_EQ(List(0, 3), "1,2,3,4,5,6,7,8,9,10,11,12") << free;
            }
            if (c.kind == 3 && !c.recall) {
                // Column B was filled with 20 + r, so list 2 of the file must hold 21 to 32.
                EXPECT_EQ(List(4, 2), "21,22,23,24,25,26,27,28,29,30,31,32") << free;
            }
            if (c.kind == 4 && !c.recall) {
                ASSERT_EQ(MatGetSize(6, &rows, &columns), 0);
                // 12 rows and 2 columns give 12 * 10 + 2 = 122.
                EXPECT_EQ(rows * 10 + columns, 122) << free;
            }
        }
        // Each transfer must be refused at some size and completed at another; otherwise 8 to 1200
        // bytes no longer covers its limit.
        EXPECT_GT(refused, 0) << c.name;
        EXPECT_GT(done, 0) << c.name;
    }
}

} // namespace
} // namespace sheet_commands_test
