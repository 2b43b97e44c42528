#include "calcsys/apps/spreadsheet/CellFormulas.h"

#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/SheetCells.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/ListCommands.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyQueue.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace cell_formulas {
namespace {
constexpr int kWorkListFile = 253;
constexpr int kWorkListNumber = 0;
constexpr int kMaxRangeCells = 999;
constexpr std::size_t kFormulaRoom = 256;
constexpr TokByte kTokEquals = '=';
constexpr TokByte kTokDollar = '$';

// The formula cells whose evaluation unwound for a restart in this round;
// they keep state 1 until the restart is handled.
std::vector<CellRef> g_unwound;

bool SameCell(CellRef a, CellRef b) { return a.column == b.column && a.row == b.row; }

char* Sheet() { return SheetEvalSheetName(); }

SheetCellInfo CellInfo(CellRef cell)
{
    SheetCellInfo info{};
    info.column = cell.column;
    info.row = cell.row;
    SheetGetCellInfo(Sheet(), 1, &info);
    return info;
}

bool AutoCalcOn() { return SetupGetByte(SETUP_AUTO_CALC) == 0; }

void ErrorResult(unsigned code, complex_bcd* result)
{
    std::memset(result, 0, sizeof *result);
    MakeErrorResult(code, result);
}

bool SetState(CellRef cell, int state) { return SheetSetState(Sheet(), cell.column, cell.row, state) == 1; }

// The stored value of the cell into result; false (and zero) when it has none.
bool StoredValue(CellRef cell, complex_bcd* result)
{
    return SheetGetValue(Sheet(), cell.column, cell.row, result, 0) == 1;
}

// A bounded copy of a formula text, whole tokens only: a nested reference
// reads other formulas through the store's one scratch buffer meanwhile.
void CopyFormula(const TokByte* text, TokByte (&own)[kFormulaRoom])
{
    std::size_t n = 0;
    while (text[n] != 0) {
        const std::size_t length = TokIsLeadByte(text[n]) && text[n + 1] != 0 ? 2 : 1;
        if (n + length >= kFormulaRoom)
            break;
        n += length;
    }
    std::memcpy(own, text, n);
    own[n] = 0;
}

// Counts one formula evaluation in progress; given back also when a task
// switch unwinds through the evaluation.
class FormulaNesting {
public:
    FormulaNesting() { SheetEnterFormula(); }
    ~FormulaNesting() { SheetLeaveFormula(); }
    FormulaNesting(const FormulaNesting&) = delete;
    FormulaNesting& operator=(const FormulaNesting&) = delete;
};

int Evaluate(const TokByte* text, complex_bcd* result, int mode)
{
    const FormulaNesting nesting;
    const TokByte* position = text;
    if (mode == 0)
        return EvaluateStatement(&position, 2, result);
    TokenCell cell{*text, 0};
    const int ok = EvalExpression(&position, &cell, result, 1);
    if (ok != 0 && (ValueKind(result) == 2 || ValueKind(result) == 3)) {
        // Cells hold real numbers only: a list or matrix result is given back.
        FreeTempValue(&result->re);
        ErrorResult(kErrSyntax, result);
        return 0;
    }
    return ok;
}

// The cell named by the lone reference at the start of the formula; false
// (with its error box shown and Syntax ERROR noted) when the text does not
// start with one.
bool ReadLoneReference(const TokByte* text, CellRef* source)
{
    const TokByte* position = text;
    if (ParseCellReference(source, &position) == 0) {
        NoteFirstError(kErrSyntax, 0);
        return false;
    }
    return true;
}

// The string of the source cell stored as the formula cell's string. false
// when it cannot be stored.
bool TakeReferencedString(CellRef source, CellRef cell)
{
    const TokByte* string = nullptr;
    if (!SheetCellInRange(source.column, source.row) ||
        SheetGetString(Sheet(), source.column, source.row, &string) == 0 || string == nullptr)
        return true;
    TokByte copy[kFormulaRoom];
    CopyFormula(string, copy);
    return SheetSetString(Sheet(), cell.column, cell.row, copy) == 0;
}

bool Waiting(const std::vector<CellRef>& waiting, CellRef cell)
{
    return std::any_of(waiting.begin(), waiting.end(), [cell](CellRef w) { return SameCell(w, cell); });
}

int ApplyListFunction(int function, const complex_bcd* list, complex_bcd* result)
{
    switch (function) {
    case 0xE9: return ListSum(list, result);
    case 0xEA: return ListProduct(list, result);
    case 0xEB: return ListMinMax(list, result, 1);
    case 0xEC: return ListMinMax(list, result, 0);
    case 0xED: return ListMean(list, result);
    case 0xEE: return ListMedian(list, result);
    default: ErrorResult(kErrSyntax, result); return 0;
    }
}

} // namespace
} // namespace cell_formulas

