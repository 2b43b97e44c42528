// The one dialogue every test, interval and distribution command runs, and the
// members that differ from it.
#include "calcsys/stat/TestDrivers.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/stat/Anova.h"
#include "calcsys/stat/AnovaTableScreen.h"
#include "calcsys/stat/AnovaTwoWay.h"
#include "calcsys/stat/DistListScreen.h"
#include "calcsys/stat/DistRecord.h"
#include "calcsys/stat/StatSharedRoutines.h"
#include "calcsys/stat/TestInputScreen.h"
#include "calcsys/stat/TestInputTables.h"
#include "calcsys/stat/TestResultLists.h"
#include "calcsys/stat/TestResultScreen.h"

#include <cstring>
#include <utility>

namespace test_drivers {

namespace {

constexpr int kSetupResidList = 45;
constexpr int kAnswerMatrix = 0;
constexpr int kAnovaSaveResLast = 22;
constexpr int kResultPooledSigma = 37;

// The result lines of a run: the form's lines, the pooled deviation only with Pooled On.
struct ResultLines {
    // The entry at index i in ids names the value at index i in set.values, and count is copied to
    // set.count once the lines are built.
    int count = 0;
    int ids[kTestResultMax] = {};
    TestResultSet set{};
};

std::uint8_t* Field(void* base, int offset) { return static_cast<std::uint8_t*>(base) + offset; }

// Fills one cell per item up to the zero that ends the list. An item that is not a number, or has
// no offset in the record, still gets a zeroed cell, so values stays aligned index for index with
// form->items.
void FillInputValues(const TestDriverForm* form, const StatTestParams* record, oneside_bcd* values)
{
    for (int i = 0; form->items[i] != 0; ++i) {
        std::memset(&values[i], 0, sizeof values[i]);
        const TestItemKindRow* kind = FindTestItemKind(form->items[i]);
        if (kind != nullptr && kind->form == kTestValueNumber && kind->offset >= 0)
            std::memcpy(&values[i], reinterpret_cast<const std::uint8_t*>(record) + kind->offset, sizeof values[i]);
    }
}

// The angle word, then the row's copies from the parameter record. The rest
// of the record keeps what the last run left, so the F test's chosen bounds
// stay for the graph's redisplay.
void FillWork(TestDriverWork* work)
{
    const std::int32_t angle = SetupAngleUnit();
    std::memcpy(work->bytes, &angle, sizeof angle);
    for (const TestFill& f : work->row->fills) {
        if (f.kind == kTestFillEnd) break;
        const std::uint8_t* from = reinterpret_cast<const std::uint8_t*>(work->record) + f.from;
        if (f.kind == kTestFillCell) {
            std::memcpy(Field(work->bytes, f.to), from, sizeof(oneside_bcd));
        } else {
            std::int16_t choice = 0;
            std::memcpy(&choice, from, sizeof choice);
            // Choices are 16 bits wide in the record but 32 in the work block. Going through an
            // int16_t keeps the copy from reading the neighbouring field and preserves the sign,
            // so -1 stays -1.
            const std::int32_t word = choice;
            std::memcpy(Field(work->bytes, f.to), &word, sizeof word);
        }
    }
}

ResultLines BuildResults(const TestDriverWork* work, const TestDriverForm* form)
{
    ResultLines lines;
    lines.set.condition = work->record->condition;
    for (const TestDriverResult& line : form->results) {
        if (line.id == 0) break;
        // A skipped line leaves no gap, because lines.count doesn't advance. If the pooled
        // deviation is third of five lines and pooled is 0, the fourth line's value lands in slot
        // 2 and the count ends at 4.
        if (line.id == kResultPooledSigma && work->record->pooled != 1) continue;
        oneside_bcd& value = lines.set.values[lines.count];
        // A negative offset means the line has no value in the work block, so it carries zero and
        // keeps its place among the ids.
        if (line.offset < 0)
            RealZero(&value);
        else
            std::memcpy(&value, work->bytes + line.offset, sizeof value);
        lines.ids[lines.count++] = line.id;
    }
    lines.set.count = lines.count;
    return lines;
}

// Calculate or draw: -1 when the user left with QUIT, else 0 (back to the input screen).
int Execute(TestDriverWork* work, int action)
{
    StatTestParams* record = work->record;
    const TestDriverRow* row = work->row;
    // The form is picked once, before the compute, so the results, the save and the display of
    // this run all follow the same one.
    const TestDriverForm* form = CurrentTestForm(row, record);
    work->action = action;
    work->mode = row->choice == kTestFormData ? record->data : 0;
    FillWork(work);
    BreakEnable();
    if (const int error = row->compute(work); error != 0) {
        ShowErrorBox(error);
        return 0;
    }
    // A non-zero return ends the run before anything is saved or shown. No error box is raised
    // here, so the member has to raise its own, as CopyExpectedMatrix does.
    if (row->afterCompute != nullptr && row->afterCompute(work) != 0) return 0;

    const ResultLines lines = BuildResults(work, form);
    const int first = TestSaveFirst(form);
    // Counts from the lines actually built, so a dropped pooled deviation isn't counted. With six
    // lines led by a condition line, first is 1 and five values are saved, starting at values[1].
    const int saved = form->saved == kTestSaveAll ? lines.count - first : form->saved;
    const oneside_bcd* toSave = lines.set.values + first;
    const int error = form->save != nullptr ? form->save(work, toSave, saved)
                                            : SaveTestResults(record->saveRes, saved, toSave);
    // The save comes before any display, so a failed one goes back to the input screen with no
    // results or graph. The code is dropped here, which is why SaveLinRegResults shows its own
    // error box.
    if (error != 0) return 0;

    if (action == kTestInputCalculate) {
        const int shown = form->show != nullptr ? form->show(work, &lines.set, lines.ids, form->indent)
                                                : StatResultScreen(&lines.set, lines.ids, form->indent, record);
        return shown == kTestResultQuit ? kScreenQuit : 0;
    }
    // List-computed sample values reach the record before the graph reads it.
    for (int i = 0; i < lines.count; ++i) StoreTestResults(&lines.set.values[i], record, lines.ids[i]);
    const int result = DrawTestGraph(form->graph, record->data, work->bytes, kTestGraphDrawFresh);
    // Quitting leaves before the update below, so graphValid keeps its earlier value and the
    // record isn't saved here.
    if (result == kScreenQuit) return kScreenQuit;
    record->graphValid = std::int16_t(GraphValidAfterDraw(result, record->graphValid));
    SaveStatTestParams(record);
    return 0;
}

// The graph/text toggle key: the last drawing again, while it is valid.
int ShowGraphAgain(TestDriverWork* work)
{
    StatTestParams* record = work->record;
    const TestDriverForm* form = CurrentTestForm(work->row, record);
    // With no valid drawing, or a form that has no graph, the key does nothing and the input
    // screen comes back.
    if (record->graphValid != 1 || form->graph == kTestGraphNone) return 0;
    const int result = DrawTestGraph(form->graph, record->data, work->bytes, kTestGraphShowAgain);
    if (result == kScreenQuit) return kScreenQuit;
    record->graphValid = std::int16_t(GraphValidAfterToggle(result, record->graphValid));
    SaveStatTestParams(record);
    return 0;
}

// Views the work block as the record type the caller names. Nothing checks the choice: it must be
// the layout that the row's fill and result offsets were written for.
template <typename Record>
Record* WorkRecord(TestDriverWork* work)
{
    return reinterpret_cast<Record*>(work->bytes);
}

} // namespace

} // namespace test_drivers

