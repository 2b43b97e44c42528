// The spreadsheet engine: references, range functions, recalculation with
// its restarts, circular references, and the evaluator reaching the cells.
// Sheets are built through the store and worked out by RecalcSheet, as the
// sheet screens do after every change.
#include "calcsys/apps/spreadsheet/CellFormulas.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ErrorBox.h"
#include "tests/calcsys/eval/EvalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace cell_formulas_test {
namespace {

// Fills a sheet named "T" cell by cell, recalculates it and compares what each cell then holds.
// Formula, Number, Error and String write through the store, Recalc clears the marks of the
// previous pass and runs a new one, and Shown reduces a cell to a short text. The sheet name,
// current folder, nesting limit, break hook and first-error record are global, so the fixture sets
// or resets them around each test. Low nesting limits make short chains go through the restarts
// that otherwise need very deep ones. The last test replays whole sheets from a vector file.
#define CELLSUM "\x7F\xE9"

struct Cell {
    int column;
    int row;
};

// '@' precedes 'A', so columns count from 1: "B13" becomes column 2, row 13. Only a single capital
// letter works as the column.
Cell Named(const std::string& name) { return {name[0] - '@', std::stoi(name.substr(1))}; }
CellRef Ref(const std::string& name)
{
    const Cell c = Named(name);
    return {static_cast<std::int16_t>(c.column), static_cast<std::int16_t>(c.row)};
}

// Besides setting up the sheet, the fixture checks after each test that the engine returned its
// heap blocks and its work list, so a leak fails the test that caused it.
class CellFormulas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ResetEvaluatorState());
        SetCurrentFolder("@SSHEET");
        SheetEvalSetSheetName("T");
        // The tests that set a limit of 1 to 3 rely on 0 being put back, here and in TearDown;
        // otherwise later sheets would run under the low limit.
        SetSheetNestingLimitForTest(0);
        NoteFirstError(0, 0);
    }
    void TearDown() override
    {
        SetSheetNestingLimitForTest(0);
        // The hook must be gone before the next test, or it would go on counting polls and could
        // raise a break there.
        SetBreakPollHook(nullptr);
        BreakDisable();
        EXPECT_EQ(HandleHeapBlocksInUse(), 0);
        EXPECT_EQ(ListGetSize(253, 0), 0) << "the range functions' work list was left";
        SetCurrentFolder("main");
    }

    char* Name() { return SheetEvalSheetName(); }
    // The token buffer is a temporary that lives until the store call has returned. A failed
    // ASSERT in this or the other fill helpers leaves the helper only, and the test continues.
    void Formula(const std::string& cell, const std::string& text)
    {
        const Cell c = Named(cell);
        ASSERT_EQ(SheetSetFormula(Name(), c.column, c.row, Tokens(text).data()), 0) << cell;
    }
    // Takes bytes that are already tokens, and appends the terminating 0 that the vector file does
    // not carry.
    void FormulaBytes(const std::string& cell, const std::vector<TokByte>& text)
    {
        const Cell c = Named(cell);
        std::vector<TokByte> t = text;
        t.push_back(0);
        ASSERT_EQ(SheetSetFormula(Name(), c.column, c.row, t.data()), 0) << cell;
    }
    void Number(const std::string& cell, int value)
    {
        const Cell c = Named(cell);
        complex_bcd v{};
        LongToValue(value, &v.re);
        ASSERT_EQ(SheetSetValue(Name(), c.column, c.row, &v), 0) << cell;
    }
    // Stores an error value as a constant, without a formula, so a test can watch the error pass
    // into cells that refer to it.
    void Error(const std::string& cell, unsigned code)
    {
        const Cell c = Named(cell);
        complex_bcd v{};
        MakeErrorValue(code, &v.re);
        ASSERT_EQ(SheetSetValue(Name(), c.column, c.row, &v), 0) << cell;
    }
    // The opening quote belongs to the stored text: "\"AB" is shown later as S:224142, where 22 is
    // the quote.
    void String(const std::string& cell, const std::string& text)
    {
        const Cell c = Named(cell);
        ASSERT_EQ(SheetSetString(Name(), c.column, c.row, Tokens(text).data()), 0) << cell;
    }
    // Returns the code of the first error met in the pass, or 0. The record is cleared first so
    // that an older error cannot be returned, and the cell states are cleared so that formulas
    // finished in an earlier pass are worked out again.
    std::uint32_t Recalc()
    {
        NoteFirstError(0, 0);
        SheetMaskStates(Name(), 0);
        return RecalcSheet(0);
    }
    // V:<integer>, E:<error>, S:<hex of the string>, or - for an empty cell.
    std::string Shown(const std::string& cell)
    {
        const Cell c = Named(cell);
        const TokByte* string = nullptr;
        // The string is asked for before the value, so a cell with a string is never reported
        // through its number.
        if (SheetGetString(Name(), c.column, c.row, &string) && string != nullptr) {
            std::ostringstream hex;
            for (const TokByte* p = string; *p; ++p)
                hex << std::hex << (*p >> 4) << (*p & 15);
            return "S:" + hex.str();
        }
        complex_bcd v{};
        if (!SheetGetValue(Name(), c.column, c.row, &v, 0))
            return "-";
        if (ValueErrorCode(&v) != 0)
            return "E:" + std::to_string(ValueErrorCode(&v));
        // Rounds to an integer, so the sheets here need whole results: 2.4 would be shown as V:2.
        return "V:" + std::to_string(std::llround(AsDouble(v)));
    }
    int State(const std::string& cell)
    {
        SheetCellInfo info{};
        // The position is passed in through the same structure that brings back the state, so it
        // must be filled before the call.
        info.column = Ref(cell).column;
        info.row = Ref(cell).row;
        SheetGetCellInfo(Name(), 1, &info);
        return info.state;
    }
};

