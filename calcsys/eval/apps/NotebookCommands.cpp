// The notebook's popups on the notebook document: strip kinds, sizes,
// optimisation and the storage-space warning.
#include "calcsys/eval/apps/NotebookCommands.h"

#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/eval/apps/DocScreen.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageOptimize.h"
#include "calcsys/documents/WorkVarImage.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/StoragePopups.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/TextGrid.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace notebook_commands {
namespace {

constexpr int kKindPopup = 3;
constexpr int kKindFrame = 5;
constexpr int kKindRows = 5;
constexpr int kKindFirstLine = 2;
// Cells of a kind's title: its two skip characters and the name after them.
constexpr int kKindTitleCells = 18;
constexpr int kKindMarkColumn = 19;
// The marks and the plain blank are strings for PrintText, so drawing or erasing a mark is the
// same call with another text.
constexpr char kMarkAbove[] = "\xE6\x92";
constexpr char kMarkBelow[] = "\xE6\x93";

constexpr int kSizesPopup = 5;
constexpr int kSizesColumn = 3;
constexpr int kSizesNumberColumns = 11;
constexpr int kMessagePressExit = 1;

// The limit itself still counts as room: 65536 free bytes pass without a warning, 65535 do not.
constexpr std::uint32_t kRoomForEdits = 65536;
constexpr int kFullPopup = 6;
constexpr int kMessageNearlyFull = 464;
constexpr int kMessageOpenAnyway = 536;
constexpr int kOpenAnywayLines = 7;
constexpr int kIconOpen = 10;
constexpr int kIconStop = 41;
constexpr int kGroupComplete = 370;

constexpr int kOptimizeNoDevice = -23;
constexpr int kOptimizeProtected = -14;
constexpr int kOptimizeNotStorage = -5;

// One buffer for the whole notebook. It starts zeroed, so the path is empty until something is
// written through NotebookDocumentPath, and writers through that pointer change what the sizes,
// optimise and space checks below work on.
std::uint16_t g_path[kNotebookPathChars];

// The two-byte character and its cell count: a title message is cut after
// whole characters, never inside a two-byte one.
std::size_t CharBytes(const char* text)
{
    // Plain char may be signed, so the byte is made unsigned first; otherwise a lead such as E5
    // would be negative and match none of the values.
    const auto lead = static_cast<unsigned char>(text[0]);
    const bool twoByte = lead == 0x7F || lead == 0xE5 || lead == 0xE6 || lead == 0xE7 || lead == 0xF7 || lead == 0xF9;
    // A lead byte standing right before the terminator counts as one byte, so the caller's step
    // cannot pass over the end of the text.
    return twoByte && text[1] != '\0' ? 2 : 1;
}

// The kind's title message cut to 18 cells and padded to 18 with blanks.
std::string KindTitle(const StripKindEntry& kind)
{
    char message[kMessageBufferBytes] = {};
    GetMessage(static_cast<int>(kind.titleMessage), message);
    std::string title;
    int cells = 0;
    // The limit counts characters, not bytes. A title of 3 two-byte and 4 one-byte characters
    // takes 10 bytes but 7 cells, and is then padded with 11 blanks.
    for (const char* p = message; *p != '\0' && cells < kKindTitleCells; ++cells) {
        const std::size_t n = CharBytes(p);
        title.append(p, n);
        p += n;
    }
    title.append(static_cast<std::size_t>(kKindTitleCells - cells), ' ');
    return title;
}

// Draws the rows from top on, at most five, with the selected one reversed. With 12 kinds and top
// 3 it shows rows 3 to 7 and both marks, as 3 > 0 and 3 + 5 < 12. The fixed title width makes each
// redraw cover the former title completely.
void DrawKinds(int top, int selected, int count)
{
    for (int n = 0; n < kKindRows && top + n < count; ++n) {
        StripKindEntry kind{};
        StripKindGetRow(top + n, &kind);
        LocateText(1, kKindFirstLine + n);
        PrintText(KindTitle(kind).c_str(), top + n == selected);
    }
    LocateText(kKindMarkColumn, kKindFirstLine);
    // A blank goes out where no mark is due, so that the mark of the previous draw disappears once
    // the list reaches that end.
    PrintText(top > 0 ? kMarkAbove : " ");
    LocateText(kKindMarkColumn, kKindFirstLine + kKindRows - 1);
    PrintText(top + kKindRows < count ? kMarkBelow : " ");
}

// What a popup that asks over the screen takes over: the input and insert
// modes and the text cursor, put back on leaving.
class ModesKept {
public:
    // Copying is barred because each copy would put the modes and cursor back again when it is
    // destroyed.
    ModesKept(const ModesKept&) = delete;
    ModesKept& operator=(const ModesKept&) = delete;
    ModesKept() : inputMode_(GetInputMode()), insertMode_(GetInsertMode()) { SaveCursor(&cursor_); }
    ~ModesKept()
    {
        SetInputMode(inputMode_);
        SetInsertMode(insertMode_);
        RestoreCursor(&cursor_);
    }

private:
    int inputMode_;
    int insertMode_;
    SavedTextCursor cursor_{};
};

// Returns on EXIT or QUIT only. Input for which GetKey gives a nonzero result is dropped, and so
// are all other control keys.
void WaitExitOrQuit()
{
    for (;;) {
        std::int32_t key = 0;
        if (GetKey(&key) == 0 && (key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT))
            return;
    }
}

// "      123 Bytes": the number right-aligned in its field.
void PrintBytesLine(int line, std::uint32_t bytes)
{
    char number[16];
    // The width is 11, so 123 gets eight blanks before it. The largest 32-bit value has ten
    // digits, so the field never grows and the 16-byte buffer holds it with its terminator.
    std::snprintf(number, sizeof number, "%*u", kSizesNumberColumns, static_cast<unsigned>(bytes));
    LocateText(kSizesColumn, line);
    PrintText((std::string(number) + " Bytes").c_str());
}

void PrintSizeLine(int line, const char* text)
{
    LocateText(kSizesColumn, line);
    PrintText(text);
}

bool IsCardPath(const std::uint16_t* path)
{
    // Without the escapes this is \\crd0\, seven characters. The comparison is exact, including
    // case, and a shorter path fails at its own terminator, so nothing behind it is read.
    static const char kCard[] = "\\\\crd0\\";
    for (int n = 0; kCard[n] != '\0'; ++n) {
        if (path[n] != static_cast<unsigned char>(kCard[n]))
            return false;
    }
    return true;
}

// The full-screen question before a file is opened on a nearly full device.
int AskOpenAnyway()
{
    ClearVram();
    for (int n = 0; n < kOpenAnywayLines; ++n)
        PrintMessageAt(1, n + 1, kMessageOpenAnyway + n);
    // A label is drawn only when its icon was found. Positions 0 and 5 belong to F1 and F6, the
    // two function keys the loop below answers.
    const std::uint8_t* icon = nullptr;
    if (GetFKeyIcon(kIconOpen, &icon) == 1)
        DrawFKeyLabel(0, icon);
    if (GetFKeyIcon(kIconStop, &icon) == 1)
        DrawFKeyLabel(5, icon);
    for (;;) {
        std::int32_t key = 0;
        if (GetKey(&key) != 0)
            continue;
        // The keys are translated into the two results that NotebookSpaceWarning hands on: F1
        // becomes EXE, while F6, EXIT and QUIT become EXIT. The EXE key itself is not an answer
        // here, and the loop goes on waiting.
        if (key == KEY_CTRL_F1)
            return KEY_CTRL_EXE;
        if (key == KEY_CTRL_EXIT || key == KEY_CTRL_F6 || key == KEY_CTRL_QUIT)
            return KEY_CTRL_EXIT;
    }
}

// The popup after a save that leaves the device nearly full.
void WarnAfterSave()
{
    PopupOpen(kFullPopup);
    DrawPopupFrame(kFullPopup);
    for (int n = 0; n < 4; ++n)
        PrintMessageAt(1, n + 2, kMessageNearlyFull + n);
    PrintMessageAt(1, 6, kMessagePressExit);
    WaitExitOrQuit();
    PopupClose(kFullPopup);
}

} // namespace
} // namespace notebook_commands

