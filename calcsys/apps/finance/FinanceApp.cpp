// The finance application's entry and its two menu pages.
#include "calcsys/apps/finance/FinanceFamilies.h"

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ViewWindowScreen.h"
#include "calcsys/shell/texts/MessageTexts.h"

namespace finance_app {
namespace {

// Shows the two menu pages and starts the family chosen on them. FinancialMain adjusts the setup
// and then calls RunPage for ever; each call installs its page's menu, handles keys until
// something ends the page, and returns the page to show next. RunFamily runs the chosen screens
// and follows handovers between compound interest and amortization. Finance memory is prepared
// before a family starts, since the families' screens read it.
constexpr std::uint16_t kPageMenuMask = 199;
constexpr int kPageShiftSet = 2;
constexpr int kWorkMatrix = 41;
constexpr std::int32_t kNextPage = 6;
constexpr int kLastColumn = 21;

// The families a menu key chooses.
enum Family : int {
    // The first five numbers equal the key values of page 1, which FamilyOf returns unchanged.
    // Reordering them would open the wrong family.
    kSimple = 1,
    kCompound,
    kCashFlow,
    kAmortization,
    kConversion,
    kCostSellMargin,
    kDays,
};

constexpr MenuItem Key(int icon, int value)
{
    return menu_item::Ctl(icon, static_cast<unsigned>(value));
}
const MenuRecord kPage1Menu = {{Key(777, 1), Key(778, 2), Key(779, 3), Key(780, 4), Key(781, 5), Key(6, 6)}};
const MenuRecord kPage2Menu = {{Key(782, 1), Key(783, 2), menu_item::None, menu_item::None, menu_item::None,
                                Key(6, 6)}};

struct PageLine {
    int line;
    const char* label;
    int message;
};
constexpr PageLine kPage1Lines[] = {{2, "F1:", 286}, {3, "F2:", 287}, {4, "F3:", 288},
                                    {5, "F4:", 289}, {6, "F5:", 290}, {7, "F6:", 291}};
constexpr PageLine kPage2Lines[] = {{2, "F1:", 292}, {3, "F2:", 293}, {7, "F6:", 291}};

void DrawPage(int page)
{
    PrintMessageAt(1, 1, page == 1 ? 284 : 285);
    for (int line = 2; line <= 7; ++line) {
        LocateText(1, line);
        PrintTextWidth("", kLastColumn);
    }
    const PageLine* lines = page == 1 ? kPage1Lines : kPage2Lines;
    // The counts must match the lengths of the two line tables.
    const int count = page == 1 ? 6 : 3;
    for (int k = 0; k < count; ++k) {
        LocateText(1, lines[k].line);
        PrintText(lines[k].label);
        // The message starts with three cursor advances: the label stays.
        LocateText(1, lines[k].line);
        PrintTextWidth(kEnglishMessageTexts[lines[k].message], kLastColumn);
    }
}

void UsePageMenu(const MenuRecord* record)
{
    SetKeyMenuMask(kPageMenuMask);
    SetShiftMenuSet(kPageShiftSet);
    // The record goes into slot 0 before that slot is pushed as the base menu. The page records
    // are constants of the namespace, so they outlive the page.
    RegisterMenu(0, record);
    PushBaseMenu(0);
}

void LeavePage()
{
    // The counterpart of UsePageMenu, called on each way out of RunPage. As pages follow each
    // other without end, menus would otherwise pile up on the stacks.
    ClearMenuStack();
    ClearBaseMenuStack();
}

// Runs a family and the families it hands over to.
void RunFamily(int family)
{
    for (;;) {
        // Families that return nothing of use here leave next at 0, which ends the loop.
        int next = 0;
        switch (family) {
        case kCompound: next = CompoundInterestScreen(); break;
        case kDays: DaysCalculationScreen(); break;
        case kSimple: SimpleInterestScreen(); break;
        case kAmortization: next = AmortizationScreen(); break;
        case kCashFlow: CashFlowScreen(); break;
        case kConversion: ConversionScreen(); break;
        case kCostSellMargin: CostSellMarginScreen(); break;
        default: break;
        }
        // A handover counts only from the family that may ask for it: 40 from compound interest,
        // 20 from amortization. Looping instead of calling lets the user switch back and forth
        // without nesting calls.
        if (family == kCompound && next == kFinanceGoAmortization) {
            family = kAmortization;
        } else if (family == kAmortization && next == kFinanceGoCompound) {
            family = kCompound;
        } else {
            return;
        }
    }
}

int FamilyOf(int page, int value)
{
    if (page == 1) return value;
    // Page 2 has only two families; its keys 3 to 5 give 0, which RunPage ignores.
    return value == 1 ? kCostSellMargin : value == 2 ? kDays : 0;
}

// One menu page until it ends; the page to show next.
int RunPage(int page)
{
    UsePageMenu(page == 1 ? &kPage1Menu : &kPage2Menu);
    for (;;) {
        DrawPage(page);
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1) continue;
        if (key == kNextPage) {
            LeavePage();
            return page == 1 ? 2 : 1;
        }
        if (key >= 1 && key <= 5) {
            const int family = FamilyOf(page, key);
            if (family == 0) continue;
            // When the memory cannot be set up, the page stays and no family runs.
            if (InitFinanceMemory() == kErrMemory) {
                ShowErrorBox(kErrMemory);
                continue;
            }
            RunFamily(family);
            LeavePage();
            return page;
        }
        if (key == KEY_CTRL_VWINDOW) {
            // The graph state is reset only when the view-window screen returns 0.
            if (ViewWindowScreen(VWIN_KIND_SINGLE) == 0) GraphResetState();
            LeavePage();
            return page;
        }
        if (key == KEY_CTRL_SETUP) {
            std::int32_t changed = 0;
            SetupScreen(kFinanceFolder, &changed);
            LeavePage();
            return page;
        }
    }
}

} // namespace
} // namespace finance_app

int FinancialMain(int /*first*/, std::uint16_t /*subMode*/)
{
    using namespace finance_app;
    SetupSet(SETUP_COMPLEX_MODE, 0);
    // The top bit is dropped, and a setting with both 0x30 bits on falls back to 0: 0xB5 becomes
    // 0x35 and then 0, while 0x92 becomes 0x12 and stays.
    int display = SetupGetByte(SETUP_DISPLAY) & 0x7F;
    if ((display & 0x30) == 0x30) display = 0;
    SetupSetByte(SETUP_DISPLAY, static_cast<std::uint8_t>(display));
    MatDelete(kWorkMatrix);
    int page = 1;
    for (;;) page = RunPage(page) == 2 ? 2 : 1;
}
