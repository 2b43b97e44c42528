// The commands of programs that change a matrix or a list in place: the row
// operations *Row, *Row+, Row+ and Swap, Fill( and the sorts SortA( and
// SortD(.
#pragma once

#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// What the answer-number cell of ListMatrixCommand names.
enum : int {
    kWorkedOnMatrix = 0, // a matrix: its number, 0 for Mat Ans
    kWorkedOnList = 1,   // a list of the current list file
};

// The cell holds the command. 1 with the cell on the token after the
// command, or 0 with an error value in the value cell. The flag and
// answer-number cells name the matrix or list worked on.
int ListMatrixCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* flag,
                      std::uint32_t* answerNumber);