bool EvalCellReference(CellRef cell, complex_bcd* result)
{
    using namespace cell_formulas;
    std::memset(result, 0, sizeof *result);
    TokByte text[kFormulaRoom];
    {
        const SheetStoreRun run;
        const SheetCellInfo info = CellInfo(cell);
        if ((info.flags & kSheetFormula) == 0) {
            if (info.flags & kSheetString) {
                ErrorResult(kErrTextCell, result);
                return false;
            }
            if (!StoredValue(cell, result))
                return false; // an empty cell: zero
            return ValueErrorCode(result) == 0;
        }
        if (info.state & kSheetStateBusy) {
            ErrorResult(kErrCircular, result);
            NoteFirstError(kErrCircular, 0);
            return false;
        }
        if (!cell_formulas::AutoCalcOn() || (info.state & kSheetStateDone) != 0) {
            if (info.flags & kSheetString) {
                ErrorResult(kErrTextCell, result);
                return false;
            }
            if (!StoredValue(cell, result)) {
                ErrorResult(kErrMemory, result);
                NoteFirstError(kErrMemory, 0);
                return false;
            }
            return ValueErrorCode(result) == 0;
        }
        const TokByte* formula = nullptr;
        if (SheetGetFormula(Sheet(), cell.column, cell.row, &formula) == 0 || formula == nullptr) {
            ErrorResult(kErrMemory, result);
            return false;
        }
        CopyFormula(formula[0] == kTokEquals ? formula + 1 : formula, text);
    }
    // Not worked out yet: worked out now, depth first.
    EvalFormulaText(text, result, cell, 1);
    return ValueErrorCode(result) == 0;
}

bool EvalRangeCell(CellRef cell, complex_bcd* result)
{
    using namespace cell_formulas;
    if (SheetStackShort()) {
        // Only a formula still to be worked out needs to nest: it becomes the
        // restart cell, and the range function ends with Memory ERROR until
        // the restart has worked it out.
        const SheetStoreRun run;
        const SheetCellInfo info = CellInfo(cell);
        if ((info.flags & kSheetFormula) && (info.state & (kSheetStateBusy | kSheetStateDone)) == 0 && cell_formulas::AutoCalcOn()) {
            ErrorResult(kErrMemory, result);
            SheetEvalSetFlags(SheetEvalFlags() | kSheetRestartNeeded);
            SheetEvalSetRestartCell(cell);
            return false;
        }
    }
    return EvalCellReference(cell, result);
}

