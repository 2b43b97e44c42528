// The stat-graph screen's list of the graph functions drawn over the
// statistical graphs: selection, line styles, editing and deletion.
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/stat/graph/StatGraphScreen.h"

#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/StatGraphHooks.h"
#include "calcsys/graph/apps/GraphListScreens.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/ViewWindowScreen.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/memory/StatWorkLists.h"

namespace stat_graph_overlay {

using namespace menu_item;

// Runs the list of graph functions that can be drawn over the statistical graphs.
// StatGraphOverlayScreen installs the menus, makes sure the graph settings can be read, then
// repeats drawing the list, waiting for a key and passing it to HandleKey. The cursor is shared by
// the list, the editor and the movement calls, which change it through pointers. HandleKey returns
// 0 to stay in the list and 1 to leave it, with the screen result stored separately.
constexpr int kSelect = 1, kDelete = 2, kDraw = 4;
// Runs parallel to kStyles, so key code 31 sets style 3. The codes must also match those of the
// second menu page, and a change to one table needs the same change in the others.
constexpr int kStyleCodes[4] = {30, 31, 32, 35};
constexpr int kStyles[4] = {2, 3, 5, 8};
constexpr int kStatSelection = 0x08;
constexpr unsigned kFunctionMemoryToken = 0xF91B;

// The labels of the graph application's list: SEL, DEL, the Y= key, STYL
// and DRAW; the style page's four line pictures.
constexpr MenuRecord kMenus[2] = {
    {{Ctl(55, kSelect), Ctl(56, kDelete), Chr(57, 32752), Sub(1012, 1), None, Ctl(19, kDraw)}},
    {{Ctl(977, 30), Ctl(978, 31), Ctl(979, 32), Ctl(982, 35), None, None}},
};

// The menus and sets of the list, put back on every way out.
class MenuScope {
public:
    // The state is saved in the initialiser, before the body changes anything; saving later would
    // store this screen's own menus.
    MenuScope() : m_saved(SaveMenuState())
    {
        ClearKeyMenuMask();
        RegisterMenu(0, &kMenus[0]);
        RegisterMenu(1, &kMenus[1]);
        SetOptionMenuSet(2);
        SetVariableMenuSet(2);
        SetShiftMenuSet(2);
        SetProgramMenuSet(0);
        SetAlphaMenuSet(0);
        PushMenuContext(0);
    }
    ~MenuScope()
    {
        // Undoes the constructor in reverse: the pushed context goes first, then the saved state
        // is put back.
        PopMenuContext();
        RestoreMenuState(m_saved);
    }
    // A copy would pop the context and restore the menus a second time, so copying is ruled out.
    MenuScope(const MenuScope&) = delete;
    MenuScope& operator=(const MenuScope&) = delete;

private:
    SavedMenuState m_saved;
};

struct ListCursor {
    std::int32_t top = 1, topSub = 0, function = 1, sub = 0;
};

// A missing text and one that begins with a zero byte both count as an empty entry.
bool HasText(int n)
{
    const TokByte* text = GraphFuncGetText(n);
    return text != nullptr && text[0] != 0;
}

bool IsStatFunction(int n) { return GetGraphFuncType(n) == GRAPH_TYPE_Y; }

// Returns 0 after a successful drawing. On an error the work lists are deleted before the message
// is shown, and the caller is told to toggle the screen.
int Draw(GraphContext* ctx)
{
    RefreshGraphScreen(ctx);
    const int rc = DrawStatOverlayGraphs(ctx);
    if (rc == 0) return 0;
    DeleteStatGraphWorkLists();
    ShowErrorBox(rc);
    return kScreenToggle;
}

// One key of the list: 1 with *result when the list ends.
int HandleKey(GraphContext* ctx, ListCursor& c, const char* title, std::int32_t key, bool character, int* result)
{
    const int n = c.function;
    // Characters are handled before any command code, so a typed character whose value equals a
    // menu code such as 1 or 30 goes to the editor.
    if (character || key == KEY_CTRL_XTT || key == KEY_CTRL_RIGHT) {
        const int k = key == KEY_CTRL_XTT ? 'X' : key;
        const int r = EditOverlayFunction(k, character || key == KEY_CTRL_XTT, title, &c.top, &c.topSub,
                                          &c.function, &c.sub);
        // The comma stores the result first and then returns 1, which ends the list. Any other
        // answer of the editor keeps the list open.
        if (r == kScreenQuit) return *result = kScreenQuit, 1;
        return 0;
    }
    for (int i = 0; i < 4; ++i)
        if (key == kStyleCodes[i]) {
            // An empty entry keeps its style, but the style page is closed in either case.
            if (HasText(n)) GraphFuncSetColor(n, kStyles[i]);
            MenuDropSubmenus();
            return 0;
        }
    switch (key) {
    case kSelect:
        // Flips the statistical selection bit alone. Empty entries and functions of another type
        // cannot be selected.
        if (HasText(n) && IsStatFunction(n))
            GraphFuncSetFlags(n, GraphFuncIsSelected(n, kStatSelection) ? 0 : 1, kStatSelection);
        return 0;
    case kDelete:
    case KEY_CTRL_DEL: ConfirmDeleteFunction(n); return 0;
    case KEY_CTRL_UP:
    case KEY_CTRL_DOWN: GraphListCursorMove(&c.top, &c.topSub, &c.function, &c.sub, key); return 0;
    case KEY_CTRL_FMEM_LIST:
        if (FuncMemoryListPopup() == FMEM_LIST_INSERT) {
            // The popup's insert choice is passed to the editor as if its token had been typed.
            const int r = EditOverlayFunction(static_cast<int>(kFunctionMemoryToken), true, title, &c.top, &c.topSub,
                                              &c.function, &c.sub);
            if (r == kScreenQuit) return *result = kScreenQuit, 1;
        }
        return 0;
    case KEY_CTRL_SETUP: {
        // The setup screen opens only from these two folders; elsewhere the key does nothing.
        if (IsCurrentFolder("@STAT") == 0 && IsCurrentFolder("@SSHEET") == 0) return 0;
        if (RunSetupScreen() == 1) return *result = kScreenToggle, 1;
        return 0;
    }
    case KEY_CTRL_VWINDOW:
        if (ViewWindowScreen(0) == 0) return *result = kScreenToggle, 1;
        return 0;
    case KEY_CTRL_EXIT: return *result = kScreenExit, 1;
    case KEY_CTRL_QUIT: return *result = kScreenQuit, 1;
    case KEY_CTRL_EXE:
    // The list ends whether the drawing succeeded or not; the result tells which.
    case kDraw: return *result = Draw(ctx), 1;
    default: return 0;
    }
}

} // namespace stat_graph_overlay

