// The program list's name screens (new, rename, search), the password field
// and the delete question, with the menus they share.
#include "calcsys/eval/apps/ProgramEditor.h"
#include "calcsys/eval/apps/ProgramList.h"
#include "calcsys/eval/apps/ProgramListMenus.h"

#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/StoragePopups.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>

namespace program_screens {
namespace {

constexpr int kMessageName = 242;
constexpr int kMessagePassword = 243;
constexpr int kMessageSearch = 244;
constexpr int kMessageRename = 245;
constexpr int kMessageDeleteOne = 248;
constexpr int kMessageDeleteAll = 250;
constexpr int kMessageDeleteAllLine2 = 251;
constexpr int kNameLine = 2;
constexpr int kPasswordLine = 4;
constexpr int kFieldColumn = 2;
// One width serves names and passwords. PasswordInput copies kProgramPasswordBytes (9) bytes out
// of a text array of kFieldWidth + 1, so the two constants must change together.
constexpr int kFieldWidth = 8;
constexpr int kBaseNMarkColumn = 12;
// The brackets stand in columns 1 and 10 and the eight blanks in columns 2 to 9, which matches
// kFieldColumn = 2 and the last edit column 2 + 8 - 1 = 9.
const char kEmptyField[] = "[        ]";
// Name and password fields are edited in alpha lock.
constexpr int kFieldInputMode = INPUT_MODE_ALPHA_LOCK;

using menu_item::Chr;
using menu_item::Ctl;
using menu_item::Page;
using menu_item::Sub;
constexpr MenuItem kSymbolMenuItem = Sub(397, kProgramMenuSymbols);

const MenuRecord kListMenu = {{Ctl(388, kProgramCodeRun), Ctl(389, kProgramCodeEdit),
                               Ctl(390, kProgramCodeNew), Ctl(56, kProgramCodeDelete),
                               Ctl(260, kProgramCodeDeleteAll), Page(kProgramMenuListPage2)}};
const MenuRecord kListMenuPage2 = {
    {Ctl(391, kProgramCodeSearch), Ctl(392, kProgramCodeRename), {}, {}, {}, Page(kProgramMenuList)}};
// NEW keeps the third position it has in kListMenu, so its key is the same with and without
// programs.
const MenuRecord kEmptyListMenu = {{{}, {}, Ctl(390, kProgramCodeNew), {}, {}, {}}};
const MenuRecord kNameFieldMenu = {{{}, {}, {}, {}, {}, kSymbolMenuItem}};
const MenuRecord kSymbolMenu = {{Chr(398, '\''), Chr(399, '"'), Chr(400, '~'), {}, {}, {}}};
// These codes reach NewProgramScreen through NameField::ReadKey, which passes menu codes on only
// when they are above 0 and below KEY_CTRL_RANGE_FIRST.
const MenuRecord kNewProgramMenu = {{Ctl(404, kNewProgramNormal), Ctl(405, kNewProgramBaseN), {}, {},
                                     Ctl(406, kNewProgramPassword), kSymbolMenuItem}};

bool IsLeaveKey(int key)
{
    return key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT;
}

// One 8-character name field between brackets, edited in alpha lock.
struct NameField {
    explicit NameField(int fieldLine) : line(fieldLine) {}

    // The extra byte stays zero: edits are given kFieldWidth as the capacity, and Name() relies on
    // that terminator when all eight places are filled.
    TokByte text[kFieldWidth + 1] = {};
    int cursor = 0;
    int scroll = 0;
    int line;

