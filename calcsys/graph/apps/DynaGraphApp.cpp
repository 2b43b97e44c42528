// The dynamic-graph application's screens: the function list, the built-in
// functions, the variable screen with its range and speed screens, the run
// loop with the after-play screen and its store popup.
#include "calcsys/graph/apps/DynaGraph.h"

#include "calcsys/graph/apps/DynaMemory.h"
#include "calcsys/graph/apps/GraphListScreens.h"
#include "calcsys/graph/apps/GraphTableApp.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"
#include "calcsys/shell/ViewWindowScreen.h"

#include <cstring>

namespace dyna_graph_app {

using namespace menu_item;

// Codes of the function-list menus.
enum : int {
    kSelect = 1,
    kDelete = 2,
    kVariables = 3,
    kBuiltIn = 4,
    kRecall = 5,
    // The three type codes are consecutive, so the code minus 6 is the setting: 7 sets function
    // type 1.
    kTypeFirst = 6,
    kTypeLast = 8,
    // The five conversion codes index kConvertTypes after subtracting 9, so their order has to
    // match that table: 11 picks its third entry.
    kConvertFirst = 9,
    kConvertLast = 13,
};

constexpr unsigned kTheta = 0xE647;
// The selection bit of the dynamic graph; it is used to test, toggle and preset a function's
// selection.
constexpr std::uint8_t kDynamicFlag = 0x10;
// The last column is kept for the scroll marks, which leaves 20 columns for a letter and its
// value.
constexpr int kMarkColumn = 21;
constexpr int kLettersShown = 5;
constexpr int kFirstLetterLine = 3;

constexpr std::uint16_t kListMenuMask = 0x44;
constexpr std::uint16_t kChooseMenuMask = 199;
constexpr std::uint16_t kVarMenuMask = 193;
constexpr std::uint16_t kFieldMenuMask = 231;
constexpr std::uint16_t kAfterMenuMask = 199;

constexpr int kMessageTitle = 171;
constexpr int kMessageTooMany = 172;
constexpr int kMessageDynamicVar = 173;
constexpr int kMessageSetting = 174;
constexpr int kMessageSpeedControl = 175;
constexpr int kMessageDynamicSpeed = 176;
// The four speed names have consecutive message numbers, 518 to 521, in the order of speeds 1 to
// 4.
constexpr int kMessageSpeedFirst = 518;
constexpr int kMessageStoreIn = 4;
constexpr int kMessageDynamicMemory = 16;
constexpr int kMessageBlank = 17;
constexpr int kMessageYes = 2;
constexpr int kMessageNo = 3;
constexpr int kStorePopupSize = 5;

constexpr int kConvertTypes[] = {0x108, 0x198, 0x188, 0x1B8, 0x1A8};
// Indexed by field number minus 1, in the order start, end, pitch that the range screen uses for
// its value pointers.
constexpr const char* kRangePrompts[] = {" Start:", " End  :", " Step :"};

// The array index is the menu slot: the two Sub items refer to slots 1 and 2, so DynamicGraphMain
// has to register the records in this order.
const MenuRecord kListMenus[3] = {
    {{Ctl(55, kSelect), Ctl(56, kDelete), Sub(57, 1), Ctl(341, kVariables), Ctl(342, kBuiltIn), Ctl(100, kRecall)}},
    {{Ctl(61, 6), Ctl(62, 7), Ctl(63, 8), Sub(106, 2), None, None}},
    {{Ctl(127, 9), Ctl(128, 10), Ctl(129, 11), Ctl(130, 12), Ctl(131, 13), None}},
};
// Codes 1 to 4 are also used by other menus; a code has meaning only in the screen whose menu is
// in slot 0 at the time.
const MenuRecord kVarMenu = {{Ctl(55, 1), Ctl(16, 2), Ctl(344, 3), None, None, Ctl(346, 4)}};
const MenuRecord kSpeedMenu = {{Ctl(347, 1), Ctl(348, 2), Ctl(349, 3), Ctl(350, 4), None, None}};
// The first four codes match the speed menu, so they can be stored directly as the speed; 5 opens
// the store popup.
const MenuRecord kAfterMenu = {{Ctl(347, 1), Ctl(348, 2), Ctl(349, 3), Ctl(350, 4), Ctl(69, 5), None}};
const MenuRecord kChooseMenu = {{Ctl(55, 1), None, None, None, None, None}};
const MenuRecord kEmptyMenu = {};

// The built-in functions: display names (the square as the calculator's
// character) and token texts (0x89 +, 0x99 -, 0x8B square, 0xA8 ^, 0x81 sin,
// 0x82 cos, 0x83 tan).
const char* const kBuiltInNames[kDynaBuiltInCount] = {
    "Y=AX+B",
    "Y=A(X-B)\xE5\xC2+C",
    "Y=AX\xE5\xC2+BX+C",
    "Y=AX^3+BX\xE5\xC2+CX+D",
    "Y=Asin (BX+C)",
    "Y=Acos (BX+C)",
    "Y=Atan (BX+C)",
};
// Entries run parallel to kBuiltInNames. The literals are split after some escapes because a
// hexadecimal escape takes in all hex digits that follow: without the split, the B behind \x89
// would become part of the number.
const char* const kBuiltInTexts[kDynaBuiltInCount] = {
    "AX\x89" "B",
    "A(X\x99" "B)\x8B\x89" "C",
    "AX\x8B\x89" "BX\x89" "C",
    "AX\xA8" "3\x89" "BX\x8B\x89" "CX\x89" "D",
    "A\x81(BX\x89" "C)",
    "A\x82(BX\x89" "C)",
    "A\x83(BX\x89" "C)",
};

// The speed symbols: Stop&Go, Slow, Normal, Fast.
const char* const kSpeedSymbols[4] = {"\xE6\x9A\xE6\x9B", " >", " \xE6\x91", " \xE6\x97"};

// The first `columns` characters of a message.
char* MessagePrefix(int id, int columns, char* out)
{
    // strncpy adds no terminator when the message is longer than the prefix, so one is written
    // afterwards; the target needs columns + 1 bytes.
    char text[kMessageBufferBytes] = "";
    GetMessage(id, text);
    std::strncpy(out, text, static_cast<std::size_t>(columns));
    out[columns] = '\0';
    return out;
}

// A change that makes the frames (and the recalled memory) stale.
void Stale()
{
    // Both marks go together: RunFromVarScreen then finds neither frames nor a current recalled
    // memory, and computes the animation again.
    DynaFreeFrames();
    DynaSetRecalledCurrent(false);
}

bool Editable(int n)
{
    // Types other than these three can be neither edited nor selected from this list.
    const int type = GetGraphFuncType(n);
    return type == GRAPH_TYPE_Y || type == GRAPH_TYPE_PARAM || type == GRAPH_TYPE_R;
}

bool NonEmpty(int n)
{
    const std::uint32_t size = GraphFuncGetTextSize(n);
    // A text size of 1 counts as empty, just like 0.
    return size != 0 && size != 1;
}

// Saves the menu in slot 0 and puts the screen's own there.
struct ScreenMenu {
    const MenuRecord* saved = nullptr;
    std::uint16_t mask;
    // The old mask is read in the initializer, before the body replaces it, and the slot is saved
    // before the new record overwrites it.
    explicit ScreenMenu(const MenuRecord* record, std::uint16_t screenMask) : mask(GetKeyMenuMask())
    {
        SetKeyMenuMask(screenMask);
        SaveMenuSlots(0, 0, &saved);
        RegisterMenu(0, record);
        PushMenuContext(0);
    }
    // Undoes the constructor in reverse, so a screen may return from anywhere in its loop and its
    // caller's menu comes back.
    ~ScreenMenu()
    {
        PopMenuContext();
        RestoreMenuSlots(0, 0, &saved);
        SetKeyMenuMask(mask);
        CursorOff();
    }
    // A copy would run the destructor twice, popping one menu context too many.
    ScreenMenu(const ScreenMenu&) = delete;
    ScreenMenu& operator=(const ScreenMenu&) = delete;
};

void OpenSetup()
{
    std::int32_t changed = 0;
    SetupScreen("@DYNA", &changed);
    if (changed != 0)
        Stale();
}

// True when the window changed.
bool OpenViewWindow()
{
    // Any nonzero result leaves the frames valid. After a result of 0 they show the old window and
    // have to be computed again.
    if (ViewWindowScreen(VWIN_KIND_SINGLE) != 0)
        return false;
    Stale();
    return true;
}

// The one function selected for the dynamic graph, or 0.
int SingleSelected()
{
    // Returns 0 for no selected function and also as soon as a second one turns up, so 0 does not
    // mean that nothing is selected.
    int found = 0;
    for (int n = 1; n <= 20; ++n) {
        if (GraphFuncIsSelected(n, kDynamicFlag) == 0)
            continue;
        if (found != 0)
            return 0;
        found = n;
    }
    return found;
}

void ClearLine(int line)
{
    LocateText(1, line);
    PrintTextWidth("", kTextColumns);
}

void DrawFunctionLine()
{
    const int n = SingleSelected();
    if (n == 0) {
        PrintMessageAt(1, 1, kMessageTooMany);
        return;
    }
    char text[TokenFieldBytes(kTextColumns) + 8];
    FuncLabelText(n, text);
    LocateText(1, 1);
    PrintTextWidth(text, kTextColumns);
}

void DrawLetterLine(int line, const DynaCond* cond)
{
    char text[4] = " ";
    // COND counts letters from 1, so 3 becomes C; a number outside 1..26 is shown as A.
    text[0] = static_cast<char>('A' + (cond->letter >= 1 && cond->letter <= 26 ? cond->letter - 1 : 0));
    LocateText(1, line);
    PrintTextWidth(text, kTextColumns);
}

void DrawRange(const DynaCond* cond, int current)
{
    // The range screen passes the field being edited, 1 to 3; the after-play screen passes 0, as
    // nothing is edited there.
    range r{cond->start, cond->end, cond->pitch};
    DrawRangeFields(current, &r);
}

// The letters in use, A..Z.
int UsedLetters(const DynaVarInfo* info, int* letters)
{
    // Collects the indexes in alphabetical order and counted from 0, unlike the letter in COND:
    // with A and C in use the array begins 0, 2 and the count is 2.
    int count = 0;
    for (int i = 0; i < 26; ++i)
        if (info->letters[i] != 0)
            letters[count++] = i;
    return count;
}

void DrawVarScreen(const DynaCond* cond, const int* letters, int count, int top, int current)
{
    DrawFunctionLine();
    char line[64];
    MessagePrefix(kMessageDynamicVar, 12, line);
    char tail[8] = ":A  /";
    tail[1] = static_cast<char>('A' + (cond->letter >= 1 && cond->letter <= 26 ? cond->letter - 1 : 0));
    std::strcat(line, tail);
    std::strcat(line, DynaSpeedSymbol(cond->speed));
    LocateText(1, 2);
    PrintTextWidth(line, kTextColumns);
    for (int i = 0; i < kLettersShown; ++i) {
        const int at = top + i;
        const int screenLine = kFirstLetterLine + i;
        if (at >= count) {
            ClearLine(screenLine);
            continue;
        }
        char text[64] = " A=";
        text[1] = static_cast<char>('A' + letters[at]);
        complex_bcd value{};
        AlphaGet(static_cast<unsigned>('A' + letters[at]), &value);
        char field[32] = "";
        FormatValueWide(&value, field);
        // The value is cut to 10 characters, which with the three of the prompt stays clear of the
        // mark column.
        field[10] = '\0';
        std::strcat(text, field);
        LocateText(1, screenLine);
        PrintTextWidth(text, kMarkColumn - 1, at == current);
        LocateText(kMarkColumn, screenLine);
        // The top row shows that letters lie above, the fifth that more follow: with 7 letters and
        // top 0, 0 + 5 < 7 sets the lower mark. Otherwise a blank removes an old mark.
        if (i == 0 && top > 0)
            PrintText("\xE6\x92");
        else if (i == kLettersShown - 1 && top + kLettersShown < count)
            PrintText("\xE6\x93");
        else
            PrintText(" ");
    }
}

void ShowCondFailure()
{
    ShowErrorBox(kErrMemory);
}

// Picks the cheapest source for the animation: the recalled memory while it is current, a new
// computation when there are no frames, or the frames already kept.
int RunFromVarScreen(DynaCond* cond, const DynaVarInfo* info)
{
    int r = 0;
    int error = 0;
    if (DynaCurrentFrames() == kNullHandle && DynaRecalledIsCurrent()) {
        // A count of 0 means that the range is refused; error then says why, and the variable
        // screen stays open.
        const int count = DynaFrameCount(cond, &error);
        if (count == 0) {
            ShowErrorBox(error);
            return 0;
        }
        r = DynaRunLoop(DYNA_PLAY_STORED, count, cond, kNullHandle, info);
    } else if (DynaCurrentFrames() == kNullHandle) {
        int count = 0;
        const DynaFrames frames = DynaAllocFrames(cond, &count, &error);
        if (frames == kNullHandle) {
            ShowErrorBox(error);
            return 0;
        }
        // The block is registered before it is played, so a later Stale can free it however the
        // run ends.
        DynaSetCurrentFrames(frames);
        r = DynaRunLoop(DYNA_PLAY_COMPUTE, count, cond, frames, info);
    } else {
        // An accepted range value goes through Stale, so frames that are still here are played
        // with the count of the range they were made for. Frame and cycle are set to zero to begin
        // from the first step.
        const int count = DynaFrameCount(cond, &error);
        cond->frame = 0;
        cond->cycle = 0;
        r = DynaRunLoop(DYNA_PLAY_AGAIN, count, cond, DynaCurrentFrames(), info);
    }
    // DynaRunLoop passes this result on only when DynaPlay has shown an error; the graph/text key
    // is used up inside the loop. The frames may then be incomplete and are dropped.
    if (r == kScreenToggle)
        Stale();
    return r;
}

// The store popup of the after-play screen.
void StorePopup(DynaCond* cond, DynaFrames frames)
{
    PopupOpen(kStorePopupSize);
    DrawPopupFrame(kStorePopupSize);
    PrintMessageAt(1, 2, kMessageStoreIn);
    PrintMessageAt(1, 3, kMessageDynamicMemory);
    PrintMessageAt(1, 4, kMessageBlank);
    PrintMessageAt(1, 5, kMessageYes);
    PrintMessageAt(1, 6, kMessageNo);
    for (;;) {
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        // F1 stores; EXIT, F6 and QUIT just close the popup, and other keys are ignored. QUIT goes
        // no further than the popup here.
        if (key == KEY_CTRL_F1) {
            // The popup is closed before storing, so that an error box opens over the restored
            // screen.
            PopupClose(kStorePopupSize);
            if (DynaStoreMemory(frames, cond) != 0)
                ShowErrorBox(kErrMemory);
            return;
        }
        if (key == KEY_CTRL_EXIT || key == KEY_CTRL_F6 || key == KEY_CTRL_QUIT)
            break;
    }
    PopupClose(kStorePopupSize);
}

void Edit(GraphListCursor* c, const char* title, int key, bool character)
{
    if (!Editable(c->function))
        return;
    // The input moves the list cursor itself through the pointers. A result of 0 means the text
    // was taken and the frames are out of date; after other results they are kept.
    const int r = RunFunctionList(key, character, title, &c->top, &c->topPart, &c->function, &c->part);
    if (r == kScreenQuit)
        ResetListCursor(c);
    else if (r == 0)
        Stale();
}

void Delete(GraphListCursor* c)
{
    const int n = c->function;
    // The type is noted before the deletion and compared afterwards: if it changed, the part under
    // the cursor may no longer exist, so the cursor goes to part 0. The top part is reset only
    // when the same function heads the page.
    const int before = GetGraphFuncType(n);
    if (ConfirmDeleteFunction(n) != 0)
        return;
    Stale();
    if (GetGraphFuncType(n) != before) {
        c->part = 0;
        if (c->top == n)
            c->topPart = 0;
    }
}

void ChooseBuiltIn(GraphListCursor* c)
{
    int choice = 0;
    const int r = ChooseFromList(kBuiltInNames, kDynaBuiltInCount, &choice);
    if (r == kScreenQuit) {
        ResetListCursor(c);
        return;
    }
    // Any other nonzero result means that no function was chosen, and the entry under the cursor
    // stays as it is.
    if (r != 0)
        return;
    Stale();
    const int n = c->function;
    // The header already carries the dynamic flag, so the built-in function is selected as soon as
    // it is stored over the function under the cursor.
    const FuncItem header{GRAPH_TYPE_Y, kDynamicFlag, 2};
    std::uint8_t bytes[4];
    std::memcpy(bytes, &header, sizeof bytes);
    // The choice counts from 1 and the table from 0: choice 3 stores the text of Y=AX
    // squared+BX+C.
    if (GraphFuncStore(n, bytes, reinterpret_cast<const TokByte*>(kBuiltInTexts[choice - 1])) != 0)
        ShowErrorBox(kErrMemory);
}

// Handles the keys that are not characters. The two code ranges of the submenus are tested first
// and return; single codes follow in the switch.
void HandleListKey(GraphListCursor* c, const char* title, int key)
{
    const int n = c->function;
    if (key >= kTypeFirst && key <= kTypeLast) {
        SetFuncTypeSetting(key - kTypeFirst);
        Stale();
        // The function becomes the first line of the page with part 0, since the new type may list
        // a different number of parts.
        c->top = n;
        c->topPart = c->part = 0;
        MenuDropSubmenus();
        return;
    }
    if (key >= kConvertFirst && key <= kConvertLast) {
        // A nonzero result counts as a completed conversion; with 0 the frames stay valid.
        if (ConvertFunctionType(n, kConvertTypes[key - kConvertFirst]) != 0)
            Stale();
        MenuDropSubmenus();
        return;
    }
    switch (key) {
    case kSelect:
        // An empty function or one of another type cannot be selected. Otherwise the flag is
        // toggled, and the frames, which show the old selection, are dropped.
        if (NonEmpty(n) && Editable(n)) {
            GraphFuncSetFlags(n, GraphFuncIsSelected(n, kDynamicFlag) ? 0 : 1, kDynamicFlag);
            Stale();
        }
        break;
    case kDelete:
    case KEY_CTRL_DEL: Delete(c); break;
    case kVariables:
    case KEY_CTRL_EXE:
        MenuDropSubmenus();
        // EXIT comes back to the cursor's old place, while QUIT moves it to the start of the list.
        if (DynaVarScreen(0) == kScreenQuit)
            ResetListCursor(c);
        break;
    case kBuiltIn: ChooseBuiltIn(c); break;
    case kRecall:
        if (DynaVarScreen(1) == kScreenQuit)
            ResetListCursor(c);
        break;
    case KEY_CTRL_SETUP: OpenSetup(); break;
    case KEY_CTRL_VWINDOW: OpenViewWindow(); break;
    case KEY_CTRL_QUIT: ResetListCursor(c); break;
    case KEY_CTRL_XTT: {
        const int type = GetGraphFuncType(n);
        // The variable typed depends on the function: T for a parametric one, the theta token for
        // r=, and X for the rest.
        Edit(c, title, type == GRAPH_TYPE_PARAM ? 'T' : type == GRAPH_TYPE_R ? static_cast<int>(kTheta) : 'X', true);
        break;
    }
    case KEY_CTRL_RIGHT: Edit(c, title, KEY_CTRL_RIGHT, false); break;
    case KEY_CTRL_UP:
    case KEY_CTRL_DOWN: GraphListCursorMove(&c->top, &c->topPart, &c->function, &c->part, key); break;
    case KEY_CTRL_FMEM_LIST:
        // The function-memory token is given as the first character, so that the line input opens
        // with the insertion under way.
        if (FuncMemoryListPopup() == FMEM_LIST_INSERT)
            Edit(c, title, static_cast<int>(kFMemToken), true);
        break;
    default: break;
    }
}

} // namespace dyna_graph_app

