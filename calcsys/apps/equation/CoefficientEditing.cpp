// The shared coefficient editor: grid keys, the edit line of one cell and
// the solve, delete and clear commands.
#include "calcsys/apps/equation/CoefficientEditing.h"

#include "calcsys/shell/TextLines.h"
#include "calcsys/apps/equation/EquationApp.h"
#include "calcsys/apps/equation/EquationScreens.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/apps/ScreenScope.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/apps/equation/EquationFrontEnds.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ValueEditLine.h"

#include <cstring>

namespace coefficient_editing {

namespace {

using namespace menu_item;

// The editor mask holds only while EditorLoop runs. RunCoefficientEditor installs the other one
// once the loop has returned.
constexpr std::uint16_t kEditorMask = 100;
constexpr std::uint16_t kMaskAfterEditor = 0xE3;
constexpr int kEditMenu = 1;
constexpr int kEditLine = 7;
constexpr int kExpressionMode = 2;
constexpr int kItemOverhead = 20;
// These two character codes can reach the grid loop from GetKey. They must not open an edit, so
// EditorLoop skips them and just redraws.
constexpr unsigned kIgnoredNewline = 13;
constexpr unsigned kIgnoredArrow = 14;


// These codes share one switch with the KEY_CTRL codes in EditorLoop, so they must stay distinct
// from them. Delete and Clear also serve as return codes of the editor.
enum : int {
    kCmdSolve = 1,
    kCmdDelete = 2,
    kCmdClear = 3,
    kCmdEdit = 4,
};

const MenuRecord kEditorMenu = {{Ctl(328, kCmdSolve), Ctl(56, kCmdDelete), Ctl(329, kCmdClear), Ctl(42, kCmdEdit),
                                 None, None}};
const MenuRecord kEditingMenu = {};

// How an edit of one cell ended.
enum class EditEnd { Stored, Empty, Cancelled, Quit };

// Moving right from the last cell would wrap to the first, so EditCell asks here before it
// advances the cursor.
bool IsLastCell(const CoefficientGrid* g)
{
    return g->row == g->rows - 1 && g->column == g->columns - 1;
}

// Results are valid only for the coefficients they were solved from, so a successful store must be
// followed by this call.
void DeleteResults(const CoefficientKind& kind)
{
    for (int k = 0; k < kind.resultCount; ++k)
        MatDelete(kind.results[k]);
}

// EXE on a line with text: 1 stored, 0 editing goes on.
int StoreLine(const CoefficientKind& kind, ValueEditLine* line, CoefficientGrid* g)
{
    // The evaluator advances position through the text, so the distance from the line's start
    // tells where it stopped.
    const TokByte* position = line->text;
    complex_bcd result = {};
    const int evaluated = EvaluateTypedEntry(&position, kExpressionMode, &result);
    const int stopped = static_cast<int>(position - line->text);
    // The order matters: on failure result holds an error value, which has to be reported before
    // it is tested for being complex or stored. The cursor goes to the token before the stopping
    // point.
    if (evaluated != 1) {
        ShowValueError(&result);
        line->cursor = EditPrevToken(line->text, stopped);
    } else if (ValueIsComplex(&result) == 1) {
        // Coefficients must be real, so a complex result is refused even though it evaluated
        // correctly.
        ShowErrorBox(kErrMath);
    } else if (MatSetElement(kind.matrix, g->row + 1, g->column + 1, &result) != 0) {
        ShowErrorBox(kErrMemory);
    } else {
        // Reached only after the element was written. A refused entry leaves both the matrix and
        // the old results as they were.
        DeleteResults(kind);
        return 1;
    }
    line->ShowCursor();
    return 0;
}

// Characters are typed into the line, and EditKey gets each control key first. Only keys it does
// not consume can end the edit.
EditEnd RunEditLine(const CoefficientKind& kind, ValueEditLine* line, CoefficientGrid* g)
{
    for (;;) {
        std::int32_t code = 0;
        if (GetKey(&code) == 1) {
            line->Type(static_cast<unsigned>(code));
            continue;
        }
        if (line->EditKey(code, true))
            continue;
        switch (code) {
        case KEY_CTRL_EXIT: return EditEnd::Cancelled;
        case KEY_CTRL_QUIT: return EditEnd::Quit;
        case KEY_CTRL_EXE:
            // EXE on an empty line stores nothing: the cell keeps its old value and the results
            // stay.
            if (line->text[0] == 0)
                return EditEnd::Empty;
            if (StoreLine(kind, line, g) == 1)
                return EditEnd::Stored;
            break;
        default: break;
        }
    }
}

// One cell's edit: started by a typed character (typed) or from the cell's
// value. Returns false on QUIT.
bool EditCell(const CoefficientKind& kind, CoefficientGrid* g, bool typed, unsigned first)
{
    ValueEditLine line(kEditLine);
    {
        // The inner block ends before the last DrawMenuBar, so the editing menu is already popped
        // and the bar shows the grid's commands again. The guards also run on the QUIT return.
        const OnScopeExit hide([] { CursorOff(); });
        PushMenuContext(kEditMenu);
        const OnScopeExit menu([] { PopMenuContext(); });
        DrawMenuBar();
        // The visible row count comes from the last grid drawing, as NewGrid leaves it at zero, so
        // the grid has to be drawn before a cell is edited.
        if (g->visibleRows < 3)
            ClearTextLines(kEditLine - 1, kEditLine - 1);
        ClearTextLines(kEditLine, kEditLine);
        if (typed) {
            line.Type(first);
        } else {
            complex_bcd value = {};
            MatGetElement(kind.matrix, g->row + 1, g->column + 1, &value);
            line.Load(value);
        }
        const EditEnd end = RunEditLine(kind, &line, g);
        if (end == EditEnd::Quit)
            return false;
        // An empty EXE moves on like a stored one, while a cancelled edit keeps the cursor in
        // place.
        if ((end == EditEnd::Stored || end == EditEnd::Empty) && !IsLastCell(g))
            MoveGridCursor(g, KEY_CTRL_RIGHT);
    }
    DrawMenuBar();
    return true;
}

// The window origin is reset with the cell, so the first cell is in view at the next drawing.
void ResetCursor(CoefficientGrid* g)
{
    g->row = g->column = g->top = g->left = 0;
}

// There is one column more than n: 3 unknowns need 3 coefficients and a constant, and degree 3
// needs 4 coefficients. The cursor, window and visible counts start at zero.
CoefficientGrid NewGrid(const CoefficientKind& kind, int n)
{
    CoefficientGrid g = {};
    g.matrix = kind.matrix;
    g.n = n;
    g.rows = kind.rowsOf(n);
    g.columns = n + 1;
    return g;
}

int EditorLoop(const CoefficientKind& kind, int* n)
{
    // The scope puts the previous menus and mask back on every return below. The grid menu takes
    // slot 0 and the editing menu slot 1, which EditCell pushes.
    const EquationMenuScope menus(kEditorMask, &kEditorMenu, &kEditingMenu);
    SetOptionMenuSet(1);
    SetVariableMenuSet(2);
    CoefficientGrid g = NewGrid(kind, *n);
    // A display-form key affects just the next drawing: it is kept here, passed to the grid and
    // cleared once another key arrives.
    int formKey = 0;
    for (;;) {
        DrawEquationForm(kind.matrix, *n);
        // If an element cannot be read there is nothing to edit, so the editor leaves as if by
        // EXIT, with n unchanged.
        if (DrawCoefficientGrid(&g, formKey) == 0) {
            ShowErrorBox(kErrMemory);
            return KEY_CTRL_EXIT;
        }
        DrawMenuBar();
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        formKey = 0;
        if (character) {
            const unsigned code = static_cast<unsigned>(key);
            if (code != kIgnoredNewline && code != kIgnoredArrow && !EditCell(kind, &g, true, code))
                return KEY_CTRL_QUIT;
            continue;
        }
        switch (key) {
        case KEY_CTRL_UP:
        case KEY_CTRL_DOWN:
        case KEY_CTRL_LEFT:
        case KEY_CTRL_RIGHT: MoveGridCursor(&g, key); break;
        case kCmdEdit:
            if (!EditCell(kind, &g, false, 0))
                return KEY_CTRL_QUIT;
            break;
        case KEY_CTRL_XTT:
            // The variable chosen in the setup becomes the first character of a new entry, as if
            // it had been typed.
            if (!EditCell(kind, &g, true, SetupGraphVariable()))
                return KEY_CTRL_QUIT;
            break;
        case kCmdSolve:
        case KEY_CTRL_EXE: {
            const int answer = kind.solutionScreen(*n);
            if (answer == KEY_CTRL_QUIT)
                return KEY_CTRL_QUIT;
            // After a failed solve the cursor stays where it was, so the user can go on
            // correcting. Any other return except QUIT starts again at the first cell.
            if (answer != kEquationSolveFailed)
                ResetCursor(&g);
            break;
        }
        case kCmdDelete:
            if (ConfirmDeleteCoefficients() == 1) {
                // Zero in n tells the caller that no coefficients exist any more.
                DeleteCoefficientItems(kind);
                *n = 0;
                return kCmdDelete;
            }
            break;
        case kCmdClear:
            DeleteCoefficientItems(kind);
            // The old matrix is already deleted here, so a failed creation leaves no coefficients
            // and must report n as 0, like Delete. On success the size stays the same and editing
            // goes on.
            if (CheckMemoryCode(MatCreate(kind.matrix, g.rows, g.columns)) == 0) {
                *n = 0;
                return kCmdClear;
            }
            ResetCursor(&g);
            break;
        case KEY_CTRL_FRACTION:
        case KEY_CTRL_DECIMAL:
        case KEY_CTRL_TWO_LINES:
        case KEY_CTRL_EXP_SHIFT_DOWN:
        case KEY_CTRL_EXP_SHIFT_UP: formKey = key; break;
        case KEY_CTRL_SETUP:
            // Only the polynomial results are dropped when the setup changed; simultaneous results
            // are kept.
            if (EquationSetup() == 1 && kind.matrix == kMatPolyCoef)
                DeleteResults(kind);
            break;
        case KEY_CTRL_EXIT:
        case KEY_CTRL_QUIT: return key;
        default: break;
        }
    }
}

} // namespace

} // namespace coefficient_editing

