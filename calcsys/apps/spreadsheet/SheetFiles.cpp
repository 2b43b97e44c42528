// The sheet files: the name dialog of NEW and SAVE AS, the overwrite
// confirmation, the list of sheets of OPEN with its DEL, and the counting
// and listing of the sheets of "@SSHEET" (its own "@" items left out).
#include "calcsys/apps/spreadsheet/SheetScreen.h"

#include "calcsys/shell/TextLines.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>
#include <string>
#include <vector>

namespace sheet_files {

constexpr const char* kSheetFolder = "@SSHEET";
constexpr int kNameLength = 8;
constexpr int kListLines = 6;
constexpr std::uint16_t kNameDialogMask = 0xF7;
constexpr std::uint16_t kListMask = 0xE7;
constexpr int kOverwritePopup = 5;
constexpr int kDeletePopup = 4;

const MenuRecord kEmptyMenu = {};
const MenuRecord kListMenu = {{menu_item::Ctl(56, 1), menu_item::None, menu_item::None, menu_item::None,
                               menu_item::None, menu_item::None}};

// Menu 0, the key-menu mask and the input mode for a screen's lifetime.
class ScreenMenuScope {
public:
    ScreenMenuScope(const MenuRecord* record, std::uint16_t mask)
        : mask_(GetKeyMenuMask()), inputMode_(GetInputMode())
    {
        // The old slot is saved before the new menu takes its place. The input mode is only
        // remembered here; the screen may change it afterwards and the destructor puts it back.
        SaveMenuSlots(0, 0, &slot_);
        RegisterMenu(0, record);
        PushMenuContext(0);
        SetKeyMenuMask(mask);
    }
    ~ScreenMenuScope()
    {
        // The context is popped before the slot gets its former menu back, the reverse of the
        // constructor's order.
        PopMenuContext();
        RestoreMenuSlots(0, 0, &slot_);
        SetKeyMenuMask(mask_);
        SetInputMode(inputMode_);
    }
    // A copy would pop the context and restore the menu a second time.
    ScreenMenuScope(const ScreenMenuScope&) = delete;
    ScreenMenuScope& operator=(const ScreenMenuScope&) = delete;

private:
    const MenuRecord* slot_ = nullptr;
    std::uint16_t mask_;
    int inputMode_;
};

// The names of the sheets, in the folder's order.
std::vector<std::string> SheetNames()
{
    std::vector<std::string> names;
    // A failed search gives an empty list, which callers treat as a folder without sheets.
    if (McsSearchByName(kSheetFolder, "", 1) != MCS_OK)
        return names;
    do {
        char name[9] = {};
        // A name that cannot be read ends the walk; the names gathered so far are still returned.
        if (McsCurrentName(name) != MCS_OK)
            break;
        if (name[0] != '@')
            names.emplace_back(name);
    } while (McsSearchNext(1) == MCS_OK);
    return names;
}

bool SheetExists(const char* name)
{
    std::uint32_t size = 0;
    // Any status other than MCS_OK counts as not existing.
    return McsSelectByName(kSheetFolder, name, &size) == MCS_OK;
}

// Waits for F1 (0), F6 or EXIT (-2) or QUIT (-1).
int WaitYesNo()
{
    for (;;) {
        std::int32_t key = 0;
        // Characters and all keys not tested below are ignored, so the popup can only be left by
        // one of its answers.
        if (GetKey(&key) == 1)
            continue;
        if (key == KEY_CTRL_F1)
            return 0;
        if (key == KEY_CTRL_F6 || key == KEY_CTRL_EXIT)
            return kScreenExit;
        if (key == KEY_CTRL_QUIT)
            return kScreenQuit;
    }
}

// Printing the brackets with eight blanks first removes characters deleted since the last drawing.
// The text starts in column 2, so cursor 3 stands in column 5, and a full name puts it in column
// 10 on the closing bracket.
void DrawNameField(const std::string& field, std::size_t cursor)
{
    LocateText(1, 2);
    PrintText("[        ]");
    LocateText(2, 2);
    PrintText(field.c_str());
    LocateText(2 + static_cast<int>(cursor), 2);
    SetCursorVisible(1);
}

// NEW: the name becomes current and is created (an existing sheet is
// simply opened). False, with the error shown, when either fails.
bool MakeNewSheet(const std::string& field)
{
    // The current name has to be read before it is switched, so that a failed creation can go back
    // to it.
    char previous[9] = {};
    SheetGetCurrentName(previous);
    char name[9] = {};
    // Eight characters at most go into nine zeroed bytes, so the name is terminated even at full
    // length.
    std::strncpy(name, field.c_str(), kNameLength);
    if (SheetSetCurrentName(name) != 1) {
        ShowErrorBox(kErrMemory);
        return false;
    }
    if (SheetCreate(name) != 1) {
        SheetSetCurrentName(previous);
        ShowErrorBox(kErrMemory);
        return false;
    }
    return true;
}

// SAVE AS: the current sheet copied to the name (replacing a sheet of that
// name) and the old sheet deleted, so the user sees a rename. On failure
// the previous sheet is current again. 0, or -2 after a failure.
int SaveSheetAs(const std::string& field)
{
    char previous[9] = {};
    SheetGetCurrentName(previous);
    char name[9] = {};
    std::strncpy(name, field.c_str(), kNameLength);
    // An unchanged name must stop here: going on would end by deleting the very sheet that was to
    // be kept.
    if (std::strcmp(previous, name) == 0)
        return 0;
    if (SheetSetCurrentName(name) != 1) {
        SheetSetCurrentName(previous);
        ShowErrorBox(kErrMemory);
        return kScreenExit;
    }
    // The old sheet is deleted only after both the copy and its check have answered 0, so until
    // then it is there to return to.
    if (SheetRenameReplace(name, previous) != 0 || SheetCheck(name) != 0) {
        SheetSetCurrentName(previous);
        ShowErrorBox(kErrMemory);
        return kScreenExit;
    }
    SheetDelete(previous);
    return 0;
}

// EXE on a non-empty field: 0 done, -2 failed rename, -1 QUIT from the
// confirmation, 1 the dialog stays open.
int AcceptName(int mode, const std::string& field)
{
    // Mode 0 is NEW; any other mode is SAVE AS. A failed creation answers 1, so the user can try
    // another name.
    if (mode == 0)
        return MakeNewSheet(field) ? 0 : 1;
    char name[9] = {};
    std::strncpy(name, field.c_str(), kNameLength);
    char current[9] = {};
    SheetGetCurrentName(current);
    // The sheet's own name raises no question, because SaveSheetAs returns at once for it.
    if (SheetExists(name) && std::strcmp(name, current) != 0) {
        const int answer = ConfirmOverwrite(name);
        if (answer == kScreenQuit)
            return kScreenQuit;
        // No or EXIT goes back to the dialog with the typed name still in the field.
        if (answer != 0)
            return 1;
    }
    return SaveSheetAs(field);
}

// One key of the name field; true when it changed or moved nothing else.
void EditNameField(std::string* field, std::size_t* cursor, int character, std::int32_t key)
{
    // The cursor stays between 0 and the field's size throughout. KEY_CTRL_XTT enters the variable
    // from the setup as if it had been typed.
    if (character == 1 || key == KEY_CTRL_XTT) {
        const unsigned code = key == KEY_CTRL_XTT ? SetupGraphVariable() : static_cast<unsigned>(key);
        // The range is tested before the code is narrowed to a char. A full field ignores the key
        // and overwrites nothing.
        if (code > 0xFF || !IsProgramNameChar(code) || field->size() >= static_cast<std::size_t>(kNameLength))
            return;
        field->insert(*cursor, 1, static_cast<char>(code));
        ++*cursor;
        return;
    }
    switch (key) {
    case KEY_CTRL_AC:
        field->clear();
        *cursor = 0;
        SetInputMode(INPUT_MODE_ALPHA_LOCK);
        break;
    case KEY_CTRL_LEFT:
        if (*cursor > 0)
            --*cursor;
        break;
    case KEY_CTRL_RIGHT:
        if (*cursor < field->size())
            ++*cursor;
        break;
    // DEL removes the character under the cursor, or the one before it at the end: in ABC, cursor
    // 1 gives AC with the cursor still at 1, and cursor 3 gives AB with the cursor at 2.
    case KEY_CTRL_DEL:
        if (*cursor < field->size())
            field->erase(*cursor, 1);
        else if (*cursor > 0)
            field->erase(--*cursor, 1);
        break;
    default: break;
    }
}

void DrawSheetList(const std::vector<std::string>& names, int first, int chosen)
{
    for (int line = 0; line < kListLines; ++line) {
        // Lines past the last name are printed blank, which clears names left there by a longer
        // list.
        const int index = first + line;
        std::string text;
        if (index < static_cast<int>(names.size()))
            text = " " + names[static_cast<std::size_t>(index)];
        LocateText(1, 2 + line);
        PrintTextWidth(text.c_str(), 20, index == chosen);
        LocateText(21, 2 + line);
        // Column 21 tells whether the list goes on. With 8 names and first = 1 both marks appear,
        // since 1 + 6 < 8; with first = 2 only the upper one does.
        const bool up = line == 0 && first > 0;
        const bool down = line == kListLines - 1 && first + kListLines < static_cast<int>(names.size());
        PrintText(up ? "\xE6\x92" : down ? "\xE6\x93" : " ");
    }
}

void DrawNoSheets()
{
    ClearTextLines(2, 7);
    PrintMessageAt(1, 4, 628);
}

// On leaving the list: when the current sheet went, the chosen one (or the
// default sheet) becomes current.
void KeepACurrentSheet(const std::vector<std::string>& names, int chosen)
{
    char current[9] = {};
    SheetGetCurrentName(current);
    // An empty current name counts as having no sheet, without a search.
    if (current[0] != 0 && SheetExists(current))
        return;
    // The index is checked against the list because deletions may have shortened it. Any answer
    // other than 1 falls through to the default sheet.
    if (!names.empty() && chosen >= 0 && chosen < static_cast<int>(names.size()) &&
        SheetSetCurrentName(names[static_cast<std::size_t>(chosen)].c_str()) == 1)
        return;
    SheetUseDefault();
}

// "Delete Sheet?": 0 Yes, -2 No or EXIT, -1 QUIT.
int AskDeleteSheet()
{
    // The popup's scope ends with this function, so it is closed before ConfirmDeleteSheet deletes
    // anything.
    const SheetPopupScope popup(kDeletePopup);
    DrawPopupFrame(kDeletePopup);
    PrintMessageAt(1, 2, 626);
    PrintMessageAt(1, 3, 627);
    PrintMessageAt(1, 4, 2);
    PrintMessageAt(1, 5, 3);
    return WaitYesNo();
}

} // namespace sheet_files

