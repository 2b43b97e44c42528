/*
 * Edits the lines of the graph function list and stores the formulas, with the title, deletion
 * question and range fields drawn around it. A key pressed on the list goes through
 * RunFunctionList to EditFunctionLine, which sets up the editor's menu and runs a loop that feeds
 * keys to one text line until EXE stores it or EXIT or QUIT leaves. Storing depends on the current
 * folder, which decides the selection flag the function gets. A parametric function keeps both
 * parts in one text with a separator between them, so editing one part must measure and preserve
 * the other.
 */
#include "calcsys/graph/apps/GraphListScreens.h"

#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <cstring>
#include <strings.h>

namespace graph_list_screens {

// Splits the text of a parametric function into its X part in front and its Y part behind.
constexpr TokByte kSeparator = 0xF6;
constexpr int kLineBytes = 255;
constexpr int kBufferBytes = kLineBytes + 1;
// Room for two full lines, the separator and the closing zero, so StoreGraphFunction can join both
// parts first and check the length afterwards.
constexpr int kJoinBytes = 2 * kBufferBytes + 2;
constexpr int kFirstListLine = 2;
constexpr int kLastListLine = 7;
constexpr std::uint16_t kEditorMenuMask = 0x60;

// Codes the line editor refuses as the first key: newline and the store arrow.
constexpr int kCodeNewline = 13;
constexpr int kCodeStore = 14;

constexpr unsigned kNameY = 0xE5B4;
constexpr unsigned kNameX = 0xE5B3;
constexpr unsigned kNameR = 0xE5B2;
// Inserted into the formula by the variable key when the function is of the r= type.
constexpr unsigned kTheta = 0xE647;

// Func Type names by SET UP item 24.
constexpr const char* kFuncTypeNames[] = {"Y=", "r=", "Param", "X=c", "Y>", "Y<", "Y\x12", "Y\x10"};

// Title messages.
constexpr int kMessageGraphGraph = 458;
constexpr int kMessageGraphToTable = 302;
constexpr int kMessageTableGraph = 457;
constexpr int kMessageGraphFunc = 301;
constexpr int kMessageTableFunc = 702;

// The deletion question.
constexpr int kPopupSize = 5;
constexpr int kFrameSize = 4;
constexpr int kMessageDeleteFormula = 7;
constexpr int kMessageBlank = 8;
constexpr int kMessageYes = 2;
constexpr int kMessageNo = 3;

// The function-reference tokens of the editor's F-keys, with the icons of
// the variable menu's graph page.
struct ReferenceKey {
    std::int16_t icon;
    unsigned token;
};
// The order counts: an application offering fewer keys gets the first entries of this table.
constexpr ReferenceKey kReferenceKeys[] = {
    {123, 0x7FF0}, {127, 0x7FF1}, {129, 0x7FF2}, {130, 0x7FF3}, {131, 0x7FF4},
};

// The editor's menu: registered as menu 0 while it runs.
MenuRecord EditorMenu;

// Compares without regard to case.
bool InFolder(const char* name)
{
    char folder[16] = "";
    GetCurrentFolder(folder);
    return strcasecmp(folder, name) == 0;
}

// How many reference keys the current application offers.
int ReferenceKeyCount()
{
    if (InFolder("@GRAPH") || InFolder("@TABLE"))
        return 5;
    // The fifth reference, 0x7FF4, is left out here; the statistics and spreadsheet folders below
    // get only the first, 0x7FF0.
    if (InFolder("@DYNA"))
        return 4;
    if (InFolder("@STAT") || InFolder("@SSHEET"))
        return 1;
    return 0;
}

void BuildEditorMenu()
{
    // Blanked first, so that keys from an earlier, longer menu do not stay behind the new ones.
    EditorMenu = MenuRecord{};
    const int count = ReferenceKeyCount();
    for (int i = 0; i < count; ++i)
        EditorMenu.items[i] = {kReferenceKeys[i].icon, MENU_ACTION_CHARACTER, kReferenceKeys[i].token};
}

bool IsParam(int n)
{
    return GetGraphFuncType(n) == GRAPH_TYPE_PARAM;
}

// The screen line of (n, part), counting list lines from the top line; the
// last list line when it lies further down.
int ScreenLine(int top, int topPart, int n, int part)
{
    int line = kFirstListLine;
    int f = top;
    // topPart has a meaning only for a parametric function and is ignored for others.
    int p = IsParam(top) ? topPart : 0;
    while ((f != n || p != part) && line < kLastListLine && f <= kGraphFuncCount) {
        if (p == 0 && IsParam(f)) {
            p = 1;
        } else {
            ++f;
            p = 0;
        }
        ++line;
    }
    return line;
}

unsigned RelationOf(int type)
{
    switch (type) {
    case GRAPH_TYPE_Y_LESS: return '<';
    case GRAPH_TYPE_Y_GREATER: return '>';
    // The codes 0x10 and 0x12 are the same characters that end the last two names in
    // kFuncTypeNames.
    case GRAPH_TYPE_Y_LESS_EQUAL: return 0x10;
    case GRAPH_TYPE_Y_GREATER_EQUAL: return 0x12;
    default: return '=';
    }
}

// "Y1=", "Xt3=", "r12<" ...
void BuildPrompt(char* out, int n, int part, int type)
{
    // AppendCharCode moves p on by itself, while IntToDecimal does not, so the end of the number
    // has to be found with strlen.
    char* p = out;
    if (type == GRAPH_TYPE_PARAM) {
        AppendCharCode(p, part == 0 ? kNameX : kNameY);
        *p++ = 't';
    } else {
        AppendCharCode(p, type == GRAPH_TYPE_X ? kNameX : type == GRAPH_TYPE_R ? kNameR : kNameY);
    }
    IntToDecimal(n, p);
    p += std::strlen(p);
    AppendCharCode(p, RelationOf(type));
    *p = '\0';
}

bool IsFuncMemoryKey(int key)
{
    // Besides the real keys this accepts the popup's own results, because EditorKey queues those
    // as the next key and they come back through this test.
    return key == KEY_CTRL_FMEM_LIST || key == KEY_CTRL_FMEM_STORE || key == KEY_CTRL_FMEM_RECALL ||
           key == FMEM_LIST_STORE || key == FMEM_LIST_RECALL || key == FMEM_LIST_INSERT;
}

int FuncMemoryCommand(int key)
{
    if (key == KEY_CTRL_FMEM_STORE || key == FMEM_LIST_STORE)
        return FMEM_COMMAND_STORE;
    if (key == KEY_CTRL_FMEM_RECALL || key == FMEM_LIST_RECALL)
        return FMEM_COMMAND_RECALL;
    // The insert result lands here too and opens the list again.
    return FMEM_COMMAND_LIST;
}

bool IsEditingKey(int key)
{
    return key == KEY_CTRL_AC || key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT || key == KEY_CTRL_DEL ||
           key == KEY_CTRL_PASTE || key == KEY_CTRL_CLIP_LEFT || key == KEY_CTRL_CLIP_RIGHT;
}

// State of the line being edited: the text with its length limit and cursor, and where it stands
// on the screen. maxLength is smaller for a parametric function, whose other part shares the same
// text.
struct Line {
    TokByte text[kBufferBytes];
    int maxLength;
    int cursor;
    int scroll;
    int column;
    int line;
};

// One key of the editor: 1 to go on, or the editor's result.
int EditorKey(int n, int part, int type, Line* l, int* pending, std::int32_t key, bool character)
{
    if (character) {
        l->cursor = EditInsertCode(l->text, l->maxLength, l->cursor, static_cast<unsigned>(key));
        return 1;
    }
    if (key == KEY_CTRL_XTT) {
        // The key gives the variable that fits the function's type: T, theta or X.
        const unsigned code = type == GRAPH_TYPE_PARAM ? 'T' : type == GRAPH_TYPE_R ? kTheta : 'X';
        l->cursor = EditInsertCode(l->text, l->maxLength, l->cursor, code);
        return 1;
    }
    if (IsEditingKey(key)) {
        // EditLineKey gets a copy that it may change. After a clip key a non-zero remainder is the
        // key that ended the clipping, and it is queued to be handled next; for other editing keys
        // it is dropped.
        int k = key;
        EditLineKey(l->text, l->maxLength, &l->scroll, &l->cursor, &k, l->column, l->line);
        if ((key == KEY_CTRL_CLIP_LEFT || key == KEY_CTRL_CLIP_RIGHT) && k != 0)
            *pending = k;
        return 1;
    }
    if (IsFuncMemoryKey(key)) {
        const int result = FuncMemoryPopup(FuncMemoryCommand(key), l->text, &l->cursor, l->maxLength);
        // These results ask for another popup, so they are queued and open it on the next round of
        // the loop.
        if (result == FMEM_LIST_STORE || result == FMEM_LIST_RECALL || result == FMEM_LIST_INSERT)
            *pending = result;
        return 1;
    }
    switch (key) {
    case KEY_CTRL_EXE:
        // An empty line is not stored; EXE then simply stays in the editor.
        if (l->text[0] == 0)
            return 1;
        if (StoreGraphFunction(n, part, l->text) == 0)
            return 0;
        // After a failed store the editor goes on with the text intact, so it can be shortened and
        // stored again.
        ShowErrorBox(kErrMemory);
        return 1;
    case KEY_CTRL_EXIT: return kScreenExit;
    case KEY_CTRL_QUIT: return kScreenQuit;
    default: return 1;
    }
}

// The right arrow opens the stored text for editing. Any other first key starts with an empty line
// and is then handled as the first key typed into it.
int EditLoop(int key, bool isCharacter, int top, int topPart, int n, int part)
{
    const int type = GetGraphFuncType(n);
    Line l{};
    l.maxLength = kLineBytes;
    const bool param = type == GRAPH_TYPE_PARAM;
    const bool loadText = key == KEY_CTRL_RIGHT && !isCharacter;
    // A parametric function needs its stored text even for a fresh line, because the length of the
    // other part limits this one.
    if (param || loadText) {
        TokByte stored[kBufferBytes + 8] = {};
        GraphFuncCopyText(n, stored);
        // Both helpers cut stored down to the part being edited and return the bytes the rest
        // needs. If the other part has 20 bytes, 21 are reserved and 255 - 21 = 234 remain.
        const int reserved = param ? (part == 0 ? CutAtSeparator(stored) : KeepSecondPart(stored)) : 0;
        l.maxLength = kLineBytes - reserved;
        if (loadText)
            TkStrNCpy(l.text, stored, l.maxLength + 1);
    }
    l.line = ScreenLine(top, topPart, n, part);
    // The text starts right behind the prompt: column 4 after "Y1=", 5 after "Xt1=", and one
    // further for numbers of two digits.
    l.column = (param ? 5 : 4) + (n > 9 ? 1 : 0);
    char prompt[16];
    BuildPrompt(prompt, n, part, type);
    LocateText(1, l.line);
    PrintTextWidth(prompt, kTextColumns);
    // Zero means that no key is waiting. The right arrow has done its work by loading the text and
    // must not move the cursor as well.
    int pending = loadText ? 0 : key;
    bool pendingCharacter = isCharacter;
    for (;;) {
        l.scroll = EditRedrawLine(l.text, l.scroll, l.cursor, l.column, l.line);
        DrawMenuBar();
        std::int32_t k = 0;
        bool character = false;
        if (pending != 0) {
            k = pending;
            character = pendingCharacter;
            // Cleared before EditorKey runs, since that may queue a new key. Keys queued there are
            // control keys, so the character mark is dropped too.
            pending = 0;
            pendingCharacter = false;
        } else {
            character = GetKey(&k) == 1;
        }
        const int result = EditorKey(n, part, type, &l, &pending, k, character);
        if (result != 1)
            return result;
    }
}

} // namespace graph_list_screens

