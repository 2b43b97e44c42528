// The finance screens' shared framework.
#include "calcsys/apps/finance/FinanceScreen.h"

#include <cstring>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/apps/finance/TvmSolve.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/texts/MessageTexts.h"

namespace finance_screen {
namespace {

// Runs the finance input and result screens. The input loop draws, reads a key and either opens a
// field entry, moves the cursor or starts a calculation whose result screen runs its own loop. The
// two loops talk through the screen state: a result screen that leaves EXIT in the state's key
// returns to the input, QUIT ends the input too, and a non-zero return value is handed on to the
// caller. Field values live in the finance memory image, which an entry reads, changes and writes
// back whole.
constexpr std::uint16_t kScreenMenuMask = 231;
constexpr unsigned kAnsLetter = 0xC0;
constexpr int kLastFieldLine = 7;
const MenuRecord kEmptyMenu = {};
// The result screens' menu keys.
constexpr std::int32_t kRepeatKey = 1;
constexpr std::int32_t kOtherFamilyKey = 4;
constexpr std::int32_t kGraphKey = 6;

void DrawLine(int line, int cursorLine, const char* text, int width)
{
    LocateText(1, line);
    // The line is shown as selected when it equals the cursor line, so a cursor line of 0 selects
    // none.
    PrintTextWidth(text, width, line == cursorLine);
}

} // namespace
} // namespace finance_screen

void DrawFinanceLine(int line, int cursorLine, const char* text)
{
    finance_screen::DrawLine(line, cursorLine, text, kFinanceLineWidth);
}

void DrawFinanceLineNarrow(int line, int cursorLine, const char* text)
{
    finance_screen::DrawLine(line, cursorLine, text, kFinanceNarrowWidth);
}

void ClearFinanceLines(int firstLine)
{
    // Printing an empty text at full width blanks a line. A first line beyond 7 clears nothing.
    for (int line = firstLine; line <= finance_screen::kLastFieldLine; ++line) {
        LocateText(1, line);
        PrintTextWidth("", kFinanceLineWidth);
    }
}

// Gives 0 and the integer when the value is whole and within the bounds, otherwise 3 with *integer
// left unwritten.
int CheckIntegerInRange(const oneside_bcd* value, int low, int high, std::int16_t* integer)
{
    constexpr int kRefused = 3;
    if (ValueErrorCode(value) != 0 || ValueKind(value) != 1) return kRefused;
    oneside_bcd bound{};
    // The 16-bit range is tested before ValueToInt, so the conversion below cannot overflow.
    if (RealIsLess(value, RealInt16Min(&bound)) != 0 || RealIsGreater(value, RealInt16Max(&bound)) != 0) return kRefused;
    oneside_bcd frac{};
    RealFrac(value, &frac);
    // A zero fraction is recognized by its first two bytes being zero; 2.5 is refused here.
    if (ValueErrorCode(&frac) != 0 || frac.b[0] != 0 || frac.b[1] != 0) return kRefused;
    const std::int16_t n = ValueToInt(value);
    if (n < low || n > high) return kRefused;
    *integer = n;
    return 0;
}

int InputFinanceValue(int entryMode, std::int32_t key, int line, oneside_bcd* value, const char* prompt,
                      int integerFlag)
{
    for (;;) {
        const int r = InputRealValue(entryMode == 1, key, line, value, prompt);
        // A non-zero result of the entry goes back unchanged, and without the integer flag an
        // accepted value is not checked further.
        if (r != 0 || integerFlag != 1) return r;
        std::int16_t n = 0;
        if (CheckIntegerInRange(value, 1, 9999, &n) == 0) return 0;
        ShowErrorBox(kErrArgument);
        // After a refusal such as 0 or 2.5 the entry reopens as if the right key had been pressed.
        // Without this reset the key that began the first entry would be fed in again.
        entryMode = 0;
        key = KEY_CTRL_RIGHT;
    }
}

void BeginFinanceCalc(FinanceScreenState* /*state*/)
{
    HostBusyIndicator();
    BreakEnable();
}

void StoreFinanceAns(oneside_bcd* value)
{
    // The cleaning works in place, so the caller's value changes as well and agrees with the
    // stored answer.
    RealCleanNoise(value, value);
    oneside_bcd zero{};
    RealZero(&zero);
    complex_bcd ans{};
    ValueFromComplexPair(value, &zero, &ans);
    AlphaSet(finance_screen::kAnsLetter, &ans);
}

void FinanceErrorExit(FinanceScreenState* state, int error)
{
    ShowErrorBox(error);
    // EXIT and not QUIT, so the input loop goes on after the error box.
    state->key = static_cast<std::uint32_t>(KEY_CTRL_EXIT);
}

