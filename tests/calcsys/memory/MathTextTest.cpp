// Math input text: classes, template navigation, the syntax check, the linear
// form with its position map, and the template search.
#include "calcsys/memory/MathText.h"
#include "tests/calcsys/shell/MathTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace math_text_test {

namespace {

// Keeps the bytes alive next to the MathText made from them. Members are initialised in the order
// they are declared, so buffer must stay above text.
struct Holder {
    explicit Holder(const std::string& bytes) : buffer(MathBuffer(bytes)), text(MathTextOf(buffer.data())) {}
    std::vector<TokByte> buffer;
    MathText text;
};

// Returns the linear form of the bytes. The target is filled with 0xEE beforehand, so a missing
// terminator does not pass unnoticed as a zero. As a side effect, modes with a position map move
// MathState.cursor; the success result is dropped here.
std::string Linear(const std::string& bytes, int mode, int position = 0)
{
    std::vector<TokByte> source = MathBuffer(bytes);
    std::vector<TokByte> target(600, 0xEE);
    MathToLinear(source.data(), target.data(), static_cast<int>(target.size()), position, mode);
    return MathString(target.data());
}

// Runs the syntax check and hands out the position it leaves in MathState.cursor. The cursor
// starts at 999, outside these short texts, so a refusal that set no position would be seen.
bool Check(const std::string& bytes, int* fault = nullptr)
{
    std::vector<TokByte> source = MathBuffer(bytes);
    MathState.cursor = 999;
    const bool ok = MathCheckExpr(source.data());
    if (fault != nullptr)
        *fault = MathState.cursor;
    return ok;
}

// The same token changes class with what follows it: BB before the markers 1D 1A is a template but
// before '2' it is ordinary, and 7F26 is a template before 1A but a function before '('. In the
// 0x7F table the last valid second byte is 0xEF (index 239), so F1 falls outside.
TEST(MathText, ClassesFollowTheMarkerRule)
{
    const struct {
        const char* text;
        int cls;
    } cases[] = {
        {"BB 1D 1A '1' 1B 1A '2' 1B 1E", MATH_CLASS_TEMPLATE},
        {"BB '2'", MATH_CLASS_ORDINARY},
        {"7F26 '('", MATH_CLASS_FUNCTION},
        {"7F26 1A 'X' 1C '1' 1B", MATH_CLASS_TEMPLATE},
        {"8D '('", MATH_CLASS_FUNCTION},
        {"86 '2'", MATH_CLASS_ORDINARY},
        {"8B", MATH_CLASS_ORDINARY},
        {"7FF1", MATH_CLASS_ORDINARY}, // past the 240 entries of the 0x7F table
        {"7FEF", MATH_CLASS_FUNCTION},
        {"F7AF", MATH_CLASS_FUNCTION},
        {"F9AF", MATH_CLASS_ORDINARY},
        {"1C", MATH_CLASS_SEPARATOR},
        {"A4", MATH_CLASS_ROW_OPEN},
        {"'}'", MATH_CLASS_BRACE_CLOSE},
        {"", MATH_CLASS_END},
    };
    for (const auto& c : cases) {
        Holder h(MathBytes(c.text));
        EXPECT_EQ(MathTokenClass(h.text, 0), c.cls) << c.text;
    }
}

// Every template behind "1+", with its slot (item, cell) contents and linear
// forms in modes 0 and 2.
struct TemplateCase {
    // In the notation of MathBytes, quoted parts are characters and the others are hexadecimal
    // bytes.
    const char* text;
    int id;
    // In index order; the cells of a matrix are listed row by row.
    std::vector<const char*> slots;
    // Mode 0 puts brackets around each operand of a root, power or fraction form, and around the
    // whole when the template has the 1D and 1E markers. Slots split by 1C become arguments split
    // by commas; the function token opens the bracket itself, so only the closing one is written.
    const char* linear0;
    // Mode 2 leaves out the inner brackets around a plain number or letter, such as the 1 and 2 of
    // BB, but the slot behind A8 keeps them.
    const char* linear2;
};

const std::vector<TemplateCase>& TemplateCases()
{
    static const std::vector<TemplateCase> cases = {
        {"86 1D 1A 'x' 1B 1E", 0, {"'x'"}, "'(' 86 '(x))'", "'(' 86 'x)'"},
        {"8D 1A 'x' 1C '0' 1C '1' 1B", 1, {"'x'", "'0'", "'1'"}, "8D 'x,0,1)'", "8D 'x,0,1)'"},
        {"97 1D 1A '-2' 1B 1E", 2, {"'-2'"}, "'(' 97 '(-2))'", "'(' 97 '-2)'"},
        {"A5 1D 1A '2' 1B 1E", 3, {"'2'"}, "'(' A5 '(2))'", "'(' A5 '2)'"},
        {"A8 1A '3' 1B", 4, {"'3'"}, "A8 '(3)'", "A8 '(3)'"},
        {"B5 1D 1A '4' 1B 1E", 5, {"'4'"}, "'(' B5 '(4))'", "'(' B5 '4)'"},
        {"B8 1D 1A '3' 1B 1A '8' 1B 1E", 6, {"'3'", "'8'"}, "'((3)' B8 '(8))'", "'(3' B8 '8)'"},
        {"BB 1D 1A '1' 1B 1A '2' 1B 1E", 7, {"'1'", "'2'"}, "'((1)' BB '(2))'", "'(1' BB '2)'"},
        {"7F26 1A 'X' 1C '1' 1B", 8, {"'X'", "'1'"}, "7F26 'X,1)'", "7F26 'X,1)'"},
        {"7F27 1A 'X' 1C '2' 1B", 9, {"'X'", "'2'"}, "7F27 'X,2)'", "7F27 'X,2)'"},
        {"7F29 1A 'X' 1C 'X' 1C '1' 1C '5' 1B", 10, {"'X'", "'X'", "'1'", "'5'"}, "7F29 'X,X,1,5)'",
         "7F29 'X,X,1,5)'"},
        {"7F5C 84 '1' 1C '22' 1C '3' 94", 11, {"'1'", "'22'", "'3'"}, "7F5C '{1,22,3}'", "7F5C '{1,22,3}'"},
        {"7F5D A4 A4 '1' 1C '2' B4 A4 '3' 1C '4' B4 B4", 12, {"'1'", "'2'", "'3'", "'4'"}, "'[[1,2][3,4]]'",
         "'[[1,2][3,4]]'"},
        {"7F5F 1F 1D 1A '1' 1B 1A '2' 1B 1A '3' 1B 1E", 13, {"'1'", "'2'", "'3'"}, "'((1)' BB '(2)' BB '(3))'",
         "'(1' BB '2' BB '3)'"},
        {"7F85 1A '2' 1C '8' 1B", 14, {"'2'", "'8'"}, "7F85 '2,8)'", "7F85 '2,8)'"},
    };
    return cases;
}

// All templates stand in one text behind "1+", so each starts at a different position. Slot
// offsets are relative to the template's start token, and one taken as a position in the text
// would fail here.
TEST(MathText, SlotsItemsAndCellsOfEveryTemplate)
{
    std::string all = MathBytes("'1+'");
    std::vector<int> starts;
    for (const TemplateCase& c : TemplateCases()) {
        starts.push_back(static_cast<int>(all.size()));
        all += MathBytes(c.text);
    }
    Holder h(all);
    for (std::size_t i = 0; i < TemplateCases().size(); ++i) {
        const TemplateCase& c = TemplateCases()[i];
        const int tpl = starts[i];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MathTemplateId(h.text, tpl), c.id);
        // The template length is the distance from the start token to the last byte, one less than
        // the number of bytes. The operand length counts them all.
        EXPECT_EQ(MathTemplateLength(h.text, tpl) + 1, static_cast<int>(MathBytes(c.text).size()));
        EXPECT_EQ(MathOperandLength(h.text, tpl), static_cast<int>(MathBytes(c.text).size()));
        for (std::size_t n = 0; n < c.slots.size(); ++n) {
            int offset = 0;
            if (c.id == MATH_ID_LIST)
                offset = MathListItemOffset(h.text, tpl, static_cast<int>(n));
            else if (c.id == MATH_ID_MATRIX)
                offset = MathMatrixCellOffset(h.text, tpl, static_cast<int>(n / 2), static_cast<int>(n % 2));
            else
                offset = MathSlotOffset(h.text, tpl, static_cast<int>(n));
            // Zero means no such slot. A real slot lies behind its start token, so its offset
            // cannot be 0.
            ASSERT_NE(offset, 0) << n;
            const int length = MathSlotLength(h.text, tpl + offset);
            EXPECT_EQ(all.substr(static_cast<std::size_t>(tpl + offset), static_cast<std::size_t>(length)),
                      MathBytes(c.slots[n]))
                << n;
        }
        // One index past the last slot, item or row must give 0, even though more templates follow
        // in the text.
        const int n = static_cast<int>(c.slots.size());
        if (c.id == MATH_ID_LIST)
            EXPECT_EQ(MathListItemOffset(h.text, tpl, n), 0);
        else if (c.id == MATH_ID_MATRIX)
            EXPECT_EQ(MathMatrixCellOffset(h.text, tpl, 2, 0), 0);
        else
            EXPECT_EQ(MathSlotOffset(h.text, tpl, n), 0);
    }
}

