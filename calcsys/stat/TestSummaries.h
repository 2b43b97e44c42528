// What the tests and intervals share: the list summary, the sum of
// cross deviations of the regression test, the storing of results and the
// distribution calls with the records they take.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// n, mean and sample deviation of a test list, with an optional frequency
// list (0 for none). Returns 0 or an error number; on 0 the three outputs are
// written (n = 1 returns 3, the error of its sample deviation, with them
// written too). The handle-heap buffers are freed on every way out.
int TestListSummary(oneside_bcd* outN, int list, int freqList, oneside_bcd* outMean, oneside_bcd* outSx);

// S = the sum of f(i)·(x(i) - a)·(y(i) - b). S is written whenever the sum ran
// to its end, also when it became an error value, whose number is returned.
int SumCrossDeviations(int xList, int yList, int freqList, oneside_bcd a, oneside_bcd b, oneside_bcd* outS);

// A result written into its record field and noise-cleaned there; the caller
// keeps computing with the value it had.
void StoreTestResult(oneside_bcd* field, const oneside_bcd& value);

// The distribution calls of the tests; each returns 0 or the call's error
// number and writes its value on 0.
// The positive z with probability `level` between -z and z.
int TestCriticalZ(const oneside_bcd& level, oneside_bcd* out);
// The positive t with probability `level` between -t and t.
int TestCriticalT(const oneside_bcd& level, const oneside_bcd& df, oneside_bcd* out);
int TestNormalCd(const oneside_bcd& lower, const oneside_bcd& upper, oneside_bcd* out);
int TestStudentTCd(const oneside_bcd& lower, const oneside_bcd& upper, const oneside_bcd& df, oneside_bcd* out);
int TestChiSquareCd(const oneside_bcd& lower, const oneside_bcd& upper, const oneside_bcd& df, oneside_bcd* out);
int TestFDistCd(const oneside_bcd& lower, const oneside_bcd& upper, const oneside_bcd& df1, const oneside_bcd& df2,
                oneside_bcd* out);
