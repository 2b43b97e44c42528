// The compound-interest family's input and result screens.
#include "calcsys/apps/finance/FinanceFamilies.h"

#include <cstring>
#include <string>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/apps/finance/FinanceGraphs.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/apps/finance/TvmSolve.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/SetupScreen.h"

namespace compound_screens {
namespace {

// Edits the seven compound-interest values kept in finance memory and solves one of them when its
// function key is pressed. CompoundInterestScreen fills a set of callbacks and gives it to
// RunFinanceInput, with CompoundResultScreen as the result callback. That screen takes the command
// from the state, reads the memory image, solves, and writes the answer back both as Ans and into
// the solved value's own cell. The screens pass values to each other through finance memory, so
// DrawInput reads the image anew at each call.
constexpr int kTitleMessage = 295;
constexpr int kFieldCount = 7;
constexpr int kVisibleFields = 6;
constexpr std::int32_t kRepeat = 1;
constexpr std::int32_t kToAmortization = 4;
constexpr std::int32_t kGraph = 6;

// The first five rows must stay in the order of the solve commands: ResultLabel and
// CompoundResultScreen find a row as command - kFinanceSolveN. The order is also the order of the
// lines on the screen.
constexpr FinanceListField kFields[kFieldCount] = {
    {kFinanceN, "n  =", 0, -1},
    {kFinanceInterest, "I% =", 0, -1},
    {kFinancePresentValue, "PV =", 0, -1},
    {kFinancePayment, "PMT=", 0, -1},
    {kFinanceFutureValue, "FV =", 0, -1},
    {kFinancePaymentsPerYear, "P/Y=", 1, kFinanceCompoundingsPerYear},
    {kFinanceCompoundingsPerYear, "C/Y=", 1, -1},
};

const MenuRecord kInputMenu = {{menu_item::Ctl(796, kFinanceSolveN), menu_item::Ctl(797, kFinanceSolveInterest),
                                menu_item::Ctl(798, kFinanceSolvePresentValue),
                                menu_item::Ctl(799, kFinanceSolvePayment),
                                menu_item::Ctl(800, kFinanceSolveFutureValue),
                                menu_item::Ctl(780, kFinanceGoAmortization)}};
const MenuRecord kResultMenu = {{menu_item::Ctl(697, kRepeat), menu_item::None, menu_item::None,
                                 menu_item::Ctl(780, kToAmortization), menu_item::None,
                                 menu_item::Ctl(784, kGraph)}};

// The marks of a scrolled list: up on line 2 when the list starts at its
// second field, down on line 7 when it starts at its first.
constexpr char kUpMark[] = "\xE6\x92";
constexpr char kDownMark[] = "\xE6\x93";

oneside_bcd FieldValue(const std::uint8_t* image, int field)
{
    // The field is the cell's index in the memory image, not its row in kFields. A copy is taken,
    // so changing the returned value leaves the image as it was.
    oneside_bcd v{};
    std::memcpy(v.b, image + field * kFinanceValueSize, kFinanceValueSize);
    return v;
}

// The line's text cut or padded to 20 columns with the mark (or a blank) in
// column 21.
std::string WithMark(std::string text, const char* mark)
{
    // The resize comes before the mark is added, because the mark is two bytes long and must not
    // count as text to be cut.
    text.resize(kFinanceLineWidth - 1, ' ');
    return text + mark;
}

void DrawInput(const FinanceScreenState& state)
{
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    DrawFinanceTitle(kTitleMessage, FinancePaymentSuffix());
    for (int k = 0; k < kVisibleFields; ++k) {
        const int line = 2 + k;
        // firstItem counts from 1 and may only be 1 or 2: with 2, the sixth line reads kFields[6],
        // the last row.
        const FinanceListField& f = kFields[state.firstItem - 1 + k];
        const oneside_bcd v = FieldValue(image, f.index);
        std::string text = FinanceValueLine(f.label, &v);
        if (line == 2) text = WithMark(text, state.firstItem == 2 ? kUpMark : " ");
        if (line == 7) text = WithMark(text, state.firstItem == 1 ? kDownMark : " ");
        DrawFinanceLine(line, state.cursorLine, text.c_str());
    }
}

constexpr FinanceFieldList kList = {kFields, kFieldCount};

int Bgn()
{
    // The setup byte has the opposite sense of the solver's argument: 0 (payments at the
    // beginning) becomes 1, any other setting 0.
    return SetupGet(kSetupFinancePayment) == 0 ? 1 : 0;
}

const char* ResultLabel(int command)
{
    return kFields[command - kFinanceSolveN].label;
}

} // namespace
} // namespace compound_screens

int CompoundResultScreen(FinanceScreenState* state)
{
    using namespace compound_screens;
    const FinanceMenuScope scope(kResultMenu);
    const int command = static_cast<int>(state->command);
    // The command is copied first and then set to idle, so the state is idle again on the error
    // exits too.
    state->command = kFinanceCompoundIdle;
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    TvmWork work{};
    oneside_bcd result{};
    SolveCompound(image, command, Bgn(), &work, &result);
    // An error value must be caught before the two stores below; otherwise a failed solve would
    // replace Ans and the stored value.
    if (const unsigned error = ValueErrorCode(&result); error != 0) {
        FinanceErrorExit(state, static_cast<int>(error));
        return 0;
    }
    StoreFinanceAns(&result);
    // With the commands 21-25, FV is 25 - 21 = 4, the fifth row; that row's index gives the cell
    // to overwrite. The other values go back unchanged with the image.
    std::memcpy(image + kFields[command - kFinanceSolveN].index * kFinanceValueSize, result.b, kFinanceValueSize);
    if (!FinanceWriteSucceeded(WriteFinanceMemory(image))) {
        FinanceErrorExit(state, kErrMemory);
        return 0;
    }
    return RunFinanceResult(state, kTitleMessage, "", FinanceValueLine(ResultLabel(command), &result),
                            {.graph = CompoundGraph, .otherFamily = kFinanceGoAmortization});
}

int CompoundInterestScreen()
{
    using namespace compound_screens;
    FinanceInputKeys keys;
    keys.draw = DrawInput;
    keys.enter = [](FinanceScreenState* s) { kList.Enter(s); };
    keys.up = [](FinanceScreenState* s) { kList.MoveUp(s); };
    keys.down = [](FinanceScreenState* s) { kList.MoveDown(s); };
    keys.isCommand = [](std::int32_t key) {
        // As an unsigned number a negative key lies far above the last solve command, so the upper
        // bound refuses it.
        const auto command = static_cast<std::uint32_t>(key);
        return command >= kFinanceSolveN && command <= kFinanceSolveFutureValue;
    };
    keys.result = CompoundResultScreen;
    // The return value says whether the key was meant; *leave is set for other keys as well.
    // RunFamily compares the input screen's return with the same constant to go on with the
    // amortization family.
    keys.other = [](FinanceScreenState*, std::int32_t key, int* leave) {
        *leave = kFinanceGoAmortization;
        return key == kFinanceGoAmortization;
    };
    return RunFinanceInput(kInputMenu, kFinanceCompoundIdle, keys);
}
