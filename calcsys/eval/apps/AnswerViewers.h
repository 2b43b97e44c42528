// The read-only viewers of a list or matrix answer: the list viewer shows the
// elements in a bracketed column with their index numbers, the matrix viewer
// the matrix in the element grid (MatrixGrid.h). The cursor element stands in
// full at the bottom and can be re-formatted.
#pragma once

#include <cstdint>

struct ListViewState {
    std::uint8_t listFile;
    std::uint8_t listNumber;
    std::int32_t first;      // first shown index
    std::int32_t cursorRow;  // 1..5 in the window
    std::int32_t count;
    std::uint8_t twoLines;   // the bottom value takes two lines
    std::uint8_t topEnd;     // the first element is shown
    std::uint8_t bottomEnd;  // the last element is shown
    std::int32_t shownRows;
};

// Set up the viewer's menus, run it and restore everything: 0 with the key
// that ended it in *key, or 4 (Memory ERROR, for the caller to show) when
// the list is missing or empty or the matrix is missing.
int ListAnswerViewerRun(int listFile, int listNumber, int* key);
int MatrixAnswerViewerRun(int matrix, int* key);

// The key loops: the key that ended them (EXIT, EXE, QUIT or AC).
int ListAnswerViewer(int listFile, int listNumber);
int MatrixAnswerViewer(int matrix);
