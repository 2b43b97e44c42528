// The error box: its lines, its frame, its closing keys and what it leaves behind.
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace error_box_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// A copy of the whole screen, not a view of it. Tests take one before a box is shown and compare
// it with the screen afterwards, so it must not change when the box draws.
Bytes Screen()
{
    return Bytes(Vram, Vram + kVramSize);
}

// Every line full of letters, so that what the box covers shows.
void LetterScreen()
{
    for (int line = 1; line <= 8; ++line)
        PrintAtFull(0, (line - 1) * 8, "ABCDEFGHIJKLMNOPQRSTU", 0);
}

// Columns 3 to 19 of a line: the box's inside.
std::string Inside(int line)
{
    // Padded to the full 21 columns first: substr would throw on a line shorter than two
    // characters, and a short line would give fewer than 17 characters to compare.
    std::string text = ReadTextLine(line);
    text.resize(21, ' ');
    return text.substr(2, 17);
}

std::string Line17(const std::string& text)
{
    // Fills up to 17 characters, the width that Inside returns. A longer text would be cut.
    std::string padded = text;
    padded.resize(17, ' ');
    return padded;
}

// The lowest row of the frame's left edge (x = 9).
int FrameBottom()
{
    // The scan goes through every row and keeps the last lit one; an empty column gives -1.
    // Anything else drawn at x = 9 below the frame would be taken for it, so the screen has to be
    // cleared before the box is shown.
    int bottom = -1;
    for (int y = 0; y < kVramHeight; ++y) {
        if (GetPixel(9, y) != 0)
            bottom = y;
    }
    return bottom;
}

// Shows the box in a rig session in one of two ways. With no keys the session ends while the box
// is up, so its lines and frame can be read from the screen; the box has then not done its closing
// work. With a closing key it returns, and the test checks what it put back.
class ErrorBoxTest : public ::testing::Test {
protected:
    // Shows the box with no key to close it: the session ends while the box
    // is on the screen.
    ShellRig::Run ShowWithoutKeys(int error)
    {
        return rig.RunScreen([error] { return ShowErrorBox(error); }, KeyScript());
    }

    ShellRig rig;
};

const std::string kPressExit = "   Press:[EXIT]  ";
const std::string kBlank(17, ' ');

TEST_F(ErrorBoxTest, LinesFrameAndClosingLineByNumber)
{
    const struct {
        int error;
        std::vector<std::string> lines; // from line 2 to the closing line
        int frameBottom;
    } cases[] = {
        {1, {kBlank, "      Break      ", kBlank, kPressExit}, 43},
        {2, {kBlank, " Syntax ERROR    ", kBlank, kPressExit}, 43},
        {27, {"Can't Solve!     ", "Adjust initial   ", " value or bounds.", "Then try again.  ", kPressExit}, 51},
        {46, {kBlank, "  Too Many Data  ", kBlank, kPressExit}, 43},
        {47, {Line17("Undefinition"), Line17("         Error"), Line17("Error No[47]"), kPressExit},
         43},
        {-3, {Line17("Undefinition"), Line17("         Error"), Line17("Error No[-3]"), kPressExit},
         43},
        {851, {Line17("Undefinition"), Line17("         Error"), Line17("Error No[851]"), kPressExit},
         43},
        // The longest number: the line runs past the frame and is cut at column 21.
        {INT32_MIN, {Line17("Undefinition"), Line17("         Error"), "Error No[-2147483", kPressExit}, 43},
    };
    for (const auto& c : cases) {
        ClearVram();
        const ShellRig::Run run = ShowWithoutKeys(c.error);
        EXPECT_FALSE(run.returned) << c.error << ": the box waits for a closing key";
        std::vector<std::string> lines;
        for (int line = 2; line < 2 + static_cast<int>(c.lines.size()); ++line)
            lines.push_back(Inside(line));
        EXPECT_EQ(lines, c.lines) << c.error;
        EXPECT_EQ(FrameBottom(), c.frameBottom) << c.error;
        EXPECT_EQ(ErrorBoxLastError(), c.error);
        // The session ended before the box could close, so the test clears the block itself and
        // the next case starts without it.
        ClearFKeyBlock();
    }
    // The larger box over a full screen.
    LetterScreen();
    // Letters on every line make the covered area visible in the picture: wherever the box does
    // not reach, they must still be there.
    ShowWithoutKeys(27);
    EXPECT_TRUE(MatchesGolden("error_box_27"));
}

