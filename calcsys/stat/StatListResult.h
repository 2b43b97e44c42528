// The list result of the last statistics calculation: the list STATV1 (list
// file 254, list 1), whose header byte 0 is 19; it holds the modes of the last
// one-variable calculation, which the evaluator reads as the list Mod.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// Element count of STATV1; 0 when it is absent.
int StatListResultLength();
// The real part of element n (from 1) into out: 0, or the read's code (an
// element past the end, or no STATV1) with out untouched.
int GetStatListResultItem(int n, oneside_bcd* out);
