/*
 * Runs the function list as an endless key loop: GraphTableMain draws the list and menu bar, reads
 * one key and sends a character to the line editor or a control code to HandleKey. An App record
 * carries the cursor, title, pending error and kept flag from turn to turn; several handlers clear
 * kept, and ShiftSet turns it into the shift menu set at the start of the next turn. Both
 * applications share the loop, with app.table choosing menus, selection bits and screen codes. The
 * range screen and the memory pop-up read their own input and hand back a result code.
 */
#include "calcsys/graph/apps/GraphTableApp.h"

#include "calcsys/graph/GraphKeptScreen.h"
#include "calcsys/graph/apps/GraphListScreens.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FigureScreen.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ViewWindowScreen.h"

#include <cstring>
#include <strings.h>

namespace graph_table_app {

using namespace menu_item;

// Menu codes.
enum : int {
    kSelect = 1,
    kDraw = 5,
    kDelete = 7,
    // HandleKey subtracts the first code of a block to get a setting or an array index, so the
    // type, convert and style blocks must stay contiguous and in the order of what they index.
    kTypeFirst = 10,
    kTypeLast = 17,
    kConvertFirst = 18,
    kConvertLast = 22,
    kMemoryStore = 23,
    kMemoryRecall = 24,
    kStyleFirst = 30,
    kStyleLast = 35,
    kTableRange = 40,
    kTable = 41,
};

constexpr std::uint16_t kAppMenuMask = 0x44;
constexpr unsigned kTheta = 0xE647;

// Indexed by code - kConvertFirst: code 20 gives entry 2, 0x188.
constexpr int kConvertTypes[] = {0x108, 0x198, 0x188, 0x1B8, 0x1A8};
// Indexed by code - kStyleFirst. The style menu offers 30, 31, 32 and 35, which pick 2, 3, 5 and
// 8.
constexpr int kStyles[] = {2, 3, 5, 6, 7, 8};

// Menus 0 to 5 of the graph application.
const MenuRecord kGraphMenus[6] = {
    {{Ctl(55, kSelect), Ctl(56, kDelete), Sub(57, 1), Sub(1012, 4), Sub(59, 3), Ctl(19, kDraw)}},
    {{Ctl(61, 10), Ctl(62, 11), Ctl(63, 12), Ctl(64, 13), Sub(106, 5), Page(2)}},
    {{Ctl(65, 14), Ctl(66, 15), Ctl(67, 16), Ctl(68, 17), None, Page(1)}},
    {{Ctl(69, kMemoryStore), Ctl(70, kMemoryRecall), None, None, None, None}},
    {{Ctl(977, 30), Ctl(978, 31), Ctl(979, 32), Ctl(982, 35), None, None}},
    {{Ctl(127, 18), Ctl(128, 19), Ctl(129, 20), Ctl(130, 21), Ctl(131, 22), None}},
};

// The table application's menus, built when it starts.
MenuRecord TableMenus[6];

// Menus 2 to 5 are the graph application's; 0 and 1 differ. The type menu has no second page here,
// so it sets only types 0 to 2, the range GraphTableMain enforces at the start.
void BuildTableMenus()
{
    for (int i = 2; i < 6; ++i)
        TableMenus[i] = kGraphMenus[i];
    TableMenus[0] = {{Ctl(55, kSelect), Ctl(56, kDelete), Sub(57, 1), Sub(1012, 4), Ctl(16, kTableRange),
                      Ctl(135, kTable)}};
    TableMenus[1] = {{Ctl(61, 10), Ctl(62, 11), Ctl(63, 12), Sub(106, 5), None, None}};
}

bool IsTableApp()
{
    char folder[16] = "";
    GetCurrentFolder(folder);
    return strcasecmp(folder, "@TABLE") == 0;
}

// Size 1 counts as empty too: a zero-terminated text of one byte has no token in it.
bool NonEmpty(int n)
{
    const std::uint32_t size = GraphFuncGetTextSize(n);
    return size != 0 && size != 1;
}

// The hidden check: function 7 holding "QBRTN" selected for the graph.
bool HiddenFigureCheck()
{
    // The null test has to come before the compare. The compare covers the whole text, so a longer
    // text with the same beginning does not match.
    const TokByte* text = GraphFuncGetText(7);
    return text != nullptr && std::strcmp(reinterpret_cast<const char*>(text), "QBRTN") == 0 &&
           GraphFuncIsSelected(7, 0x80) != 0;
}

struct App {
    bool table;
    int startMode;
    // Set from the graph mode after the screens ran, and forced to false when they reported an
    // error.
    bool kept;
    // Waits here until the list is redrawn, so that the error box opens over the list.
    int error;
    GraphListCursor cursor;
    char title[64];
};

// The error is handled last because it must override the kept flag just taken from the graph mode.
void AfterScreens(App* app, int result, int error)
{
    if (result == kScreenQuit)
        ResetListCursor(&app->cursor);
    app->kept = GrpModeGet() != 0;
    if (error != 0) {
        app->kept = false;
        app->error = error;
    }
}

void RunScreens(App* app, int code)
{
    int error = 0;
    const int result = RunGraphTableScreens(code, &error);
    AfterScreens(app, result, error);
}

// The cursor fields go in by address, so a store can move the list on. Only a store (0) makes the
// kept graph stale; EXIT and a refused key change nothing here.
void Edit(App* app, int key, bool character)
{
    GraphListCursor& c = app->cursor;
    const int r = RunFunctionList(key, character, app->title, &c.top, &c.topPart, &c.function, &c.part);
    if (r == kScreenQuit)
        ResetListCursor(&c);
    else if (r == 0)
        app->kept = false;
}

// The table's selection is bit 0x20, the graph's are in 0xC0. A graph function that answers for
// 0xC0 loses both bits in one step; otherwise bit 0x80 is toggled. Empty functions cannot be
// selected.
void Select(const App& app, int n)
{
    if (!NonEmpty(n))
        return;
    if (app.table) {
        GraphFuncSetFlags(n, GraphFuncIsSelected(n, 0x20) ? 0 : 1, 0x20);
        return;
    }
    if (GraphFuncIsSelected(n, 0xC0) != 0)
        GraphFuncSetFlags(n, 0, 0xC0);
    else
        GraphFuncSetFlags(n, GraphFuncIsSelected(n, 0x80) ? 0 : 1, 0x80);
}

void Delete(App* app, int n)
{
    // The type is read before the deletion to notice a change. The function may then no longer
    // have a second line, so a cursor or top line on part 1 must return to part 0.
    const int before = GetGraphFuncType(n);
    if (ConfirmDeleteFunction(n) != 0)
        return;
    app->kept = false;
    if (GetGraphFuncType(n) != before) {
        app->cursor.part = 0;
        if (app->cursor.top == n)
            app->cursor.topPart = 0;
    }
}

void HandleKey(App* app, int key)
{
    GraphListCursor& c = app->cursor;
    const int n = c.function;
    if (key >= kTypeFirst && key <= kTypeLast) {
        // Code 12 sets type 2. The list restarts with the cursor's function on the top line, at
        // part 0, since a part of 1 need not exist under the new setting.
        SetFuncTypeSetting(key - kTypeFirst);
        c.top = n;
        c.topPart = c.part = 0;
        app->kept = false;
        PopMenu();
        return;
    }
    if (key >= kConvertFirst && key <= kConvertLast) {
        // The submenu closes only after a real conversion; after a refusal it stays open for
        // another choice.
        if (ConvertFunctionType(n, kConvertTypes[key - kConvertFirst]) != 0)
            MenuDropSubmenus();
        return;
    }
    if (key >= kStyleFirst && key <= kStyleLast) {
        if (NonEmpty(n))
            GraphFuncSetColor(n, kStyles[key - kStyleFirst]);
        app->kept = false;
        return;
    }
    switch (key) {
    case kSelect: Select(*app, n); break;
    case kDelete:
    case KEY_CTRL_DEL: Delete(app, n); break;
    case kMemoryStore: GraphMemoryPopup(0); break;
    case kMemoryRecall:
        // The answer 0 means that a number was entered. A cancelled input leaves the cursor and
        // the kept flag alone.
        if (GraphMemoryPopup(1) == 0) {
            app->kept = false;
            ResetListCursor(&c);
        }
        break;
    case kTableRange:
        MenuDropSubmenus();
        if (TableRangeScreen() == kScreenQuit)
            ResetListCursor(&c);
        // Cleared whichever key closed the range screen, because it writes each confirmed value at
        // once, even if QUIT follows.
        app->kept = false;
        break;
    case kDraw:
    case kTable:
    case KEY_CTRL_EXE:
        if (HiddenFigureCheck()) {
            FigureCalcScreen();
            break;
        }
        MenuDropSubmenus();
        RunScreens(app, app->table ? 31 : 34);
        break;
    case KEY_CTRL_GRAPH_TEXT:
        MenuDropSubmenus();
        RunScreens(app, 35);
        break;
    case KEY_CTRL_SETUP: {
        char folder[16] = "";
        GetCurrentFolder(folder);
        std::int32_t changed = 0;
        SetupScreen(folder, &changed);
        if (changed != 0) {
            app->kept = false;
            GraphTableDelete();
        }
        break;
    }
    case KEY_CTRL_VWINDOW: {
        const int kind = app->table ? VWIN_KIND_SINGLE
                         : SetupGet(SETUP_DUAL_SCREEN) == 0 ? VWIN_KIND_LEFT
                                                            : VWIN_KIND_SHARED;
        if (ViewWindowScreen(kind) == 0)
            app->kept = false;
        break;
    }
    case KEY_CTRL_QUIT: ResetListCursor(&c); break;
    case KEY_CTRL_XTT: {
        const int type = GetGraphFuncType(n);
        // The variable follows the type of the function under the cursor, not the Func Type
        // setting, and is passed on as if it had been typed.
        Edit(app, type == GRAPH_TYPE_PARAM ? 'T' : type == GRAPH_TYPE_R ? static_cast<int>(kTheta) : 'X', true);
        break;
    }
    case KEY_CTRL_RIGHT: Edit(app, KEY_CTRL_RIGHT, false); break;
    case KEY_CTRL_UP:
    case KEY_CTRL_DOWN: GraphListCursorMove(&c.top, &c.topPart, &c.function, &c.part, key); break;
    case KEY_CTRL_FMEM_LIST:
        if (FuncMemoryListPopup() == FMEM_LIST_INSERT)
            Edit(app, static_cast<int>(kFMemToken), true);
        break;
    default: break;
    }
}

// Set 6 needs a kept graph. The table application also asks for a nonzero graph mode and a dual
// table setting other than 1; in other cases set 2 applies.
int ShiftSet(const App& app)
{
    if (!app.kept)
        return 2;
    if (app.table && (GrpModeGet() == 0 || SetupGet(SETUP_DUAL_TABLE) == 1))
        return 2;
    return 6;
}

// Table range screen.
constexpr int kRangeMenuMask = 231;
constexpr int kMessageTableSetting = 305;
constexpr const char* kRangePrompts[] = {" Start:", " End  :", " Step :"};
// Has static storage, so the address given to RegisterMenu stays valid after the range screen
// returns.
MenuRecord EmptyMenu;

} // namespace graph_table_app