TEST(MathText, LinearFormsPerTemplateInModesZeroAndTwo)
{
    for (const TemplateCase& c : TemplateCases()) {
        EXPECT_EQ(Linear(MathBytes(c.text), 0), MathBytes(c.linear0)) << c.text;
        EXPECT_EQ(Linear(MathBytes(c.text), 2), MathBytes(c.linear2)) << c.text;
    }
    // D8 alone gives an empty text, but inside a slot it is kept, without brackets. The operand
    // 2+3 keeps its brackets in mode 2 because it is more than a single number.
    EXPECT_EQ(Linear(MathBytes("D8"), 2), "");
    EXPECT_EQ(Linear(MathBytes("BB 1D 1A D8 1B 1A '2+3' 1B 1E"), 2), MathBytes("'(' D8 BB '(2+3))'"));
    EXPECT_EQ(Linear(MathBytes("'2' A8 1A '3' 1B '+' 86 1D 1A '2' 1B 1E"), 1), MathBytes("'2' A8 '(3)+(' 86 '(2))'"));
}

TEST(MathText, PositionMapPutsTheCursorBehindTheLinearToken)
{
    // Math positions: BB 0, 1D 1, 1A 2, '1' 3, 1B 4, 1A 5, '2' 6, 1B 7, 1E 8. The linear form has
    // '(' at 0 and 1, '1' at 2, ')' at 3, BB at 4, '(' at 5, '2' at 6 and ')' at 7 and 8. Linear 2
    // is the '1', so the cursor goes behind it, to 4. Positions past the end, such as 200, give
    // the text's end, 9.
    const std::string half = MathBytes("BB 1D 1A '1' 1B 1A '2' 1B 1E");
    const struct {
        int linear;
        int math;
    } cases[] = {{0, 3}, {1, 3}, {2, 4}, {3, 6}, {4, 6}, {6, 7}, {7, 9}, {8, 9}, {9, 9}, {200, 9}};
    for (const auto& c : cases) {
        MathState.cursor = 999;
        Linear(half, 0, c.linear);
        EXPECT_EQ(MathState.cursor, c.math) << c.linear;
    }
    // A square root: its "(" and root sign map to the start token.
    const std::string root = MathBytes("'2+' 86 1D 1A 'x' 1B 1E");
    const struct {
        int linear;
        int math;
    } rootCases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 5}, {5, 6}, {6, 8}, {7, 8}};
    for (const auto& c : rootCases) {
        MathState.cursor = 999;
        Linear(root, 0, c.linear);
        EXPECT_EQ(MathState.cursor, c.math) << c.linear;
    }
    MathState.cursor = 77;
    Linear(half, 1, 2);
    EXPECT_EQ(MathState.cursor, 77); // mode 1 has no map
}

