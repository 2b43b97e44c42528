// The recursion application's screens: the list of the formulas AN, BN, CN
// with their editing, selection, line styles and deletion, the type choice,
// the range and start values, and the table made on demand.
#include "calcsys/graph/apps/Recursion.h"

#include "calcsys/graph/apps/RecursionTable.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/LineEditor.h"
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

namespace recursion_app {
namespace {

using namespace menu_item;

constexpr const char* kFolder = "@RECUR";

// Control codes of the list's menus.
enum : int {
    kCodeSelect = 1,
    kCodeDelete = 2,
    kCodeType = 3,
    kCodeTokens = 4,
    kCodeRange = 5,
    kCodeTable = 6,
    // Contiguous, because ControlKey uses code - kCodeStyleFirst as the index into kStyles: code 9
    // picks entry 2, style 5.
    kCodeStyleFirst = 7,
    kCodeStyleLast = 10,
    kCodeStyleMenu = 11,
};

constexpr int kLastColumn = 21;
// A list line is split in two: the label and formula take columns 1 to 17, the style box starts at
// column 18.
constexpr int kFormulaColumns = 17;
constexpr int kStyleColumn = 18;
// Counts the bytes without the terminator, so a buffer needs kMaxText + 1.
constexpr int kMaxText = 255;

constexpr int kMessageTitle = 304;
constexpr int kMessageSelectType = 180;
constexpr int kMessageTableSetting = 305;
constexpr int kMessageDeleteFormula = 7;
constexpr int kMessageBlank = 8;
constexpr int kMessageYes = 2;
constexpr int kMessageNo = 3;
constexpr int kPopupSize = 5;
constexpr int kFrameSize = 4;

constexpr std::uint16_t kListMask = 68;
constexpr std::uint16_t kNewFormulaMask = 100;
constexpr std::uint16_t kEditFormulaMask = 228;
constexpr std::uint16_t kTypeMask = 199;
constexpr std::uint16_t kAfterTypeMask = 8;
constexpr std::uint16_t kRangeMask = 231;

// The sequence tokens of the token menus.
constexpr unsigned kTokN = 0x7FA3;
constexpr unsigned kTokA = 0x7FA0;
constexpr unsigned kTokA1 = 0x7FA1;
constexpr unsigned kTokB = 0x7FA7;
constexpr unsigned kTokB1 = 0x7FA8;
constexpr unsigned kTokC = 0xF912;
constexpr unsigned kTokC1 = 0xF913;

// The seven menus: 0 and 1 the bases of type class 0 and of the others, 2-5
// the token menus of the classes (4 and 5 one menu of two pages), 6 the
// selection and the line styles.
const MenuRecord kMenus[7] = {
    {{Ctl(1012, kCodeStyleMenu), Ctl(56, kCodeDelete), Ctl(644, kCodeType), Chr(710, kTokN), Ctl(16, kCodeRange),
      Ctl(135, kCodeTable)}},
    {{Ctl(1012, kCodeStyleMenu), Ctl(56, kCodeDelete), Ctl(644, kCodeType), Ctl(241, kCodeTokens),
      Ctl(16, kCodeRange), Ctl(135, kCodeTable)}},
    {{Chr(710, kTokN), None, None, None, None, None}},
    {{Chr(710, kTokN), Chr(665, kTokA), Chr(108, kTokB), Chr(317, kTokC), None, None}},
    {{Chr(710, kTokN), Chr(665, kTokA), Chr(667, kTokA1), Chr(108, kTokB), Chr(254, kTokB1), Page(5)}},
    {{Chr(317, kTokC), Chr(84, kTokC1), None, None, None, Page(4)}},
    {{Ctl(55, kCodeSelect), Ctl(977, 7), Ctl(978, 8), Ctl(979, 9), Ctl(982, 10), None}},
};
// These codes overlap the list's own, which does no harm because RecurTypeScreen reads them
// itself; it turns them into the classes 0 to 2.
const MenuRecord kTypeMenu = {{Ctl(301, 1), Ctl(302, 2), Ctl(303, 3), None, None, None}};
const MenuRecord kRangeMenus[2] = {
    {{Ctl(658, 1), Ctl(664, 2), None, None, None, None}},
    {{None, None, None, None, None, None}},
};

// The line styles of the codes 7-10.
constexpr int kStyles[4] = {2, 3, 5, 8};

// The subscripts of the labels.
constexpr unsigned kSubN = 0xE5DE;
constexpr unsigned kSubPlus = 0xE5DB;
constexpr unsigned kSmallOne = 0xE5D1;
constexpr unsigned kSmallTwo = 0xE5D2;
constexpr unsigned kSelectedMark = 0xE5B8;

int Type() { return SetupGet(SETUP_RECUR_TYPE); }

// Types 1 and 2 form class 1, types 3 and 4 class 2. The two types of a class share their formula
// labels and differ in the subscripts of their start values.
int ClassOf(int type) { return type == 0 ? 0 : type <= 2 ? 1 : 2; }

void ClearLine(int line)
{
    LocateText(1, line);
    PrintTextWidth("", kLastColumn);
}

// The formula's label: its letter with subscript n, then +1 or +2 by the type.
char* FormulaLabel(int formula, int type, char* out)
{
    // AppendCharCode moves p forward, so the terminator is written once at the end. Formula 2 with
    // type 3 gives b, subscript n, the plus and the small two.
    char* p = out;
    *p++ = static_cast<char>('a' + formula - 1);
    AppendCharCode(p, kSubN);
    if (type >= 1) {
        AppendCharCode(p, kSubPlus);
        AppendCharCode(p, type <= 2 ? kSmallOne : kSmallTwo);
    }
    *p = '\0';
    return out;
}

bool HasText(int formula)
{
    const TokByte* text = RecurFuncGetText(formula);
    return text != nullptr && text[0] != 0;
}

// CopyFormula relies on this to avoid cutting a two-byte token in half.
bool IsTwoByteLead(TokByte b)
{
    return b == 0x7F || b == 0xF7 || b == 0xF9 || b == 0xE5 || b == 0xE6 || b == 0xE7;
}

// A formula's text into a buffer of kMaxText + 1 bytes: the whole tokens
// that end inside the item and fit.
void CopyFormula(int formula, TokByte* buffer)
{
    // Emptied first, so that the early return below still leaves a valid text.
    buffer[0] = 0;
    const TokByte* text = RecurFuncGetText(formula);
    const std::uint32_t size = RecurFuncGetTextSize(formula);
    // The terminator must lie within the item's size; without this check the loop below could read
    // past its end.
    if (text == nullptr || std::memchr(text, 0, size) == nullptr)
        return;
    std::uint32_t n = 0;
    while (text[n] != 0) {
        // A lead byte directly before the terminator counts as one byte, otherwise the step would
        // jump over the terminator.
        const std::uint32_t step = IsTwoByteLead(text[n]) && text[n + 1] != 0 ? 2 : 1;
        // With n at 254 a two-byte token would end at 256, beyond 255, so copying stops before it.
        if (n + step > static_cast<std::uint32_t>(kMaxText))
            break;
        for (std::uint32_t k = 0; k < step; ++k)
            buffer[n + k] = text[n + k];
        n += step;
    }
    buffer[n] = 0;
}

void OpenSetup()
{
    std::int32_t changed = 0;
    SetupScreen(kFolder, &changed);
    // The table was generated under the old settings, so a change discards it and the next opening
    // makes a new one.
    if (changed != 0)
        RecurTableDelete();
}

void OpenViewWindow() { ViewWindowScreen(VWIN_KIND_SINGLE); }

// ---- the range screen

constexpr int kTopLast = 3;
constexpr int kFirstItemLine = 2;
constexpr int kLastItemLine = 7;

// The range codes the screen shows for the type; the count.
int RangeItems(int type, int* codes)
{
    // Codes 1 and 2 are Start and End, 3 to 11 the start values and 12 to 14 the Str entries. Type
    // 3 pairs subscripts 0 and 1 for each letter, type 4 subscripts 1 and 2.
    static const int kType0[] = {1, 2};
    static const int kType1[] = {1, 2, 3, 4, 5, 12, 13, 14};
    static const int kType2[] = {1, 2, 6, 7, 8, 12, 13, 14};
    static const int kType3[] = {1, 2, 3, 6, 4, 7, 5, 8};
    static const int kType4[] = {1, 2, 6, 9, 7, 10, 8, 11};
    // Type 0, and any type outside 1 to 4, gets just Start and End. The caller's array needs room
    // for eight codes.
    const int* list = kType0;
    int count = 2;
    switch (type) {
    case 1: list = kType1; count = 8; break;
    case 2: list = kType2; count = 8; break;
    case 3: list = kType3; count = 8; break;
    case 4: list = kType4; count = 8; break;
    default: break;
    }
    for (int i = 0; i < count; ++i)
        codes[i] = list[i];
    return count;
}

char* RangeLabel(int code, char* out)
{
    if (code == 1)
        return std::strcpy(out, " Start:");
    if (code == 2)
        return std::strcpy(out, " End  :");
    char* p = out;
    *p++ = ' ';
    // Tested before the start values, whose arithmetic holds only for codes 3 to 11. Code 13 gives
    // the letter b.
    if (code >= 12) {
        *p++ = static_cast<char>('a' + code - 12);
        AppendCharCode(p, kSubN);
        std::strcpy(p, "Str:");
        return out;
    }
    // 3-5 subscript 0, 6-8 subscript 1, 9-11 subscript 2.
    static const unsigned kSubs[3] = {0xE5CD, 0xE5CE, 0xE5CF};
    *p++ = static_cast<char>('a' + (code - 3) % 3);
    // The remainder picks the letter and the quotient the subscript: code 10 gives 7 % 3 = 1, the
    // letter b, and 7 / 3 = 2, subscript 2.
    AppendCharCode(p, kSubs[(code - 3) / 3]);
    std::strcpy(p, "   :");
    return out;
}

void DrawRange(int type, const int* codes, int count, int top, int line)
{
    char title[kMessageBufferBytes + 8] = "";
    GetMessage(kMessageTableSetting, title);
    // Trailing blanks of the message are cut off so that the suffix for the type follows the words
    // directly.
    for (int i = static_cast<int>(std::strlen(title)); i > 0 && title[i - 1] == ' '; --i)
        title[i - 1] = '\0';
    std::strcat(title, type == 0 ? " n" : type <= 2 ? " n+1" : " n+2");
    LocateText(1, 1);
    PrintTextWidth(title, kLastColumn);
    for (int at = kFirstItemLine; at <= kLastItemLine; ++at) {
        const int k = top - 1 + at - kFirstItemLine;
        if (k >= count) {
            ClearLine(at);
            continue;
        }
        char text[64] = "";
        RangeLabel(codes[k], text);
        // The formatter takes a complex value. Only the real part is read from the range; the
        // imaginary part stays zero.
        complex_bcd value{};
        RecurRangeGet(codes[k], &value.re);
        FormatValueWide(&value, text + std::strlen(text));
        LocateText(1, at);
        PrintTextWidth(text, kLastColumn, at == line);
    }
}

// A confirmed value in its decimal form; Start and End rounded and made
// non-negative.
void StoreRangeValue(int code, oneside_bcd* value)
{
    oneside_bcd v{};
    // Works on a local copy, so the caller's value is not altered. For codes 1 and 2 an entry of
    // -3 is stored as 3; start values keep their sign and fraction.
    FractionToDecimal(value, &v);
    if (code == 1 || code == 2) {
        oneside_bcd rounded{};
        RealRoundInt(&v, &rounded);
        RealAbs(&rounded, &v);
    }
    RecurRangeSet(code, &v);
}

void RangeDown(int count, int* top, int* line)
{
    const int item = *top - 1 + *line - kFirstItemLine;
    if (item + 1 >= count)
        return;
    if (*line < kLastItemLine)
        ++*line;
    else if (*top < kTopLast)
        ++*top;
}

void RangeUp(int* top, int* line)
{
    if (*line > kFirstItemLine)
        --*line;
    else if (*top > 1)
        --*top;
}

// ---- the list

struct ListState {
    int cursor = 1;      // 1 AN .. 3 CN
    bool editing = false;
    TokByte buffer[kMaxText + 1] = {};
    // Position in buffer at which the next code is inserted; the editing calls hand back the new
    // one.
    int editCursor = 0;
    int scroll = 0;
    int startColumn = 1; // where the text of the cursor's line begins
    // The key of the previous turn, from which KeepsMenus decides whether the menu stack may be
    // rebuilt.
    int lastKey = 0;
    // Only a request: handlers set it, and the main loop acts on it and clears it before the next
    // drawing.
    bool quit = false;
};

// The token menu of the type class on top (once).
void OpenTokenMenu()
{
    // Classes 0 to 2 use menus 2 to 4. Menu 5 is the second page of menu 4, so finding it on top
    // also means that the token menu is already open, and a repeated key does not stack another.
    const int id = 2 + ClassOf(Type());
    const int top = TopMenu();
    if (top != id && !(id == 4 && top == 5))
        PushMenu(id);
}

// Opens the token menu of the type class and the character menus of input.
void StartEditing(ListState* s, std::uint16_t mask)
{
    // The buffer is not touched here, so the caller must have emptied or filled it. The insertion
    // position starts at its beginning.
    s->editing = true;
    s->editCursor = 0;
    s->scroll = 0;
    SetKeyMenuMask(mask);
    SetOptionMenuSet(2);
    SetVariableMenuSet(1);
    OpenTokenMenu();
}

// Editing ends: the list's key-menu mask and menu sets come back.
void StopEditing(ListState* s)
{
    // Leaves the token menu on the stack; callers that return to the plain list drop it
    // themselves.
    s->editing = false;
    CursorOff();
    SetKeyMenuMask(kListMask);
    SetOptionMenuSet(2);
    SetVariableMenuSet(2);
}

void TypeCharacter(ListState* s, unsigned code)
{
    if (!s->editing) {
        // These two codes do not open a new formula, though they are inserted while one is being
        // edited.
        if (code == 13 || code == 14)
            return;
        // Typing on the list replaces the stored formula rather than extending it; the RIGHT key
        // is the way to edit the existing text.
        s->buffer[0] = 0;
        StartEditing(s, kNewFormulaMask);
    }
    s->editCursor = EditInsertCode(s->buffer, kMaxText, s->editCursor, code);
}

void DeleteFormula(ListState* s)
{
    if (RecurDeleteConfirm() != 0)
        return;
    RecurFuncDelete(s->cursor);
    RecurTableDelete();
}

void ChangeType()
{
    int typeClass = 0;
    int cancelled = 0;
    RecurTypeScreen(&typeClass, &cancelled);
    if (cancelled != 0)
        return;
    // RecurSetType gets the class counted from 1, so class 2 is passed as 3. A cancelled choice
    // returns before this and keeps the selections.
    RecurSetType(typeClass + 1);
    RecurClearSelections();
}

void OpenTable(ListState* s, int mode)
{
    MenuDropSubmenus();
    // RecurEnsureTable has already shown its error, so nothing more is reported here.
    if (RecurEnsureTable() != 0)
        return;
    if (RecurScreens(mode) == -1)
        s->quit = true;
}

void StoreEdited(ListState* s)
{
    // An empty buffer stores nothing and merely ends the editing; the old formula stays.
    if (s->buffer[0] != 0) {
        RecurFuncSetColor(s->cursor, 2);
        // On a memory error the function returns with editing still on, so the typed text is not
        // lost. After a store the cursor moves to the next formula and stays on the third.
        if (RecurFuncStore(s->buffer, s->cursor) == kErrMemory) {
            ShowErrorBox(kErrMemory);
            return;
        }
        if (s->cursor < 3)
            ++s->cursor;
        RecurTableDelete();
    }
    StopEditing(s);
    MenuDropSubmenus();
}

void FuncMemoryKey(ListState* s, int key)
{
    if (s->editing) {
        const int command = key == KEY_CTRL_FMEM_LIST ? FMEM_COMMAND_LIST
                            : key == KEY_CTRL_FMEM_STORE ? FMEM_COMMAND_STORE
                                                    : FMEM_COMMAND_RECALL;
        FuncMemoryPopup(command, s->buffer, &s->editCursor, kMaxText);
        return;
    }
    // Outside editing only the list key does anything: an insertion begins a new formula with the
    // function memory token, replacing the stored one if it is confirmed.
    if (key == KEY_CTRL_FMEM_LIST && FuncMemoryListPopup() == FMEM_LIST_INSERT) {
        s->buffer[0] = 0;
        StartEditing(s, kNewFormulaMask);
        s->editCursor = EditInsertCode(s->buffer, kMaxText, 0, kFMemToken);
    }
}

bool IsEditLineKey(int key)
{
    return key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT || key == KEY_CTRL_DEL || key == KEY_CTRL_AC ||
           key == KEY_CTRL_PASTE || key == KEY_CTRL_CLIP_LEFT || key == KEY_CTRL_CLIP_RIGHT;
}

void ControlKey(ListState* s, int key)
{
    // Style codes and function memory keys are handled before the editing test because they apply
    // in both states. A formula without text is always given style 2.
    if (key >= kCodeStyleFirst && key <= kCodeStyleLast) {
        RecurFuncSetColor(s->cursor, HasText(s->cursor) ? kStyles[key - kCodeStyleFirst] : 2);
        return;
    }
    if (key == KEY_CTRL_FMEM_LIST || key == KEY_CTRL_FMEM_STORE || key == KEY_CTRL_FMEM_RECALL) {
        FuncMemoryKey(s, key);
        return;
    }
    if (s->editing) {
        if (IsEditLineKey(key)) {
            int k = key;
            EditLineKey(s->buffer, kMaxText, &s->scroll, &s->editCursor, &k, s->startColumn, 1 + s->cursor);
            return;
        }
        switch (key) {
        case KEY_CTRL_EXE: StoreEdited(s); return;
        case KEY_CTRL_XTT: TypeCharacter(s, SetupGraphVariable()); return;
        case kCodeTokens: OpenTokenMenu(); return;
        case kCodeStyleMenu: PushMenu(6); return;
        // EXIT stores nothing, so the formula keeps its former text.
        case KEY_CTRL_EXIT:
            StopEditing(s);
            MenuDropSubmenus();
            return;
        case KEY_CTRL_QUIT:
            StopEditing(s);
            s->quit = true;
            return;
        default: return;
        }
    }
    switch (key) {
    case kCodeStyleMenu: PushMenu(6); break;
    case kCodeSelect: RecurToggleSelect(s->cursor); break;
    case kCodeDelete:
    case KEY_CTRL_DEL: DeleteFormula(s); break;
    case kCodeType: ChangeType(); break;
    case kCodeTokens: OpenTokenMenu(); break;
    case kCodeRange:
        if (RecurRangeScreen() != 0)
            RecurTableDelete();
        break;
    case kCodeTable:
    case KEY_CTRL_EXE: OpenTable(s, RECUR_SCREEN_TABLE); break;
    case KEY_CTRL_GRAPH_TEXT:
        // Checked first because OpenTable would otherwise generate a new table, while this key is
        // meant for an existing one only.
        if (RecurTableExists() != 0)
            OpenTable(s, RECUR_SCREEN_KEPT);
        break;
    case KEY_CTRL_QUIT: s->quit = true; break;
    case KEY_CTRL_VWINDOW: OpenViewWindow(); break;
    case KEY_CTRL_SETUP: OpenSetup(); break;
    case KEY_CTRL_UP:
        if (s->cursor > 1)
            --s->cursor;
        break;
    case KEY_CTRL_DOWN:
        if (s->cursor < 3)
            ++s->cursor;
        break;
    case KEY_CTRL_RIGHT:
        // Loads the stored text for editing; a formula without text opens as an empty line.
        CopyFormula(s->cursor, s->buffer);
        StartEditing(s, kEditFormulaMask);
        break;
    case KEY_CTRL_XTT: TypeCharacter(s, SetupGraphVariable()); break;
    case KEY_CTRL_EXIT:
        MenuDropSubmenus();
        SetKeyMenuMask(kListMask);
        break;
    default: break;
    }
}

// Keys after which the main loop leaves the menu stack as it is instead of putting the base menu
// back.
bool KeepsMenus(int key)
{
    return key == 0 || key == KEY_CTRL_SHIFT || key == KEY_CTRL_OPTN || key == KEY_CTRL_VARS ||
           key == KEY_CTRL_VWINDOW || key == KEY_CTRL_SETUP;
}

} // namespace
} // namespace recursion_app