TEST_F(CellFormulas, ReferencesAndTheirAnswers)
{
    Formula("A2", "=A1+1");
    String("B1", "\"AB");
    Formula("B2", "=B1");
    Formula("B3", "=B1+1");
    Number("C1", 5);
    Formula("C2", "=$C$1+$C1+C$1+C1");
    Error("D1", 3);
    Formula("D2", "=D1+1");
    Formula("E1", "=\x7F\x50+2"); // 2 plus the imaginary unit
    EXPECT_EQ(Recalc(), 2u);      // B3's Syntax ERROR comes first (column B before D and E)
    EXPECT_EQ(Shown("A2"), "V:1") << "an empty cell counts as 0";
    EXPECT_EQ(Shown("B2"), "S:224142") << "a lone reference takes the string";
    EXPECT_EQ(Shown("B3"), "E:2");
    EXPECT_EQ(Shown("C2"), "V:20") << "the four forms of a reference name one cell";
    EXPECT_EQ(Shown("D2"), "E:3") << "an error value passes on";
    EXPECT_EQ(Shown("E1"), "E:3") << "cells hold real numbers only";
    // State 0 everywhere means no cell is left marked from the pass, including those that ended in
    // an error.
    for (const char* cell : {"A2", "B2", "B3", "C2", "D2", "E1"})
        EXPECT_EQ(State(cell), 0) << cell;
}

// A lone string reference behind a unary plus is accepted by the evaluator,
// but the text does not start with the reference: Syntax ERROR with its box
// once, and the cell keeps neither a string nor a value.
TEST_F(CellFormulas, ALoneStringReferenceNotAtTheStart)
{
    String("B1", "\"AB");
    // C1 gets a value before its formula, so the "-" expected below also shows that the old 3 is
    // not left behind.
    Number("C1", 3);
    Formula("C1", "=+B1");
    // The box counter is not reset by the fixture, so only the difference counts.
    const int boxes = ErrorBoxCount();
    EXPECT_EQ(Recalc(), 2u);
    EXPECT_EQ(ErrorBoxCount() - boxes, 1);
    EXPECT_EQ(Shown("C1"), "-");
    EXPECT_EQ(State("C1"), 0);
}

TEST_F(CellFormulas, CircularReferencesAreReportedOnce)
{
    // The shortest cycles: a cell naming itself, and two cells naming each other. Every member has
    // to end with code 34, not only the one where the cycle was noticed.
    Formula("A1", "=A1");
    Formula("B1", "=C1+1");
    Formula("C1", "=B1+1");
    EXPECT_EQ(Recalc(), 34u);
    EXPECT_EQ(Shown("A1"), "E:34");
    EXPECT_EQ(Shown("B1"), "E:34");
    EXPECT_EQ(Shown("C1"), "E:34");
}