const char* FinancePaymentSuffix()
{
    // The compound graph reads the same setting and moves its payment bars one step right for 1.
    switch (SetupGet(kSetupFinancePayment)) {
    case 0: return ":Bgn";
    case 1: return ":End";
    default: return ":???";
    }
}

const char* FinanceDateModeSuffix()
{
    switch (SetupGet(kSetupFinanceDateMode)) {
    case 0: return ":365";
    case 1: return ":360";
    default: return ":???";
    }
}

void DrawFinanceTitle(int message, const char* suffix)
{
    // The range test comes before the table access. An unknown or missing message gives an empty
    // text, and the title is then the suffix alone.
    std::string text = message >= 0 && message <= kMessageLastId && kEnglishMessageTexts[message] != nullptr
                           ? kEnglishMessageTexts[message]
                           : "";
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text += suffix;
    DrawFinanceLine(1, 0, text.c_str());
}

std::string FinanceValueLine(const char* label, const oneside_bcd* value)
{
    oneside_bcd zero{};
    RealZero(&zero);
    complex_bcd v{};
    ValueFromComplexPair(value, &zero, &v);
    char text[64] = {};
    FormatValueDefault(&v, text);
    return std::string(label) + text;
}

FinanceMenuScope::FinanceMenuScope(const MenuRecord& record) : m_record(record)
{
    // The old mask and the old menu slot are saved before they are replaced, because the
    // destructor puts both back.
    m_mask = GetKeyMenuMask();
    SetKeyMenuMask(finance_screen::kScreenMenuMask);
    SaveMenuSlots(0, 0, &m_slot);
    RegisterMenu(0, &m_record);
    PushMenuContext(0);
}

FinanceMenuScope::~FinanceMenuScope()
{
    // Undoes the constructor on each way out of the scope, early returns included. Scopes can
    // nest: a field entry opens one inside that of the input screen.
    PopMenuContext();
    RestoreMenuSlots(0, 0, &m_slot);
    ClearKeyMenuMask();
    SetKeyMenuMask(m_mask);
}

bool EnterFinanceField(const FinanceScreenState& state, int field, const char* label, int integerFlag,
                       int followField)
{
    // An empty menu replaces the input screen's function keys during the entry, and each return
    // below brings them back.
    const FinanceMenuScope scope(finance_screen::kEmptyMenu);
    std::uint8_t image[kFinanceMemorySize];
    // The whole image is read since the whole image is written back; only the edited field and its
    // follower differ.
    ReadFinanceMemory(image);
    oneside_bcd value{};
    std::memcpy(value.b, image + field * kFinanceValueSize, kFinanceValueSize);
    DrawMenuBar();
    // In entry mode 1 the key already pressed is passed on as the start of the new value, so it is
    // not lost.
    const std::int32_t key = state.entryMode == 1 ? static_cast<std::int32_t>(state.key) : KEY_CTRL_RIGHT;
    // An abandoned entry leaves before anything is written to memory.
    if (InputFinanceValue(state.entryMode, key, state.cursorLine, &value, label, integerFlag) != 0) return false;
    FractionToDecimal(&value, &value);
    std::memcpy(image + field * kFinanceValueSize, value.b, kFinanceValueSize);
    // A negative follow field means there is none; otherwise the second field receives the same
    // value.
    if (followField >= 0) std::memcpy(image + followField * kFinanceValueSize, value.b, kFinanceValueSize);
    if (!FinanceWriteSucceeded(WriteFinanceMemory(image))) {
        ShowErrorBox(kErrMemory);
        return false;
    }
    return true;
}

void OpenFinanceSetup()
{
    std::int32_t changed = 0;
    SetupScreen(kFinanceFolder, &changed);
}

