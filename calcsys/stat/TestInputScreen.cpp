// The test input screen: drawing its items, its keys and F-key codes, the
// popups that pick lists and matrices, and number entry in place.
#include "calcsys/stat/TestInputScreen.h"

#include "calcsys/eval/apps/MatrixEditor.h"
#include "calcsys/shell/TextLine.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ViewWindowScreen.h"
#include "calcsys/stat/TestCommands.h"
#include "calcsys/stat/TestInputTables.h"

#include <cstdio>
#include <cstring>

namespace test_input_screen {

namespace {

constexpr int kItemLines = 6;
constexpr int kFirstItemLine = 2;
// Item text stops at column 20 because column 21 is kept for the scroll arrows.
constexpr int kLineLastColumn = 20;
constexpr int kArrowColumn = 21;
constexpr int kMenuSlots = 18;
constexpr int kShiftSetGraphValid = 6;
constexpr int kShiftSetInput = 2;
constexpr int kListPopupKind = 3;
constexpr int kMatrixPopupSize = 5;
constexpr int kMatrixPopupFrame = 3;
constexpr int kSelectListMessage = 439;
constexpr int kSelectMatMessage = 700;
constexpr int kPopupPromptLine = 5;
constexpr int kPopupPromptColumn = 3;
// The prompt starts at column 3 with four blanks and the nine characters of "Mat[A~Z]:", which end
// at column 15; the letter field at 17 leaves one blank after the colon.
constexpr int kPopupFieldColumn = 17;

// Stands in for an item without a table row, and replaces the item's menu while a number is being
// typed.
constexpr MenuRecord kNoKeys = {{{0, MENU_ACTION_EMPTY, 0}}};
constexpr const char* kNotEqual = "\x11";
constexpr const char* kUpArrow = "\xE6\x92";
constexpr const char* kDownArrow = "\xE6\x93";

// The menu state of the caller, put back however the screen is left.
class CallerMenus {
public:
    CallerMenus()
    {
        // The mask is read before the shift-menu bit is cleared, so the destructor can put back
        // the caller's own value.
        m_mask = GetKeyMenuMask();
        AndNotKeyMenuMask(KEY_MASK_SHIFT_MENU);
        SaveMenuModes(m_modes);
        SaveMenuSlots(0, kMenuSlots - 1, m_slots);
        PushMenuContext(0);
    }
    ~CallerMenus()
    {
        SetKeyMenuMask(m_mask);
        // The context pushed by the constructor is popped first; the saved slots and modes are
        // written after it, so they have the last word.
        PopMenuContext();
        RestoreMenuSlots(0, kMenuSlots - 1, m_slots);
        RestoreMenuModes(m_modes);
    }
    // A copy would pop the context and restore the slots a second time.
    CallerMenus(const CallerMenus&) = delete;
    CallerMenus& operator=(const CallerMenus&) = delete;

private:
    std::uint16_t m_mask = 0;
    std::int16_t m_modes[6] = {};
    const MenuRecord* m_slots[kMenuSlots] = {};
};

// Gives a writable field at a byte offset from the item table. A row without a field has a
// negative offset, so the caller must test for that first.
std::int16_t* FieldAt(StatTestParams* record, int offset)
{
    return reinterpret_cast<std::int16_t*>(reinterpret_cast<std::uint8_t*>(record) + offset);
}

int FieldOf(const StatTestParams* record, int offset)
{
    std::int16_t v = 0;
    // Copies the two bytes out instead of reading through a cast pointer, so the offset need not
    // be aligned.
    std::memcpy(&v, reinterpret_cast<const std::uint8_t*>(record) + offset, sizeof v);
    return v;
}

const char* ConditionSign(int condition)
{
    // The sign runs against intuition: 1 is "less than" and -1 is "greater than". MenuCode stores
    // the same values, so both places must change together.
    return condition == 1 ? "<" : condition == -1 ? ">" : kNotEqual;
}

void AppendList(char* out, const char* word, int number)
{
    // Writes at the current end of the text with the room that is left, so out must already be
    // terminated and be kTestItemLineBytes long. An empty word appends the bare number.
    std::snprintf(out + std::strlen(out), kTestItemLineBytes - std::strlen(out), "%s%d", word, number);
}

void Append(char* out, const char* text)
{
    // strncat adds its terminator beyond the given count, hence the 1 taken off; text that is too
    // long is cut.
    std::strncat(out, text, kTestItemLineBytes - 1 - std::strlen(out));
}

bool IsNumberItem(int kind)
{
    const TestItemKindRow* row = FindTestItemKind(kind);
    return row != nullptr && row->form == kTestValueNumber;
}

void MoveDown(int* first, int* cursor, int count)
{
    // Past the last item the cursor wraps to the top. Otherwise the window scrolls by one when the
    // cursor leaves it: with first 2 and cursor 7, the cursor becomes 8, which reaches 2 + 6, so
    // first becomes 3.
    if (*cursor >= count) {
        *cursor = 1;
        *first = 1;
        return;
    }
    ++*cursor;
    if (*cursor >= *first + kItemLines) ++*first;
}

void MoveUp(int* first, int* cursor, int count)
{
    // Wraps from the first item to the last and shows the last full window: with 9 items first
    // becomes 9 - 6 + 1 = 4, so items 4 to 9 are visible. Six items or fewer keep first at 1.
    if (*cursor <= 1) {
        *cursor = count;
        *first = count > kItemLines ? count - kItemLines + 1 : 1;
        return;
    }
    --*cursor;
    if (*cursor < *first) *first = *cursor;
}

// Lines 2-7 from the first-line item on; registers the cursor item's menu.
void DrawItems(int first, int cursor, StatTestParams* record, const oneside_bcd* values, const int* kinds)
{
    const int count = record->itemCount;
    for (int i = 0; i < kItemLines; ++i) {
        const int item = first + i;
        const int line = kFirstItemLine + i;
        if (item > count) {
            ClearTextLine(line);
            continue;
        }
        const int kind = kinds[item - 1];
        const TestItemKindRow* row = FindTestItemKind(kind);
        // An out-of-range condition is repaired in the record itself, not just on the screen, so
        // the next save by the key loop stores the corrected 0.
        if (row != nullptr && row->form == kTestValueCondition && (record->condition < -1 || record->condition > 1))
            record->condition = 0;
        char text[kTestItemLineBytes];
        TestItemLine(record, kind, &values[item - 1], text);
        const bool reversed = item == cursor;
        LocateText(1, line);
        PrintTextWidth(text, kLineLastColumn, reversed);
        const char* edge = " ";
        // The up arrow appears on the top line when items are hidden above, the down arrow on the
        // bottom line when items follow below.
        if (i == 0 && first != 1) edge = kUpArrow;
        if (i == kItemLines - 1 && item < count) edge = kDownArrow;
        LocateText(kArrowColumn, line);
        PrintTextWidth(edge, kArrowColumn, reversed);
        if (reversed) RegisterMenu(0, row != nullptr ? &row->menu : &kNoKeys);
    }
}

// A list popup of up to highest into the field; nothing changes when it is left.
void PickList(std::int16_t* field, int highest)
{
    int n = 0;
    // The result goes through a local int because the record's field is 16 bits wide and must stay
    // untouched when the popup is cancelled.
    if (InputTestListNumber(&n, highest) == 0) *field = std::int16_t(n);
}

void PickMatrix(std::int16_t* field)
{
    int n = 0;
    if (InputTestMatrix(&n) == 0) *field = std::int16_t(n);
}

// An F-key code of the cursor item's menu: a TestInputResult when the screen
// returns, else 0.
int MenuCode(int code, int kind, StatTestParams* r)
{
    const TestItemKindRow* row = FindTestItemKind(kind);
    // Every code except calculate and draw drops the kept graph, even if the popup it opens is
    // then cancelled and no field changes.
    if (code != kTestCodeCalculate && code != kTestCodeDraw) r->graphValid = 0;
    switch (code) {
    // The data source and the number of factors return a relayout result instead of 0, which ends
    // the screen; its item count and kinds are fixed for one call.
    case kTestCodeDataList: r->data = 1; return kTestInputRelayout;
    case kTestCodeDataVariable: r->data = 0; return kTestInputRelayout;
    case kTestCodeNotEqual: r->condition = 0; break;
    case kTestCodeLess: r->condition = 1; break;
    case kTestCodeGreater: r->condition = -1; break;
    case kTestCodeListField:
        // One code serves several list items: the cursor item's row tells which field of the
        // record receives the number.
        if (row != nullptr && row->offset >= 0) PickList(FieldAt(r, row->offset), 26);
        break;
    case 7:
    case 18:
    // A stored frequency of 0 means that each value counts once; TestItemLine prints it as "1",
    // while other numbers print as a list.
    case kTestCodeFreqOne: r->freq = 0; break;
    case 8:
    case kTestCodeFreqList: PickList(&r->freq, 26); break;
    case kTestCodePooledOn: r->pooled = 1; break;
    case kTestCodePooledOff: r->pooled = 0; break;
    case kTestCodeDependent: PickList(&r->dependent, 26); break;
    case kTestCodeOneFactor: r->howMany = 1; return kTestInputRelayout;
    case kTestCodeTwoFactors: r->howMany = 2; return kTestInputRelayout;
    case kTestCodeSaveNone: r->saveRes = 0; break;
    case kTestCodeSaveList26: PickList(&r->saveRes, 26); break;
    case kTestCodeSaveList22: PickList(&r->saveRes, 22); break;
    case kTestCodeCalculate: return kTestInputCalculate;
    case kTestCodeDraw: return kTestInputDraw;
    case kTestCodeFreq2One: r->freq2 = 0; break;
    case kTestCodeFreq2List: PickList(&r->freq2, 26); break;
    case kTestCodeObserved: PickMatrix(&r->observed); break;
    case kTestCodeExpected: PickMatrix(&r->expected); break;
    case kTestCodeMatrixEditor: MatrixEditorEntry(); break;
    case kTestCodeTailLeft: r->tail = -1; break;
    case kTestCodeTailRight: r->tail = 1; break;
    case kTestCodeTailCentral: r->tail = 0; break;
    default: break;
    }
    return 0;
}

// The letters of the keys that carry them in alpha mode, as the keys give
// them outside alpha mode.
struct LetterKey {
    int code;
    char letter;
};

// Holds each letter except A, which InputMatrixLetter takes from the X,θ,T key instead.
constexpr LetterKey kLetterKeys[] = {
    {'0', 'Z'}, {'1', 'U'}, {'2', 'V'}, {'3', 'W'}, {'4', 'P'},  {'5', 'Q'},  {'6', 'R'},  {'7', 'M'},
    {'8', 'N'}, {'9', 'O'}, {0xA9, 'S'}, {0xB9, 'T'}, {0x89, 'X'}, {0x99, 'Y'}, {0x95, 'B'}, {0x85, 'C'},
    {0x81, 'D'}, {0x82, 'E'}, {0x83, 'F'}, {0x8B, 'H'}, {0x0E, 'L'}, {'(', 'I'},  {')', 'J'},  {',', 'K'},
    {0xBB, 'G'},
};

char LetterOf(int code)
{
    // A code that is already a capital letter passes unchanged; others go through the table, so
    // the key '4' gives 'P'. A result of 0 means the key carries no letter.
    if (code >= 'A' && code <= 'Z') return char(code);
    for (const LetterKey& k : kLetterKeys)
        if (k.code == code) return k.letter;
    return 0;
}

} // namespace

} // namespace test_input_screen