void RecurDrawFormulas(const TokByte* buffer, int cursorFormula, int editing, int* column, int scroll,
                       int* typeClass)
{
    using namespace recursion_app;
    const int type = Type();
    *typeClass = ClassOf(type);
    PrintMessageAt(1, 1, kMessageTitle);
    for (int formula = 1; formula <= 3; ++formula) {
        const int line = 1 + formula;
        const bool current = formula == cursorFormula;
        char label[32];
        FormulaLabel(formula, type, label);
        char* p = label + std::strlen(label);
        const bool hasText = HasText(formula);
        if (current && editing != 0) {
            *p++ = '=';
            *p = '\0';
            // The text begins right after the label and its equals sign. This column goes back to
            // the caller, whose later redraw and key handling need it.
            const int start = TextColumns(label) + 1;
            *column = start;
            LocateText(1, line);
            PrintTextWidth(label, start - 1);
            EditRedrawLine(buffer, scroll, 0, start, line);
            continue;
        }
        if (hasText) {
            // The sign tells the state: the mark for a selected formula, an equals sign for one
            // that is not, and a colon for one without text.
            if (RecurFuncIsSelected(formula) != 0)
                AppendCharCode(p, kSelectedMark);
            else
                *p++ = '=';
        } else {
            *p++ = ':';
        }
        *p = '\0';
        // The extra 40 bytes hold the label, whose own buffer has 32.
        char text[TokenFieldBytes(kFormulaColumns) + 40];
        std::strcpy(text, label);
        const int used = TextColumns(label);
        if (current)
            *column = used + 1;
        // The formula gets only the columns the label leaves: a label of 5 columns leaves 17 - 5 =
        // 12.
        if (hasText)
            TokensToField(RecurFuncGetText(formula), text + std::strlen(text), kFormulaColumns - used);
        LocateText(1, line);
        PrintTextWidth(text, kFormulaColumns, current);
        LocateText(kStyleColumn, line);
        PrintTextWidth("", kLastColumn);
        LocateText(kStyleColumn, line);
        DrawGraphStyleBox(RecurFuncGetColor(formula), 0);
    }
}