std::uint16_t* NotebookDocumentPath()
{
    return notebook_commands::g_path;
}

std::uint8_t* NotebookChildVarImage()
{
    // Allocated on the first call and kept until the program ends. Later calls return the same
    // address, so the contents survive between them and callers must not free it.
    static std::vector<std::uint8_t> image(NotebookChildVarImageBytes());
    return image.data();
}

std::uint32_t NotebookChildVarImageBytes()
{
    return WorkVarImageMaxSize(WORKVAR_APPLICATION);
}

int SelectStripKind(StripKindEntry* row)
{
    using namespace notebook_commands;
    // Declared before the popup opens, so its destructor runs at the return, after PopupClose, and
    // the caller's modes and cursor come back last.
    const ModesKept modes;
    SetInputMode(0);
    PopupOpen(kKindPopup);
    DrawPopupFrame(kKindFrame);
    const int count = StripKindCount();
    int top = 0;
    int selected = 0;
    int chosen = -1;
    while (chosen < 0) {
        DrawKinds(top, selected, count);
        std::int32_t key = 0;
        if (GetKey(&key) != 0)
            continue;
        switch (key) {
        case KEY_CTRL_UP:
            // Wrapping up from row 0 puts the last row at the bottom of the window: with 12 kinds,
            // selected becomes 11 and top 7, showing rows 7 to 11.
            if (selected == 0) {
                selected = count - 1;
                top = count - kKindRows;
            } else {
                --selected;
                // The window moves only when the selection leaves it, and then by just enough to
                // show it again.
                if (selected < top)
                    top = selected;
            }
            break;
        case KEY_CTRL_DOWN:
            if (selected == count - 1) {
                selected = 0;
                top = 0;
            } else {
                ++selected;
                // With top 0 and the selection going from 4 to 5, top becomes 1, so the new row
                // stands on the fifth line.
                if (selected >= top + kKindRows)
                    top = selected - kKindRows + 1;
            }
            break;
        case KEY_CTRL_EXE:
            // The only write to the caller's row, which is why leaving by EXIT or QUIT keeps it
            // untouched.
            StripKindGetRow(selected, row);
            chosen = 1;
            break;
        case KEY_CTRL_EXIT:
        // Zero ends the loop too, as it runs only while chosen is negative.
        case KEY_CTRL_QUIT: chosen = 0; break;
        default: break;
        }
    }
    PopupClose(kKindPopup);
    return chosen;
}

