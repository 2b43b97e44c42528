/*
 * Walks a formula text token by token, hands each cell reference to a small rule that shifts or
 * drops it, and copies every other token as it stands. Insert and delete share one walk and copy
 * and move share another; the public rewriters supply just the rule. Both walks recognise
 * references with ScanCellRef and write through a TextWriter, which stops them when the room runs
 * out. Nothing is stored in the sheet here: the caller writes the result back, and after a failure
 * the output holds only the start of the text and must be dropped.
 */
#include "calcsys/apps/spreadsheet/FormulaReferences.h"

#include "calcsys/apps/spreadsheet/SheetEvalState.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/KeyQueue.h"

#include <cstring>

namespace formula_references {
namespace {

constexpr TokByte kTokDollar = '$';
constexpr TokByte kTokUnknown = '?';
constexpr int kDone = 0;
constexpr int kTooLong = 4;
constexpr int kMaxRowDigits = 3;
constexpr int kRowNumberCap = 99999; // more digits add nothing: no row is that high

// A lead byte directly before the terminator counts as one byte, so a walk never steps over the
// end of the text.
int TokenLength(const TokByte* p) { return TokIsLeadByte(*p) && p[1] != 0 ? 2 : 1; }

bool IsDigit(TokByte b) { return b >= '0' && b <= '9'; }

// Writes whole tokens into the 256-byte output, never past 255 bytes.
class TextWriter {
public:
    explicit TextWriter(TokByte* out) : m_out(out) { m_out[0] = 0; }
    bool Put(const TokByte* bytes, int count)
    {
        // Fullness sticks: after one refused token a shorter one is refused too, so the output
        // cannot go on with a gap in it. The limit of 255 leaves the last byte of the buffer for
        // the terminator.
        if (m_full || m_length + count > kFormulaTextLimit) {
            m_full = true;
            return false;
        }
        std::memcpy(m_out + m_length, bytes, static_cast<std::size_t>(count));
        m_length += count;
        m_out[m_length] = 0;
        return true;
    }
    bool PutByte(TokByte b) { return Put(&b, 1); }
    bool PutText(const char* text) { return Put(reinterpret_cast<const TokByte*>(text), static_cast<int>(std::strlen(text))); }
    bool Full() const { return m_full; }

private:
    TokByte* m_out;
    int m_length = 0;
    bool m_full = false;
};

bool OwnCellShowsSyntaxError(CellRef own)
{
    // An own cell outside the sheet has no value to look up, so its text is rewritten in the
    // normal way.
    if (!SheetCellInRange(own.column, own.row))
        return false;
    complex_bcd value{};
    return SheetGetValue(SheetEvalSheetName(), own.column, own.row, &value, 0) == 1 &&
           ValueErrorCode(&value) == kErrSyntax;
}

// The rest of the text token by token; false when it does not fit.
bool CopyRest(const TokByte** p, TextWriter& w)
{
    while (**p != 0) {
        const int length = TokenLength(*p);
        if (!w.Put(*p, length))
            return false;
        *p += length;
    }
    return true;
}

bool PutRow(TextWriter& w, int row)
{
    char digits[8];
    // RowNumberText forces the row into the sheet, so a row that is too high would quietly become
    // the last one. Callers have to deal with such rows before they get here.
    RowNumberText(row, digits);
    return w.PutText(digits);
}

// A reference written back with its dollar signs where they were.
bool PutReference(TextWriter& w, int column, int row, int dollars)
{
    if ((dollars & kDollarColumn) && !w.PutByte(kTokDollar))
        return false;
    // "@" is the character just before "A", so column 1 gives A and column 26 gives Z.
    if (!w.PutByte(static_cast<TokByte>('@' + column)))
        return false;
    if ((dollars & kDollarRow) && !w.PutByte(kTokDollar))
        return false;
    return PutRow(w, row);
}

// Copy and move: the column and the row judged apart, "?" for either part
// that falls outside the sheet.
bool PutMovedReference(TextWriter& w, int column, int row, int dollars)
{
    if ((dollars & kDollarColumn) && !w.PutByte(kTokDollar))
        return false;
    // Copying Z5 one column to the right gives column 27 and the text "?5": the row is still
    // written although the column is lost.
    if (!w.PutByte(column >= 1 && column <= kSheetColumns ? static_cast<TokByte>('@' + column) : kTokUnknown))
        return false;
    if ((dollars & kDollarRow) && !w.PutByte(kTokDollar))
        return false;
    if (row >= 1 && row <= kSheetRows)
        return PutRow(w, row);
    return w.PutByte(kTokUnknown);
}

bool PutUnknownPair(TextWriter& w) { return w.PutByte(kTokUnknown) && w.PutByte(kTokUnknown); }

// The insert and delete rules share their walk: the rule maps one
// reference's column and row (0 for a reference that cannot be written).
template <typename Rule>
int AdjustRefs(const TokByte** readPos, TokByte* out, CellRef own, Rule rule)
{
    TextWriter w(out);
    if (OwnCellShowsSyntaxError(own))
        return CopyRest(readPos, w) ? kDone : kTooLong;
    while (**readPos != 0) {
        if (BreakPressed())
            return kErrBreak;
        CellRef ref{};
        int dollars = 0;
        bool fits = true;
        // ScanCellRef moves the position only when it succeeds, so the other branch copies the
        // token from the same place. Copying whole tokens also keeps the second byte of a two-byte
        // token from being taken for a column letter.
        if (ScanCellRef(readPos, &ref, &dollars)) {
            int column = ref.column, row = ref.row;
            rule(&column, &row);
            // One lost part drops the whole reference, dollar signs included, unlike copy and
            // move, which keep the part that is still valid.
            fits = column == 0 || row == 0 ? PutUnknownPair(w) : PutReference(w, column, row, dollars);
        } else {
            const int length = TokenLength(*readPos);
            fits = w.Put(*readPos, length);
            *readPos += length;
        }
        if (!fits)
            return kTooLong;
    }
    return kDone;
}

// Copy and move share their walk: the rule maps column and row by the
// reference and its dollar flags.
template <typename Rule>
bool RewriteRefs(const TokByte* text, TokByte* out, CellRef own, Rule rule)
{
    TextWriter w(out);
    const TokByte* p = text;
    if (OwnCellShowsSyntaxError(own))
        return CopyRest(&p, w);
    while (*p != 0) {
        CellRef ref{};
        int dollars = 0;
        bool fits = true;
        if (ScanCellRef(&p, &ref, &dollars)) {
            int column = ref.column, row = ref.row;
            // The flags go to the rule because copying respects "$" while moving ignores it. The
            // signs themselves are written back in either case.
            rule(&column, &row, dollars);
            fits = PutMovedReference(w, column, row, dollars);
        } else {
            const int length = TokenLength(p);
            fits = w.Put(p, length);
            p += length;
        }
        if (!fits)
            return false;
    }
    return true;
}

} // namespace
} // namespace formula_references

