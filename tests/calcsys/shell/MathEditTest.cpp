// Math input editing: typing templates, the cursor keys, DEL, paste, the
// editor's length limit, and the value text.
#include "calcsys/documents/ResultLine.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/MathEdit.h"
#include "calcsys/shell/MathLayout.h"
#include "tests/calcsys/numbers/ListArrays.h"
#include "tests/calcsys/shell/MathTestText.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace math_edit_test {

namespace {

// Edits math texts held as byte strings and compares the bytes and the cursor afterwards. In the
// notation of MathBytes, quoted parts are plain characters and the rest are hex codes, and a
// cursor is a byte offset into the result. Type sends a code through MathEditKeyAt, which returns
// the new cursor, while Key sends a key through MathLineKey, which returns a result code and moves
// the cursor in place. Both load the text first. MathState is global, so it is reset around each
// test. The last tests turn values and linear text into math text without the editor.
class MathEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MathState = {};
        MathMatrixSizeReset();
    }
    void TearDown() override { MathState = {}; }

    // The text may hold at most kMathEditMax bytes, so that a closing zero remains. Clearing the
    // whole buffer first also removes what a longer text of an earlier case left behind.
    void Load(const std::string& bytes)
    {
        std::memset(text, 0, sizeof text);
        std::memcpy(text, bytes.data(), bytes.size());
    }

    // Types a code with the template flag in an insert mode.
    std::uint16_t Type(const std::string& bytes, int cursor, unsigned code, int mode, int templateFlag = 1)
    {
        Load(bytes);
        // The mode has to be set for each case, because typing leaves the editor in insert mode,
        // as the first test checks.
        SetInsertMode(mode);
        return MathEditKeyAt(text, static_cast<std::uint16_t>(cursor), code, templateFlag);
    }

    // The cursor is kept in the fixture so that a test can read it after the call, next to the
    // returned result code.
    int Key(const std::string& bytes, int cursor, int key)
    {
        Load(bytes);
        this->cursor = static_cast<std::uint16_t>(cursor);
        std::int32_t k = key;
        return MathLineKey(text, kMathEditMax, &this->cursor, &k);
    }

    std::string Text() const { return MathString(text); }

    ShellRig rig;
    TokByte text[kMathEditMax + 1] = {};
    std::uint16_t cursor = 0;
};

constexpr int kOverwrite = INSERT_MODE_OVERWRITE;
constexpr int kInsert = INSERT_MODE_INSERT;