void NotebookShowSizes(int command)
{
    using namespace notebook_commands;
    if (command != DOC_CMD_FILE_SIZES && command != DOC_CMD_STRIP_SIZES)
        return;
    std::uint32_t packed = 0;
    std::uint32_t freeBytes = 0;
    if (command == DOC_CMD_FILE_SIZES) {
        // Packing comes before the popup opens. A negative result is shown as 0 bytes; cast
        // straight to unsigned it would appear as a huge size.
        const int size = NotebookPackToFile(g_path);
        packed = size > 0 ? static_cast<std::uint32_t>(size) : 0;
        std::uint32_t total = 0;
        std::uint32_t used = 0;
        // Only the free size is shown; the other two results are just needed for the call.
        McsMemoryInfo(&total, &used, &freeBytes);
    }
    const std::uint32_t stripBytes = command == DOC_CMD_STRIP_SIZES ? LineDocLineSize(LineDocState.CurrentLine()) + 4 : 0;
    PopupOpen(kSizesPopup);
    DrawPopupFrame(kSizesPopup);
    if (command == DOC_CMD_FILE_SIZES) {
        PrintSizeLine(2, "Total Data Size");
        PrintBytesLine(3, packed);
        PrintSizeLine(4, "Free Bytes");
        PrintBytesLine(5, freeBytes);
    } else {
        PrintSizeLine(2, "Strip Data Size");
        PrintBytesLine(3, stripBytes);
    }
    PrintMessageAt(1, 6, kMessagePressExit);
    WaitExitOrQuit();
    PopupClose(kSizesPopup);
}

void NotebookOptimize()
{
    using namespace notebook_commands;
    if (BatteryLowCheck(0) != 0)
        return;
    int code = 0;
    // The path selects the optimiser: storage memory is tried first, then the card. A path on
    // neither, an empty one included, returns before any result is reported.
    if (FsIsStoragePath(g_path) == 1)
        code = FsOptimizeKeepOpen();
    else if (IsCardPath(g_path))
        code = FsOptimizeDevice(g_path);
    else
        return;
    // Three codes have their own text through FsErrorToBox, 0 reports completion, and every other
    // code is shown as a memory error.
    if (code == kOptimizeNoDevice || code == kOptimizeProtected || code == kOptimizeNotStorage)
        FsErrorToBox(code);
    else if (code == 0)
        ShowMessageGroup(kGroupComplete);
    else
        ShowErrorBox(kErrMemory);
}

int NotebookSpaceWarning(int afterSave)
{
    using namespace notebook_commands;
    std::uint32_t freeBytes = 0;
    // When the free size cannot be read, the answer is to stop, so no file is opened on an unknown
    // amount of room.
    if (FsFreeSize(g_path, &freeBytes) != 0) {
        ShowErrorBox(kErrMemory);
        return KEY_CTRL_EXIT;
    }
    if (freeBytes >= kRoomForEdits)
        return KEY_CTRL_EXE;
    // After a save there is nothing left to decide, so the popup only informs and the result is
    // EXIT whichever key closed it. NotebookSaveFile ignores that result.
    if (afterSave != 0) {
        WarnAfterSave();
        return KEY_CTRL_EXIT;
    }
    return AskOpenAnyway();
}
