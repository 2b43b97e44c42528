// The document line editor through the rig: typing two-dimensional input,
// Ans before an operator on the fresh line, EXE repeating the calculation
// above, leaving an input line, joining and splitting text lines, and texts
// too long to edit.
#include "tests/calcsys/documents/LineDocFixture.h"

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/eval/apps/DocCalculation.h"
#include "calcsys/eval/apps/DocLineEdit.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/NumberDisplay.h"
#include "tests/calcsys/numbers/ListArrays.h"
#include "tests/support/ShellRig.h"

#include <memory>
#include <string>
#include <vector>

namespace doc_line_edit_test {

namespace {

using namespace linedoc;

// The code typed for a fraction is also the byte that separates its parts in a formatted result:
// 5/6 reads 5 BB 6, and 1 5/6 reads 1 BB 5 BB 6.
constexpr std::uint16_t kFraction = 0xBB;
constexpr std::uint16_t kPlus = 0x89;

// Joins the document fixture, which supplies helpers such as Put, with a rig that plays keys. The
// tests either call the editor alone through Edit, or let it alternate with the calculation
// through EditAndRunScript.
class DocLineEditing : public LineDocTest {
protected:
    // The rig comes first: it starts from an empty main memory.
    void SetUp() override
    {
        rig_ = std::make_unique<ShellRig>();
        LineDocTest::SetUp();
        HandleHeapInit();
        SetupSetByte(43, 0);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the handles first, then the document fixture,
        // and the rig they were set up on last.
        HandleHeapFreeAll();
        LineDocTest::TearDown();
        rig_.reset();
    }

    // Reads up to the first zero byte. A token such as 7F 00 therefore cuts the string short, and
    // tests with such tokens compare raw bytes instead. A line without text gives a marker, so a
    // failed comparison shows what was missing.
    static std::string TextOf(std::uint32_t line)
    {
        const std::uint8_t* text = LineDocText(line);
        return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string("<none>");
    }
    // Compares results in their displayed form. A line without a value gives a marker text, so a
    // wrong line number fails the comparison and does not pass a null value to FormatValue.
    static std::string ResultText(std::uint32_t line)
    {
        complex_bcd* value = LineDocResultValue(line);
        if (value == nullptr)
            return "<no result>";
        char out[kNumberTextBufferSize] = {};
        FormatValue(value, out, 0);
        return out;
    }
    // The editor and the calculation as the screen runs them, until the
    // editor hands back anything but a run: that key.
    static int EditAndRun(int* column)
    {
        for (;;) {
            const int key = DocLineEdit(0, 0, column);
            if (key != DOC_EDIT_RUN)
                return key;
            // DocExecute needs a place for a key, but this loop drops it: every round of the
            // editor starts with no key handed in.
            int next = 0;
            DocExecute(&next);
        }
    }
    // The arguments first and isCharacter are the key that opened the editor, as if the screen had
    // already read it; 0 means there was none. For a text line, KEY_CTRL_RIGHT starts the cursor
    // at the beginning and KEY_CTRL_LEFT at the end, as the cursor tests below rely on.
    ShellRig::Run Edit(const KeyScript& keys, int first = 0, int isCharacter = 0)
    {
        int column = 0;
        return rig_->RunScreen([&] { return DocLineEdit(first, isCharacter, &column); }, keys);
    }
    ShellRig::Run EditAndRunScript(const KeyScript& keys)
    {
        // One column variable lasts through all rounds of the loop, so the editor finds there what
        // the previous round left.
        int column = 0;
        return rig_->RunScreen([&] { return EditAndRun(&column); }, keys);
    }