TEST_F(MathEditTest, TypingTemplatesTakesTheOperandOnlyInOverwriteMode)
{
    // In overwrite mode a template takes the operand behind the cursor into a slot: BB before '12'
    // gives 12 as the numerator, and the cursor goes to 3, past BB 1D 1A. A bracketed group is
    // taken whole. In insert mode the slots get the mark D8 and the 12 stays behind the template.
    // With 96 the operand goes to the second slot, at 6, since the first is filled with 3. A8 with
    // nothing before it gets a D8 as its base. Rows whose text and cursor do not change are
    // refusals, such as A8 right after a finished power.
    const struct {
        const char* before;
        int cursor;
        unsigned code;
        int mode;
        const char* after;
        int newCursor;
    } cases[] = {
        {"'12'", 0, 0xBB, kOverwrite, "BB 1D 1A '12' 1B 1A D8 1B 1E", 3},
        {"'12'", 0, 0xBB, kInsert, "BB 1D 1A D8 1B 1A D8 1B 1E '12'", 3},
        {"'12'", 2, 0xBB, kOverwrite, "'12'", 2},
        {"'12'", 2, 0xBB, kInsert, "'12'", 2},
        {"'X'", 1, 0x8B, kInsert, "'X' A8 1A '2' 1B", 5},
        {"'X'", 1, 0x9B, kInsert, "'X' A8 1A 87 '1' 1B", 6},
        {"", 0, 0xA8, kInsert, "D8 A8 1A D8 1B", 0},
        {"'X'", 1, 0xA8, kInsert, "'X' A8 1A D8 1B", 3},
        {"'X' A8 1A '2' 1B", 5, 0xA8, kInsert, "'X' A8 1A '2' 1B", 5},
        {"'(1+2)'", 0, 0x86, kOverwrite, "86 1D 1A '(1+2)' 1B 1E", 3},
        {"'9'", 0, 0x96, kOverwrite, "B8 1D 1A '3' 1B 1A '9' 1B 1E", 6},
        {"D8", 0, 0x7F85, kInsert, "7F85 1A D8 1C D8 1B", 3},
        {"'X'", 0, 0x7F29, kOverwrite, "7F29 1A 'X' 1C D8 1C D8 1C D8 1B", 3},
        {"", 0, 0x7F5F, kInsert, "7F5F 1F 1D 1A D8 1B 1A D8 1B 1A D8 1B 1E", 5},
        {"'2'", 1, 0x7F5F, kInsert, "'2'", 1},
        {"'12'", 1, 0x8D, kInsert, "'1' 8D 1A D8 1C D8 1C D8 1B '2'", 3},
        {"'12'", 0, '3', kOverwrite, "'312'", 1},
        {"D8", 0, '3', kInsert, "'3'", 1},
    };
    for (const auto& c : cases) {
        const std::uint16_t result = Type(MathBytes(c.before), c.cursor, c.code, c.mode);
        EXPECT_EQ(Text(), MathBytes(c.after)) << c.before << " + " << std::hex << c.code;
        EXPECT_EQ(result, c.newCursor) << c.before << " + " << std::hex << c.code;
        // Holds for the overwrite cases too, and even for the refused ones: the mode falls back to
        // insert after one code.
        EXPECT_EQ(GetInsertMode(), kInsert);
    }
}

TEST_F(MathEditTest, TypedMatricesTakeTheMatrixSize)
{
    MathState.matrixRows = 2;
    MathState.matrixColumns = 3;
    // Two rows of three marks, each row in its own A4 and B4 inside an outer pair. The first cell
    // follows 7F 5D A4 A4, hence cursor 4.
    EXPECT_EQ(Type("", 0, 0x7F5D, kInsert), 4);
    EXPECT_EQ(Text(), MathBytes("7F5D A4 A4 D8 1C D8 1C D8 B4 A4 D8 1C D8 1C D8 B4 B4"));
    // Seven rows are refused: nothing is typed and the cursor comes back unchanged.
    MathState.matrixRows = 7;
    EXPECT_EQ(Type("", 0, 0x7F5D, kInsert), 0);
    EXPECT_EQ(Text(), "");
    MathMatrixSizeReset();
    EXPECT_EQ(MathState.matrixRows, 1);
    EXPECT_EQ(MathState.matrixColumns, 1);
}

