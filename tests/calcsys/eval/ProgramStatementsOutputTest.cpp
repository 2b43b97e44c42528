// The output statements one by one, as the interpreter calls them with the
// statement's first token read: strings, '?', ClrText/ClrList/ClrMat, the
// communication statements and the result screens.
#include "calcsys/eval/ProgramOutput.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "tests/calcsys/eval/EvalText.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace program_statements_output_test {

namespace {

// Drives the statement handlers directly, without the interpreter loop, and checks what they leave
// behind. A test loads tokenised text, has the first token read into the cell, and calls one
// handler with the read position, cell, value and run state. The handler's return code is then
// compared with the error held in the value, the token left in the cell, the rows on the screen
// and the fields of the run state. Loading resets the first three but not the run state, so rows
// and modes carry over between calls within a test. Handlers that wait for keys run inside the rig
// with a key script.
constexpr int kErrCom = 10;
constexpr int kErrNone = 0;
constexpr int kErrNoFunction = 30; // Condition ERROR

using Handler = int (*)(const TokByte**, TokenCell*, complex_bcd*, ProgramRunState*);

// The read position points into the text member, so the loaded tokens must stay in place while a
// handler runs. Input that goes through Load replaces both together.
class OutputStatementTest : public ::testing::Test {
protected:
    // Gives the run state and the screen a common starting point: printing one line from here
    // fills row 1 and moves currentRow to 2.
    void SetUp() override { ClearRunScreen(&state, 0); }

    // Loads the text and reads its first token, as the dispatcher does.
    void Load(const std::string& source)
    {
        // The tokens are stored in the member before their address is taken; a pointer into a
        // temporary would dangle once Load returned.
        text = Tokens(source);
        pos = text.data();
        state.statementStart = text.data();
        cell = TokenCell{1, 0};
        NextToken(&cell, &pos);
        // Errors are reported inside the value, so clearing it keeps the error of an earlier call
        // from being read as the result of the next one.
        value = complex_bcd{};
    }

    int Run(Handler handler, const std::string& source)
    {
        Load(source);
        return handler(&pos, &cell, &value, &state);
    }

    // Strings need their own runner because StringStatement takes an extra answer pointer and does
    // not fit the Handler signature.
    int RunString(const std::string& source)
    {
        Load(source);
        std::uint32_t answer = 0;
        return StringStatement(&pos, &cell, &value, &state, &answer);
    }

    // The error code is carried by the real part of the value, with 0 for no error. Read it before
    // the next Load, which wipes it.
    int Error() const { return static_cast<int>(ValueErrorCode(&value.re)); }
    // Counts bytes consumed, including the token already in the cell. After reading '?' and 0x0E
    // the offset is 2 and the cell holds 0x0E.
    std::size_t Offset() const { return static_cast<std::size_t>(pos - text.data()); }

    ShellRig rig;
    ProgramRunState state{};
    EvalText text;
    const TokByte* pos = nullptr;
    TokenCell cell{};
    complex_bcd value{};
};

// ---- strings

TEST_F(OutputStatementTest, AStringAtAStatementEndIsPrinted)
{
    // The empty string stands for the end of the text: its end[0] is the terminating 0, which is
    // also the lead byte expected in the cell.
    for (const char* end : {"", ":", "\x0D", "\x0C"}) {
        ClearRunScreen(&state, 0);
        // Set to another mode first, so that kRunOutputLocated below must come from the statement
        // and not from the previous pass.
        state.outputMode = kRunOutputText;
        EXPECT_EQ(RunString(std::string("\"HELLO\"") + end), 1) << int(end[0]);
        EXPECT_EQ(ReadTextGrid(), "HELLO\n\n\n\n\n\n\n");
        EXPECT_EQ(state.currentRow, 2);
        EXPECT_EQ(state.outputMode, kRunOutputLocated);
        // The end token is read but left in the cell, so the caller can still see which kind of
        // end followed the string.
        EXPECT_EQ(cell.lead, static_cast<std::uint8_t>(end[0]));
    }
}

TEST_F(OutputStatementTest, StringStatementErrors)
{
    // The last row and the check after the loop pin the length limit: 255 characters pass, 256
    // give kErrMemory.
    const struct {
        std::string source;
        int error;
    } cases[] = {
        {"\"ABC", kErrSyntax},              // no closing quote
        {"\"ABC\"1", kErrSyntax},           // anything but an end, the arrow or '?'
        {"\"ABC\"?A", kErrSyntax},          // '?' without the arrow
        {"\"ABC\"?\x0E", kErrSyntax},       // the text ends after the arrow
        {"\"" + std::string(256, 'A') + "\"", kErrMemory},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunString(c.source), 0) << c.source;
        EXPECT_EQ(Error(), c.error) << c.source;
    }
    EXPECT_EQ(RunString("\"" + std::string(255, 'A') + "\""), 1);
}