TEST_F(CellFormulas, AutoCalcOffUsesStoredValues)
{
    // 1 switches automatic calculation off. The setting is global and not part of the fixture, so
    // the end of the test puts 0 back.
    SetupSetByte(SETUP_AUTO_CALC, 1);
    Formula("A1", "=5");
    Formula("A2", "=A1+1");
    complex_bcd result{};
    // A1 has a formula but has not been worked out, so A2 finds no stored value to use.
    EvalFormulaCell(&result, Ref("A2"), 0);
    EXPECT_EQ(ValueErrorCode(&result), kErrMemory) << "a formula without a stored value";
    EXPECT_EQ(NoteFirstError(0, 1), 4u);
    SheetMaskStates(Name(), 0);
    // The order matters: A1 must store its 5 before A2 reads it, giving 6.
    EvalFormulaCell(&result, Ref("A1"), 0);
    EvalFormulaCell(&result, Ref("A2"), 0);
    EXPECT_EQ(Shown("A2"), "V:6");
    SetupSetByte(SETUP_AUTO_CALC, 0);
}

// The filled cells of A1:B3 are 4, 1, 9 and 2: their sum is 16, their product 72, and the middle
// of 1, 2, 4, 9 is (2 + 4)/2 = 3. A1:Z39 spans 26 x 39 = 1014 cells and also contains G1 itself,
// yet ends with code 4 and not with the Syntax ERROR of a circular range. The literals are split
// before the cell name because a following "A1" would be read as part of the hex escape.
TEST_F(CellFormulas, RangeFunctions)
{
    Number("A1", 4);
    Number("A2", 1);
    Number("B1", 9);
    Number("B3", 2);
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"=" CELLSUM "A1:B3)", "V:16"},
        {"=" CELLSUM "B3:A1)", "V:16"},
        {"=\x7F\xEA" "A1:B3)", "V:72"},
        {"=\x7F\xEB" "A1:B3)", "V:1"},
        {"=\x7F\xEC" "A1:B3)", "V:9"},
        {"=\x7F\xED" "A1:B3)", "V:4"}, // empty cells do not count
        {"=\x7F\xEE" "A1:B3)", "V:3"},
        {"=" CELLSUM "H1:H9)", "V:0"},
        {"=" CELLSUM "A1:Z39)", "E:4"},
        {"=" CELLSUM "A1:C2)", "E:2"},  // C2 holds a string
        {"=" CELLSUM "D1:D3)", "E:2"},  // D2 holds an error value
        {"=\x7F\xED" "D3:D4)", "V:0"}, // only empty cells
    };
    // C2 and D2 lie outside A1:B3, so they spoil only the ranges that are meant to meet them.
    String("C2", "\"X");
    Error("D2", 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Formula("G1", c.text);
        Recalc();
        EXPECT_EQ(Shown("G1"), c.shown);
    }
}

TEST_F(CellFormulas, ARangeOverItsOwnCellIsCircular)
{
    Number("A1", 1);
    Formula("A2", "=" CELLSUM "A1:A3)");
    // Two codes come out of one cell: the pass reports the circular reference, 34, as its first
    // error, while the range function turns it into Syntax ERROR for the cell.
    EXPECT_EQ(Recalc(), 34u);
    EXPECT_EQ(Shown("A2"), "E:2") << "a circular cell inside a range";
}

// The chain A1 = A2+1, ..., A998 = A999+1 nests far deeper than one
// evaluation may: the restarts work it out at every nesting limit.
TEST_F(CellFormulas, ALongChainAtEveryLimit)
{
    for (int row = 1; row <= 998; ++row)
        Formula("A" + std::to_string(row), "=A" + std::to_string(row + 1) + "+1");
    // Each link adds 1 to this 7: A998 is 8, A500 is 7 + 499 = 506 and A1 is 7 + 998 = 1005.
    Number("A999", 7);
    for (int limit : {0, 2}) {
        SCOPED_TRACE(limit);
        SetSheetNestingLimitForTest(limit);
        // The restart counter runs on across passes, so it is cleared for each limit before the
        // bounds below are applied.
        SheetClearRestartCount();
        EXPECT_EQ(Recalc(), 0u);
        EXPECT_LE(SheetRestartCount(), 998u) << "at most one round per formula cell";
        if (limit != 0) {
            // With limit 2 at least 998/2 - 1 = 498 restarts are required. Fewer would mean the
            // limit was not in force.
            EXPECT_GE(SheetRestartCount(), 998u / limit - 1) << "the limit is what unwinds the chain";
        }
        EXPECT_EQ(Shown("A1"), "V:1005");
        EXPECT_EQ(Shown("A500"), "V:506");
        EXPECT_EQ(Shown("A998"), "V:8");
        EXPECT_EQ(State("A1"), 0);
    }
}

