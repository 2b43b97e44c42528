// The coefficient editor that the simultaneous and polynomial screens share:
// the grid of the coefficient matrix, its edit line and its commands, with
// what differs between the two given as a description.
#pragma once

struct CoefficientKind {
    int matrix;              // the coefficient matrix: 32 or 30
    const int* results;      // the matrices a change makes stale
    int resultCount;
    int (*rowsOf)(int n);
    int (*solutionScreen)(int n);
};

// The editor's loop; 30029 QUIT, or another code back to the choice screen
// (n set to 0 when the coefficients were deleted).
int RunCoefficientEditor(const CoefficientKind& kind, int* n);
// Deletes the coefficient matrix and its results.
void DeleteCoefficientItems(const CoefficientKind& kind);
// Whether the free bytes, with the sizes of the kind's items that a new
// size replaces, hold the screen's threshold and the store's own need for a
// rows x columns matrix; Memory ERROR when not.
bool RoomForNewCoefficients(const CoefficientKind& kind, unsigned threshold, int rows, int columns);
