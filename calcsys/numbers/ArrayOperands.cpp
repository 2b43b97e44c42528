/*
 * Moves elements between list or matrix arrays and complex pairs, and manages the arrays that hold
 * results. A worker snapshots its operands, finds out whether one of their arrays can take the
 * result, then loads and stores elements by index. Real cells come first and imaginary cells after
 * them, so a complex array takes twice its element count in cells.
 */
#include "calcsys/numbers/ArrayOperands.h"

#include <cstring>

namespace {

constexpr int kCell = static_cast<int>(sizeof(oneside_bcd));
constexpr std::uint8_t kImaginaryHalf = 0x80;

// The bytes of a block of cells, or none for a count no block holds (a
// reference's count and columns may come from any bytes).
bool CellBytes(int cells, std::uint32_t* bytes)
{
    // The limit is divided rather than the count multiplied, so the product below cannot overflow;
    // 5 cells of 12 bytes pass as 60.
    if (cells < 0 || static_cast<std::uint32_t>(cells) > kHandleHeapMaxBlock / kCell) return false;
    *bytes = static_cast<std::uint32_t>(cells) * kCell;
    return true;
}

} // namespace

ArrayOperand SnapshotOperand(const complex_bcd* v)
{
    ArrayOperand op;
    const int kind = ValueKind(v);
    if (kind != 2 && kind != 3) {
        op.number = *v;
        // A real number's second cell may hold leftover bytes, and later reads take both halves.
        if (ValueIsComplex(v) != 1) RealZero(&op.number.im);
        return op;
    }
    op.isArray = true;
    op.isMatrix = kind == 3;
    op.complexHalf = (v->re.b[0] & kImaginaryHalf) != 0;
    op.count = RefCellCount(&v->re);
    op.columns = op.isMatrix ? RefCellColumns(&v->re) : 1;
    op.handle = RefCellHandle(&v->re);
    op.region = MemoryRegionOf(op.handle);
    return op;
}

std::uint8_t* ArrayCells(McsHandle handle) { return HandleHeapBlock(handle); }

complex_bcd OperandElement(const ArrayOperand& op, int k, bool readImag)
{
    complex_bcd e{};
    LoadOperandElement(op, op.isArray ? ArrayCells(op.handle) : nullptr, k, readImag, &e);
    return e;
}

int ReuseMode(const complex_bcd* a, const ArrayOperand& A, const complex_bcd* b, const ArrayOperand& B,
              const complex_bcd* r)
{
    // The first operand is tested first, so it wins when both operands share the result cell.
    if (r == a && A.isArray && A.region == kRegionHeap) return 1;
    if (b != nullptr && r == b && B.isArray && B.region == kRegionHeap) return 2;
    return 0;
}

bool OutsideRegions(const ArrayOperand& op) { return op.isArray && op.region == kRegionNone; }

void StoreElement(std::uint8_t* cells, int k, int imaginaryAt, const complex_bcd& value)
{
    std::memcpy(cells + k * kCell, value.re.b, kCell);
    if (imaginaryAt < 0) return;
    if (ValueIsComplex(&value.re) == 1)
        std::memcpy(cells + imaginaryAt * kCell, value.im.b, kCell);
    else
        std::memset(cells + imaginaryAt * kCell, 0, kCell);
}

McsHandle NewCells(int cells)
{
    std::uint32_t bytes = 0;
    return CellBytes(cells, &bytes) ? HandleHeapAlloc(bytes) : kNullHandle;
}

McsHandle ResizeCells(McsHandle handle, int cells)
{
    std::uint32_t bytes = 0;
    if (CellBytes(cells, &bytes)) return HandleHeapRealloc(handle, bytes);
    // Both failure paths leave the old block freed, so the caller must drop its handle whenever
    // null comes back.
    HandleHeapFree(handle); // as a resize beyond a block's size does
    return kNullHandle;
}

void FreeCells(McsHandle handle)
{
    if (handle != kNullHandle) HandleHeapFree(handle);
}

complex_bcd* WorkerFail(unsigned code, complex_bcd* r)
{
    return MakeErrorResult(code, r);
}