TEST_F(OutputStatementTest, AStringKeepsNewlinesAndTwoByteTokens)
{
    // The newline byte is drawn as {0D} and then breaks the row, and the two-byte token is spelled
    // out as text instead of being executed. That fills rows 1 and 2; the empty string below still
    // takes row 3, which leaves currentRow at 4.
    EXPECT_EQ(RunString("\"A\x0D\xF7\x18\""), 1);
    EXPECT_EQ(ReadTextGrid(), "A{0D}\nClrText\n\n\n\n\n\n");
    EXPECT_EQ(RunString("\"\""), 1);
    EXPECT_EQ(state.currentRow, 4);
}

TEST_F(OutputStatementTest, ALiteralStoppedAtANewlineLeavesItAsTheNextToken)
{
    // The literal is split because a hex escape takes in following hex digits: 0x0D and C written
    // together would become one escape. The same split is used throughout these tests.
    Load("\"AB\x0D" "C");
    // ReadStringLiteral expects the cell to hold the first token after the opening quote, so the
    // quote from Load is stepped over here.
    NextToken(&cell, &pos);
    TokByte buffer[256];
    EXPECT_EQ(ReadStringLiteral(&pos, &cell, &value, buffer, 1), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer), "AB");
    EXPECT_EQ(cell.lead, 0x0D);
    // Quote, A, B and the newline are four bytes, so C has not been read yet.
    EXPECT_EQ(Offset(), 4u);
    // The end of the text also closes the literal here, whereas StringStatement reports the same
    // unclosed text as a Syntax ERROR.
    Load("\"AB");
    NextToken(&cell, &pos);
    EXPECT_EQ(ReadStringLiteral(&pos, &cell, &value, buffer, 1), 1);
    EXPECT_EQ(cell.lead, 0);
}

// ---- '?'

TEST_F(OutputStatementTest, TheInputPromptEndsWithAQuestionMarkAndAcOnAnEmptyLineIsBreak)
{
    // The keys run out while the line waits: the prompt is on the screen.
    const ShellRig::Run waiting = rig.RunScreen([this] { return RunString("\"ABC\"?\x0E" "A"); }, KeyScript());
    // An empty key script means the input line can't finish, so not returning is the expected
    // outcome and the screen still shows the prompt.
    EXPECT_FALSE(waiting.returned);
    EXPECT_EQ(ReadTextLine(1), "ABC?");
    ClearRunScreen(&state, 0);
    const ShellRig::Run broken = rig.RunScreen(
        [this] {
            // Here '?' is itself the first token, so InputCommand is entered directly without a
            // string before it.
            Load("?\x0E" "B");
            std::uint32_t answer = 0;
            return InputCommand(&pos, &cell, &value, &state, &answer, nullptr);
        },
        KeyScript().Press("AC"));
    EXPECT_TRUE(broken.returned);
    EXPECT_EQ(broken.value, 0);
    EXPECT_EQ(Error(), kErrBreak);
}

TEST_F(OutputStatementTest, InputSyntaxIsCheckedBeforeThePrompt)
{
    // These calls run outside RunScreen with no keys supplied. They rely on the syntax check
    // coming before the wait for input, and the blank grid shows that no '?' was printed either.
    for (const std::string source : {"?", "?A", "?\x0E", "?:\x0E" "A"}) {
        Load(source);
        std::uint32_t answer = 0;
        EXPECT_EQ(InputCommand(&pos, &cell, &value, &state, &answer, nullptr), 0) << source;
        EXPECT_EQ(Error(), kErrSyntax) << source;
        EXPECT_EQ(ReadTextGrid(), "\n\n\n\n\n\n\n") << source;
    }
}