int RecurDeleteConfirm()
{
    using namespace recursion_app;
    PopupOpen(kPopupSize);
    DrawPopupFrame(kFrameSize);
    PrintMessageAt(1, 2, kMessageDeleteFormula);
    PrintMessageAt(1, 3, kMessageBlank);
    PrintMessageAt(1, 4, kMessageYes);
    PrintMessageAt(1, 5, kMessageNo);
    // Stays 1 until a deciding key arrives; characters and other keys are ignored. QUIT answers
    // like EXIT, so it closes only the question and not the list.
    int result = 1;
    while (result == 1) {
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        if (key == KEY_CTRL_F1)
            result = 0;
        else if (key == KEY_CTRL_EXIT || key == KEY_CTRL_F6 || key == KEY_CTRL_QUIT)
            result = kScreenExit;
    }
    PopupClose(kPopupSize);
    return result;
}

int RecurTableExists()
{
    int rows = 0;
    int columns = 0;
    // A matrix that cannot be read and one with a zero dimension both count as no table.
    if (MatGetSize(kRecurTableMatrix, &rows, &columns) != 0)
        return 0;
    return rows != 0 && columns != 0 ? 1 : 0;
}

int RecurEnsureTable()
{
    ShowBusy();
    if (RecurTableExists() != 0)
        return 0;
    const int error = GenerateRecursionTable();
    if (error == 0)
        return 0;
    // Removed after a failure, so that RecurTableExists cannot take a partly filled matrix for a
    // finished table on the next try.
    RecurTableDelete();
    ShowErrorBox(error);
    return error;
}

