// The compound-interest family's input and result screens.
#include "calcsys/apps/finance/FinanceFamilies.h"

#include <cstring>
#include <string>

#include "calcsys/apps/FinanceMemory.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/apps/finance/FinanceGraphs.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/apps/finance/TvmSolve.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/SetupScreen.h"

namespace compound_screens {
namespace {

constexpr int kTitleMessage = 295;
constexpr int kFieldCount = 7;
constexpr int kVisibleFields = 6;
constexpr int kErrMemoryBox = 4;
constexpr std::int32_t kRepeat = 1;
constexpr std::int32_t kToAmortization = 4;
constexpr std::int32_t kGraph = 6;

struct Field {
    int index; // field of "fina_mem"
    const char* label;
    int integerFlag;
    int follow; // another field that takes the same value, or -1
};
constexpr Field kFields[kFieldCount] = {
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
    oneside_bcd v{};
    std::memcpy(v.b, image + field * kFinanceValueSize, kFinanceValueSize);
    return v;
}

// The line's text cut or padded to 20 columns with the mark (or a blank) in
// column 21.
std::string WithMark(std::string text, const char* mark)
{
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
        const Field& f = kFields[state.firstItem - 1 + k];
        const oneside_bcd v = FieldValue(image, f.index);
        std::string text = FinanceValueLine(f.label, &v);
        if (line == 2) text = WithMark(text, state.firstItem == 2 ? kUpMark : " ");
        if (line == 7) text = WithMark(text, state.firstItem == 1 ? kDownMark : " ");
        DrawFinanceLine(line, state.cursorLine, text.c_str());
    }
}

int CursorField(const FinanceScreenState& state)
{
    return state.firstItem - 1 + (state.cursorLine - 2);
}

void MoveDown(FinanceScreenState* state)
{
    if (state->cursorLine < 7) {
        ++state->cursorLine;
    } else if (state->firstItem == 1) {
        state->firstItem = 2;
    }
}

void MoveUp(FinanceScreenState* state)
{
    if (state->cursorLine > 2) {
        --state->cursorLine;
    } else if (state->firstItem == 2) {
        state->firstItem = 1;
    }
}

void Enter(FinanceScreenState* state)
{
    const Field& f = kFields[CursorField(*state)];
    if (EnterFinanceField(*state, f.index, f.label, f.integerFlag, f.follow) && CursorField(*state) < kFieldCount - 1)
        MoveDown(state);
}

int Bgn()
{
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
    state->command = kFinanceCompoundIdle;
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    TvmWork work{};
    oneside_bcd result{};
    SolveCompound(image, command, Bgn(), &work, &result);
    if (const unsigned error = ValueErrorCode(&result); error != 0) {
        FinanceErrorExit(state, static_cast<int>(error));
        return 0;
    }
    StoreFinanceAns(&result);
    std::memcpy(image + kFields[command - kFinanceSolveN].index * kFinanceValueSize, result.b, kFinanceValueSize);
    if (!FinanceWriteSucceeded(WriteFinanceMemory(image))) {
        FinanceErrorExit(state, kErrMemoryBox);
        return 0;
    }
    return RunFinanceResult(state, kTitleMessage, "", FinanceValueLine(ResultLabel(command), &result),
                            {.graph = CompoundGraph, .otherFamily = kFinanceGoAmortization});
}

int CompoundInterestScreen()
{
    using namespace compound_screens;
    const FinanceMenuScope scope(kInputMenu);
    FinanceScreenState state{};
    state.command = kFinanceCompoundIdle;
    state.cursorLine = 2;
    state.firstItem = 1;
    for (;;) {
        DrawInput(state);
        DrawMenuBar();
        if (FinanceInputKey(&state, Enter))
            continue;
        const auto key = static_cast<std::int32_t>(state.key);
        switch (key) {
        case kFinanceKeyUp: MoveUp(&state); break;
        case kFinanceKeyDown: MoveDown(&state); break;
        case kFinanceSolveN:
        case kFinanceSolveInterest:
        case kFinanceSolvePresentValue:
        case kFinanceSolvePayment:
        case kFinanceSolveFutureValue: {
            state.command = static_cast<std::uint32_t>(key);
            BeginFinanceCalc(&state);
            const int r = CompoundResultScreen(&state);
            if (r == kFinanceGoAmortization) return r;
            if (state.key == static_cast<std::uint32_t>(kFinanceKeyQuit)) return 0;
            break;
        }
        case kFinanceGoAmortization: return kFinanceGoAmortization;
        case kFinanceKeyExit:
        case kFinanceKeyQuit: return 0;
        default: break;
        }
    }
}