int CountSheets() { return static_cast<int>(sheet_files::SheetNames().size()); }

// index counts from 1: with 4 sheets, index 3 and max 5 copy the last two names and return 2. An
// index of 0 or one past the end copies nothing. The caller provides room for max names of 9
// bytes.
int ListSheetNames(int index, int max, char (*names)[9])
{
    const std::vector<std::string> all = sheet_files::SheetNames();
    int copied = 0;
    for (int i = index - 1; i >= 0 && i < static_cast<int>(all.size()) && copied < max; ++i, ++copied) {
        std::memset(names[copied], 0, 9);
        std::strncpy(names[copied], all[static_cast<std::size_t>(i)].c_str(), 8);
    }
    return copied;
}

// Answers as WaitYesNo does: 0 to overwrite, kScreenExit for No or EXIT, kScreenQuit for QUIT.
int ConfirmOverwrite(const char* name)
{
    using namespace sheet_files;
    const SheetPopupScope popup(kOverwritePopup);
    DrawPopupFrame(kOverwritePopup);
    LocateText(3, 2);
    // Appended to a string that starts with the bracket: GCC 12 at -O3 misreads a literal put in
    // front of a string as an overlapping copy (-Wrestrict).
    PrintText((std::string("[") + name + ']').c_str());
    PrintMessageAt(1, 3, 513);
    PrintMessageAt(1, 4, 514);
    PrintMessageAt(1, 5, 2);
    PrintMessageAt(1, 6, 3);
    return WaitYesNo();
}

