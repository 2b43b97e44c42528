// The work lists of statistics: list file 255 holds the lists "STAT" and a
// number (graph k, 0 to 3, owns STAT 10k, 10k+1 and 10k+2, and STAT0 is
// shared by them all; the tests keep their work lists there too), list file
// 253 the spreadsheet's "SSHEET0" lists; lists 27-43 of the list files hold
// spreadsheet data copied for a calculation (27-31) or a graph (32-43). The
// result lists STATV0 and STATV1 (list file 254) are no work lists.
#pragma once

constexpr int kStatWorkListFile = 255;
constexpr int kSheetWorkListFile = 253;
constexpr int kStatGraphWorkGraphs = 4;

// Deletes STAT0-99 and SSHEET00-99, run at every application start.
void DeleteStatWorkLists();
// Deletes lists 27-43 of list files 0 to 6.
void DeleteSheetStatLists();

// Deletes STAT0 and the three work lists of graph k; missing lists are skipped.
void DeleteGraphWorkLists(int k);
// DeleteGraphWorkLists for graphs 0 to 3.
void DeleteStatGraphWorkLists();
