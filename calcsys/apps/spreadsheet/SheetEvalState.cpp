/*
 * Keeps the engine's shared state in file-level variables that are reached only through the
 * functions below. The depth counter moves by SheetEnterFormula and SheetLeaveFormula alone, so
 * every entry needs its leave, or SheetStackShort judges by a wrong depth. NoteFirstError holds on
 * to the first nonzero code until a 0 is noted. OrderCellRange works on its argument and touches
 * none of this.
 */
#include "calcsys/apps/spreadsheet/SheetEvalState.h"

#include "calcsys/shell/TaskSwitch.h"

#include <cstring>
#include <utility>

namespace sheet_eval_state {
namespace {

SheetEvalState g_state{};
int g_nesting = 0;
int g_nestingLimit = kSheetNestingLimit;
std::uint32_t g_restarts = 0;

} // namespace
} // namespace sheet_eval_state

void SheetEvalSetRestartCell(CellRef cell) { sheet_eval_state::g_state.restartCell = cell; }
CellRef SheetEvalRestartCell() { return sheet_eval_state::g_state.restartCell; }
void SheetEvalSetDeferredCell(CellRef cell) { sheet_eval_state::g_state.deferredCell = cell; }
CellRef SheetEvalDeferredCell() { return sheet_eval_state::g_state.deferredCell; }
void SheetEvalSetFlags(std::uint16_t flags) { sheet_eval_state::g_state.flags = flags; }
void SheetEvalMaskFlags(std::uint16_t mask) { sheet_eval_state::g_state.flags &= mask; }
std::uint16_t SheetEvalFlags() { return sheet_eval_state::g_state.flags; }

void SheetEvalSetSheetName(const char* name)
{
    char* target = sheet_eval_state::g_state.sheetName;
    // All nine bytes are zeroed before at most eight are copied, so the name stays terminated and
    // null gives an empty one. The argument must not point into this buffer, which is already
    // wiped when the copy starts.
    std::memset(target, 0, sizeof sheet_eval_state::g_state.sheetName);
    if (name != nullptr)
        std::memcpy(target, name, strnlen(name, 8));
}

char* SheetEvalSheetName() { return sheet_eval_state::g_state.sheetName; }

std::uint32_t NoteFirstError(std::uint32_t code, int read)
{
    std::uint32_t& first = sheet_eval_state::g_state.firstError;
    if (read != 0)
        return first;
    if (code == 0)
        first = 0;
    else if (first == 0)
        first = code;
    return first;
}

bool SheetStackShort()
{
    return sheet_eval_state::g_nesting >= sheet_eval_state::g_nestingLimit || StackBytesLeft() < kSheetStackReserve;
}

int SheetNestingDepth() { return sheet_eval_state::g_nesting; }
void SheetEnterFormula() { ++sheet_eval_state::g_nesting; }
void SheetLeaveFormula() { --sheet_eval_state::g_nesting; }

std::uint32_t SheetRestartCount() { return sheet_eval_state::g_restarts; }
void SheetCountRestart() { ++sheet_eval_state::g_restarts; }
void SheetClearRestartCount() { sheet_eval_state::g_restarts = 0; }

void SetSheetNestingLimitForTest(int limit)
{
    sheet_eval_state::g_nestingLimit = limit > 0 ? limit : kSheetNestingLimit;
}

void OrderCellRange(CellRange* range)
{
    // Columns and rows are swapped independently: corners (3, 2) and (1, 5), column first, become
    // (1, 2) and (3, 5).
    if (range->first.column > range->last.column)
        std::swap(range->first.column, range->last.column);
    if (range->first.row > range->last.row)
        std::swap(range->first.row, range->last.row);
}