char* AppendFuncTypeName(char* dest, const char* src)
{
    // dest and src may be the same buffer, in which case the name is appended in place and the
    // copy, undefined for overlapping strings, is skipped. A type outside 0..7 adds nothing. dest
    // needs room for up to five more characters.
    if (dest != src)
        std::strcpy(dest, src);
    const int type = SetupGet(SETUP_FUNC_TYPE);
    if (type >= 0 && type < 8)
        std::strcat(dest, graph_list_screens::kFuncTypeNames[type]);
    return dest;
}

char* DualScreenTitle(char* dest)
{
    using namespace graph_list_screens;
    int message = kMessageGraphFunc;
    // The table application follows its own dual setting; the others use the dual screen item, and
    // a value outside 0..2 keeps the message chosen above.
    if (InFolder("@TABLE")) {
        message = SetupGet(SETUP_DUAL_TABLE) == 0 ? kMessageTableGraph : kMessageTableFunc;
    } else {
        switch (SetupGet(SETUP_DUAL_SCREEN)) {
        case 0: message = kMessageGraphGraph; break;
        case 1: message = kMessageGraphToTable; break;
        case 2: message = kMessageTableGraph; break;
        default: break;
        }
    }
    dest[0] = '\0';
    GetMessage(message, dest);
    // The messages are kept padded to the line; the title goes on behind the text.
    for (std::size_t end = std::strlen(dest); end > 0 && dest[end - 1] == ' ';)
        dest[--end] = '\0';
    // A message "AB" padded with blanks becomes "AB:" and, with function type 0, "AB:Y=".
    std::strcat(dest, ":");
    return AppendFuncTypeName(dest, dest);
}