int EditOverlayFunction(int key, bool isCharacter, const char* title, std::int32_t* top, std::int32_t* topSub,
                        std::int32_t* function, std::int32_t* sub)
{
    // An entry that holds a function of another type is refused, while an empty one may be edited
    // whatever its type.
    if (stat_graph_overlay::HasText(*function) && !stat_graph_overlay::IsStatFunction(*function)) return kScreenNothing;
    return RunFunctionList(key, isCharacter, title, top, topSub, function, sub);
}

int StatGraphOverlayScreen(GraphContext* ctx)
{
    using namespace stat_graph_overlay;
    // Declared first, so every return below, the error one included, puts the menus back.
    MenuScope menus;
    SetupSetByte(SETUP_FUNC_TYPE, 0);
    StatGraphRecord records[kStatGraphRecords];
    // A failed first read leads to the settings being set up and read once more. The error appears
    // only if the setup or the second read fails too.
    if (ReadStatGraphRecords(records) != 0 && (InitStatGraphSettings() != 0 || ReadStatGraphRecords(records) != 0)) {
        ShowErrorBox(kErrMemory);
        return kScreenToggle;
    }
    char title[64] = "";
    DualScreenTitle(title);
    ListCursor c;
    for (;;) {
        // The list and menu bar are redrawn before every key, so edits, style changes and cursor
        // moves show without separate updates.
        DrawGraphFuncList(title, c.top, c.topSub, c.function, c.sub);
        DrawMenuBar();
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        int result = 0;
        if (HandleKey(ctx, c, title, key, character, &result) != 0) return result;
    }
}