// Only first 0 with a sub-mode other than 1 and 2 starts by drawing: (0, 0) gives start mode 1,
// (1, 0) and (0, 2) give 0.
int GraphTableEntry(int first, std::uint16_t subMode)
{
    int start = 1;
    if (first != 0 || subMode == 1 || subMode == 2)
        start = 0;
    return GraphTableMain(start);
}

int GraphTableMain(int startMode)
{
    using namespace graph_table_app;
    App app{};
    app.table = IsTableApp();
    app.startMode = startMode;
    SetKeyMenuMask(kAppMenuMask);
    const MenuRecord* menus = kGraphMenus;
    if (app.table) {
        // The graph menus can set types up to 7, which the table does not offer; a setting of 5,
        // for example, becomes 0.
        const int funcType = SetupGet(SETUP_FUNC_TYPE);
        if (funcType < 0 || funcType > 2)
            SetupSet(SETUP_FUNC_TYPE, 0);
        BuildTableMenus();
        menus = TableMenus;
    }
    for (int i = 0; i < 6; ++i)
        RegisterMenu(i, &menus[i]);
    PushBaseMenu(0);
    SetOptionMenuSet(2);
    SetVariableMenuSet(2);
    GraphTableDelete();
    app.kept = false;
    ResetListCursor(&app.cursor);
    bool first = true;
    for (;;) {
        SetShiftMenuSet(ShiftSet(app));
        if (first && app.startMode == 1)
            RunScreens(&app, 34);
        first = false;
        // Rebuilt on each turn, as the last key may have changed the type or the screen
        // arrangement.
        DualScreenTitle(app.title);
        GraphListCursor& c = app.cursor;
        DrawGraphFuncList(app.title, c.top, c.topPart, c.function, c.part);
        DrawMenuBar();
        if (app.error != 0) {
            const int error = app.error;
            app.error = 0;
            ShowErrorBox(error);
        }
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            Edit(&app, key, true);
        else
            HandleKey(&app, key);
    }
}

