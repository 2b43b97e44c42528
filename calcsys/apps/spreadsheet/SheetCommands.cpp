// The range commands of the sheet: block copy and move, FILL, clearing,
// inserting and deleting rows and columns with their formula rewrites, and
// the one-row or one-column sort. Every command works on the current sheet
// of the engine (SheetEvalSheetName).
#include "calcsys/apps/spreadsheet/SheetScreen.h"

#include "calcsys/apps/spreadsheet/CellFormulas.h"
#include "calcsys/apps/spreadsheet/FormulaReferences.h"
#include "calcsys/apps/spreadsheet/SheetRecalc.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/linalg/ListSort.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/SheetRanges.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace sheet_commands {
namespace {
// SortRange borrows this list as its work space and deletes it on each way out, so nothing may be
// kept in it between commands.
constexpr int kWorkListFile = 253;
constexpr int kWorkListNumber = 0;
// Room for the 255 bytes a rewritten formula may have, and its terminator.
constexpr std::size_t kTextRoom = 256;

// What a new value-column record may cost: its 128-byte bitmap, the store's
// margin and table entries up to the column.
constexpr std::uint32_t kValueColumnCost = 140 + 4 * kSheetColumns;

char* Sheet() { return SheetEvalSheetName(); }

// The bytes of a text with its terminator, rounded up to a multiple of 4: lengths 4 to 7 all give
// 8.
std::uint32_t Padded(std::uint32_t length) { return (length + 1 + 3) & ~3u; }

std::uint32_t FreeMemory()
{
    std::uint32_t total = 0, used = 0, free = 0;
    McsMemoryInfo(&total, &used, &free);
    return free;
}

SheetCellInfo Info(int column, int row)
{
    SheetCellInfo info{};
    info.column = static_cast<std::int16_t>(column);
    info.row = static_cast<std::int16_t>(row);
    SheetGetCellInfo(Sheet(), 1, &info);
    return info;
}

void ClearCell(int column, int row)
{
    // A cell may hold a formula together with its last result, so all three kinds are cleared.
    SheetClearValues(Sheet(), column, row, 1);
    SheetClearStrings(Sheet(), column, row, 1);
    SheetClearFormulas(Sheet(), column, row, 1);
}

std::vector<TokByte> CopyText(const TokByte* text)
{
    // The copy belongs to the caller and stays readable while cells are cleared and written, which
    // the pointer handed out by the sheet is not relied on to do.
    std::vector<TokByte> copy(text, text + TokByteLength(text));
    copy.push_back(0);
    return copy;
}

// The growth of the sheet item when the cells of block (in order) receive
// texts of the given sizes and values: new column records, text slots up to
// the block's last row and the cells' own bytes. An upper bound: nothing
// that is freed on the way is counted.
std::uint32_t ColumnsCost(int firstColumn, int lastColumn, int lastRow, bool values, bool texts)
{
    std::uint32_t need = 0;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const SheetCellInfo info = Info(c, lastRow);
        // For a column with neither values nor texts and a last row of 10, the values cost 140 + 4
        // * 26 = 244 bytes and the texts 112 + 40 = 152 bytes.
        if (values && info.valueTableLength < c)
            need += kValueColumnCost;
        else if (values && info.lastValueRow == 0)
            need += kValueColumnCost;
        if (texts) {
            if (info.slotCount == 0)
                need += 8 + 4 * kSheetColumns;
            if (info.slotCount < lastRow)
                need += 4 * static_cast<std::uint32_t>(lastRow - info.slotCount);
        }
    }
    return need;
}

