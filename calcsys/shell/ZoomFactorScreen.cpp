// The zoom factor popup of the graph screens.
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>

namespace zoom_factor_screen {
namespace {

// Shows a popup with the two zoom factors and lets each be edited. ZoomFactorScreen loads both
// factors before drawing anything, then RunFactors gives the two-field loop one callback to draw
// and one to edit, both working on the same array. A new value reaches that array only after
// FactorSet has accepted it, so leaving an edit keeps the last stored factor.
constexpr int kPopupSize = 5;
constexpr int kFrame = 3;
constexpr int kTitle = 436;
constexpr int kTitleLine = 3;
constexpr int kFirstFactorLine = 4;
constexpr int kColumn = 3;
constexpr int kLastColumn = 19;
constexpr const char* kPrompts[2] = {"Xfact:", "Yfact:"};

void DrawFactor(int axis, const oneside_bcd& value, bool selected)
{
    DrawPopupValueLine(kPrompts[axis], value, kColumn, kFirstFactorLine + axis, kLastColumn, selected);
}

// Edits one factor until it is stored or the edit is left: true when stored.
// A refused value is shown and offered again for correction.
bool EditFactor(int axis, oneside_bcd* value, bool firstIsCharacter, int key)
{
    oneside_bcd typed = *value;
    for (;;) {
        const int line = kFirstFactorLine + axis;
        if (InputRealValueIndented(firstIsCharacter, key, line, &typed, kPrompts[axis]) != INPUT_ACCEPTED)
            return false;
        const oneside_bcd entered = typed;
        FractionToDecimal(&entered, &typed);
        const int error = FactorSet(axis, &typed);
        if (error == 0) {
            *value = typed;
            return true;
        }
        ShowErrorBox(error);
        // The next round opens the field as RIGHT would, keeping the refused value; the original
        // key would type its character again.
        firstIsCharacter = false;
        key = KEY_CTRL_RIGHT;
    }
}

int RunFactors(oneside_bcd factors[2])
{
    // The array parameter is captured as a pointer, so a factor stored by the edit callback is
    // what the draw callback shows next.
    return RunTwoFieldPopup([factors](int axis, bool selected) { DrawFactor(axis, factors[axis], selected); },
                            [factors](int axis, bool character, int key) {
                                return EditFactor(axis, &factors[axis], character, key);
                            });
}

} // namespace
} // namespace zoom_factor_screen

int ZoomFactorScreen()
{
    oneside_bcd factors[2]{};
    for (int axis = 0; axis < 2; ++axis) {
        // A factor that cannot be read ends the screen here, before PopupOpen, so there is no
        // popup to close on this path.
        const unsigned error = ValueErrorCode(FactorGet(axis, &factors[axis]));
        if (error != 0) {
            ShowErrorBox(static_cast<int>(error));
            return kScreenQuit;
        }
    }
    PopupOpen(zoom_factor_screen::kPopupSize);
    DrawPopupFrame(zoom_factor_screen::kFrame);
    char title[kMessageBufferBytes] = "";
    GetMessage(zoom_factor_screen::kTitle, title);
    LocateText(zoom_factor_screen::kColumn, zoom_factor_screen::kTitleLine);
    PrintTextWidth(title, zoom_factor_screen::kLastColumn);
    const int result = zoom_factor_screen::RunFactors(factors);
    PopupClose(zoom_factor_screen::kPopupSize);
    return result;
}
