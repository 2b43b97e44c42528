// The program editor's entry and key loop: opening a program item, the
// menus and keys of the editor, and reading the text from main memory.
#include "calcsys/eval/apps/ProgramEditParts.h"
#include "calcsys/eval/apps/ProgramEditCommands.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>

namespace {

// Runs the editing session of one program: it checks the item, switches setup and menus, lays out
// the text and then hands keys to typing or to the control-key handler until one ends the session.
// The text stays in its main-memory item, so the editor holds a raw pointer into it and reads that
// pointer and the end index again before it handles a key. A failed read ends the session as EXIT
// does.
constexpr int kBaseNMode = 9;
constexpr int kNormalBaseMenu = 20;
constexpr int kBaseNBaseMenu = 52;
constexpr std::uint16_t kNormalMask = 64;
constexpr std::uint16_t kBaseNMask = 243;
constexpr int kNormalOptionSet = 4;
constexpr int kNormalShiftSet = 10;
constexpr int kNormalVariableSet = 1;
constexpr int kNormalProgramSet = 1;
constexpr int kBaseNProgramSet = 3;
constexpr int kMenuSlots = kEditorLastMenu - kEditorFirstMenu + 1;

// The key-menu sets, mask and the screen menus 20 to 88 as they were, put
// back when the editor is left by any way.
class EditorMenus {
public:
    explicit EditorMenus(bool baseN)
    {
        // The old state must be read before RegisterEditorMenus replaces slots 20 to 88; saved
        // later, the destructor would put the editor's own menus back.
        m_mask = GetKeyMenuMask();
        SaveMenuModes(m_modes);
        SaveMenuSlots(kEditorFirstMenu, kEditorLastMenu, m_slots);
        RegisterEditorMenus();
        if (baseN) {
            SetProgramMenuSet(kBaseNProgramSet);
        } else {
            SetOptionMenuSet(kNormalOptionSet);
            SetShiftMenuSet(kNormalShiftSet);
            SetVariableMenuSet(kNormalVariableSet);
            SetProgramMenuSet(kNormalProgramSet);
        }
        PushMenuContext(baseN ? kBaseNBaseMenu : kNormalBaseMenu);
        ClearKeyMenuMask();
        SetKeyMenuMask(baseN ? kBaseNMask : kNormalMask);
    }
    ~EditorMenus()
    {
        PopMenuContext();
        RestoreMenuModes(m_modes);
        RestoreMenuSlots(kEditorFirstMenu, kEditorLastMenu, m_slots);
        ClearKeyMenuMask();
        SetKeyMenuMask(m_mask);
    }
    // A copy would pop the menu context and restore the slots a second time.
    EditorMenus(const EditorMenus&) = delete;
    EditorMenus& operator=(const EditorMenus&) = delete;

private:
    std::uint16_t m_mask = 0;
    std::int16_t m_modes[6] = {};
    const MenuRecord* m_slots[kMenuSlots] = {};
};

// The text of an item: the first zero at a token start behind the header
// ends it; an item without one (or without its header) is damaged.
const TokByte* CheckedText(const std::uint8_t* data, std::uint32_t size)
{
    // At least one byte must follow the header, because even an empty text needs its closing zero.
    if (data == nullptr || size <= sizeof(ProgramItemHeader))
        return nullptr;
    const TokByte* text = data + sizeof(ProgramItemHeader);
    const TokByte* end = data + size;
    // Stepping by tokens keeps a zero that is the second byte of a two-byte token from counting as
    // the end. A lead byte in the item's last place carries p past end, so the loop stops and the
    // item counts as damaged.
    for (const TokByte* p = text; p < end; p += TokIsLeadByte(*p) ? 2 : 1) {
        if (*p == 0)
            return text;
    }
    return nullptr;
}

// Needs a text that CheckedText accepted, since nothing but the closing zero stops the walk. An
// empty text gives 1; a two-byte token followed by a one-byte token gives i = 3 and so the end
// index 4.
std::uint32_t TextEnd(const TokByte* text)
{
    std::uint32_t i = 0;
    while (text[i] != 0)
        i += TokIsLeadByte(text[i]) ? 2 : 1;
    return i + 1;
}

// One key of the loop; false when it leaves the editor (the key in *leave).
bool EditorKey(std::int32_t key, bool character, EditorSession* session)
{
    // Main memory may have moved since the last key (a clipboard or
    // function-memory store, a popup): the text is read again first.
    if (!RefreshEditorText(session->editor, session->window)) {
        // RefreshTextPointer has already shown the error, so the session just ends.
        session->leave = KEY_CTRL_EXIT;
        return false;
    }
    if (character) {
        InsertCode(static_cast<unsigned>(key), session->editor, session->window);
        PrintEditorRows(session->editor);
        return true;
    }
    FilterSelectionKey(&key, session->editor);
    return EditorControlKey(key, session);
}

} // namespace

