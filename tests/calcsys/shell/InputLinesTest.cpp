// The input loops: digit fields, numbers in a range and the value prompts,
// driven by scripted keys in sessions, with the statement evaluator behind
// the value prompts' EXE.
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/NoiseDigitTexts.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace input_lines_test {

namespace {

constexpr int kLine = 2;
constexpr char kPrompt[] = "A=";
// Counted from 1: the prompt "A=" fills columns 1 and 2. It has to change together with the length
// of kPrompt.
constexpr int kFieldStart = 3; // behind the prompt
// Placed behind the room a prompt may use, so that a write past the end shows as a changed byte.
constexpr std::uint8_t kGuard = 0xA5;

oneside_bcd Real(const char* text)
{
    oneside_bcd cell = {};
    TextToValue(text, &cell);
    return cell;
}

// A value's edit text as a string.
std::string EditText(const complex_bcd& value)
{
    // The extra zeroed byte ends the string even when the text fills all kValueEditTextSize bytes.
    std::uint8_t text[kValueEditTextSize + 1] = {};
    ValueToEditText(&value, text);
    return reinterpret_cast<const char*>(text);
}

std::string EditText(const oneside_bcd& real)
{
    // The imaginary part stays zero, so a real goes through the same conversion as a complex value
    // and the two texts can be compared.
    complex_bcd value = {};
    value.re = real;
    return EditText(value);
}

// What the screen had set up when it last waited for a key: the loops put
// the cursor and the mask back when they end, also when the keys run out.
struct Waiting {
    // Column and line in here count from 0, while LocateText and the tests count from 1.
    TextCursorState cursor;
    std::uint16_t mask;
    int menu;
};
// Overwritten at each wait and not cleared between runs. A loop that returns without waiting
// leaves the state of an earlier one here.
Waiting g_waiting;
HostSleepHandler g_rigSleep = nullptr;

// Takes the state first and then passes the sleep on to the rig's own handler, so what is kept is
// what the loop had set up for this wait.
void RecordWaiting(int milliseconds)
{
    g_waiting = {TextCursor, GetKeyMenuMask(), ShownMenuId()};
    g_rigSleep(milliseconds);
}

int WaitingColumn()
{
    return g_waiting.cursor.column + 1;
}

class InputLinesTest : public ::testing::Test {
protected:
    // The rig is a member and so is constructed before SetUp runs. The handler saved here is
    // therefore the one in force with the rig in place, and TearDown puts it back before the rig
    // is destroyed.
    void SetUp() override
    {
        g_rigSleep = GetHostSleepHandler();
        SetHostSleepHandler(&RecordWaiting);
    }
    void TearDown() override { SetHostSleepHandler(g_rigSleep); }

    // Runs a loop on the keys; the result, or kRanOut when the keys ran out.
    int Run(const std::function<int()>& loop, const KeyScript& keys)
    {
        // A loop that was still waiting when the script ended has no result of its own, so value
        // counts just when returned is set.
        const ShellRig::Run run = rig.RunScreen(loop, keys);
        return run.returned ? run.value : kRanOut;
    }

    // Has to differ from the results the loops return, or a loop still waiting for keys would pass
    // for one that had ended.
    static constexpr int kRanOut = 100;
    ShellRig rig;
};

TEST_F(InputLinesTest, AnImaginaryResultIsMaErrorForARealValueButTakenAsAValue)
{
    SetInsertMode(INSERT_MODE_INSERT);
    constexpr std::uint16_t kImaginaryUnit = 0x7F50;
    oneside_bcd real = Real("7");
    // The '2' opens the line and the script adds the imaginary unit, so EXE evaluates 2i. The real
    // prompt shows error 3 and does not return, the keys run out, and the caller's 7 is kept.
    EXPECT_EQ(Run([&] { return InputRealValue(true, '2', kLine, &real, kPrompt); },
                  KeyScript().Char(kImaginaryUnit).Press("EXE")),
              kRanOut);
    EXPECT_EQ(ErrorBoxLastError(), 3);
    EXPECT_EQ(EditText(real), "7");

    complex_bcd value = {};
    // The same keys at a prompt for a complex value are accepted without an error.
    EXPECT_EQ(Run([&] { return InputValueLineTemp(true, '2', kLine, &value, kPrompt); },
                  KeyScript().Char(kImaginaryUnit).Press("EXE")),
              INPUT_ACCEPTED);
    EXPECT_EQ(ValueIsComplex(&value), 1);
    // The unit 0x7F50 is stored as the bytes 7F and 50, and 50 is the letter P.
    EXPECT_EQ(EditText(value), "2\x7F" "P"); // 2 and the imaginary unit
}

TEST_F(InputLinesTest, InputRealValueTakesANumber)
{
    SetInsertMode(INSERT_MODE_INSERT);
    oneside_bcd value = Real("7");
    // The key handed to the prompt is the first character of the text: '1' and then the keys 2 . 5
    // give 12.5. The old value 7 is replaced, not edited.
    const int result =
        Run([&] { return InputRealValue(true, '1', kLine, &value, kPrompt); }, KeyScript().Keys("2 . 5 EXE"));
    EXPECT_EQ(result, INPUT_ACCEPTED);
    EXPECT_EQ(EditText(value), "12.5");
    EXPECT_EQ(ReadTextLine(kLine), "A=12.5");
    // The store arrow is no key of a number prompt: refused before any key
    // is read, the value untouched.
    EXPECT_EQ(Run([&] { return InputRealValue(true, 0x0E, kLine, &value, kPrompt); }, KeyScript().Press("EXE")),
              kScreenNothing);
    EXPECT_EQ(EditText(value), "12.5");
}

// Every value prompt (the fields of the financial, recursion, table, graph
// and window screens) keeps the digits typed, also those the run line takes
// for rounding noise (1000000000000.01 is not 1E12).
TEST_F(InputLinesTest, ValuePromptsKeepTheDigitsTyped)
{
    using namespace noise_digit_texts;
    using Prompt = std::function<int(oneside_bcd*)>;
    // Wraps the five prompts in one signature so that the same texts run through all of them. The
    // two complex prompts fill a complex value of their own, whose real part is copied out. AC as
    // the first key opens an empty line, so the typed text is the whole input.
    const Prompt prompts[] = {
        [](oneside_bcd* v) { return InputRealValue(false, KEY_CTRL_AC, kLine, v, kPrompt); },
        [](oneside_bcd* v) { return InputRealValueIndented(false, KEY_CTRL_AC, kLine, v, kPrompt); },
        [](oneside_bcd* v) { return InputRealValueBlankMenu(false, KEY_CTRL_AC, kLine, v, kPrompt); },
        [](oneside_bcd* v) {
            complex_bcd full = {};
            const int r = InputValueLineTemp(false, KEY_CTRL_AC, kLine, &full, kPrompt);
            *v = full.re;
            return r;
        },
        [](oneside_bcd* v) {
            complex_bcd full = {};
            const int r = InputValueLineTempIndented(false, KEY_CTRL_AC, kLine, &full, kPrompt);
            *v = full.re;
            return r;
        },
    };
    int index = 0;
    for (const Prompt& prompt : prompts) {
        for (const std::string& text : Texts()) {
            // Starts from 7, a value a prompt that stored nothing would leave behind.
            oneside_bcd value = Real("7");
            EXPECT_EQ(Run([&] { return prompt(&value); }, KeyScript().Keys(KeysOf(text)).Press("EXE")), INPUT_ACCEPTED)
                << index << " " << text;
            EXPECT_EQ(Show(value), Show(text.c_str())) << "prompt " << index << " typed " << text;
        }
        ++index;
    }
    // Checked once after all prompts and texts, so a box shown by any of the runs is caught here.
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(InputLinesTest, AnEvaluationErrorLeavesTheCursorAtTheFault)
{
    SetInsertMode(INSERT_MODE_INSERT);
    oneside_bcd value = Real("7");
    const auto loop = [&] { return InputRealValue(true, '1', kLine, &value, kPrompt); };
    // The line becomes "12)3", with the '1' coming from the opening key. EXE raises the error,
    // EXIT closes its box, and the prompt is then waiting on the same line when the keys run out.
    const KeyScript typed = KeyScript().Keys("2 ) 3 EXE EXIT");
    EXPECT_EQ(Run(loop, typed), kRanOut);
    EXPECT_EQ(ErrorBoxLastError(), 2);
    EXPECT_EQ(ReadTextLine(kLine), "A=12)3");
    // The bracket is the third character of the text, hence two columns behind the start of the
    // field: 3 + 2 = 5.
    EXPECT_EQ(WaitingColumn(), kFieldStart + 2); // on the bracket
    EXPECT_EQ(EditText(value), "7");

    // The second run starts the loop afresh, so its script repeats the faulty keys before it
    // corrects them. RIGHT steps over the bracket and DEL takes out the character to the left,
    // which leaves "123".
    KeyScript corrected = typed;
    corrected.Keys("RIGHT DEL EXE");
    EXPECT_EQ(Run(loop, corrected), INPUT_ACCEPTED);
    EXPECT_EQ(EditText(value), "123");
}

TEST_F(InputLinesTest, TheFirstKeyOpensTheLine)
{
    SetInsertMode(INSERT_MODE_INSERT);
    // The flags carry the character set in steps of 2: 4 is set 2 and 6 is set 3. The first field
    // tells whether the key is a character or a control code. Rows with column 0 are those where
    // the loop returns without waiting.
    const struct {
        const char* what;
        bool character;
        int key;
        int flags;
        int result;
        std::string line;
        int column;
    } cases[] = {
        {"a character starts a new text", true, '4', 2, kRanOut, "A=4", 4},
        {"the store arrow is refused", true, 0x0E, 2, kScreenNothing, "", 0},
        {"the store arrow in character set 2", true, 0x0E, 4, kRanOut, "A={E691}", 4},
        {"a small letter is refused", true, 'a', 2, kScreenNothing, "", 0},
        {"every character in set 3", true, 'a', 6, kRanOut, "A=a", 4},
        {"right shows the value", false, KEY_CTRL_RIGHT, 2, kRanOut, "A=12.5", 3},
        {"right in set 2 keeps the caller's text", false, KEY_CTRL_RIGHT, 4, kRanOut, "A=99", 3},
        {"AC shows an empty line", false, KEY_CTRL_AC, 2, kRanOut, "A=", 3},
        {"the variable key types the graph variable", false, 30001, 2, kRanOut, "A=X", 4},
        {"the variable key is refused for digits", false, 30001, 0, kScreenNothing, "", 0},
        {"EXIT", false, KEY_CTRL_EXIT, 2, kScreenExit, "", 0},
        {"QUIT", false, KEY_CTRL_QUIT, 2, kScreenQuit, "", 0},
        {"another control key", false, KEY_CTRL_DEL, 2, kScreenNothing, "", 0},
    };
    for (const auto& c : cases) {
        // Wipes the row before, so that the empty line expected after a refused key or an exit is
        // not filled by older text.
        ClearVram();
        complex_bcd value = {};
        value.re = Real("12.5");
        // The text differs from the value on purpose: the RIGHT key shows 12.5 with flags 2 and 99
        // with flags 4, which tells the two sources apart. The maximum of 15 leaves one byte of
        // the array for the closing zero.
        TokByte text[16] = "99";
        const int result = Run(
            [&] { return InputValueLine(c.character, c.key, kLine, &value, text, 15, kPrompt, c.flags); },
            KeyScript());
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(ReadTextLine(kLine), c.line) << c.what;
        // Without a wait in this run g_waiting still holds the state of an earlier row, so there
        // is no column to compare.
        if (c.column != 0) {
            EXPECT_EQ(WaitingColumn(), c.column) << c.what;
        }
    }
}

TEST_F(InputLinesTest, RightCutsTheValueToTheMaximumAtATokenBoundary)
{
    // The limit is 4 bytes. "1.2345" is cut to "1.23", and EXE then stores the shortened number.
    // The complex value needs 5 bytes; a cut after 4 would split the pair 7F 50, so just 3 remain,
    // and leaving with EXIT keeps the value itself whole.
    const struct {
        const char* what;
        complex_bcd value;
        KeyScript keys;
        int result;
        std::string text;
        std::string valueAfter;
    } cases[] = {
        {"a real", {Real("1.2345"), {}}, KeyScript().Press("EXE"), INPUT_ACCEPTED, "1.23", "1.23"},
        // 3+2i: "3", plus, "2" and the two-byte imaginary unit, which does
        // not fit whole.
        {"a complex value", {Real("3"), Real("2")}, KeyScript().Press("EXIT"), kScreenExit, "3\x89" "2",
         "3\x89" "2\x7F\x50"},
    };
    // Takes a copy of the row, because the flag is set in its value and the prompt may store into
    // it.
    for (auto c : cases) {
        // A value counts as complex by a flag in the first byte of its real part, which Real does
        // not set. The row with a zero imaginary part must stay without it.
        if (c.value.im.b[0] != 0 || c.value.im.b[1] != 0)
            c.value.re.b[0] |= kValueComplexFlag;
        std::uint8_t buffer[6] = {};
        // Of the six bytes, 0 to 3 hold the text, 4 its closing zero and 5 the guard, so a fifth
        // character would push the zero onto the guard.
        buffer[5] = kGuard;
        const int result = Run(
            [&] { return InputValueLine(false, KEY_CTRL_RIGHT, kLine, &c.value, buffer, 4, "V=", 130); }, c.keys);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer)), c.text) << c.what;
        EXPECT_EQ(buffer[5], kGuard) << c.what;
        EXPECT_EQ(EditText(c.value), c.valueAfter) << c.what;
    }
}