void ShowTestTitle(int command)
{
    const StatTestCommandRow* row = FindStatTestCommand(command);
    char title[64] = {};
    // An unknown command or a missing message yields an empty title instead of leftover text.
    if (row == nullptr || GetMessage(row->title, title) == nullptr) title[0] = '\0';
    LocateText(1, 1);
    PrintTextWidth(title, 21);
}

// Builds label plus value for one item. The text of a number item comes from value, that of the
// other forms from the record's field; out must hold kTestItemLineBytes, and an unknown kind
// leaves it empty.
void TestItemLine(const StatTestParams* record, int kind, const oneside_bcd* value, char* out)
{
    using namespace test_input_screen;
    out[0] = '\0';
    const TestItemKindRow* row = FindTestItemKind(kind);
    if (row == nullptr) return;
    Append(out, row->label);
    const int field = row->offset >= 0 && row->form != kTestValueNumber ? FieldOf(record, row->offset) : 0;
    switch (row->form) {
    case kTestValueNumber: {
        complex_bcd v{};
        v.re = *value;
        // The formatter takes a complex number, so the imaginary part has to be set to a real
        // zero.
        RealZero(&v.im);
        char text[kNumberTextBufferSize] = {};
        FormatValueWide(&v, text);
        Append(out, text);
        break;
    }
    case kTestValueData: Append(out, field == 1 ? "List" : "Variable"); break;
    case kTestValueOnOff: Append(out, field == 1 ? "On" : "Off"); break;
    case kTestValueFreq:
        if (field == 0)
            Append(out, "1");
        else
            AppendList(out, "List", field);
        break;
    case kTestValueList: AppendList(out, "List", field); break;
    case kTestValueCount: AppendList(out, "", field); break;
    case kTestValueCondition:
        Append(out, ConditionSign(field < -1 || field > 1 ? 0 : field));
        Append(out, row->suffix);
        break;
    case kTestValueMatrix: {
        // Matrix numbers 1 to 26 map to letters by adding 64: 1 gives 'A', 26 gives 'Z'. Anything
        // else shows '?'.
        const char letter[2] = {char(field >= 1 && field <= 26 ? 64 + field : '?'), 0};
        Append(out, "Mat ");
        Append(out, letter);
        break;
    }
    case kTestValueSaveRes:
        if (field == 0)
            Append(out, "None");
        else
            AppendList(out, "List", field);
        break;
    case kTestValueTail: Append(out, field == -1 ? "Left" : field == 1 ? "Right" : "Central"); break;
    case kTestValueNothing: break;
    }
}

