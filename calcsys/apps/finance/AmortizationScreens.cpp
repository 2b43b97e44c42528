// The amortization family's input and result screens.
#include "calcsys/apps/finance/FinanceFamilies.h"

#include <cstring>
#include <string>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/Amortization.h"
#include "calcsys/apps/finance/FinanceGraphs.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"

namespace amortization_screens {
namespace {

// Runs the amortization input screen, a scrolling list of nine fields, and the result screens
// behind its function keys. AmortizationScreen hands a set of callbacks to RunFinanceInput, which
// calls them for drawing, cursor moves, entries and commands. A command key goes to ResultScreen,
// which computes from a fresh copy of the finance memory and reports whether the user wants the
// graph or the compound-interest family next. FinanceScreenState carries the command, the cursor
// line and the scroll position between the callbacks.
constexpr int kTitleMessage = 297;
constexpr int kFieldCount = 9;
constexpr int kVisibleFields = 6;
// firstItem counts from 1, so with nine fields and six lines the last scroll position is 9 - 6 + 1
// = 4, showing items 4 to 9.
constexpr std::uint16_t kLastFirstItem = kFieldCount - kVisibleFields + 1;
constexpr int kMarkColumn = 21;
constexpr std::int32_t kRepeat = 1;
constexpr std::int32_t kToCompound = 4;
constexpr std::int32_t kGraph = 6;
constexpr int kGraphRequest = 46;

// Table order is the order on screen, and the position in it is what firstItem refers to. The
// first member of each entry is the field's place in the finance memory, which is independent of
// that order.
constexpr FinanceListField kFields[kFieldCount] = {
    {kFinanceFirstPaymentField, "PM1=", 0, -1},
    {kFinanceSecondPaymentField, "PM2=", 0, -1},
    {kFinanceN, "n  =", 0, -1},
    {kFinanceInterest, "I% =", 0, -1},
    {kFinancePresentValue, "PV =", 0, -1},
    {kFinancePayment, "PMT=", 0, -1},
    {kFinanceFutureValue, "FV =", 0, -1},
    {kFinancePaymentsPerYear, "P/Y=", 1, kFinanceCompoundingsPerYear},
    {kFinanceCompoundingsPerYear, "C/Y=", 1, -1},
};

// Each key yields the command number itself, so the code can be stored and passed to Amortize
// without translation.
const MenuRecord kInputMenu = {{menu_item::Ctl(805, kFinanceBalance), menu_item::Ctl(806, kFinanceInterestPart),
                                menu_item::Ctl(807, kFinancePrincipal), menu_item::Ctl(808, kFinanceInterestSum),
                                menu_item::Ctl(809, kFinancePrincipalSum),
                                menu_item::Ctl(778, kFinanceGoCompound)}};
// These small codes mean something only on the result screen; they are not finance commands.
const MenuRecord kResultMenu = {{menu_item::Ctl(697, kRepeat), menu_item::None, menu_item::None,
                                 menu_item::Ctl(778, kToCompound), menu_item::None,
                                 menu_item::Ctl(784, kGraph)}};

constexpr char kUpMark[] = "\xE6\x92";
constexpr char kDownMark[] = "\xE6\x93";

void DrawInput(const FinanceScreenState& state)
{
    std::uint8_t image[kFinanceMemorySize];
    // Read anew on each draw, so a value just entered shows at once.
    ReadFinanceMemory(image);
    DrawFinanceTitle(kTitleMessage, FinancePaymentSuffix());
    for (int k = 0; k < kVisibleFields; ++k) {
        const int line = 2 + k;
        const FinanceListField& f = kFields[state.firstItem - 1 + k];
        oneside_bcd v{};
        std::memcpy(v.b, image + f.index * kFinanceValueSize, kFinanceValueSize);
        DrawFinanceLineNarrow(line, state.cursorLine, FinanceValueLine(f.label, &v).c_str());
        // Column 21 is printed on every line, with a blank where no arrow applies. The up arrow
        // belongs to the top line and the down arrow to the bottom one, each shown only while
        // fields are hidden on that side.
        const char* mark = " ";
        if (line == 2 && state.firstItem > 1) mark = kUpMark;
        if (line == 7 && state.firstItem < kLastFirstItem) mark = kDownMark;
        LocateText(kMarkColumn, line);
        PrintTextWidth(mark, kMarkColumn, line == state.cursorLine);
    }
}

constexpr FinanceFieldList kList = {kFields, kFieldCount};

// The default stands for the principal sum. That holds because isCommand lets only the five result
// commands through.
std::string ResultLabel(std::uint32_t command)
{
    switch (command) {
    case kFinanceBalance: return "BAL=";
    case kFinanceInterestPart: return "INT=";
    case kFinancePrincipal: return "PRN=";
    case kFinanceInterestSum: return "\xE5\x51IN=";
    default: return "\xE5\x51PR=";
    }
}

// 0, 20 (F4, CMPD) or 46 (F6, GRPH).
int ResultScreen(FinanceScreenState* state)
{
    const FinanceMenuScope scope(kResultMenu);
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    // A zeroed record has period 0, so Amortize starts at payment 1.
    TvmWork work{};
    work.command = state->command;
    oneside_bcd result{};
    // No graph context is passed, so nothing is plotted. After an error the return of 0 asks for
    // no follow-up screen.
    if (const int error = Amortize(image, &result, &work, nullptr); error != 0) {
        FinanceErrorExit(state, error);
        return 0;
    }
    // Reached only on success, so a failed calculation leaves Ans alone.
    StoreFinanceAns(&result);
    return RunFinanceResult(state, kTitleMessage, FinancePaymentSuffix(),
                            FinanceValueLine(ResultLabel(state->command).c_str(), &result),
                            {.graphRequest = kGraphRequest, .otherFamily = kFinanceGoCompound, .scrollingList = true});
}

} // namespace
} // namespace amortization_screens

// The callbacks capture nothing; what they share travels in the state argument or in the finance
// memory.
int AmortizationScreen()
{
    using namespace amortization_screens;
    FinanceInputKeys keys;
    keys.draw = DrawInput;
    keys.enter = [](FinanceScreenState* s) { kList.Enter(s); };
    keys.up = [](FinanceScreenState* s) { kList.MoveUp(s); };
    keys.down = [](FinanceScreenState* s) { kList.MoveDown(s); };
    keys.isCommand = [](std::int32_t key) {
        const auto command = static_cast<std::uint32_t>(key);
        // Relies on the five commands being numbered without gaps, 41 to 45. The graph and trace
        // commands, 46 and 47, fall outside, and a negative key becomes a large unsigned number
        // and fails too.
        return command >= kFinancePrincipal && command <= kFinanceInterestSum;
    };
    keys.result = [](FinanceScreenState* state) {
        const int r = ResultScreen(state);
        // Passing the code on lets the input loop leave for the other family; a 0 ends the
        // handling of this command.
        if (r == kFinanceGoCompound) return r;
        if (r == kGraphRequest) {
            // The command must be changed before the graph starts, since the state still holds the
            // one whose result was just shown.
            state->command = kFinanceAmortizationGraph;
            BeginFinanceCalc(state);
            if (const int e = AmortGraph(state); e != 0) FinanceErrorExit(state, e);
        }
        return 0;
    };
    // The target is written for any key, but the return value is true only for the
    // compound-interest key.
    keys.other = [](FinanceScreenState*, std::int32_t key, int* leave) {
        *leave = kFinanceGoCompound;
        return key == kFinanceGoCompound;
    };
    return RunFinanceInput(kInputMenu, 0, keys);
}