bool CellRangeFunction(int function, CellRange range, complex_bcd* result)
{
    using namespace cell_formulas;
    OrderCellRange(&range);
    const int columns = range.last.column - range.first.column + 1;
    const int rows = range.last.row - range.first.row + 1;
    if (columns * rows > kMaxRangeCells) {
        ErrorResult(kErrMemory, result);
        return false;
    }
    // The counted cells' values in range order. Each value is the cell's
    // stored one (a formula's result is stored as it is worked out), so the
    // store need not be written again.
    std::vector<complex_bcd> values;
    for (int column = range.first.column; column <= range.last.column; ++column) {
        for (int row = range.first.row; row <= range.last.row; ++row) {
            complex_bcd value{};
            const CellRef cell{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
            if (EvalRangeCell(cell, &value)) {
                values.push_back(value);
                continue;
            }
            if (ValueErrorCode(&value) == 0)
                continue; // an empty cell
            ErrorResult((SheetEvalFlags() & kSheetRestartNeeded) ? kErrMemory : kErrSyntax, result);
            return false;
        }
    }
    if (values.empty()) {
        std::memset(result, 0, sizeof *result);
        return true;
    }
    ListDelete(kWorkListFile, kWorkListNumber);
    if (ListCreate(kWorkListFile, kWorkListNumber, static_cast<int>(values.size())) != 0) {
        ErrorResult(kErrMemory, result);
        NoteFirstError(kErrMemory, 0);
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        ListSetElement(kWorkListFile, kWorkListNumber, static_cast<int>(i + 1), &values[i]);
    complex_bcd list{};
    if (ListRefByFileAndNumber(kWorkListFile, kWorkListNumber, &list) != 1) {
        ListDelete(kWorkListFile, kWorkListNumber);
        ErrorResult(kErrMemory, result);
        NoteFirstError(kErrMemory, 0);
        return false;
    }
    if (ApplyListFunction(function, &list, result) == 0 || ValueErrorCode(result) != 0)
        NoteFirstError(kErrMath, 0);
    ListDelete(kWorkListFile, kWorkListNumber);
    return true;
}

int EvalFormulaText(const TokByte* text, complex_bcd* result, CellRef cell, int mode)
{
    using namespace cell_formulas;
    if (SheetStackShort()) {
        ErrorResult(kErrMemory, result);
        SheetEvalSetFlags(SheetEvalFlags() | kSheetRestartNeeded);
        SheetEvalSetRestartCell(cell);
        return 0;
    }
    TokByte own[kFormulaRoom];
    CopyFormula(text, own);
    bool busy = false;
    {
        const SheetStoreRun run;
        busy = SetState(cell, kSheetStateBusy);
    }
    if (!busy) {
        NoteFirstError(kErrMemory, 0);
        ErrorResult(kErrMemory, result);
        return kErrMemory;
    }
    std::memset(result, 0, sizeof *result);
    const int ok = Evaluate(own, result, mode);
    const bool restart = (SheetEvalFlags() & kSheetRestartNeeded) != 0;
    if (ok == 0) {
        unsigned code = ValueErrorCode(result);
        if (code == 0 || code == kErrTextInFormula) {
            code = kErrSyntax;
            ErrorResult(code, result);
        }
        if (!restart)
            NoteFirstError(code, 0);
    }
    if (SheetEvalFlags() & kSheetDeferredPending)
        ErrorResult(kErrMemory, result);
    if (ValueIsComplex(result) == 1) {
        ErrorResult(kErrMath, result);
        NoteFirstError(kErrMath, 0);
    }
    // The lone reference is read again before the store calls below: its
    // error box waits for a key, which no run of store calls may hold.
    const bool takesString = ValueErrorCode(result) == kErrTextCell;
    CellRef source{};
    const bool sourceRead = takesString && ReadLoneReference(own, &source);
    // Only what the cell holds is cleared: every change of the item's shape
    // costs a write of the whole sheet.
    const SheetStoreRun run;
    const SheetCellInfo held = CellInfo(cell);
    bool stored = true;
    if (takesString) {
        if (held.valueSize != 0)
            SheetClearValues(Sheet(), cell.column, cell.row, 1);
        if (sourceRead)
            stored = TakeReferencedString(source, cell);
    } else {
        if (held.flags & kSheetString)
            SheetClearStrings(Sheet(), cell.column, cell.row, 1);
        stored = SheetSetValue(Sheet(), cell.column, cell.row, result) == 0;
    }
    if (!stored) {
        NoteFirstError(kErrMemory, 0);
        SheetSetErrorMark(Sheet(), cell.column, cell.row);
        SetState(cell, kSheetStateDone);
        return kErrMemory;
    }
    if (restart) {
        // Left at state 1 until the restart is handled at the top.
        SetState(cell, kSheetStateBusy);
        g_unwound.push_back(cell);
        return 0;
    }
    if (!SetState(cell, kSheetStateDone)) {
        NoteFirstError(kErrMemory, 0);
        return kErrMemory;
    }
    return 0;
}

int ParseCellReference(CellRef* cell, const TokByte** readPos)
{
    using namespace cell_formulas;
    const TokByte* p = *readPos;
    if (*p == kTokDollar)
        ++p;
    if (*p < 'A' || *p > 'Z') {
        ShowErrorBox(kErrSyntax);
        return 0;
    }
    const int column = *p++ - 0x40;
    if (*p == kTokDollar)
        ++p;
    int row = 0;
    while (*p >= '0' && *p <= '9') {
        row = row * 10 + (*p++ - '0');
        if (row > 0x7FFF)
            row = 0x7FFF; // no cell: the caller finds it outside the sheet
    }
    cell->column = static_cast<std::int16_t>(column);
    cell->row = static_cast<std::int16_t>(row);
    *readPos = p;
    return 1;
}

void EvalCellFormula(complex_bcd* result, CellRef cell, int mode)
{
    using namespace cell_formulas;
    TokByte own[kFormulaRoom];
    {
        const SheetStoreRun run;
        const TokByte* text = nullptr;
        if (SheetGetFormula(Sheet(), cell.column, cell.row, &text) == 0 || text == nullptr) {
            std::memset(result, 0, sizeof *result);
            return;
        }
        CopyFormula(text[0] == kTokEquals ? text + 1 : text, own);
    }
    EvalFormulaText(own, result, cell, mode);
}

void EvalFormulaCell(complex_bcd* result, CellRef cell, int mode)
{
    using namespace cell_formulas;
    if (SheetStackShort()) {
        SheetEvalSetFlags(kSheetDeferredPending);
        complex_bcd memoryError{};
        ErrorResult(kErrMemory, &memoryError);
        if (SheetSetValue(Sheet(), cell.column, cell.row, &memoryError) != 0)
            NoteFirstError(kErrMemory, 0);
        if (!SetState(cell, kSheetStateDone))
            NoteFirstError(kErrMemory, 0);
        SheetEvalSetDeferredCell(cell);
        *result = memoryError;
        return;
    }
    // The cells waiting for their restart cell, in heap memory: each round
    // starts again at the top of the native stack. A waiting cell keeps
    // state 1, so a chain that comes back to it is a circular reference.
    std::vector<CellRef> waiting{cell};
    g_unwound.clear();
    while (!waiting.empty()) {
        const CellRef current = waiting.back();
        SheetEvalMaskFlags(static_cast<std::uint16_t>(~kSheetRestartNeeded));
        EvalCellFormula(result, current, mode);
        if ((SheetEvalFlags() & kSheetRestartNeeded) == 0) {
            waiting.pop_back();
            continue;
        }
        const CellRef restart = SheetEvalRestartCell();
        SheetCountRestart();
        const SheetStoreRun run;
        for (const CellRef unwound : g_unwound)
            if (!Waiting(waiting, unwound))
                SetState(unwound, kSheetStateIdle);
        g_unwound.clear();
        if (Waiting(waiting, restart) || !SheetCellInRange(restart.column, restart.row)) {
            // Cannot happen with a working guard (a waiting cell answers
            // Circular ERROR before it is entered); ends the cell rather
            // than looping.
            complex_bcd memoryError{};
            ErrorResult(kErrMemory, &memoryError);
            SheetSetValue(Sheet(), current.column, current.row, &memoryError);
            SetState(current, kSheetStateDone);
            NoteFirstError(kErrMemory, 0);
            waiting.pop_back();
            continue;
        }
        SetState(current, kSheetStateBusy);
        waiting.push_back(restart);
    }
    SheetEvalMaskFlags(static_cast<std::uint16_t>(~kSheetRestartNeeded));
}

std::uint32_t RecalcSheet(int mode)
{
    using namespace cell_formulas;
    BreakEnable();
    SheetEvalSetFlags(0);
    int column = 0, row = 0;
    const TokByte* text = nullptr;
    int found = SheetFindFirstFormula(Sheet(), &column, &row, &text, 0);
    while (found) {
        complex_bcd result{};
        const CellRef cell{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
        EvalFormulaCell(&result, cell, mode);
        if (ValueErrorCode(&result) == kErrBreak)
            break;
        if (SheetEvalFlags() & kSheetDeferredPending) {
            const CellRef deferred = SheetEvalDeferredCell();
            SetState(deferred, kSheetStateIdle);
            EvalFormulaCell(&result, deferred, 1);
            SheetEvalSetFlags(0);
        }
        if (BreakPressed()) {
            NoteFirstError(kErrBreak, 0);
            break;
        }
        found = SheetFindNextFormula(Sheet(), &column, &row, &text, 0);
    }
    SheetMaskStates(Sheet(), 0);
    return NoteFirstError(0, 1);
}
