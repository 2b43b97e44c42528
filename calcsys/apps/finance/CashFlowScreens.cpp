// The cash-flow family's input and result screens and the popup that
// chooses the list.
#include "calcsys/apps/finance/FinanceFamilies.h"

#include <cstring>
#include <string>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/CashFlow.h"
#include "calcsys/apps/finance/FinanceGraphs.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/stat/apps/ListEditor.h"

namespace cash_flow_screens {
namespace {

// Shows the two-line cash-flow input screen, the result screens of its four commands and the popup
// that picks the list. CashFlowScreen supplies callbacks to RunFinanceInput; command keys lead to
// ResultScreen, which calls CashFlowCalc, while the other two keys open the list editor or the
// popup. The screens keep no copy of the inputs: each reads the finance memory when it needs it
// and writes back the whole image after a change.
constexpr int kTitleMessage = 296;
constexpr int kPopupSize = 5;
constexpr int kFrameSize = 3;
constexpr int kSelectListMessage = 439;
constexpr int kBlankMessage = 440;
constexpr int kPopupLine = 5;
constexpr std::int32_t kRepeat = 1;
// The same number as kChooseList below. They do not clash because each belongs to a different
// menu.
constexpr std::int32_t kGraph = 6;
constexpr std::int32_t kEditLists = 5;
constexpr std::int32_t kChooseList = 6;

// The first four keys yield command numbers that go to CashFlowCalc unchanged; the last two yield
// local codes handled by the other callback.
const MenuRecord kInputMenu = {{menu_item::Ctl(801, kFinanceNetPresentValue),
                                menu_item::Ctl(802, kFinanceInternalRate),
                                menu_item::Ctl(803, kFinancePaybackPeriod),
                                menu_item::Ctl(804, kFinanceNetFutureValue), menu_item::Ctl(769, kEditLists),
                                menu_item::Ctl(178, kChooseList)}};
const MenuRecord kResultMenu = {{menu_item::Ctl(697, kRepeat), menu_item::None, menu_item::None, menu_item::None,
                                 menu_item::None, menu_item::Ctl(784, kGraph)}};

int ListWord(const std::uint8_t* image)
{
    // Low byte first: bytes 44 and 1 make 44 + 256 = 300. Both bytes are used so that a number
    // outside 1-26 is shown in full.
    return image[kFinanceCashFlowList] | image[kFinanceCashFlowList + 1] << 8;
}

void DrawInput(const FinanceScreenState& state)
{
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    DrawFinanceTitle(kTitleMessage, "");
    oneside_bcd rate{};
    std::memcpy(rate.b, image + kFinanceInterest * kFinanceValueSize, kFinanceValueSize);
    DrawFinanceLine(2, state.cursorLine, FinanceValueLine("I% =", &rate).c_str());
    // The number as stored, also when it names no list.
    DrawFinanceLine(3, state.cursorLine, ("Csh=List " + std::to_string(ListWord(image))).c_str());
    ClearFinanceLines(4);
}

const char* ResultLabel(std::uint32_t command)
{
    switch (command) {
    case kFinanceNetPresentValue: return "NPV=";
    case kFinanceInternalRate: return "IRR=";
    case kFinancePaybackPeriod: return "PBP=";
    // Net future value, the only command left once isCommand has filtered the keys.
    default: return "NFV=";
    }
}

void ResultScreen(FinanceScreenState* state)
{
    // The result menu is tied to this scope, so the early return after an error gives it up as
    // well.
    const FinanceMenuScope scope(kResultMenu);
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    TvmWork work{};
    work.command = state->command;
    oneside_bcd result{};
    if (const int error = CashFlowCalc(image, &result, &work); error != 0) {
        // Leaves before Ans and I% are touched, so a failed calculation changes neither.
        FinanceErrorExit(state, error);
        return;
    }
    StoreFinanceAns(&result);
    // The rate found becomes the stored I%, so a following NPV or NFV uses it. The image still
    // holds the other fields as read above, and they are written back unchanged.
    if (state->command == kFinanceInternalRate) {
        // The item exists with its full size while the application runs, so
        // this overwrite cannot fail for want of memory.
        std::memcpy(image + kFinanceInterest * kFinanceValueSize, result.b, kFinanceValueSize);
        WriteFinanceMemory(image);
    }
    RunFinanceResult(state, kTitleMessage, "", FinanceValueLine(ResultLabel(state->command), &result),
                     {.graph = CashFlowGraph});
}

// Ties the popup to a scope: the constructor opens and draws it, the destructor closes it on every
// way out.
class ListPopup {
public:
    ListPopup()
    {
        PopupOpen(kPopupSize);
        DrawPopupFrame(kFrameSize);
        PrintMessageAt(1, 3, kSelectListMessage);
        PrintMessageAt(1, 4, kBlankMessage);
        LocateText(3, kPopupLine);
        PrintText("  List[1~26]:   ");
    }
    // Must be given the same size as PopupOpen.
    ~ListPopup() { PopupClose(kPopupSize); }
    // A copy would close the same popup a second time.
    ListPopup(const ListPopup&) = delete;
    ListPopup& operator=(const ListPopup&) = delete;
};

} // namespace
} // namespace cash_flow_screens