void DeleteCoefficientItems(const CoefficientKind& kind)
{
    MatDelete(kind.matrix);
    coefficient_editing::DeleteResults(kind);
}

int RunCoefficientEditor(const CoefficientKind& kind, int* n)
{
    const int result = coefficient_editing::EditorLoop(kind, n);
    // This has to follow EditorLoop, whose menu scope restores the earlier mask on return and
    // would overwrite it.
    SetKeyMenuMask(coefficient_editing::kMaskAfterEditor);
    return result;
}

bool RoomForNewCoefficients(const CoefficientKind& kind, unsigned threshold, int rows, int columns)
{
    std::uint32_t total = 0;
    std::uint32_t used = 0;
    std::uint32_t free = 0;
    if (CheckMemoryCode(McsMemoryInfo(&total, &used, &free)) == 0)
        return false;
    // Two tallies start from the free bytes: counted adds each existing item's size plus the
    // overhead, released the size alone. With 1000 free and one item of 200, they become 1220 and
    // 1200. The 64-bit type keeps the sums from wrapping.
    std::uint64_t counted = free;
    std::uint64_t released = free;
    auto add = [&](int matrix) {
        char name[9] = {};
        std::uint32_t size = 0;
        // An item that does not exist adds nothing to either tally.
        if (McsSelectByKind(MCS_KIND_MATRIX, MatItemName(matrix, name), &size) == MCS_OK) {
            counted += size + coefficient_editing::kItemOverhead;
            released += size;
        }
    };
    add(kind.matrix);
    for (int k = 0; k < kind.resultCount; ++k)
        add(kind.results[k]);
    // For 3 unknowns, 3 rows of 4 columns need the header plus 12 cells.
    const std::uint64_t need = kMatListHeaderSize + std::uint64_t(kCellSize) * std::uint32_t(rows) * std::uint32_t(columns);
    // Both limits must hold: the screen's threshold against the larger tally, and the matrix's
    // real size against the smaller one.
    if (counted < threshold || released < need) {
        ShowErrorBox(kErrMemory);
        return false;
    }
    return true;
}