// The pointer is good until main memory next moves. For a damaged item *size may be nonzero
// although the result is null, so callers must test the pointer.
TokByte* RefreshTextPointer(const ProgramListNode* node, std::uint32_t* size)
{
    std::uint8_t* data = nullptr;
    *size = 0;
    if (node != nullptr && McsPointerByKind(kProgramItemKind, node->name, size, &data) == MCS_OK) {
        if (const TokByte* text = CheckedText(data, *size))
            return const_cast<TokByte*>(text);
    }
    ShowErrorBox(kErrMemory);
    return nullptr;
}

bool RefreshEditorText(ProgramEditor* editor, const ProgramListWindow* window)
{
    std::uint32_t size = 0;
    TokByte* text = RefreshTextPointer(window->cursor, &size);
    if (text == nullptr)
        return false;
    // Text and end change together and keep their old values on failure. The cursor is not
    // adjusted, so code that shortens the text must place it itself.
    editor->text = text;
    editor->end = TextEnd(text);
    return true;
}

const char* EditorItemName(const ProgramListWindow* window)
{
    // Points into the list node, so it must not be used after the window is reloaded or freed.
    return window->cursor->name;
}

bool EditorIsBaseN(const ProgramListWindow* window)
{
    return window->cursor->baseN != 0;
}

// The 21 columns divide into '=' in 1 to 6, the name from 7, '=' in 15 to 20 and the base-n mark
// in 21.
void DrawEditorTitle(const ProgramListWindow* window)
{
    LocateText(1, kEditorTitleLine);
    PrintTextWidth("", kEditorColumns);
    LocateText(1, kEditorTitleLine);
    PrintText("======");
    char name[kProgramNameBytes] = {};
    std::memcpy(name, window->cursor->name, kProgramNameBytes - 1);
    LocateText(7, kEditorTitleLine);
    PrintText(name);
    LocateText(15, kEditorTitleLine);
    PrintText("======");
    if (EditorIsBaseN(window)) {
        char mark[3] = {};
        char* p = mark;
        AppendCharCode(p, kBaseNMarkToken);
        LocateText(21, kEditorTitleLine);
        PrintText(mark);
    }
}

bool OpenEditorAt(std::uint32_t startIndex, ProgramEditor* editor, ProgramListWindow* window)
{
    std::memset(editor->rows, 0, sizeof(editor->rows));
    if (!RefreshEditorText(editor, window))
        return false;
    editor->firstLine = 1;
    editor->cursor = 1;
    editor->column = 1;
    editor->row = 1;
    RedrawFrom(editor, 1, 1, 1);
    // Start indexes 0 and 1 both skip the walk. A walk that fails may leave the cursor partway, so
    // all four position fields go back together.
    if (startIndex > 1 && !WalkRightTo(editor, startIndex)) {
        editor->firstLine = 1;
        editor->cursor = 1;
        editor->column = 1;
        editor->row = 1;
    }
    RedrawFrom(editor, editor->cursor, editor->column, editor->row);
    std::memcpy(editor->savedRows, editor->rows, sizeof(editor->rows));
    PrintEditorRows(editor);
    return true;
}

int ProgramEditLoop(std::uint32_t startIndex, ProgramListWindow* window)
{
    if (window == nullptr || window->cursor == nullptr)
        return 0;
    // Tested before anything is switched, so a damaged program returns with menus and setup mode
    // unchanged.
    std::uint32_t size = 0;
    if (RefreshTextPointer(window->cursor, &size) == nullptr)
        return 0;
    const bool baseN = EditorIsBaseN(window);
    EditorMenus menus(baseN);
    // EditorMenus does not put this mode back. ProgramTextIfModeMatches compares a program's
    // base-n flag with whether the mode is nonzero.
    SetupSet(SETUP_MODE, baseN ? kBaseNMode : 0);
    ClearDisplay();
    DrawEditorTitle(window);
    ProgramEditor editor{};
    if (!OpenEditorAt(startIndex, &editor, window))
        return 0;
    SetInputMode(INPUT_MODE_NORMAL);
    EditorSession session{&editor, window, 0, 0, 1, 0};
    for (;;) {
        std::int32_t key = session.pending;
        bool character = false;
        if (key != 0) {
            // Cleared before the key is handled, so that handling it can queue another one.
            session.pending = 0;
            // A queued key has no GetKey result, so its code range decides whether it is a
            // character.
            character = key < KEY_CTRL_RANGE_FIRST;
        } else {
            session.modeBeforeKey = GetInputMode();
            DrawMenuBar();
            character = GetKey(&key) == 1;
        }
        if (!EditorKey(key, character, &session))
            break;
    }
    CursorOff();
    return session.leave;
}
