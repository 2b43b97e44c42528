// GetKey and the keyboard modes.
#include "calcsys/shell/GetKey.h"

#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/CatalogPopup.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/KeyTables.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/testmode/TestMode.h"

std::uint16_t KeyMenuMask;

namespace {

constexpr int kSetupInputMode = 20;
constexpr int kSetupInsertMode = 21;
// Events outside these rows and columns are not keys at all.
constexpr int kLowestEventPosition = kControlEvent;
constexpr int kSmallLetterOffset = 0x20;
constexpr int kNoCursor = -1;
// Menu ids that GetKey tidies by mode.
constexpr int kLastShiftMenuId = 212;
constexpr int kLastClipMenuId = 236;
constexpr int kClipSelectionMenuId = 235;
constexpr int kLastAlphaMenuId = 239;

// A code read from the keyboard and what kind it is.
struct KeyRead {
    int code;
    bool character;
};

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool IsAlphaMode(int mode)
{
    return mode == INPUT_MODE_ALPHA || mode == INPUT_MODE_SMALL || mode == INPUT_MODE_ALPHA_LOCK ||
           mode == INPUT_MODE_SMALL_LOCK;
}

bool IsListedMode(int mode)
{
    return mode == INPUT_MODE_NORMAL || mode == INPUT_MODE_SHIFT || mode == INPUT_MODE_CLIP || IsAlphaMode(mode);
}

bool CursorShown()
{
    return GetCursorKind() != kNoCursor;
}

bool Masked(std::uint16_t bits)
{
    return (KeyMenuMask & bits) != 0;
}

int TableEntry(int table, int key)
{
    return InRange(key, 0, kKeyIndexCount - 1) ? KeyMapTables[table][key] : 0;
}

// Waits for an event that is a key. Events off the matrix's rows and
// columns, matrix positions below 1 and positions where no key sits are
// skipped; a character or control event hands out its code as it is.
KeyRead ReadKeyEvent()
{
    for (;;) {
        int column = 0;
        int row = 0;
        std::uint16_t code = 0;
        WaitKeyEvent(&column, &row, 0, 0, 0, &code);
        if (!InRange(row, kLowestEventPosition, kKeyMatrixRows) ||
            !InRange(column, kLowestEventPosition, kKeyMatrixColumns))
            continue;
        if (row < 0 || column < 0)
            return {code, row == kCharacterEvent};
        const int key = KeyIndexAt(row, column);
        if (key == kNoKey)
            continue;
        if (const int character = KeyChar(key); character != 0)
            return {character, true};
        return {KeyControl(key), false};
    }
}

// The mode after a key that is not one of the mode keys. One-shot modes end;
// clip selection survives only its own cursor keys; a lock ends with EXIT,
// EXE and AC, and EXE in a lock may become the diagnostic key.
int ModeAfterOtherKey(int mode, KeyRead* key)
{
    switch (mode) {
    case INPUT_MODE_NORMAL:
    case INPUT_MODE_SHIFT:
    case INPUT_MODE_ALPHA:
    case INPUT_MODE_SMALL: return INPUT_MODE_NORMAL;
    case INPUT_MODE_CLIP:
        return !key->character && InRange(key->code, KEY_CTRL_CLIP_UP, KEY_CTRL_CLIP_DOWN) ? mode
                                                                                            : INPUT_MODE_NORMAL;
    case INPUT_MODE_ALPHA_LOCK:
    case INPUT_MODE_SMALL_LOCK:
        if (key->character)
            return mode;
        if (key->code == KEY_CTRL_EXIT || key->code == KEY_CTRL_EXE || key->code == KEY_CTRL_AC)
            return INPUT_MODE_NORMAL;
        if (key->code == KEY_CTRL_ALPHA_EXE) {
            if (DiagnosticAccessCheck() == 1)
                key->code = KEY_CTRL_DIAGNOSTIC;
            return INPUT_MODE_NORMAL;
        }
        return mode;
    default: return mode;
    }
}

// The input mode after the key. A character code never acts as a mode key.
int ModeAfter(int mode, KeyRead* key)
{
    if (key->character || !IsListedMode(mode))
        return ModeAfterOtherKey(mode, key);
    switch (key->code) {
    case KEY_CTRL_SHIFT: return mode == INPUT_MODE_SHIFT ? INPUT_MODE_NORMAL : INPUT_MODE_SHIFT;
    case KEY_CTRL_ALPHA:
        if (mode == INPUT_MODE_NORMAL || mode == INPUT_MODE_CLIP)
            return INPUT_MODE_ALPHA;
        return mode == INPUT_MODE_SHIFT ? INPUT_MODE_ALPHA_LOCK : INPUT_MODE_NORMAL;
    case KEY_CTRL_CLIP_TOGGLE: return mode == INPUT_MODE_CLIP ? INPUT_MODE_NORMAL : INPUT_MODE_CLIP;
    case KEY_CTRL_CLIP:
        if (mode == INPUT_MODE_CLIP || Masked(KEY_MASK_CLIP) || !CursorShown())
            return INPUT_MODE_NORMAL;
        return INPUT_MODE_CLIP;
    default: return ModeAfterOtherKey(mode, key);
    }
}

// Codes that act inside GetKey before they are handed out.
void ActOnCode(KeyRead* key)
{
    if (key->character)
        return;
    if (key->code == KEY_CTRL_INS)
        ToggleInsertMode();
    else if (key->code == KEY_CTRL_ALPHA_EXE)
        key->code = KEY_CTRL_EXE;
    else if (key->code == KEY_CTRL_DIAGNOSTIC)
        TestModeMenu();
}

// F1-F6 act by the item of the menu shown; without a record, on an item
// without an icon or with an unknown action the F-key code is handed out.
void FunctionKey(KeyRead* key)
{
    MenuRecord record;
    if (GetMenuRecord(ShownMenuId(), &record) == 0)
        return;
    const MenuItem& item = record.items[key->code - KEY_CTRL_F1];
    if (item.icon == 0)
        return;
    const int value = static_cast<int>(item.value);
    switch (item.action) {
    case MENU_ACTION_SUBMENU:
        if (TopMenu() == MENU_ID_SHIFT) {
            MenuDropSubmenus();
            OpenShiftMenu();
        }
        PushMenu(value);
        *key = {0, false};
        return;
    case MENU_ACTION_CHARACTER: *key = {value, true}; return;
    case MENU_ACTION_CONTROL:
        *key = {value, false};
        if (value == KEY_CTRL_COPY) {
            SetInputMode(INPUT_MODE_NORMAL);
            if (TopMenu() == kClipSelectionMenuId)
                PopMenu();
        }
        return;
    case MENU_ACTION_REPLACE:
        PopMenu();
        PushMenu(value);
        *key = {0, false};
        return;
    default: return;
    }
}

// The menu keys, for control codes while no popup blocks the F-keys.
void MenuKeys(KeyRead* key)
{
    if (key->character || FKeyBlockFlags != 0)
        return;
    const int code = key->code;
    if (InRange(code, KEY_CTRL_F1, KEY_CTRL_F6)) {
        FunctionKey(key);
    } else if (code == KEY_CTRL_CATALOG) {
        if (!Masked(KEY_MASK_CATALOG)) {
            const unsigned chosen = CatalogPopup();
            *key = {static_cast<int>(chosen), chosen != 0};
        }
    } else if (code == KEY_CTRL_OPTN) {
        if (!Masked(KEY_MASK_OPTION))
            OpenOptionMenu();
    } else if (code == KEY_CTRL_VARS) {
        if (!Masked(KEY_MASK_VARIABLE))
            OpenVariableMenu();
    } else if (code == KEY_CTRL_PRGM) {
        if (!Masked(KEY_MASK_PROGRAM))
            OpenProgramMenu();
    } else if (code == KEY_CTRL_CLIP) {
        if (!Masked(KEY_MASK_CLIP) && CursorShown())
            OpenClipMenu();
    } else if (code == KEY_CTRL_EXIT) {
        // EXIT that closed a sub-menu is used up.
        const int popped = PopMenuKeepBase();
        if (popped != 0 && popped != -1 && popped != -2)
            key->code = 0;
    }
}

// The shift, alpha and clip menus follow the mode: each shows while its mode
// is on and goes when the mode ends.
void TidyMenusByMode(int code)
{
    const int mode = GetInputMode();
    if (mode != INPUT_MODE_CLIP && InRange(TopMenu(), MENU_ID_CLIP, kLastClipMenuId))
        PopMenu();
    const int top = TopMenu();
    if (mode != INPUT_MODE_SHIFT) {
        if (top == MENU_ID_SHIFT)
            PopMenu();
    } else if (!InRange(top, MENU_ID_SHIFT, kLastShiftMenuId)) {
        if (!Masked(KEY_MASK_SHIFT_MENU)) {
            PopAlphaMenus();
            OpenShiftMenu();
        }
    } else if (code == KEY_CTRL_SHIFT) {
        OpenShiftMenu();
    }
    const int shown = TopMenu();
    if (!IsAlphaMode(mode)) {
        if (shown == MENU_ID_ALPHA)
            PopMenu();
    } else if (!InRange(shown, MENU_ID_ALPHA, kLastAlphaMenuId) && !Masked(KEY_MASK_ALPHA_MENU)) {
        OpenAlphaMenu();
    }
}

// The capture key posts the capture popup's own code, so the popup runs on
// the next read, after the screen has answered the capture key.
void CaptureStage(const KeyRead& key)
{
    if (key.character)
        return;
    if (key.code == KEY_CTRL_CAPTURE)
        PutKeyCode(KEY_CTRL_CAPTURE_POPUP, 0);
    else if (key.code == KEY_CTRL_CAPTURE_POPUP)
        CapturePopup();
}

void OpenSetMenu(int kind, int id, bool dropSubmenus)
{
    if (KeyMenuSets[kind] == 0)
        return;
    if (dropSubmenus)
        MenuDropSubmenus();
    PushMenu(id);
}

} // namespace

