// The graph statements of programs. Each draws into a context of its own and
// leaves what it drew in the kept graph screen of main memory (SCREEN,
// GRPMODE, the drawn graph commands, PLOT, TANGENT, COMOBCD); the graph is
// shown later, when the interpreter displays the graph screen.
//
// ExecGraphStatement is called with the read position on the statement's
// first token (a pen prefix or the statement) and reads it; the handlers
// below it find the statement's token in the cell with the read position
// behind it. On success the cell holds the statement end. Handlers return 1,
// or 0 with the error value in the result.
#pragma once

#include "calcsys/memory/TokenStream.h"
#include "calcsys/graph/GraphContext.h"

// The key cell: what a screen run by the statement ("DrawDyna", "DrawStat")
// answered, for the interpreter to act on.
int ExecGraphStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, int* keyCell);
int ExecSketchStatement(const TokByte** readPos, TokenCell* cell, int pen, complex_bcd* result, int* keyCell);
int ExecGraphTypeStatement(const TokByte** readPos, TokenCell* cell, int pen, complex_bcd* result, int* keyCell);
int ExecDrawStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, int* keyCell);

// What the statement families share (GraphStatements.cpp).
// The local context of a statement: the SET UP settings, one full screen,
// the window loaded; 0 or the window's error.
int LoadStatementContext(GraphContext* ctx);
// Makes or reads the kept screen: with graph-screen mode 0 GRPMODE is made,
// ORIGVWIN saved and the planes prepared, otherwise SCREEN is read; then
// the screen is refreshed. 0 or an error.
int PrepareStatementScreen(GraphContext* ctx);
// Draws the context's table with the inequality counter carried in GRPMODE's
// second byte; a drawing error drops the kept graph.
int DrawWithKeptCounter(GraphContext* ctx);