TEST_F(OutputStatementTest, AnUnfinishedInputShowsTheSyntaxBoxAndIsAskedAgain)
{
    Load("?\x0E" "A");
    // InputCommandAccept takes over after the line has been typed, so the cell must already be on
    // the arrow 0x0E that follows '?'.
    NextToken(&cell, &pos);
    PrintRunText(&state, Tokens("?").data(), 0, 1);
    // Clears the recorded error so that the one read below comes from this input.
    ErrorBoxResetRecord();
    std::uint32_t answer = 0;
    // The result -1 means ask again, as opposed to 1 for stored. The token temporary lives until
    // the end of this full expression, so its data pointer must not be saved for a later
    // statement.
    EXPECT_EQ(InputCommandAccept(&pos, &cell, &value, &state, &answer, Tokens("1+").data()), -1);
    EXPECT_EQ(ErrorBoxLastError(), kErrSyntax);
    EXPECT_EQ(ReadTextGrid(), "1+\n\n\n\n\n\n\n");
    // The prompt had moved currentRow to 2; the refused text takes over row 1 and currentRow goes
    // back to it, so the retry starts on the same row.
    EXPECT_EQ(state.currentRow, 1);
    // Cell and position are back on the arrow, which lets the same target be read again on the
    // next attempt.
    EXPECT_EQ(cell.lead, 0x0E);
    EXPECT_EQ(Offset(), 2u);
    // Text left after the expression is Syntax ERROR too.
    EXPECT_EQ(InputCommandAccept(&pos, &cell, &value, &state, &answer, Tokens("1)").data()), -1);
    EXPECT_EQ(ErrorBoxLastError(), kErrSyntax);
}

TEST_F(OutputStatementTest, AnAcceptedInputIsPrintedAndStored)
{
    Load("?\x0E" "A:");
    NextToken(&cell, &pos);
    PrintRunText(&state, Tokens("?").data(), 0, 1);
    std::uint32_t answer = 0;
    EXPECT_EQ(InputCommandAccept(&pos, &cell, &value, &state, &answer, Tokens("2+3").data()), 1);
    complex_bcd a{};
    AlphaGet('A', &a);
    EXPECT_EQ(AsDouble(a), 5.0);
    // Unlike a refused input, an accepted one keeps the prompt and is printed on the row below it.
    EXPECT_EQ(ReadTextGrid(), "?\n2+3\n\n\n\n\n\n");
    EXPECT_EQ(state.outputMode, kRunOutputValue);
    EXPECT_EQ(cell.lead, ':');
}

TEST_F(OutputStatementTest, AListInputStoresTheListAndShowsText)
{
    // The target after the arrow is list 1, given by a two-byte token and its number.
    Load("?\x0E\x7F\x51" "1");
    NextToken(&cell, &pos);
    std::uint32_t answer = 0;
    EXPECT_EQ(InputCommandAccept(&pos, &cell, &value, &state, &answer, Tokens("{1,2}").data()), 1);
    EXPECT_EQ(ListGetSize(0, 1), 2);
    EXPECT_EQ(state.outputMode, kRunOutputText);
}

TEST_F(OutputStatementTest, AnInputThatDoesNotSuitTheTargetIsAskedAgain)
{
    Load("?\x0E" "A");
    NextToken(&cell, &pos);
    ErrorBoxResetRecord();
    std::uint32_t answer = 0;
    EXPECT_EQ(InputCommandAccept(&pos, &cell, &value, &state, &answer, Tokens("{1,2}").data()), -1);
    // Checks just that some error was shown; which code a list stored to a letter gives is left
    // open.
    EXPECT_NE(ErrorBoxLastError(), 0);
    EXPECT_EQ(cell.lead, 0x0E);
    EXPECT_EQ(Offset(), 2u);
    EXPECT_EQ(ReadTextLine(1), "{1,2}");
}

// ---- Locate

TEST_F(OutputStatementTest, LocateWritesAtItsColumnUpToColumn21)
{
    PrintRunText(&state, Tokens("ABCDEFGHIJ").data(), 0, 1);
    // Column 21 is the last one: X lands there and Y is dropped instead of wrapping. Run does not
    // clear the screen, so the later calls write over this same row.
    EXPECT_EQ(Run(LocateCommand, "\xF7\x10" "21,1,\"XY\""), 1);
    EXPECT_EQ(ReadTextLine(1), "ABCDEFGHIJ" + std::string(10, ' ') + "X");
    // A newline can close the text in place of a quote and stays in the cell. Columns 3 and 4
    // change from CD to xy while the rest of the row is kept.
    EXPECT_EQ(Run(LocateCommand, "\xF7\x10" "3,1,\"xy\x0D"), 1);
    EXPECT_EQ(ReadTextLine(1), "ABxyEFGHIJ" + std::string(10, ' ') + "X");
    EXPECT_EQ(cell.lead, 0x0D);
    EXPECT_EQ(Run(LocateCommand, "\xF7\x10" "2,7,1#4"), 1);
    EXPECT_EQ(ReadTextLine(7), " 1{BB}4");
    // Still 2 from the first print: Locate writes to rows 1 and 7 without moving the row where
    // ordinary output continues.
    EXPECT_EQ(state.currentRow, 2);
    EXPECT_EQ(state.outputMode, kRunOutputLocated);
    // The run state keeps its own copy of the rows, indexed from 0 and padded with spaces, so
    // screen row 7 is rows[6].
    EXPECT_EQ(std::string(state.rows[6], 7), " 1\xBB" "4   ");
}