// Rewrites every formula of the sheet with rewrite; the first result other
// than 0 ends the rewriting and is shown. Break is not looked at: the cells
// have moved already, so every formula must follow them.
template <typename Rewrite>
void RewriteAllFormulas(Rewrite rewrite)
{
    // The rules passed in go through AdjustRefs, which checks for Break at each token. With Break
    // left on, a key press could end the rewriting halfway.
    BreakDisable();
    int column = 0, row = 0;
    const TokByte* text = nullptr;
    int found = SheetFindFirstFormula(Sheet(), &column, &row, &text, 0xFF);
    while (found && text != nullptr) {
        // The text is copied before the rewrite, because it is compared with the result and the
        // cell may be written in between.
        const std::vector<TokByte> before = CopyText(text);
        TokByte out[kTextRoom] = {};
        const TokByte* read = before.data();
        const CellRef own{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
        int rc = rewrite(&read, out, own);
        // Only changed formulas are written back. The comparison takes in the terminator, so a
        // result that merely begins like the old text counts as changed.
        if (rc == 0 && std::memcmp(out, before.data(), before.size()) != 0 &&
            SheetSetFormula(Sheet(), column, row, out) != 0)
            rc = kErrMemory;
        if (rc != 0) {
            ShowErrorBox(rc);
            return;
        }
        // The search goes on from the column and row of the formula just handled.
        found = SheetFindNextFormula(Sheet(), &column, &row, &text, 0xFF);
    }
}

// A lone reference to a string cell: that cell's string (empty when none).
std::vector<TokByte> ReferencedString(const TokByte* text)
{
    const TokByte* read = text;
    CellRef cell{};
    const TokByte* string = nullptr;
    if (ParseCellReference(&cell, &read) && SheetGetString(Sheet(), cell.column, cell.row, &string) && string)
        return CopyText(string);
    // One terminator, not an empty vector: FillRange takes an empty vector to mean that there is a
    // number to store, and this one makes it store an empty string.
    return {0};
}

} // namespace
} // namespace sheet_commands

int ClassifyCellInput(const TokByte* text)
{
    // Only the first byte decides: 3 for a text, 2 for a formula, 1 for an entry that is evaluated
    // once. FillRange switches on these numbers.
    if (text[0] == '"' || text[0] == '\'')
        return 3;
    if (text[0] == '=')
        return 2;
    return 1;
}

