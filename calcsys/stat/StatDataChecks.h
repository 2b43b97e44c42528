// Whether the lists of a statistics calculation or graph fit together: equal
// or paired element counts, real data, and enough values for the kind. Lists
// are numbers of the current list file; 0 stands for "no such list".
// Results are 0 or a calculator error number: 3 too few data, 9 no data or
// unequal counts, 25 complex data (25 wins over 9).
#pragma once

// The smaller of the two element counts (y 0: x alone); 0 when either is 0.
int PairedDataCount(int file, int x, int y);
// The common count of x, y and f (y or f 0: not tested); 0 when they differ.
int EqualDataCount(int file, int x, int y, int f);
// 1 when x and each given y and f hold no imaginary part.
int StatListsAreReal(int x, int y, int f);

// For a StatCalcKind (9-18 regressions, 19 modes, 20 and 21 one- and
// two-variable) or the graph types 1 and 2 (paired counts); kinds 17 and 18
// ignore the frequency list.
int CheckStatCalcData(int kind, int x, int y, int f);
// For a StatGraphType 1-18; any other type gives 0.
int CheckStatGraphData(int graphType, int x, int y, int f);
// The number of data lists a graph type plots: 2 for types 1, 2 and 9-18, 1
// for types 3-8, 0 for any other value.
int StatGraphVarCount(int graphType);
