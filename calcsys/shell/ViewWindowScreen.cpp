// The V-Window screen: the editor loop, row drawing, value editing and the
// V-Window memory popups.
#include "calcsys/shell/ViewWindowScreen.h"

#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/OverlaySupport.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>

namespace view_window_screen {
namespace {

// Lets the user edit the ten rows of a view window, load presets and use the window memories.
// ViewWindowScreen makes sure the needed items exist, then runs VWindowEditor again for as long as
// its flags ask for the other window. The editor draws from a working copy in EditorState and
// sends value keys to VWindowEditRow and control codes to EditorControl. Edits and presets are
// written to the item first and then read back into the copy; a recall fills the copy once its
// write has succeeded. One set of flags reports both changes and switch requests.
constexpr int kVisibleRows = 6;
constexpr int kFirstRowLine = 2;
constexpr int kDotRow = 4;
constexpr int kDotField = 3;
constexpr int kHalfDotField = 10;
constexpr int kNumberPopupKind = 4;
constexpr int kFirstMemory = 1;
constexpr int kLastMemory = 6;
constexpr int kStoreIn = 4;
constexpr int kRecallFrom = 5;
constexpr int kVWinMemory = 12;
constexpr int kBlankMessage = 13;
constexpr const char* kMemoryPrompt = "  V-Win[1~6]:    ";
constexpr int kDualScreenOff = 3;
constexpr unsigned kTheta = 0xCE;

// Field setter flags of the V-Window items: VWIN and VWINR.
constexpr int kMainWindow = 1;
constexpr int kRightWindow = 0;

// Codes of the screen's function keys.
enum : int {
    CODE_INIT = 1,
    CODE_TRIG = 2,
    CODE_STD = 3,
    CODE_STORE = 4,
    CODE_RECALL = 5,
    CODE_SWITCH = 6,
};

constexpr const char* kRowLabels[kVWindowRows] = {
    "Xmin  :", " max  :", " scale:", " dot  :", "Ymin  :", " max  :", " scale:", "T\xE6\x47min :", "  max :",
    "  ptch:",
};

// The screen's function-key bar, registered as menu 0 while the editor runs.
MenuRecord g_menu;

void BuildMenu(int kind)
{
    // The whole record is assigned anew, so a switch key left by an earlier left or right window
    // cannot linger. For the other kinds the sixth key stays empty.
    g_menu = MenuRecord{{
        {95, MENU_ACTION_CONTROL, CODE_INIT},
        {96, MENU_ACTION_CONTROL, CODE_TRIG},
        {97, MENU_ACTION_CONTROL, CODE_STD},
        {69, MENU_ACTION_CONTROL, CODE_STORE},
        {70, MENU_ACTION_CONTROL, CODE_RECALL},
        {0, 0, 0},
    }};
    if (kind == VWIN_KIND_LEFT)
        g_menu.items[5] = {752, MENU_ACTION_CONTROL, CODE_SWITCH};
    else if (kind == VWIN_KIND_RIGHT)
        g_menu.items[5] = {753, MENU_ACTION_CONTROL, CODE_SWITCH};
}

int Title(int kind)
{
    switch (kind) {
    case VWIN_KIND_LEFT: return 433;
    case VWIN_KIND_RIGHT: return 434;
    default: return 432;
    }
}

int ItemFlag(int kind)
{
    return kind == VWIN_KIND_RIGHT ? kRightWindow : kMainWindow;
}

int ReadWindow(int kind, ViewWindow* window)
{
    return kind == VWIN_KIND_RIGHT ? VWinRGet(window) : VWinGet(window);
}

const oneside_bcd& Field(const ViewWindow* window, int field)
{
    // Reads the record as an array of values, so ViewWindow must stay an unbroken run of
    // oneside_bcd in field order, up to field 10. The index is not checked here.
    return reinterpret_cast<const oneside_bcd*>(window)[field];
}

bool NeedsRightWindow(int kind)
{
    return kind == VWIN_KIND_LEFT || kind == VWIN_KIND_RIGHT || kind == VWIN_KIND_SHARED;
}

// Reads the window item, making it from the INIT preset when missing; false
// (after Memory ERROR) when it cannot be made.
bool EnsureWindow(int flag)
{
    ViewWindow window{};
    const int read = flag == kRightWindow ? VWinRGet(&window) : VWinGet(&window);
    // The preset is written only when the read fails, so an existing window keeps its values.
    if (read == 0 || VWinSetInit(flag) == 0)
        return true;
    ShowErrorBox(kErrMemory);
    return false;
}

void ApplyPreset(int code, int kind)
{
    const int flag = ItemFlag(kind);
    if (code == CODE_INIT)
        VWinSetInit(flag);
    else if (code == CODE_TRIG)
        VWinSetTrig(flag);
    else
        VWinSetStandard(flag);
}

// The letter the variable key types on a row: that of graph function number
// row's type.
unsigned VariableLetter(int row)
{
    switch (GetGraphFuncType(row)) {
    case GRAPH_TYPE_PARAM: return 'T';
    case GRAPH_TYPE_R: return kTheta;
    default: return 'X';
    }
}

struct EditorState {
    int kind;
    WrappingListView rows{1, kVWindowRows, kVisibleRows, 1, 1};
    // Each pass starts with the unchanged bit set, and changes clear it; the flags therefore
    // describe this pass alone.
    std::int32_t flags = VWIN_UNCHANGED;
    ViewWindow window{};