// The first form is not tied to the same value in each case: data 1, tail 0, and any howMany other
// than 2 select it. The result points into the row's own table, so it must not be freed.
const TestDriverForm* CurrentTestForm(const TestDriverRow* row, const StatTestParams* record)
{
    switch (row->choice) {
    case kTestFormData: return &row->forms[record->data == 1 ? 0 : 1];
    case kTestFormHowMany: return &row->forms[record->howMany == 2 ? 1 : 0];
    case kTestFormTail: return &row->forms[record->tail == 0 ? 0 : 1];
    default: return &row->forms[0];
    }
}

// The return value serves both as the index of the first value to save and as the number of lines
// left out: 1 when the form opens with a condition line, else 0.
int TestSaveFirst(const TestDriverForm* form)
{
    const TestResultIdRow* first = FindTestResultId(form->results[0].id);
    return first != nullptr && first->condition ? 1 : 0;
}

int TestResultCount(const TestDriverForm* form)
{
    int n = 0;
    while (n < kTestResultsMax && form->results[n].id != 0) ++n;
    return n;
}

int TestSaveCount(const TestDriverForm* form)
{
    return form->saved == kTestSaveAll ? TestResultCount(form) - TestSaveFirst(form) : form->saved;
}

int TestItemCount(const TestDriverForm* form)
{
    int n = 0;
    while (n < kTestItemsMax && form->items[n] != 0) ++n;
    return n;
}

// After a fresh drawing, only leaving by the toggle key marks the graph valid. Results not listed
// here leave the flag as it was.
int GraphValidAfterDraw(int result, int valid)
{
    switch (result) {
    case kScreenToggle: return 1;
    case kScreenChanged:
    case kScreenNothing:
    case kScreenExit:
    case 0: return 0;
    default: return valid;
    }
}

// Unlike after a fresh drawing, leaving by exit or with 0 keeps the graph valid here;
// kScreenChanged is the one result that clears it.
int GraphValidAfterToggle(int result, int valid)
{
    switch (result) {
    case kScreenChanged: return 0;
    case kScreenToggle:
    case kScreenNothing:
    case kScreenExit:
    case 0: return 1;
    default: return valid;
    }
}