// Returns true only when the new list number has been stored; a cancelled entry leaves the memory
// as it was.
bool AskCashFlowListNumber()
{
    using namespace cash_flow_screens;
    int number = 1;
    {
        // The inner block closes the popup before the memory is written, so an error box is not
        // drawn while the popup is still open.
        const ListPopup popup;
        if (InputNumberInRange(&number, 17, kPopupLine, 1, 26) != 0) return false;
    }
    std::uint8_t image[kFinanceMemorySize];
    // Read just before the change, because the complete image is written back and older contents
    // would overwrite other fields.
    ReadFinanceMemory(image);
    image[kFinanceCashFlowList] = static_cast<std::uint8_t>(number);
    // The number is at most 26 and fits in the low byte. The high byte must be cleared too, or a
    // leftover there would put the word outside 1-26.
    image[kFinanceCashFlowList + 1] = 0;
    if (!FinanceWriteSucceeded(WriteFinanceMemory(image))) {
        ShowErrorBox(kErrMemory);
        return false;
    }
    return true;
}

int CashFlowScreen()
{
    using namespace cash_flow_screens;
    FinanceInputKeys keys;
    keys.draw = DrawInput;
    // Only I% (line 2) takes an entry; line 3 shows the list number.
    keys.enter = [](FinanceScreenState* s) {
        if (s->cursorLine == 2)
            EnterFinanceField(*s, kFinanceInterest, "I% =", 0, -1);
    };
    // With just two lines, up and down set the line directly; pressing again at either end changes
    // nothing.
    keys.up = [](FinanceScreenState* s) { s->cursorLine = 2; };
    keys.down = [](FinanceScreenState* s) { s->cursorLine = 3; };
    keys.isCommand = [](std::int32_t key) {
        const auto command = static_cast<std::uint32_t>(key);
        // Depends on the four commands being numbered in a row, 31 to 34. The menu codes 5 and 6
        // fall below and go to the other callback.
        return command >= kFinanceNetPresentValue && command <= kFinanceNetFutureValue;
    };
    // The result screen offers no change of family, so the callback reports 0 in every case.
    keys.result = [](FinanceScreenState* s) {
        ResultScreen(s);
        return 0;
    };
    // Returns false for each key, so the leave target is never set here. The popup opens only with
    // the cursor on the list line, and its answer can be ignored because a failed write has
    // already shown its error box.
    keys.other = [](FinanceScreenState* s, std::int32_t key, int*) {
        if (key == kEditLists) {
            OpenListEditor();
        } else if (key == kChooseList && s->cursorLine == 3) {
            AskCashFlowListNumber();
        }
        return false;
    };
    return RunFinanceInput(kInputMenu, 0, keys);
}