TEST_F(OutputStatementTest, LocateErrors)
{
    // Columns run from 1 to 21 and rows from 1 to 7; values just outside give Argument ERROR and a
    // wrong separator gives Syntax ERROR. A string left open at the end of the text is accepted.
    const struct {
        std::string source;
        int error;
    } cases[] = {
        {"1,8,\"A\"", kErrArgument}, {"22,1,\"A\"", kErrArgument}, {"0,1,\"A\"", kErrArgument},
        {"1:1,\"A\"", kErrSyntax},    {"1,1:\"A\"", kErrSyntax},     {"1,1,\"A", kErrNone},
        {"1 1,\"A\"", kErrArgument}, // a failed number is Argument ERROR
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(LocateCommand, "\xF7\x10" + c.source), c.error == kErrNone ? 1 : 0) << c.source;
        EXPECT_EQ(Error(), c.error) << c.source;
    }
}

// ---- ClrText, ClrList, ClrMat

TEST_F(OutputStatementTest, ClrTextClearsTheRows)
{
    PrintRunText(&state, Tokens("ABC").data(), 0, 1);
    EXPECT_EQ(Run(ClearCommand, "\xF7\x18:"), 1);
    EXPECT_EQ(ReadTextGrid(), "\n\n\n\n\n\n\n");
    EXPECT_EQ(state.currentRow, 1);
    EXPECT_EQ(cell.lead, ':');
}

TEST_F(OutputStatementTest, ClrListDeletesOneListAnsOrAll)
{
    const auto makeLists = [] {
        for (int m = 0; m <= 26; ++m)
            ASSERT_EQ(ListCreate(0, m, 2), 0);
    };
    // One character per list, where the position is the list number and position 0 is the list
    // Ans. Clearing list 12 puts a 0 after twelve 1s.
    const auto remaining = [] {
        std::string s;
        for (int m = 0; m <= 26; ++m)
            s += ListGetSize(0, m) > 0 ? '1' : '0';
        return s;
    };
    makeLists();
    EXPECT_EQ(Run(ClearCommand, "\xF7\x1A" "12"), 1);
    EXPECT_EQ(remaining(), "111111111111011111111111111");
    EXPECT_EQ(Run(ClearCommand, "\xF7\x1A\xC0"), 1);
    EXPECT_EQ(remaining(), "011111111111011111111111111");
    EXPECT_EQ(cell.lead, 0);
    // Without an operand the command clears the lists that are left, Ans included.
    EXPECT_EQ(Run(ClearCommand, "\xF7\x1A"), 1);
    EXPECT_EQ(remaining(), std::string(27, '0'));
    const struct {
        std::string source;
        // A number past 26 is out of range and gives Argument ERROR, but 0 is a Syntax ERROR: list
        // 0 is reached through the Ans token.
        int error;
    } bad[] = {{"\xF7\x1A" "27", kErrArgument}, {"\xF7\x1A" "0", kErrSyntax}, {"\xF7\x1A" "A", kErrSyntax}};
    for (const auto& c : bad) {
        EXPECT_EQ(Run(ClearCommand, c.source), 0);
        EXPECT_EQ(Error(), c.error);
    }
}

