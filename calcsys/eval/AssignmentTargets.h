// The targets of the assignment arrow, one handler per family, shared by
// the two files of the assignment. Each is entered with the target token in
// the cell and returns as AssignCommand does (1, 0 or -1); on 1 the cell
// holds the token after the target.
#pragma once

#include "calcsys/eval/ProgramRunState.h"

#include <cstdint>

namespace assignment {

using TargetHandler = int (*)(const TokByte** readPos, TokenCell* cell, complex_bcd* value,
                              ProgramRunState* state, std::uint32_t* answerNumber);

// The error value into the cell; -1, the value did not suit the target.
int Refuse(unsigned code, complex_bcd* value);
// The value must be a real number; a fraction becomes a decimal.
bool TakeReal(complex_bcd* value);

// Main-memory records: V-Window fields, zoom factors, the dynamic-graph,
// table, recursion and histogram ranges, and the 0xF9 targets.
int AssignWindowField(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                      std::uint32_t* answerNumber);
int AssignZoomFactor(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                     std::uint32_t* answerNumber);
int AssignDynaRange(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                    std::uint32_t* answerNumber);
int AssignTableRange(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                     std::uint32_t* answerNumber);
int AssignRecurRange(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                     std::uint32_t* answerNumber);
int AssignHistogramRange(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                         std::uint32_t* answerNumber);
int AssignF9Target(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                   std::uint32_t* answerNumber);

} // namespace assignment
