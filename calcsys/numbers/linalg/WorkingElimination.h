// The decomposition's and the substitution's inner loops for real matrices on
// the working form: each element of the working matrix is read once, the
// steps run on working values (every product, difference and quotient
// rounded to fifteen digits as the value layer rounds it, so chaining them
// gives the bytes of the cell steps), and each result is written once.
//
// A matrix the form does not take (complex, fractions, errors, cells whose
// bytes the form would not write back as they are) is left to the cell loops
// whole. A step whose result the form does not take (an exact fraction from
// a quotient of two integers, an overflow) hands the rest of the work back to
// the cell loops at the start of the phase it belongs to: everything finished
// before that phase is written to the cells first, so the cell loops go on
// from exactly the state they would have reached themselves.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/WorkingReal.h"

#include <cstdint>
#include <vector>

// Where the cell loops of the decomposition take over: column k (from 0). For
// k = 0 the whole decomposition (from the division of row 0); for 1 <= k <=
// n - 2 the reduction of column k (then its pivot search and the Break check)
// or, with rowPhase, only the reduction and division of row k; for k = n - 1
// the last diagonal element.
struct EliminationStep {
    int k = 0;
    bool rowPhase = false;
};

// EliminateRows on the working form, after the pivot search of column 0: 1,
// 2 or 0 as EliminateRows returns them, or -1 when the cell loops are to
// finish from `resume` (the working matrix, the row record and the exchange
// count then stand as those loops leave them before that step).
int WorkingEliminateRows(complex_bcd* work, complex_bcd* record, std::uint32_t* exchanges, EliminationStep* resume);

// A decomposed real working matrix read once for any number of substitutions.
struct WorkingMatrix {
    int side = 0;
    std::vector<WorkingReal> values; // row by row

    const WorkingReal& At(int r, int c) const { return values[std::size_t(r) * side + c]; }
};

// False (out unusable) for a matrix the form does not take, or while the
// form is not in use.
bool ReadWorkingMatrix(const complex_bcd* work, WorkingMatrix& out);

// SubstituteDecomposed through a matrix read by ReadWorkingMatrix: 1, or 0
// with the failure as SubstituteDecomposed gives them; -1, with nothing
// written, when a right-hand side or a step leaves the form (the caller then
// runs the cell loops).
int WorkingSubstitute(const WorkingMatrix& lu, const complex_bcd* p, const complex_bcd* y, const complex_bcd* x,
                      complex_bcd* failure);