TEST(MathText, BracketsAndOperands)
{
    Holder h(MathBytes("'(1+(2))*' 7F2C 'X,1)' 87 '12.5' 0F 87 '3.4' 87 'X' 'ab'"));
    // The extent is the distance to the closing bracket at 6; the operand length adds that bracket
    // and gives 7.
    EXPECT_EQ(MathBracketExtent(h.text, 0, false), 6);
    EXPECT_EQ(MathOperandLength(h.text, 0), 7);
    EXPECT_EQ(MathBracketExtent(h.text, 8, true), 3); // Seq( stops at its comma
    EXPECT_EQ(MathBracketExtent(h.text, 8, false), 5);
    EXPECT_EQ(MathOperandLength(h.text, 8), 6);
    EXPECT_TRUE(MathBracketMatches(h.text, 6));
    EXPECT_TRUE(MathBracketMatches(h.text, 13));
    // The operand runs from 14 to 21 and stops at the second point at 22, because an exponent
    // takes no point.
    EXPECT_EQ(MathOperandLength(h.text, 14), 8); // -12.5E-3 with the point after the mark ending it
    EXPECT_EQ(MathOperandLength(h.text, 24), 1); // signs without a number: the letter alone
    EXPECT_EQ(MathOperandLength(h.text, 26), 1);
    Holder slot(MathBytes("BB 1D 1A '1)' 1B 1A D8 1B 1E"));
    // A closing bracket looks for its partner within its own slot, and here there is none.
    EXPECT_FALSE(MathBracketMatches(slot.text, 4));
    // D8 in a slot and a closing bracket both count as no operand.
    EXPECT_EQ(MathOperandLength(slot.text, 7), 0);
    EXPECT_EQ(MathOperandLength(slot.text, 4), 0);
}