const char* const* DynaBuiltInNames()
{
    return dyna_graph_app::kBuiltInNames;
}

const char* DynaBuiltInText(int k)
{
    // Counts from 1, like the choice of ChooseFromList, and gives null outside the table.
    return k >= 1 && k <= kDynaBuiltInCount ? dyna_graph_app::kBuiltInTexts[k - 1] : nullptr;
}

const char* DynaSpeedSymbol(int speed)
{
    // A speed outside 1..4 is shown with the third symbol, Normal.
    return dyna_graph_app::kSpeedSymbols[speed >= 1 && speed <= 4 ? speed - 1 : 2];
}

char* FuncLabelText(int n, char* out)
{
    const int type = GraphFuncGetType(n);
    char* p = out;
    switch (type) {
    case GRAPH_TYPE_PARAM: *p++ = 'f'; break;
    case GRAPH_TYPE_R: AppendCharCode(p, 0xE5B2); break;
    case GRAPH_TYPE_X: AppendCharCode(p, 0xE5B3); break;
    default: AppendCharCode(p, 0xE5B4); break;
    }
    IntToDecimal(n, p);
    p += std::strlen(p);
    *p++ = '=';
    *p = '\0';
    // The prefix can be a multi-byte character, so columns are counted, not bytes. A label f12=
    // takes 4 columns and leaves 17 of the 21 for the text.
    const int used = TextColumns(out);
    TokensToField(GraphFuncGetText(n), p, kTextColumns - used);
    return out;
}

