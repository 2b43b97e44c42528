// The conics application's states, its equation list and its coefficient
// screen.
#include "calcsys/graph/apps/Conics.h"

#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/apps/ConicFunctions.h"
#include "calcsys/graph/apps/ConicPictures.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ViewWindowScreen.h"

#include <cstring>

namespace conics_app {
namespace {

// The folder name is passed to the item calls and also to SetupScreen.
constexpr const char* kFolder = "@CONICS";
constexpr const char* kMemoryItem = "conicmem";

// The draw menu item delivers this code through GetKey, so the coefficient screen handles it in
// the same switch as the control keys.
constexpr int kCodeDraw = 6;
constexpr int kMessageTitle = 283;
constexpr int kLastColumn = 21;
constexpr int kFirstCoefficientLine = 3;
constexpr int kLastTextLine = 7;
// With nine equations and three to a page, a page starting at 7 ends with equation 9.
constexpr int kLastTop = 7;
// A picture is two text lines high, so the cursor line takes the values 2, 4 and 6.
constexpr int kLastLine = 6;
constexpr std::uint16_t kScreenMenuMask = 199;
constexpr std::uint16_t kTypedMenuMask = 231;
constexpr std::uint16_t kAfterTypedMask = 8;

constexpr MenuItem kDrawItem = menu_item::Ctl(19, kCodeDraw);
const MenuRecord kEmptyMenu = {};
const MenuRecord kCoefficientMenu = {{menu_item::None, menu_item::None, menu_item::None, menu_item::None,
                                      menu_item::None, kDrawItem}};

// The coefficient letters of each type in the screen's order.
const char* const kLetters[9] = {"AKH", "ABC", "AHK", "ABC", "HKR", "ABCD", "ABHK", "ABHK", "ABKH"};

// The marks beside the list: (column, row) pixels flipped.
constexpr int kUpMark[][2] = {{125, 9},  {124, 10}, {125, 10}, {126, 10}, {125, 11},
                              {127, 11}, {125, 12}, {125, 13}, {125, 14}, {125, 15}};
constexpr int kDownMark[][2] = {{125, 48}, {125, 49}, {125, 50}, {125, 51}, {125, 52},
                                {127, 52}, {124, 53}, {125, 53}, {126, 53}, {125, 54}};

// The creation failures that mean main memory is full (48, 50, 51 and 52).
constexpr int kMcsErrFull52 = 52;

// ConicsMain uses this to decide whether a failed write of the kept equation is reported; failures
// with other codes do not stop the application.
bool IsMemoryFailure(int code)
{
    return code == MCS_ERR_MEMORY_FULL || code == MCS_ERR_CORE81 || code == MCS_ERR_RANGE || code == kMcsErrFull52;
}

// The screen's menu 0 with the menu stacks cleared.
void UseScreenMenu(const MenuRecord* record, int shiftSet)
{
    // The record goes into slot 0 and both stacks are emptied before slot 0 is pushed, so no menu
    // of an earlier screen stays beneath this one.
    SetKeyMenuMask(kScreenMenuMask);
    SetShiftMenuSet(shiftSet);
    RegisterMenu(0, record);
    ClearMenuStack();
    ClearBaseMenuStack();
    PushBaseMenu(0);
}

template <std::size_t N>
void FlipMark(const int (&pixels)[N][2])
{
    // Each pixel is inverted as a one-pixel area. A second call on the same picture would remove
    // the mark again, so the pictures have to be repainted first.
    for (const auto& p : pixels)
        InvertArea(p[0], p[1], p[0], p[1]);
}

void ClearTextLine(int line)
{
    LocateText(1, line);
    PrintTextWidth("", kLastColumn);
}

void DrawList(int top, int line)
{
    ClearTextLine(1);
    PrintMessageAt(1, 1, kMessageTitle);
    for (int i = 0; i < 3; ++i) {
        const int equation = top + i;
        const int at = 2 + 2 * i;
        if (equation > kConicTypes) {
            ClearTextLine(at);
            ClearTextLine(at + 1);
            continue;
        }
        ConicDrawEquation(equation, at, at == line);
    }
    // The marks lie in pixel rows 9-15 and 48-54, inside the first and the third picture, so they
    // come after the pictures. Flipping instead of setting pixels keeps them visible on a reversed
    // picture.
    if (top != 1)
        FlipMark(kUpMark);
    if (top != kLastTop)
        FlipMark(kDownMark);
}

void ListDown(int* top, int* line)
{
    if (*line < kLastLine) {
        *line += 2;
    } else if (*top < kLastTop) {
        ++*top;
    } else {
        *top = 1;
        *line = 2;
    }
}

void ListUp(int* top, int* line)
{
    if (*line > 2) {
        *line -= 2;
    } else if (*top > 1) {
        --*top;
    } else {
        *top = kLastTop;
        *line = kLastLine;
    }
}

void OpenViewWindow()
{
    // A result of 0 is the one that resets the graph state, since a conic drawn in another window
    // no longer fits; other results leave the kept graph usable.
    if (ViewWindowScreen(VWIN_KIND_SINGLE) == 0)
        GraphResetState();
}

void OpenSetup()
{
    std::int32_t changed = 0;
    SetupScreen(kFolder, &changed);
    if (changed == 1)
        GraphResetState();
}

int CoefficientCount(int equation) { return static_cast<int>(std::strlen(ConicCoefficientLetters(equation))); }

complex_bcd LetterValue(unsigned letter)
{
    complex_bcd v{};
    AlphaGet(letter, &v);
    return v;
}

void DrawCoefficients(int equation, int line)
{
    ConicDrawEquation(equation, 1, false);
    const char* letters = ConicCoefficientLetters(equation);
    const int count = CoefficientCount(equation);
    for (int at = kFirstCoefficientLine; at <= kLastTextLine; ++at) {
        const int k = at - kFirstCoefficientLine;
        if (k >= count) {
            ClearTextLine(at);
            continue;
        }
        // The letter replaces the character at index 1, and the formatted value is written from
        // index 3, directly behind the equals sign.
        char text[64] = " A=";
        text[1] = letters[k];
        const complex_bcd value = LetterValue(static_cast<unsigned char>(letters[k]));
        // A letter variable can hold a complex value; the screen shows and edits its real part.
        complex_bcd real{};
        ValueRealPart(&value, &real);
        FormatValueWide(&real, text + 3);
        LocateText(1, at);
        PrintTextWidth(text, kLastColumn, at == line);
    }
}

// Edits the coefficient on the cursor line; true when a value was stored.
bool EditCoefficient(int equation, int line, bool character, int key, bool blankMenu)
{
    const unsigned letter = static_cast<unsigned char>(ConicCoefficientLetters(equation)[line - kFirstCoefficientLine]);
    complex_bcd value = LetterValue(letter);
    // The real part is stored back before the input begins, so the letter is real from here on,
    // even when the input is cancelled and the function returns false.
    ValueRealPart(&value, &value);
    AlphaSet(letter, &value);
    oneside_bcd edited = value.re;
    char prompt[4] = " A=";
    prompt[1] = static_cast<char>(letter);
    int r = 0;
    if (blankMenu) {
        // The typed input clears the mask and sets 8 before it saves the
        // mask it puts back: the screen goes on with mask 8.
        const MenuRecord* slot = nullptr;
        SaveMenuSlots(0, 0, &slot);
        SetKeyMenuMask(kTypedMenuMask);
        RegisterMenu(0, &kEmptyMenu);
        MenuContextScope menuContext(0);
        r = InputRealValue(character, key, line, &edited, prompt);
        // The context is closed by hand because it has to end before slot 0 gets its old record
        // back; at the end of the scope it would close after that.
        menuContext.Close();
        RestoreMenuSlots(0, 0, &slot);
        SetKeyMenuMask(kAfterTypedMask);
    } else {
        r = InputRealValue(character, key, line, &edited, prompt);
    }
    // A nonzero result means that no value was accepted: the callers then leave the cursor where
    // it is, and the graph state is not reset.
    if (r != 0)
        return false;
    const oneside_bcd zero{};
    complex_bcd stored{};
    ValueFromComplexPair(&edited, &zero, &stored);
    AlphaSet(letter, &stored);
    // ConicsGraphScreen shows the kept graph while the graph mode matches the equation, even when
    // asked to draw. A new coefficient therefore has to reset the graph state to get the conic
    // drawn again.
    GraphResetState();
    return true;
}

// EXE, F6 and the graph/text key: the graph when the coefficients can be drawn.
void ToGraph(int equation, int mode, int* state, int* graphMode)
{
    // On refusal neither output is written, so the state stays at the coefficient screen and its
    // loop goes on after the error box.
    if (ConicCoefficientsInvalid(equation)) {
        GraphResetState();
        ShowErrorBox(kErrMath);
        return;
    }
    *graphMode = mode;
    *state = CONICS_STATE_GRAPH;
}

void ResetListCursor(int* top, int* line)
{
    *top = 1;
    *line = 2;
}

// The list's top and cursor line that show the equation.
void ListCursorFor(int equation, int* top, int* line)
{
    if (equation <= 3) {
        *top = 1;
        *line = 2 * equation;
    } else {
        *top = equation - 2;
        *line = kLastLine;
    }
}

} // namespace
} // namespace conics_app

