// The "Save Res" output of the tests, intervals and distributions: result
// values written to a list of the current list file, the answer list of the
// list-computed distributions, the five ANOVA columns and the residuals of
// the linear regression t test. Error values are never written to a list.
//
// Results are 0 or a calculator error number; every error of the first four
// has been shown in the error box before they return, so callers only go
// back to their input screen.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/TestRecords.h"

// Free memory an ANOVA save needs, by its form.
constexpr unsigned kAnovaSaveOneFactor = 276;
constexpr unsigned kAnovaSaveTwoFactors = 336;
constexpr unsigned kAnovaSaveInteraction = 396;

// Ma ERROR (3) when a value is an error value, nothing stored; 0 for list 0
// (None); else the list replaced with the values (a failed write deletes it).
int SaveTestResults(int list, int count, const oneside_bcd* values);
// Checks the answer list (an error element deletes it: Ma ERROR), then
// copies it to list when list is not 0.
int SaveAnswerListResults(int list);
// The ANOVA results as five lists from firstList on (nothing for 0): df, ss,
// ms of every row, F and p of the factor rows. two is read when howMany is 2.
int SaveAnovaResults(int firstList, int howMany, const OneWayAnovaRecord* one, const TwoWayAnovaRecord* two);
// One ANOVA column into list firstList + column; on failure the columns
// written so far (down to firstList) are deleted.
int SaveAnovaColumn(int firstList, int column, int count, const oneside_bcd* values);
// The residuals y - (a + b x) into the answer list and the set-up's
// "Resid List" (nothing when it is None); 4 for an empty x list.
int StoreLinRegTResiduals(int xList, int yList, const oneside_bcd* b, const oneside_bcd* a);
