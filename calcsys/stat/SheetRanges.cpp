// Copying spreadsheet ranges into lists for the statistics calculations and
// graphs.
#include "calcsys/stat/SheetRanges.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/shell/KeyQueue.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sheet_ranges {

namespace {

// Turns one-row or one-column cell ranges into lists and fills in the settings records that name
// those lists. SheetCalcToLists and SheetGraphToStatGraph give each range a fixed list number and
// pass it to CopyCellRangeToList, which orders the range, deletes the old list and lets CopyCells
// gather the values. ReadCell decides for each cell whether it gives a value, a zero, nothing or
// an error. The first error ends a copy and leaves the target list deleted.
constexpr int kMaxIndex = 999;
constexpr int kNotOneLine = 33;
constexpr int kRefused = 2;
constexpr int kSinusoidal = 17;
constexpr int kLogistic = 18;
constexpr int kOneVarX = 27, kOneVarFreq = 28, kTwoVarX = 29, kTwoVarY = 30, kTwoVarFreq = 31;
constexpr int kGraphListsFrom = 32;

// What a cell gives to the copy.
enum class Take { Value, Zero, Skip };

// The mode packs one four-bit rule for each kind of cell: shift 4 on 0x120 gives 2.
int Field(int mode, int shift) { return (mode >> shift) & 0xF; }

// A field's answer for a cell that has no value to give: refuse (error 2),
// store 0, or skip.
int NoValueRule(int field, Take* take)
{
    // A refusal leaves take untouched; a rule that is neither refuse nor zero counts as skip.
    if (field == kCopyRefuse) return kRefused;
    *take = field == kCopyZero ? Take::Zero : Take::Skip;
    return 0;
}

// The cell's contribution to the copy: 0 with take set, or the error that
// ends the copy.
int ReadCell(const SheetLineCell& cell, int mode, Take* take)
{
    const int kind = cell.kind;
    // This test comes before the mode is looked at, so no rule can let a formula marked as an
    // error through.
    if ((kind & kSheetFormula) != 0 && (kind & kSheetErrorMark) != 0) return kRefused;
    const bool hasValue = (kind & 0x01) != 0;
    // Formula cells are settled in this block, so the text, empty and error rules below never
    // apply to them. One without a value is skipped, and one holding an error value ends the copy
    // with 2, not with that value's own number.
    if ((kind & kSheetFormula) != 0) {
        if (Field(mode, kCopyFormulaShift) == kCopyRefuse) return kRefused;
        *take = Take::Skip;
        if (!hasValue) return 0;
        if (ValueErrorCode(&cell.value) != 0) return kRefused;
        *take = Take::Value;
        return 0;
    }
    if ((kind & kSheetString) != 0) return NoValueRule(Field(mode, kCopyTextShift), take);
    if (!hasValue) return NoValueRule(Field(mode, kCopyEmptyShift), take);
    const int code = static_cast<int>(ValueErrorCode(&cell.value));
    if (code == 0) {
        *take = Take::Value;
        return 0;
    }
    const int field = Field(mode, kCopyErrorShift);
    // Here the cell's own error number is returned, unlike the other refusals, which give 2.
    if (field == kCopyRefuse) return code;
    *take = field == kCopyZero ? Take::Zero : Take::Skip;
    return 0;
}

// Reads the cells from first to last in one store call, gathers what they
// give and creates the list from it in one write.
int CopyCells(char* sheet, const CellRange& range, bool alongColumn, int file, int number, int mode)
{
    const int first = alongColumn ? range.first.row : range.first.column;
    // Cells past index 999 are dropped: rows 990 to 1200 give a count of 10. A range that starts
    // beyond 999 has a count of zero or less and ends without a list.
    const int last = std::min<int>(alongColumn ? range.last.row : range.last.column, kMaxIndex);
    const int count = last - first + 1;
    if (count <= 0) return 0;
    std::vector<SheetLineCell> cells(static_cast<std::size_t>(count));
    SheetReadLine(sheet, range.first.column, range.first.row, alongColumn ? 0 : 1, count, cells.data());
    std::vector<complex_bcd> values;
    values.reserve(cells.size());
    for (const SheetLineCell& cell : cells) {
        // Break is polled before each cell, while the values are still only in memory, so stopping
        // here leaves no partial list.
        if (BreakPressed() != 0) return kErrBreak;
        Take take = Take::Skip;
        if (const int rc = ReadCell(cell, mode, &take); rc != 0) return rc;
        // A skipped cell leaves no gap: 5, a skipped cell and 7 make a list of two elements, with
        // 7 second.
        if (take == Take::Skip) continue;
        values.push_back(take == Take::Zero ? complex_bcd{} : cell.value);
    }
    // When nothing was gathered the copy still succeeds, but no list is created; as the caller has
    // already deleted the old one, the target then does not exist.
    if (values.empty()) return 0;
    if (ListCreateFromValues(file, number, values.data(), static_cast<int>(values.size())) != MCS_OK) return kErrMemory;
    return 0;
}

// Column 0 marks a range that was not given.
bool IsSet(const CellRange& range) { return range.first.column != 0; }

// Copies a range into list number of the current list file.
int CopyToList(CellRange* range, int number) { return CopyCellRangeToList(range, 0, number, kCopyForStatistics); }

} // namespace

} // namespace sheet_ranges