const char* ConicCoefficientLetters(int type)
{
    return type >= 1 && type <= kConicTypes ? conics_app::kLetters[type - 1] : "";
}

int ConicReadMemory()
{
    using namespace conics_app;
    std::uint32_t size = 0;
    // The size is tested before the read, so that an item of one byte is taken as missing. A
    // result of 0 makes ConicsMain start with the list.
    if (McsSelectByName(kFolder, kMemoryItem, &size) != MCS_OK || size < 2)
        return 0;
    std::uint16_t n = 0;
    if (McsReadCurrent(1, 2, &n) != MCS_OK)
        return 0;
    // The stored number later selects letters and pictures, so a value outside the nine types is
    // turned into 0 here.
    return n >= 1 && n <= kConicTypes ? n : 0;
}

int ConicWriteMemory(int equation)
{
    using namespace conics_app;
    const std::uint16_t n = static_cast<std::uint16_t>(equation);
    // Creation is tried first and stores the value at once. Only the answer that the name exists
    // leads on to overwriting; success and other failures are returned directly.
    const int created = McsCreateByName(kFolder, kMemoryItem, 2, &n);
    if (created != MCS_ERR_NAME_EXISTS)
        return created;
    std::uint32_t size = 0;
    if (const int selected = McsSelectByName(kFolder, kMemoryItem, &size); selected != MCS_OK)
        return selected;
    // An item from an image may be shorter: it is taken as it is.
    if (size < 2)
        return MCS_ERR_COUNT;
    const int written = McsWriteCurrent(2, &n, 0);
    // Writing two bytes into a two-byte item reaches its end, and the interface's result for that
    // counts as success.
    return written == MCS_WRITE_TO_END ? MCS_OK : written;
}

