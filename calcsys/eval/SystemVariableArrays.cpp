// The list and matrix system variables: the matrices of the equation, table
// and recursion applications, and the modes of the last one-variable
// statistics as a list. Each operand is a copy in a handle-heap block that the
// evaluator frees when it consumes the value.
#include "calcsys/eval/SystemVariableOperands.h"

#include <cstring>

#include "calcsys/eval/EvalErrors.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/stat/StatListResult.h"

namespace {

constexpr int kCell = static_cast<int>(sizeof(oneside_bcd));

// A system matrix: its token, its internal matrix number, and whether rows
// holding an error value (table rows whose function was undefined) are left out.
struct SystemMatrix {
    unsigned token;
    int number;
    bool dropErrorRows;
};

constexpr SystemMatrix kSystemMatrices[] = {
    {0x7F60, 32, false}, // Sim Coef
    {0x7F61, 30, false}, // Ply Coef
    {0x7F62, 33, false}, // Sim Result
    {0x7F63, 31, false}, // Ply Result
    {0x7F90, 35, true},  // F Result: the function table
    {0x7F94, 36, true},  // R Result: the recursion table
};

const SystemMatrix* FindSystemMatrix(const TokenCell* token)
{
    const unsigned code = TokenCellCode(token);
    for (const SystemMatrix& m : kSystemMatrices)
        if (m.token == code) return &m;
    return nullptr;
}

// Cell k of an array (imaginary cells after all real ones).
const std::uint8_t* CellAt(const std::uint8_t* cells, int k) { return cells + k * kCell; }

bool RowHoldsError(const std::uint8_t* cells, const ArrayOperand& m, int row)
{
    const int halves = m.complexHalf ? 2 : 1;
    for (int half = 0; half < halves; ++half)
        for (int c = 0; c < m.columns; ++c) {
            oneside_bcd cell{};
            std::memcpy(cell.b, CellAt(cells, half * m.Elements() + row * m.columns + c), kCell);
            if (ValueErrorCode(&cell) != 0) return true;
        }
    return false;
}

// Copies the stored matrix's rows (those without error values only, when
// asked) into a new temporary matrix that the result references.
int CopyMatrixRows(complex_bcd* result, const ArrayOperand& m, bool dropErrorRows)
{
    const std::uint8_t* from = ArrayCells(m.handle);
    if (from == nullptr) return EvalErrMemory(result);
    int kept = 0;
    for (int r = 0; r < m.count; ++r)
        if (!dropErrorRows || !RowHoldsError(from, m, r)) ++kept;
    if (kept == 0) return EvalErrDimension(result);
    const int halves = m.complexHalf ? 2 : 1;
    const McsHandle handle = NewCells(kept * m.columns * halves);
    if (handle == kNullHandle) return EvalErrMemory(result);
    std::uint8_t* to = ArrayCells(handle);
    int out = 0;
    for (int r = 0; r < m.count; ++r) {
        if (dropErrorRows && RowHoldsError(from, m, r)) continue;
        for (int half = 0; half < halves; ++half)
            std::memcpy(to + (half * kept * m.columns + out * m.columns) * kCell,
                        CellAt(from, half * m.Elements() + r * m.columns), m.columns * kCell);
        ++out;
    }
    MakeMatrixRef(result, handle, kept, m.columns, m.complexHalf ? 0 : 1);
    return 1;
}

} // namespace

int SystemMatrixOperand(complex_bcd* result, const TokenCell* token)
{
    const SystemMatrix* matrix = FindSystemMatrix(token);
    if (matrix == nullptr) return EvalErrSystem(result);
    complex_bcd stored{};
    if (MatrixRefByNumber(matrix->number, &stored) == 0) return EvalErrMemory(result);
    return CopyMatrixRows(result, SnapshotOperand(&stored), matrix->dropErrorRows);
}

int ModeListOperand(complex_bcd* result)
{
    const int count = StatListResultLength();
    if (count <= 0) return EvalErrMemory(result);
    const McsHandle handle = NewCells(count);
    if (handle == kNullHandle) return EvalErrMemory(result);
    for (int i = 0; i < count; ++i) {
        oneside_bcd value{};
        if (GetStatListResultItem(i + 1, &value) != 0) {
            FreeCells(handle);
            return EvalErrSystem(result);
        }
        std::memcpy(ArrayCells(handle) + i * kCell, value.b, kCell);
    }
    MakeListRef(result, handle, count, 1);
    return 1;
}