    void Draw()
    {
        LocateText(1, line);
        PrintText(kEmptyField);
        Redraw();
    }
    // The redraw answers the scroll position it settled on, which has to be kept for the next
    // redraw and for EditFieldKey.
    void Redraw() { scroll = EditRedrawField(text, scroll, cursor, kFieldColumn, line, kFieldColumn + kFieldWidth - 1); }
    // Also puts alpha lock back, so the emptied field takes letters at once, both after AC and
    // after a rename clash.
    void Clear()
    {
        std::memset(text, 0, sizeof text);
        cursor = scroll = 0;
        SetInputMode(kFieldInputMode);
        Redraw();
    }
    // Takes at most eight bytes and leaves the cursor behind the last one: "ABC" gives cursor 3.
    // Nothing is drawn here; the redraw at the start of ReadKey shows the text.
    void Set(const char* name)
    {
        std::memset(text, 0, sizeof text);
        std::strncpy(reinterpret_cast<char*>(text), name, kFieldWidth);
        cursor = static_cast<int>(std::strlen(reinterpret_cast<char*>(text)));
        scroll = 0;
    }
    const char* Name() const { return reinterpret_cast<const char*>(text); }
    bool Empty() const { return text[0] == 0; }

    // Edits until a key the field leaves to its screen: EXIT, QUIT, EXE with
    // a name, or a menu code (below 30000).
    int ReadKey()
    {
        for (;;) {
            Redraw();
            std::int32_t key = 0;
            // An answer of 1 means a character key. Characters that may not stand in a program
            // name are dropped without a message, and this filter holds for passwords too, as they
            // use the same field.
            if (GetKey(&key) == 1) {
                if (IsProgramNameChar(static_cast<unsigned>(key)))
                    cursor = EditFieldInsertCode(text, kFieldWidth, cursor, static_cast<unsigned>(key));
                continue;
            }
            // EXE on an empty field never reaches the screens, so they may take EXE to mean at
            // least one character. Passing the field's own mode makes RestoreAlphaLock act
            // unconditionally here.
            if (key == KEY_CTRL_EXE && Empty()) {
                RestoreAlphaLock(kFieldInputMode);
                continue;
            }
            if (key == KEY_CTRL_XTT) {
                cursor = EditFieldInsertCode(text, kFieldWidth, cursor, SetupGraphVariable());
            } else if (key == KEY_CTRL_AC) {
                Clear();
            } else if (key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT || key == KEY_CTRL_DEL) {
                int k = key;
                EditFieldKey(text, kFieldWidth, &scroll, &cursor, &k, kFieldColumn, line);
            } else if (key == KEY_CTRL_EXE || IsLeaveKey(key) || (key > 0 && key < KEY_CTRL_RANGE_FIRST)) {
                return key;
            }
        }
    }
};

// A name screen's frame: the title, the empty field and the menu; the input
// mode comes back when the screen closes.
class NameScreen {
public:
    // The current input mode is saved in the initializer, before the body switches to alpha lock;
    // the destructor needs that earlier value.
    NameScreen(int title, int menuId) : m_inputMode(GetInputMode())
    {
        ClearVram();
        PrintMessageAt(1, 1, title);
        field.Draw();
        PushMenuContext(menuId);
        DrawMenuBar();
        SetInputMode(kFieldInputMode);
    }
    // Undoes the constructor on every return path. In NewProgramScreen this happens only after
    // NewProgramChosen has returned, so the name screen's menu context stays pushed beneath the
    // password field and the editor.
    ~NameScreen()
    {
        CursorOff();
        SetInputMode(m_inputMode);
        PopMenuContext();
    }
    // A copy would pop the menu context a second time.
    NameScreen(const NameScreen&) = delete;
    NameScreen& operator=(const NameScreen&) = delete;

