// The SET UP readers of the graph context and the helpers with which the
// graph-type applications open SET UP, V-Window and "Delete Table?".
#include "calcsys/graph/GraphPrepare.h"

#include "calcsys/documents/LineDocState.h"
#include "calcsys/shell/WholeScreen.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/StoragePopups.h"
#include "calcsys/shell/ViewWindowScreen.h"

#include <cstring>

namespace {

// Setup items read here.
enum : int {
    kItemDrawType = 25,
    kItemDerivative = 26,
    kItemCoord = 27,
    kItemGrid = 28,
    kItemAxes = 29,
    kItemLabel = 30,
    kItemGraphFunc = 33,
    kItemDualScreen = 34,
    kItemSimul = 35,
    kItemBackground = 44,
    kItemTableDual = 49,
    kItemLocus = 84,
    kItemDrawSpeed = 85,
    kItemSketchLine = 86,
};

constexpr int kMessageDeleteTable = 308;
constexpr int kMessageBlank = 309;
constexpr int kViewWindowOtherKind = 17;

int Is(int item, int value)
{
    return SetupGet(item) == value ? 1 : 0;
}

bool InFolder(const char* name)
{
    return IsCurrentFolder(name) != 0;
}

} // namespace

int GraphSetupBackground()
{
    // The setting is read as a signed byte, so a stored 255 comes back as -1.
    return static_cast<std::int8_t>(SetupGet(kItemBackground));
}

// The results of the axes and grid readers are the flags of DrawGraphBackground: 1 for axes off,
// and 2 for the grid.
int GraphSetupAxes() { return Is(kItemAxes, 1); }
int GraphSetupDerivative() { return Is(kItemDerivative, 0); }
// Only the value 1 turns this off; any other stored value counts as on. GraphSetupGraphFunc works
// the same way.
int GraphSetupCoord() { return 1 - Is(kItemCoord, 1); }
int GraphSetupGrid() { return 2 * Is(kItemGrid, 0); }
int GraphSetupSimul() { return Is(kItemSimul, 0); }
int GraphSetupLabel() { return Is(kItemLabel, 0); }
int GraphSetupGraphFunc() { return 1 - Is(kItemGraphFunc, 1); }
int GraphSetupDrawType() { return Is(kItemDrawType, 1); }
int GraphSetupLocus() { return Is(kItemLocus, 0); }
int GraphSetupDrawSpeed() { return Is(kItemDrawSpeed, 1); }

int GraphSetupDualScreen()
{
    // These two applications have a dual-screen item of their own, which knows only table with
    // graph (3) or a single screen (0). Elsewhere the stored values 0, 1 and 2 become arrangements
    // 1, 2 and 3, and anything else is single.
    if (InFolder("@TABLE") || InFolder("@RECUR"))
        return Is(kItemTableDual, 0) ? 3 : 0;
    switch (SetupGet(kItemDualScreen)) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    default: return 0;
    }
}

int GraphSetupSketchLine()
{
    switch (SetupGet(kItemSketchLine)) {
    case 1: return kPenThick;
    case 2: return kPenBroken;
    case 3: return kPenDot;
    default: return kPenNormal;
    }
}

int RunSetupScreen()
{
    if (InFolder("@PROG"))
        return 0;
    if (InFolder("@RUNMAT") && (SetupGet(SETUP_INPUT_MODE) == 1 || SetupGet(SETUP_MODE) != 0))
        return 0;
    // One byte more than the folder name, cleared to zero, leaves room for the terminator that
    // strcmp-style use needs.
    char folder[sizeof CurrentFolderName + 1] = {};
    GetCurrentFolder(folder);
    // Only the name handed to SET UP is changed. The folder tests after the screen still see the
    // real folder.
    if (InFolder("@MIRT") && std::strcmp(LineDocState.ItemName(), "TEXT1") == 0)
        std::strcpy(folder, "@TEXT");
    std::uint8_t screen[kVramSize];
    SaveWholeScreen(screen);
    std::int32_t changed = 0;
    SetupScreen(folder, &changed);
    // The screen comes back whether or not a setting changed, unlike after V-Window, so the caller
    // finds its old picture and decides on a redraw from the result.
    RestoreWholeScreen(screen);
    if (!changed)
        return 0;
    GraphResetState();
    // Which tables are dropped depends on the application: @RUNMAT loses both the recursion and
    // the graph table, while folders not named here lose only the kept graph.
    if (InFolder("@GRAPH") || InFolder("@TABLE")) {
        GraphTableDelete();
    } else if (InFolder("@RECUR")) {
        RecurTableDelete();
    } else if (InFolder("@RUNMAT")) {
        RecurTableDelete();
        GraphTableDelete();
    }
    return 1;
}

int RunViewWindowScreen(int kind)
{
    std::uint8_t screen[kVramSize];
    SaveWholeScreen(screen);
    // A non-zero result means the window was not changed. After a change the saved screen is not
    // put back, so the caller must draw its screen anew. Every kind but 0 and 1 is passed on as
    // one common value.
    if (ViewWindowScreen(kind == 0 || kind == 1 ? kind : kViewWindowOtherKind) != 0) {
        RestoreWholeScreen(screen);
        return 0;
    }
    GraphResetState();
    return 1;
}

int MatPutElement(int n, int row, int column, const oneside_bcd* value)
{
    int rows = 0;
    int columns = 0;
    if (MatGetSize(n, &rows, &columns) != 0 || row < 1 || row > rows || column < 1 || column > columns)
        return kErrMemory;
    // The cell starts blank and only its real part is filled, so an imaginary part the element had
    // before is not kept.
    complex_bcd cell{};
    CopyCell(value, &cell.re);
    return MatSetElement(n, row, column, &cell) == 0 ? 0 : kErrMemory;
}

int ConfirmDeleteTable()
{
    // Only F1 confirms; every other result of the popup counts as a refusal.
    return YesNoPopup(kMessageDeleteTable, kMessageBlank) == KEY_CTRL_F1 ? 0 : -2;
}