    // Held by pointer so that SetUp and TearDown decide when it is built and destroyed relative to
    // the base fixture.
    std::unique_ptr<ShellRig> rig_;
};

// The three runs give 1/2 + 1/3 = 5/6, then Ans + 1 = 11/6, shown as 1 5/6, then the same line
// again on the new Ans, 17/6, shown as 2 5/6. Each run adds a result and a fresh input line, so
// one line grows to 1 + 3 * 2 = 7.
TEST_F(DocLineEditing, FractionsTypedAndRunThenAnsAndRepeat)
{
    Put("RUN2D1", Document({In("")}));
    KeyScript keys;
    // DOWN goes from the numerator to the denominator, and RIGHT leaves the fraction so that the
    // plus lands behind it.
    keys.Char(kFraction).Chars("1").Press("DOWN").Chars("2").Press("RIGHT").Char(kPlus);
    keys.Char(kFraction).Chars("1").Press("DOWN").Chars("3").Press("RIGHT").Press("EXE");
    keys.Char(kPlus).Chars("1").Press("EXE");
    keys.Press("EXE");
    // SETUP is a key the editor hands back, which ends the loop with a value the test can
    // recognise.
    keys.Control(KEY_CTRL_SETUP);
    const ShellRig::Run run = EditAndRunScript(keys);
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, KEY_CTRL_SETUP);
    ASSERT_EQ(LineDocCount(), 7u);
    // The literal is split because a hex escape takes every hex digit that follows; written
    // together, the 6 would become part of the escape.
    EXPECT_EQ(ResultText(1), "5\xBB" "6");
    EXPECT_EQ(TextOf(2), "\xC0\x89" "1") << "Ans typed before + on the fresh line";
    EXPECT_EQ(ResultText(3), "1\xBB" "5\xBB" "6");
    EXPECT_EQ(TextOf(4), TextOf(2)) << "EXE on the empty last line repeats the line above";
    EXPECT_EQ(ResultText(5), "2\xBB" "5\xBB" "6");
    EXPECT_EQ(TextOf(6), "");
}

// The repeated line ends in Xmin (7F 00): EXE on the emptied last line takes
// its whole tokens and its terminator, and nothing typed there before AC
// emptied it is joined to the copy.
TEST_F(DocLineEditing, RepeatCopiesALineEndingInATokenWithAZeroByteWhole)
{
    Put("RUN2D1", Document({In("")}));
    KeyScript keys;
    keys.Chars("2").Char(kPlus).Char(0x7F00).Press("EXE");
    // AC after the repeat closes an error box, were the copy a wrong text.
    keys.Chars("99999").Press("AC").Press("EXE").Press("AC");
    keys.Control(KEY_CTRL_SETUP);
    const ShellRig::Run run = EditAndRunScript(keys);
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, KEY_CTRL_SETUP);
    // The length is given because the text contains zero bytes: 2, plus, the two bytes of Xmin and
    // the terminator make five.
    const std::string typed("2\x89\x7F\x00\x00", 5);
    // Reads a fixed five bytes where TextOf would stop after 7F, and so would miss a copy that
    // lost the token's second byte or the terminator.
    const auto bytes = [](std::uint32_t line) {
        const std::uint8_t* text = LineDocText(line);
        return text != nullptr ? std::string(reinterpret_cast<const char*>(text), 5) : std::string("<none>");
    };
    EXPECT_EQ(bytes(0), typed);
    EXPECT_EQ(bytes(2), typed) << "EXE on the emptied last line repeats the line above whole";
    // Two calculations with their results and the fresh input line; the 99999 emptied by AC leaves
    // no line of its own.
    ASSERT_EQ(LineDocCount(), 5u);
    EXPECT_EQ(ResultText(3), ResultText(1));
}

// The kind in the result's head decides what goes before the operator: 0x30 puts 7F 40 before Ans,
// 0x20 puts 7F 51, and a plain number gets Ans alone. The line above the input must hold that
// result, so each row builds its own document.
TEST_F(DocLineEditing, ListOrMatAnsBeforeAnOperatorAfterSuchAResult)
{
    const oneside_bcd one = Num("1");
    // The first 12 bytes of the number 1 serve as the single cell of the list or matrix.
    const Bytes cell(one.b, one.b + 12);
    const struct {
        std::uint8_t kind;
        std::string typed;
    } cases[] = {{0x30, "\x7F\x40\xC0\x89"}, {0x20, "\x7F\x51\xC0\x89"}, {0x00, "\xC0\x89"}};
    for (const auto& c : cases) {
        const Line result = c.kind != 0 ? Res(RefHead(c.kind, 1, c.kind == 0x30 ? 1 : 0), cell) : Res(Value("1"));
        Put("RUN2D1", Document({In("1"), result, In("")}), 2);
        // Normally a finished calculation leads here; no calculation runs in this test, so the
        // flag is set by hand. Typing the operator uses it up, as the last check of the row shows.
        LineDocState.answerPending = true;
        const ShellRig::Run run = Edit(KeyScript().Char(kPlus).Control(KEY_CTRL_SETUP));
        ASSERT_TRUE(run.returned);
        EXPECT_EQ(TextOf(2), c.typed) << int(c.kind);
        EXPECT_FALSE(LineDocState.answerPending);
    }
}

