// What every finance family's screens share: the screen state, the command
// codes, the line printers, the value entry with its whole-number check, the
// start of a computation, results into Ans, error exits, the title suffixes
// and the menu scope every screen opens.
//
// A family is an input screen listing its fields (read from "fina_mem" each
// time it is drawn), result screens showing one computed value, and for some
// families a graph. The input screen owns the FinanceScreenState and hands
// it to its result screens; the key a screen leaves in it tells the caller
// what to do next (EXIT: stay in the family, QUIT: leave it).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/numbers/ValueCell.h"

// The computation chosen on a family screen.
enum FinanceCommand : std::uint32_t {
    kFinanceSimpleInterest = 11,
    kFinanceSimpleFutureValue = 12,
    kFinanceCompoundIdle = 20,
    kFinanceSolveN = 21,
    kFinanceSolveInterest = 22,
    kFinanceSolvePresentValue = 23,
    kFinanceSolvePayment = 24,
    kFinanceSolveFutureValue = 25,
    kFinanceNetPresentValue = 31,
    kFinanceInternalRate = 32,
    kFinancePaybackPeriod = 33,
    kFinanceNetFutureValue = 34,
    kFinancePrincipal = 41,
    kFinanceInterestPart = 42,
    kFinanceBalance = 43,
    kFinancePrincipalSum = 44,
    kFinanceInterestSum = 45,
    kFinanceAmortizationGraph = 46,
    kFinanceAmortizationTrace = 47,
    kFinanceEffectiveRate = 51,
    kFinanceNominalRate = 52,
    kFinanceCost = 61,
    kFinanceSellingPrice = 62,
    kFinanceMargin = 63,
};

// The state of one family screen (in-process only).
struct FinanceScreenState {
    std::uint32_t command;
    std::uint32_t key;        // the last key read; on leaving, EXIT or QUIT
    std::uint32_t hookWord;   // for the display hook, which does nothing here
    std::uint16_t entryMode;  // 1: the key is the entry's first character; 0: edit the stored value
    std::uint16_t cursorLine; // 2-7
    std::uint16_t firstItem;  // the field on line 2 (scrolling lists)
    oneside_bcd firstGraphValue;
    oneside_bcd secondGraphValue;
};

// The folder the finance screens open SET UP for.
constexpr const char* kFinanceFolder = "@FINANCE";
// Width of a field line, and of the amortization list's lines.
constexpr int kFinanceLineWidth = 21;
constexpr int kFinanceNarrowWidth = 20;

// The text at column 1 of the line, padded or cut to 21 (20) columns, in
// reverse video on the cursor line.
void DrawFinanceLine(int line, int cursorLine, const char* text);
void DrawFinanceLineNarrow(int line, int cursorLine, const char* text);
// Blank lines from the given one to line 7.
void ClearFinanceLines(int firstLine);

// The SET UP screen of "@FINANCE", opened from a finance input or result screen.
void OpenFinanceSetup();
// Reads one key of an input screen into state->key and handles what every
// input screen does alike: a typed character (but ',' and the store arrow)
// and the variable key (its letter) start a new entry through `enter`, right
// edits the stored value through it, SET UP opens the set-up. True when the
// key was handled; false when the screen acts on state->key itself.
bool FinanceInputKey(FinanceScreenState* state, const std::function<void(FinanceScreenState*)>& enter);

// How the keys of a result screen differ between the families.
struct FinanceResultKeys {
    // F6: the graph it draws on the spot, or else the code it leaves with
    // (EXIT in the state) for the input screen to draw one; with neither, F6
    // does nothing.
    int (*graph)(FinanceScreenState* state) = nullptr;
    int graphRequest = 0;
    // F4: the code it leaves with (QUIT in the state) for another family; 0
    // when F4 does nothing.
    int otherFamily = 0;
    // A scrolling field list: EXIT and QUIT also scroll it back to its first
    // field, and SET UP leaves the cursor line where it was.
    bool scrollingList = false;
};
// Shows a result (line 1 the title and suffix, line 2 the text, lines 3-7
// blank) and runs its keys. F1 (repeat) leaves with EXIT; EXIT and QUIT leave
// with their key and the cursor back on line 2; SET UP opens the set-up and
// leaves with EXIT; a graph drawn here leaves with EXIT unless QUIT left it.
// Returns 0, or the code F4 or F6 leave with.
int RunFinanceResult(FinanceScreenState* state, int title, const char* suffix, const std::string& text,
                     const FinanceResultKeys& keys);

