// Assignment to the settings records of main memory: the V-Window fields,
// the zoom factors, the dynamic-graph, table, recursion and histogram ranges;
// the graph-screen invalidation that follows such changes; and Rnd.
#include "calcsys/eval/Assignment.h"
#include "calcsys/eval/AssignmentTargets.h"
#include "calcsys/eval/OperandParsing.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"

namespace assignment {
namespace assignment_ranges {
namespace {

// Carries out assignments to window, zoom, dynamic-graph, table, recursion and histogram settings,
// and rounds Ans for Rnd. A handler enters with the target token in the cell, reduces the value to
// a real number and passes it to the setter of its record; the token after the target is read only
// once the store has succeeded. Where a record holds several fields, it is loaded whole, changed
// in one field and written back, so the other fields survive. Window fields and histogram ranges
// also invalidate the graph screen, since a kept picture no longer matches them.
constexpr std::uint8_t kTokAns = 0xC0;
constexpr unsigned kTokXfct = 0x7F0B;
constexpr unsigned kTokDStart = 0x7F0D;
constexpr unsigned kTokFStart = 0x7F91;
constexpr unsigned kTokRStart = 0x7F95;
constexpr unsigned kTokREnd = 0x7F96;
constexpr unsigned kTokHStart = 0x7F97;
constexpr unsigned kTokXdot = 0xF921;
constexpr unsigned kTokRightXdot = 0xF922;
// Field 3 is the number that kWindowFields leaves out, because this field is reached through its
// own 0xF9 token.
constexpr int kXdotField = 3;
constexpr int kRightXdotField = 10;
constexpr int kKeptGraphRedraw = 11;

// Field index of a V-Window token's second byte (the right window's tokens
// are 0x10 further on); -1 for the bytes that name no field.
constexpr int kWindowFields[16] = {0, 1, 2, -1, 4, 5, 6, -1, 7, 8, 9, -1, -1, -1, -1, -1};

// The recursion range code of each target token.
struct RecurCode {
    unsigned token;
    int code;
};
// The codes run from 1 to 14 without a gap, but the tokens come from two lead bytes and are not in
// step with them, so a code is found by search and not by subtraction.
constexpr RecurCode kRecurCodes[] = {
    {0x7F95, 1},  {0x7F96, 2},  {0x7FA4, 3},  {0x7FAA, 4},  {0xF915, 5},  {0x7FA5, 6},  {0x7FAB, 7},
    {0xF916, 8},  {0x7FA6, 9},  {0x7FAC, 10}, {0xF917, 11}, {0x7FAD, 12}, {0x7FAE, 13}, {0xF918, 14},
};

int Fail(int code, complex_bcd* value) { return SetErrorValue(code, value); }

// A setter's result: 1 after reading the token after the target, or 0 with its error.
int Stored(int code, const TokByte** readPos, TokenCell* cell, complex_bcd* value)
{
    // On an error the cell stays on the target token.
    if (code != 0) return Fail(code, value);
    NextToken(cell, readPos);
    return 1;
}

} // namespace
} // namespace assignment_ranges

int AssignWindowField(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*,
                      std::uint32_t*)
{
    if (!TakeReal(value)) return -1;
    // Bit 0x10 selects the right window and the low four bits select the field: second byte 0x18
    // means the right window, index 8, field 7.
    const bool right = (cell->second & 0x10) != 0;
    const int field = assignment_ranges::kWindowFields[cell->second & 0x0F];
    // A negative scale is refused with -1, so a '?' input can ask again, while an error from the
    // setter below stops the statement with 0.
    const bool scale = field == 2 || field == 6;
    if (scale && RealIsNegative(&value->re)) return Refuse(kVWinRefused, value);
    const int rc = right ? VWinRSetField(&value->re, field) : VWinSetField(&value->re, field);
    if (rc != 0) return assignment_ranges::Fail(rc, value);
    InvalidateGraphScreen(0);
    NextToken(cell, readPos);
    return 1;
}

int AssignZoomFactor(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*,
                     std::uint32_t*)
{
    ViewWindow window{};
    // This runs before the type check, so a failure here gives 0 even when the value would also
    // have been unsuitable.
    if (!VWinGetOrInit(value, &window)) return 0;
    if (!TakeReal(value)) return -1;
    // The distance from the first token is the factor's index: 0x7F0B gives 0, 0x7F0C gives 1.
    return assignment_ranges::Stored(FactorSet(static_cast<int>(TokenCellCode(cell) - assignment_ranges::kTokXfct), &value->re), readPos, cell, value);
}

int AssignDynaRange(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*,
                    std::uint32_t*)
{
    DynaCond cond{};
    if (!LoadDynaCond(value, &cond)) return 0;
    if (!TakeReal(value)) return -1;
    // The order must follow the token numbers: 0x7F0D is start, 0x7F0E end and 0x7F0F pitch. The
    // index is not range-checked, so the handler may be entered with these three tokens only.
    oneside_bcd* fields[] = {&cond.start, &cond.end, &cond.pitch};
    *fields[TokenCellCode(cell) - assignment_ranges::kTokDStart] = value->re;
    return assignment_ranges::Stored(DynaWriteCond(&cond), readPos, cell, value);
}

int AssignTableRange(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*,
                     std::uint32_t*)
{
    range table{};
    // A table range that cannot be read is created with defaults and read again; Memory ERROR
    // follows if either step fails.
    if (TableRangeGet(&table) != 0) {
        if (TableRangeSetDefault() != 0 || TableRangeGet(&table) != 0) return assignment_ranges::Fail(kErrMemory, value);
    }
    if (!TakeReal(value)) return -1;
    // Same scheme from 0x7F91: start, end, step, with the same limit to three tokens.
    oneside_bcd* fields[] = {&table.start, &table.end, &table.step};
    *fields[TokenCellCode(cell) - assignment_ranges::kTokFStart] = value->re;
    return assignment_ranges::Stored(TableRangeSet(&table), readPos, cell, value);
}

int AssignRecurRange(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*,
                     std::uint32_t*)
{
    if (!TakeReal(value)) return -1;
    const unsigned code = TokenCellCode(cell);
    // R Start and R End are reduced to non-negative integers before the store, so -3.7 becomes 3.7
    // and then 3. The other recursion targets keep sign and fraction.
    if (code == assignment_ranges::kTokRStart || code == assignment_ranges::kTokREnd) {
        RealAbs(&value->re, &value->re);
        RealInt(&value->re, &value->re);
    }
    if (!RecurRangeAssign(code, value)) return 0;
    NextToken(cell, readPos);
    return 1;
}

int AssignHistogramRange(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*,
                         std::uint32_t*)
{
    if (!TakeReal(value)) return -1;
    StatGraphRecord records[kStatGraphRecords];
    // The read only tells whether the settings exist; the records are not used afterwards. If it
    // fails, the settings are initialised before the histogram range is read.
    if (ReadStatGraphRecords(records) != 0 && InitStatGraphSettings() != 0) return assignment_ranges::Fail(kErrMemory, value);
    oneside_bcd start{}, width{};
    if (ReadHistogramRange(&start, &width) != 0) return assignment_ranges::Fail(kErrMemory, value);
    (TokenCellCode(cell) == assignment_ranges::kTokHStart ? start : width) = value->re;
    // Both values are written, the one that was not the target exactly as it was read.
    if (const int rc = WriteHistogramRange(&start, &width); rc != 0) return assignment_ranges::Fail(rc, value);
    InvalidateGraphScreen(1);
    NextToken(cell, readPos);
    return 1;
}

int AssignF9Target(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*,
                   std::uint32_t*)
{
    if (!TakeReal(value)) return -1;
    const unsigned code = TokenCellCode(cell);
    if (code == assignment_ranges::kTokXdot) return assignment_ranges::Stored(VWinSetField(&value->re, assignment_ranges::kXdotField), readPos, cell, value);
    if (code == assignment_ranges::kTokRightXdot) return assignment_ranges::Stored(VWinRSetField(&value->re, assignment_ranges::kRightXdotField), readPos, cell, value);
    // c0-c2 and cnStart; any other code is refused with Syntax ERROR there.
    if (!RecurRangeAssign(code, value)) return 0;
    NextToken(cell, readPos);
    return 1;
}

} // namespace assignment