    void Edit(bool firstIsCharacter, int key)
    {
        const int field = VWindowRowField(rows.selected, kind, true);
        // After a stored value the cursor moves on, except on the last row: storing on row 9
        // selects row 10, while storing on row 10 stays there instead of calling Down again.
        if (VWindowEditRow(kind, firstIsCharacter, key, rows.top, rows.selected, &window, field,
                           VWindowRowLabel(rows.selected), &flags) == 0 &&
            rows.selected < kVWindowRows)
            rows.Down();
    }
};

// Acts on one control code; false when the editor ends.
bool EditorControl(EditorState& s, int code)
{
    switch (code) {
    case KEY_CTRL_RIGHT: s.Edit(false, code); return true;
    case KEY_CTRL_UP: s.rows.Up(); return true;
    case KEY_CTRL_DOWN: s.rows.Down(); return true;
    case KEY_CTRL_XTT: s.Edit(true, static_cast<int>(VariableLetter(s.rows.selected))); return true;
    case CODE_INIT:
    case CODE_TRIG:
    case CODE_STD:
        ApplyPreset(code, s.kind);
        // A preset changes only the item, so the copy has to be read again before the next
        // drawing.
        ReadWindow(s.kind, &s.window);
        s.flags &= ~VWIN_UNCHANGED;
        return true;
    // Storing passes the window as const and touches no item of the screen, so the unchanged bit
    // stays as it is.
    case CODE_STORE: VMemStorePopup(&s.window); return true;
    case CODE_RECALL:
        VMemRecallPopup(&s.window, s.kind);
        s.flags &= ~VWIN_UNCHANGED;
        return true;
    case CODE_SWITCH:
        // The left window asks only for a switch, the right one also names the left as target.
        // With nothing changed, the flags become 1 + 2 = 3 from the left and 1 + 2 + 4 = 7 from
        // the right.
        if (s.kind == VWIN_KIND_LEFT)
            s.flags |= VWIN_SWITCH;
        else if (s.kind == VWIN_KIND_RIGHT)
            s.flags |= VWIN_SWITCH | VWIN_SWITCH_LEFT;
        // Ends the editor for the left and right kinds, so that the caller can open the other
        // window; for other kinds the code does nothing.
        return s.kind != VWIN_KIND_LEFT && s.kind != VWIN_KIND_RIGHT;
    case KEY_CTRL_EXIT:
    case KEY_CTRL_EXE:
    case KEY_CTRL_QUIT: return false;
    default: return true;
    }
}

} // namespace
} // namespace view_window_screen