TEST_F(InputLinesTest, ThePromptsLeaveTheMaskAndTheCursorAsTheyWere)
{
    // Sets a mask, a cursor position and a hidden cursor before the prompt, so that each can be
    // seen to come back afterwards.
    SetKeyMenuMask(5);
    LocateText(7, 6);
    CursorOff();
    oneside_bcd value = Real("1");
    EXPECT_EQ(Run([&] { return InputRealValueIndented(true, '8', kLine, &value, kPrompt); },
                  KeyScript().Press("EXE")),
              INPUT_ACCEPTED);
    EXPECT_EQ(EditText(value), "8");
    // The indented form starts two columns further right than the plain one.
    EXPECT_EQ(ReadTextLine(kLine), "  A=8");
    EXPECT_EQ(GetKeyMenuMask(), 5);
    EXPECT_EQ(TextCursor.column + 1, 7);
    EXPECT_EQ(TextCursor.line + 1, 6);
    EXPECT_EQ(TextCursor.visible, 0);
}

TEST_F(InputLinesTest, IndentedLinesEndAtColumnEighteen)
{
    SetInsertMode(INSERT_MODE_INSERT);
    // Two marks behind the field: Z in column 19, which the line has to blank, and Y in column 21,
    // which it must leave alone.
    PutGlyph(19, kLine, 'Z');
    PutGlyph(21, kLine, 'Y');
    complex_bcd value = {};
    // The opening '1' and 15 further digits make 16. The indent and the prompt take columns 1 to
    // 4, which leaves 14 columns; the cursor needs the last, so 13 digits show.
    const int result = Run([&] { return InputValueLineTempIndented(true, '1', kLine, &value, kPrompt); },
                           KeyScript().Chars("234567890123456"));
    EXPECT_EQ(result, kRanOut);
    // 16 digits on columns 5..18: the first three scrolled away, column 19
    // blanked, column 21 untouched.
    EXPECT_EQ(ReadTextLine(kLine), "  A=4567890123456   Y");
    EXPECT_EQ(WaitingColumn(), 18);
}

