// The work lists of the statistics graphs: list file 255 holds the lists
// "STAT" and a number; graph k (0 to 3) owns STAT 10k, 10k+1 and 10k+2, and
// STAT0 is shared by them all.
#pragma once

constexpr int kStatWorkListFile = 255;
constexpr int kStatGraphWorkGraphs = 4;

// Deletes STAT0 and the three work lists of graph k; missing lists are skipped.
void DeleteGraphWorkLists(int k);
// DeleteGraphWorkLists for graphs 0 to 3.
void DeleteStatGraphWorkLists();