const char* VWindowRowLabel(int row)
{
    return row >= 1 && row <= kVWindowRows ? view_window_screen::kRowLabels[row - 1] : "";
}

int VWindowRowField(int row, int kind, bool editing)
{
    // Apart from the dot row, fields follow the rows from zero: row 5 is field 4 and row 10 is
    // field 9. Row 4 gives field 3 or field 10, by the tests below.
    if (row != view_window_screen::kDotRow)
        return row - 1;
    if ((IsCurrentFolder("@TABLE") || IsCurrentFolder("@RECUR")) && SetupGetByte(SETUP_DUAL_TABLE) == 0)
        return view_window_screen::kHalfDotField;
    const bool dualOn = SetupGetByte(SETUP_DUAL_SCREEN) != view_window_screen::kDualScreenOff;
    if (kind == VWIN_KIND_SHARED && dualOn)
        return view_window_screen::kHalfDotField;
    // Drawing a left or right window shows field 10 whatever the setup says. Editing uses it only
    // while the dual screen is on, and otherwise falls to field 3.
    if ((kind == VWIN_KIND_LEFT || kind == VWIN_KIND_RIGHT) && (!editing || dualOn))
        return view_window_screen::kHalfDotField;
    return view_window_screen::kDotField;
}

void VWindowDrawRows(int top, int selected, const ViewWindow* window, int kind)
{
    for (int i = 0; i < view_window_screen::kVisibleRows; ++i) {
        const int row = top + i;
        complex_bcd value{};
        value.re = view_window_screen::Field(window, VWindowRowField(row, kind, false));
        char number[48];
        FormatValueWide(&value, number);
        char text[64];
        std::strcpy(text, VWindowRowLabel(row));
        std::strcat(text, number);
        LocateText(1, view_window_screen::kFirstRowLine + i);
        PrintTextWidth(text, kTextColumns, row == selected);
    }
}

int VWindowEditRow(int kind, bool firstIsCharacter, int key, int top, int selected, ViewWindow* window,
                   int field, const char* label, std::int32_t* flags)
{
    // The working value is the one typed, so that a refused value is offered again.
    oneside_bcd value = view_window_screen::Field(window, field);
    const int line = selected - top + view_window_screen::kFirstRowLine;
    for (;;) {
        const int result = InputRealValueBlankMenu(firstIsCharacter, key, line, &value, label);
        if (result == kScreenQuit || result == kScreenExit)
            return result;
        if (result != INPUT_ACCEPTED)
            return kScreenNothing;
        // The input is copied first, so that the conversion reads one object and writes another.
        const oneside_bcd typed = value;
        FractionToDecimal(&typed, &value);
        const int error = kind == VWIN_KIND_RIGHT ? VWinRSetField(&value, field) : VWinSetField(&value, field);
        if (error == 0) {
            *flags &= ~VWIN_UNCHANGED;
            // Reading back the whole window, not just this field, also picks up any other value
            // the write may have altered.
            view_window_screen::ReadWindow(kind, window);
            return INPUT_ACCEPTED;
        }
        ShowErrorBox(error);
        // The next round starts as if RIGHT had opened the row. Reusing the first key would type
        // that character again instead of offering the refused value.
        firstIsCharacter = false;
        key = KEY_CTRL_RIGHT;
    }
}

void VMemStorePopup(const ViewWindow* window)
{
    const int n = AskNumberPopup(view_window_screen::kNumberPopupKind, view_window_screen::kStoreIn, view_window_screen::kVWinMemory, view_window_screen::kBlankMessage, view_window_screen::kMemoryPrompt, view_window_screen::kFirstMemory,
                                 view_window_screen::kLastMemory);
    // A number below 1 means that no memory was chosen, and nothing is stored.
    if (n >= view_window_screen::kFirstMemory)
        ShowErrorBox(VMemStore(n, window));
}

