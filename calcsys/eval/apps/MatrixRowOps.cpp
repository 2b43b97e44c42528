// The matrix row operations: the program entry points, the row checks and
// the two passes over the row.
#include "calcsys/eval/apps/MatrixRowOps.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/NumberDisplay.h"

#include <vector>

namespace matrix_row_ops {

constexpr int kMatrixLetters = 26;

int MatrixOfLetter(int letter)
{
    return letter >= 'A' && letter < 'A' + kMatrixLetters ? letter - 'A' + 1 : 0;
}

bool RowInside(int row, int rows)
{
    return row >= 1 && row <= rows;
}

// The two rows the operation reads, each read once with the item found once
// per row: both passes compute from these copies (the first pass stores
// nothing, and the second writes only the target row).
struct RowCopies {
    std::vector<complex_bcd> m;
    std::vector<complex_bcd> n;
};

bool ReadRows(const MatGridView* view, int code, int m, int n, RowCopies* rows)
{
    const auto columns = static_cast<std::size_t>(view->columns);
    rows->m.resize(columns);
    rows->n.resize(code == kRowOpScale ? 0 : columns);
    if (MatGetRow(view->matrix, m, rows->m.data(), view->columns) != 0)
        return false;
    return code == kRowOpScale || MatGetRow(view->matrix, n, rows->n.data(), view->columns) == 0;
}

// The new element of column j (not stored): 0, or the element's error number.
unsigned NewElement(const RowCopies& rows, int code, const complex_bcd* k, int mode, int j, complex_bcd* out)
{
    const complex_bcd* a = &rows.m[static_cast<std::size_t>(j - 1)];
    switch (code) {
    case kRowOpScale: ValueMultiply(k, a, out, mode); break;
    case kRowOpScaleAdd: {
        complex_bcd product{};
        ValueMultiply(k, a, &product, mode);
        ValueAdd(&product, &rows.n[static_cast<std::size_t>(j - 1)], out, mode);
        break;
    }
    default: ValueAdd(a, &rows.n[static_cast<std::size_t>(j - 1)], out, mode); break;
    }
    return ValueErrorCode(out);
}

int SwapRows(const MatGridView* view, int m, int n)
{
    for (int j = 1; j <= view->columns; ++j) {
        complex_bcd a = {};
        complex_bcd b = {};
        if (MatGetElement(view->matrix, m, j, &a) != 0 || MatGetElement(view->matrix, n, j, &b) != 0)
            return kErrMemory;
        if (MatSetElement(view->matrix, m, j, &b) != 0 || MatSetElement(view->matrix, n, j, &a) != 0)
            return kErrMemory;
    }
    return 0;
}

int ArithmeticRows(const MatGridView* view, int code, const complex_bcd* k, int m, int n)
{
    RowCopies rows;
    if (!ReadRows(view, code, m, n, &rows))
        return kErrMemory;
    // First pass: every new element, nothing stored, the first error returned.
    // The arithmetic is a pure function of its operands, so the second pass
    // takes these results instead of computing them again.
    const int mode = SetupGet(SETUP_COMPLEX_MODE);
    std::vector<complex_bcd> computed(static_cast<std::size_t>(view->columns));
    for (int j = 1; j <= view->columns; ++j)
        if (const unsigned error = NewElement(rows, code, k, mode, j, &computed[static_cast<std::size_t>(j - 1)]);
            error != 0)
            return static_cast<int>(error);
    // Second pass: the noise-cleaned elements stored into the target row.
    std::vector<complex_bcd> clean(computed.size());
    for (std::size_t j = 0; j < computed.size(); ++j)
        ValueCleanNoise(&computed[j], &clean[j]);
    const int target = code == kRowOpScale ? m : n;
    return MatSetRow(view->matrix, target, clean.data(), view->columns) != 0 ? static_cast<int>(kErrMemory) : 0;
}

} // namespace matrix_row_ops

int MatRowApply(const MatGridView* view, int code, const complex_bcd* k, int m, int n)
{
    ShowBusy();
    const int result = code == kRowOpSwap ? matrix_row_ops::SwapRows(view, m, n)
                                          : matrix_row_ops::ArithmeticRows(view, code, k, m, n);
    KeyQueueFlush();
    return result;
}

int MatRowOperation(int code, int letter, const complex_bcd* k, int m, int n)
{
    MatGridView view = {};
    view.matrix = matrix_row_ops::MatrixOfLetter(letter);
    if (MatGetSize(view.matrix, &view.rows, &view.columns) != 0)
        return kErrMemory;
    if (!matrix_row_ops::RowInside(m, view.rows) || (code != kRowOpScale && !matrix_row_ops::RowInside(n, view.rows)))
        return kErrDimension;
    return MatRowApply(&view, code, k, m, n);
}

int MatRowScale(int letter, const complex_bcd* k, int m)
{
    return MatRowOperation(kRowOpScale, letter, k, m, 0);
}

int MatRowScaleAdd(int letter, const complex_bcd* k, int m, int n)
{
    return MatRowOperation(kRowOpScaleAdd, letter, k, m, n);
}

int MatRowAdd(int letter, int second, int first)
{
    const complex_bcd unused = {};
    return MatRowOperation(kRowOpAdd, letter, &unused, first, second);
}

int MatRowSwap(int letter, int second, int first)
{
    const complex_bcd unused = {};
    return MatRowOperation(kRowOpSwap, letter, &unused, first, second);
}
