// The read side of the statistics result store, and the histogram range of the
// statistics graph settings.
//
// The results of the last statistics calculation are the list STATV0 (list
// file 254, list 0): 12-byte real elements numbered from 1, and byte 0 of its
// header (the first sub-name byte) the StatCalcKind of the calculation that
// filled it: 9-18 a regression, 20 one-variable, 21 two-variable statistics.
// No STATV0 means that no results are stored. Which element holds which result
// variable (StatVarCode) depends on the kind. The list result STATV1 (list 1
// of file 254, kind byte 19) holds the modes of the last one-variable
// calculation (StatListResult.h).
#pragma once

#include "calcsys/numbers/StatCalcKind.h"
#include "calcsys/numbers/ValueCell.h"

// Result variables, by the number the lookups take.
enum StatVarCode : int {
    kStatN = 1,
    kStatMeanX = 2,
    kStatSdX = 5,
    kStatA = 17,
    kStatB = 18,
    kStatModeFrequency = 27,
    kStatHistogramStart = 28,
    kStatHistogramWidth = 29,
    kStatLastCode = 36,
};

// The answers of GetStatResult besides the stored kind.
enum : int {
    kStatNoCalculation = -1, // a histogram value delivered, no results stored
    kStatUnavailable = -2,
};

// ---- writers: 0, or 4 (Memory ERROR) when the list cannot be made or written

// Replaces list number of file 254 by count zeros and writes the kind into
// header byte 0 (a one-byte sub-name, where GetStatResultInfo reads it).
int CreateStatResultList(int kind, int number, int count);
// STATV0 of the kind with count zeros.
int CreateStatResultStore(int kind, int count);
// STATV1 (kind 19, the modes) with count zeros.
int CreateStatListResult(int count);
// The work list "STAT" number (file 255) deleted and made again with count
// zeros and the kind: the regression coefficients of a statistics graph.
int CreateGraphResultList(int kind, int number, int count);
// Element (from 1) of STATV0; only the real part is stored.
int SetStatResultItem(int element, const complex_bcd* value);
void ClearStatResults();
void ClearStatListResult();
// The answer list (list 0 of the current list file) copied into a new STATV1
// of its length; an empty answer list or any failure leaves no STATV1 and
// gives 4.
int CopyAnswerToListResult();

// ---- readers

// Element count of STATV0 (0 when absent) and, when present, its kind.
int GetStatResultInfo(int* kind);
// The element of the store that holds a code for a stored kind; 0 when the
// kind does not hold it.
int StatResultIndex(int kind, int code);
// Code 0: the stored kind, or -2 (out not written). Codes 28 and 29: the
// histogram start or width from "G_CND" (imaginary part 0) with the stored
// kind, or -1 when no results are stored; -2 without "G_CND". Every other
// code: the element with the stored kind, or -2 when it is not available.
int GetStatResult(int code, complex_bcd* out);

// The histogram start and width (bytes 0 and 12 of "@STAT"/"G_CND"): 0, or
// the failed selection's code when the item is missing.
int ReadHistogramRange(oneside_bcd* start, oneside_bcd* width);