// Leaves the first part in text and returns the bytes to reserve for the rest, its length plus the
// separator. Without a separator the text stays whole and 1 is returned, for the separator still
// to be added.
int CutAtSeparator(TokByte* text)
{
    TokByte* separator = const_cast<TokByte*>(TkStrFindCode(text, graph_list_screens::kSeparator));
    if (separator == nullptr)
        return 1;
    const int second = TkStrLen(separator + 1);
    *separator = 0;
    return second + 1;
}

int KeepSecondPart(TokByte* text)
{
    const TokByte* separator = TkStrFindCode(text, graph_list_screens::kSeparator);
    if (separator == nullptr)
        return 1;
    // Counts the first part and the separator: with the separator at index 4 the result is 5.
    const int first = static_cast<int>(separator - text) + 1;
    // The two ranges overlap, hence memmove; the extra byte carries the closing zero along.
    std::memmove(text, separator + 1, static_cast<std::size_t>(TkStrLen(separator + 1)) + 1);
    return first;
}

int RunFunctionList(int key, bool isCharacter, const char* title, std::int32_t* top, std::int32_t* topPart,
                    std::int32_t* function, std::int32_t* part)
{
    const int result = EditFunctionLine(key, isCharacter, title, *top, *topPart, *function, *part);
    // Only a stored line moves the cursor down. After EXIT, QUIT or a refused first key the
    // position stays, so the caller can act on the same line.
    if (result == 0)
        GraphListCursorMove(top, topPart, function, part, KEY_CTRL_DOWN);
    return result;
}

