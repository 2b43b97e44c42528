// The result list of the regression models and the least-squares fits: the
// linear fit with its correlation coefficient and the polynomial fits of
// orders 1 to 4 through their normal equations.
//
// RegressionResultList: a temporary list of 12-byte reals whose element array
// is a handle-heap block owned by the result cell (a list reference made by
// MakeListRef); it exists only after success. Kinds 9, 14, 15 and 16 hold a,
// b, 0, 0, 0, r, r²; kinds 11-13 the coefficients from the highest power
// down, zeros after them; kind 10 (Med-Med) a, b and its three summary
// points. On failure the result cell holds an error value and nothing stays
// allocated: every routine returns 1 on success and 0 on failure.
//
// The lists are list reference cells (stored lists or temporary ones); a
// null frequency list means frequency 1.
#pragma once

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// The 7-element linear result in decimal form, not noise-cleaned. Sums are
// formed on the data shifted by their smallest values and turned into exact
// fractions where their digits allow, so data of few digits fit exactly.
int LinearFit(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, complex_bcd* result);

// Orders 1 (kind 9) to 4 (kind 13).
int PolynomialRegression(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, int order,
                         complex_bcd* result);

// Both outputs start at element 1; a later element replaces the largest only
// when strictly greater and the smallest only when strictly smaller. 1, or 0
// when the list is complex (nothing written), when an element compares as an
// error (that element in both outputs) or when Break is pressed (error 1 in
// both).
int ListLowHigh(const complex_bcd* list, oneside_bcd* low, oneside_bcd* high);

// x to the power k for k = 1 to 8 through fixed multiplication chains (their
// rounding is part of the result); out may be x. Another k leaves x in out
// and gives 0, else 1.
int RealIntPower(const oneside_bcd* x, int k, oneside_bcd* out);

// ---- shared by the fits of this folder
// The element cells of a list reference (real cells first).
oneside_bcd* RegressionListCells(const complex_bcd* list);
int RegressionListCount(const complex_bcd* list);
// A new n-element list of zeros in the handle heap made the result; 0 when
// the heap is full (the result cell is not touched then).
int MakeRegressionList(int n, complex_bcd* result);
// After the final noise cleaning of a result list: when the result is an error
// value, or an element is one, the list is freed and Ma ERROR (3) takes its
// place (an error result keeps its own error); 1 when no element is an error.
int RejectErrorElements(complex_bcd* result);
// The error value of code made the result, its imaginary part zero; 0, as
// every fit gives on failure.
int RegressionFail(int code, complex_bcd* result);
// The n × n system m·out = v (m by rows) solved as the calculator's linear
// equations: 0, or the error code of the first failure (an element of out
// that is an error value counts as one).
int SolveFitSystem(int n, const oneside_bcd* m, const oneside_bcd* v, oneside_bcd* out);

// Handle-heap blocks of cells freed together on every way out of a fit.
template <int N>
struct RegressionBlocks {
    McsHandle h[N] = {};
    RegressionBlocks() = default;
    RegressionBlocks(const RegressionBlocks&) = delete;
    RegressionBlocks& operator=(const RegressionBlocks&) = delete;
    ~RegressionBlocks()
    {
        for (McsHandle& handle : h) HandleHeapFree(handle);
    }
    // The first count blocks, of the given number of cells each; false when
    // the heap is full.
    bool Make(int count, std::uint32_t cells)
    {
        for (int i = 0; i < count; ++i) {
            h[i] = HandleHeapAlloc(cells * static_cast<std::uint32_t>(sizeof(oneside_bcd)));
            if (h[i] == kNullHandle) return false;
        }
        return true;
    }
    oneside_bcd* Cells(int k) const { return reinterpret_cast<oneside_bcd*>(HandleHeapBlock(h[k])); }
};
