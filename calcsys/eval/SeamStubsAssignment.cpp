// Temporary link stubs for assignment, operand parsing and string assignment
// while they are built on their own branch; the branch that builds them
// deletes this file.
#include "calcsys/eval/Assignment.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/OperandParsing.h"
#include "calcsys/eval/StringAssignment.h"

// Satisfies the linker with bodies that do no parsing and no storing. A function that receives a
// writable value cell passes it to EvalErrSystem and returns that answer, so the error reaches the
// caller by the usual route. The others have no such cell and return a fixed result or do nothing.
// No body reads a token, moves the read position or writes through its other pointer arguments,
// and none of them shares state.
int AssignCommand(const TokByte**, TokenCell*, complex_bcd* value, ProgramRunState*, std::uint32_t*)
{
    return EvalErrSystem(value);
}
int StoreAnswer(complex_bcd* value, std::uint32_t*) { return EvalErrSystem(value); }
int StoreMatrixAnswer(complex_bcd* value, std::uint32_t*) { return EvalErrSystem(value); }
int RecurRangeAssign(unsigned, complex_bcd* value) { return EvalErrSystem(value); }
void InvalidateGraphScreen(int) {}
int RndCommand(const TokByte**, TokenCell*, complex_bcd* value, ProgramRunState*) { return EvalErrSystem(value); }
int EvalRealExpression(const TokByte**, TokenCell*, complex_bcd* value, int) { return EvalErrSystem(value); }
// The int pointer is left unwritten, so a caller's number keeps the value it was initialised with;
// callers have to test the result before using it.
int EvalIntArgument(const TokByte**, TokenCell*, complex_bcd* value, int*, int) { return EvalErrSystem(value); }
// The value is const here, so no error can be left in it; the plain 0 is the whole answer and the
// 16-bit output stays unwritten.
int ValueToSmallInt(const complex_bcd*, std::uint16_t*, int) { return 0; }
int ToRealOperand(complex_bcd* value, int) { return EvalErrSystem(value); }
int CheckVariableToken(const TokenCell*, complex_bcd* value, int) { return EvalErrSystem(value); }
int ExpectComma(const TokenCell*, complex_bcd* value, int) { return EvalErrSystem(value); }
int ExpectBracket(const TokByte**, TokenCell*, complex_bcd* value, int) { return EvalErrSystem(value); }
int ParseSmallNumber(const TokByte**, TokenCell*, complex_bcd* value, int*, int) { return EvalErrSystem(value); }
int ParseFunctionNumber(const TokByte**, TokenCell*, complex_bcd* value, int*) { return EvalErrSystem(value); }
int ParseListNumber(const TokByte**, TokenCell*, complex_bcd* value, int*) { return EvalErrSystem(value); }
int ParseListNumberLoose(const TokByte**, TokenCell*, complex_bcd* value, int*) { return EvalErrSystem(value); }
int ParseLetterOrAns(const TokByte**, TokenCell*, complex_bcd* value) { return EvalErrSystem(value); }
int VWinGetOrInit(complex_bcd* value, ViewWindow*) { return EvalErrSystem(value); }
int LoadDynaCond(complex_bcd* value, DynaCond*) { return EvalErrSystem(value); }
int StringAssignCommand(const TokByte**, TokenCell*, complex_bcd* value, ProgramRunState*, const TokByte*)
{
    return EvalErrSystem(value);
}
bool IsStringTarget(const TokenCell*) { return false; }
// Without a value cell the failure travels as a bare number, the same 23 for the three formula
// stores.
int StoreRecurFormula(int, const TokByte*) { return 23; }
int StoreGraphFuncText(int, const TokByte*, unsigned) { return 23; }
int StoreParametricHalf(int, int, const TokByte*) { return 23; }