// Two-byte tokens lie above the control codes: they are typed all the same,
// an operator among them after Ans, and a control key still acts.
TEST_F(DocLineEditing, TwoByteTokensAreTypedAndOperatorsAmongThemTakeAns)
{
    const struct {
        std::uint16_t token;
        std::string typed;
    } cases[] = {
        {0x7F54, "\xC0\x7F\x54"}, // the angle operator 32596
        {0xF901, "\xC0\xF9\x01"}, // the first of the operators 63745-63751
        {0xF907, "\xC0\xF9\x07"}, // the last of them
        {0x7F50, "\x7F\x50"},      // the imaginary unit, a value
        {0xF908, "\xF9\x08"},      // past the operators
    };
    for (const auto& c : cases) {
        Put("RUN2D1", Document({In("1"), Res(Value("1")), In("")}), 2);
        // The flag is set for the value tokens too. They must still be typed without Ans, which
        // shows that the token decides and not the flag alone.
        LineDocState.answerPending = true;
        const ShellRig::Run run = Edit(KeyScript().Char(c.token).Control(KEY_CTRL_SETUP));
        ASSERT_TRUE(run.returned) << std::hex << c.token;
        EXPECT_EQ(run.value, KEY_CTRL_SETUP) << std::hex << c.token;
        EXPECT_EQ(TextOf(2), c.typed) << std::hex << c.token;
    }
    // A control code handed in as such is no token: QUIT leaves the line.
    Put("RUN2D1", Document({In("12")}));
    // The script is empty: QUIT arrives as the opening key, so the editor must act on it before it
    // waits for another.
    const ShellRig::Run run = Edit(KeyScript(), KEY_CTRL_QUIT, 0);
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, KEY_CTRL_QUIT);
    EXPECT_EQ(TextOf(0), "12");
}

// EXIT means something different for old and new text. On a line that held 12 it restores the 12
// and returns DOC_EDIT_NONE. On a line that began empty, the first EXIT clears the typed 3 and the
// editor goes on, and the second one leaves.
TEST_F(DocLineEditing, ExitOnAnInputLine)
{
    const struct {
        std::string entry;
        std::vector<std::string> keys;
        int answer;
        std::string after;
        const char* what;
    } cases[] = {
        {"12", {"3", "EXIT"}, DOC_EDIT_NONE, "12", "a changed line goes back to what it was"},
        {"", {"EXIT"}, KEY_CTRL_EXIT, "", "an empty line is left"},
        {"", {"3", "EXIT", "EXIT"}, KEY_CTRL_EXIT, "", "a new text is emptied first"},
        {"12", {"3", "QUIT"}, KEY_CTRL_QUIT, "12", "QUIT leaves at once"},
    };
    for (const auto& c : cases) {
        Put("RUN2D1", Document({In(c.entry)}));
        KeyScript keys;
        for (const std::string& k : c.keys) {
            // QUIT is sent as a control code while EXIT is pressed by name; anything else in the
            // list is typed as characters.
            if (k == "QUIT")
                keys.Control(KEY_CTRL_QUIT);
            else if (k == "EXIT")
                keys.Press("EXIT");
            else
                keys.Chars(k);
        }
        const ShellRig::Run run = Edit(keys);
        ASSERT_TRUE(run.returned) << c.what;
        EXPECT_EQ(run.value, c.answer) << c.what;
        EXPECT_EQ(TextOf(0), c.after) << c.what;
    }
}

