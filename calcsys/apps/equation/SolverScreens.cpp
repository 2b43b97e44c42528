// The equation solver's screen. Not built yet: its key shows System ERROR.
#include "calcsys/apps/equation/EquationApp.h"

#include "calcsys/shell/ErrorBox.h"

namespace solver_screens {
constexpr int kSystemError = 23;
} // namespace solver_screens

int EquationSolverPlaceholder()
{
    ShowErrorBox(solver_screens::kSystemError);
    return kEqKeyExit;
}

int EquationSolverScreen()
{
    return EquationSolverPlaceholder();
}