TEST_F(MathEditTest, CursorKeysAtTheEdgesAndOverTheStructure)
{
    // Offsets in this text: 3 and 4 lie before and after the 1, 6 and 7 before and after the 2,
    // and 9 is the end. The moves below skip the offsets between them, which lie inside the
    // template's markers.
    const std::string half = MathBytes("BB 1D 1A '1' 1B 1A '2' 1B 1E");
    EXPECT_EQ(Key(half, 3, KEY_CTRL_UP), MATH_KEY_NO_SLOT_ABOVE);
    EXPECT_EQ(cursor, 3);
    // At either end of the text the key gets a result code of its own instead of MATH_KEY_HANDLED.
    EXPECT_EQ(Key(half, 9, KEY_CTRL_RIGHT), MATH_KEY_RIGHT_AT_END);
    EXPECT_EQ(Key(half, 0, KEY_CTRL_LEFT), MATH_KEY_LEFT_AT_START);
    const struct {
        int from;
        int key;
        int to;
    } moves[] = {
        {0, KEY_CTRL_RIGHT, 3}, {3, KEY_CTRL_RIGHT, 4}, {4, KEY_CTRL_RIGHT, 6}, {6, KEY_CTRL_RIGHT, 7},
        {7, KEY_CTRL_RIGHT, 9}, {9, KEY_CTRL_LEFT, 7},  {6, KEY_CTRL_LEFT, 4},  {3, KEY_CTRL_LEFT, 0},
        {3, KEY_CTRL_DOWN, 6},  {4, KEY_CTRL_DOWN, 6},  {6, KEY_CTRL_UP, 4},    {7, KEY_CTRL_UP, 4},
    };
    for (const auto& m : moves) {
        EXPECT_EQ(Key(half, m.from, m.key), MATH_KEY_HANDLED) << m.from << " " << m.key;
        EXPECT_EQ(cursor, m.to) << m.from << " " << m.key;
    }
    EXPECT_EQ(Key(half, 6, KEY_CTRL_DOWN), MATH_KEY_NO_SLOT_BELOW);
    // An empty slot is stepped over onto its mark, never behind it.
    const std::string empty = MathBytes("BB 1D 1A D8 1B 1A D8 1B 1E");
    // A filled slot would be left through the offset behind its content, here 4. With only a mark
    // in it, the cursor goes from 3 straight to the next slot at 6.
    EXPECT_EQ(Key(empty, 3, KEY_CTRL_RIGHT), MATH_KEY_HANDLED);
    EXPECT_EQ(cursor, 6);
    EXPECT_EQ(Key(empty, 6, KEY_CTRL_UP), MATH_KEY_HANDLED);
    EXPECT_EQ(cursor, 3);
    EXPECT_EQ(Key(MathBytes("D8 A8 1A '2' 1B"), 0, KEY_CTRL_RIGHT), MATH_KEY_HANDLED);
    EXPECT_EQ(cursor, 3);
}

TEST_F(MathEditTest, UpAndDownThroughIntegralSumMixedFractionAndMatrix)
{
    // 8D 1A f 1C lo 1C up 1B: f at 2, lower at 4, upper at 6.
    const std::string integral = MathBytes("8D 1A 'X' 1C '0' 1C '1' 1B");
    // 7F29 1A term 1C var 1C first 1C last 1B: 3, 5, 7, 9.
    const std::string sum = MathBytes("7F29 1A 'K' 1C 'K' 1C '1' 1C '9' 1B");
    // 7F5F 1F 1D 1A w 1B 1A n 1B 1A d 1B 1E: 5, 8, 11.
    const std::string mixed = MathBytes("7F5F 1F 1D 1A '1' 1B 1A '2' 1B 1A '3' 1B 1E");
    // Rows of cells at 4, 6 and 9, 11.
    const std::string matrix = MathBytes("7F5D A4 A4 '1' 1C '2' B4 A4 '3' 1C '4' B4 B4");
    // A fraction in a matrix cell: up from its numerator goes to the row above.
    const std::string nested = MathBytes("7F5D A4 A4 '1' B4 A4 BB 1D 1A '2' 1B 1A '3' 1B 1E B4 B4");
    // Result 1 goes with a moved cursor; 4 and 5 mean that no slot lies above or below, and the
    // cursor stays. In fractions and matrices, down lands at the start of the slot and up at the
    // end: in the mixed fraction 8 goes down to 11, and 11 goes up to 9, behind the 2. For the
    // limits of the integral and the sum it is the other way round: up lands at the start of the
    // upper limit, down at the end of the lower one.
    const struct {
        const std::string* text;
        int from;
        int key;
        int result;
        int to;
    } cases[] = {
        {&integral, 2, KEY_CTRL_UP, 1, 6},   {&integral, 4, KEY_CTRL_UP, 1, 6},   {&integral, 6, KEY_CTRL_UP, 4, 6},
        {&integral, 2, KEY_CTRL_DOWN, 1, 5}, {&integral, 6, KEY_CTRL_DOWN, 1, 5}, {&integral, 4, KEY_CTRL_DOWN, 5, 4},
        {&sum, 3, KEY_CTRL_UP, 1, 9},        {&sum, 7, KEY_CTRL_UP, 1, 9},        {&sum, 9, KEY_CTRL_UP, 4, 9},
        {&sum, 3, KEY_CTRL_DOWN, 1, 8},      {&sum, 9, KEY_CTRL_DOWN, 1, 8},      {&sum, 5, KEY_CTRL_DOWN, 5, 5},
        {&mixed, 11, KEY_CTRL_UP, 1, 9},     {&mixed, 8, KEY_CTRL_DOWN, 1, 11},   {&mixed, 5, KEY_CTRL_DOWN, 5, 5},
        {&matrix, 11, KEY_CTRL_UP, 1, 7},    {&matrix, 4, KEY_CTRL_DOWN, 1, 9},   {&matrix, 9, KEY_CTRL_DOWN, 5, 9},
        {&nested, 10, KEY_CTRL_UP, 1, 5},    {&nested, 10, KEY_CTRL_DOWN, 1, 13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Key(*c.text, c.from, c.key), c.result) << c.from << " " << c.key;
        EXPECT_EQ(cursor, c.to) << c.from << " " << c.key;
    }
}