TEST_F(InputLinesTest, InputNumberInRangeAsksAgainOutOfRange)
{
    SetInsertMode(INSERT_MODE_INSERT);
    int number = 0;
    // The field starts in column 10 and takes numbers from 1 to 6.
    const auto loop = [&] { return InputNumberInRange(&number, 10, kLine, 1, 6); };
    EXPECT_EQ(Run(loop, KeyScript().Keys("9 EXE EXIT")), kRanOut);
    EXPECT_EQ(ErrorBoxLastError(), 8);
    // The number is stored before the range is checked: after error 8 the caller's variable holds
    // the 9 that was turned down, so it may be used just when the result is INPUT_ACCEPTED.
    EXPECT_EQ(number, 9);
    EXPECT_EQ(ReadTextLine(kLine), "         9");
    EXPECT_EQ(WaitingColumn(), 10); // at the field's start

    // After the box is closed the cursor stands on the 9 at the field's start, so a single DEL
    // removes it and 4 takes its place.
    EXPECT_EQ(Run(loop, KeyScript().Keys("9 EXE EXIT DEL 4 EXE")), INPUT_ACCEPTED);
    EXPECT_EQ(number, 4);
    EXPECT_EQ(Run(loop, KeyScript().Keys("EXIT")), kScreenExit);
    // SHIFT with EXIT gives QUIT, which the loop reports apart from a plain EXIT.
    EXPECT_EQ(Run(loop, KeyScript().Keys("SHIFT EXIT")), kScreenQuit);
}

