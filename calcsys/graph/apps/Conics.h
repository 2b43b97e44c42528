// The conics application ("@CONICS"): one of nine conic equations is chosen
// from a list of their pictures, its coefficients are entered into the letter
// variables A, B, C, D, H, K and R, and the conic is drawn on a graph screen
// that offers trace, zoom, sketch and the conic analysis (ConicAnalysis.h).
// The chosen equation is kept in the two-byte item "conicmem" of the folder,
// so that the application can reopen on its graph.
#pragma once

#include "calcsys/graph/GraphContext.h"

#include <cstdint>

// The application's states.
enum : int {
    CONICS_STATE_LIST = 0,
    CONICS_STATE_COEFFICIENTS = 1,
    CONICS_STATE_GRAPH = 2,
    CONICS_STATE_LEAVE = 255,
};

// The graph modes: draw the conic, or show the kept graph of it.
enum : int {
    CONICS_GRAPH_DRAW = 34,
    CONICS_GRAPH_KEPT = 35,
};

// The entry of the application table: the first entry (1, 0) from the main
// menu opens the list; a later entry with sub-mode 0 reopens the graph of the
// kept equation. Returns 1 when the application is left with MENU.
int ConicsMain(int first, std::uint16_t subMode);

// The equation list (three pictures a page, the cursor's reversed): sets
// *state and *equation; *top (1..7) and *line (2, 4 or 6) keep the cursor.
// Returns the last key code.
int ConicEquationList(int* state, int* equation, int* top, int* line);
// The coefficient screen of the equation: sets *state, *line (3 to the last
// coefficient's line) and *graphMode (34 or 35 when it goes to the graph).
// Returns the last key code.
int ConicCoefficientScreen(int* state, int equation, int* line, int* graphMode);
// The graph of the equation in the mode (34 draw, 35 the kept graph): the
// graph screen's result (-1 QUIT, -2 EXIT, -6 no kept graph of the equation,
// -11 an error shown, -13 AC, -14 a window or setting changed, 0).
int ConicsGraphScreen(int equation, int graphMode);
// The graph screen's key loop under the conic type's menus.
int ConicGraphKeys(GraphContext* ctx, int firstKey, int type);
// The coefficient letters of a type in the coefficient screen's order
// ("AKH", ...); "" outside 1..9.
const char* ConicCoefficientLetters(int type);

// "conicmem": the kept equation 1..9, or 0 when the item is missing, shorter
// than two bytes or holds another number.
int ConicReadMemory();
// Creates "conicmem" with the equation, or overwrites the existing item's
// two bytes: the item interface's result.
int ConicWriteMemory(int equation);
