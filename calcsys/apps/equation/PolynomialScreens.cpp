// Polynomial equations of degree 2 and 3: the degree screen, the editor of
// POLYCOEF and the roots screen of POLYRSLT with POLYMULT.
#include "calcsys/apps/equation/CoefficientEditing.h"
#include "calcsys/apps/equation/EquationApp.h"
#include "calcsys/apps/equation/SizeAndResultScreens.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/apps/equation/EquationFrontEnds.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/TextGrid.h"

namespace polynomial_screens {

namespace {

using namespace menu_item;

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

// The "X" over the roots and each root's multiplicity beside it.
void DecorateRoots(const CoefficientGrid& g)
{
    PrintMiniCode(g.complex ? kHeaderComplexX : kHeaderRealX, kHeaderY, 'X', 0);
    ShowRootMultiplicity(g.visibleRows - 1, g.top, g.complex);
}

const SizeChoice kChoice = {&kKind, &kDegreeMenu, 2, kMsgTitle, kMsgDegree, kMsgBlank, kMsgQuestion,
                            StoredDegree, ReplaceCoefficients, DropResults};

const ResultView kResultView = {kMatPolyResult, &kRootsMenu, DropStaleResults, SolvePolynomial, DecorateRoots,
                                DiagnosticRoot};

} // namespace

} // namespace polynomial_screens

int PolynomialMain()
{
    return RunSizeChoice(polynomial_screens::kChoice);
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
    return RunResultScreen(polynomial_screens::kResultView, degree);
}
