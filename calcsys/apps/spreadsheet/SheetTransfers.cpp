// STO and RCL of the sheet: cell values into a letter variable, a list, the
// lists of a list file or a matrix, and lists, list files and matrices back
// into the cells. Every transfer works out the memory it may need first and
// is refused with Memory ERROR before anything changes.
#include "calcsys/apps/spreadsheet/SheetScreen.h"

#include "calcsys/apps/spreadsheet/SheetEvalState.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"

#include <algorithm>

namespace sheet_transfers {
namespace {
constexpr int kMaxMatrixSide = 255;
constexpr int kListFileLists = 26;
// A list or matrix item beyond its cells: its 16-byte header and its entry
// in the folder.
constexpr std::uint32_t kItemOverhead = 36;
// A value column the sheet may have to add: its 128-byte bitmap, the store's
// margin and table entries up to the column.
constexpr std::uint32_t kValueColumnCost = 140 + 4 * kSheetColumns;

char* Sheet() { return SheetEvalSheetName(); }

std::uint32_t FreeMemory()
{
    std::uint32_t total = 0, used = 0, free = 0;
    McsMemoryInfo(&total, &used, &free);
    return free;
}

// The cell's value for a list or matrix: an empty cell or an error value is 0.
complex_bcd CellNumber(int column, int row)
{
    complex_bcd value{};
    if (!SheetGetValue(Sheet(), column, row, &value, 0) || ValueErrorCode(&value) != 0)
        value = complex_bcd{};
    return value;
}

unsigned LetterCode(int letter)
{
    if (letter == 27)
        return 0xCD; // r
    if (letter == 28)
        return 0xCE; // theta
    return static_cast<unsigned>('A' + letter - 1);
}

// The growth of the sheet when rows x columns values are written from the start cell.
std::uint32_t ValuesCost(int columns, int rows)
{
    return static_cast<std::uint32_t>(columns) * (kValueColumnCost + 12u * static_cast<std::uint32_t>(rows));
}

// Clears the target cell and writes the value's real part.
int PutNumber(int column, int row, complex_bcd* value)
{
    SheetClearStrings(Sheet(), column, row, 1);
    SheetClearFormulas(Sheet(), column, row, 1);
    SheetClearValues(Sheet(), column, row, 1);
    return SheetSetValue(Sheet(), column, row, value) == 0 ? 0 : kErrMemory;
}

} // namespace
} // namespace sheet_transfers

int StoreRange(CellRange range, int kind, int target)
{
    using namespace sheet_transfers;
    OrderCellRange(&range);
    const int columns = range.last.column - range.first.column + 1;
    const int rows = range.last.row - range.first.row + 1;
    switch (kind) {
    case 1: {
        complex_bcd value{};
        if (!SheetGetValue(Sheet(), range.first.column, range.first.row, &value, 0) || ValueErrorCode(&value) != 0)
            return kErrSyntax;
        AlphaSet(LetterCode(target), &value);
        return 0;
    }
    case 2: {
        if (columns != 1 && rows != 1)
            return kErrSheetRange;
        const int n = columns * rows;
        // A list that exists gives back its header and folder entry when it is
        // deleted, so only a new list needs room for them.
        const std::uint32_t overhead = ListGetSize(0, target) > 0 ? 0 : kItemOverhead;
        if (12u * static_cast<std::uint32_t>(n) + overhead > FreeMemory())
            return kErrMemory;
        ListDelete(0, target);
        if (ListCreate(0, target, n) != 0)
            return kErrMemory;
        for (int i = 0; i < n; ++i) {
            complex_bcd value = CellNumber(columns == 1 ? range.first.column : range.first.column + i,
                                           columns == 1 ? range.first.row + i : range.first.row);
            ListSetElement(0, target, i + 1, &value);
        }
        return 0;
    }
    case 3: {
        const std::uint32_t need =
            static_cast<std::uint32_t>(columns) * (12u * static_cast<std::uint32_t>(rows) + kItemOverhead);
        if (need > FreeMemory())
            return kErrMemory;
        for (int k = 1; k <= kListFileLists; ++k)
            ListDelete(target, k);
        for (int k = 0; k < columns; ++k) {
            if (ListCreate(target, k + 1, rows) != 0)
                return kErrMemory;
            for (int r = 0; r < rows; ++r) {
                complex_bcd value = CellNumber(range.first.column + k, range.first.row + r);
                ListSetElement(target, k + 1, r + 1, &value);
            }
        }
        return 0;
    }
    case 4: {
        if (rows > kMaxMatrixSide || columns > kMaxMatrixSide)
            return kErrDimension;
        const std::uint32_t need = 12u * static_cast<std::uint32_t>(rows * columns) + kItemOverhead;
        if (need > FreeMemory())
            return kErrMemory;
        MatDelete(target);
        if (MatCreate(target, rows, columns) != 0)
            return kErrMemory;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const complex_bcd value = CellNumber(range.first.column + c, range.first.row + r);
                if (MatSetElement(target, r + 1, c + 1, &value) != 0)
                    return kErrMath;
            }
        return 0;
    }
    default:
        return kErrSyntax;
    }
}