int AdjustColumnRefs(const TokByte** readPos, TokByte* out, int c, int mode, int n, CellRef own)
{
    return formula_references::AdjustRefs(readPos, out, own, [=](int* column, int*) {
        if (mode == 1) {
            if (*column >= c && *column <= c + n - 1)
                *column = 0;
            else if (*column >= c + n)
                *column -= n;
        } else if (*column >= c) {
            *column += n;
            if (*column > kSheetColumns)
                *column = 0;
        }
    });
}

int AdjustRowRefs(const TokByte** readPos, TokByte* out, int r, int mode, int n, CellRef own)
{
    return formula_references::AdjustRefs(readPos, out, own, [=](int*, int* row) {
        // Same scheme as for columns: deleting 2 rows at row 5 drops rows 5 and 6 and turns row 7
        // into row 5.
        if (mode == 1) {
            if (*row >= r && *row <= r + n - 1)
                *row = 0;
            else if (*row >= r + n)
                *row -= n;
        } else if (*row >= r) {
            *row += n;
            if (*row > kSheetRows)
                *row = 0;
        }
    });
}

bool ShiftFormulaRefs(const TokByte* text, TokByte* out, int dc, int dr, CellRef own)
{
    return formula_references::RewriteRefs(text, out, own, [=](int* column, int* row, int dollars) {
        // With dc 1 and dr 2, A$1 becomes B$1 and $A1 becomes $A3.
        if ((dollars & kDollarColumn) == 0)
            *column += dc;
        if ((dollars & kDollarRow) == 0)
            *row += dr;
    });
}