void ResetListCursor(GraphListCursor* cursor)
{
    MenuResetToBase();
    cursor->top = cursor->function = 1;
    cursor->topPart = cursor->part = 0;
}

int ConvertFunctionType(int n, int type)
{
    const TokByte* text = GraphFuncGetText(n);
    const std::uint32_t size = GraphFuncGetTextSize(n);
    if (text == nullptr || size == 0 || size == 1 || text[0] == 0)
        return 0;
    const int current = GraphFuncGetType(n);
    if (current == GRAPH_TYPE_X || current == GRAPH_TYPE_PARAM || current == GRAPH_TYPE_R)
        return 0;
    GraphFuncSetType(n, type);
    // The target type Y keeps its flags. Other types lose bits 0x18 and the selection bit of the
    // other application: 0x80 when converting in the table, 0x20 elsewhere.
    if (type == GRAPH_TYPE_Y)
        return 1;
    GraphFuncSetFlags(n, 0, 0x18);
    GraphFuncSetFlags(n, 0, IsCurrentFolder("@TABLE") ? 0x80 : 0x20);
    return 1;
}

void SetFuncTypeSetting(int index)
{
    SetupSet(SETUP_FUNC_TYPE, index);
    GraphTableDelete();
    GraphResetState();
}

// The conversion is done in place, so the caller's value becomes a decimal too. A field outside 1
// to 3 writes the range back unchanged.
void TableRangeStore(int field, range* r, oneside_bcd* value)
{
    FractionToDecimal(value, value);
    switch (field) {
    case 1: r->start = *value; break;
    case 2: r->end = *value; break;
    case 3: r->step = *value; break;
    default: break;
    }
    TableRangeSet(r);
}

