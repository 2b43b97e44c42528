// The size-choice and result screens of the simultaneous and polynomial
// equations, written once.
#include "calcsys/apps/equation/SizeAndResultScreens.h"

#include "calcsys/shell/TextLines.h"
#include "calcsys/apps/equation/EquationScreens.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/TextGrid.h"

#include <cstdint>

namespace size_and_result_screens {

namespace {

// Runs two key loops that are driven by a description passed in, so the same code serves different
// kinds of equation. RunSizeChoice reads the stored size afresh on each pass, lets a key keep or
// replace the coefficients, and enters the coefficient editor as soon as a size is settled.
// RunResultScreen first drops results that do not fit, solves only if none are left, and then
// redraws the grid after each key. The stored matrices carry the state between the screens, and
// optional callbacks are tested for null before use.
constexpr std::uint16_t kScreenMask = 0xE7;
constexpr int kCountColumn = 19;
constexpr int kMsgNoData = 185;
constexpr int kMsgDataExists = 187;

// n is printed as one character, '0' + n, so a size must stay below 10. A size of 0 selects the
// no-data messages instead.
void DrawChoiceScreen(const SizeChoice& c, int n)
{
    ClearTextLines(1, 7);
    PrintMessageAt(1, 1, c.msgTitle);
    if (n != 0) {
        PrintMessageAt(1, 2, kMsgDataExists);
        PrintMessageAt(1, 3, kMsgDataExists + 1);
        PrintMessageAt(1, 4, c.msgSize);
        const char count[] = {':', static_cast<char>('0' + n), 0};
        LocateText(kCountColumn, 4);
        PrintText(count);
    } else {
        PrintMessageAt(1, 2, kMsgNoData);
        PrintMessageAt(1, 3, kMsgNoData + 1);
    }
    PrintMessageAt(1, 6, c.msgBlank);
    PrintMessageAt(1, 7, c.msgQuestion);
    DrawMenuBar();
}

// Whether the result's form could be read: g->complex set from it.
bool ReadResultForm(int matrix, int rows, int columns, CoefficientGrid* g)
{
    // columns is this function's own copy, so whatever the call stores through the pointer leaves
    // the caller's count unchanged. 0xFF means that the form could not be read.
    const int imaginary = ResultHasImaginary(matrix, rows, &columns);
    if (imaginary == 0xFF)
        return false;
    g->complex = imaginary == 1;
    return true;
}

int Failed()
{
    ShowErrorBox(kErrMemory);
    return kEquationSolveFailed;
}

} // namespace

} // namespace size_and_result_screens

int RunSizeChoice(const SizeChoice& c)
{
    using namespace size_and_result_screens;
    const EquationMenuScope menus(kScreenMask, c.menu);
    // Dropping on entry makes the next result screen solve again rather than show roots from
    // before.
    if (c.dropResults != nullptr)
        c.dropResults();
    for (;;) {
        int n = c.storedSize();
        DrawChoiceScreen(c, n);
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        bool open = false;
        if (key >= 1 && key <= c.largestKey) {
            const int chosen = key + 1;
            // Choosing the size already stored keeps its coefficients; only another size calls
            // replace. With 3 stored, key 2 gives chosen = 3 and opens the old data, while key 1
            // replaces it with size 2.
            open = chosen == n || c.replace(chosen);
            if (open)
                n = chosen;
        } else if (key == KEY_CTRL_EXE) {
            open = n != 0;
        } else if (key == KEY_CTRL_SETUP) {
            if (EquationSetup() == 1 && c.dropResults != nullptr)
                c.dropResults();
        } else if (key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT) {
            return key;
        }
        // Leaving the editor with anything but QUIT comes back here, and the size is read again
        // from the matrix.
        if (open && RunCoefficientEditor(*c.kind, &n) == KEY_CTRL_QUIT)
            return KEY_CTRL_QUIT;
    }
}

int RunResultScreen(const ResultView& v, int n)
{
    using namespace size_and_result_screens;
    const EquationMenuScope menus(kScreenMask, v.menu);
    v.dropStale(n);
    int rows = 0;
    int columns = 0;
    if (MatGetSize(v.matrix, &rows, &columns) != 0) {
        BreakEnable();
        const int rc = v.solve(n);
        BreakDisable();
        if (rc > 0) {
            ShowErrorBox(rc);
            return kEquationSolveFailed;
        }
        // A solver that reports success must also have left a matrix with at least one row;
        // otherwise the screen ends with the memory error.
        if (MatGetSize(v.matrix, &rows, &columns) != 0 || rows < 1)
            return Failed();
    }
    CoefficientGrid g = {};
    g.matrix = v.matrix;
    g.n = n;
    g.rows = rows;
    // The grid stays one column wide even for a result of two columns; g.complex tells it about
    // the imaginary parts.
    g.columns = 1;
    const bool formEachDraw = v.diagnostic != nullptr;
    if (!formEachDraw && !ReadResultForm(v.matrix, rows, columns, &g))
        return Failed();
    int formKey = 0;
    for (;;) {
        if (formEachDraw && !ReadResultForm(v.matrix, rows, columns, &g))
            return Failed();
        if (DrawCoefficientGrid(&g, formKey) == 0)
            return Failed();
        if (v.decorate != nullptr)
            v.decorate(g);
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        formKey = 0;
        switch (key) {
        case KEY_CTRL_UP:
        case KEY_CTRL_LEFT: MoveGridCursor(&g, KEY_CTRL_LEFT); break;
        case KEY_CTRL_DOWN:
        case KEY_CTRL_RIGHT: MoveGridCursor(&g, KEY_CTRL_RIGHT); break;
        // The key is only remembered here; the next DrawCoefficientGrid call receives it.
        case KEY_CTRL_FRACTION:
        case KEY_CTRL_DECIMAL: formKey = key; break;
        case KEY_CTRL_DIAGNOSTIC:
            if (v.diagnostic != nullptr)
                v.diagnostic();
            break;
        case 1:
        case KEY_CTRL_EXIT:
        case KEY_CTRL_QUIT: return key;
        default: break;
        }
    }
}