int CopyCellRangeToList(CellRange* range, int file, int number, int mode)
{
    char sheet[12] = {};
    SheetGetCurrentName(sheet);
    bool alongColumn = true;
    // A single cell also takes this branch and is read as a column of one. Reversed ends are
    // swapped in the caller's own range, so it comes back in ascending order.
    if (range->first.column == range->last.column) {
        if (range->first.row > range->last.row) std::swap(range->first, range->last);
    } else if (range->first.row == range->last.row) {
        alongColumn = false;
        if (range->first.column > range->last.column) std::swap(range->first, range->last);
    } else {
        // The target is deleted here too, so a block of several rows and columns cannot leave
        // earlier data to be taken for the result.
        ListDelete(file, number);
        return sheet_ranges::kNotOneLine;
    }
    ListDelete(file, number);
    const int rc = sheet_ranges::CopyCells(sheet, *range, alongColumn, file, number, mode);
    if (rc != 0) ListDelete(file, number);
    return rc;
}

int SheetCalcToLists(StatCalcSettings* out, SheetStatCalcSettings* sheet, int oneVariable)
{
    using namespace sheet_ranges;
    out->kind = sheet->kind;
    if (oneVariable != 0) {
        // A failed x copy ends the calculation as a failed frequency copy does.
        if (const int rc = CopyToList(&sheet->oneVarX, kOneVarX); rc != 0) return rc;
        out->oneVarX = kOneVarX;
        out->oneVarFreq = 0;
        if (!IsSet(sheet->oneVarFreq)) return 0;
        const int rc = CopyToList(&sheet->oneVarFreq, kOneVarFreq);
        // The list number is entered only after a successful copy; otherwise the frequency stays
        // 0, meaning none.
        if (rc == 0) out->oneVarFreq = kOneVarFreq;
        return rc;
    }
    if (const int rc = CopyToList(&sheet->twoVarX, kTwoVarX); rc != 0) return rc;
    if (const int rc = CopyToList(&sheet->twoVarY, kTwoVarY); rc != 0) return rc;
    // Both numbers are set only once both copies have succeeded, so a failure above leaves these
    // fields as they were.
    out->twoVarX = kTwoVarX;
    out->twoVarY = kTwoVarY;
    out->twoVarFreq = 0;
    // The sinusoidal and logistic kinds take no frequencies, so a range given for them is ignored
    // and not copied.
    if (!IsSet(sheet->twoVarFreq) || sheet->kind == kSinusoidal || sheet->kind == kLogistic) return 0;
    const int rc = CopyToList(&sheet->twoVarFreq, kTwoVarFreq);
    if (rc == 0) out->twoVarFreq = kTwoVarFreq;
    return rc;
}

int SheetGraphToStatGraph(StatGraphRecord out[kStatGraphRecords], SheetStatGraphRecord sheet[kStatGraphRecords])
{
    using namespace sheet_ranges;
    for (int k = 0; k < kStatGraphRecords - 1; ++k) {
        SheetStatGraphRecord& from = sheet[k];
        StatGraphRecord& to = out[k];
        // Each graph owns three consecutive lists for x, y and frequency: k = 0 uses 32 to 34 and
        // k = 1 uses 35 to 37.
        const int xList = kGraphListsFrom + 3 * k;
        to.draw = from.draw;
        to.graphType = from.graphType;
        to.markType = from.markType;
        to.reserved = from.reserved;
        to.xList = static_cast<std::uint16_t>(xList);
        to.yList = static_cast<std::uint16_t>(xList + 1);
        const bool oneList = from.graphType >= 3 && from.graphType <= 8;
        const bool withFreq =
            IsSet(from.freq) && from.graphType != 3 && from.graphType != kSinusoidal && from.graphType != kLogistic;
        to.freqList = withFreq ? static_cast<std::uint16_t>(xList + 2) : 0;
        // A graph that is not drawn still gets its settings and list numbers, but its ranges are
        // not copied and its lists stay as they were.
        if (from.draw == 0) continue;
        if (const int rc = CopyToList(&from.x, xList); rc != 0) return rc;
        // Types 3 to 8 go on when the y copy fails; for the other types that error ends the whole
        // conversion, leaving later records unfilled.
        if (const int rc = CopyToList(&from.y, xList + 1); rc != 0 && !oneList) return rc;
        if (withFreq) {
            if (const int rc = CopyToList(&from.freq, xList + 2); rc != 0) return rc;
        }
    }
    // The last record has no ranges to copy; only its draw field is carried over.
    out[kStatGraphRecords - 1].draw = sheet[kStatGraphRecords - 1].draw;
    return 0;
}