bool MoveFormulaRefs(const TokByte* text, TokByte* out, CellRange block, int dc, int dr, CellRef own)
{
    // The rule captures a copy of the block, so the corners must be in order before it is built.
    OrderCellRange(&block);
    return formula_references::RewriteRefs(text, out, own, [=](int* column, int* row, int) {
        // Column and row are both tested before either changes. With block A1:B2 and dc 2, $A$1
        // becomes $C$1 while C1 stays.
        if (*column >= block.first.column && *column <= block.last.column && *row >= block.first.row &&
            *row <= block.last.row) {
            *column += dc;
            *row += dr;
        }
    });
}

int ScanCellRef(const TokByte** readPos, CellRef* ref, int* dollars)
{
    using formula_references::IsDigit;
    // Works on a copy of the position, so each early return leaves the caller's position, cell and
    // flags as they were.
    const TokByte* p = *readPos;
    int flags = 0;
    if (*p == formula_references::kTokDollar) {
        flags |= kDollarColumn;
        ++p;
    }
    if (*p < 'A' || *p > 'Z')
        return 0;
    const int column = *p++ - '@';
    if (*p == formula_references::kTokDollar) {
        flags |= kDollarRow;
        ++p;
    }
    // One to three digits, the first not 0: what the evaluator reads as a row.
    if (*p < '1' || *p > '9')
        return 0;
    int row = 0;
    // Stops after three digits even if more follow: A1234 is read as A123, and the 4 stays behind
    // as a token of its own.
    for (int digits = 0; digits < formula_references::kMaxRowDigits && IsDigit(*p); ++digits)
        row = row * 10 + (*p++ - '0');
    ref->column = static_cast<std::int16_t>(column);
    ref->row = static_cast<std::int16_t>(row);
    *dollars = flags;
    *readPos = p;
    return 1;
}

int ReadRowNumber(const TokByte** readPos)
{
    int row = 0;
    while (formula_references::IsDigit(**readPos)) {
        // The cap keeps the number from overflowing on a long run of digits, all of which are
        // still consumed. The largest step is 99999 * 10 + 9, which fits an int.
        row = row * 10 + (**readPos - '0');
        if (row > formula_references::kRowNumberCap)
            row = formula_references::kRowNumberCap;
        ++*readPos;
    }
    return row;
}

int RowNumberText(int row, char* buffer)
{
    // Rows outside the sheet are pulled to its nearest edge, which also keeps the number within
    // the three digits that the local buffer is meant for.
    if (row < 1)
        row = 1;
    if (row > kSheetRows)
        row = kSheetRows;
    char digits[4];
    int count = 0;
    // The digits come out last first, 120 as 0, 2, 1, and are turned round below.
    do {
        digits[count++] = static_cast<char>('0' + row % 10);
        row /= 10;
    } while (row > 0);
    for (int i = 0; i < count; ++i)
        buffer[i] = digits[count - 1 - i];
    buffer[count] = 0;
    return count;
}

void CellNameText(int column, int row, char* buffer)
{
    // A column outside the sheet is shown as A. The buffer needs room for five bytes: the letter,
    // three digits and the terminator.
    buffer[0] = static_cast<char>('@' + (column >= 1 && column <= kSheetColumns ? column : 1));
    RowNumberText(row, buffer + 1);
}