int InputTestListNumber(int* out, int highest)
{
    using namespace test_input_screen;
    char prompt[24];
    // A one-digit limit gets an extra blank so the prompt keeps the same width as with a two-digit
    // one.
    std::snprintf(prompt, sizeof prompt, "  List[1~%d%s]:   ", highest, highest < 10 ? " " : "");
    const int result = AskNumberPopup(kListPopupKind, kSelectListMessage, kSelectListMessage + 1, 0, prompt, 1, highest);
    // Negative results are the popup's ways of leaving; they are passed on and *out stays as it
    // was.
    if (result < 0) return result;
    *out = result;
    return 0;
}

int InputTestMatrix(int* out)
{
    using namespace test_input_screen;
    PopupOpen(kMatrixPopupSize);
    DrawPopupFrame(kMatrixPopupFrame);
    PrintMessageAt(1, 3, kSelectMatMessage);
    PrintMessageAt(1, 4, kSelectMatMessage + 1);
    LocateText(kPopupPromptColumn, kPopupPromptLine);
    PrintText("    Mat[A~Z]:    ");
    const int result = InputMatrixLetter(out, kPopupFieldColumn, kPopupPromptLine);
    // The popup is closed before the result is looked at, so cancelling also closes it, with the
    // size it was opened with.
    PopupClose(kMatrixPopupSize);
    return result;
}