int RunTestDriver(StatTestParams* record)
{
    using namespace test_drivers;
    const TestDriverRow* row = FindTestDriverRow(record->command);
    if (row == nullptr) return kScreenExit;
    TestDriverWork work;
    // Cleared once, before row and record are set, since clearing later would wipe them. The block
    // then lives through every pass of the loop, which lets ShowGraphAgain pass on the bytes of
    // the last run.
    std::memset(&work, 0, sizeof work);
    work.row = row;
    work.record = record;
    // Runs before the first form is chosen, because it may change the record.
    if (row->enter != nullptr) row->enter(record);
    int first = 1;
    int cursor = 1;
    for (;;) {
        // Chosen again on each pass, since the input screen is given the record and a change to
        // data, howMany or tail can switch forms.
        const TestDriverForm* form = CurrentTestForm(row, record);
        oneside_bcd values[kTestItemsMax]{};
        FillInputValues(form, record, values);
        record->itemCount = std::int16_t(TestItemCount(form));
        const int key = StatInputScreen(&first, &cursor, record, values, form->items);
        int result = 0;
        switch (key) {
        case kTestInputQuit: return kScreenQuit;
        case kTestInputExit: return kScreenExit;
        case kTestInputCalculate:
        case kTestInputDraw: result = Execute(&work, key); break;
        case kTestInputGraphToggle: result = ShowGraphAgain(&work); break;
        default: break; // a re-layout: the other form's items
        }
        if (result == kScreenQuit) return kScreenQuit;
    }
}

// ---- The members that differ

int OrderCentralInverseNormal(TestDriverWork* work)
{
    NormalDistRecord* r = test_drivers::WorkRecord<NormalDistRecord>(work);
    // Applies to tail 0 alone and leaves c9 no greater than c8: 2 and -2 become -2 and 2, while
    // equal values stay put.
    if (r->tail == 0 && CompareRealValues(&r->c9, &r->c8) > 0) std::swap(r->c9, r->c8);
    return 0;
}

int CopyExpectedMatrix(TestDriverWork* work)
{
    const int expected = work->record->expected;
    if (MatCopy(test_drivers::kAnswerMatrix, expected) == MCS_OK) return 0;
    // A failed copy deletes the target matrix, so no partial one remains, and the non-zero return
    // stops Execute before the save.
    MatDelete(expected);
    ShowErrorBox(kErrMemory);
    return kErrMemory;
}

int SaveAnswerList(TestDriverWork* work, const oneside_bcd* /*values*/, int /*count*/)
{
    return SaveAnswerListResults(work->record->saveRes);
}

int ShowAnswerList(TestDriverWork* work, const TestResultSet* /*results*/, const int* /*ids*/, int /*indent*/)
{
    return DistListScreen(work->record->command);
}

int SaveLinRegResults(TestDriverWork* work, const oneside_bcd* values, int count)
{
    // The two saves are alternatives: a zero setting stores the result values, any other setting
    // stores the residuals and leaves values and count unused.
    if (SetupGet(test_drivers::kSetupResidList) == 0) return SaveTestResults(work->record->saveRes, count, values);
    const LinRegTTestRecord* r = test_drivers::WorkRecord<LinRegTTestRecord>(work);
    const int error = StoreLinRegTResiduals(r->xList, r->yList, &r->outB, &r->outA);
    if (error != 0) ShowErrorBox(error);
    return error;
}

int SaveAnovaTable(TestDriverWork* work, const oneside_bcd* /*values*/, int /*count*/)
{
    const AnovaWork* w = test_drivers::WorkRecord<AnovaWork>(work);
    return SaveAnovaResults(work->record->saveRes, work->record->howMany, &w->one, &w->two);
}

int ShowAnovaTable(TestDriverWork* work, const TestResultSet* /*results*/, const int* /*ids*/, int /*indent*/)
{
    const AnovaWork* w = test_drivers::WorkRecord<AnovaWork>(work);
    return AnovaTableScreen(work->record->howMany, &w->one, &w->two);
}

// A target of 22 is kept, while 23 becomes 0. The record is written back only when it changed.
void ResetAnovaSaveRes(StatTestParams* record)
{
    if (record->saveRes <= test_drivers::kAnovaSaveResLast) return;
    record->saveRes = 0;
    SaveStatTestParams(record);
}

// One factor, or two; the means plot needs no table when nothing is saved
// (the graph computes its own cell means).
int ComputeAnova(TestDriverWork* work)
{
    AnovaWork* w = test_drivers::WorkRecord<AnovaWork>(work);
    // FillWork writes a single angle word, so the one-factor record gets its copy here, ahead of
    // the branch that uses it.
    w->one.angleUnit = w->two.angleUnit;
    if (work->record->howMany != 2) return OneWayAnova(&w->one);
    // Returning 0 counts as success, so Execute still goes on to the save and the graph. With a
    // save target set, the table is computed even for a drawing.
    if (work->action == kTestInputDraw && work->record->saveRes == 0) return 0;
    return TwoWayAnova(&w->two);
}
