// Polynomial equations of degree 2 and 3: the degree screen, the editor of
// POLYCOEF and the roots screen of POLYRSLT with POLYMULT.
#include "calcsys/apps/equation/CoefficientEditing.h"
#include "calcsys/apps/equation/EquationApp.h"
#include "calcsys/apps/equation/EquationScreens.h"

#include "calcsys/shell/TextLines.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/apps/equation/EquationFrontEnds.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/TextGrid.h"

namespace polynomial_screens {

namespace {

using namespace menu_item;

constexpr std::uint16_t kScreenMask = 0xE7;
constexpr int kCountColumn = 19;
constexpr int kHeaderY = 8;
constexpr int kHeaderRealX = 27;
constexpr int kHeaderComplexX = 46;
constexpr int kMarkColumn = 13;
constexpr int kMarkComplexColumn = 21;
constexpr int kDiagnosticPopup = 5;
constexpr int kDiagnosticFrame = 3;
constexpr int kDiagnosticLine = 4;
constexpr unsigned kMultiplySign = 0xA9;

enum : int {
    kMsgTitle = 192,
    kMsgNoData = 185,
    kMsgDataExists = 187,
    kMsgDegree = 193,
    kMsgBlank = 194,
    kMsgQuestion = 195,
};

const MenuRecord kDegreeMenu = {{Ctl(323, 1), Ctl(324, 2), None, None, None, None}};
const MenuRecord kRootsMenu = {{Ctl(697, 1), None, None, None, None, None}};

const int kResults[] = {kMatPolyResult, kMatPolyMult};

int RowsOf(int)
{
    return 1;
}

const CoefficientKind kKind = {kMatPolyCoef, kResults, 2, RowsOf, PolynomialSolutionScreen};

// The stored degree: 2 or 3 for a POLYCOEF of 1 x 3 or 1 x 4, else 0 (any
// other shape counts as no data).
int StoredDegree()
{
    int rows = 0;
    int columns = 0;
    if (MatGetSize(kMatPolyCoef, &rows, &columns) != 0 || rows != 1 || (columns != 3 && columns != 4))
        return 0;
    return columns - 1;
}

void DropResults()
{
    MatDelete(kMatPolyResult);
    MatDelete(kMatPolyMult);
}

void DrawDegreeScreen(int degree)
{
    ClearTextLines(1, 7);
    PrintMessageAt(1, 1, kMsgTitle);
    if (degree != 0) {
        PrintMessageAt(1, 2, kMsgDataExists);
        PrintMessageAt(1, 3, kMsgDataExists + 1);
        PrintMessageAt(1, 4, kMsgDegree);
        const char count[] = {':', static_cast<char>('0' + degree), 0};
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

bool ReplaceCoefficients(int degree)
{
    const unsigned threshold = static_cast<unsigned>((3 * degree + 12) * 4);
    if (!RoomForNewCoefficients(kKind, threshold, 1, degree + 1))
        return false;
    DeleteCoefficientItems(kKind);
    return CheckMemoryCode(MatCreate(kMatPolyCoef, 1, degree + 1)) == 1;
}

// Results that do not belong together or to the degree (an image may bring
// any shapes) are dropped, so that the roots are computed again.
void DropStaleResults(int degree)
{
    int rows = 0;
    int columns = 0;
    int multRows = 0;
    int multColumns = 0;
    const bool roots = MatGetSize(kMatPolyResult, &rows, &columns) == 0;
    const bool mult = MatGetSize(kMatPolyMult, &multRows, &multColumns) == 0;
    if (!roots && !mult)
        return;
    if (!roots || !mult || rows != multRows || rows < 1 || rows > degree || columns > 2 || multColumns != 1)
        DropResults();
}

// A small multiplicity read from its cell: the integer 1 to 9, else 0.
int SmallInteger(const oneside_bcd* cell)
{
    if (cell->b[0] != 0x10 || (cell->b[1] & 0xF0) != 0)
        return 0;
    for (int i = 2; i <= 8; ++i) {
        if (cell->b[i] != 0)
            return 0;
    }
    return cell->b[1] & 0x0F;
}

// The diagnostic key: a value typed after ">" becomes the first root.
void DiagnosticRoot()
{
    PopupOpen(kDiagnosticPopup);
    DrawPopupFrame(kDiagnosticFrame);
    complex_bcd value = {};
    const int answer = InputValueLineTemp(false, KEY_CTRL_AC, kDiagnosticLine, &value, ">");
    PopupClose(kDiagnosticPopup);
    if (answer != INPUT_ACCEPTED)
        return;
    int rows = 0;
    int columns = 0;
    if (MatGetSize(kMatPolyResult, &rows, &columns) != 0)
        return;
    complex_bcd part = {};
    part.re = value.re;
    part.re.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
    MatSetElement(kMatPolyResult, 1, 1, &part);
    if (columns == 2) {
        part = {};
        if ((value.re.b[0] & kValueComplexFlag) != 0)
            part.re = value.im;
        else
            RealZero(&part.re);
        MatSetElement(kMatPolyResult, 1, 2, &part);
    }
}

} // namespace

} // namespace polynomial_screens

int PolynomialMain()
{
    using namespace polynomial_screens;
    const EquationMenuScope menus(kScreenMask, &kDegreeMenu);
    DropResults();
    for (;;) {
        int degree = StoredDegree();
        DrawDegreeScreen(degree);
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        bool open = false;
        if (key == 1 || key == 2) {
            const int chosen = key + 1;
            open = chosen == degree || ReplaceCoefficients(chosen);
            if (open)
                degree = chosen;
        } else if (key == KEY_CTRL_EXE) {
            open = degree != 0;
        } else if (key == KEY_CTRL_SETUP) {
            if (EquationSetup() == 1)
                DropResults();
        } else if (key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT) {
            return key;
        }
        if (open && PolynomialCoefficientEditor(&degree) == KEY_CTRL_QUIT)
            return KEY_CTRL_QUIT;
    }
}

int PolynomialCoefficientEditor(int* degree)
{
    return RunCoefficientEditor(polynomial_screens::kKind, degree);
}

void ShowRootMultiplicity(int lastVisibleRow, int top, bool complex)
{
    using namespace polynomial_screens;
    const int column = complex ? kMarkComplexColumn : kMarkColumn;
    for (int r = 0; r <= lastVisibleRow; ++r) {
        complex_bcd cell = {};
        const int count = MatGetElement(kMatPolyMult, top + r + 1, 1, &cell) == 0 ? SmallInteger(&cell.re) : 0;
        if (count >= 2) {
            const char text[] = {static_cast<char>(kMultiplySign), static_cast<char>('0' + count), 0};
            PrintMiniAt(column, 3 + r, text, 0);
        } else {
            PrintMiniAt(column, 3 + r, "  ", 0);
        }
    }
}

int PolynomialSolutionScreen(int degree)
{
    using namespace polynomial_screens;
    const EquationMenuScope menus(kScreenMask, &kRootsMenu);
    DropStaleResults(degree);
    int rows = 0;
    int columns = 0;
    if (MatGetSize(kMatPolyResult, &rows, &columns) != 0) {
        BreakEnable();
        const int rc = SolvePolynomial(degree);
        BreakDisable();
        if (rc > 0) {
            ShowErrorBox(rc);
            return kEquationSolveFailed;
        }
        if (MatGetSize(kMatPolyResult, &rows, &columns) != 0 || rows < 1) {
            ShowErrorBox(kErrMemory);
            return kEquationSolveFailed;
        }
    }
    CoefficientGrid g = {};
    g.matrix = kMatPolyResult;
    g.n = degree;
    g.rows = rows;
    g.columns = 1;
    int formKey = 0;
    for (;;) {
        int shownColumns = columns;
        const int imaginary = ResultHasImaginary(kMatPolyResult, rows, &shownColumns);
        if (imaginary == 0xFF) {
            ShowErrorBox(kErrMemory);
            return kEquationSolveFailed;
        }
        g.complex = imaginary == 1;
        if (DrawCoefficientGrid(&g, formKey) == 0) {
            ShowErrorBox(kErrMemory);
            return kEquationSolveFailed;
        }
        PrintMiniCode(g.complex ? kHeaderComplexX : kHeaderRealX, kHeaderY, 'X', 0);
        ShowRootMultiplicity(g.visibleRows - 1, g.top, g.complex);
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
        case KEY_CTRL_DIAGNOSTIC: DiagnosticRoot(); break;
        case 1:
        case KEY_CTRL_EXIT:
        case KEY_CTRL_QUIT: return key;
        default: break;
        }
    }
}