TEST_F(DocLineEditing, TextLinesSplitAndJoin)
{
    Put("TEXT1", Document({Txt("AB"), Txt("CD")}), 1);
    // EXE after C splits the line; DEL at the start of the new line joins it back.
    KeyScript keys;
    keys.Press("RIGHT").Press("EXE").Press("DEL").Control(KEY_CTRL_SETUP);
    const ShellRig::Run run = Edit(keys, KEY_CTRL_RIGHT);
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, KEY_CTRL_SETUP);
    ASSERT_EQ(LineDocCount(), 2u);
    EXPECT_EQ(TextOf(1), "CD");
    // After the join the current line must move back with the text; left at 2, it would point past
    // the last line.
    EXPECT_EQ(LineDocState.CurrentLine(), 1u);

    Put("TEXT1", Document({Txt("AB"), Txt("CD")}), 1);
    // Without the split, the same DEL at the start of CD joins it to the text line above, and the
    // document shrinks to one line.
    const ShellRig::Run joined = Edit(KeyScript().Press("DEL").Control(KEY_CTRL_SETUP), KEY_CTRL_RIGHT);
    ASSERT_TRUE(joined.returned);
    ASSERT_EQ(LineDocCount(), 1u);
    EXPECT_EQ(TextOf(0), "ABCD");
}

// EXE inside a template of a text line splits at the text's end, after its
// last whole token: Xmin (7F 00) at the end stays on the line.
TEST_F(DocLineEditing, ExeInATemplateSplitsAfterALastTokenWithAZeroByte)
{
    Put("TEXT1", Document({Txt("")}), 0);
    KeyScript keys;
    keys.Char(kFraction).Chars("1").Press("DOWN").Chars("2").Press("RIGHT").Char(0x7F00);
    // The first LEFT goes back over Xmin and the second enters the fraction, so EXE is pressed
    // inside the template and not at the end of the text.
    keys.Press("LEFT").Press("LEFT").Press("EXE").Control(KEY_CTRL_SETUP);
    const ShellRig::Run run = Edit(keys);
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, KEY_CTRL_SETUP);
    ASSERT_EQ(LineDocCount(), 2u);
    const std::string first = TextOf(0);
    ASSERT_FALSE(first.empty());
    // TextOf stops at the zero that is the second byte of Xmin, so the string it returns ends in
    // 7F. The token's zero is at index size() and the line's terminator one further on, which the
    // next check reads.
    EXPECT_EQ(first.back(), '\x7F') << "Xmin stays at the end of the split line";
    EXPECT_EQ(LineDocText(0)[first.size() + 1], 0);
    EXPECT_EQ(TextOf(1), "") << "the new line is empty";
}

// The line above CD is a result, so there is no text to join to. DEL then deletes the C at the
// cursor and all three lines remain.
TEST_F(DocLineEditing, NothingIsJoinedToACalculation)
{
    Put("TEXT1", Document({In("12"), Res(Value("12")), Txt("CD")}), 2);
    const ShellRig::Run run = Edit(KeyScript().Press("DEL").Control(KEY_CTRL_SETUP), KEY_CTRL_RIGHT);
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(LineDocCount(), 3u);
    EXPECT_EQ(TextOf(2), "D") << "DEL went to the editor";
}

