// The two screens that the simultaneous and polynomial equations share in
// shape: the choice of the size (number of unknowns, degree) and the result
// grid, each run from a description of what differs.
#pragma once

#include "calcsys/apps/equation/CoefficientEditing.h"
#include "calcsys/apps/equation/EquationApp.h"
#include "calcsys/shell/FunctionKeyMenus.h"

struct SizeChoice {
    const CoefficientKind* kind;
    const MenuRecord* menu;  // F1.. choose the sizes 2, 3, ...
    int largestKey;          // the last of those keys
    int msgTitle;            // line 1
    int msgSize;             // line 4 when data exist, followed by ":n"
    int msgBlank;            // line 6
    int msgQuestion;         // line 7
    int (*storedSize)();     // the size of the stored coefficients, or 0
    bool (*replace)(int n);  // new coefficients of size n; false when refused
    void (*dropResults)();   // on entry and after a changed set-up; may be null
};

// The choice screen's loop: 30029 QUIT or 30002 EXIT.
int RunSizeChoice(const SizeChoice& choice);

struct ResultView {
    int matrix;                        // the result matrix
    const MenuRecord* menu;
    void (*dropStale)(int n);          // drops results that do not fit n
    int (*solve)(int n);               // computes them: an error number, or 0
    void (*decorate)(const CoefficientGrid& g); // drawn over the grid; may be null
    // The diagnostic key's action, or null. A screen with one reads its
    // results' form again before each draw, since the key may change them.
    void (*diagnostic)();
};

// The result screen's loop: the key that left it (F1, EXIT, QUIT), or
// kEquationSolveFailed when the solving failed and its error was shown.
int RunResultScreen(const ResultView& view, int n);