void RecurToggleSelect(int formula)
{
    // The selection is inverted, and the table is dropped so that the next opening generates it
    // again.
    RecurFuncSelect(formula, RecurFuncIsSelected(formula) != 0 ? 0 : 1);
    RecurTableDelete();
}

void RecurClearSelections()
{
    for (int formula = 1; formula <= 3; ++formula)
        if (RecurFuncIsSelected(formula) != 0)
            RecurFuncSelect(formula, 0);
}

int RecurTypeScreen(int* typeClass, int* cancelled)
{
    using namespace recursion_app;
    // *typeClass is written only for a choice; on EXIT or QUIT the caller's value stays and
    // *cancelled is 1.
    const MenuRecord* saved = nullptr;
    SaveMenuSlots(0, 0, &saved);
    SetKeyMenuMask(kTypeMask);
    SetShiftMenuSet(2);
    RegisterMenu(0, &kTypeMenu);
    MenuContextScope menuContext(0);
    *cancelled = 0;
    int key = 0;
    for (;;) {
        // The whole screen is drawn again on every turn, because the view window and setup screens
        // opened from here cover it.
        for (int line = 1; line <= 7; ++line)
            ClearLine(line);
        PrintMessageAt(1, 1, kMessageSelectType);
        char lines[3][40];
        // Each line is built piece by piece: after a literal, p moves on by its length, and the
        // next code overwrites the terminator. A changed literal therefore needs its step changed
        // too, as with "=Aa" and 3.
        char* p = lines[0];
        p += std::strlen(std::strcpy(p, "F1:a"));
        AppendCharCode(p, kSubN);
        std::strcpy(p, "=A");
        p += 2;
        AppendCharCode(p, kSubN);
        std::strcpy(p, "+B");
        p = lines[1];
        p += std::strlen(std::strcpy(p, "F2:a"));
        AppendCharCode(p, kSubN);
        AppendCharCode(p, kSubPlus);
        AppendCharCode(p, kSmallOne);
        std::strcpy(p, "=Aa");
        p += 3;
        AppendCharCode(p, kSubN);
        std::strcpy(p, "+B");
        p += 2;
        AppendCharCode(p, kSubN);
        std::strcpy(p, "+C");
        p = lines[2];
        p += std::strlen(std::strcpy(p, "F3:a"));
        AppendCharCode(p, kSubN);
        AppendCharCode(p, kSubPlus);
        AppendCharCode(p, kSmallTwo);
        std::strcpy(p, "=Aa");
        p += 3;
        AppendCharCode(p, kSubN);
        AppendCharCode(p, kSubPlus);
        AppendCharCode(p, kSmallOne);
        std::strcpy(p, "+Ba");
        p += 3;
        AppendCharCode(p, kSubN);
        *p++ = '+';
        for (int i = 0; i < 3; ++i)
            AppendCharCode(p, 0xE6AA);
        *p = '\0';
        for (int i = 0; i < 3; ++i) {
            LocateText(1, 4 + i);
            PrintTextWidth(lines[i], kLastColumn);
        }
        DrawMenuBar();
        std::int32_t code = 0;
        if (GetKey(&code) == 1)
            continue;
        key = code;
        if (key >= 1 && key <= 3) {
            *typeClass = key - 1;
            break;
        }
        if (key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT) {
            *cancelled = 1;
            break;
        }
        if (key == KEY_CTRL_VWINDOW)
            OpenViewWindow();
        else if (key == KEY_CTRL_SETUP)
            OpenSetup();
    }
    // The context has to close before the slots are restored, which leaving it to the destructor
    // would reverse.
    menuContext.Close();
    RestoreMenuSlots(0, 0, &saved);
    SetKeyMenuMask(kAfterTypeMask);
    return key;
}