// Each name of the shared error numbers shows the box text it is named
// after (lines 2 and 3 of the box).
TEST_F(ErrorBoxTest, EachErrorNameShowsItsOwnText)
{
    // The rows stand in numerical order from 1 to 46, which the counter below depends on. Some
    // texts occur more than once: errors 2, 31 and 32 all show the Syntax text, and 28 and 33 the
    // Range text. For these the text alone could not tell a swapped name, but the number check
    // does.
    const struct {
        int error;
        std::string line2;
        std::string line3;
    } cases[] = {
        {kErrBreak, kBlank, "      Break      "},
        {kErrSyntax, kBlank, " Syntax ERROR    "},
        {kErrMath, kBlank, " Ma ERROR        "},
        {kErrMemory, kBlank, " Memory ERROR    "},
        {kErrGo, kBlank, " Go ERROR        "},
        {kErrNesting, kBlank, " Nesting ERROR   "},
        {kErrStack, kBlank, " Stack ERROR     "},
        {kErrArgument, kBlank, " Argument ERROR  "},
        {kErrDimension, kBlank, " Dimension ERROR "},
        {kErrCom, kBlank, " Com ERROR       "},
        {kErrTransmit, kBlank, " Transmit ERROR  "},
        {kErrReceive, kBlank, " Receive ERROR   "},
        {kErrMemoryFull, kBlank, " Memory Full     "},
        {kErrUndefined, kBlank, " Undefined       "},
        {kErrOverflow, kBlank, " Overflow ERROR  "},
        {kErrDomain, kBlank, " Domain ERROR    "},
        {kErrNonReal, kBlank, " Non-Real ERROR  "},
        {kErrNoSolution, kBlank, " No Solution     "},
        {kErrMismatch, kBlank, " Mismatch        "},
        {kErrNoVariable, kBlank, " No Variable     "},
        {kErrNotFound, kBlank, " Not Found       "},
        {kErrApplication, kBlank, "Application ERROR"},
        {kErrSystem, kBlank, " System ERROR    "},
        {kErrAlreadyExists, kBlank, " Already Exists  "},
        {kErrComplexInList, " Complex Number  ", "         In List "},
        {kErrComplexInMatrix, " Complex Number  ", "       In Matrix "},
        {kErrCantSolve, "Can't Solve!     ", "Adjust initial   "},
        {kErrRange, kBlank, " Range ERROR     "},
        {kErrTimeOut, kBlank, " Time Out        "},
        {kErrCondition, kBlank, " Condition ERROR "},
        {kErrTextInFormula, kBlank, " Syntax ERROR    "},
        {kErrTextCell, kBlank, " Syntax ERROR    "},
        {kErrSheetRange, kBlank, " Range ERROR     "},
        {kErrCircular, kBlank, " Circular ERROR  "},
        {kErrNoRealRoots, kBlank, "No Real Roots    "},
        {kErrVersion, kBlank, " Version ERROR   "},
        {kErrCard, kBlank, " Card ERROR      "},
        {kErrCardProtected, kBlank, "Card is protected"},
        {kErrInvalidCard, kBlank, "  Invalid Card   "},
        {kErrNoCard, kBlank, "     No Card     "},
        {kErrCardFull, kBlank, "SD Card Full     "},
        {kErrStorageFull, "Storage Memory   ", "            Full "},
        {kErrData, kBlank, " Data ERROR      "},
        {kErrInvalidName, "Invalid file name", "or folder name.  "},
        {kErrDataProtected, kBlank, "Data is protected"},
        {kErrTooManyData, kBlank, "  Too Many Data  "},
    };
    int expectedNumber = 1;
    for (const auto& c : cases) {
        // The counter advances once per row even when the check fails, so one wrong name does not
        // make all the later ones fail too.
        EXPECT_EQ(c.error, expectedNumber++) << "the names run 1 to 46 in order";
        ClearVram();
        ShowWithoutKeys(c.error);
        EXPECT_EQ(Inside(2), c.line2) << c.error;
        EXPECT_EQ(Inside(3), c.line3) << c.error;
        ClearFKeyBlock();
    }
    // Ties the table to the last number: a name added at the end needs a row here as well.
    EXPECT_EQ(kErrLastNumber, 46u);
}

