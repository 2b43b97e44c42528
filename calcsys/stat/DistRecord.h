// The records the distribution operations work on, one per layout. The caller
// owns the record, fills its inputs, calls the operation and reads the result
// cells; cells an operation does not write keep what the caller put there.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

#pragma pack(push, 1)

// Normal distribution: c0 x, c1 lower, c2 upper, c3 area, c4 σ, c5 μ; results
// c6 density, c7 probability, c8 single or upper inverse, c9 lower inverse,
// c10 and c11 the standardised bounds.
struct NormalDistRecord {
    std::int32_t angleUnit; // not read
    std::int32_t tail;      // -1 Left, 0 Central, any other value Right
    oneside_bcd c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11;
};

// Student t, chi-square and F, and the inverse t (see each operation for its cells).
struct TDistRecord {
    std::int32_t angleUnit; // not read
    oneside_bcd c0, c1, c2, c3, c4, c5, c6, c7, c8;
};

// Binomial (c0 n, c1 p, c2 x, c3 result), Poisson (c0 λ, c1 x, c2 result) and
// geometric (c0 p, c1 x, c2 result).
struct DiscreteDistRecord {
    std::int32_t angleUnit; // not read
    std::int32_t xList;     // test list number of the x list (list mode)
    oneside_bcd c0, c1, c2, c3;
};

#pragma pack(pop)

static_assert(sizeof(NormalDistRecord) == 152, "normal record is two words and twelve cells");
static_assert(sizeof(TDistRecord) == 112, "t record is one word and nine cells");
static_assert(sizeof(DiscreteDistRecord) == 56, "discrete record is two words and four cells");
