// The result screen of the tests, intervals and distributions: one labelled
// value per line (condition lines show the alternative hypothesis), scrolled
// line by line; F6 copies the fitted line of the linear regression t test
// into a graph function or opens the matrix editor after a chi-square test.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/TestParams.h"

// Results of StatResultScreen.
enum TestResultScreenResult : int {
    kTestResultQuit = 2,
    kTestResultExit = 3, // also after a V-Window or SET UP change
    kTestResultDone = 4, // EXE or AC
};

// Every value is first fed back into the record (StoreTestResults); ids has
// one result id per value; indent (0-4) blanks go before each label.
int StatResultScreen(const TestResultSet* results, const int* ids, int indent, StatTestParams* record);

// The text of result line index (from 0), as the screen prints it.
constexpr int kTestResultLineBytes = 64;
void TestResultLine(const TestResultSet* results, const int* ids, int index, int indent, char* out);

// The graph-function list with "Graph Func": EXE stores bX+a as the function
// under the cursor (Func Type set to Y=); -1 QUIT, -2 otherwise.
int CopyRegressionToGraph(const oneside_bcd* a, const oneside_bcd* b);
// Stores bX+a as Y= function n: 0 or the store's error number.
int StoreRegressionFormula(int n, const oneside_bcd* a, const oneside_bcd* b);

// V-Window (30030) or SET UP (30037) pressed on a result screen: runs that
// screen and answers true when the result screen must be left (V-Window left
// with 0, or SET UP changed a setting).
bool StatResultSettingsKeyLeaves(std::int32_t key);
