// The drivers of the test, interval and distribution commands. All 31 run one
// dialogue: the input screen with the command's item list, the computation on
// a working record filled from the parameter record, the results saved to the
// Save Res list, then a result screen or a graph; then the input screen again.
//
// A command is a row of TestDriverTable: per form (list and variable, or the
// only one) its item list, its result lines with the working-record cell each
// comes from, the saved count, the indent and the graph; per command the
// copies that fill the working record and the computation. What a few
// commands do differently (the order of the central inverse normal, the
// answer list of the discrete distributions, the chi-square test's Expected
// matrix, the regression residuals, the analysis of variance) are small
// hooks of the row; the loop itself is RunTestDriver.
#pragma once

#include "calcsys/stat/TestGraphs.h"
#include "calcsys/stat/TestParams.h"

#include <cstdint>

// Room for the largest working record (the two-factor and the one-factor
// analyses of variance side by side).
constexpr int kTestWorkBytes = 384;

// What fills the working record: a value cell copied from the parameter
// record, or a 16-bit choice of it widened into a 32-bit word.
enum TestFillKind : std::uint8_t {
    kTestFillEnd = 0,
    kTestFillCell,
    kTestFillWord,
};

struct TestFill {
    TestFillKind kind;
    std::int16_t to;   // offset in the working record
    std::int16_t from; // offset in StatTestParams
};

// One result line: its result id and the working-record cell its value comes
// from (-1: the value 0, for a condition line that shows no value). The pooled
// deviation (id 37) is shown only with Pooled On.
struct TestDriverResult {
    std::int16_t id; // 0 ends the list
    std::int16_t offset;
};

// Saved count meaning every value after the condition line.
constexpr int kTestSaveAll = -1;

constexpr int kTestItemsMax = 12;
constexpr int kTestResultsMax = kTestResultMax + 1;
constexpr int kTestFillsMax = 14;

struct TestDriverWork;

// Hooks of the members that differ; null keeps the common step. Each shows
// its own error in the error box and returns it, so the loop only goes back to
// the input screen.
using TestAfterComputeHook = int (*)(TestDriverWork* work);
// values: the count values that go to Save Res.
using TestSaveHook = int (*)(TestDriverWork* work, const oneside_bcd* values, int count);
// 2 when the screen was left with QUIT.
using TestShowHook = int (*)(TestDriverWork* work, const TestResultSet* results, const int* ids, int indent);

struct TestDriverForm {
    int items[kTestItemsMax];                  // item kinds, ending with an Execute line, then 0
    TestDriverResult results[kTestResultsMax]; // then {0, 0}
    int saved;                                 // values that go to Save Res, or kTestSaveAll
    int indent;
    TestGraphKind graph;                       // kTestGraphNone: no draw
    TestSaveHook save;                         // in place of SaveTestResults
    TestShowHook show;                         // in place of StatResultScreen
};

// Which field of the parameter record chooses the form.
enum TestFormChoice : std::uint8_t {
    kTestFormOnly,     // forms[0] always
    kTestFormData,     // Data: 1 List forms[0], 0 Variable forms[1]
    kTestFormHowMany,  // How Many: 1 forms[0], 2 forms[1]
    kTestFormTail,     // Tail: Central forms[0], Left or Right forms[1] (one item list)
};

// The computation on the filled working record: 0 or a calculator error number.
using TestComputeHook = int (*)(TestDriverWork* work);

struct TestDriverRow {
    int code;
    TestFormChoice choice;
    TestDriverForm forms[2];
    TestFill fills[kTestFillsMax];
    TestComputeHook compute;
    TestAfterComputeHook afterCompute; // after a successful computation, before the results
    void (*enter)(StatTestParams* record); // once, before the first input screen
};

// The working state of one dialogue.
struct TestDriverWork {
    const TestDriverRow* row;
    StatTestParams* record;
    int mode;   // the computation's mode: the Data field for a command with two forms, else 0
    int action; // kTestInputCalculate or kTestInputDraw
    alignas(8) std::uint8_t bytes[kTestWorkBytes];
};

// The table, one row per command (50-81 but 60).
extern const TestDriverRow* const kTestDriverTable;
extern const int kTestDriverCount;
const TestDriverRow* FindTestDriverRow(int code);

// The form now in force for the record.
const TestDriverForm* CurrentTestForm(const TestDriverRow* row, const StatTestParams* record);
// Values of the form's result lines that precede the saved ones (1 after a
// condition line, else 0), and the number of values saved.
int TestSaveFirst(const TestDriverForm* form);
int TestSaveCount(const TestDriverForm* form);
int TestResultCount(const TestDriverForm* form);
int TestItemCount(const TestDriverForm* form);

// The driver of every command: the dialogue of record->command. -1 when left
// with QUIT, -2 with EXIT.
int RunTestDriver(StatTestParams* record);

// The graph-valid flag after a fresh drawing and after the toggle key showed
// the graph again, from the graph's result (-1 is handled by the caller).
int GraphValidAfterDraw(int result, int valid);
int GraphValidAfterToggle(int result, int valid);

// The members that differ, as the table uses them.
int OrderCentralInverseNormal(TestDriverWork* work);
int CopyExpectedMatrix(TestDriverWork* work);
int SaveAnswerList(TestDriverWork* work, const oneside_bcd* values, int count);
int ShowAnswerList(TestDriverWork* work, const TestResultSet* results, const int* ids, int indent);
int SaveLinRegResults(TestDriverWork* work, const oneside_bcd* values, int count);
int SaveAnovaTable(TestDriverWork* work, const oneside_bcd* values, int count);
int ShowAnovaTable(TestDriverWork* work, const TestResultSet* results, const int* ids, int indent);
void ResetAnovaSaveRes(StatTestParams* record);
int ComputeAnova(TestDriverWork* work);

// The working record of the analysis of variance: the two-factor record first,
// where the means plot looks for it.
#pragma pack(push, 1)
struct AnovaWork {
    TwoWayAnovaRecord two;
    OneWayAnovaRecord one;
};
#pragma pack(pop)
static_assert(sizeof(AnovaWork) <= kTestWorkBytes);
static_assert(sizeof(FTestGraphRecord) <= kTestWorkBytes);
