// Student t, chi-square and F distributions on a TDistRecord, and the three t
// kernels. The operations return 0 or a calculator error number (3 refused
// arguments, 1 Break, or the number of an error value met on the way); the
// leading mode word is not read. Cells:
//   t:   c0 x, c1 lower, c2 upper, c4 df; c5 density, c6 probability, c7 and c8 copies of the bounds
//   χ²:  c0 x, c1 lower, c2 upper, c3 df; c4 density, c5 probability
//   F:   c0 x, c1 lower, c2 upper, c3 n, c4 d; c5 density, c6 probability
//   InvStudentT: c3 confidence level, c4 df; c7 -t, c8 t
#pragma once

#include "calcsys/stat/DistRecord.h"

#include <cstdint>

// P(T > |t|) for Student's t with df degrees of freedom.
oneside_bcd* StudentTTail(const oneside_bcd* t, const oneside_bcd* df, oneside_bcd* out);
// P(T > |t|) by the incomplete beta function for any df below 2E6: the tail
// itself, with no difference from 1 formed, so a small tail keeps its digits.
oneside_bcd* StudentTTailByBeta(const oneside_bcd* t, const oneside_bcd* df, oneside_bcd* out);
// -(n/2)·ln(1 + t²/n) - ln √(n + t²): the log t density plus LogBetaHalf (n/2).
oneside_bcd* LogTDensityCore(const oneside_bcd* t, const oneside_bcd* n, oneside_bcd* out);
// The t >= 0 with StudentTTail (t, df) = q, 0 <= q <= 0.5; p = 1 - 2q.
oneside_bcd* InvStudentTTail(const oneside_bcd* q, const oneside_bcd* p, const oneside_bcd* df, oneside_bcd* out);

int StudentTPd(std::int32_t mode, TDistRecord* r);
int StudentTCd(std::int32_t mode, TDistRecord* r);
int ChiSquarePd(std::int32_t mode, TDistRecord* r);
int ChiSquareCd(std::int32_t mode, TDistRecord* r);
int FDistPd(std::int32_t mode, TDistRecord* r);
int FDistCd(std::int32_t mode, TDistRecord* r);
int InvStudentT(std::int32_t mode, TDistRecord* r);