int RunFinanceResult(FinanceScreenState* state, int title, const char* suffix, const std::string& text,
                     const FinanceResultKeys& keys)
{
    using namespace finance_screen;
    DrawFinanceTitle(title, suffix);
    DrawFinanceLine(2, 0, text.c_str());
    ClearFinanceLines(3);
    for (;;) {
        DrawMenuBar();
        std::int32_t key = 0;
        // Character keys have no meaning on a result screen and are skipped.
        if (GetKey(&key) == 1) continue;
        switch (key) {
        case kRepeatKey: state->key = KEY_CTRL_EXIT; return 0;
        case KEY_CTRL_EXIT:
        case KEY_CTRL_QUIT:
            state->cursorLine = 2;
            if (keys.scrollingList) state->firstItem = 1;
            state->key = static_cast<std::uint32_t>(key);
            return 0;
        case KEY_CTRL_SETUP:
            OpenFinanceSetup();
            if (!keys.scrollingList) state->cursorLine = 2;
            state->key = KEY_CTRL_EXIT;
            return 0;
        case kOtherFamilyKey:
            // Zero marks a screen without a second family, and the key is then ignored.
            if (keys.otherFamily == 0) break;
            // The non-zero return value is what ends the input loop; it tells the caller which
            // screen to open.
            state->key = KEY_CTRL_QUIT;
            return keys.otherFamily;
        case kGraphKey:
            if (keys.graph != nullptr) {
                BeginFinanceCalc(state);
                if (const int r = keys.graph(state); r != 0) FinanceErrorExit(state, r);
                // The state's key may still hold an older key after a graph that ended early, so
                // everything except QUIT is turned into EXIT.
                if (state->key != static_cast<std::uint32_t>(KEY_CTRL_QUIT)) state->key = KEY_CTRL_EXIT;
                return 0;
            }
            // A screen without a graph function can hand a request code to its caller instead;
            // zero means no graph.
            if (keys.graphRequest == 0) break;
            state->key = KEY_CTRL_EXIT;
            return keys.graphRequest;
        default: break;
        }
    }
}

int FinanceFieldList::CursorField(const FinanceScreenState& state) const
{
    return state.firstItem - 1 + (state.cursorLine - 2);
}

void FinanceFieldList::MoveDown(FinanceScreenState* state) const
{
    using finance_screen::kLastFieldLine;
    if (state->cursorLine < kLastFieldLine) {
        ++state->cursorLine;
    } else if (state->firstItem < count - (kLastFieldLine - 1) + 1) {
        ++state->firstItem;
    }
}

void FinanceFieldList::MoveUp(FinanceScreenState* state) const
{
    if (state->cursorLine > 2) {
        --state->cursorLine;
    } else if (state->firstItem > 1) {
        --state->firstItem;
    }
}

void FinanceFieldList::Enter(FinanceScreenState* state) const
{
    const FinanceListField& f = fields[CursorField(*state)];
    // The cursor advances only after a stored entry and not from the last field, so a refused or
    // abandoned value stays selected.
    if (EnterFinanceField(*state, f.index, f.label, f.integerFlag, f.follow) && CursorField(*state) < count - 1)
        MoveDown(state);
}

int RunFinanceInput(const MenuRecord& menu, std::uint32_t idleCommand, const FinanceInputKeys& keys)
{
    const FinanceMenuScope scope(menu);
    FinanceScreenState state{};
    state.command = idleCommand;
    state.cursorLine = 2;
    state.firstItem = 1;
    for (;;) {
        // Redrawn on each pass, so the handlers below only change the state and leave the display
        // to this call.
        keys.draw(state);
        DrawMenuBar();
        if (FinanceInputKey(&state, keys.enter))
            continue;
        const auto key = static_cast<std::int32_t>(state.key);
        if (key == KEY_CTRL_UP) {
            keys.up(&state);
        } else if (key == KEY_CTRL_DOWN) {
            keys.down(&state);
        } else if (key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT) {
            return 0;
        } else if (keys.isCommand(key)) {
            // The command stays set after the result screen returns; it goes back to the idle one
            // only when the screen is opened anew.
            state.command = static_cast<std::uint32_t>(key);
            BeginFinanceCalc(&state);
            if (const int leave = keys.result(&state); leave != 0) return leave;
            if (state.key == static_cast<std::uint32_t>(KEY_CTRL_QUIT)) return 0;
        } else if (int leave = 0; keys.other && keys.other(&state, key, &leave)) {
            // The optional handler comes last and ends the screen only by returning true; after
            // false the key is dropped.
            return leave;
        }
    }
}

bool FinanceInputKey(FinanceScreenState* state, const std::function<void(FinanceScreenState*)>& enter)
{
    std::int32_t key = 0;
    const int character = GetKey(&key);
    // Stored before any decision, because the entry reads it as its first key and the input loop
    // dispatches on it after false.
    state->key = static_cast<std::uint32_t>(key);
    if (character == 1) {
        // These two characters count as handled but open no entry.
        if (key == 0x2C || key == 0x0E)
            return true;
        state->entryMode = 1;
        enter(state);
        return true;
    }
    switch (key) {
    case KEY_CTRL_XTT:
        // The key is replaced by the current graph variable, which then starts the entry like a
        // typed character.
        state->key = SetupGraphVariable();
        state->entryMode = 1;
        enter(state);
        return true;
    case KEY_CTRL_RIGHT:
        // Mode 0 opens the stored value for editing and does not pass the key on as text.
        state->entryMode = 0;
        enter(state);
        return true;
    case KEY_CTRL_SETUP: OpenFinanceSetup(); return true;
    default: return false;
    }
}
