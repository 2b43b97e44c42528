// The animation conditions of the dynamic-graph application: the item COND in
// folder "@DYNA". Besides the application, the evaluator reads the range as
// D Start, D End and D pitch, the assignment writes it, and the program
// command D Var stores the letter.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

#pragma pack(push, 1)

// The 44-byte item COND, as it lies in main memory.
struct DynaCond {
    oneside_bcd start; // first value of the dynamic letter; stored as a decimal, never a fraction
    oneside_bcd end;   // last value
    oneside_bcd pitch; // step
    std::uint16_t speed;  // 1 Stop&Go, 2 Slow, 3 Normal, 4 Fast
    std::uint16_t letter; // the dynamic letter: 1 = A ... 26 = Z
    std::uint16_t frame;  // frame shown last, from 0
    std::uint16_t cycle;  // forward-and-back cycles shown
};

#pragma pack(pop)

static_assert(sizeof(DynaCond) == 44, "the dynamic-graph conditions are 44 bytes");

// Every accessor answers 0, or kErrMemory when COND cannot be read, written
// or created; the callers turn it into their own error values.

// Writes the defaults: start 1, end 5, pitch 1, speed 3 (Normal), letter 1
// (A), frame 0, cycle 0.
int DynaDefaultCond();
// Turns start, end and pitch from exact fractions into decimals in the
// caller's record, then overwrites COND with it (creating it when missing).
int DynaWriteCond(DynaCond* cond);
// Reads COND; an item shorter than the record counts as unreadable.
int DynaReadCond(DynaCond* cond);