// A cursor key leaves the editor when the cursor is at the matching edge and the neighbour is a
// text line. Each script ends in SETUP, so a key that stays in the editor shows up as
// KEY_CTRL_SETUP.
TEST_F(DocLineEditing, CursorKeysLeaveBetweenTextLinesOnly)
{
    const struct {
        std::vector<Line> lines;
        std::uint32_t current;
        int first;
        const char* key;
        int answer;
        const char* what;
    } cases[] = {
        {{Txt("AB"), Txt("CD")}, 1, KEY_CTRL_RIGHT, "LEFT", KEY_CTRL_LEFT, "left at the start to the text above"},
        {{Txt("AB"), Txt("CD")}, 0, KEY_CTRL_LEFT, "RIGHT", KEY_CTRL_RIGHT, "right at the end to the text below"},
        {{Txt("AB"), Txt("CD")}, 1, KEY_CTRL_RIGHT, "UP", DOC_EDIT_PREVIOUS, "up to the line above"},
        {{Txt("AB"), Txt("CD")}, 0, KEY_CTRL_RIGHT, "DOWN", DOC_EDIT_NEXT, "down to the line below"},
        {{In("1"), Res(Value("1")), Txt("CD")}, 2, KEY_CTRL_RIGHT, "LEFT", KEY_CTRL_SETUP, "left into a result"},
        {{Txt("AB"), Txt("CD")}, 1, KEY_CTRL_LEFT, "DOWN", KEY_CTRL_SETUP, "down from the last line"},
        {{Txt("AB"), Txt("CD")}, 0, KEY_CTRL_RIGHT, "UP", KEY_CTRL_SETUP, "up from the first line"},
    };
    for (const auto& c : cases) {
        Put("TEXT1", Document(c.lines), c.current);
        const ShellRig::Run run = Edit(KeyScript().Press(c.key).Control(KEY_CTRL_SETUP), c.first);
        ASSERT_TRUE(run.returned) << c.what;
        EXPECT_EQ(run.value, c.answer) << c.what;
    }
}

// With 300 characters the line can't be edited, so typing, DEL, AC and EXE must do nothing, while
// UP still leaves.
TEST_F(DocLineEditing, ATextTooLongToEditIsShownAndLeftAsItIs)
{
    const std::string text(300, 'A');
    Put("TEXT1", Document({Txt("AB"), Txt(text)}), 1);
    // The whole stored item is compared, so a change to any line or to the item's size would be
    // noticed.
    const Bytes before = Item("TEXT1");
    KeyScript keys;
    keys.Chars("XY").Press("DEL").Press("AC").Press("EXE").Press("UP");
    const ShellRig::Run run = Edit(keys);
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, DOC_EDIT_PREVIOUS);
    EXPECT_EQ(Item("TEXT1"), before);
}

// The key is handed to the screen when the input line is empty. With a 2 on the line it is ignored
// and the editor waits on, so the second run ends with SETUP.
TEST_F(DocLineEditing, ResultKeysOnAnEmptyInputGoToTheScreen)
{
    Put("RUN2D1", Document({In("1"), Res(Value("1")), In("")}), 2);
    const ShellRig::Run run = Edit(KeyScript().Control(KEY_CTRL_DECIMAL));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, KEY_CTRL_DECIMAL);
    Put("RUN2D1", Document({In("1"), Res(Value("1")), In("2")}), 2);
    const ShellRig::Run ignored =
        Edit(KeyScript().Control(KEY_CTRL_DECIMAL).Control(KEY_CTRL_SETUP));
    ASSERT_TRUE(ignored.returned);
    EXPECT_EQ(ignored.value, KEY_CTRL_SETUP);
}

TEST_F(DocLineEditing, AcDuringALongSumIsBreak)
{
    // The upper bound of 99999 keeps the sum running long enough for a key to arrive during it.
    // The literal is cut after each escape so that the digits behind it aren't read as hex.
    Put("RUN2D1", Document({In("\x7F\x29\x1A" "X\x1C" "X\x1C" "1\x1C" "99999\x1B")}));
    KeyScript keys;
    // AC is delivered while the calculation runs; EXIT then closes the error box, without which
    // DocExecute would not return.
    keys.WhileRunning("AC", 3).Press("EXIT");
    const ShellRig::Run run = rig_->RunScreen(
        [] {
            int key = 0;
            return DocExecute(&key);
        },
        keys);
    ASSERT_TRUE(run.returned);
    EXPECT_GT(run.value, 0);
    EXPECT_EQ(ErrorBoxLastError(), kErrBreak);
    // A broken calculation adds neither a result nor a fresh input line.
    EXPECT_EQ(LineDocCount(), 1u);
    // The bit that marks a document line being evaluated must be cleared on the break path too, or
    // later evaluations would still see it set.
    EXPECT_EQ(SetupGetByte(SETUP_EVAL_STATE) & kEvalDocumentLine, 0);
}

} // namespace

} // namespace doc_line_edit_test