int InputMatrixLetter(int* out, int column, int line)
{
    using namespace test_input_screen;
    // One letter and a terminating 0. A new letter overwrites the old one, so the field never
    // grows.
    TokByte field[2] = {0, 0};
    for (;;) {
        EditRedrawField(field, 0, 0, column, line, column);
        std::int32_t code = 0;
        if (GetKey(&code) == 1) {
            if (const char letter = LetterOf(code); letter != 0) field[0] = TokByte(letter);
            continue;
        }
        switch (code) {
        case KEY_CTRL_XTT: field[0] = 'A'; break;
        case KEY_CTRL_AC:
        case KEY_CTRL_DEL: field[0] = 0; break;
        case KEY_CTRL_EXE:
            // EXE on an empty field is ignored and the loop goes on. A letter is returned as its
            // number: 'C' is 67, giving 3.
            if (field[0] != 0) {
                CursorOff();
                *out = field[0] - 64;
                return 0;
            }
            break;
        case KEY_CTRL_QUIT: CursorOff(); return kScreenQuit;
        case KEY_CTRL_EXIT: CursorOff(); return kScreenExit;
        default: break;
        }
    }
}

// Edits the cursor item's number in place. The item must be of the number form, which
// StatInputScreen checks, since its table row is used without a test. Both acceptance and
// cancelling return 0; kScreenQuit is the one result passed on.
int InputTestValue(int* firstLine, int* cursor, StatTestParams* record, oneside_bcd* values, const int* kinds,
                   bool firstIsCharacter, int key)
{
    using namespace test_input_screen;
    const int kind = kinds[*cursor - 1];
    const TestItemKindRow* row = FindTestItemKind(kind);
    RegisterMenu(0, &kNoKeys);
    DrawMenuBar();
    const int line = *cursor - *firstLine + kFirstItemLine;
    oneside_bcd& cell = values[*cursor - 1];
    // Kept because a rejected entry is written into the cell for another try; cancelling after
    // that must bring back the value from before.
    const oneside_bcd old = cell;
    for (;;) {
        oneside_bcd v = cell;
        // The digits typed are taken as they are: an area or a level of
        // 0.999999999999991 is not 1, nor x̄ of 1000000000000.01 1E12.
        const int result = InputRealValue(firstIsCharacter, key, line, &v, row->label);
        if (result == kScreenQuit) return kScreenQuit;
        if (result != INPUT_ACCEPTED) {
            cell = old;
            return 0;
        }
        // This kind accepts a percentage or a fraction. From 1 up to but not including 100 the
        // value is divided by 100, so 95 becomes 0.95 and 1 becomes 0.01; from 0 up to 1 it is
        // kept; 100 or -1 gives the error box.
        if (kind == 11) {
            oneside_bcd zero{}, one{}, hundred{};
            RealZero(&zero);
            RealOne(&one);
            TextToValue("100", &hundred);
            if (RealIsGreaterEqual(&v, &one) == 1 && RealIsLess(&v, &hundred) == 1) {
                RealDivide(&v, &hundred, &v);
            } else if (!(RealIsGreaterEqual(&v, &zero) == 1 && RealIsLess(&v, &one) == 1)) {
                ShowErrorBox(kErrMath);
                cell = v; // opened again on the entered text
                firstIsCharacter = false;
                key = KEY_CTRL_RIGHT;
                continue;
            }
        }
        cell = v;
        // Comes after the percentage conversion, so the cell and the record receive the same
        // value.
        StoreTestInput(record, kind, &v);
        record->graphValid = 0; // also for the kinds that store nothing
        SaveStatTestParams(record);
        MoveDown(firstLine, cursor, record->itemCount);
        return 0;
    }
}