TEST_F(InputLinesTest, DigitFieldsTakeDigitsOnly)
{
    SetInsertMode(INSERT_MODE_INSERT);
    SetKeyMenuMask(1);
    char text[8] = "57";
    const auto loop = [&] { return DigitFieldEdit(text, 4, kLine, 3, 2); };
    // The two DEL remove 5 and 7 and a 3 is typed, yet EXIT leaves the caller's text at "57": the
    // edit reaches it just on EXE. The screen keeps showing the abandoned 3.
    EXPECT_EQ(Run(loop, KeyScript().Keys("DEL DEL 3 EXIT")), kScreenExit);
    EXPECT_STREQ(text, "57");
    EXPECT_EQ(ReadTextLine(kLine), "   3");
    EXPECT_EQ(GetKeyMenuMask(), 1);

    // AC empties the field and EXE on an empty field is passed over, as is the letter A. The field
    // holds three digits, so the 4 is dropped and the second EXE accepts "123".
    EXPECT_EQ(Run(loop, KeyScript().Keys("AC EXE").Char('A').Keys("1 2 3 4 EXE")), INPUT_ACCEPTED);
    EXPECT_STREQ(text, "123");
    EXPECT_EQ(ReadTextLine(kLine), "   123");
    EXPECT_EQ(GetKeyMenuMask(), 1);
}

