// The equation application's entry, its top screen and the popups and
// checks that its screens share.
#include "calcsys/apps/equation/EquationApp.h"

#include "calcsys/shell/TextLines.h"
#include "calcsys/apps/equation/EquationScreens.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"

namespace equation_app {

namespace {

using namespace menu_item;

constexpr std::uint16_t kTopMask = 0xE7;
constexpr int kSetupPopup = 1;
// Both confirmations open the same popup number, but the formula one draws the frame with its own
// number because it has one line fewer.
constexpr int kConfirmPopup = 5;
constexpr int kFormulaFrame = 4;

// The three type names must have consecutive numbers from kMsgSimultaneous, as the top screen adds
// the row index to it.
enum : int {
    kMsgTitle = 179,
    kMsgSelectType = 180,
    kMsgSimultaneous = 181,
    kMsgDelete = 200,
    kMsgCoefficients = 201,
    kMsgBlankLine = 202,
    kMsgYes = 2,
    kMsgNo = 3,
    kMsgDeleteFormula = 7,
    kMsgFormulaBlank = 8,
};

// The codes 1 to 3 are what OpenSubScreen switches on.
const MenuRecord kTopMenu = {{Ctl(320, 1), Ctl(321, 2), Ctl(322, 3), None, None, None}};

// Waits for F1 (1) or EXIT, F6, QUIT (0); other keys do nothing.
int WaitYesNo()
{
    for (;;) {
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        if (key == KEY_CTRL_F1)
            return 1;
        if (key == KEY_CTRL_EXIT || key == KEY_CTRL_F6 || key == KEY_CTRL_QUIT)
            return 0;
    }
}

// The screens' return codes are dropped, so even QUIT from one of them leads back to the top
// screen. Unknown codes do nothing.
void OpenSubScreen(int code)
{
    switch (code) {
    case 1: SimultaneousMain(); break;
    case 2: PolynomialMain(); break;
    case 3: EquationSolverScreen(); break;
    case KEY_CTRL_SETUP: EquationSetup(); break;
    default: break;
    }
}

} // namespace

} // namespace equation_app

// The mask is read in the initializer, and modes and slots are saved before anything is
// registered; otherwise the destructor would restore this screen's own menus.
EquationMenuScope::EquationMenuScope(std::uint16_t mask, const MenuRecord* first, const MenuRecord* second)
    : m_mask(GetKeyMenuMask())
{
    SaveMenuModes(m_modes);
    SaveMenuSlots(0, 1, m_slots);
    SetKeyMenuMask(mask);
    RegisterMenu(0, first);
    // Without a second menu, slot 1 keeps its previous record, though it is saved and restored all
    // the same.
    if (second != nullptr)
        RegisterMenu(1, second);
    PushMenuContext(0);
}

EquationMenuScope::~EquationMenuScope()
{
    // The context is popped before the slots and modes go back, undoing the constructor's last
    // step first.
    PopMenuContext();
    RestoreMenuSlots(0, 1, m_slots);
    RestoreMenuModes(m_modes);
    SetKeyMenuMask(m_mask);
}

int EquationSetup()
{
    PopupOpen(equation_app::kSetupPopup);
    std::int32_t changed = 0;
    SetupScreen("@EQUA", &changed);
    PopupClose(equation_app::kSetupPopup);
    // Any nonzero change flag becomes 1, which the coefficient editor compares against.
    return changed != 0 ? 1 : 0;
}

void EquationTopScreen()
{
    using namespace equation_app;
    ClearTextLines(1, 7);
    PrintMessageAt(1, 1, kMsgTitle);
    PrintMessageAt(1, 4, kMsgSelectType);
    const char* const keys[] = {"F1:", "F2:", "F3:"};
    for (int k = 0; k < 3; ++k) {
        LocateText(1, 5 + k);
        PrintText(keys[k]);
        PrintMessageAt(1, 5 + k, kMsgSimultaneous + k);
    }
}

int EquationMain(int first, std::uint16_t subMode)
{
    using namespace equation_app;
    // The scope lives as long as the loop, so each sub-screen returns to this menu after undoing
    // its own.
    const EquationMenuScope menus(kTopMask, &kTopMenu);
    // In a notebook strip the strip's own screen opens at once, once.
    bool openAtOnce = first == 0;
    for (;;) {
        EquationTopScreen();
        DrawMenuBar();
        std::int32_t code = 0;
        if (openAtOnce) {
            openAtOnce = false;
            // Sub-mode 0 opens the simultaneous screen, 1 the polynomial one and any other value
            // the solver.
            code = subMode == 0 ? 1 : subMode == 1 ? 2 : 3;
        } else if (GetKey(&code) == 1) {
            // Typed characters have no meaning here; the screen is simply drawn again.
            continue;
        }
        OpenSubScreen(code);
    }
}

int ConfirmDeleteCoefficients()
{
    using namespace equation_app;
    PopupOpen(kConfirmPopup);
    DrawPopupFrame(kConfirmPopup);
    const int messages[] = {kMsgDelete, kMsgCoefficients, kMsgBlankLine, kMsgYes, kMsgNo};
    for (int k = 0; k < 5; ++k)
        PrintMessageAt(1, 2 + k, messages[k]);
    // The popup must stay open until the answer is in, and is closed for yes and no alike.
    const int answer = WaitYesNo();
    PopupClose(kConfirmPopup);
    return answer;
}

int ConfirmDeleteFormula()
{
    using namespace equation_app;
    PopupOpen(kConfirmPopup);
    DrawPopupFrame(kFormulaFrame);
    const int messages[] = {kMsgDeleteFormula, kMsgFormulaBlank, kMsgYes, kMsgNo};
    for (int k = 0; k < 4; ++k)
        PrintMessageAt(1, 2 + k, messages[k]);
    const int answer = WaitYesNo();
    PopupClose(kConfirmPopup);
    return answer;
}

int CheckMemoryCode(int code)
{
    // Negative codes count as failures too, not just those above 2.
    if (code >= 0 && code <= 2)
        return 1;
    ShowErrorBox(kErrMemory);
    return 0;
}

int ShowValueError(const complex_bcd* value)
{
    unsigned error = ValueErrorCode(&value->re);
    // The imaginary half is examined only when the real half has no error and the complex flag is
    // set, since a real value does not use it. If both halves hold errors, the real one is shown.
    if (error == 0 && (value->re.b[0] & kValueComplexFlag) != 0)
        error = ValueErrorCode(&value->im);
    if (error != 0)
        ShowErrorBox(static_cast<int>(error));
    return static_cast<int>(error);
}