TEST_F(CellFormulas, TwoDeepChainsUnderOneFormula)
{
    // Each term leads down a chain deeper than the limit: the cell is tried
    // until it ends without a restart, not just once more.
    for (int row = 1; row <= 12; ++row) {
        Formula("B" + std::to_string(row), "=B" + std::to_string(row + 1) + "+1");
        Formula("C" + std::to_string(row), "=C" + std::to_string(row + 1) + "+2");
    }
    Number("B13", 0);
    Number("C13", 0);
    // B1 comes to 12 x 1 and C1 to 12 x 2, so A1 is 36. With limit 3 neither chain of 12 links
    // fits into one evaluation.
    Formula("A1", "=B1+C1");
    SetSheetNestingLimitForTest(3);
    EXPECT_EQ(Recalc(), 0u);
    EXPECT_EQ(Shown("A1"), "V:36");
}

TEST_F(CellFormulas, AChainThroughRangesAtLimitOne)
{
    // Every range covers just the next cell, so the result is still a plain count, 3 + 20 = 23,
    // but each link passes through a range function instead of a reference.
    for (int row = 1; row <= 20; ++row)
        Formula("A" + std::to_string(row), "=" CELLSUM "A" + std::to_string(row + 1) + ":A" + std::to_string(row + 1) + ")+1");
    Number("A21", 3);
    SetSheetNestingLimitForTest(1);
    EXPECT_EQ(Recalc(), 0u);
    EXPECT_EQ(Shown("A1"), "V:23");
}

TEST_F(CellFormulas, LongCyclesEndWithCircularErrorEverywhere)
{
    for (bool throughRanges : {false, true}) {
        for (int row = 1; row <= 300; ++row) {
            // Row 300 points back to A1, closing the cycle.
            const std::string next = "A" + std::to_string(row == 300 ? 1 : row + 1);
            Formula("A" + std::to_string(row), throughRanges ? "=" CELLSUM + next + ":" + next + ")+1" : "=" + next + "+1");
        }
        for (int limit : {1, 3}) {
            SCOPED_TRACE(std::to_string(limit) + (throughRanges ? " ranges" : " references"));
            SetSheetNestingLimitForTest(limit);
            SheetClearRestartCount();
            const std::uint32_t first = Recalc();
            EXPECT_LE(SheetRestartCount(), 300u) << "at most one round per formula cell";
            int circular = 0, syntax = 0;
            for (int row = 1; row <= 300; ++row) {
                const std::string shown = Shown("A" + std::to_string(row));
                // A comparison adds 1 or 0, so the two counters together must account for all 300
                // cells; any other content makes the sum fall short.
                circular += shown == "E:34";
                syntax += shown == "E:2";
            }
            if (throughRanges) {
                // A circular cell inside a range is Syntax ERROR for the range.
                EXPECT_EQ(circular + syntax, 300);
            } else {
                EXPECT_EQ(circular, 300);
            }
            // Even when the cells themselves show Syntax ERROR through the ranges, the first error
            // of the pass must be the circular one.
            EXPECT_EQ(first, 34u);
        }
    }
}

// The poll hook is a plain function without an argument for its state, so the count has to be
// global, and the test sets it to 0 before installing the hook.
int g_polls = 0;
void BreakAfterPolls()
{
    // Testing for equality raises the request once, at the 40th poll, and not again at later
    // polls.
    if (++g_polls == 40)
        BreakRequest = 1;
}

TEST_F(CellFormulas, BreakStopsTheRecalculation)
{
    // The formulas refer to no other cell, so A200 can only be filled by the pass reaching it.
    for (int row = 1; row <= 200; ++row)
        Formula("A" + std::to_string(row), "=" + std::to_string(row) + "+1");
    g_polls = 0;
    SetBreakPollHook(BreakAfterPolls);
    EXPECT_EQ(Recalc(), 1u);
    SetBreakPollHook(nullptr);
    // A request still pending would interrupt whatever polls for a break next.
    BreakRequest = 0;
    EXPECT_EQ(Shown("A200"), "-") << "the pass stopped";
    // Samples rows 1, 38, 75, 112, 149 and 186. An interrupted pass has to leave state 0 like a
    // completed one, or the next pass would start from stale marks.
    for (int row = 1; row <= 200; row += 37)
        EXPECT_EQ(State("A" + std::to_string(row)), 0);
}

TEST_F(CellFormulas, AListInAFormulaLeavesNoReference)
{
    complex_bcd seven{};
    LongToValue(7, &seven.re);
    // Puts 7 into all three elements of List 1. The list is not part of the sheet, so the test
    // deletes it itself at the end.
    ASSERT_EQ(ListCreateFilled(&seven, 0, 1, 3), 0);
    // A1 is worked out first and reaches A2 through a reference: A2's list
    // result comes from the expression evaluation, which must not store it.
    Formula("A1", "=A2");
    Formula("A2", "=\x7F\x51" "1");  // List 1
    Recalc();
    EXPECT_EQ(Shown("A1"), "E:2");
    EXPECT_EQ(Shown("A2"), "E:2");
    ListDelete(0, 1);
}