// The menu stack's entries up to its end mark.
std::vector<std::int32_t> Entries(const std::int32_t* stack)
{
    std::vector<std::int32_t> entries;
    // Stops at the mark -1 or after the 33 places of the stack. What lies behind the mark is left
    // out, so that it cannot make two equal stacks differ.
    for (int i = 0; i < 33 && stack[i] != -1; ++i)
        entries.push_back(stack[i]);
    return entries;
}

TEST_F(InputLinesTest, TheBlankMenuPromptPutsTheMenusBack)
{
    // Slot 0 gets a record with a key on it, so that the test can tell the prompt's blank menu 0
    // from the caller's and see the caller's record come back.
    static const MenuRecord kOwnMenu = {{{3, MENU_ACTION_CONTROL, 30009}}};
    RegisterMenu(0, &kOwnMenu);
    PushMenuContext(0);
    DrawMenuBar();
    PushMenuContext(5);
    PushMenu(7);
    SetKeyMenuMask(2);
    // The bar must show something at this point, or finding it blank later would prove nothing.
    ASSERT_NE(ReadMenuBar(), std::vector<std::string>(6, ""));
    // Keeps the stack, the base block and, through kOwnMenu, the record of slot 0 as they are
    // before the prompt; the second run is set up from these and then compared with them.
    std::int32_t stack[33];
    std::memcpy(stack, MenuStack, sizeof stack);
    const BaseMenuStackBlock base = BaseMenuStack;
    oneside_bcd value = Real("1");
    const auto loop = [&] { return InputRealValueBlankMenu(true, '6', kLine, &value, kPrompt); };

    // With no keys the prompt stops at its first wait, which lets the menu, the mask and the bar
    // be checked while it is still open.
    EXPECT_EQ(Run(loop, KeyScript()), kRanOut);
    EXPECT_EQ(g_waiting.menu, 0);
    EXPECT_EQ(g_waiting.mask, 231 | 16);
    EXPECT_EQ(ReadMenuBar(), std::vector<std::string>(6, ""));

    // The run above ended inside the prompt; start again from the state
    // before it.
    std::memcpy(MenuStack, stack, sizeof stack);
    BaseMenuStack = base;
    SetKeyMenuMask(2);
    RegisterMenu(0, &kOwnMenu);
    EXPECT_EQ(Run(loop, KeyScript().Press("EXE")), INPUT_ACCEPTED);
    EXPECT_EQ(EditText(value), "6");
    EXPECT_EQ(GetKeyMenuMask(), 2);
    // Compares the entries up to the end mark, while the base block below is compared byte by
    // byte.
    EXPECT_EQ(Entries(MenuStack), Entries(stack));
    EXPECT_EQ(std::memcmp(&base, &BaseMenuStack, sizeof base), 0);
    // Menu 7 was the last one pushed before the prompt, so it must be the shown one again.
    EXPECT_EQ(ShownMenuId(), 7);
    // Nothing is drawn on the way out: the caller redraws its own bar.
    EXPECT_EQ(ReadMenuBar(), std::vector<std::string>(6, ""));
    // The prompt showed a blank menu under id 0, so the caller's own record has to be back in that
    // slot when it returns.
    MenuRecord slot0;
    ASSERT_EQ(GetMenuRecord(0, &slot0), 1);
    EXPECT_EQ(std::memcmp(&slot0, &kOwnMenu, sizeof slot0), 0);
}

} // namespace

}  // namespace input_lines_test
