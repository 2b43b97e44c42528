// The data behind the statistical graphs: what each graph type needs of its
// lists, reduced into the work lists of graph k (list file 255, "STAT" 10k,
// 10k+1 and 10k+2), and the small readers that the drawers, the automatic view
// window and the trace use.
//
//   NPPlot   10k: the x data sorted ascending   10k+1: the normal scores
//   Hist     10k: lower bound of each class     10k+1: its frequency
//   MedBox   10k: minX, Q1, Med, Q3, maxX
//   MedBox with outliers
//            10k: minX, lower whisker end, Q1, Med, Q3, upper whisker end, maxX
//            10k+1: low outliers   10k+2: high outliers (ascending, each once)
//   N-Dist   10k: mean, population deviation xσn
//
// The record's lists are list numbers of the current list file. Results are 0
// or a calculator error number (1 Break, 3 Ma ERROR, 4 Memory ERROR, 9
// Dimension ERROR, 25 a complex element); a failed builder leaves no work list
// of its graph.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/StatGraphSettings.h"

// Histograms have at most this many classes (Ma ERROR at the next).
constexpr int kHistogramMaxClasses = 126;

int BoxPlotFiveNumbers(int k, const StatGraphRecord* record);
// The five numbers, the whisker ends (the smallest datum not below the fence
// Q1 - 1.5 IQR, the largest not above Q3 + 1.5 IQR) and the outliers strictly
// between minX or maxX and their fence; minX and maxX themselves are left to
// IsExtremeOutlier.
int BoxPlotOutliers(int k, const StatGraphRecord* record);
// From the seven numbers of STAT 10k: 1 when minX lies below Q1 - 1.5 IQR
// (side 0) or maxX above Q3 + 1.5 IQR (side 1); 0 otherwise and on any read error.
int IsExtremeOutlier(int k, int side);
// Inserts value into STAT number keeping it ascending and free of duplicates;
// a missing list is created with it.
int InsertSortedUnique(int number, const oneside_bcd* value);

int NormalProbabilityLists(int k, const StatGraphRecord* record);
// The x list sorted into STAT sorted, the normal score of each position into
// STAT scores.
int NormalScores(int xList, int sorted, int scores);
// (2i - 1) / (2n): 0, the division's error, or 1 when Break is pressed.
int PlottingPosition(int n, int i, oneside_bcd* out);
// The standard normal quantile of p: Ma ERROR (and that error value in out)
// outside 0..1.
int InverseNormalForPlot(const oneside_bcd* p, oneside_bcd* out);
// The approximation of the quantile from p and q = 1 - p, to about 8 digits.
int InverseNormalApprox(const oneside_bcd* q, const oneside_bcd* p, oneside_bcd* out);

// Mean and xσn of the x list (with frequencies) into STAT 10k; minX and maxX
// of the x list out.
int NormalDistParams(int k, const StatGraphRecord* record, oneside_bcd* minX, oneside_bcd* maxX);
int GetNormalDistParams(int k, oneside_bcd* mean, oneside_bcd* deviation);

// Classes start + j·width from start until the one whose lower bound reaches
// maxX; data below start are counted in no class.
int HistogramClasses(int k, const StatGraphRecord* record, const oneside_bcd* start, const oneside_bcd* width);
// Appends empty classes while the last lower bound is below bound - width.
int ExtendHistogramClasses(int k, const oneside_bcd* bound, const oneside_bcd* width);

// Smallest (mode 0) or largest (1) element of STAT 10k, or of STAT 10k+1
// (10, 11), scanned from the last element down over the count of STAT 10k;
// the first found wins among equals.
int GraphListScan(int k, oneside_bcd* out, int mode);
int GraphListMax(int k, oneside_bcd* out);
int GraphListMin(int k, oneside_bcd* out);
int GraphList2Max(int k, oneside_bcd* out);
int GraphList2Min(int k, oneside_bcd* out);
int GraphList2Largest(int k, oneside_bcd* out);
int GraphList2Smallest(int k, oneside_bcd* out);
int GraphListValue(int i, int k, oneside_bcd* out);
int GraphList2Value(int i, int k, oneside_bcd* out);
int GraphList3Value(int i, int k, oneside_bcd* out);
int GraphListItem(int k, int i, oneside_bcd* out);
int GraphList2Item(int k, int i, oneside_bcd* out);
int GraphListLength(int k);
int GraphList2Length(int k);
int GraphList3Length(int k);
int GraphListLast(int k, oneside_bcd* out);
