// What the list and matrix workers share: a snapshot of an operand taken
// before anything is written, the reuse of an operand's array when the result
// cell is that operand's cell, the region rules, and reading and writing
// element cells of an array in the handle heap.
//
// The result cell doubles as the workers' scratch cell and may be an operand
// cell, so every worker snapshots both operands (reference fields, or a
// number's 24 bytes) first and reads only the snapshots afterwards.
#pragma once

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>
#include <cstring>

// The extra arguments of the element operations.
struct WorkerArgs {
    int m = 1;      // complex mode
    int u = 0;      // angle unit
    int digits = 0; // decimal places of RndFix
};

// Regions of MemoryRegionOf.
enum ArrayRegion : int { kRegionHeap = 0, kRegionMain = 1, kRegionNone = 2 };

// An operand as it was before the worker wrote anything.
struct ArrayOperand {
    bool isArray = false;     // a list or matrix reference
    bool isMatrix = false;
    bool complexHalf = false; // 0xA0 / 0xB0
    int count = 0;            // elements of a list, rows of a matrix
    int columns = 0;          // columns of a matrix (1 for a list)
    McsHandle handle = kNullHandle;
    int region = kRegionNone;
    complex_bcd number{};     // a non-array operand's value

    int Elements() const { return count * columns; }
};

ArrayOperand SnapshotOperand(const complex_bcd* v);

// Element k (from 0) of an operand: the array's real cell, with its imaginary
// cell n + k when readImag and the cell's complex flag is set (else a zero
// imaginary part), or the number itself for a non-array operand.
complex_bcd OperandElement(const ArrayOperand& op, int k, bool readImag);
// The same written into out from the array's cells resolved beforehand
// (ArrayCells of the operand's handle, null for a number), for the element
// loops: writing the element where it is used spares a copy per element.
inline void LoadOperandElement(const ArrayOperand& op, const std::uint8_t* cells, int k, bool readImag,
                               complex_bcd* out)
{
    constexpr int kCellBytes = static_cast<int>(sizeof(oneside_bcd));
    if (!op.isArray) {
        *out = op.number;
        return;
    }
    std::memcpy(out->re.b, cells + k * kCellBytes, kCellBytes);
    // A list or matrix reference written into a received array is no number:
    // it reads as an error value, so that no operation builds arrays on it
    // that nothing would give back.
    if (ValueKind(&out->re) >= 2) {
        std::memset(out, 0, sizeof *out);
        MakeErrorResult(kErrMath, out);
        return;
    }
    if (readImag && op.complexHalf && ValueIsComplex(&out->re) == 1)
        std::memcpy(out->im.b, cells + (op.Elements() + k) * kCellBytes, kCellBytes);
    else
        std::memset(out->im.b, 0, kCellBytes);
}

// Which operand's array becomes the result array: 1 the first (the result
// cell is a's cell), 2 the second, 0 a new array. Only an array in the handle
// heap is taken over; one in main memory is never reused.
int ReuseMode(const complex_bcd* a, const ArrayOperand& A, const complex_bcd* b, const ArrayOperand& B,
              const complex_bcd* r);

// True when an array operand lies in neither main memory nor the heap.
bool OutsideRegions(const ArrayOperand& op);

// The element cells of a heap or main-memory array.
std::uint8_t* ArrayCells(McsHandle handle);

// Stores an element result: its real cell at k, and when imaginaryAt >= 0 its
// imaginary cell there (12 zero bytes when the element is real, so that stored
// results are deterministic).
void StoreElement(std::uint8_t* cells, int k, int imaginaryAt, const complex_bcd& value);

// An array of cells new or resized; kNullHandle on failure (a failed resize
// has freed the block).
McsHandle NewCells(int cells);
McsHandle ResizeCells(McsHandle handle, int cells);

// Frees the handle's heap block (nothing for a null handle).
void FreeCells(McsHandle handle);

// An error value in the whole result; returns the result.
complex_bcd* WorkerFail(unsigned code, complex_bcd* r);