// Commas are counted for each open function and judged at its closing bracket. 7F2C passes with
// four commas and fails with three, so the fault in the first case is 9, the position of ')'. A
// comma outside any bracket is itself the fault. Brackets still open when the text ends are
// accepted, but one left open inside a slot is refused at its opening position.
TEST(MathText, CheckFollowsTheCommaLimits)
{
    const struct {
        const char* text;
        bool ok;
        int fault;
    } cases[] = {
        {"7F2C 'X,X,1,5)'", false, 9},
        {"7F2C 'X,X,1,5,1)'", true, 0},
        {"7F2C 'X,X,1,5,' 7F42 '1)'", false, 13},
        {"7F2C 'X,X,1,5,' 7F42 '1,2,3)'", true, 0},
        {"7F26 '(X,1,2,3)'", false, 10},
        {"7F26 '(X)'", true, 0},
        {"80 '1,2'", true, 0},   // an open parenthesis at the end passes
        {"80 '1)'", false, 2},
        {"80 '(1,2))'", true, 0}, // a plain group's first comma counts
        {"'1,2'", false, 1},
        {"'{1,2}'", true, 0},
        {"'[1,2]'", true, 0},
        {"'1)'", false, 1},
        {"'(1'", true, 0},
        {"'1}'", false, 1},
        {"BB 1D 1A '(1' 1B 1A '2' 1B 1E", false, 3},
        {"BB 1D 1A '1' 1B 1A '2)' 1B 1E", false, 7},
        {"'(' BB 1D 1A '1' 1B 1A '2' 1B 1E ')'", true, 0},
        {"BB 1D 1A 7F2C 'X' 1B 1A '2' 1B 1E", false, 3},
        {"7F5C 84 '1,2' 94", false, 4},
        {"", true, 0},
    };
    for (const auto& c : cases) {
        int fault = -1;
        EXPECT_EQ(Check(MathBytes(c.text), &fault), c.ok) << c.text;
        // An accepted text has no fault position, so the 0 in those rows is only a filler.
        if (!c.ok) {
            EXPECT_EQ(fault, c.fault) << c.text;
        }
    }
}

