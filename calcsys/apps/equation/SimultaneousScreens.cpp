// Simultaneous linear equations: the number-of-unknowns screen, the
// coefficient editor of SIMLCOEF and the solution screen of SIMLRSLT.
#include "calcsys/apps/equation/CoefficientEditing.h"
#include "calcsys/apps/equation/EquationApp.h"
#include "calcsys/apps/equation/SizeAndResultScreens.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/apps/equation/EquationFrontEnds.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/PopupUtilities.h"

namespace simultaneous_screens {

namespace {

using namespace menu_item;

enum : int {
    kMsgTitle = 184,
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

const SizeChoice kChoice = {&kKind, &kUnknownsMenu, 5, kMsgTitle, kMsgUnknowns, kMsgBlank, kMsgQuestion,
                            StoredUnknowns, ReplaceCoefficients, nullptr};

const ResultView kResultView = {kMatSimResult, &kSolutionMenu, DropStaleResult, SolveSimultaneous, nullptr, nullptr};

} // namespace

} // namespace simultaneous_screens

int SimultaneousMain()
{
    return RunSizeChoice(simultaneous_screens::kChoice);
}

int CoefficientEditor(int* n)
{
    return RunCoefficientEditor(simultaneous_screens::kKind, n);
}

int SimultaneousSolutionScreen(int n)
{
    return RunResultScreen(simultaneous_screens::kResultView, n);
}
