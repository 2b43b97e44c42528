// Control flow: the block stack of a program level, the block statements,
// Goto/Lbl, Prog/Return/Stop, the jump arrow, Isz/Dsz and the text scanners.
//
// Handlers take the read position, the token cell, the result cell, the run
// state and the current level, and return 1 or 0 (an error value in the
// result cell).
#pragma once

#include "calcsys/eval/ProgramRunState.h"

int PushControlBlock(ProgramLevel* level, complex_bcd* result);
void PopControlBlock(ProgramLevel* level);
void UnwindProgramLevels(ProgramLevel* level);

int IfCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
              ProgramLevel* level);
int ForCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
               ProgramLevel* level);
int WhileCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                 ProgramLevel* level);
int DoCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
              ProgramLevel* level);
int BreakCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                 ProgramLevel* level);
int BreakCloserCheck(TokenCell* cell, complex_bcd* result, ProgramLevel* level, int* counter);
int GotoCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                ProgramLevel* level);
int ProgCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                ProgramLevel* level);
int ReturnCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                  ProgramLevel* level);
int StopCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                ProgramLevel* level);
int JumpAndCountCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                        ProgramLevel* level);

void SkipComment(const TokByte** readPos, TokenCell* cell);
void SkipToNextStatement(const TokByte** readPos, TokenCell* cell);
void SkipStringLiteral(const TokByte** readPos, TokenCell* cell);
void SkipStatement(const TokByte** readPos, TokenCell* cell);

// The token text of the program with the 9-byte name; null with the error
// number in *error when it is missing or does not fit the Mode setup (5) or
// holds no terminator inside the item (4).
const TokByte* FindProgramText(const char* name, int* error);

// The program call depth is below 2.
bool AtTopProgramLevel();

// The program call depth (setup byte 71), 0 while no program runs.
int CallDepth();
