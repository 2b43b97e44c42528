// Temporary link stubs for the interpreter and control flow while they are
// built on their own branch; the branch that builds them deletes this file.
#include "calcsys/eval/ControlFlow.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/StatementInterpreter.h"

// Stands in for running programs: no statement is executed, no control block is pushed or popped
// and no text is skipped. Functions with a result cell pass it to EvalErrSystem and return its
// answer, while SetErrorValue is the exception and builds an error value itself. The skip and
// unwind functions are empty, and the queries give constant answers.
int RunProgramLines(const TokByte**, int, complex_bcd* result, ProgramRunState*) { return EvalErrSystem(result); }
int EvaluateStatement(const TokByte**, int, complex_bcd* result) { return EvalErrSystem(result); }
int GetStatementClass(const TokByte**) { return 0; }
int DispatchStatement(const TokByte**, TokenCell*, complex_bcd* result, ProgramRunState*, ProgramLevel*)
{
    return EvalErrSystem(result);
}
int FinishStatement(const TokByte**, TokenCell*, complex_bcd* result, ProgramRunState*, ProgramLevel*)
{
    return EvalErrSystem(result);
}
bool RunMemoryAvailable() { return false; }
int ParseListOperand(const TokByte**, TokenCell*, int*) { return 0; }
int SetErrorValue(int code, complex_bcd* value)
{
    *value = complex_bcd{};
    // The cell is cleared first so that only these two bytes carry information: code 5 gives 0xF0,
    // 0x05 and zeros after them. The code is cut to eight bits, so it has to lie in 0 to 255 to be
    // kept whole.
    value->re.b[0] = 0xF0;
    value->re.b[1] = static_cast<std::uint8_t>(code);
    return 0;
}
int PushControlBlock(ProgramLevel*, complex_bcd* result) { return EvalErrSystem(result); }
void PopControlBlock(ProgramLevel*) {}
void UnwindProgramLevels(ProgramLevel*) {}
// The control-flow handlers share one signature, so one macro defines them all; a change of that
// signature is made here once.
#define KES_STUB_HANDLER(name)                                                                                 \
    int name(const TokByte**, TokenCell*, complex_bcd* result, ProgramRunState*, ProgramLevel*)                \
    {                                                                                                          \
        return EvalErrSystem(result);                                                                          \
    }
KES_STUB_HANDLER(IfCommand)
KES_STUB_HANDLER(ForCommand)
KES_STUB_HANDLER(WhileCommand)
KES_STUB_HANDLER(DoCommand)
KES_STUB_HANDLER(BreakCommand)
KES_STUB_HANDLER(GotoCommand)
KES_STUB_HANDLER(ProgCommand)
KES_STUB_HANDLER(ReturnCommand)
KES_STUB_HANDLER(StopCommand)
KES_STUB_HANDLER(JumpAndCountCommand)
#undef KES_STUB_HANDLER
int BreakCloserCheck(TokenCell*, complex_bcd* result, ProgramLevel*, int*) { return EvalErrSystem(result); }
void SkipComment(const TokByte**, TokenCell*) {}
void SkipToNextStatement(const TokByte**, TokenCell*) {}
void SkipStringLiteral(const TokByte**, TokenCell*) {}
void SkipStatement(const TokByte**, TokenCell*) {}
// Writes the error number without a test, so the caller must pass a valid pointer, and a null text
// always comes with 5.
const TokByte* FindProgramText(const char*, int* error)
{
    *error = 5;
    return nullptr;
}
bool AtTopProgramLevel() { return true; }
