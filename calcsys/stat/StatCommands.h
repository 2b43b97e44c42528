// The statistics commands of programs: DrawStat's drawing of the statistical
// graphs that are on, the same graph shown again with its keys when a
// program's result screen returns to it, and the statistics calculation of a
// statement, shown again from the run screen.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// Mode 0 draws StatGraph1-3 that are on; mode 1 shows the kept graph with
// zoom, trace, window, scrolling and picture keys, taking *key first when it
// is not 0. 1 with *key the way the screen ended (0 drawn, -2 EXIT, -11 the
// graph-text key, -12 EXE, -13 AC, -14 the view window changed, -1 QUIT);
// 0 with the error in *result.
int StatGraphCommand(int mode, oneside_bcd* result, int* key);
// Mode 0 stores the kind and the lists (-1 keeps a list as it is; a
// frequency of 0 is frequency 1) in the calculation settings and computes;
// mode 1 shows the stored result. *key gets the interpreter's key code
// (30002 EXIT, 30004 EXE, 30015 AC, 30029 QUIT, 30039 the graph-text key).
// 0 or the error number; an error leaves no statistics result.
int StatCalcCommand(int mode, int kind, int list1, int list2, int frequency, int* key);