// Each call replaces the position by the start of the nearest enclosing template, so repeated
// calls climb outwards. From the x at 8 that gives the root at 5, then the BB template at 2, then
// no template and position -1.
TEST(MathText, FindTemplateWalksOutwards)
{
    Holder h(MathBytes("'1+' BB 1D 1A 86 1D 1A 'x' 1B 1E 1B 1A '2' 1B 1E"));
    int pos = 8;
    int slot = -1;
    int column = -1;
    ASSERT_EQ(MathFindTemplate(h.text, &pos, &slot, &column), 1);
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(slot, 0);
    ASSERT_EQ(MathFindTemplate(h.text, &pos, &slot, &column), 1);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(MathFindTemplate(h.text, &pos, &slot, &column), 0);
    EXPECT_EQ(pos, -1);
    // Position 13 is the '2' in the second slot of BB.
    pos = 13;
    ASSERT_EQ(MathFindTemplate(h.text, &pos, &slot, &column), 1);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(slot, 1);
    pos = 1;
    EXPECT_EQ(MathFindTemplate(h.text, &pos, &slot, &column), 0);

    Holder m(MathBytes("7F5D A4 A4 '1' 1C '2' 1C '3' B4 A4 '4' 1C '5' 1C '6' B4 B4"));
    // Position 13 is the '5'. For a matrix, slot receives the row and column the cell within it,
    // both counted from 0.
    pos = 13;
    ASSERT_EQ(MathFindTemplate(m.text, &pos, &slot, &column), 1);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(column, 1);
    Holder l(MathBytes("7F5C 84 '1' 1C '2' 1C '3' 94"));
    // Position 7 is the '3', the third item of the list.
    pos = 7;
    ASSERT_EQ(MathFindTemplate(l.text, &pos, &slot, &column), 1);
    EXPECT_EQ(slot, 2);
    Holder s(MathBytes("7F29 1A 'X' 1C 'X' 1C '1' 1C '5' 1B"));
    pos = 9;
    ASSERT_EQ(MathFindTemplate(s.text, &pos, &slot, &column), 1);
    EXPECT_EQ(slot, 3);
}

// Texts whose markers do not nest: false from the check, a bounded empty
// linear form where it would not fit, and no template found.
TEST(MathText, BrokenStructureIsRefusedWithoutReadingOutside)
{
    // 400 bytes of closing and opening markers with no start token before them, so the first byte
    // is already the fault.
    std::string pairs;
    for (int i = 0; i < 200; ++i)
        pairs += MathBytes("1B 1A");
    const struct {
        std::string text;
        int fault;
    } cases[] = {
        {MathBytes("1B '1'"), 0},
        {MathBytes("BB 1D 1A '1' 1B"), 5},
        {MathBytes("BB 1D 1A '1' 1B 1A '2' 1B"), 8},
        {MathBytes("'1' 1E"), 1},
        {MathBytes("7F5C 84 7F5C 84 '1' 94"), 8},
        {pairs, 0},
        {MathBytes("7F"), 0},
    };
    for (const auto& c : cases) {
        int fault = -1;
        const bool ok = Check(c.text, &fault);
        // A lone lead byte has no markers that could fail to nest, so the check accepts it and the
        // search below is skipped.
        if (c.text == MathBytes("7F")) {
            EXPECT_TRUE(ok);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(fault, c.fault);
        Holder h(c.text);
        // Tries every position including the end. A template found must start before the position
        // asked about; otherwise the walk outwards would not come to an end.
        for (int pos = 0; pos <= h.text.length; ++pos) {
            // A copy, since the search overwrites the position it is given.
            int p = pos;
            int slot = 0;
            int column = 0;
            if (MathFindTemplate(h.text, &p, &slot, &column) == 1) {
                EXPECT_GE(p, 0);
                EXPECT_LT(p, pos);
            }
        }
    }
    // 200 slot pairs grow by two bytes each: they do not fit 256 bytes.
    std::vector<TokByte> source = MathBuffer(pairs);
    std::vector<TokByte> target(256, 0xEE);
    EXPECT_FALSE(MathToLinear(source.data(), target.data(), 256, 0, 0));
    // When the target is too small the call fails and leaves an empty text, not a cut one.
    EXPECT_EQ(target[0], 0);
    // Each pair becomes ")(", so the whole result is 400 characters and a terminator, well within
    // 1200.
    std::vector<TokByte> big(1200, 0xEE);
    EXPECT_TRUE(MathToLinear(source.data(), big.data(), 1200, 0, 0));
    std::string joined;
    for (int i = 0; i < 200; ++i)
        joined += ")(";
    EXPECT_EQ(MathString(big.data()), joined);
}

} // namespace

}  // namespace math_text_test