int ConfirmDeleteSheet(const char* name)
{
    const int answer = sheet_files::AskDeleteSheet();
    if (answer == 0)
        SheetDelete(name);
    return answer;
}

// name receives the accepted text only when the result is 0 and must have room for 9 bytes. On
// EXIT, QUIT or a failed save it is left untouched.
int SheetNameDialog(int mode, char* name)
{
    using namespace sheet_files;
    const ScreenMenuScope menus(&kEmptyMenu, kNameDialogMask);
    // This must follow the scope's construction, which has remembered the caller's input mode for
    // the way out.
    SetInputMode(INPUT_MODE_ALPHA_LOCK);
    std::string field;
    std::size_t cursor = 0;
    for (;;) {
        ClearTextLines(1, 7);
        PrintMessageAt(1, 1, 624);
        DrawNameField(field, cursor);
        DrawMenuBar();
        std::int32_t key = 0;
        const int character = GetKey(&key);
        if (character != 1 && key == KEY_CTRL_EXIT)
            return kScreenExit;
        if (character != 1 && key == KEY_CTRL_QUIT)
            return kScreenQuit;
        if (character != 1 && key == KEY_CTRL_EXE) {
            if (field.empty())
                continue;
            // The cursor is hidden before a confirmation or error box can appear; DrawNameField
            // shows it again if the dialog goes on.
            SetCursorVisible(0);
            const int result = AcceptName(mode, field);
            if (result == 1)
                continue;
            if (result == 0) {
                std::memset(name, 0, 9);
                std::strncpy(name, field.c_str(), kNameLength);
            }
            return result;
        }
        EditNameField(&field, &cursor, character, key);
    }
}