int TableRangeScreen()
{
    using namespace graph_table_app;
    const std::uint16_t mask = GetKeyMenuMask();
    SetKeyMenuMask(kRangeMenuMask);
    const MenuRecord* saved = nullptr;
    SaveMenuSlots(0, 0, &saved);
    EmptyMenu = MenuRecord{};
    RegisterMenu(0, &EmptyMenu);
    MenuContextScope menuContext(0);
    // Doubles as the loop state: 1 means still open, and any other value ends the screen and is
    // returned.
    int result = 1;
    range r{};
    // A failed read is answered by storing the default range and reading again; the memory error
    // appears only when one of those steps fails as well.
    if (TableRangeGet(&r) != 0 && (TableRangeSetDefault() != 0 || TableRangeGet(&r) != 0)) {
        ShowErrorBox(kErrMemory);
        result = 0;
    }
    if (result == 1) {
        PrintMessageAt(1, 1, kMessageTableSetting);
        const int funcType = SetupGet(SETUP_FUNC_TYPE);
        char line2[8] = "";
        char* p = line2;
        AppendCharCode(p, funcType == 0 ? 'X' : funcType == 1 ? kTheta : funcType == 2 ? 'T' : ' ');
        *p = '\0';
        LocateText(1, 2);
        PrintTextWidth(line2, 21);
        LocateText(1, 3);
        PrintTextWidth("", 21);
    }
    int field = 1;
    while (result == 1) {
        DrawMenuBar();
        DrawRangeFields(field, &r);
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        // The value input types the graph variable itself for its key.
        if (character || key == KEY_CTRL_XTT || key == KEY_CTRL_RIGHT) {
            oneside_bcd* values[] = {&r.start, &r.end, &r.step};
            oneside_bcd value = *values[field - 1];
            if (InputRealValue(character, key, field + 3, &value, kRangePrompts[field - 1]) == 0) {
                TableRangeStore(field, &r, &value);
                if (field < 3)
                    ++field;
            }
            continue;
        }
        switch (key) {
        case KEY_CTRL_UP:
            if (field > 1)
                --field;
            break;
        case KEY_CTRL_DOWN:
            if (field < 3)
                ++field;
            break;
        case KEY_CTRL_EXE: result = 0; break;
        case KEY_CTRL_EXIT: result = kScreenExit; break;
        case KEY_CTRL_QUIT: result = kScreenQuit; break;
        default: break;
        }
    }
    // Closed by hand so that this happens before the menu slots are restored; the destructor would
    // run only after that.
    menuContext.Close();
    RestoreMenuSlots(0, 0, &saved);
    SetKeyMenuMask(mask);
    CursorOff();
    return result;
}

int GraphMemoryPopup(int which)
{
    constexpr int kPopupSize = 5;
    constexpr int kFrameSize = 4;
    PopupOpen(kPopupSize);
    DrawPopupFrame(kFrameSize);
    PrintMessageAt(1, 2, which == 0 ? 4 : 5);
    PrintMessageAt(1, 3, 14);
    PrintMessageAt(1, 4, 15);
    LocateText(3, 5);
    PrintText(" G-Mem[1~20]:");
    int n = 0;
    // Any result other than 0 skips the memory operation. The caller gets the input's result, even
    // when the store or recall itself failed and showed an error.
    const int result = InputNumberInRange(&n, 17, 5, 1, 20);
    if (result == 0) {
        const int error = which == 0 ? GMemStore(n) : GMemRecall(n);
        if (error != 0)
            ShowErrorBox(kErrMemory);
    }
    PopupClose(kPopupSize);
    return result;
}