TEST_F(MathEditTest, DeleteMovesEmptiesOrUnwrapsTemplates)
{
    // Behind a template DEL only steps into it, from 9 to 7. At the start of its first slot it
    // unwraps the template and joins the contents, so 1 over 2 becomes 12, but an integral keeps
    // its first slot and drops the limits. Deleting the last character of a slot leaves the mark
    // D8 there. From an empty or a filled second slot whose neighbour is empty, the cursor steps
    // back onto that neighbour's mark. A two-byte code goes as one, a list goes whole, and at
    // offset 0 DEL removes the character ahead.
    const struct {
        const char* before;
        int cursor;
        const char* after;
        int newCursor;
    } cases[] = {
        {"BB 1D 1A '1' 1B 1A '2' 1B 1E", 9, "BB 1D 1A '1' 1B 1A '2' 1B 1E", 7},
        {"BB 1D 1A '1' 1B 1A '2' 1B 1E", 3, "'12'", 0},
        {"BB 1D 1A '1' 1B 1A '2' 1B 1E", 4, "BB 1D 1A D8 1B 1A '2' 1B 1E", 3},
        {"BB 1D 1A '12' 1B 1A '3' 1B 1E", 5, "BB 1D 1A '1' 1B 1A '3' 1B 1E", 4},
        {"BB 1D 1A D8 1B 1A '2' 1B 1E", 6, "BB 1D 1A D8 1B 1A '2' 1B 1E", 3},
        {"'12'", 2, "'1'", 1},
        {"'1'", 1, "", 0},
        {"'1' 7F50", 3, "'1'", 1},
        {"'9' 8D 1A 'X' 1C '0' 1C '1' 1B", 3, "'9X'", 1},
        {"D8 A8 1A '2' 1B", 3, "'2'", 0},
        {"BB 1D 1A 86 1D 1A D8 1B 1E 1B 1A '2' 1B 1E", 6, "BB 1D 1A D8 1B 1A '2' 1B 1E", 3},
        {"7F5C 84 '1' 1C '2' 94 '+3'", 3, "'+3'", 0},
        {"'12'", 0, "'2'", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Key(MathBytes(c.before), c.cursor, KEY_CTRL_DEL), MATH_KEY_HANDLED) << c.before;
        EXPECT_EQ(Text(), MathBytes(c.after)) << c.before << " at " << c.cursor;
        EXPECT_EQ(cursor, c.newCursor) << c.before << " at " << c.cursor;
    }
    EXPECT_EQ(Key(MathBytes("'12'"), 1, KEY_CTRL_AC), MATH_KEY_HANDLED);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(cursor, 0);
    // A plain character is reported as handled, yet text and cursor stay as they were. Typing it
    // is the work of MathEditKeyAt.
    EXPECT_EQ(Key(MathBytes("'12'"), 1, '5'), MATH_KEY_HANDLED);
    EXPECT_EQ(Text(), "12");
    EXPECT_EQ(cursor, 1);
}