TEST_F(CellFormulas, TheEvaluatorReachesTheCells)
{
    Number("A1", 6);
    Number("A2", 1);
    Number("A3", 2);
    // In the sheet folder "A1" is read as a cell, giving 6 x 2 = 12, and the range adds up to 6 +
    // 1 + 2 = 9.
    const EvalOutcome product = Evaluate(Tokens("A1*2"));
    ASSERT_EQ(product.ok, 1);
    EXPECT_EQ(AsDouble(product.value), 12);
    const EvalOutcome sum = Evaluate(Tokens(CELLSUM "A1:A3)"));
    ASSERT_EQ(sum.ok, 1);
    EXPECT_EQ(AsDouble(sum.value), 9);
    // Outside the sheet folder the same evaluator takes A as the variable, 5 x 2 = 10, and refuses
    // the range function with Syntax ERROR.
    SetCurrentFolder("main");
    SetLetter('A', 5);
    const EvalOutcome letter = Evaluate(Tokens("A*2"));
    EXPECT_EQ(AsDouble(letter.value), 10);
    const EvalOutcome outside = Evaluate(Tokens(CELLSUM "A1:A3)"));
    EXPECT_EQ(ValueErrorCode(&outside.value), kErrSyntax);
    SetCurrentFolder("@SSHEET");
}

// Reads two digits per byte: "3D41" gives 3D and 41. An odd last digit is dropped, and std::stoi
// throws on a pair that does not start with a hex digit.
std::vector<TokByte> FromHex(const std::string& hex)
{
    std::vector<TokByte> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<TokByte>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// The model's sheets (gen_sheet_engine_vectors.py), each worked out at the
// normal nesting limit and at limits 1, 2 and 3.
TEST_F(CellFormulas, ModelVectors)
{
    std::ifstream file(std::string(KES_SOURCE_DIR) + "/tests/calcsys/apps/spreadsheet/sheet_engine_vectors.txt");
    ASSERT_TRUE(file.good());
    std::string line;
    int sheets = 0, checks = 0;
    std::vector<std::string> cells;
    // The first word selects the line type: "sheet" starts a new sheet, "cell" gives a name, a
    // kind and a value, and "expect" gives a limit, the first error and then cell=content pairs.
    // Lines with another first word are passed over.
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "sheet") {
            // Cells of the previous sheet would otherwise remain wherever the new one does not
            // write.
            McsDeleteByName("@SSHEET", "T");
            cells.clear();
            ++sheets;
        } else if (word == "cell") {
            std::string name, kind, value;
            in >> name >> kind >> value;
            cells.push_back(name);
            // F and S carry tokens in hex, V an integer; every other kind is taken as an error
            // code.
            if (kind == "F")
                FormulaBytes(name, FromHex(value));
            else if (kind == "S") {
                const Cell c = Named(name);
                std::vector<TokByte> t = FromHex(value);
                t.push_back(0);
                ASSERT_EQ(SheetSetString(Name(), c.column, c.row, t.data()), 0);
            } else if (kind == "V")
                Number(name, std::stoi(value));
            else
                Error(name, static_cast<unsigned>(std::stoi(value)));
        } else if (word == "expect") {
            int limit = 0;
            std::uint32_t first = 0;
            in >> limit >> first;
            SetSheetNestingLimitForTest(limit);
            SCOPED_TRACE("sheet " + std::to_string(sheets - 1) + " limit " + std::to_string(limit));
            // The sheet is not rebuilt between its expect lines, so each limit also has to give
            // its results over the values stored by the pass before it.
            EXPECT_EQ(Recalc(), first);
            std::string pair;
            while (in >> pair) {
                // Splits at the first equals sign, so "A1=V:5" compares the content of A1 with
                // "V:5".
                const std::size_t eq = pair.find('=');
                EXPECT_EQ(Shown(pair.substr(0, eq)), pair.substr(eq + 1)) << pair.substr(0, eq);
            }
            ++checks;
        }
    }
    EXPECT_GT(sheets, 100);
    // Each sheet has four expect lines, one per limit. Together with the minimum number of sheets
    // this makes a cut or nearly empty vector file fail instead of passing with little checked.
    EXPECT_EQ(checks, 4 * sheets);
}

} // namespace
} // namespace cell_formulas_test
