// The input and result screens of the simple-interest, interest-conversion
// and cost/sell/margin families: a few field lines, one closed formula per
// F-key, one result line.
#include "calcsys/apps/finance/FinanceFamilies.h"

#include <cstring>
#include <string>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/FinanceGraphs.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/apps/finance/SimpleFormulas.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/SetupScreen.h"

namespace small_family_screens {
namespace {
// These codes sit on F1 and F6 of the result menus and stay clear of the family command codes,
// which start at 11.
constexpr std::int32_t kRepeat = 1;
constexpr std::int32_t kGraph = 6;

struct Field {
    int index; // field of "fina_mem"
    const char* label;
};

// The image parameter is not const because the cost/sell/margin formulas write their solved field
// into it.
struct Command {
    std::uint32_t code;
    int resultField; // the field the result is stored into, or -1
    const char* label;
    oneside_bcd* (*run)(std::uint8_t*, oneside_bcd*);
};

// One table drives drawing, entry, key lookup and results. Only the first fieldCount fields and
// commandCount commands are live; the empty entries after them hold null pointers and must not be
// reached.
struct Family {
    int title;
    bool dateSuffix; // ":365"/":360" after the title
    int fieldCount;
    Field fields[3];
    int commandCount;
    Command commands[3];
    bool graph; // GRPH on the result screen
};

// These wrappers exist because a function taking a const image does not convert to the pointer
// type in Command. The cost/sell/margin formulas already match it and go into their table
// directly.
oneside_bcd* RunSi(std::uint8_t* image, oneside_bcd* r) { return SimpleInterest(image, r); }
oneside_bcd* RunSfv(std::uint8_t* image, oneside_bcd* r) { return SimpleFutureValue(image, r); }
oneside_bcd* RunEff(std::uint8_t* image, oneside_bcd* r) { return AprToEff(image, r); }
oneside_bcd* RunApr(std::uint8_t* image, oneside_bcd* r) { return EffToApr(image, r); }

// The -1 entries keep both results out of "fina_mem": they are shown and put into Ans, and the
// input fields stay as entered.
const Family kSimpleInterest = {294,
                                true,
                                3,
                                {{kFinanceN, "n  ="}, {kFinanceInterest, "I% ="}, {kFinancePresentValue, "PV ="}},
                                2,
                                {{kFinanceSimpleInterest, -1, "SI =", RunSi},
                                 {kFinanceSimpleFutureValue, -1, "SFV=", RunSfv},
                                 {}},
                                true};
// Both results replace I%, so the two keys undo each other: with n = 12, EFF turns 12 into about
// 12.6825, and APR then turns that back into about 12.
const Family kConversion = {298,
                            false,
                            2,
                            {{kFinanceN, "n  ="}, {kFinanceInterest, "I% ="}, {}},
                            2,
                            {{kFinanceEffectiveRate, kFinanceInterest, "EFF=", RunEff},
                             {kFinanceNominalRate, kFinanceInterest, "APR=", RunApr},
                             {}},
                            false};
const Family kCostSellMargin = {299,
                                false,
                                3,
                                {{kFinanceCostField, "Cst="}, {kFinanceSellField, "Sel="}, {kFinanceMarginField, "Mrg="}},
                                3,
                                {{kFinanceCost, kFinanceCostField, "Cst=", CostFromSellMargin},
                                 {kFinanceSellingPrice, kFinanceSellField, "Sel=", SellFromCostMargin},
                                 {kFinanceMargin, kFinanceMarginField, "Mrg=", MarginFromCostSell}},
                                false};

// The codes here must be the ones in the family's command table, since InputScreen recognises a
// computation key by looking it up there.
const MenuRecord kSimpleMenu = {{menu_item::Ctl(794, kFinanceSimpleInterest),
                                 menu_item::Ctl(795, kFinanceSimpleFutureValue), menu_item::None, menu_item::None,
                                 menu_item::None, menu_item::None}};
const MenuRecord kConversionMenu = {{menu_item::Ctl(810, kFinanceEffectiveRate),
                                     menu_item::Ctl(811, kFinanceNominalRate), menu_item::None, menu_item::None,
                                     menu_item::None, menu_item::None}};
const MenuRecord kCostMenu = {{menu_item::Ctl(785, kFinanceCost), menu_item::Ctl(55, kFinanceSellingPrice),
                               menu_item::Ctl(787, kFinanceMargin), menu_item::None, menu_item::None,
                               menu_item::None}};
const MenuRecord kResultMenu = {{menu_item::Ctl(697, kRepeat), menu_item::None, menu_item::None, menu_item::None,
                                 menu_item::None, menu_item::None}};
// Used only when the family's graph flag is set, so the F6 entry appears together with the graph
// function ResultScreen passes on.
const MenuRecord kGraphResultMenu = {{menu_item::Ctl(697, kRepeat), menu_item::None, menu_item::None,
                                      menu_item::None, menu_item::None, menu_item::Ctl(784, kGraph)}};

const char* TitleSuffix(const Family& family)
{
    return family.dateSuffix ? FinanceDateModeSuffix() : "";
}

void DrawInput(const Family& family, const FinanceScreenState& state)
{
    std::uint8_t image[kFinanceMemorySize];
    // Reading the memory at each draw is what makes a new entry or a stored result show up on
    // return to this screen.
    ReadFinanceMemory(image);
    DrawFinanceTitle(family.title, TitleSuffix(family));
    for (int k = 0; k < family.fieldCount; ++k) {
        oneside_bcd v{};
        std::memcpy(v.b, image + family.fields[k].index * kFinanceValueSize, kFinanceValueSize);
        DrawFinanceLine(2 + k, state.cursorLine, FinanceValueLine(family.fields[k].label, &v).c_str());
    }
    ClearFinanceLines(2 + family.fieldCount);
}

void Enter(const Family& family, FinanceScreenState* state)
{
    const int k = state->cursorLine - 2;
    // The 0 skips the whole-number check, so n may be fractional here, and -1 means no second
    // field follows. The cursor advances only after a successful write and stays put on the last
    // field.
    if (EnterFinanceField(*state, family.fields[k].index, family.fields[k].label, 0, -1) &&
        k < family.fieldCount - 1) {
        ++state->cursorLine;
    }
}

const Command* CommandOf(const Family& family, std::uint32_t code)
{
    // Stopping at commandCount keeps the empty entries, whose code is 0, from matching the idle
    // command 0.
    for (int k = 0; k < family.commandCount; ++k)
        if (family.commands[k].code == code) return &family.commands[k];
    return nullptr;
}

// The result screen of the state's command: the value, or Ma ERROR for any
// error value; a conversion or cost/sell/margin result is written into its
// field first (Memory ERROR when the write fails).
void ResultScreen(const Family& family, FinanceScreenState* state)
{
    // Opened first so that each return below, error exits included, puts the input screen's menu
    // back.
    const FinanceMenuScope scope(family.graph ? kGraphResultMenu : kResultMenu);
    // Not null here, because a computation starts only for a key that isCommand found in this same
    // family.
    const Command* command = CommandOf(family, state->command);
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    oneside_bcd result{};
    command->run(image, &result);
    // Tested before anything is stored, so a failed computation changes neither Ans nor
    // "fina_mem".
    if (ValueErrorCode(&result) != 0) {
        FinanceErrorExit(state, kErrMath);
        return;
    }
    // This must come before the copy and the display: it cleans rounding noise out of result in
    // place, so Ans, the stored field and the shown line all carry the same value.
    StoreFinanceAns(&result);
    if (command->resultField >= 0) {
        // Replaces the uncleaned value a cost/sell/margin formula has already put into this local
        // image, and is the only store for the conversions.
        std::memcpy(image + command->resultField * kFinanceValueSize, result.b, kFinanceValueSize);
        if (!FinanceWriteSucceeded(WriteFinanceMemory(image))) {
            // Ans already holds the new result at this point; only the field and the result screen
            // are given up.
            FinanceErrorExit(state, kErrMemory);
            return;
        }
    }
    // A null graph leaves F6 without effect. The return value can be dropped, since neither
    // graphRequest nor otherFamily is set and it is therefore 0; what happens next is told by
    // state->key.
    RunFinanceResult(state, family.title, TitleSuffix(family), FinanceValueLine(command->label, &result),
                     {.graph = family.graph ? SimpleInterestGraph : nullptr});
}

int InputScreen(const Family& family, const MenuRecord& menu)
{
    const int lastLine = 1 + family.fieldCount;
    FinanceInputKeys keys;
    // Capturing by reference is fine because the family tables are namespace constants that
    // outlive the screen.
    keys.draw = [&family](const FinanceScreenState& s) { DrawInput(family, s); };
    keys.enter = [&family](FinanceScreenState* s) { Enter(family, s); };
    keys.up = [](FinanceScreenState* s) {
        if (s->cursorLine > 2) --s->cursorLine;
    };
    keys.down = [lastLine](FinanceScreenState* s) {
        if (s->cursorLine < lastLine) ++s->cursorLine;
    };
    keys.isCommand = [&family](std::int32_t key) {
        // The sign test comes first because the cast would turn a negative key into a large
        // unsigned code.
        return key >= 0 && CommandOf(family, static_cast<std::uint32_t>(key)) != nullptr;
    };
    keys.result = [&family](FinanceScreenState* s) {
        ResultScreen(family, s);
        // Leaving the family is decided by a QUIT in the state's key, not by this code.
        return 0;
    };
    // The 0 is the idle command, which no family table lists among its live commands.
    return RunFinanceInput(menu, 0, keys);
}

} // namespace
} // namespace small_family_screens

// Returns 0 however the screen is left, as the result callback gives no other code and no key
// handler of its own is set; the same holds for the two screens below.
int SimpleInterestScreen()
{
    return small_family_screens::InputScreen(small_family_screens::kSimpleInterest, small_family_screens::kSimpleMenu);
}

int ConversionScreen()
{
    return small_family_screens::InputScreen(small_family_screens::kConversion, small_family_screens::kConversionMenu);
}

int CostSellMarginScreen()
{
    return small_family_screens::InputScreen(small_family_screens::kCostSellMargin, small_family_screens::kCostMenu);
}
