#include "calcsys/LibraryStartup.h"

#include <cstring>

#include "calcsys/apps/spreadsheet/CellFormulas.h"
#include "calcsys/eval/SheetCellHooks.h"
#include "calcsys/graph/GraphSyntax.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/shell/AppManager.h"
#include "common/KesComnStrings.h"
#include "common/Messages.h"

void KesComnStartup()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    RegisterKesComnStrings();
    // The evaluator's cell references and range functions reach the spreadsheet.
    InstallSheetCellHooks({EvalCellReference, CellRangeFunction});
    // The graph state's reset reaches the shell's menus and the graph's syntax check.
    InstallGraphStateHooks({SelectFolderShiftMenus, CheckExprSyntax});
    // Clear the main-memory image, then let its owner build the calculator's
    // empty main memory (letter variables cleared, setup defaults).
    std::memset(CMcsAccHw517::ImageBuffer(), 0, kMcsImageSize);
    CMcsAccHw517::McsInit();
    ResetPcLinkError();
}

namespace library_startup {
namespace {
struct KesComnLoader {
    KesComnLoader() { KesComnStartup(); }
} kesComnLoader;
} // namespace
} // namespace library_startup
