/*
 * Forwards to ValueReleaseTemp, giving the evaluator's temporaries one release point.
 */
#include "calcsys/eval/EvaluatorValues.h"

void FreeTempValue(const oneside_bcd* cell) { ValueReleaseTemp(cell); }