int RecurRangeScreen()
{
    using namespace recursion_app;
    oneside_bcd start{};
    // Reads the Start value only to learn whether the range can be had at all. The failure answers
    // 1, so the list drops its table as it does after a change.
    if (RecurRangeGet(1, &start) != 0) {
        ShowErrorBox(kErrMemory);
        return 1;
    }
    const MenuRecord* saved[2] = {};
    const std::uint16_t mask = GetKeyMenuMask();
    SaveMenuSlots(0, 1, saved);
    SetKeyMenuMask(kRangeMask);
    RegisterMenu(0, &kRangeMenus[0]);
    RegisterMenu(1, &kRangeMenus[1]);
    // Type 0 has no start values to switch between, so it gets the blank menu 1.
    MenuContextScope menuContext(Type() == 0 ? 1 : 0);
    int changed = 0;
    int top = 1;
    int line = kFirstItemLine;
    for (;;) {
        // Read again on each turn, since codes 1 and 2 below change the type and with it the list
        // of items.
        const int type = Type();
        int codes[8];
        const int count = RangeItems(type, codes);
        // Moves the window back while its bottom line lies past the last item and top is above 1.
        while (top > 1 && top - 1 + kLastItemLine - kFirstItemLine >= count)
            --top;
        // Puts the cursor on the last item if it stands beyond it: with count 2 and top 1 the line
        // becomes 2 + 2 - 1 = 3.
        if (top - 1 + line - kFirstItemLine >= count)
            line = kFirstItemLine + count - top;
        DrawRange(type, codes, count, top, line);
        DrawMenuBar();
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        const int code = codes[top - 1 + line - kFirstItemLine];
        if (character || key == KEY_CTRL_XTT || key == KEY_CTRL_RIGHT) {
            // The variable key counts as typed input with the graph variable as its first
            // character; RIGHT is passed on as a control key.
            const bool typed = character || key == KEY_CTRL_XTT;
            const int first = key == KEY_CTRL_XTT ? static_cast<int>(SetupGraphVariable()) : key;
            oneside_bcd value{};
            RecurRangeGet(code, &value);
            char prompt[32];
            RangeLabel(code, prompt);
            if (InputRealValue(typed, first, line, &value, prompt) == INPUT_ACCEPTED) {
                // Stored at once, so leaving later with EXIT or QUIT does not undo it. The cursor
                // then moves to the next item.
                StoreRangeValue(code, &value);
                changed = 1;
                RangeDown(count, &top, &line);
            }
            continue;
        }
        switch (key) {
        case KEY_CTRL_DOWN: RangeDown(count, &top, &line); break;
        case KEY_CTRL_UP: RangeUp(&top, &line); break;
        case 1:
            // Code 1 selects the lower type of the class, whose start values begin at subscript 0:
            // 2 becomes 1 and 4 becomes 3. Code 2 does the opposite, so the class never changes
            // here.
            if (type == 2 || type == 4) {
                SetupSet(SETUP_RECUR_TYPE, type - 1);
                changed = 1;
            }
            break;
        case 2:
            if (type == 1 || type == 3) {
                SetupSet(SETUP_RECUR_TYPE, type + 1);
                changed = 1;
            }
            break;
        default: break;
        }
        // Tested after the switch because a break inside it would leave only the switch and not
        // the loop.
        if (key == KEY_CTRL_EXE || key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT)
            break;
    }
    menuContext.Close();
    RestoreMenuSlots(0, 1, saved);
    SetKeyMenuMask(mask);
    return changed;
}

