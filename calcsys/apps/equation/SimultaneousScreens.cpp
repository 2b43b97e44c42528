// Simultaneous linear equations: the number-of-unknowns screen, the
// coefficient editor of SIMLCOEF and the solution screen of SIMLRSLT.
#include "calcsys/apps/equation/CoefficientEditing.h"
#include "calcsys/apps/equation/EquationApp.h"
#include "calcsys/apps/equation/EquationScreens.h"

#include "calcsys/shell/TextLines.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/apps/equation/EquationFrontEnds.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/TextGrid.h"

namespace simultaneous_screens {

namespace {

using namespace menu_item;

constexpr std::uint16_t kScreenMask = 0xE7;
constexpr int kCountColumn = 19;

enum : int {
    kMsgTitle = 184,
    kMsgNoData = 185,
    kMsgDataExists = 187,
    kMsgUnknowns = 189,
    kMsgBlank = 190,
    kMsgQuestion = 191,
};

const MenuRecord kUnknownsMenu = {{Ctl(323, 1), Ctl(324, 2), Ctl(325, 3), Ctl(326, 4), Ctl(327, 5), None}};
const MenuRecord kSolutionMenu = {{Ctl(697, 1), None, None, None, None, None}};

const int kResults[] = {kMatSimResult};

int RowsOf(int n)
{
    return n;
}

const CoefficientKind kKind = {kMatSimCoef, kResults, 1, RowsOf, SimultaneousSolutionScreen};

// The stored number of unknowns: the rows of a SIMLCOEF of n x (n + 1) with
// n from 2 to 6, else 0 (another shape counts as no data).
int StoredUnknowns()
{
    int rows = 0;
    int columns = 0;
    if (MatGetSize(kMatSimCoef, &rows, &columns) != 0)
        return 0;
    if (rows < kEquationFewestUnknowns || rows > kEquationMostUnknowns || columns != rows + 1)
        return 0;
    return rows;
}

void DrawUnknownsScreen(int n)
{
    ClearTextLines(1, 7);
    PrintMessageAt(1, 1, kMsgTitle);
    if (n != 0) {
        PrintMessageAt(1, 2, kMsgDataExists);
        PrintMessageAt(1, 3, kMsgDataExists + 1);
        PrintMessageAt(1, 4, kMsgUnknowns);
        const char count[] = {':', static_cast<char>('0' + n), 0};
        LocateText(kCountColumn, 4);
        PrintText(count);
    } else {
        PrintMessageAt(1, 2, kMsgNoData);
        PrintMessageAt(1, 3, kMsgNoData + 1);
    }
    PrintMessageAt(1, 6, kMsgBlank);
    PrintMessageAt(1, 7, kMsgQuestion);
    DrawMenuBar();
}

// A new size: the old SIMLCOEF and SIMLRSLT make room for an empty
// n x (n + 1) matrix; false (Memory ERROR shown, nothing changed) when the
// room is short.
bool ReplaceCoefficients(int n)
{
    const unsigned threshold = static_cast<unsigned>((n * (n + 1) + 3) * 12);
    if (!RoomForNewCoefficients(kKind, threshold, n, n + 1))
        return false;
    DeleteCoefficientItems(kKind);
    return CheckMemoryCode(MatCreate(kMatSimCoef, n, n + 1)) == 1;
}

// A SIMLRSLT of another shape than the solution of n unknowns is dropped, so
// that the system is solved again.
void DropStaleResult(int n)
{
    int rows = 0;
    int columns = 0;
    if (MatGetSize(kMatSimResult, &rows, &columns) == 0 && (rows != n || columns > 2 || columns < 1))
        MatDelete(kMatSimResult);
}

} // namespace

} // namespace simultaneous_screens

int SimultaneousMain()
{
    using namespace simultaneous_screens;
    const EquationMenuScope menus(kScreenMask, &kUnknownsMenu);
    for (;;) {
        int n = StoredUnknowns();
        DrawUnknownsScreen(n);
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        bool open = false;
        if (key >= 1 && key <= 5) {
            const int chosen = key + 1;
            open = chosen == n || ReplaceCoefficients(chosen);
            if (open)
                n = chosen;
        } else if (key == KEY_CTRL_EXE) {
            open = n != 0;
        } else if (key == KEY_CTRL_SETUP) {
            EquationSetup();
        } else if (key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT) {
            return key;
        }
        if (open && CoefficientEditor(&n) == KEY_CTRL_QUIT)
            return KEY_CTRL_QUIT;
    }
}

int CoefficientEditor(int* n)
{
    return RunCoefficientEditor(simultaneous_screens::kKind, n);
}

int SimultaneousSolutionScreen(int n)
{
    using namespace simultaneous_screens;
    const EquationMenuScope menus(kScreenMask, &kSolutionMenu);
    DropStaleResult(n);
    int rows = 0;
    int columns = 0;
    if (MatGetSize(kMatSimResult, &rows, &columns) != 0) {
        BreakEnable();
        const int rc = SolveSimultaneous(n);
        BreakDisable();
        if (rc > 0) {
            ShowErrorBox(rc);
            return kEquationSolveFailed;
        }
        if (MatGetSize(kMatSimResult, &rows, &columns) != 0 || rows < 1) {
            ShowErrorBox(kErrMemory);
            return kEquationSolveFailed;
        }
    }
    CoefficientGrid g = {};
    g.matrix = kMatSimResult;
    g.n = n;
    g.rows = rows;
    const int imaginary = ResultHasImaginary(kMatSimResult, rows, &columns);
    if (imaginary == 0xFF) {
        ShowErrorBox(kErrMemory);
        return kEquationSolveFailed;
    }
    g.complex = imaginary == 1;
    g.columns = 1;
    int formKey = 0;
    for (;;) {
        if (DrawCoefficientGrid(&g, formKey) == 0) {
            ShowErrorBox(kErrMemory);
            return kEquationSolveFailed;
        }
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
        case KEY_CTRL_FRACTION:
        case KEY_CTRL_DECIMAL: formKey = key; break;
        case 1:
        case KEY_CTRL_EXIT:
        case KEY_CTRL_QUIT: return key;
        default: break;
        }
    }
}