int StatInputScreen(int* firstLine, int* cursor, StatTestParams* record, oneside_bcd* values, const int* kinds)
{
    using namespace test_input_screen;
    // Its destructor restores the caller's menus on each of the returns below.
    const CallerMenus caller;
    SetShiftMenuSet(record->graphValid == 1 ? kShiftSetGraphValid : kShiftSetInput);
    // At least one item is assumed and written back, so kinds and values need at least one entry.
    const int count = record->itemCount < 1 ? 1 : record->itemCount;
    record->itemCount = std::int16_t(count);
    if (*cursor < 1 || *cursor > count) *cursor = 1;
    // If the cursor is outside the window, the window starts at the cursor: first 1 with cursor 8
    // becomes first 8.
    if (*firstLine < 1 || *firstLine > *cursor || *cursor >= *firstLine + kItemLines) *firstLine = *cursor;
    std::int32_t previous = 0;
    for (;;) {
        ShowTestTitle(record->command);
        RegisterMenu(0, &kNoKeys);
        DrawItems(*firstLine, *cursor, record, values, kinds);
        // The pass right after SHIFT leaves the base menu alone. Characters are remembered as 0,
        // so a character code cannot be mistaken for that key.
        if (previous != KEY_CTRL_SHIFT) ReplaceBaseMenu(0);
        DrawMenuBar();
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        previous = character ? 0 : key;
        const int kind = kinds[*cursor - 1];
        const bool number = IsNumberItem(kind);
        int result = 0;
        if (character) {
            // A typed character opens number entry with itself as the first input; on other items
            // it is ignored.
            if (number && InputTestValue(firstLine, cursor, record, values, kinds, true, key) == kScreenQuit) {
                record->graphValid = 0;
                return kTestInputQuit;
            }
        } else {
            switch (key) {
            // The direct returns skip the save at the bottom of the loop; menu choices made
            // earlier were saved in their own pass.
            case KEY_CTRL_EXIT: return kTestInputExit;
            case KEY_CTRL_EXE: return kTestInputCalculate;
            case KEY_CTRL_QUIT: record->graphValid = 0; return kTestInputQuit;
            case KEY_CTRL_GRAPH_TEXT: return kTestInputGraphToggle;
            case KEY_CTRL_UP: MoveUp(firstLine, cursor, count); break;
            case KEY_CTRL_DOWN: MoveDown(firstLine, cursor, count); break;
            case KEY_CTRL_RIGHT:
            case KEY_CTRL_XTT:
                if (number) {
                    const bool variable = key == KEY_CTRL_XTT;
                    // The right arrow opens the present value for editing, while X,θ,T starts a
                    // new entry with the graph variable from SET UP as its first character.
                    const int first = variable ? int(SetupGraphVariable()) : key;
                    if (InputTestValue(firstLine, cursor, record, values, kinds, variable, first) == kScreenQuit) {
                        record->graphValid = 0;
                        return kTestInputQuit;
                    }
                }
                break;
            case KEY_CTRL_VWINDOW:
                if (ViewWindowScreen(VWIN_KIND_SINGLE) == 0) record->graphValid = 0;
                break;
            case KEY_CTRL_SETUP: {
                std::int32_t changed = 0;
                SetupScreen("@STAT", &changed);
                if (changed == 1) record->graphValid = 0;
                break;
            }
            default:
                if (key >= kTestCodeDataList && key <= kTestCodeSaveList22) {
                    if (key == kTestCodeCalculate) return kTestInputCalculate;
                    result = MenuCode(key, kind, record);
                }
                break;
            }
        }
        // Saving comes before the result is tested, so a relayout or draw leaves with the latest
        // choice already stored.
        SaveStatTestParams(record);
        if (result != 0) return result;
    }
}