int GetKey(std::int32_t* code)
{
    HostDisplayRefresh();
    BreakDisable();
    KeyRead key = ReadKeyEvent();
    SetInputMode(ModeAfter(GetInputMode(), &key));
    ActOnCode(&key);
    if (CursorShown())
        ShowInputModeCursor();
    MenuKeys(&key);
    TidyMenusByMode(key.character ? 0 : key.code);
    CaptureStage(key);
    *code = key.code;
    return key.character ? 1 : 0;
}

int GetInputMode()
{
    return SetupGetByte(kSetupInputMode);
}

void SetInputMode(int mode)
{
    SetupSetByte(kSetupInputMode, static_cast<std::uint8_t>(mode));
}

int GetInsertMode()
{
    return SetupGetByte(kSetupInsertMode);
}

void SetInsertMode(int mode)
{
    SetupSetByte(kSetupInsertMode, static_cast<std::uint8_t>(mode));
}

void ToggleInsertMode()
{
    SetInsertMode(GetInsertMode() != INSERT_MODE_OVERWRITE ? INSERT_MODE_OVERWRITE : INSERT_MODE_INSERT);
}

int KeyCharForMode(int key, int mode)
{
    switch (mode) {
    case INPUT_MODE_NORMAL: return TableEntry(KEY_TABLE_CHAR_NORMAL, key);
    case INPUT_MODE_SHIFT: return TableEntry(KEY_TABLE_CHAR_SHIFT, key);
    case INPUT_MODE_ALPHA:
    case INPUT_MODE_ALPHA_LOCK: return TableEntry(KEY_TABLE_CHAR_ALPHA, key);
    case INPUT_MODE_SMALL:
    case INPUT_MODE_SMALL_LOCK: {
        const int c = TableEntry(KEY_TABLE_CHAR_ALPHA, key);
        return InRange(c, 'A', 'Z') ? c + kSmallLetterOffset : c;
    }
    default: return 0;
    }
}