TEST_F(MathEditTest, PasteFillsAnEmptySlotOrInsertsAndRefusesWhatDoesNotFit)
{
    const std::string clip = MathBytes("BB 1D 1A '1' 1B 1A '2' 1B 1E");
    ASSERT_EQ(NatClipStore(reinterpret_cast<const TokByte*>(clip.data()), static_cast<std::uint32_t>(clip.size())), 0);
    // The linear form went to CLIP.
    EXPECT_EQ(MathString(ClipGetText()), MathBytes("'(1' BB '2)'"));

    // The mark at offset 2 is replaced by the nine bytes of the clip, which puts the cursor at 2 +
    // 9 = 11.
    EXPECT_EQ(Key(MathBytes("'3+' D8"), 2, KEY_CTRL_PASTE), MATH_KEY_PASTED);
    EXPECT_EQ(Text(), MathBytes("'3+'") + clip);
    EXPECT_EQ(cursor, 11);
    EXPECT_EQ(Key(MathBytes("'3+4'"), 2, KEY_CTRL_PASTE), MATH_KEY_PASTED);
    EXPECT_EQ(Text(), MathBytes("'3+'") + clip + "4");

    // 247 bytes leave room for 8: the 9-byte clip fits only in place of a mark.
    std::string full(246, '1');
    // Replacing the mark gives 246 + 9 = 255 bytes, exactly the limit.
    std::string before = full + MathBytes("D8");
    Load(before);
    cursor = 246;
    std::int32_t key = KEY_CTRL_PASTE;
    EXPECT_EQ(MathLineKey(text, kMathEditMax, &cursor, &key), MATH_KEY_PASTED);
    EXPECT_EQ(Text(), full + clip);
    before = full + "2";
    Load(before);
    cursor = 246;
    // Here the character at the cursor stays, so the text would grow to 247 + 9 = 256 bytes. The
    // result is still MATH_KEY_PASTED, so a caller can't tell a refusal from the result code; only
    // the unchanged text shows it.
    EXPECT_EQ(MathLineKey(text, kMathEditMax, &cursor, &key), MATH_KEY_PASTED);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(cursor, 246);
}

TEST_F(MathEditTest, TextsLongerThanTheEditorAreRefusedUnchanged)
{
    // One character more than the editor takes, in a buffer large enough to keep the text closed
    // by a zero.
    std::vector<TokByte> big(400, 0);
    std::memset(big.data(), '1', 256);
    const std::string before = MathString(big.data());
    EXPECT_EQ(MathEditKeyAt(big.data(), 3, '2', 0), 3);
    std::uint16_t at = 3;
    std::int32_t key = KEY_CTRL_DEL;
    EXPECT_EQ(MathLineKey(big.data(), kMathEditMax, &at, &key), MATH_KEY_HANDLED);
    key = KEY_CTRL_AC;
    // Even AC, which empties a text of normal length, must leave this one alone.
    EXPECT_EQ(MathLineKey(big.data(), kMathEditMax, &at, &key), MATH_KEY_HANDLED);
    EXPECT_EQ(MathString(big.data()), before);
    EXPECT_EQ(at, 3);
    // 255 bytes are edited; a code that would pass them is not typed.
    Load(std::string(255, '1'));
    EXPECT_EQ(MathEditKeyAt(text, 0, '2', 0), 0);
    EXPECT_EQ(Text(), std::string(255, '1'));
}

