// The error box.
#include "calcsys/shell/ErrorBox.h"

#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/TextGrid.h"

#include <cstdint>
#include <cstdio>

namespace {

// Shows an error in a popup, waits for the closing key and remembers the last number and how many
// boxes were shown. ShowErrorBox picks the frame size, has one of two printers fill in the text,
// and puts the closing message on the line that printer returns. The record stays until
// ErrorBoxResetRecord clears it.
int g_lastError;
int g_count;

constexpr int kFrameSize = 4;
constexpr int kLargeFrameSize = 5;
constexpr int kFirstTextLine = 2;
constexpr int kClosingLine = 5;
constexpr int kMessagePressExit = 1;
constexpr int kUndefinedColumn = 3;

// Message ids of each error's lines, for errors 1 to 46 (0: no fourth line).
constexpr std::uint16_t kErrorLines[kErrLastNumber][4] = {
    {55, 56, 57, 0}, // 1
    {78, 79, 80, 0}, // 2
    {81, 82, 83, 0}, // 3
    {75, 76, 77, 0}, // 4
    {84, 85, 86, 0}, // 5
    {87, 88, 89, 0}, // 6
    {90, 91, 92, 0}, // 7
    {93, 94, 95, 0}, // 8
    {96, 97, 98, 0}, // 9
    {99, 100, 101, 0}, // 10
    {102, 103, 104, 0}, // 11
    {105, 106, 107, 0}, // 12
    {108, 109, 110, 0}, // 13
    {111, 112, 113, 0}, // 14
    {114, 115, 116, 0}, // 15
    {117, 118, 119, 0}, // 16
    {120, 121, 122, 0}, // 17
    {123, 124, 125, 0}, // 18
    {126, 127, 128, 0}, // 19
    {129, 130, 131, 0}, // 20
    {132, 133, 134, 0}, // 21
    {135, 136, 137, 0}, // 22
    {72, 73, 74, 0}, // 23
    {138, 139, 140, 0}, // 24
    {141, 142, 143, 0}, // 25
    {144, 145, 146, 0}, // 26
    {147, 148, 149, 150}, // 27
    {151, 152, 153, 0}, // 28
    {69, 70, 71, 0}, // 29
    {66, 67, 68, 0}, // 30
    {78, 79, 80, 0}, // 31
    {78, 79, 80, 0}, // 32
    {151, 152, 153, 0}, // 33
    {697, 698, 699, 0}, // 34
    {601, 602, 603, 0}, // 35
    {725, 726, 727, 0}, // 36
    {481, 482, 483, 0}, // 37
    {459, 460, 461, 0}, // 38
    {424, 425, 426, 0}, // 39
    {654, 655, 656, 0}, // 40
    {706, 707, 708, 0}, // 41
    {703, 704, 705, 0}, // 42
    {478, 479, 480, 0}, // 43
    {716, 717, 718, 0}, // 44
    {719, 720, 721, 0}, // 45
    {666, 667, 668, 0}, // 46
};

// The lines of a numbered error; the line below them closes the box.
int PrintNamedError(int error)
{
    int line = kFirstTextLine;
    // The table starts at error 1, hence the subtraction; the caller has to make sure that the
    // number has a row. A zero id takes up no line.
    for (std::uint16_t id : kErrorLines[error - 1]) {
        if (id != 0)
            PrintMessageAt(1, line++, id);
    }
    return line < kClosingLine ? kClosingLine : line;
}

// An error without a text: fixed English lines and the number, which may be
// any 32-bit value.
int PrintUndefinedError(int error)
{
    // The longest number, -2147483648, gives 21 characters and a terminator, which fits.
    char number[32];
    std::snprintf(number, sizeof number, "Error No[%d]", error);
    PrintTextAt(kUndefinedColumn, kFirstTextLine, "Undefinition    ");
    PrintTextAt(kUndefinedColumn, kFirstTextLine + 1, "         Error  ");
    PrintTextAt(kUndefinedColumn, kFirstTextLine + 2, number);
    return kClosingLine;
}

} // namespace

int ShowErrorBox(int error)
{
    // Zero means no error: no box opens and the record stays as it was.
    if (error == 0)
        return 0;
    // Recorded before the wait for a key, so the number and count are already up to date while the
    // box is open.
    g_lastError = error;
    ++g_count;
    SavedTextCursor cursor;
    // The one error with four lines has a larger frame.
    BeginKeyPopup(error == kErrCantSolve ? kLargeFrameSize : kFrameSize, &cursor);
    // Only numbers in this range may index the message table; all others, negative ones included,
    // get the fixed text with the number.
    const bool named = error >= kErrBreak && error <= kErrTooManyData;
    const int closingLine = named ? PrintNamedError(error) : PrintUndefinedError(error);
    PrintMessageAt(1, closingLine, kMessagePressExit);
    WaitPopupClosingKey();
    // Takes the cursor that BeginKeyPopup was given to fill, so the two calls must stay paired
    // around the wait.
    EndKeyPopup(cursor);
    return 0;
}

int ErrorBoxLastError()
{
    return g_lastError;
}

int ErrorBoxCount()
{
    return g_count;
}

void ErrorBoxResetRecord()
{
    g_lastError = 0;
    g_count = 0;
}