TEST_F(ErrorBoxTest, ZeroShowsNothing)
{
    LetterScreen();
    const Bytes before = Screen();
    // Error 0 means no error. The call returns without waiting for a key, which is why it finishes
    // although the script is empty.
    const ShellRig::Run run = ShowWithoutKeys(0);
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(Screen(), before);
    // An absolute count, so the test relies on the record being at zero when it starts.
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(ErrorBoxTest, OnlyTheClosingKeysCloseIt)
{
    for (const char* closing : {"EXIT", "AC", "LEFT", "RIGHT", "SHIFT EXIT"}) {
        // The other keys come before the closing one. If one of them closed the box, the keys
        // after it would be left over, so keysLeft being 0 shows that the last key did it. LEFT
        // and RIGHT close the box, but UP and DOWN do not.
        const ShellRig::Run run = rig.RunScreen([] { return ShowErrorBox(4); },
                                                KeyScript().Keys("EXE 1 F1 F6 UP DOWN").Char('A').Keys(closing));
        EXPECT_TRUE(run.returned) << closing;
        EXPECT_EQ(run.value, 0);
        EXPECT_EQ(run.keysLeft, 0) << closing;
    }
    // The same keys with DEL and MENU added and no closing key: the box is still waiting when the
    // script runs out.
    const ShellRig::Run open =
        rig.RunScreen([] { return ShowErrorBox(4); }, KeyScript().Keys("EXE 1 F1 F6 UP DOWN DEL MENU").Char('A'));
    EXPECT_FALSE(open.returned);
}

TEST_F(ErrorBoxTest, TheScreenAndTheCursorComeBack)
{
    // Run with the cursor shown and hidden, since a box that always switched it on or off when
    // closing would pass one of the two cases.
    for (bool shown : {true, false}) {
        ClearVram();
        LetterScreen();
        SetInputMode(0);
        LocateText(5, 3);
        if (shown)
            ShowInputModeCursor();
        else
            CursorOff();
        // Both copies are taken after the cursor has been placed and switched, so they hold the
        // state that the box itself finds.
        const Bytes screen = Screen();
        const TextCursorState cursor = TextCursor;
        // Error 27 has the larger box, which covers more of the screen to put back. EXE comes
        // first and is ignored, so the box goes through a key read before EXIT closes it.
        const ShellRig::Run run = rig.RunScreen([] { return ShowErrorBox(27); }, KeyScript().Keys("EXE EXIT"));
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(Screen(), screen) << shown;
        EXPECT_EQ(TextCursor.column, cursor.column);
        EXPECT_EQ(TextCursor.line, cursor.line);
        EXPECT_EQ(TextCursor.visible, cursor.visible) << shown;
        EXPECT_EQ(TextCursor.shape, cursor.shape);
        EXPECT_EQ(GetFKeyBlock(), 0);
    }
}

TEST_F(ErrorBoxTest, OutsideASessionItReturnsAtOnce)
{
    LetterScreen();
    LocateText(2, 7);
    const Bytes screen = Screen();
    // With no session there are no keys to wait for, so the call returns 0 straight away. The
    // error is still recorded and counted, and the screen, cursor and block are as they were.
    EXPECT_EQ(ShowErrorBox(851), 0);
    EXPECT_EQ(Screen(), screen);
    EXPECT_EQ(ErrorBoxLastError(), 851);
    EXPECT_EQ(ErrorBoxCount(), 1);
    EXPECT_EQ(TextCursor.column, 1);
    EXPECT_EQ(TextCursor.line, 6);
    EXPECT_EQ(GetFKeyBlock(), 0);
}

TEST_F(ErrorBoxTest, KeepingSlot7)
{
    // A fill value that the letter screen does not consist of, so any copy of the screen into the
    // slot would show.
    std::memset(GetScreenSlot(7), 0x5A, kVramSize);
    LetterScreen();
    // The argument is the error number, 8; the slot that is kept is 7.
    ErrorBoxKeepSlot(8);
    EXPECT_EQ(ErrorBoxLastError(), 8);
    EXPECT_EQ(Bytes(GetScreenSlot(7), GetScreenSlot(7) + kVramSize), Bytes(kVramSize, 0x5A));
    // Without keeping, the box leaves the screen it covered in slot 7.
    ShowErrorBox(8);
    // The box has already put the screen back here, so the current screen equals the one it
    // covered and can stand for it in the comparison.
    EXPECT_EQ(Bytes(GetScreenSlot(7), GetScreenSlot(7) + kVramSize), Screen());
}

} // namespace

}  // namespace error_box_test