TEST_F(MathEditTest, ValueTextsOfFractionsListsAndMatrices)
{
    TokByte out[kMathValueTextBytes] = {};
    complex_bcd value{};
    TextToValue("1a2", &value.re);
    EXPECT_TRUE(ValueToMathText(out, &value));
    EXPECT_EQ(MathString(out), MathBytes("BB 1D 1A '1' 1B 1A '2' 1B 1E"));
    value = {};
    // Minus one and two thirds is five thirds as an improper fraction. The sign code 87 stands
    // before the template, not inside its numerator.
    TextToValue("-1a2a3", &value.re); // shown improper by default: the sign stays in front
    EXPECT_TRUE(ValueToMathText(out, &value));
    EXPECT_EQ(MathString(out), MathBytes("87 BB 1D 1A '5' 1B 1A '3' 1B 1E"));
    value = {};
    TextToValue("0.5", &value.re);
    // False means that no template was needed, but the plain text is still written. Values that
    // are refused, further down, give false with an empty text instead.
    EXPECT_FALSE(ValueToMathText(out, &value));
    EXPECT_EQ(MathString(out), "0.5");

    complex_bcd list = HeapList({"1", "2.5", "3"});
    EXPECT_TRUE(ValueToMathText(out, &list));
    EXPECT_EQ(MathString(out), MathBytes("7F5C 84 '1' 1C '2.5' 1C '3' 94"));
    std::vector<std::string> many(21, "7");
    complex_bcd tooMany = HeapList(many);
    // Filling the buffer first makes sure that the zero found in out[0] comes from this call.
    // Twenty-one elements are too many for a list template.
    std::memset(out, 0xEE, sizeof out);
    EXPECT_FALSE(ValueToMathText(out, &tooMany));
    EXPECT_EQ(out[0], 0);
    // One complex element is enough to refuse the whole list.
    complex_bcd complexList = HeapList({"1", "2,1"});
    EXPECT_FALSE(ValueToMathText(out, &complexList));
    EXPECT_EQ(out[0], 0);
    complex_bcd matrix = HeapMatrix(2, 2, {"1", "2", "3", "4"});
    EXPECT_TRUE(ValueToMathText(out, &matrix));
    EXPECT_EQ(MathString(out), MathBytes("7F5D A4 A4 '1' 1C '2' B4 A4 '3' 1C '4' B4 B4"));
    complex_bcd wide = HeapMatrix(1, 7, {"1", "2", "3", "4", "5", "6", "7"});
    EXPECT_FALSE(ValueToMathText(out, &wide));
    EXPECT_EQ(out[0], 0);
}

TEST_F(MathEditTest, ResultLinesEndInACarriageReturn)
{
    complex_bcd value{};
    TextToValue("1a2", &value.re);
    char line[kResultLineBytes] = {};
    FormatResultLine(&value, line);
    // The literal is split because a hex escape takes in every hex digit that follows, so the 2
    // would become part of it.
    EXPECT_EQ(std::string(line), "1\xBB" "2\r");
    TextToValue("12.5", &value.re);
    FormatResultLine(&value, line);
    EXPECT_EQ(std::string(line), "12.5\r");
}

TEST_F(MathEditTest, FractionTextsBecomeTemplates)
{
    // One BB makes a fraction of two slots, two make a mixed fraction of three, and a text without
    // any is copied as it is. The closing 0D is dropped.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {MathBytes("'3' BB '4' 0D"), MathBytes("BB 1D 1A '3' 1B 1A '4' 1B 1E")},
        {MathBytes("'1' BB '3' BB '4'"), MathBytes("7F5F 1F 1D 1A '1' 1B 1A '3' 1B 1A '4' 1B 1E")},
        {MathBytes("'12.5'"), MathBytes("'12.5'")},
    };
    for (const auto& c : cases) {
        TokByte out[kMathValueTextBytes] = {};
        FractionTextToMath(out, reinterpret_cast<const TokByte*>(c.in.data()), static_cast<int>(c.in.size()));
        EXPECT_EQ(MathString(out), c.out);
    }
}

} // namespace

}  // namespace math_edit_test
