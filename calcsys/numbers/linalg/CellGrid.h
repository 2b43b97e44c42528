// What the sorts, the decomposition, the linear systems and the roots share:
// an array of element cells in the handle heap or main memory seen through
// its handle (resolved on every access, so that a block that moved on an
// allocation is found again), with the value-layer arithmetic they use.
#pragma once

#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

struct CellGrid {
    McsHandle handle = kNullHandle;
    int side = 0;     // columns of a matrix row (the row length)
    int elements = 0; // real cells before the imaginary block
    bool wide = false;

    // Element k: its real cell, with its imaginary cell when the array has an
    // imaginary block and the cell carries the complex flag.
    complex_bcd Get(int k) const
    {
        complex_bcd v{};
        const std::uint8_t* cells = ArrayCells(handle);
        std::memcpy(v.re.b, cells + k * kBytes, kBytes);
        if (wide && ValueIsComplex(&v.re) == 1)
            std::memcpy(v.im.b, cells + (elements + k) * kBytes, kBytes);
        else
            std::memset(v.im.b, 0, kBytes);
        return v;
    }
    void Put(int k, const complex_bcd& v) const { StoreElement(ArrayCells(handle), k, wide ? elements + k : -1, v); }
    complex_bcd At(int r, int c) const { return Get(r * side + c); }
    void PutAt(int r, int c, const complex_bcd& v) const { Put(r * side + c, v); }
    oneside_bcd* Cell(int k) const { return reinterpret_cast<oneside_bcd*>(ArrayCells(handle)) + k; }

    static constexpr int kBytes = static_cast<int>(sizeof(oneside_bcd));
};

// The grid of a list or matrix reference (rows x columns, or count x 1).
CellGrid GridOf(const complex_bcd* ref);

// ---- the value layer on whole values (complex mode on: the elements may be complex)
complex_bcd VAdd(const complex_bcd& a, const complex_bcd& b);
complex_bcd VSub(const complex_bcd& a, const complex_bcd& b);
complex_bcd VMul(const complex_bcd& a, const complex_bcd& b);
complex_bcd VDiv(const complex_bcd& a, const complex_bcd& b); // exact division
complex_bcd VAbs(const complex_bcd& a);
complex_bcd VNeg(const complex_bcd& a);
complex_bcd VClean(const complex_bcd& a);
complex_bcd VReal(const oneside_bcd& re); // a real value, imaginary part 0
complex_bcd VInt(int n);

// Frees the handles' heap arrays (null handles skipped).
inline void FreeArrays(std::initializer_list<McsHandle> handles)
{
    for (McsHandle h : handles) FreeCells(h);
}

// The error code in the whole result (imaginary part cleared); returns 0.
int FailValue(unsigned code, complex_bcd* result);
