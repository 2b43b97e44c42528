// Rewriting the references of formula texts: the model's vectors for the
// four rules (gen_formula_reference_vectors.py), the examples of the sheet
// commands, the length limit, Break, and the small text routines.
#include "calcsys/apps/spreadsheet/FormulaReferences.h"

#include "calcsys/apps/spreadsheet/SheetEvalState.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/KeyQueue.h"
#include "tests/calcsys/eval/EvalText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace formula_references_test {
namespace {

using Text = std::vector<TokByte>;

// Turns two hex digits at a time into one byte, so "3D41" gives 0x3D 0x41. An odd last digit is
// dropped, which also makes a lone "-" an empty text. No terminator is added; the caller must push
// the 0 before the text goes to a rule.
Text FromHex(const std::string& hex)
{
    Text out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<TokByte>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Reads up to the first zero byte, so the text must be terminated. Both halves of a byte are
// written separately to keep a leading zero: 0x0A becomes "0a". Digits are lower case, and
// expected results must be too, since they are compared as strings.
std::string Hex(const TokByte* text)
{
    std::ostringstream out;
    for (const TokByte* p = text; *p; ++p)
        out << std::hex << (*p >> 4) << (*p & 15);
    return out.str();
}

// The cell that is said to hold the formula, Z999. The rules get it as their last argument, and
// OwnCellShows writes its value, so the two must stay the same cell.
const CellRef kOwn{26, 999};

class FormulaReferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ResetEvaluatorState());
        SheetEvalSetSheetName("T");
    }
    void TearDown() override
    {
        // The hook is global, so one set by a test would go on raising Break in the tests after
        // it.
        SetBreakPollHook(nullptr);
        BreakDisable();
    }
    // Gives the formula's own cell a value: a plain zero for error 0, otherwise the error value.
    // The rules look at this value before they rewrite anything.
    void OwnCellShows(unsigned error)
    {
        complex_bcd v{};
        if (error != 0)
            MakeErrorValue(error, &v.re);
        ASSERT_EQ(SheetSetValue(SheetEvalSheetName(), kOwn.column, kOwn.row, &v), 0);
    }
    // The rule applied to the terminated text: the new text's hex, or FAIL.
    std::string Apply(const Text& text, const std::string& rule, const int p[6])
    {
        // 255 bytes of text and the terminator. The fill is non-zero, so a zero that ends the text
        // must have been written by the rule.
        TokByte out[256];
        std::memset(out, 0xEE, sizeof out);
        bool ok = true;
        if (rule == "col" || rule == "row") {
            const TokByte* position = text.data();
            // For "col" and "row", p holds 0 for insert or 1 for delete, then the first column or
            // row, then the count. The call takes the position before the mode, hence p[1] ahead
            // of p[0].
            const int rc = rule == "col" ? AdjustColumnRefs(&position, out, p[1], p[0], p[2], kOwn)
                                         : AdjustRowRefs(&position, out, p[1], p[0], p[2], kOwn);
            // 1 means stopped by Break, which no caller of Apply raises. Other non-zero codes
            // count as FAIL.
            EXPECT_NE(rc, 1);
            ok = rc == 0;
        } else if (rule == "shift") {
            ok = ShiftFormulaRefs(text.data(), out, p[0], p[1], kOwn);
        } else {
            // For "move", p[0] to p[3] are the block's first and last cell, column before row, and
            // p[4] and p[5] are the distances in columns and rows.
            const CellRange block{{static_cast<std::int16_t>(p[0]), static_cast<std::int16_t>(p[1])},
                                  {static_cast<std::int16_t>(p[2]), static_cast<std::int16_t>(p[3])}};
            ok = MoveFormulaRefs(text.data(), out, block, p[4], p[5], kOwn);
        }
        if (!ok)
            return "FAIL";
        EXPECT_LE(std::strlen(reinterpret_cast<const char*>(out)), 255u);
        const std::string hex = Hex(out);
        // An empty result is written as "-" because the vector file is split at blanks and could
        // not hold an empty field.
        return hex.empty() ? "-" : hex;
    }
};

TEST_F(FormulaReferences, ModelVectors)
{
    std::ifstream file(std::string(KES_SOURCE_DIR) + "/tests/calcsys/apps/spreadsheet/formula_reference_vectors.txt");
    ASSERT_TRUE(file.good());
    std::string line;
    int count = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        std::string textHex, rule, expected;
        int p[6] = {};
        int own = 0;
        in >> textHex >> rule >> p[0] >> p[1] >> p[2] >> p[3] >> p[4] >> p[5] >> own >> expected;
        Text text = FromHex(textHex);
        text.push_back(0);
        // The own flag of the vector picks the cell's value: a syntax error if set, zero if not.
        // It is written anew for each vector, so nothing carries over from the line before.
        OwnCellShows(own ? unsigned{kErrSyntax} : 0u);
        EXPECT_EQ(Apply(text, rule, p), expected) << line;
        ++count;
    }
    // Without this a file that is cut short or holds comments alone would pass.
    EXPECT_GT(count, 600);
}