// A field of "fina_mem" in a family's field list.
struct FinanceListField {
    int index; // field of "fina_mem"
    const char* label;
    int integerFlag;
    int follow; // another field that takes the same value, or -1
};
// A list of more fields than lines 2-7 show, scrolled one field at a time (the state's firstItem is
// the field on line 2, counted from 1).
struct FinanceFieldList {
    const FinanceListField* fields;
    int count;

    // The field under the cursor, counted from 0.
    int CursorField(const FinanceScreenState& state) const;
    void MoveDown(FinanceScreenState* state) const;
    void MoveUp(FinanceScreenState* state) const;
    // An entry on the field under the cursor; the cursor moves down after a stored one, but for the
    // last field.
    void Enter(FinanceScreenState* state) const;
};

// How the input screens of the families differ.
struct FinanceInputKeys {
    std::function<void(const FinanceScreenState&)> draw;
    std::function<void(FinanceScreenState*)> enter; // an entry on the cursor line (FinanceInputKey)
    std::function<void(FinanceScreenState*)> up;
    std::function<void(FinanceScreenState*)> down;
    // Whether the key is one of the family's computations.
    std::function<bool(std::int32_t key)> isCommand;
    // The result screen of state->command: 0, or a code the input screen leaves with.
    std::function<int(FinanceScreenState*)> result;
    // A key of the family's own, or empty: true when the screen is left, returning *leave.
    std::function<bool(FinanceScreenState*, std::int32_t key, int* leave)> other;
};
// An input screen: the menu scope, the state (the command `idleCommand`, the cursor on line 2, the
// first field on it), then draw and key after key. A computation key sets the command, begins the
// computation and runs the result screen; a QUIT left there leaves this screen too. EXIT and QUIT
// leave with 0.
int RunFinanceInput(const MenuRecord& menu, std::uint32_t idleCommand, const FinanceInputKeys& keys);

// 0 when the value is a whole number low..high (stored in *integer), else 3.
int CheckIntegerInRange(const oneside_bcd* value, int low, int high, std::int16_t* integer);
// Reads a value on the line (InputRealValue): 0 when entered, else the
// cancel code. With the integer flag an entry that is not a whole number
// 1-9999 shows Argument ERROR and is offered again for editing.
int InputFinanceValue(int entryMode, std::int32_t key, int line, oneside_bcd* value, const char* prompt,
                      int integerFlag);

// Shows the host's busy indicator and switches the Break check on.
void BeginFinanceCalc(FinanceScreenState* state);
// Cleans the value's rounding noise in place and stores it (+ 0i) into Ans.
void StoreFinanceAns(oneside_bcd* value);
// Shows the error box of the code and sets the state's key to EXIT.
void FinanceErrorExit(FinanceScreenState* state, int error);

// ":Bgn", ":End" or ":???" by the Payment setting; ":365", ":360" or ":???"
// by the Date Mode setting.
const char* FinancePaymentSuffix();
const char* FinanceDateModeSuffix();
// Line 1: the title message (its trailing blanks dropped) and the suffix.
void DrawFinanceTitle(int message, const char* suffix);
// The four-character label and the value in the default number format.
std::string FinanceValueLine(const char* label, const oneside_bcd* value);

// The menu scope of a finance screen: the key-menu mask 231, menu slot 0
// saved and the screen's own copy of its record registered as menu 0, a menu
// context open. Everything is put back when the scope ends, also when a task
// switch unwinds through the screen.
class FinanceMenuScope {
public:
    explicit FinanceMenuScope(const MenuRecord& record);
    ~FinanceMenuScope();
    FinanceMenuScope(const FinanceMenuScope&) = delete;
    FinanceMenuScope& operator=(const FinanceMenuScope&) = delete;

private:
    MenuRecord m_record;
    const MenuRecord* m_slot = nullptr;
    std::uint16_t m_mask = 0;
};

// Entry on the field line of the cursor: the field's value (field index into
// "fina_mem") is read with its label as prompt under an empty bar, an exact
// fraction turned into a decimal, and the item written. followField, when 0
// or more, gets the same value (P/Y also sets C/Y). True when written; a
// failed write shows Memory ERROR.
bool EnterFinanceField(const FinanceScreenState& state, int field, const char* label, int integerFlag,
                       int followField);
