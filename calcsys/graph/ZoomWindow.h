// The zoom commands of the graph screen and the view-window checks: a new
// view window from the current one, from a box or centre chosen with the
// graph pointer, from the drawn graphs or from a kept window; the scroll of
// the window by cursor keys; and the check of a V-Window record that the
// statistics graphs, the program statements and the V-Window editors share.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/memory/ViewWindowItems.h"

// Runs one zoom command: 0 when the window changed (the caller redraws), -6
// when nothing happened (an error was shown), or what the graph pointer
// loop answered (EXIT, QUIT, another command).
int ZoomCommand(int code, GraphContext* ctx);
// Computes, checks and stores the new window: VWINR in Graph+Graph, else
// VWIN, with the window before it as PREVWIN. 0, kErrNotFound without a
// previous window, kErrRange, kErrMemory, or the drawing's error of auto. A refused window leaves
// VWIN, VWINR and PREVWIN as they were.
int ComputeZoomWindow(int code, GraphContext* ctx);
// 0 when every value lies strictly inside +-1E98 and Xdot, Tpitch and the
// half-screen dot are not 0; else 28.
int CheckViewWindow(const ViewWindow* window);
// Moves VWIN by twelve pixels for a cursor key: 0 (VWIN written, PREVWIN,
// BOXZOOM and PLOT deleted), or 1 after the error box (VWIN unchanged).
int ScrollViewWindow(int key);
// Moves VWIN by eight X dots, right for the right key and left otherwise:
// 0 (VWIN written, PREVWIN deleted), or 1 after the error box.
int ScrollViewWindowForTrace(int key);