int DynamicGraphEntry(int /*first*/, std::uint16_t /*subMode*/)
{
    return DynamicGraphMain();
}

// Sets up the menus once and then repeats: draw the list, read a key, act on it. The other screens
// are called from here and return here, and the loop has no exit of its own.
int DynamicGraphMain()
{
    using namespace dyna_graph_app;
    for (int i = 0; i < 3; ++i)
        RegisterMenu(i, &kListMenus[i]);
    PushBaseMenu(0);
    SetKeyMenuMask(kListMenuMask);
    SetOptionMenuSet(2);
    SetVariableMenuSet(2);
    SetShiftMenuSet(2);
    SetProgramMenuSet(0);
    SetAlphaMenuSet(0);
    GraphListCursor cursor{};
    ResetListCursor(&cursor);
    // Frames and the recalled mark outlive a single screen, so a new start clears what an earlier
    // run may have left.
    Stale();
    const int funcType = SetupGet(SETUP_FUNC_TYPE);
    // The type menu offers settings 0 to 2, so 3 to 7 are replaced by 0 on entry.
    if (funcType >= 3 && funcType <= 7)
        SetFuncTypeSetting(0);
    for (;;) {
        // Set again in each round because the after-play screen selects another set, which
        // ScreenMenu does not restore.
        SetShiftMenuSet(2);
        char head[kMessageBufferBytes + 1];
        MessagePrefix(kMessageTitle, 12, head);
        std::strcat(head, ":");
        char title[64];
        AppendFuncTypeName(title, head);
        DrawGraphFuncList(title, cursor.top, cursor.topPart, cursor.function, cursor.part);
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            Edit(&cursor, title, key, true);
        else
            HandleListKey(&cursor, title, key);
    }
}