    NameField field{kNameLine};

private:
    int m_inputMode;
};

// Opens the window's cursor program in the editor, after its password when
// it has one; the password field sits under the name.
int UnlockAndEdit(ProgramListWindow* window)
{
    // The window must already be loaded, with its cursor on the program to open. EXIT or QUIT from
    // the password field goes back unchanged and the editor is not entered; after the editor,
    // everything but QUIT is answered as EXE.
    if (window->cursor->password[0] != 0) {
        char entered[kProgramPasswordBytes] = {};
        const int answer = PasswordInput(entered, window->cursor);
        if (answer != 0)
            return answer;
    }
    const int left = ProgramEditLoop(0, window);
    return left == KEY_CTRL_QUIT ? KEY_CTRL_QUIT : KEY_CTRL_EXE;
}

// EXE or F5 on the new-program screen with a name.
int NewProgramChosen(const char* name, int baseN, bool askPassword, ProgramListWindow* window)
{
    // A name already in use opens the existing program instead of making one; baseN and
    // askPassword are then ignored, and the program's own password is what gets asked.
    if (FindProgramItem(name, 1) == 0) {
        LoadProgramWindow(name, window, 1);
        return UnlockAndEdit(window);
    }
    char password[kProgramPasswordBytes] = {};
    // The password is asked before anything is created, so leaving the field with EXIT or QUIT
    // leaves no empty program behind.
    if (askPassword) {
        const int answer = PasswordInput(password, nullptr);
        if (answer != 0)
            return answer;
    }
    if (CreateProgram(name, password, baseN, window) != 0) {
        ShowErrorBox(kErrMemory);
        return KEY_CTRL_EXIT;
    }
    const int left = ProgramEditLoop(0, window);
    return left == KEY_CTRL_QUIT ? KEY_CTRL_QUIT : KEY_CTRL_EXE;
}

bool PasswordMatches(const TokByte* text, const ProgramListNode* node)
{
    // The comparison ends at a zero or after eight characters: "AB" against "ABC" differs at the
    // third byte, so a mere beginning of the password does not match.
    return std::strncmp(reinterpret_cast<const char*>(text), node->password, kProgramPasswordBytes - 1) == 0;
}

void ClearPasswordLines()
{
    for (int line = kPasswordLine - 1; line <= kPasswordLine; ++line) {
        LocateText(1, line);
        PrintTextWidth("", 21);
    }
}

} // namespace
} // namespace program_screens

void RegisterProgramMenus(bool withPrograms)
{
    // The choice is fixed at registration, so the menus have to be registered again when the first
    // program appears or the last one goes.
    RegisterMenu(kProgramMenuList, withPrograms ? &program_screens::kListMenu : &program_screens::kEmptyListMenu);
    RegisterMenu(kProgramMenuListPage2, &program_screens::kListMenuPage2);
    RegisterMenu(kProgramMenuNameField, &program_screens::kNameFieldMenu);
    RegisterMenu(kProgramMenuSymbols, &program_screens::kSymbolMenu);
    RegisterMenu(kProgramMenuNewProgram, &program_screens::kNewProgramMenu);
}

void ShowBaseNMark(bool on)
{
    // Room for a two-byte token and its zero. When the mark is off, the single blank overwrites
    // one shown earlier.
    char mark[3] = " ";
    if (on) {
        char* p = mark;
        AppendCharCode(p, kBaseNMarkToken);
        *p = 0;
    }
    LocateText(program_screens::kBaseNMarkColumn, program_screens::kNameLine);
    PrintText(mark);
}

void RestoreAlphaLock(int savedInputMode)
{
    if (savedInputMode != INPUT_MODE_ALPHA_LOCK)
        return;
    SetInputMode(INPUT_MODE_ALPHA_LOCK);
    ShowInputModeCursor();
}

// Leaving with EXIT or QUIT wipes the prompt and field and hands back that key; entered is written
// only when there is no node. Menu codes coming from ReadKey are ignored.
int PasswordInput(char* entered, const ProgramListNode* node)
{
    program_screens::NameField field(program_screens::kPasswordLine);
    PrintMessageAt(1, program_screens::kPasswordLine - 1, program_screens::kMessagePassword);
    field.Draw();
    SetInputMode(program_screens::kFieldInputMode);
    for (;;) {
        const int key = field.ReadKey();
        if (program_screens::IsLeaveKey(key)) {
            CursorOff();
            program_screens::ClearPasswordLines();
            return key;
        }
        if (key != KEY_CTRL_EXE)
            continue;
        if (node == nullptr) {
            std::memcpy(entered, field.text, kProgramPasswordBytes);
            return kProgramKeyNone;
        }
        if (program_screens::PasswordMatches(field.text, node))
            return kProgramKeyNone;
        ShowErrorBox(kErrMismatch);
        // The typed text and cursor are kept after the error box, so the entry can be corrected;
        // only alpha lock is set again.
        SetInputMode(program_screens::kFieldInputMode);
    }
}