TEST_F(OutputStatementTest, ClrMatDeletesOneMatrixAnsOrAll)
{
    for (int n = 0; n <= 26; ++n)
        ASSERT_EQ(MatCreate(n, 1, 1), 0);
    int rows = 0;
    int columns = 0;
    EXPECT_EQ(Run(ClearCommand, "\xF9\x1E" "B"), 1);
    // A nonzero result from MatGetSize means there is no such matrix. B is matrix 2, and matrix 1
    // must survive.
    EXPECT_NE(MatGetSize(2, &rows, &columns), 0);
    EXPECT_EQ(MatGetSize(1, &rows, &columns), 0);
    EXPECT_EQ(Run(ClearCommand, "\xF9\x1E\xC0"), 1);
    EXPECT_NE(MatGetSize(0, &rows, &columns), 0);
    EXPECT_EQ(Run(ClearCommand, "\xF9\x1E"), 1);
    for (int n = 0; n <= 26; ++n)
        EXPECT_NE(MatGetSize(n, &rows, &columns), 0) << n;
    // Matrices are named by letter, so a digit is refused, unlike the list form of the command.
    EXPECT_EQ(Run(ClearCommand, "\xF9\x1E" "1"), 0);
    EXPECT_EQ(Error(), kErrSyntax);
}

TEST_F(OutputStatementTest, AClearCommandIsToldApartByItsOwnTokenNotByItsOperand)
{
    // Each operand's second byte is that of another clear command: the
    // command stays what it is, the operand is refused, nothing is cleared.
    ASSERT_EQ(ListCreate(0, 1, 2), 0);
    ASSERT_EQ(MatCreate(1, 1, 1), 0);
    for (const std::string source : {"\xF7\x1A\xF7\x18", "\xF9\x1E\xF7\x18", "\xF7\x1A\xF9\x1E"}) {
        ClearRunScreen(&state, 0);
        // Printed anew for each source so that a mistaken ClrText would show as a lost row and a
        // currentRow of 1.
        PrintRunText(&state, Tokens("ROW").data(), 0, 1);
        EXPECT_EQ(Run(ClearCommand, source), 0) << std::hex << int(static_cast<unsigned char>(source[1]));
        EXPECT_EQ(Error(), kErrSyntax);
        EXPECT_EQ(ReadTextLine(1), "ROW");
        EXPECT_EQ(state.currentRow, 2);
    }
    int rows = 0;
    int columns = 0;
    EXPECT_EQ(ListGetSize(0, 1), 2);
    EXPECT_EQ(MatGetSize(1, &rows, &columns), 0);
    // ClrText's statement end is checked after it: the rows are cleared first.
    EXPECT_EQ(Run(ClearCommand, "\xF7\x18" "A"), 1);
    EXPECT_EQ(cell.lead, 'A');
    EXPECT_EQ(ReadTextLine(1), "");
}

// ---- communication

TEST_F(OutputStatementTest, TransferStatementsCheckTheirOperandsAndTransferNothing)
{
    // Commands F711 and F712 check their operand first and then fail with kErrCom, so a bad
    // operand reports its own error: list 26 gives kErrCom, list 27 Argument ERROR. F716, F713 and
    // F714 succeed when the syntax is right. A closing bracket is accepted after F711 and F712 but
    // not after F716.
    const struct {
        std::string source;
        int result;
        int error;
    } cases[] = {
        {"\xF7\x11" "A", 0, kErrCom},
        {"\xF7\x11" "A)", 0, kErrCom},
        {"\xF7\x11\xCD", 0, kErrCom},
        {"\xF7\x11\x7F\x40" "B)", 0, kErrCom},
        {"\xF7\x11\x7F\x51" "26", 0, kErrCom},
        {"\xF7\x11\x7F\x51" "27", 0, kErrArgument},
        {"\xF7\x11\x7F\x40" "1", 0, kErrSyntax},
        {"\xF7\x11" "1", 0, kErrSyntax},
        {"\xF7\x11" "AB", 0, kErrSyntax},
        {"\xF7\x12" "A", 0, kErrCom},
        {"\xF7\x12\x7F\x40" "C", 0, kErrCom},
        {"\xF7\x12\xF7\x93" "20)", 0, kErrCom},
        {"\xF7\x12\xF7\x93" "21", 0, kErrArgument},
        {"\xF7\x12\xCD", 0, kErrSyntax},
        {"\xF7\x16" "A", 1, 0},
        {"\xF7\x16\xCE:", 1, 0},
        {"\xF7\x16\x7F\x51" "3", 1, 0},
        {"\xF7\x16" "A)", 0, kErrSyntax},
        {"\xF7\x13", 1, 0},
        {"\xF7\x14\x0D", 1, 0},
        {"\xF7\x13" "A", 0, kErrSyntax},
    };
    for (const auto& c : cases) {
        // The casts matter where char is signed: 0xF7 would otherwise become negative and spoil
        // the combined code. The bytes F7 and 11 give 0xF711.
        const unsigned command = (static_cast<unsigned char>(c.source[0]) << 8) | static_cast<unsigned char>(c.source[1]);
        const Handler handler = command == 0xF711 || command == 0xF715   ? SendCommand
                                : command == 0xF712 || command == 0xF716 ? ReceiveCommand
                                                                         : ComportCommand;
        EXPECT_EQ(Run(handler, c.source), c.result) << std::hex << command << " " << c.source.substr(2);
        EXPECT_EQ(Error(), c.error) << std::hex << command << " " << c.source.substr(2);
    }
}