// Returns 0 with the position, counted from 1, in *choice. On every other return *choice is not
// written.
int ChooseFromList(const char* const* names, int count, int* choice)
{
    using namespace dyna_graph_app;
    ScreenMenu menu(&kChooseMenu, kChooseMenuMask);
    SetShiftMenuSet(2);
    constexpr int kLines = 7;
    int top = 1;
    int current = 1;
    for (;;) {
        for (int line = 1; line <= kLines; ++line) {
            const int k = top + line - 1;
            LocateText(1, line);
            PrintTextWidth(k <= count ? names[k - 1] : "", kTextColumns, k == current);
        }
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        switch (key) {
        case KEY_CTRL_DOWN:
            if (current < count) {
                ++current;
                // Seven lines fit: moving to entry 8 with top 1 makes top 2, so the cursor stays
                // on the last line.
                if (current > top + kLines - 1)
                    ++top;
            }
            break;
        case KEY_CTRL_UP:
            if (current > 1) {
                --current;
                if (current < top)
                    top = current;
            }
            break;
        case 1:
        case KEY_CTRL_EXE: *choice = current; return 0;
        case KEY_CTRL_EXIT: return kScreenExit;
        case KEY_CTRL_QUIT: return kScreenQuit;
        case KEY_CTRL_SETUP: OpenSetup(); break;
        case KEY_CTRL_VWINDOW:
            // A changed window ends the list without a choice; a window left as it was returns to
            // the list.
            if (OpenViewWindow())
                return -1;
            break;
        default: break;
        }
    }
}

