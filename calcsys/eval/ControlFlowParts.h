// What the block statements and the Goto search share: the For statement's
// parse.
#pragma once

#include "calcsys/eval/ProgramRunState.h"

// Parses "start -> variable To end [Step step]" after the For token into the
// block (variable, end, step) and start; with storeStart the start value goes
// into the variable. The statement must end at a separator (not the end of
// text). 1, or 0 with the error value in result.
int ParseForStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ControlBlock* block,
                      oneside_bcd* start, bool storeStart);