TEST_F(OutputStatementTest, Receive38kLeavesTheLetterAsItWas)
{
    // A known value beforehand makes a write visible, since the statement reports success without
    // receiving anything.
    SetLetter('A', 7);
    EXPECT_EQ(Run(ReceiveCommand, "\xF7\x16" "A"), 1);
    complex_bcd a{};
    AlphaGet('A', &a);
    EXPECT_EQ(AsDouble(a), 7.0);
}

TEST_F(OutputStatementTest, Send38kStoresItsValueAsAns)
{
    EXPECT_EQ(Run(SendCommand, "\xF7\x15" "2+3"), 1);
    complex_bcd ans{};
    // 0xC0 is the code for Ans, the same byte that selects it as an operand of the clear commands.
    AlphaGet(0xC0, &ans);
    EXPECT_EQ(AsDouble(ans), 5.0);
    EXPECT_EQ(cell.lead, 0);
}

TEST_F(OutputStatementTest, Send38kStoresAListAsListAnsAndAMatrixFails)
{
    EXPECT_EQ(Run(SendCommand, "\xF7\x15{4,5,6}"), 1);
    // List 0 is the list Ans, so a list result goes there and its three elements can be counted.
    EXPECT_EQ(ListGetSize(0, 0), 3);
    EXPECT_EQ(Error(), 0);
    // A matrix is refused already by the evaluation for a transfer.
    ASSERT_EQ(MatCreate(1, 2, 2), 0);
    EXPECT_EQ(Run(SendCommand, "\xF7\x15\x7F\x40" "A"), 0);
    EXPECT_EQ(Error(), kErrMath);
}

// ---- result screens