// Mode 0 works on the functions selected in the list; the other mode recalls the dynamic memory
// and plays it first. Both then share the letter loop.
int DynaVarScreen(int mode)
{
    using namespace dyna_graph_app;
    ScreenMenu menu(&kVarMenu, kVarMenuMask);
    DynaVarInfo info{};
    int selected = 0;
    DynaCond cond{};
    if (mode == 0) {
        if (DynaScanVariables(&info, &selected) == 0) {
            // The scan returns 0 in two cases, which the count of selected functions tells apart:
            // functions without a letter, or no function selected.
            ShowErrorBox(selected != 0 ? kErrNoVariable : kErrCondition);
            return kScreenExit;
        }
        if (DynaPrepareCond(&cond, &info) != 0) {
            ShowCondFailure();
            return kScreenExit;
        }
    } else {
        // When COND cannot be read, the defaults are written and read back; the screen gives up
        // only if either of these steps fails too.
        if (DynaReadCond(&cond) != 0 && (DynaDefaultCond() != 0 || DynaReadCond(&cond) != 0)) {
            ShowCondFailure();
            return kScreenExit;
        }
        const int rc = DynaRecallMemory(&info, &cond);
        // These two results leave the screen without a further error box; other nonzero results
        // are reported as a memory error.
        if (rc == 64 || rc == kDynaMemMissing)
            return kScreenExit;
        if (rc != 0) {
            ShowCondFailure();
            return kScreenExit;
        }
        DynaWriteCond(&cond);
        // The scan runs again after the recall, so that the letters listed below are those of the
        // functions now selected.
        if (DynaScanVariables(&info, &selected) == 0) {
            ShowErrorBox(selected != 0 ? kErrNoVariable : kErrCondition);
            return kScreenExit;
        }
        int error = 0;
        const int count = DynaFrameCount(&cond, &error);
        if (count == 0) {
            ShowErrorBox(error);
            return kScreenExit;
        }
        cond.frame = 0;
        cond.cycle = 0;
        // Marked before playing, so that EXE on this screen can show the recalled memory again
        // instead of computing frames, until some change calls Stale.
        DynaSetRecalledCurrent(true);
        if (DynaRunLoop(DYNA_PLAY_STORED, count, &cond, kNullHandle, &info) == kScreenQuit)
            return kScreenQuit;
    }
    int letters[26] = {};
    // Both modes leave earlier when the scan finds no letter, so count is at least 1 and the
    // modulo steps below cannot divide by zero.
    const int count = UsedLetters(&info, letters);
    int current = 0;
    int top = 0;
    for (;;) {
        // Keeps the cursor among the five visible letters: a wrap from 0 to the seventh letter
        // gives current 6 and top 2.
        if (current < top)
            top = current;
        if (current >= top + kLettersShown)
            top = current - kLettersShown + 1;
        DrawVarScreen(&cond, letters, count, top, current);
        DrawMenuBar();
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        // The value input types the graph variable itself for its key.
        if (character || key == KEY_CTRL_XTT || key == KEY_CTRL_RIGHT) {
            const unsigned letter = static_cast<unsigned>('A' + letters[current]);
            complex_bcd cell{};
            AlphaGet(letter, &cell);
            oneside_bcd value = cell.re;
            char prompt[4] = " A=";
            prompt[1] = static_cast<char>(letter);
            if (InputRealValueBlankMenu(character, key, kFirstLetterLine + current - top, &value, prompt) == 0) {
                // The cell is cleared before the new real value goes in, so an imaginary part the
                // letter had is dropped.
                cell = complex_bcd{};
                cell.re = value;
                AlphaSet(letter, &cell);
                Stale();
                // After an accepted value the cursor goes on to the next letter, and from the last
                // to the first.
                current = (current + 1) % count;
            }
            continue;
        }
        int changed = 0;
        switch (key) {
        case 1:
            // The list index counts from 0 and COND from 1: C has index 2 and is stored as 3.
            cond.letter = static_cast<std::uint16_t>(letters[current] + 1);
            if (DynaWriteCond(&cond) != 0)
                ShowCondFailure();
            // A different dynamic letter changes every step, and this copy of COND has changed
            // even if writing it failed.
            Stale();
            break;
        case 2: {
            // The range screen writes COND at every accepted value: the
            // frames are stale even when QUIT leaves it.
            const int r = DynaRangeScreen(&cond, &changed);
            if (changed != 0)
                Stale();
            if (r == kScreenQuit)
                return kScreenQuit;
            break;
        }
        case 3:
            // The changed flag is not looked at here: the speed affects how frames are shown, not
            // what they contain, so they are kept.
            if (DynaSpeedScreen(&cond, &changed) == kScreenQuit)
                return kScreenQuit;
            break;
        case KEY_CTRL_UP: current = (current + count - 1) % count; break;
        case KEY_CTRL_DOWN: current = (current + 1) % count; break;
        case 4:
        case KEY_CTRL_EXE:
            // Other results, an error included, leave the variable screen open.
            if (RunFromVarScreen(&cond, &info) == kScreenQuit)
                return kScreenQuit;
            break;
        case KEY_CTRL_SETUP: OpenSetup(); break;
        case KEY_CTRL_VWINDOW: OpenViewWindow(); break;
        case KEY_CTRL_EXIT: return kScreenExit;
        case KEY_CTRL_QUIT: return kScreenQuit;
        default: break;
        }
    }
}