int CopyBlock(CellRef target, CellRef first, CellRef last, int mode)
{
    using namespace sheet_commands;
    if (target.column == first.column && target.row == first.row)
        return 0;
    CellRange source{first, last};
    OrderCellRange(&source);
    // The distance is measured from the upper left corner: copying B2:C3 to D5 gives dc 2 and dr
    // 3. Mode 2 moves the cells, mode 3 copies formulas only, and other modes copy everything.
    const int dc = target.column - source.first.column;
    const int dr = target.row - source.first.row;
    // The cost of the copy, before anything changes.
    std::uint32_t need = ColumnsCost(source.first.column + dc, source.last.column + dc, source.last.row + dr,
                                     mode != 3, true);
    for (int c = source.first.column; c <= source.last.column; ++c)
        for (int r = source.first.row; r <= source.last.row; ++r) {
            const SheetCellInfo info = Info(c, r);
            if (info.flags & kSheetFormula) {
                const TokByte* text = nullptr;
                if (SheetGetFormula(Sheet(), c, r, &text) && text != nullptr) {
                    const std::vector<TokByte> before = CopyText(text);
                    TokByte out[kTextRoom] = {};
                    const CellRef own{static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
                    const bool ok = mode == 2 ? MoveFormulaRefs(before.data(), out, source, dc, dr, own)
                                              : ShiftFormulaRefs(before.data(), out, dc, dr, own);
                    // The rewritten text is what counts, since it can be longer than the source:
                    // A9 copied one row down becomes A10. One that does not fit is charged with a
                    // full buffer.
                    need += ok ? Padded(TokByteLength(out)) : kTextRoom;
                }
            }
            if (mode == 3)
                continue;
            need += info.valueSize + info.stringSize;
        }
    if (need > FreeMemory())
        return kErrMemory;

    // Source and target may overlap, so the walk starts at the side the block moves towards.
    // Moving A1:A3 down one row handles row 3 first, then 2, then 1; the other way round, row 1
    // would overwrite row 2 before it was read. Columns follow the same idea for moves within the
    // same rows.
    const bool below = dr > 0, right = dc > 0;
    const int rowCount = source.last.row - source.first.row + 1;
    const int columnCount = source.last.column - source.first.column + 1;
    for (int ri = 0; ri < rowCount; ++ri) {
        const int r = below ? source.last.row - ri : source.first.row + ri;
        for (int ci = 0; ci < columnCount; ++ci) {
            const int c = right ? source.last.column - ci : source.first.column + ci;
            const int tc = c + dc, tr = r + dr;
            // Clearing the target first means that what the source lacks does not survive there:
            // an empty source cell leaves an empty target. In mode 3 this also removes the old
            // result.
            ClearCell(tc, tr);
            if (BreakPressed())
                return kErrBreak;
            // The source cell is passed as the formula's own cell, because its value tells whether
            // the formula shows Syntax ERROR. The target has just been cleared.
            const CellRef own{static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
            const TokByte* formula = nullptr;
            if (SheetGetFormula(Sheet(), c, r, &formula) && formula != nullptr) {
                const std::vector<TokByte> before = CopyText(formula);
                // Read before any write, as a move clears the source formula further down.
                const bool marked = SheetHasErrorMark(Sheet(), c, r) != 0;
                TokByte out[kTextRoom] = {};
                const bool ok = mode == 2 ? MoveFormulaRefs(before.data(), out, source, dc, dr, own)
                                          : ShiftFormulaRefs(before.data(), out, dc, dr, own);
                if (!ok || SheetSetFormula(Sheet(), tc, tr, out) != 0)
                    return kErrMemory;
                if (marked)
                    SheetSetErrorMark(Sheet(), tc, tr);
                // The source is cleared only after the target has taken the formula, so a refused
                // write does not lose it. Values and strings below keep the same order.
                if (mode == 2)
                    SheetClearFormulas(Sheet(), c, r, 1);
            }
            if (mode == 3)
                continue;
            complex_bcd value{};
            // The last result of a formula travels with it, so the copy has a value even before
            // the next recalculation.
            if (SheetGetValue(Sheet(), c, r, &value, 0)) {
                SheetClearStrings(Sheet(), tc, tr, 1);
                if (SheetSetValue(Sheet(), tc, tr, &value) != 0)
                    return kErrMemory;
                if (mode == 2)
                    SheetClearValues(Sheet(), c, r, 1);
            }
            const TokByte* string = nullptr;
            if (SheetGetString(Sheet(), c, r, &string) && string != nullptr) {
                const std::vector<TokByte> text = CopyText(string);
                // Number and string replace each other in a cell: whichever is written, the other
                // kind is cleared first.
                SheetClearValues(Sheet(), tc, tr, 1);
                if (SheetSetString(Sheet(), tc, tr, text.data()) != 0)
                    return kErrMemory;
                if (mode == 2)
                    SheetClearStrings(Sheet(), c, r, 1);
            }
        }
    }
    return 0;
}

int FillRange(CellRange range, const TokByte* text)
{
    using namespace sheet_commands;
    // Both corners are checked before anything is cleared. This matters because ClearSheetRange
    // does nothing, and reports nothing, for a range outside the sheet.
    for (const CellRef& cell : {range.first, range.last})
        if (!SheetCellInRange(cell.column, cell.row))
            return kErrRange;
    OrderCellRange(&range);
    BreakEnable();
    int error = 0;
    switch (ClassifyCellInput(text)) {
    case 1: {
        const TokByte* read = text;
        complex_bcd result{};
        std::vector<TokByte> string;
        // The entry is evaluated once and every cell receives that one result; references in it do
        // not shift from cell to cell as they do for a formula.
        const int evaluated = EvaluateTypedEntry(&read, 2, &result);
        if (evaluated == 0 || ValueErrorCode(&result) != 0) {
            const unsigned code = ValueErrorCode(&result);
            // A text cell cannot give a number, so this error is not passed on: the string of the
            // referenced cell is fetched and filled in instead.
            if (code == kErrTextCell)
                string = ReferencedString(text);
            else
                error = code == kErrTextInFormula ? kErrSyntax : static_cast<int>(code);
        } else if (ValueIsComplex(&result) == 1) {
            error = kErrMath;
        }
        // Leaves the switch before any cell has changed, yet the recalculation below still runs.
        if (error != 0)
            break;
        for (int c = range.first.column; c <= range.last.column && error == 0; ++c)
            for (int r = range.first.row; r <= range.last.row; ++r) {
                ClearCell(c, r);
                // Break leaves the cells filled so far and this one empty; those after it keep
                // their old contents.
                if (BreakPressed()) {
                    error = kErrBreak;
                    break;
                }
                const int rc = string.empty() ? SheetSetValue(Sheet(), c, r, &result)
                                              : SheetSetString(Sheet(), c, r, string.data());
                if (rc != 0) {
                    // The rest of the range, from this cell on, is cleared.
                    error = kErrMemory;
                    // The range is filled column by column, so the first column is cleared from
                    // the failed row and later ones from the top. If A1:B3 fails at A2, then A2,
                    // A3 and B1 to B3 are cleared and A1 keeps its value.
                    for (int cc = c; cc <= range.last.column; ++cc)
                        for (int rr = cc == c ? r : range.first.row; rr <= range.last.row; ++rr)
                            ClearCell(cc, rr);
                    break;
                }
            }
        break;
    }
    case 2:
        ClearSheetRange(range);
        if (SheetSetFormula(Sheet(), range.first.column, range.first.row, text) != 0) {
            error = kErrMemory;
            break;
        }
        // Each other cell gets a copy of the first cell's formula, shifted by its distance: "=A1"
        // filled into B1:B3 gives "=A1", "=A2" and "=A3". Mode 3 leaves the results out, as the
        // recalculation below supplies them.
        for (int c = range.first.column; c <= range.last.column && error == 0; ++c)
            for (int r = range.first.row; r <= range.last.row && error == 0; ++r)
                if (c != range.first.column || r != range.first.row)
                    error = CopyBlock({static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)}, range.first,
                                      range.first, 3);
        break;
    default:
        // The text is stored as typed, including its leading quote mark.
        ClearSheetRange(range);
        for (int c = range.first.column; c <= range.last.column && error == 0; ++c)
            for (int r = range.first.row; r <= range.last.row; ++r) {
                if (BreakPressed()) {
                    error = kErrBreak;
                    break;
                }
                if (SheetSetString(Sheet(), c, r, text) != 0) {
                    error = kErrMemory;
                    break;
                }
            }
        break;
    }
    NoteFirstError(0, 0);
    // The states are reset before the recalculation, so that a cell worked out in an earlier pass
    // is not taken as done.
    SheetMaskStates(Sheet(), 0);
    std::uint32_t recalc = 0;
    {
        // The override lasts for this block only and ends once the sheet has been recalculated.
        AutoCalcOverride on(true);
        BreakEnable();
        recalc = RecalcSheet(0);
    }
    // An error of the fill itself goes before one met in the recalculation.
    return error != 0 ? error : static_cast<int>(recalc);
}

void ClearSheetRange(CellRange range)
{
    using namespace sheet_commands;
    OrderCellRange(&range);
    if (range.first.column < 1 || range.last.column > kSheetColumns || range.first.row < 1 ||
        range.last.row > kSheetRows)
        return;
    const int columns = range.last.column - range.first.column + 1;
    // A range over the full height is cleared as whole columns in one call, instead of three calls
    // for each column.
    if (range.first.row == 1 && range.last.row == kSheetRows) {
        SheetClearColumns(Sheet(), range.first.column, columns);
        return;
    }
    const int rows = range.last.row - range.first.row + 1;
    for (int c = range.first.column; c <= range.last.column; ++c) {
        SheetClearValues(Sheet(), c, range.first.row, rows);
        SheetClearStrings(Sheet(), c, range.first.row, rows);
        SheetClearFormulas(Sheet(), c, range.first.row, rows);
    }
}

int InsertSheetRows(int row, int count)
{
    using namespace sheet_commands;
    BreakEnable();
    // Signed and 64 bits wide, so that the running balance can fall below zero and be noticed.
    std::int64_t free = FreeMemory();
    SheetMaskStates(Sheet(), 0);
    int column = 0, formulaRow = 0;
    const TokByte* text = nullptr;
    int found = SheetFindFirstFormula(Sheet(), &column, &formulaRow, &text, 0xFF);
    // A trial run: each formula is rewritten into a buffer that is then thrown away, so that a
    // text that is too long, a lack of memory or Break is found before any row has moved. The real
    // rewrite is left to the caller, after the rows are in place.
    while (found && text != nullptr) {
        // Only the cells at or below the inserted rows move.
        if (formulaRow >= row && formulaRow + count > kSheetRows)
            return kErrSheetRange;
        const std::vector<TokByte> before = CopyText(text);
        TokByte out[kTextRoom] = {};
        const TokByte* read = before.data();
        const CellRef own{static_cast<std::int16_t>(column), static_cast<std::int16_t>(formulaRow)};
        if (const int rc = AdjustRowRefs(&read, out, row, 0, count, own); rc != 0)
            return rc;
        // Adds the room of the old text and takes off that of the new one. When "=A9" becomes
        // "=A10", 4 bytes come back and 8 are needed, so the balance drops by 4.
        free += static_cast<std::int64_t>(Padded(TokByteLength(before.data()))) -
                static_cast<std::int64_t>(Padded(TokByteLength(out)));
        if (free < 0)
            return kErrMemory;
        found = SheetFindNextFormula(Sheet(), &column, &formulaRow, &text, 0xFF);
    }
    for (int c = 1; c <= kSheetColumns; ++c) {
        const int rc = SheetInsertRows(Sheet(), c, row, count);
        if (rc == kErrMemory || rc == kErrSheetRange) {
            // The columns already done get their new rows taken out again, so that all columns
            // stay in step. The refused column itself is not touched.
            for (int done = 1; done < c; ++done)
                SheetDeleteRows(Sheet(), done, row, count);
            return rc;
        }
    }
    return 0;
}

int SortRange(CellRange range, int descending)
{
    using namespace sheet_commands;
    OrderCellRange(&range);
    BreakEnable();
    // The numbers are sorted in the work list, not in the sheet, so a failure on the way leaves
    // the cells as they were.
    const int copied = CopyCellRangeToList(&range, kWorkListFile, kWorkListNumber, kCopyForSort);
    if (copied != 0) {
        ListDelete(kWorkListFile, kWorkListNumber);
        return copied;
    }
    const int n = ListGetSize(kWorkListFile, kWorkListNumber);
    // Without numbers there is nothing to sort, and the line is left alone.
    if (n == 0) {
        ListDelete(kWorkListFile, kWorkListNumber);
        return 0;
    }
    complex_bcd list{};
    int error = 0;
    if (ListRefByFileAndNumber(kWorkListFile, kWorkListNumber, &list) != 1) {
        error = kErrMemory;
    } else {
        RefCell* refs[1] = {reinterpret_cast<RefCell*>(&list.re)};
        BreakEnable();
        error = descending ? SortListsDescending(1, refs) : SortLists(1, refs);
    }
    if (error == 0) {
        // The sorted numbers in one read, then one write of the line: they
        // fill its first cells and the cells after them lose their values.
        // A refused write leaves the sheet as it was.
        std::vector<complex_bcd> sorted(static_cast<std::size_t>(n));
        if (ListReadValues(kWorkListFile, kWorkListNumber, 1, n, sorted.data()) != n) error = kErrMemory;
        // One column is sorted downwards; any other range is treated as a line across its first
        // row.
        const bool down = range.first.column == range.last.column;
        // Cells past Z or row 999 hold nothing to clear.
        const int cells = down ? std::min<int>(range.last.row, kSheetRows) - range.first.row + 1
                               : std::min<int>(range.last.column, kSheetColumns) - range.first.column + 1;
        // With A1:A5 and three sorted numbers, cells is 5 and the count 3: A1 to A3 receive the
        // numbers, and A4 and A5 lose their values.
        if (error == 0 && SheetSetLineValues(Sheet(), range.first.column, range.first.row, down ? 0 : 1, cells,
                                             sorted.data(), std::min(n, cells)) != 0)
            error = kErrMemory;
    }
    ListDelete(kWorkListFile, kWorkListNumber);
    return error;
}

void DeleteSheetRowsCommand(int first, int count)
{
    using namespace sheet_commands;
    for (int c = 1; c <= kSheetColumns; ++c)
        if (SheetDeleteRows(Sheet(), c, first, count) == 0) {
            ShowErrorBox(kErrMemory);
            return;
        }
    // The rows go first, so the walk no longer meets formulas that stood in them and finds the
    // others at their new places. Mode 1 selects the rule for deleting.
    RewriteAllFormulas([&](const TokByte** read, TokByte* out, CellRef own) {
        return AdjustRowRefs(read, out, first, 1, count, own);
    });
}

void DeleteSheetColumnsCommand(int first, int count)
{
    using namespace sheet_commands;
    SheetDeleteColumns(Sheet(), first, count);
    RewriteAllFormulas([&](const TokByte** read, TokByte* out, CellRef own) {
        return AdjustColumnRefs(read, out, first, 1, count, own);
    });
}

void InsertSheetRowsCommand(int first, int count)
{
    using namespace sheet_commands;
    // InsertSheetRows has moved nothing when it reports an error, so the formulas must then stay
    // as they are. Rewriting them would shift references to cells that have not moved.
    if (const int rc = InsertSheetRows(first, count); rc != 0) {
        ShowErrorBox(rc);
        return;
    }
    RewriteAllFormulas([&](const TokByte** read, TokByte* out, CellRef own) {
        return AdjustRowRefs(read, out, first, 0, count, own);
    });
}

void InsertSheetColumnsCommand(int first, int count)
{
    using namespace sheet_commands;
    // Columns are inserted by a single call, so there is no partly finished state to undo as there
    // is with rows.
    if (const int rc = SheetInsertColumns(Sheet(), first, count); rc != 0) {
        ShowErrorBox(rc);
        return;
    }
    // Runs after the insertion, so each formula is found in its new column. Mode 0 selects the
    // rule for inserting, which drops references pushed past column Z.
    RewriteAllFormulas([&](const TokByte** read, TokByte* out, CellRef own) {
        return AdjustColumnRefs(read, out, first, 0, count, own);
    });
}