int RecallIntoSheet(CellRef start, int kind, int source)
{
    using namespace sheet_transfers;
    if (!SheetCellInRange(start.column, start.row))
        return kErrSheetRange;
    switch (kind) {
    case 2: {
        const int n = ListGetSize(0, source);
        if (n < 1)
            return kErrDimension;
        if (ListIsReal(0, source) != 1)
            return kErrComplexInList;
        const bool alongRow = SetupGet(SETUP_SHEET_MOVE) == 1;
        const int lastColumn = alongRow ? start.column + n - 1 : start.column;
        const int lastRow = alongRow ? start.row : start.row + n - 1;
        if (lastColumn > kSheetColumns || lastRow > kSheetRows)
            return kErrSheetRange;
        if ((alongRow ? ValuesCost(n, 1) : ValuesCost(1, n)) > FreeMemory())
            return kErrMemory;
        for (int i = 0; i < n; ++i) {
            complex_bcd value{};
            ListGetElement(0, source, i + 1, &value);
            if (const int rc = PutNumber(alongRow ? start.column + i : start.column,
                                         alongRow ? start.row : start.row + i, &value);
                rc != 0)
                return rc;
        }
        return 0;
    }
    case 3: {
        int lastList = 0, longest = 0;
        for (int k = 1; k <= kListFileLists; ++k) {
            const int n = ListGetSize(source, k);
            if (n < 1)
                continue;
            if (ListIsReal(source, k) != 1)
                return kErrComplexInList;
            lastList = k;
            longest = std::max(longest, n);
        }
        if (lastList == 0)
            return kErrDimension;
        if (start.column + lastList - 1 > kSheetColumns || start.row + longest - 1 > kSheetRows)
            return kErrRange;
        if (ValuesCost(lastList, longest) > FreeMemory())
            return kErrMemory;
        for (int k = 1; k <= lastList; ++k) {
            const int n = ListGetSize(source, k);
            for (int i = 0; i < n; ++i) {
                complex_bcd value{};
                ListGetElement(source, k, i + 1, &value);
                if (const int rc = PutNumber(start.column + k - 1, start.row + i, &value); rc != 0)
                    return rc;
            }
        }
        return 0;
    }
    case 4: {
        int rows = 0, columns = 0;
        if (MatGetSize(source, &rows, &columns) != 0 || rows < 1 || columns < 1)
            return kErrDimension;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                complex_bcd value{};
                MatGetElement(source, r, c, &value);
                if (ValueIsComplex(&value) == 1)
                    return kErrComplexInMatrix;
            }
        if (start.column + columns - 1 > kSheetColumns || start.row + rows - 1 > kSheetRows)
            return kErrSheetRange;
        if (ValuesCost(columns, rows) > FreeMemory())
            return kErrMemory;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                complex_bcd value{};
                MatGetElement(source, r, c, &value);
                if (const int rc = PutNumber(start.column + c - 1, start.row + r - 1, &value); rc != 0)
                    return rc;
            }
        return 0;
    }
    default:
        return kErrSyntax;
    }
}
