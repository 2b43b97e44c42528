// The generic result screen of the tests, and the copy of the regression
// line into a graph function.
#include "calcsys/stat/TestResultScreen.h"

#include "calcsys/eval/apps/MatrixEditor.h"
#include "calcsys/shell/TextLine.h"
#include "calcsys/graph/apps/GraphListScreens.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ViewWindowScreen.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/stat/GraphFuncCopyList.h"
#include "calcsys/stat/TestCommands.h"
#include "calcsys/stat/TestInputScreen.h"
#include "calcsys/stat/TestInputTables.h"

#include <cstring>

namespace test_result_screen {

namespace {

constexpr int kLines = 6;
constexpr int kFirstLine = 2;
// Width of the label column, indent included. It also caps the indent.
constexpr int kLabelWidth = 5;
constexpr int kResultMenuMask = 7;
// The menu delivers these codes through GetKey like key presses, so they must stay different from
// the KEY_CTRL values handled in the same switch.
constexpr int kCodeCopyRegression = 1;
constexpr int kCodeMatrixEditor = 2;
constexpr TokByte kPlusToken = 0x89;

constexpr MenuRecord kNoKeys = {{{0, MENU_ACTION_EMPTY, 0}}};

// Cuts off text that would pass the end of a line buffer of kTestResultLineBytes. The buffer must
// already be terminated, since the room left is measured with strlen.
void Append(char* out, const char* text) { std::strncat(out, text, kTestResultLineBytes - 1 - std::strlen(out)); }

const char* Sign(int condition) { return condition == 1 ? "<" : condition == -1 ? ">" : "\x11"; }

// The formatter takes a complex value, so the rounded result goes into the real part and the
// imaginary part is set to zero.
void AppendValue(char* out, const oneside_bcd* value)
{
    complex_bcd v{};
    RoundTestResult(value, &v.re);
    RealZero(&v.im);
    char text[kNumberTextBufferSize] = {};
    FormatValueWide(&v, text);
    Append(out, text);
}

void AppendIndent(char* out, int indent)
{
    for (int i = 0; i < indent && i < kLabelWidth; ++i) Append(out, " ");
}

} // namespace

} // namespace test_result_screen

void TestResultLine(const TestResultSet* results, const int* ids, int index, int indent, char* out)
{
    using namespace test_result_screen;
    out[0] = '\0';
    const int id = ids[index];
    // A condition outside -1 to 1 is shown as 0, the two-sided case.
    const int condition = results->condition < -1 || results->condition > 1 ? 0 : results->condition;
    // This line states two conditions at once and has neither a label column nor a value, so it is
    // finished here.
    if (id == 25) {
        AppendIndent(out, indent);
        Append(out, "\xE6\x41");
        Append(out, Sign(condition));
        Append(out, "0 & \xE6\x50");
        Append(out, Sign(condition));
        Append(out, "0");
        return;
    }
    const TestResultIdRow* row = FindTestResultId(id);
    AppendIndent(out, indent);
    // An unknown id gets a blank label. The padding then fills up to five characters, indent
    // included: indent 2 and a one-character label get two more blanks, and the sign comes sixth.
    Append(out, row != nullptr ? row->label : "");
    while (NumberTextChars(out) < kLabelWidth) Append(out, " ");
    switch (id) {
    case 1:
    case 3:
        Append(out, Sign(condition));
        // These condition lines compare with the first value whatever their own index is, while
        // ordinary lines use the value at their index.
        AppendValue(out, &results->values[0]);
        break;
    case 2:
        Append(out, Sign(condition));
        // The literal is split because a hex escape takes in every hex digit that follows. Joined
        // up, the 2 would become part of the escape.
        Append(out, "\xE6\x4B" "2");
        break;
    case 22:
        Append(out, Sign(condition));
        Append(out, "\xE6\x51" "2");
        break;
    case 32:
        Append(out, Sign(condition));
        Append(out, "p2");
        break;
    default:
        Append(out, "=");
        AppendValue(out, &results->values[index]);
        break;
    }
}