int EditFunctionLine(int key, bool isCharacter, const char* title, int top, int topPart, int n, int part)
{
    using namespace graph_list_screens;
    (void)title;
    // The menu mask and slot 0 belong to the calling screen. They are saved here and restored in
    // reverse order below, whichever way the editor ends.
    const std::uint16_t mask = GetKeyMenuMask();
    SetKeyMenuMask(kEditorMenuMask);
    const MenuRecord* savedSlot = nullptr;
    SaveMenuSlots(0, 0, &savedSlot);
    BuildEditorMenu();
    RegisterMenu(0, &EditorMenu);
    MenuContextScope menuContext(0);
    int result = kScreenNothing;
    // When the first key is refused, the result remains kScreenNothing and nothing is drawn or
    // stored.
    if (key != kCodeNewline && key != kCodeStore)
        result = EditLoop(key, isCharacter, top, topPart, n, part);
    menuContext.Close();
    RestoreMenuSlots(0, 0, &savedSlot);
    SetKeyMenuMask(mask);
    CursorOff();
    return result;
}

// Stores one line as function n and returns 0 or kErrMemory. For a parametric function, text
// replaces only the given part and the other part is taken from the stored text. In either failure
// the colour, type and flags are left untouched.
int StoreGraphFunction(int n, int part, const TokByte* text)
{
    using namespace graph_list_screens;
    int type = GetGraphFuncType(n);
    TokByte joined[kJoinBytes] = {};
    const TokByte* store = text;
    if (type == GRAPH_TYPE_PARAM && !InFolder("@STAT")) {
        TokByte old[kBufferBytes + 8] = {};
        GraphFuncCopyText(n, old);
        const TokByte* separator = TkStrFindCode(old, kSeparator);
        const std::size_t textBytes = static_cast<std::size_t>(TkStrLen(text));
        std::size_t at = 0;
        // With T in front of the separator and 2T behind it, storing 3T as part 0 gives 3T,
        // separator, 2T. If the old text has no separator, the other part becomes empty.
        if (part == 0) {
            std::memcpy(joined, text, textBytes);
            at = textBytes;
            joined[at++] = kSeparator;
            if (separator != nullptr) {
                const std::size_t yt = static_cast<std::size_t>(TkStrLen(separator + 1));
                std::memcpy(joined + at, separator + 1, yt);
                at += yt;
            }
        } else {
            if (separator != nullptr) {
                const std::size_t xt = static_cast<std::size_t>(separator - old);
                std::memcpy(joined, old, xt);
                at = xt;
            }
            joined[at++] = kSeparator;
            std::memcpy(joined + at, text, textBytes);
            at += textBytes;
        }
        joined[at] = 0;
        // The joined text may have at most 254 bytes: parts of 100 and 153 bytes fit with their
        // separator, 100 and 154 do not.
        if (at >= static_cast<std::size_t>(kLineBytes))
            return kErrMemory;
        store = joined;
    }
    if (GraphFuncSetText(n, store) != 0)
        return kErrMemory;
    // Only the strict inequalities get 8; the forms that include equality get 2 like the
    // equations.
    const int style = type == GRAPH_TYPE_Y_LESS || type == GRAPH_TYPE_Y_GREATER ? 8 : 2;
    int bit = 0;
    if (InFolder("@GRAPH")) {
        bit = 0x80;
    } else if (InFolder("@DYNA") || InFolder("@RECUR")) {
        // The same bit that the dynamic graph tests when it looks for selected functions.
        bit = 0x10;
    } else if (InFolder("@STAT") || InFolder("@SSHEET")) {
        bit = 0x08;
        // Functions stored from these folders always become Y= functions, whatever type they had
        // before.
        type = GRAPH_TYPE_Y;
    } else if (InFolder("@TABLE")) {
        bit = 0x20;
    }
    GraphFuncSetColor(n, style);
    GraphFuncSetType(n, type);
    // All eight flags are cleared before the folder's own bit is set, so storing a formula in one
    // application deselects it for the others. In a folder not listed above it ends up with no
    // flag.
    GraphFuncSetFlags(n, 0, 0xFF);
    if (bit != 0)
        GraphFuncSetFlags(n, 1, bit);
    return 0;
}

