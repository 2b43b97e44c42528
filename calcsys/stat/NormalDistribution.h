// The normal distribution: density, probability between two bounds and the
// inverse, on a NormalDistRecord. Each returns 0 or a calculator error number
// (3 for a refused argument, else the number of an error value met on the
// way); the leading mode word is not read. Stored results are noise-cleaned.
#pragma once

#include "calcsys/stat/DistRecord.h"

#include <cstdint>

// Density at c0 into c6.
int NormalPd(std::int32_t mode, NormalDistRecord* r);
// Probability between c1 and c2 into c7, the standardised bounds into c10 and c11.
int NormalCd(std::int32_t mode, NormalDistRecord* r);
// The x for the area c3 and the tail into c8 (Central: upper into c8, lower into c9).
int InvNormal(std::int32_t mode, NormalDistRecord* r);
// As InvNormal; with flag 1 and a one-sided tail the erf argument is *override
// in place of 2·area - 1 (the Z intervals pass their confidence level so).
int InvNormalCore(std::int32_t mode, NormalDistRecord* r, const oneside_bcd* override, std::int32_t flag);
