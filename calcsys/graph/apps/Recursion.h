// The recursion application ("@RECUR"): the list of the formulas AN, BN and
// CN with their type, range and start values, and from it the recursion
// table (RecursionTable.h) with the graphs of its terms or sums and the web
// (cobweb) graph that steps between a sequence's curve and the line y = x.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/memory/TokenString.h"

#include <cstdint>

// The screens' modes: what the table and graph screens return to
// RecurScreens and what RecurScreens runs next.
enum : int {
    RECUR_SCREEN_TABLE = 31,
    RECUR_SCREEN_TERMS_PLOT = 32,
    RECUR_SCREEN_TERMS_LINE = 33,
    RECUR_SCREEN_KEPT = 35,
    RECUR_SCREEN_SUMS_LINE = 38,
    RECUR_SCREEN_SUMS_PLOT = 40,
    RECUR_SCREEN_WEB = 41,
};

// The texts of the web entries: each selected formula with its own current
// term turned into X. The owner keeps them for as long as the entries that
// point into them are in use.
struct RecurWebTexts {
    TokByte text[3][256];
};

// ---- the application

// The application table's entry: the manager's (first, sub-mode) are not
// needed.
int RecursionEntry(int first, std::uint16_t subMode);
// The application's loop; returns only through the manager's unwinding.
int RecursionMain();
// The type choice: *typeClass 0, 1 or 2, or *cancelled 1 (EXIT, QUIT).
// Returns the last key.
int RecurTypeScreen(int* typeClass, int* cancelled);
// The table range and start values: 1 when something changed.
int RecurRangeScreen();
// "Delete Formula?": 0 for yes (F1), -2 for no (EXIT, F6, QUIT).
int RecurDeleteConfirm();
// The list: the title, one line per formula (the cursor formula reversed),
// while editing the buffer on the cursor's line; *column gets the text
// cursor's column while editing. *typeClass gets the type class (0-2).
void RecurDrawFormulas(const TokByte* buffer, int cursorFormula, int editing, int* column, int scroll,
                       int* typeClass);
// The table matrix made when it does not exist: 0, or the error shown.
int RecurEnsureTable();
// 1 when RECURTBL has rows and columns.
int RecurTableExists();
void RecurToggleSelect(int formula);
void RecurClearSelections();

// ---- the table and graph screens

// The screens from the mode (31 table, 35 the kept graph, ...) until one
// ends: -14, -13, -11, -6, -2, -1 or 0.
int RecurScreens(int mode);
int RecurShowKeptGraph(GraphContext* ctx, int pendingKey);
int RecurDrawWeb(GraphContext* ctx, int pendingKey, RecurWebTexts* texts);
int RecurDrawGraph(int mode, GraphContext* ctx, int pendingKey);
int RecurTableScreen(GraphContext* ctx, int pendingKey);
int RecurGraphKeyLoop(GraphContext* ctx, int web, int pendingKey);
// The entries of the selected formulas drawn from RECURTBL for the mode
// (31 and 33 connected terms, 32 plotted terms, 38 connected sums, 40
// plotted sums); ctx's table matrix becomes RECURTBL. The entry count.
int RecurBuildGraphTable(GraphContext* ctx, int mode);
// The web entries of the selected formulas and the line y = x, their texts
// in texts: the formula count, or -1 when a formula cannot be drawn as a
// web (or none is selected).
int RecurBuildWebTable(GraphContext* ctx, RecurWebTexts* texts);
// The step-by-step web walk of the graph screen (30211, and EXE on a web).
int RecurWebWalk(GraphContext* ctx);
// One point of a web walk on entry index: vertical y := f(x), else x := y.
// 0, or the error number (an evaluation's, or that of an error value in x
// or y).
int RecurWebPoint(GraphContext* ctx, int index, int vertical, oneside_bcd* x, oneside_bcd* y);
// A program's web: the steps of formula *formula (1 AN, 2 BN, 3 CN) drawn;
// 0, or an error number (30 when the formula has no web entry).
int RecurWebSteps(GraphContext* ctx, int steps, int* formula);
// A program's table display: the closing key handed back in *key as the
// interpreter's graph display does. 0, 30 (no formula selected) or 4 (no
// table).
int ShowRecurTableFromProgram(int* key);