int RecursionEntry(int /*first*/, std::uint16_t /*subMode*/)
{
    return RecursionMain();
}

int RecursionMain()
{
    using namespace recursion_app;
    SetKeyMenuMask(kListMask);
    SetOptionMenuSet(2);
    SetShiftMenuSet(2);
    SetVariableMenuSet(2);
    for (int i = 0; i < 7; ++i)
        RegisterMenu(i, &kMenus[i]);
    // A table from an earlier run is discarded, so the first opening generates one from the
    // present formulas and range.
    RecurTableDelete();
    ClearMenuStack();
    ClearBaseMenuStack();
    PushBaseMenu(ClassOf(Type()) == 0 ? 0 : 1);
    ListState s;
    for (;;) {
        // Set 6 is used only with a nonzero graph mode and a dual table setting other than 1.
        SetShiftMenuSet(SetupGet(SETUP_DUAL_TABLE) == 1 || GrpModeGet() == 0 ? 2 : 6);
        const bool subMenu = TopMenu() >= 0;
        // The list leaves lines 5-7 blank, also while a token menu is open
        // over a formula being typed: the type screen's lines must not stay.
        for (int line = 5; line <= 7; ++line)
            ClearLine(line);
        // Acts on a request from the previous key: the cursor returns to the first formula, and
        // editing in progress ends without storing.
        if (s.quit) {
            s.quit = false;
            s.cursor = 1;
            if (s.editing)
                StopEditing(&s);
        }
        int typeClass = 0;
        // Has to run before the edit redraw, because it sets startColumn. It draws the edited line
        // with cursor position 0; the redraw below then uses the real position and updates the
        // scroll.
        RecurDrawFormulas(s.buffer, s.cursor, s.editing ? 1 : 0, &s.startColumn, s.scroll, &typeClass);
        if (s.editing)
            s.scroll = EditRedrawLine(s.buffer, s.scroll, s.editCursor, s.startColumn, 1 + s.cursor);
        // With no submenu open the base menu is pushed afresh, so a type class changed by the last
        // key gets its own menu: 0 for class 0, 1 for the others.
        if (!subMenu && !KeepsMenus(s.lastKey)) {
            ClearMenuStack();
            ClearBaseMenuStack();
            PushBaseMenu(typeClass == 0 ? 0 : 1);
        }
        DrawMenuBar();
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        s.lastKey = key;
        if (character)
            TypeCharacter(&s, static_cast<unsigned>(key));
        else
            ControlKey(&s, key);
    }
}