void VMemRecallPopup(ViewWindow* window, int kind)
{
    const int n = AskNumberPopup(view_window_screen::kNumberPopupKind, view_window_screen::kRecallFrom, view_window_screen::kVWinMemory, view_window_screen::kBlankMessage, view_window_screen::kMemoryPrompt,
                                 view_window_screen::kFirstMemory, view_window_screen::kLastMemory);
    ViewWindow recalled{};
    // The memory is read only after a number was chosen. A failed recall leaves both the item and
    // the working copy as they were.
    if (n < view_window_screen::kFirstMemory || VMemRecall(n, &recalled) != 0)
        return;
    int written = 0;
    if (kind == VWIN_KIND_RIGHT)
        written = VWinRSet(&recalled);
    else if (kind == VWIN_KIND_SINGLE || kind == VWIN_KIND_LEFT || kind == VWIN_KIND_SHARED)
        written = VWinSet(&recalled);
    else
        return;
    // The copy follows only a successful write, so the screen never shows recalled values that the
    // item did not take.
    if (written != 0)
        ShowErrorBox(kErrMemory);
    else
        *window = recalled;
}

int VWindowEditor(int kind)
{
    // The menu must be built for this kind before it is registered, because its sixth key depends
    // on the window.
    view_window_screen::BuildMenu(kind);
    const OverlayMenu menu = OpenOverlayMenu(0, &view_window_screen::g_menu);
    char title[kMessageBufferBytes] = "";
    GetMessage(view_window_screen::Title(kind), title);
    LocateText(1, 1);
    PrintTextWidth(title, kTextColumns);

    view_window_screen::EditorState s;
    s.kind = kind;
    view_window_screen::ReadWindow(kind, &s.window);
    for (;;) {
        VWindowDrawRows(s.rows.top, s.rows.selected, &s.window, kind);
        DrawMenuBar();
        std::int32_t code = 0;
        // A result of 1 marks a character: value keys start an edit with that character, others
        // are ignored. Anything else is a control code for EditorControl.
        if (GetKey(&code) == 1) {
            if (IsValueEntryKey(static_cast<unsigned>(code)))
                s.Edit(true, code);
            continue;
        }
        if (!view_window_screen::EditorControl(s, code))
            break;
    }
    CloseOverlayMenu(menu);
    return s.flags;
}

int ViewWindowScreen(int kind)
{
    const std::uint16_t mask = GetKeyMenuMask();
    SetKeyMenuMask(KEY_MASK_OVERLAY);
    SavedTextCursor cursor;
    SaveCursor(&cursor);
    CursorOff();
    int result = 1;
    // The right window is checked first, and only for kinds that need it; the main window is
    // required for every kind. If either cannot be made, no editor opens and the result is 0.
    if ((!view_window_screen::NeedsRightWindow(kind) || view_window_screen::EnsureWindow(view_window_screen::kRightWindow)) && view_window_screen::EnsureWindow(view_window_screen::kMainWindow)) {
        int flags = VWindowEditor(kind);
        for (;;) {
            // The result gathers over all passes: once a pass has changed something it stays 0,
            // even if the other window is then left unchanged.
            if ((flags & VWIN_UNCHANGED) == 0) {
                GraphResetState();
                result = 0;
            }
            if ((flags & VWIN_SWITCH) == 0)
                break;
            // Flags 3 open the right window and flags 7 the left one, so the user can go back and
            // forth until a pass ends without the switch bit.
            flags = VWindowEditor((flags & VWIN_SWITCH_LEFT) != 0 ? VWIN_KIND_LEFT : VWIN_KIND_RIGHT);
        }
    } else {
        result = 0;
    }
    RestoreCursor(&cursor);
    ClearKeyMenuMask();
    SetKeyMenuMask(mask);
    return result;
}