TEST_F(OutputStatementTest, AStoredCaptureIsShownUntilExit)
{
    PutGlyph(3, 4, 'Q');
    ASSERT_EQ(CaptureStore(2), 0);
    // The picture is wiped after being stored, and ROW is drawn in its place, so that returning
    // from the capture to the text can be told apart.
    ClearVram();
    PrintRunText(&state, Tokens("ROW").data(), 0, 1);
    state.outputMode = kRunOutputCapture;
    state.captureNumber = 2;
    Load("");
    // Starts at a value that success does not use, so a body that never finished can't pass the
    // check.
    int result = -1;
    rig.RunScreen(
        [&] {
            return result = ShowRunResultScreen(&cell, &value, &state);
        },
        KeyScript().Pause(10).Press("EXIT"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(state.outputMode, kRunOutputText);
    EXPECT_EQ(ReadTextLine(1), "ROW");
    EXPECT_EQ(state.rowsCovered, 0);
}

TEST_F(OutputStatementTest, TheCaptureScreenShowsTheStoredPicture)
{
    PutGlyph(3, 4, 'Q');
    ASSERT_EQ(CaptureStore(2), 0);
    ClearVram();
    int key = 0;
    // With no keys the screen stays open, which leaves the picture on display for the check below.
    const ShellRig::Run run = rig.RunScreen([&] { return ShowCaptureScreen(2, &key); }, KeyScript());
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadTextLine(4), "  Q");
    // The digit does not close the screen; EXE does, and its code comes back through the key
    // pointer.
    rig.RunScreen([&] { return ShowCaptureScreen(2, &key); }, KeyScript().Press("1").Control(KEY_CTRL_EXE));
    EXPECT_EQ(key, KEY_CTRL_EXE);
}

TEST_F(OutputStatementTest, AMissingCaptureIsMemoryError)
{
    int key = 0;
    // The error is the return value here, while ShowRunResultScreen returns 0 and puts the same
    // code in the value.
    EXPECT_EQ(ShowCaptureScreen(5, &key), kErrMemory);
    state.outputMode = kRunOutputCapture;
    state.captureNumber = 5;
    Load("");
    EXPECT_EQ(ShowRunResultScreen(&cell, &value, &state), 0);
    EXPECT_EQ(Error(), kErrMemory);
}

TEST_F(OutputStatementTest, ResultScreensByOutputModeAndClosingKey)
{
    // The function table without a function selected for it: Condition ERROR.
    const struct {
        int mode;
        // Nothing has been stored for these modes, so the matrix, list and statistics screens
        // report kErrMemory.
        int error;
    } failing[] = {{kRunOutputMatrix, kErrMemory}, {kRunOutputList, kErrMemory},
                   {kRunOutputFuncTable, kErrNoFunction}, {kRunOutputStatResult, kErrMemory}};
    for (const auto& f : failing) {
        Load("");
        state.outputMode = f.mode;
        EXPECT_EQ(ShowRunResultScreen(&cell, &value, &state), 0) << f.mode;
        EXPECT_EQ(Error(), f.error) << f.mode;
    }
    // The graph screen closes with EXIT (the empty queue's key) back to the text.
    Load("");
    state.outputMode = kRunOutputGraph;
    EXPECT_EQ(ShowRunResultScreen(&cell, &value, &state), 1);
    EXPECT_EQ(Error(), 0);
    EXPECT_EQ(state.outputMode, kRunOutputText);
    Load("");
    // This mode shows no screen of its own and is left as it is, where the graph above went back
    // to text.
    state.outputMode = kRunOutputNoChange;
    EXPECT_EQ(ShowRunResultScreen(&cell, &value, &state), 1);
    EXPECT_EQ(state.outputMode, kRunOutputNoChange);
}

TEST_F(OutputStatementTest, ClosingACaptureWithExeOrAcBeforeTheEnd)
{
    ASSERT_EQ(CaptureStore(1), 0);
    state.captureNumber = 1;
    // The key matters most when text follows. With 0x0C and more text, EXE goes on with 0x0D in
    // the cell and AC stops with a break error; at the end of the text both close normally with
    // lead 0. EXIT, QUIT and the graph/text key leave 0x0C in the cell.
    const struct {
        const char* source;
        int key;
        int result;
        int lead;
        int error;
    } cases[] = {
        {"\x0C" "1", KEY_CTRL_EXE, 1, 0x0D, 0},        {"", KEY_CTRL_EXE, 1, 0, 0},
        {"\x0C" "1", KEY_CTRL_AC, 0, 0x0C, kErrBreak}, {"", KEY_CTRL_AC, 1, 0, 0},
        {"\x0C", KEY_CTRL_EXIT, 1, 0x0C, 0},           {"\x0C", KEY_CTRL_QUIT, 1, 0x0C, 0},
        {"\x0C", KEY_CTRL_GRAPH_TEXT, 1, 0x0C, 0},
    };
    for (const auto& c : cases) {
        Load(c.source);
        // Set on each pass because a successful close changes the mode to text; captureNumber is
        // not touched by Load and is set once.
        state.outputMode = kRunOutputCapture;
        int result = -1;
        rig.RunScreen([&] { return result = ShowRunResultScreen(&cell, &value, &state); },
                      c.key == KEY_CTRL_AC ? KeyScript().Press("AC")
                                           : KeyScript().Control(static_cast<std::uint16_t>(c.key)));
        EXPECT_EQ(result, c.result) << c.key << " " << c.source;
        EXPECT_EQ(cell.lead, c.lead) << c.key << " " << c.source;
        EXPECT_EQ(Error(), c.error) << c.key << " " << c.source;
        if (result == 1) {
            EXPECT_EQ(state.outputMode, kRunOutputText) << c.key << " " << c.source;
        }
    }
}

TEST_F(OutputStatementTest, AGraphStatementCoversTheRowsAndFailsWithItsError)
{
    // DrawGraph without a selected function; the interpreter hands graph
    // statements over with the read position on their first token.
    Load("\xF7\x20");
    // Undoes the step Load made past the first token, since GraphStatement reads that token
    // itself.
    pos = text.data();
    EXPECT_EQ(GraphStatement(&pos, &cell, &value, &state), 0);
    EXPECT_EQ(Error(), kErrNoFunction);
    // The rows count as covered even though nothing was drawn successfully.
    EXPECT_EQ(state.rowsCovered, 1);
}

} // namespace

}  // namespace program_statements_output_test