int ConicEquationList(int* state, int* equation, int* top, int* line)
{
    using namespace conics_app;
    UseScreenMenu(&kEmptyMenu, 2);
    // The cursor belongs to the caller and survives between visits; a pair that does not name a
    // picture position is replaced by the first equation.
    if (*top < 1 || *top > kLastTop || (*line != 2 && *line != 4 && *line != kLastLine))
        ResetListCursor(top, line);
    for (;;) {
        DrawList(*top, *line);
        DrawMenuBar();
        std::int32_t key = 0;
        // Typed characters have no meaning in the list and just cause a repaint.
        if (GetKey(&key) == 1)
            continue;
        switch (key) {
        case KEY_CTRL_DOWN: ListDown(top, line); break;
        case KEY_CTRL_UP: ListUp(top, line); break;
        case KEY_CTRL_EXE:
            *equation = *top + (*line - 2) / 2;
            *state = CONICS_STATE_COEFFICIENTS;
            return key;
        case KEY_CTRL_MENU: *state = CONICS_STATE_LEAVE; return key;
        // QUIT does not leave the list; it puts the cursor back on the first equation.
        case KEY_CTRL_QUIT: ResetListCursor(top, line); break;
        case KEY_CTRL_VWINDOW: OpenViewWindow(); break;
        case KEY_CTRL_SETUP: OpenSetup(); break;
        default: break;
        }
    }
}