int KeyControlForMode(int key, int mode)
{
    switch (mode) {
    case INPUT_MODE_NORMAL: return TableEntry(KEY_TABLE_CTRL_NORMAL, key);
    case INPUT_MODE_SHIFT: return TableEntry(KEY_TABLE_CTRL_SHIFT, key);
    case INPUT_MODE_CLIP: return TableEntry(KEY_TABLE_CTRL_CLIP, key);
    default: return IsAlphaMode(mode) ? TableEntry(KEY_TABLE_CTRL_ALPHA, key) : 0;
    }
}

int KeyChar(int key)
{
    return KeyCharForMode(key, GetInputMode());
}

int KeyControl(int key)
{
    return KeyControlForMode(key, GetInputMode());
}

std::uint16_t GetKeyMenuMask()
{
    return KeyMenuMask;
}

std::uint16_t SetKeyMenuMask(std::uint16_t mask)
{
    KeyMenuMask = mask;
    return mask;
}

void OrKeyMenuMask(std::uint16_t bits)
{
    KeyMenuMask = static_cast<std::uint16_t>(KeyMenuMask | bits);
}

void AndNotKeyMenuMask(std::uint16_t bits)
{
    KeyMenuMask = static_cast<std::uint16_t>(KeyMenuMask & ~bits);
}

void ClearKeyMenuMask()
{
    KeyMenuMask = 0;
}

void ShowInputModeCursor()
{
    // Cursor kinds by mode group (other, shift, clip, alpha, small letters),
    // in insert mode and in overwrite mode.
    constexpr int kInsertKinds[5] = {0, 1, 5, 3, 4};
    constexpr int kOverwriteKinds[5] = {6, 7, 11, 9, 10};
    int group = 0;
    switch (GetInputMode()) {
    case INPUT_MODE_SHIFT: group = 1; break;
    case INPUT_MODE_CLIP: group = 2; break;
    case INPUT_MODE_ALPHA:
    case INPUT_MODE_ALPHA_LOCK: group = 3; break;
    case INPUT_MODE_SMALL:
    case INPUT_MODE_SMALL_LOCK: group = 4; break;
    default: break;
    }
    SetCursorKind(GetInsertMode() != INSERT_MODE_OVERWRITE ? kInsertKinds[group] : kOverwriteKinds[group]);
}

void OpenOptionMenu()
{
    OpenSetMenu(KEY_MENU_OPTION, MENU_ID_OPTION, true);
}

void OpenVariableMenu()
{
    OpenSetMenu(KEY_MENU_VARIABLE, MENU_ID_VARIABLE, true);
}

void OpenProgramMenu()
{
    OpenSetMenu(KEY_MENU_PROGRAM, MENU_ID_PROGRAM, true);
}

void OpenClipMenu()
{
    OpenSetMenu(KEY_MENU_CLIP, MENU_ID_CLIP, true);
}

void OpenShiftMenu()
{
    OpenSetMenu(KEY_MENU_SHIFT, MENU_ID_SHIFT, false);
}

void OpenAlphaMenu()
{
    OpenSetMenu(KEY_MENU_ALPHA, MENU_ID_ALPHA, false);
}