// Returns 0 after deleting, kScreenExit when declined with F6 or EXIT, and -1 on QUIT. The value 1
// only keeps the loop waiting, and character keys are ignored.
int ConfirmDeleteFunction(int n)
{
    using namespace graph_list_screens;
    PopupOpen(kPopupSize);
    DrawPopupFrame(kFrameSize);
    PrintMessageAt(1, 2, kMessageDeleteFormula);
    PrintMessageAt(1, 3, kMessageBlank);
    PrintMessageAt(1, 4, kMessageYes);
    PrintMessageAt(1, 5, kMessageNo);
    int result = 1;
    while (result == 1) {
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        if (key == KEY_CTRL_F1) {
            GraphFuncDelete(n);
            result = 0;
        } else if (key == KEY_CTRL_EXIT || key == KEY_CTRL_F6) {
            result = kScreenExit;
        } else if (key == KEY_CTRL_QUIT) {
            result = -1;
        }
    }
    // Every answer leaves through this one place, so the popup is closed with the same size it was
    // opened with.
    PopupClose(kPopupSize);
    return result;
}

void DrawRangeFields(int current, const range* r)
{
    constexpr const char* kLabels[] = {" Start:", " End  :", " Step :"};
    const oneside_bcd* values[] = {&r->start, &r->end, &r->step};
    for (int i = 1; i <= 3; ++i) {
        complex_bcd value{};
        value.re = *values[i - 1];
        char number[32] = "";
        FormatValueWide(&value, number);
        char text[48];
        // The label takes 7 characters and the number at most 31, so the joined text fits its 48
        // bytes.
        std::strcpy(text, kLabels[i - 1]);
        std::strcat(text, number);
        LocateText(1, i + 3);
        PrintTextWidth(text, kTextColumns, i == current);
    }
    LocateText(1, 7);
    PrintTextWidth("", kTextColumns);
}
