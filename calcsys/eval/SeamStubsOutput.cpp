// Temporary link stubs for program output while it is built on its own
// branch; the branch that builds it deletes this file.
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/ProgramOutput.h"

// Replaces program output with bodies that draw nothing and wait for nothing. Drawing calls return
// at once and leave the run state as it was. Statements that own a value cell report through
// EvalErrSystem and return its answer, and the two functions without one return constants.
void RedrawRunRows(ProgramRunState*) {}
void ClearRunScreen(ProgramRunState*, int) {}
void OpenRunRow(ProgramRunState*, int) {}
void PrintRunText(ProgramRunState*, const TokByte*, int, int) {}
void PrintValueRows(ProgramRunState*, const char*, int*) {}
void ShowDispMark(ProgramRunState*) {}
void ClearDispMark(ProgramRunState*) {}
int DisplayPause(ProgramRunState*, complex_bcd* value, int*, ProgramLevel*) { return EvalErrSystem(value); }
int ShowRunResultScreen(TokenCell*, complex_bcd* value, ProgramRunState*) { return EvalErrSystem(value); }
int ShowCaptureScreen(int, int*) { return 4; }
int StringStatement(const TokByte**, TokenCell*, complex_bcd* value, ProgramRunState*, std::uint32_t*)
{
    return EvalErrSystem(value);
}
int InputCommand(const TokByte**, TokenCell*, complex_bcd* value, ProgramRunState*, std::uint32_t*, const TokByte*)
{
    return EvalErrSystem(value);
}
// These statements take the same four arguments, so the macro keeps their bodies alike;
// StringStatement and InputCommand have longer lists and are written out.
#define KES_STUB_STATEMENT(name)                                                                               \
    int name(const TokByte**, TokenCell*, complex_bcd* value, ProgramRunState*) { return EvalErrSystem(value); }
KES_STUB_STATEMENT(LocateCommand)
KES_STUB_STATEMENT(ClearCommand)
KES_STUB_STATEMENT(GraphStatement)
KES_STUB_STATEMENT(SendCommand)
KES_STUB_STATEMENT(ReceiveCommand)
KES_STUB_STATEMENT(ComportCommand)
#undef KES_STUB_STATEMENT
int ReadStringLiteral(const TokByte**, TokenCell*, complex_bcd* value, TokByte*, int) { return EvalErrSystem(value); }
// The char buffer is not filled, so a caller gets the length 0 and its own buffer contents back.
int MeasureTextLine(const TokByte*, char*) { return 0; }