int SheetListScreen()
{
    using namespace sheet_files;
    // This first reading only picks the menu for the scope; the loop reads the names anew.
    std::vector<std::string> names = SheetNames();
    const ScreenMenuScope menus(names.empty() ? &kEmptyMenu : &kListMenu, kListMask);
    int first = 0, chosen = 0;
    int result = kScreenExit;
    for (;;) {
        // The folder is read on each turn because a deletion changes both the list and whether the
        // delete menu applies.
        names = SheetNames();
        RegisterMenu(0, names.empty() ? &kEmptyMenu : &kListMenu);
        ClearTextLines(1, 7);
        PrintMessageAt(1, 1, 625);
        if (names.empty())
            DrawNoSheets();
        else
            DrawSheetList(names, first, chosen);
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        const int count = static_cast<int>(names.size());
        if (key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT) {
            result = key == KEY_CTRL_EXIT ? -2 : -1;
            break;
        }
        // With no sheets only EXIT and QUIT work, and the code below may take chosen as a valid
        // index.
        if (count == 0)
            continue;
        if (key == KEY_CTRL_DOWN) {
            chosen = chosen + 1 < count ? chosen + 1 : 0;
        } else if (key == KEY_CTRL_UP) {
            chosen = chosen > 0 ? chosen - 1 : count - 1;
        } else if (key == KEY_CTRL_F1 || key == 1 || key == KEY_CTRL_DEL) {
            // After a deletion both positions return to 0, so neither can point past the shortened
            // list. A refusal leaves them alone.
            const int answer = ConfirmDeleteSheet(names[static_cast<std::size_t>(chosen)].c_str());
            if (answer == kScreenQuit) {
                result = -1;
                break;
            }
            if (answer == 0)
                chosen = first = 0;
            continue;
        } else if (key == KEY_CTRL_EXE) {
            // The answer 2 shows the version error and keeps the list open; any other answer
            // leaves with 0.
            if (SheetSetCurrentName(names[static_cast<std::size_t>(chosen)].c_str()) == 2) {
                ShowErrorBox(kErrVersion);
                continue;
            }
            result = 0;
            break;
        }
        // The window moves just far enough to hold the chosen line. With 8 names, UP from the
        // first wraps to 7 and gives first = 2; DOWN from there wraps to 0 and brings first back
        // to 0.
        if (chosen < first)
            first = chosen;
        if (chosen >= first + kListLines)
            first = chosen - kListLines + 1;
    }
    // The names are read once more so that the choice is made from sheets still present. All ways
    // out of the loop pass here, including QUIT from the delete question.
    KeepACurrentSheet(SheetNames(), chosen);
    return result;
}