int NewProgramScreen(ProgramListWindow* window)
{
    program_screens::NameScreen screen(program_screens::kMessageName, kProgramMenuNewProgram);
    int baseN = 0;
    for (;;) {
        const int key = screen.field.ReadKey();
        if (program_screens::IsLeaveKey(key))
            return key;
        if (key == kNewProgramNormal || key == kNewProgramBaseN) {
            // F1 and F2 only set the flag and may be pressed repeatedly; the last choice before
            // EXE or the password key counts, and normal is the default.
            baseN = key == kNewProgramBaseN ? 1 : 0;
            ShowBaseNMark(baseN != 0);
        } else if (key == KEY_CTRL_EXE || (key == kNewProgramPassword && !screen.field.Empty())) {
            char name[kProgramNameBytes] = {};
            std::memcpy(name, screen.field.Name(), program_screens::kFieldWidth);
            return program_screens::NewProgramChosen(name, baseN, key == kNewProgramPassword, window);
        }
    }
}

int RenameProgramScreen(ProgramListWindow* window)
{
    // Tested before the NameScreen exists, so the display, menu and input mode are still untouched
    // on this return.
    if (window->cursor == nullptr)
        return KEY_CTRL_EXIT;
    program_screens::NameScreen screen(program_screens::kMessageRename, kProgramMenuNameField);
    char old[kProgramNameBytes] = {};
    // A copy is needed because loading the window rebuilds its nodes, and old is still used as the
    // name to load.
    std::memcpy(old, window->cursor->name, sizeof old);
    screen.field.Set(old);
    for (;;) {
        const int key = screen.field.ReadKey();
        if (program_screens::IsLeaveKey(key))
            return key;
        if (key != KEY_CTRL_EXE)
            continue;
        char name[kProgramNameBytes] = {};
        std::memcpy(name, screen.field.Name(), program_screens::kFieldWidth);
        // An unchanged name skips the rename and counts as done, so it cannot be reported as a
        // clash with itself.
        if (std::strcmp(name, old) == 0) {
            LoadProgramWindow(old, window, 1);
            return KEY_CTRL_EXE;
        }
        const McsCoreCode code = McsRenameItem(McsDirNameByNumber(kProgramItemKind), old, name);
        if (code == MCS_CORE_OK) {
            LoadProgramWindow(name, window, 1);
            return KEY_CTRL_EXE;
        }
        // Only a name clash lets the user try again, with an emptied field; any other failure
        // closes the screen.
        if (code != MCS_CORE_NAME_EXISTS) {
            ShowErrorBox(kErrMemory);
            return KEY_CTRL_EXIT;
        }
        ShowErrorBox(kErrAlreadyExists);
        screen.field.Clear();
    }
}

int SearchProgramScreen(ProgramListWindow* window)
{
    program_screens::NameScreen screen(program_screens::kMessageSearch, kProgramMenuNameField);
    for (;;) {
        const int key = screen.field.ReadKey();
        if (program_screens::IsLeaveKey(key))
            return key;
        if (key != KEY_CTRL_EXE)
            continue;
        if (FindProgramByPrefix(screen.field.Name(), window) == 1) {
            ShowErrorBox(kErrBreak);
            return KEY_CTRL_EXIT;
        }
        // Not finding a program still ends the screen with EXE, as the window has by then been
        // reloaded from the first program.
        if (window->found == nullptr)
            ShowErrorBox(kErrNotFound);
        return KEY_CTRL_EXE;
    }
}

int ConfirmProgramDelete(int which)
{
    // Only F1 counts as yes; any other answer from the popup becomes EXIT. A value of which other
    // than 2 asks the single-program question.
    const bool yes = (which == 2 ? YesNoPopup(program_screens::kMessageDeleteAll, program_screens::kMessageDeleteAllLine2)
                                 : YesNoPopup(program_screens::kMessageDeleteOne, 0)) == KEY_CTRL_F1;
    return yes ? KEY_CTRL_EXE : KEY_CTRL_EXIT;
}
