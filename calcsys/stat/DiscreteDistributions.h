// Binomial, Poisson and geometric probabilities (pd, P(X = x)) and cumulative
// probabilities (cd, P(X <= x)) on a DiscreteDistRecord. Mode 1 runs the
// operation for every element of the x list (test list number in xList) and
// fills the answer list (test list 0) with the results; any other mode takes
// the one x of its cell. Each returns 0 or a calculator error number.
#pragma once

#include "calcsys/stat/DistRecord.h"

#include <cstdint>

int BinomialPd(std::int32_t mode, DiscreteDistRecord* r);
int BinomialCd(std::int32_t mode, DiscreteDistRecord* r);
int PoissonPd(std::int32_t mode, DiscreteDistRecord* r);
int PoissonCd(std::int32_t mode, DiscreteDistRecord* r);
int GeometricPd(std::int32_t mode, DiscreteDistRecord* r);
int GeometricCd(std::int32_t mode, DiscreteDistRecord* r);