int ConicCoefficientScreen(int* state, int equation, int* line, int* graphMode)
{
    using namespace conics_app;
    const int count = CoefficientCount(equation);
    const int last = kFirstCoefficientLine + count - 1;
    // A line beyond this equation's last coefficient falls back to the first: with three letters
    // the last is 5, so a cursor on 6 becomes 3.
    if (*line < kFirstCoefficientLine || *line > last)
        *line = kFirstCoefficientLine;
    UseScreenMenu(&kCoefficientMenu, 2);
    for (;;) {
        // Chosen again in each round, because an edit, the window or the setup may have reset the
        // graph state since the last one.
        SetShiftMenuSet(GrpModeGet() != 0 ? 6 : 2);
        DrawCoefficients(equation, *line);
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1) {
            // The conditions run in order: the two excluded codes open no input, and the cursor
            // moves down only after a value was stored and while a further coefficient follows.
            if (key != 44 && key != 14 && EditCoefficient(equation, *line, true, key, true) && *line < last)
                ++*line;
            continue;
        }
        switch (key) {
        case KEY_CTRL_DOWN:
            if (*line < last)
                ++*line;
            break;
        case KEY_CTRL_UP:
            if (*line > kFirstCoefficientLine)
                --*line;
            break;
        case KEY_CTRL_EXE:
        case kCodeDraw: ToGraph(equation, CONICS_GRAPH_DRAW, state, graphMode); break;
        case KEY_CTRL_GRAPH_TEXT: ToGraph(equation, CONICS_GRAPH_KEPT, state, graphMode); break;
        case KEY_CTRL_RIGHT:
            if (EditCoefficient(equation, *line, false, key, false) && *line < last)
                ++*line;
            break;
        // The key itself is no character, so the graph variable's code is handed to the input as
        // its first typed character.
        case KEY_CTRL_XTT:
            if (EditCoefficient(equation, *line, true, static_cast<int>(SetupGraphVariable()), false) && *line < last)
                ++*line;
            break;
        // Both keys lead to the list, but the returned key differs: ConicsMain resets the list
        // cursor after QUIT and keeps it after EXIT.
        case KEY_CTRL_EXIT:
        case KEY_CTRL_QUIT:
            GraphResetState();
            *state = CONICS_STATE_LIST;
            break;
        case KEY_CTRL_MENU: *state = CONICS_STATE_LEAVE; break;
        case KEY_CTRL_VWINDOW: OpenViewWindow(); break;
        case KEY_CTRL_SETUP: OpenSetup(); break;
        default: break;
        }
        // The state doubles as the loop's end condition. A key that leaves it alone, such as EXE
        // with coefficients that cannot be drawn, stays on this screen.
        if (*state != CONICS_STATE_COEFFICIENTS)
            return key;
    }
}

// Runs a state machine: a screen writes the next state through its pointer, and the loop
// dispatches on it. Cursor positions and the graph mode live here, so they survive the change from
// one screen to another.
int ConicsMain(int first, std::uint16_t subMode)
{
    using namespace conics_app;
    SetGraphTitlePictures(ConicEquationPicture);
    int equation = 1;
    int top = 1;
    int line = 2;
    int state = CONICS_STATE_LIST;
    // Only a call with both arguments zero looks at the kept equation; otherwise, or when nothing
    // usable is kept, the list opens.
    const int kept = first != 0 || subMode != 0 ? 0 : ConicReadMemory();
    if (kept != 0) {
        equation = kept;
        state = CONICS_STATE_GRAPH;
        // Places the list cursor on the reopened equation, so that going back to the list shows it
        // selected.
        ListCursorFor(equation, &top, &line);
    }
    int coefficientLine = kFirstCoefficientLine;
    int graphMode = CONICS_GRAPH_DRAW;
    for (;;) {
        switch (state) {
        case CONICS_STATE_LIST:
            coefficientLine = kFirstCoefficientLine;
            ConicEquationList(&state, &equation, &top, &line);
            // The equation is written after each return from the list, MENU included. A memory
            // failure shows the error and opens the list again.
            if (const int r = ConicWriteMemory(equation); r != MCS_OK && IsMemoryFailure(r)) {
                ShowErrorBox(kErrMemory);
                state = CONICS_STATE_LIST;
            }
            break;
        case CONICS_STATE_COEFFICIENTS:
            if (ConicCoefficientScreen(&state, equation, &coefficientLine, &graphMode) == KEY_CTRL_QUIT)
                ResetListCursor(&top, &line);
            break;
        case CONICS_STATE_GRAPH: {
            // A reopened graph has not passed the coefficient screen, and the letters may have
            // changed since, so the test is made here as well.
            if (ConicCoefficientsInvalid(equation)) {
                GraphResetState();
                ShowErrorBox(kErrMath);
                state = CONICS_STATE_COEFFICIENTS;
                break;
            }
            const int r = ConicsGraphScreen(equation, graphMode);
            // QUIT goes to the top of the list; other results return to the coefficients, on the
            // line last used.
            if (r == -1) {
                state = CONICS_STATE_LIST;
                ResetListCursor(&top, &line);
            } else {
                state = CONICS_STATE_COEFFICIENTS;
                PopMenuContext();
            }
            break;
        }
        default: return 1;
        }
    }
}