// Takes over menu slot 0 and the key menu mask for as long as it runs and puts both back at the
// end. Every way out must therefore go through the end of the loop, not through an early return.
int StatResultScreen(const TestResultSet* results, const int* ids, int indent, StatTestParams* record)
{
    using namespace test_result_screen;
    const MenuRecord* savedSlot[1] = {nullptr};
    SaveMenuSlots(0, 0, savedSlot);
    const std::uint16_t savedMask = GetKeyMenuMask();
    SetKeyMenuMask(kResultMenuMask);
    RegisterMenu(0, &kNoKeys);
    MenuContextScope menuContext(0);
    // The count is limited to the range 0 to kTestResultMax before it is used as a loop bound. ids
    // must have an entry for each value that remains.
    const int count = results->count < 0 ? 0 : results->count > kTestResultMax ? kTestResultMax : results->count;
    for (int i = 0; i < count; ++i) StoreTestResults(&results->values[i], record, ids[i]);
    MenuRecord menu = {};
    // Only these two commands get a function key. For the others the item's icon stays 0, and that
    // is what selects the empty menu below.
    if (record->command == kTestChiSquare) menu.items[5] = {768, MENU_ACTION_CONTROL, kCodeMatrixEditor};
    if (record->command == kTestLinRegT) menu.items[5] = {52, MENU_ACTION_CONTROL, kCodeCopyRegression};
    int top = 0;
    int result = 0;
    while (result == 0) {
        // Title, menu and lines are drawn again on each pass, because the matrix editor, the graph
        // list or a settings screen may have replaced them.
        ShowTestTitle(record->command);
        RegisterMenu(0, menu.items[5].icon != 0 ? &menu : &kNoKeys);
        DrawMenuBar();
        for (int i = 0; i < kLines; ++i) {
            const int index = top + i;
            const int line = kFirstLine + i;
            if (index >= count) {
                ClearTextLine(line);
                continue;
            }
            char text[kTestResultLineBytes];
            TestResultLine(results, ids, index, indent, text);
            LocateText(1, line);
            // Text takes columns 1 to 20 and column 21 is kept for the scroll mark. With 8 results
            // and top 1, the first line has the upper mark and the last, index 6, the lower one.
            PrintTextWidth(text, 20);
            const char* edge = " ";
            if (i == 0 && top > 0) edge = "\xE6\x92";
            if (i == kLines - 1 && index < count - 1) edge = "\xE6\x93";
            LocateText(21, line);
            PrintTextWidth(edge, 21);
        }
        std::int32_t key = 0;
        if (GetKey(&key) == 1) continue;
        switch (key) {
        case KEY_CTRL_DOWN:
            // Scrolling stops when the last result is on the bottom line: with 8 results top goes
            // no further than 2.
            if (top + kLines < count) ++top;
            break;
        case KEY_CTRL_UP:
            if (top > 0) --top;
            break;
        case KEY_CTRL_QUIT: result = kTestResultQuit; break;
        case KEY_CTRL_EXIT: result = kTestResultExit; break;
        case KEY_CTRL_EXE:
        case KEY_CTRL_AC: result = kTestResultDone; break;
        case KEY_CTRL_VWINDOW:
        case KEY_CTRL_SETUP:
            if (StatResultSettingsKeyLeaves(key)) result = kTestResultExit;
            break;
        case kCodeCopyRegression:
            // The slope and intercept are taken by position, a at index 4 and b at index 5, so the
            // order of this test's results must not change without changing this call.
            if (record->command == kTestLinRegT && count >= 6 &&
                CopyRegressionToGraph(&results->values[4], &results->values[5]) == -1)
                result = kTestResultQuit;
            break;
        case kCodeMatrixEditor:
            if (record->command == kTestChiSquare) MatrixEditorEntry();
            break;
        default: break;
        }
    }
    // Closed by hand because the scope would otherwise end only after the mask and the menu slot
    // had been restored.
    menuContext.Close();
    ClearKeyMenuMask();
    SetKeyMenuMask(savedMask);
    RestoreMenuSlots(0, 0, savedSlot);
    return result;
}

int CopyRegressionToGraph(const oneside_bcd* a, const oneside_bcd* b)
{
    // The lambda keeps the two pointers, not the values, so a and b must stay valid until the list
    // screen returns.
    return CopyFormulaToGraphFunction([a, b](int function) { return StoreRegressionFormula(function, a, b); });
}

// Builds the text slope first, although a comes first in the parameters: a = 3 and b = 2 give
// 2X+3.
int StoreRegressionFormula(int n, const oneside_bcd* a, const oneside_bcd* b)
{
    using namespace test_result_screen;
    // Room for two edit texts with the X, the plus token and the ending zero between and after
    // them.
    TokByte text[2 * kValueEditTextSize + 4] = {};
    complex_bcd v{};
    v.re = *b;
    RealZero(&v.im);
    ValueToEditText(&v, text);
    std::size_t length = std::strlen(reinterpret_cast<const char*>(text));
    // X overwrites the zero that ended the slope text, and the text of a, written at the new end,
    // supplies the final one.
    text[length++] = 'X';
    text[length++] = kPlusToken;
    v.re = *a;
    ValueToEditText(&v, text + length);
    return StoreGraphFunction(n, 0, text);
}

bool StatResultSettingsKeyLeaves(std::int32_t key)
{
    // Any key other than V-Window is taken as SET UP, so callers must pass only these two.
    if (key == KEY_CTRL_VWINDOW)
        return ViewWindowScreen(VWIN_KIND_SINGLE) == 0;
    std::int32_t changed = 0;
    SetupScreen("@STAT", &changed);
    return changed == 1;
}