int DynaRangeScreen(DynaCond* cond, int* changed)
{
    using namespace dyna_graph_app;
    ScreenMenu menu(&kEmptyMenu, kFieldMenuMask);
    ClearLine(1);
    PrintMessageAt(1, 2, kMessageSetting);
    DrawLetterLine(3, cond);
    int field = 1;
    for (;;) {
        DrawMenuBar();
        DrawRange(cond, field);
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        // The value input types the graph variable itself for its key.
        if (character || key == KEY_CTRL_XTT || key == KEY_CTRL_RIGHT) {
            oneside_bcd* values[] = {&cond->start, &cond->end, &cond->pitch};
            // The input works on a copy, so a cancelled entry leaves COND unchanged.
            oneside_bcd value = *values[field - 1];
            if (InputRealValue(character, key, field + 3, &value, kRangePrompts[field - 1]) == 0) {
                // A value entered as a fraction is turned into a decimal before it is kept as a
                // start, end or pitch.
                FractionToDecimal(&value, &value);
                *values[field - 1] = value;
                // Written after each accepted field, so none of the three exit keys has anything
                // left to save.
                if (DynaWriteCond(cond) != 0)
                    ShowCondFailure();
                *changed = 1;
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
        case KEY_CTRL_EXE: return 0;
        case KEY_CTRL_EXIT: return kScreenExit;
        case KEY_CTRL_QUIT: return kScreenQuit;
        default: break;
        }
    }
}

int DynaSpeedScreen(DynaCond* cond, int* changed)
{
    using namespace dyna_graph_app;
    ScreenMenu menu(&kSpeedMenu, kFieldMenuMask);
    PrintMessageAt(1, 1, kMessageSpeedControl);
    for (int i = 0; i < 4; ++i) {
        char text[kMessageBufferBytes + 8];
        MessagePrefix(kMessageSpeedFirst + i, 12, text);
        std::strcat(text, DynaSpeedSymbol(i + 1));
        LocateText(1, 3 + i);
        PrintTextWidth(text, kTextColumns);
    }
    ClearLine(7);
    for (;;) {
        char line[kMessageBufferBytes + 8];
        MessagePrefix(kMessageDynamicSpeed, 14, line);
        std::strcat(line, ":  ");
        std::strcat(line, DynaSpeedSymbol(cond->speed));
        LocateText(1, 2);
        PrintTextWidth(line, kTextColumns);
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        if (key >= 1 && key <= 4) {
            cond->speed = static_cast<std::uint16_t>(key);
            cond->frame = 0;
            cond->cycle = 0;
            if (DynaWriteCond(cond) != 0)
                ShowCondFailure();
            *changed = 1;
            continue;
        }
        switch (key) {
        case KEY_CTRL_EXE: DynaWriteCond(cond); return 0;
        case KEY_CTRL_EXIT: DynaWriteCond(cond); return kScreenExit;
        case KEY_CTRL_QUIT: return kScreenQuit;
        default: break;
        }
    }
}

// Alternates between playing and the after-play screen until an error, EXIT or QUIT ends it.
int DynaRunLoop(int mode, int count, DynaCond* cond, DynaFrames frames, const DynaVarInfo* info)
{
    for (;;) {
        const int r = DynaPlay(mode, count, cond, frames);
        if (r == kScreenToggle || r == kScreenQuit)
            return r;
        // Whether the stored memory or the frame block is the source is settled before the mode
        // changes, so a replay stays with the same source. A null handle means the stored memory.
        const bool stored = frames == kNullHandle || mode == DYNA_PLAY_STORED || mode == DYNA_PLAY_STORED_AGAIN ||
                            mode == DYNA_PLAY_STORED_WAIT;
        const int after = DynaAfterPlay(cond, info, count, frames);
        // A first run in compute mode goes on with DYNA_PLAY_AGAIN, so the frames are not computed
        // twice. The graph/text key selects the variant whose first frame waits for EXE.
        if (after == 0)
            mode = stored ? DYNA_PLAY_STORED_AGAIN : DYNA_PLAY_AGAIN;
        else if (after == kScreenToggle)
            mode = stored ? DYNA_PLAY_STORED_WAIT : DYNA_PLAY_AGAIN_WAIT;
        else
            return after;
    }
}

int DynaAfterPlay(DynaCond* cond, const DynaVarInfo* /*info*/, int /*count*/, DynaFrames frames)
{
    using namespace dyna_graph_app;
    ScreenMenu menu(&kAfterMenu, kAfterMenuMask);
    SetShiftMenuSet(5);
    for (;;) {
        DrawFunctionLine();
        PrintMessageAt(1, 2, kMessageSetting);
        DrawLetterLine(3, cond);
        // The range is shown for information; changing it takes the variable screen.
        DrawRange(cond, 0);
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        // A speed key also returns 0, so the animation starts again at once with the new speed,
        // from its first frame.
        if (key >= 1 && key <= 4) {
            cond->speed = static_cast<std::uint16_t>(key);
            cond->frame = 0;
            cond->cycle = 0;
            if (DynaWriteCond(cond) != 0)
                ShowCondFailure();
            return 0;
        }
        switch (key) {
        // After the popup the loop redraws this screen, whether or not the memory was stored.
        case 5: StorePopup(cond, frames); break;
        case KEY_CTRL_EXE: return 0;
        case KEY_CTRL_EXIT: return kScreenExit;
        case KEY_CTRL_QUIT: return kScreenQuit;
        case KEY_CTRL_GRAPH_TEXT: return kScreenToggle;
        default: break;
        }
    }
}