// The commands' own examples, written as the screens show them.
TEST_F(FormulaReferences, TheSheetCommandsExamples)
{
    struct Case {
        const char* text;
        const char* rule;
        int p[6];
        const char* result;
    } cases[] = {
        {"=A2+A3+$A$9", "row", {0, 3, 1}, "=A2+A4+$A$10"},
        {"=A1+A2+A4", "row", {1, 2, 2}, "=A1+??+A2"},
        {"=Y1", "col", {0, 25, 2}, "=??"},
        {"=A1+$B$2+C$3", "shift", {1, 2}, "=B3+$B$2+D$3"},
        {"=A1", "shift", {0, -1}, "=A?"},
        {"=A1+D1", "move", {1, 1, 2, 2, 2, 4}, "=C5+D1"},
        {"=A*2", "shift", {2, 2}, "=A*2"},
        {"=A*2", "row", {0, 1, 5}, "=A*2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Apply(Tokens(c.text), c.rule, c.p), Hex(Tokens(c.result).data()));
    }
}

TEST_F(FormulaReferences, AFormulaShowingSyntaxErrorIsNotRewritten)
{
    OwnCellShows(kErrSyntax);
    const int p[6] = {0, 1, 5};
    EXPECT_EQ(Apply(Tokens("=A1+B2"), "row", p), Hex(Tokens("=A1+B2").data()));
    // Another error does not hold the rewrite back: five rows inserted at row 1 turn A1 into A6
    // and B2 into B7.
    OwnCellShows(kErrMath);
    EXPECT_EQ(Apply(Tokens("=A1+B2"), "row", p), Hex(Tokens("=A6+B7").data()));
}

TEST_F(FormulaReferences, TextsPastTheLimitFail)
{
    // 85 references A9 of 3 bytes: 255 bytes, and one more digit each once shifted.
    std::string text = "=A1";
    while (text.size() + 3 <= 255)
        text += "+A9";
    ASSERT_EQ(text.size(), 255u);
    // Inserting a row at 9 turns each A9 into A10, one byte longer, while A1 keeps its length.
    const int insert[6] = {0, 9, 1};
    EXPECT_EQ(Apply(Tokens(text), "row", insert), "FAIL");
    const int down[6] = {0, 1};
    EXPECT_EQ(Apply(Tokens(text), "shift", down), "FAIL");
    // A shift by one column turns A9 into B9 with no change of length, so a text of exactly 255
    // bytes must still pass.
    const int sideways[6] = {1, 0};
    EXPECT_NE(Apply(Tokens(text), "shift", sideways), "FAIL");
    // A text already longer than the limit (from a received sheet) never
    // writes past the output buffer.
    Text longer(400, '1');
    longer[0] = '=';
    longer.push_back(0);
    // The eight bytes after the 256 are a guard zone; the loop below checks that their fill is
    // untouched.
    TokByte out[256 + 8];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_FALSE(ShiftFormulaRefs(longer.data(), out, 1, 1, kOwn));
    for (std::size_t i = 256; i < sizeof out; ++i)
        EXPECT_EQ(out[i], 0xEE);
}

int g_polls = 0;
void BreakAtThirdPoll()
{
    // Equality makes the request once, at the third poll. The counter must be set to 0 before each
    // run, or the third poll never comes.
    if (++g_polls == 3)
        BreakRequest = 1;
}

TEST_F(FormulaReferences, BreakBetweenTokens)
{
    BreakEnable();
    g_polls = 0;
    SetBreakPollHook(BreakAtThirdPoll);
    TokByte out[256];
    const Text text = Tokens("=A1+B2+C3");
    const TokByte* position = text.data();
    EXPECT_EQ(AdjustRowRefs(&position, out, 1, 0, 1, kOwn), 1);
    // The request stays set until cleared. Left at 1, it could stop the column rule without the
    // hook ever reaching its third poll.
    BreakRequest = 0;
    g_polls = 0;
    position = text.data();
    EXPECT_EQ(AdjustColumnRefs(&position, out, 1, 0, 1, kOwn), 1);
    BreakRequest = 0;
}

TEST_F(FormulaReferences, TextRoutines)
{
    // Here used is how far the position moves, 0 when nothing is found. In dollars, 2 stands for a
    // $ before the row and 3 for both. A row takes at most three digits, so A1234 is read as A123
    // and the 4 is left.
    struct Scan {
        const char* text;
        int found, column, row, dollars, used;
    } scans[] = {
        {"A1+", 1, 1, 1, 0, 2},   {"$Z$999", 1, 26, 999, 3, 6}, {"B$12", 1, 2, 12, 2, 4},
        {"A0", 0, 0, 0, 0, 0},    {"A01", 0, 0, 0, 0, 0},       {"A1234", 1, 1, 123, 0, 4},
        {"$A", 0, 0, 0, 0, 0},    {"a1", 0, 0, 0, 0, 0},         {"A*2", 0, 0, 0, 0, 0},
    };
    for (const Scan& s : scans) {
        SCOPED_TRACE(s.text);
        const Text text = Tokens(s.text);
        const TokByte* position = text.data();
        CellRef ref{};
        int dollars = -1;
        EXPECT_EQ(ScanCellRef(&position, &ref, &dollars), s.found);
        EXPECT_EQ(position - text.data(), s.used);
        if (s.found) {
            EXPECT_EQ(ref.column, s.column);
            EXPECT_EQ(ref.row, s.row);
            EXPECT_EQ(dollars, s.dollars);
        }
    }
    // Unlike a cell reference, a row number may start with zeros. Reading stops at the plus token,
    // 0x89, and leaves the position on it.
    const Text digits = Tokens("0042+");
    const TokByte* position = digits.data();
    EXPECT_EQ(ReadRowNumber(&position), 42);
    EXPECT_EQ(*position, 0x89);
    char buffer[8];
    EXPECT_EQ(RowNumberText(7, buffer), 1);
    EXPECT_STREQ(buffer, "7");
    EXPECT_EQ(RowNumberText(999, buffer), 3);
    CellNameText(26, 120, buffer);
    EXPECT_STREQ(buffer, "Z120");
}

} // namespace
} // namespace formula_references_test