int RecurRangeAssign(unsigned token, complex_bcd* value)
{
    for (const assignment::assignment_ranges::RecurCode& row : assignment::assignment_ranges::kRecurCodes)
        if (row.token == token) {
            // For example, token 0xF915 is stored under code 5.
            const int rc = RecurRangeSet(row.code, &value->re);
            return rc == 0 ? 1 : SetErrorValue(rc, value);
        }
    return SetErrorValue(kErrSyntax, value);
}

void InvalidateGraphScreen(int flag)
{
    if (flag == 0)
        GraphResetState();
    else if (GrpModeGet() != 0)
        GrpModeSet(assignment::assignment_ranges::kKeptGraphRedraw);
    DeleteStatGraphWorkLists();
}

int RndCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*)
{
    complex_bcd ans{};
    // The rounding works on a copy, so Ans itself changes only after it has succeeded.
    AlphaGet(assignment::assignment_ranges::kTokAns, &ans);
    const int display = SetupGetByte(SETUP_DISPLAY);
    const int digits = display & DISPLAY_DIGITS_MASK;
    int rounded = 0;
    switch (display & DISPLAY_KIND_MASK) {
    // The two Norm styles differ only in the second argument; the digit count matters just for Fix
    // and Sci.
    case DISPLAY_NORM1: rounded = RoundForDisplay(&ans, 0); break;
    case DISPLAY_NORM2: rounded = RoundForDisplay(&ans, 1); break;
    case DISPLAY_FIX: rounded = RoundForFix(&ans, digits); break;
    case DISPLAY_SCI: rounded = RoundForSci(&ans, digits); break;
    default: break;
    }
    if (rounded == 1) {
        AlphaSet(assignment::assignment_ranges::kTokAns, &ans);
        *value = ans;
    } else {
        SetErrorValue(kErrSyntax, value);
    }
    // Both outcomes go on to the next token and return 1; a failure shows only as the error in the
    // value cell.
    NextToken(cell, readPos);
    return 1;
}
