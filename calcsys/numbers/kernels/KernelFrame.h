// The common frame of the kernel wrappers: calls of the embedded routines
// through their stubs, the error tests on operands and the compute step.
// Private to the kernel sources.
#pragma once

#include <cstdint>
#include <cstring>

#include "calcsys/numbers/kernels/BcdForms.h"
#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/RomEntries.h"
#include "calcsys/numbers/kernels/RomStubs.h"

namespace kernel_frame {

// The fixed-entry steps around every operation (widen, narrow, round, the
// kind and sign tests) call their native routine directly unless the
// interpreter switch is on: the stub road gives the same bytes, but its lookup
// and indirect call cost as much as the steps themselves in an element loop.
// With the switch on they go through the stubs, so an SH image still sees them.
inline void Widen(const BcdUnpacked* w, BcdExtended* x)
{
    if (RomStubsInterpreted()) CallRomRoutine(kRomWiden, w, x);
    else RomWiden(w, x);
}
inline void Narrow(const BcdExtended* x, BcdUnpacked* w)
{
    if (RomStubsInterpreted()) CallRomRoutine(kRomNarrow, x, w);
    else RomNarrow(x, w);
}
inline void Round15(BcdExtended* x)
{
    if (RomStubsInterpreted()) CallRomRoutine(kRomRound15, x);
    else RomRound15(x);
}
inline void Run(std::uint32_t entry, BcdExtended* x) { CallRomRoutine(entry, x); }
// The four operations of the element loops run directly (same rule as above);
// every other two-operand routine goes through its stub.
inline void Run(std::uint32_t entry, BcdExtended* x, BcdExtended* y)
{
    if (!RomStubsInterpreted()) {
        switch (entry) {
        case kRomAdd: RomAdd(x, y); return;
        case kRomAddClean: RomAddClean(x, y); return;
        case kRomSubtract: RomSubtract(x, y); return;
        case kRomSubtractClean: RomSubtractClean(x, y); return;
        case kRomMultiply: RomMultiply(x, y); return;
        case kRomDivide: RomDivide(x, y); return;
        default: break;
        }
    }
    CallRomRoutine(entry, x, y);
}

inline std::uint16_t Kind(const BcdUnpacked* w)
{
    return RomStubsInterpreted() ? CallRomRoutine(kRomKind, w) : RomKind(w);
}
inline std::uint16_t ErrorNumber(const BcdUnpacked* w)
{
    return RomStubsInterpreted() ? CallRomRoutine(kRomErrorNumber, w) : RomErrorNumber(w);
}
inline std::uint16_t SignClass(const BcdUnpacked* w)
{
    return RomStubsInterpreted() ? CallRomRoutine(kRomSignClass, w) : RomSignClass(w);
}
inline std::uint16_t ZeroTest(const BcdUnpacked* w)
{
    return RomStubsInterpreted() ? CallRomRoutine(kRomZeroTest, w) : RomZeroTest(w);
}
inline std::uint16_t Compare(const BcdUnpacked* a, const BcdUnpacked* b)
{
    return RomStubsInterpreted() ? CallRomRoutine(kRomCompare, a, b) : RomCompare(a, b);
}

inline bool IsZero(const BcdUnpacked* w) { return ZeroTest(w) == 1; }
inline bool IsNegative(const BcdUnpacked* w) { return SignClass(w) == 2; }
inline bool IsPositive(const BcdUnpacked* w) { return SignClass(w) == 4; }

// A copy with the sign cleared, for range tests on |a|.
inline BcdUnpacked Magnitude(const BcdUnpacked* w)
{
    BcdUnpacked m = *w;
    CallRomRoutine(kRomAbsWord, RomArg::Pointer(m.b + kUnpackedWordOffset));
    return m;
}

// The first operand an error form: answer its number, change nothing.
inline bool FirstIsError(const BcdUnpacked* a, std::uint16_t& status)
{
    if (Kind(a) != 0xF0) return false;
    status = ErrorNumber(a);
    return true;
}

// The second operand an error form: copy it over the first and answer its number.
inline bool SecondIsError(BcdUnpacked* a, const BcdUnpacked* b, std::uint16_t& status)
{
    if (Kind(b) != 0xF0) return false;
    status = ErrorNumber(b);
    std::memmove(a->b, b->b, sizeof a->b);
    return true;
}

// Widen a, run one routine, round to fifteen digits (when asked), narrow into a.
inline std::uint16_t Compute(BcdUnpacked* a, std::uint32_t entry, bool round = true)
{
    BcdExtended x;
    Widen(a, &x);
    Run(entry, &x);
    if (round) Round15(&x);
    Narrow(&x, a);
    return 0;
}

// Widen a and b, run one two-operand routine, round, narrow into a.
inline std::uint16_t Compute(BcdUnpacked* a, const BcdUnpacked* b, std::uint32_t entry)
{
    BcdExtended x, y;
    Widen(a, &x);
    Widen(b, &y);
    Run(entry, &x, &y);
    Round15(&x);
    Narrow(&x, a);
    return 0;
}

// 1 when the extended form carries a mark (a failed routine) instead of a number.
inline bool IsMarked(const BcdExtended* x) { return (x->b[0] & 0xF0) != 0; }

} // namespace kernel_frame
