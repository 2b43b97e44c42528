// Interim bodies while the system-variable handlers are being written: each
// answers System ERROR.
#include "calcsys/eval/SystemVariableOperands.h"

#include "calcsys/eval/EvalErrors.h"

int ViewWindowVar(complex_bcd* result, const TokenCell*) { return EvalErrSystem(result); }
int RightViewWindowVar(complex_bcd* result, const TokenCell*) { return EvalErrSystem(result); }
int ZoomFactorVar(complex_bcd* result, const TokenCell*) { return EvalErrSystem(result); }
int DynaRangeVar(complex_bcd* result, const TokenCell*) { return EvalErrSystem(result); }
int TableRangeVar(complex_bcd* result, const TokenCell*) { return EvalErrSystem(result); }
int SystemMatrixOperand(complex_bcd* result, const TokenCell*) { return EvalErrSystem(result); }
int FinanceVar(complex_bcd* result, const TokenCell*) { return EvalErrSystem(result); }
int RecursionVar(complex_bcd* result, const TokenCell*, std::uint32_t) { return EvalErrSystem(result); }
int GetkeyOperand(complex_bcd* result) { return EvalErrSystem(result); }
int ModeListOperand(complex_bcd* result) { return EvalErrSystem(result); }
