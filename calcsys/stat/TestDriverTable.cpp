// The rows of the test, interval and distribution drivers: per command its
// item lists, result lines, saved counts, indents, graphs, the fill of the
// working record and the computation.
#include "calcsys/stat/TestDrivers.h"

#include "calcsys/stat/ChiSquareFTests.h"
#include "calcsys/stat/DiscreteDistributions.h"
#include "calcsys/stat/MeanTests.h"
#include "calcsys/stat/NormalDistribution.h"
#include "calcsys/stat/TDistributions.h"
#include "calcsys/stat/TestCommands.h"
#include "calcsys/stat/TestIntervals.h"

#include <cstddef>
#include <initializer_list>

// A cell or a choice of the parameter record copied into a field of a working record.
#define KES_CELL(R, to, from) TestFill{kTestFillCell, std::int16_t(offsetof(R, to)), std::int16_t(offsetof(StatTestParams, from))}
// Describes every test, interval and distribution command as data, so that one driver can run them
// all. A row names the items to ask for, the copies from the shared parameter record into a
// working record, the computation, and the cells to show afterwards. Fields are held as byte
// offsets, and a small adapter casts the raw work bytes to the record type the computation
// expects. The copies must come before the computation, and the after-compute hook before the
// results are shown. Rows are built by Form and Row and looked up by command code.
#define KES_WORD(R, to, from) TestFill{kTestFillWord, std::int16_t(offsetof(R, to)), std::int16_t(offsetof(StatTestParams, from))}
// A result line: its id and the working-record cell it shows.
#define KES_RES(id, R, f) TestDriverResult{id, std::int16_t(offsetof(R, f))}

namespace test_driver_table {

namespace {

// Item kinds of the input screen.
enum : int {
    // The values are written out and leave gaps, such as 16, 32 and 33, so a new kind can be added
    // without shifting the others. They start at 1, which keeps 0 free for the unused places of an
    // item list.
    kData = 1, kP0 = 2, kProb = 3, kNumtrial = 4, kLower = 5, kUpper = 6, kNDf = 7, kDDf = 8, kDf = 9, kArea = 10,
    // kX1 and kN1 belong to the first of two samples, but the rows that ask for them fill from the
    // plain x and n of the parameter record, just as the rows with kX and kN do. Only the second
    // sample has fields of its own, x2 and n2.
    kCLevel = 11, kPooled = 12, kX = 13, kX1 = 14, kX2 = 15, kN = 17, kN1 = 18, kN2 = 19, kSigma = 20,
    // The same pairing holds here: sigma1 is filled from sigma and mean1 from xbar, while sigma2
    // and mean2 come from sigma2 and xbar2.
    kSigma1 = 21, kSigma2 = 22, kXbar = 23, kXbar1 = 24, kXbar2 = 25, kFreq = 26, kFactorA1 = 27,
    kDependent = 28, kHowMany = 29, kFactorA2 = 30, kFactorB = 31, kSigmaCond = 34, kList = 35, kList1 = 36,
    // kList, kList1 and kXList all go with the parameter field list, and kList2 and kYList with
    // list2. A list chosen in a one-sample command is therefore also the first list of a
    // two-sample command and the x list of the regression test.
    kList2 = 37, kXList = 38, kYList = 39, kFreq1 = 40, kFreq2 = 41, kSx = 43, kSx1 = 44, kSx2 = 45,
    // The kinds ending in Cond differ per test, yet every row that uses one fills its tail word
    // from the single field condition. The inverse normal row is different: its tail word comes
    // from the field tail.
    kObserved = 49, kExpected = 50, kBetaCond = 51, kMu0 = 53, kMu = 55, kPropCond = 57, kP1Cond = 58,
    // In each form the last item is kDraw when the form has a graph kind and kCalc when it has
    // none, with the save item just before it. Keep the two in step when a graph is added or
    // removed. kSave22 takes the place of kSave in the analysis of variance forms only.
    kMuCond = 59, kMu1Cond = 60, kSave = 61, kDraw = 62, kCalc = 63, kTail = 64, kSave22 = 65,
};

// Result ids of the result screen.
enum : std::int16_t {
    // rP labels densities as well as probabilities: the normal density row shows c6 under it and
    // the normal cumulative row c7. The id picks the label, and the offset beside it picks the
    // value.
    rMu = 1, rMu1 = 2, rProp = 3, rZ = 4, rP = 5, rXbar = 6, rXbar1 = 7, rXbar2 = 8, rSx = 9, rSx1 = 10,
    rSx2 = 11, rN = 12, rN1 = 13, rN2 = 14, rPhat = 15, rPhat1 = 16, rPhat2 = 17, rX = 18, rLeft = 19,
    // rP1 is the condition line that heads the two-proportion test; the probability of that test
    // still appears under rP.
    rRight = 20, rDf = 21, rSigma1 = 22, rF = 23, rChi2 = 24, rBeta = 25, rT = 26, rA = 27, rB = 28, rS = 29,
    // The low and high ids for z and t show the bounds that the cumulative rows report beside the
    // probability: c10 and c11 in the normal record, c7 and c8 in the t record.
    rR = 30, rR2 = 31, rP1 = 32, rZLow = 33, rZUp = 34, rTLow = 35, rTUp = 36, rSp = 37, rXLow = 38, rXUp = 39,
};

// A condition line that shows no value.
constexpr TestDriverResult Cond(std::int16_t id) { return {id, -1}; }

using NormalR = NormalDistRecord;
using TR = TDistRecord;
using DiscR = DiscreteDistRecord;
using ZIntR = OneSampleZIntervalRecord;
using ZInt2R = TwoSampleZIntervalRecord;
using PIntR = OnePropZIntervalRecord;
using PInt2R = TwoPropZIntervalRecord;
using TIntR = OneSampleTIntervalRecord;
using TInt2R = TwoSampleTIntervalRecord;
using ZTestR = OneSampleZTestRecord;
using ZTest2R = TwoSampleZTestRecord;
using PTestR = OnePropZTestRecord;
using PTest2R = TwoPropZTestRecord;
using TTestR = OneSampleTTestRecord;
using TTest2R = TwoSampleTTestRecord;
using LinR = LinRegTTestRecord;
using ChiR = ChiSquareTestRecord;
using FR = TwoSampleFTestRecord;

// Adapts a computation that takes a mode to the common hook type. The compiler checks that Compute
// accepts Record, but not that the row's fills and results were measured in the same Record,
// because only plain offsets remain of them. All three must name one type in each row.
template <typename Record, int (*Compute)(std::int32_t, Record*)>
int WithMode(TestDriverWork* work)
{
    // The work bytes are read in place, with no copy, so the cells that Compute writes are the
    // ones the result offsets find afterwards. The buffer has to be large enough and suitably
    // aligned for every Record used in the table.
    return Compute(work->mode, reinterpret_cast<Record*>(work->bytes));
}

// For computations without a mode argument: the proportion tests and intervals, the regression
// test and the chi-square test. Each of these rows has a single form, so there is no choice
// between list and number input to pass on.
template <typename Record, int (*Compute)(Record*)>
int WithoutMode(TestDriverWork* work)
{
    return Compute(reinterpret_cast<Record*>(work->bytes));
}

// The F test's record is the start of its graph record, whose two bound cells follow it.
int ComputeFTest(TestDriverWork* work)
{
    // The fills and results of this row are measured from TwoSampleFTestRecord but applied to the
    // start of the work bytes. They hit the right fields only while test stays the first member of
    // the graph record.
    return TwoSampleFTest(work->mode, &reinterpret_cast<FTestGraphRecord*>(work->bytes)->test);
}

// The argument order matters at the call sites: the two bare numbers after the results are the
// saved count and then the indent. In "1, 4" one result is saved and the indent is 4.
constexpr TestDriverForm Form(std::initializer_list<int> items, std::initializer_list<TestDriverResult> results,
                              int saved, int indent, TestGraphKind graph = kTestGraphNone,
                              TestSaveHook save = nullptr, TestShowHook show = nullptr)
{
    // Value initialisation sets every unused item, result and hook to zero or null, so a short
    // list needs no explicit end entry.
    TestDriverForm f{};
    int i = 0;
    // No bound is tested here, so a form must not list more items than the array holds. The
    // longest lists are the number forms of the two-sample t rows, with 11 items each.
    for (int k : items) f.items[i++] = k;
    // The index starts again for the second array; without this the results would begin after as
    // many empty places as there are items.
    i = 0;
    // The order given is kept. The longest list is the list form of the two-sample t test, with 11
    // lines including its condition line, so the results array needs at least that many places.
    for (const TestDriverResult& r : results) f.results[i++] = r;
    // A count written as a number equals the number of result lines, less one where the first line
    // states the hypothesis. The one-proportion test has 5 lines and saves 4, and the chi-square
    // test has 3 lines, no condition, and saves 3. Adding a result line to such a form means
    // raising this number too.
    f.saved = saved;
    // Forms with a single result line all use 4; the longer ones use 0 to 3.
    f.indent = indent;
    // Given per form and not per row, because the analysis of variance has a graph for two factors
    // and none for one.
    f.graph = graph;
    // Set only for the answer lists, the regression test and the analysis of variance; null
    // elsewhere, so a caller has to test it first.
    f.save = save;
    // Set only for forms without result lines, the answer lists and the analysis of variance. The
    // regression test has a save hook but no show hook, since its results are ordinary lines.
    f.show = show;
    return f;
}

// The last two hooks default to null. A row that needs only enter has to pass nullptr for
// afterCompute, as the analysis of variance row does.
constexpr TestDriverRow Row(int code, TestFormChoice choice, TestDriverForm first, TestDriverForm second,
                            std::initializer_list<TestFill> fills, TestComputeHook compute,
                            TestAfterComputeHook afterCompute = nullptr, void (*enter)(StatTestParams*) = nullptr)
{
    // Zeroes the row first, so fill places beyond the given list stay empty.
    TestDriverRow row{};
    row.code = code;
    // Names what decides between the two forms. Where there is a choice, the deciding item (kData,
    // kTail or kHowMany) comes first in both forms, so the user can still switch from either one.
    row.choice = choice;
    row.forms[0] = first;
    // Left empty by the rows marked kTestFormOnly, so their second form must not be run. In the
    // rows chosen by data source, the first form takes lists and the second takes numbers.
    row.forms[1] = second;
    int i = 0;
    // One fill list serves both forms, so it names the inputs of each: the one-sample z interval
    // lists xbar and n as well as its data and frequency lists. The two-sample t rows are the
    // longest with 12 fills, which the array must be able to hold.
    for (const TestFill& f : fills) row.fills[i++] = f;
    row.compute = compute;
    // Used by two rows: the inverse normal, to put the two ends of a central area in order, and
    // the chi-square test, to copy the expected matrix. Both need finished results, so the hook
    // cannot run earlier than compute.
    row.afterCompute = afterCompute;
    // Takes the parameter record and not the work area, so it can act before any fill is made.
    // Only the analysis of variance sets it.
    row.enter = enter;
    return row;
}

// The discrete distributions: the list form fills the answer list and shows it.
constexpr TestDriverForm AnswerListForm(std::initializer_list<int> items)
{
    // With no result lines and a saved count of 0, saving and showing are left entirely to the two
    // hooks. It is the first form of all six discrete rows; their second form, for a single x,
    // shows one ordinary probability line.
    return Form(items, {}, 0, 0, kTestGraphNone, SaveAnswerList, ShowAnswerList);
}

// A cell number means something only within its own row. Degrees of freedom go to c4 for Student's
// t but to c3 for chi-square, and the density is then read from c5 or c4. Binomial rows put the
// trials in c0, p in c1 and x in c2 and read c3; Poisson and geometric rows have one parameter, so
// x is c1 and the result c2. Where a list form shows a computed cell such as outMean, the number
// form shows the input cell mean instead. Word fills suit choices and lists, cell fills numbers; a
// wrong kind still compiles.
const TestDriverRow kRows[] = {
    // ---- Distributions
    Row(kDistNormalPd, kTestFormOnly, Form({kX, kSigma, kMu, kSave, kDraw}, {KES_RES(rP, NormalR, c6)}, 1, 4, kTestGraphNormalPd), {},
        {KES_CELL(NormalR, c0, x), KES_CELL(NormalR, c4, sigma), KES_CELL(NormalR, c5, mu)},
        WithMode<NormalR, NormalPd>),
    Row(kDistNormalCd, kTestFormOnly,
        Form({kLower, kUpper, kSigma, kMu, kSave, kCalc},
             {KES_RES(rP, NormalR, c7), KES_RES(rZLow, NormalR, c10), KES_RES(rZUp, NormalR, c11)}, 3, 0), {},
        {KES_CELL(NormalR, c1, lower), KES_CELL(NormalR, c2, upper), KES_CELL(NormalR, c4, sigma), KES_CELL(NormalR, c5, mu)},
        WithMode<NormalR, NormalCd>),
    // Central shows both ends in ascending order, Left and Right the one x.
    Row(kDistInverseNormal, kTestFormTail,
        Form({kTail, kArea, kSigma, kMu, kSave, kCalc}, {KES_RES(rXLow, NormalR, c9), KES_RES(rXUp, NormalR, c8)}, 2, 0),
        Form({kTail, kArea, kSigma, kMu, kSave, kCalc}, {KES_RES(rX, NormalR, c8)}, 1, 4),
        {KES_WORD(NormalR, tail, tail), KES_CELL(NormalR, c3, area), KES_CELL(NormalR, c4, sigma), KES_CELL(NormalR, c5, mu)},
        WithMode<NormalR, InvNormal>, OrderCentralInverseNormal),
    Row(kDistStudentTPd, kTestFormOnly, Form({kX, kDf, kSave, kDraw}, {KES_RES(rP, TR, c5)}, 1, 4, kTestGraphStudentTPd), {},
        {KES_CELL(TR, c0, x), KES_CELL(TR, c4, df)}, WithMode<TR, StudentTPd>),
    Row(kDistStudentTCd, kTestFormOnly,
        Form({kLower, kUpper, kDf, kSave, kCalc}, {KES_RES(rP, TR, c6), KES_RES(rTLow, TR, c7), KES_RES(rTUp, TR, c8)}, 3, 0), {},
        {KES_CELL(TR, c1, lower), KES_CELL(TR, c2, upper), KES_CELL(TR, c4, df)}, WithMode<TR, StudentTCd>),
    Row(kDistChiSquarePd, kTestFormOnly, Form({kX, kDf, kSave, kDraw}, {KES_RES(rP, TR, c4)}, 1, 4, kTestGraphChiSquarePd), {},
        {KES_CELL(TR, c0, x), KES_CELL(TR, c3, df)}, WithMode<TR, ChiSquarePd>),
    Row(kDistChiSquareCd, kTestFormOnly, Form({kLower, kUpper, kDf, kSave, kCalc}, {KES_RES(rP, TR, c5)}, 1, 4), {},
        {KES_CELL(TR, c1, lower), KES_CELL(TR, c2, upper), KES_CELL(TR, c3, df)}, WithMode<TR, ChiSquareCd>),
    Row(kDistFPd, kTestFormOnly, Form({kX, kNDf, kDDf, kSave, kDraw}, {KES_RES(rP, TR, c5)}, 1, 4, kTestGraphFPd), {},
        {KES_CELL(TR, c0, x), KES_CELL(TR, c3, numDf), KES_CELL(TR, c4, denDf)}, WithMode<TR, FDistPd>),
    Row(kDistFCd, kTestFormOnly, Form({kLower, kUpper, kNDf, kDDf, kSave, kCalc}, {KES_RES(rP, TR, c6)}, 1, 4), {},
        {KES_CELL(TR, c1, lower), KES_CELL(TR, c2, upper), KES_CELL(TR, c3, numDf), KES_CELL(TR, c4, denDf)},
        WithMode<TR, FDistCd>),
    Row(kDistBinomialPd, kTestFormData, AnswerListForm({kData, kList, kNumtrial, kProb, kSave, kCalc}),
        Form({kData, kX, kNumtrial, kProb, kSave, kCalc}, {KES_RES(rP, DiscR, c3)}, 1, 4),
        {KES_WORD(DiscR, xList, list), KES_CELL(DiscR, c0, numTrial), KES_CELL(DiscR, c1, p), KES_CELL(DiscR, c2, x)},
        WithMode<DiscR, BinomialPd>),
    Row(kDistBinomialCd, kTestFormData, AnswerListForm({kData, kList, kNumtrial, kProb, kSave, kCalc}),
        Form({kData, kX, kNumtrial, kProb, kSave, kCalc}, {KES_RES(rP, DiscR, c3)}, 1, 4),
        {KES_WORD(DiscR, xList, list), KES_CELL(DiscR, c0, numTrial), KES_CELL(DiscR, c1, p), KES_CELL(DiscR, c2, x)},
        WithMode<DiscR, BinomialCd>),
    Row(kDistPoissonPd, kTestFormData, AnswerListForm({kData, kList, kMu, kSave, kCalc}),
        Form({kData, kX, kMu, kSave, kCalc}, {KES_RES(rP, DiscR, c2)}, 1, 4),
        {KES_WORD(DiscR, xList, list), KES_CELL(DiscR, c0, mu), KES_CELL(DiscR, c1, x)}, WithMode<DiscR, PoissonPd>),
    Row(kDistPoissonCd, kTestFormData, AnswerListForm({kData, kList, kMu, kSave, kCalc}),
        Form({kData, kX, kMu, kSave, kCalc}, {KES_RES(rP, DiscR, c2)}, 1, 4),
        {KES_WORD(DiscR, xList, list), KES_CELL(DiscR, c0, mu), KES_CELL(DiscR, c1, x)}, WithMode<DiscR, PoissonCd>),
    Row(kDistGeometricPd, kTestFormData, AnswerListForm({kData, kList, kProb, kSave, kCalc}),
        Form({kData, kX, kProb, kSave, kCalc}, {KES_RES(rP, DiscR, c2)}, 1, 4),
        {KES_WORD(DiscR, xList, list), KES_CELL(DiscR, c0, p), KES_CELL(DiscR, c1, x)}, WithMode<DiscR, GeometricPd>),
    Row(kDistGeometricCd, kTestFormData, AnswerListForm({kData, kList, kProb, kSave, kCalc}),
        Form({kData, kX, kProb, kSave, kCalc}, {KES_RES(rP, DiscR, c2)}, 1, 4),
        {KES_WORD(DiscR, xList, list), KES_CELL(DiscR, c0, p), KES_CELL(DiscR, c1, x)}, WithMode<DiscR, GeometricCd>),

    // ---- Intervals
    Row(kIntervalOneSampleZ, kTestFormData,
        Form({kData, kCLevel, kSigma, kList, kFreq, kSave, kCalc},
             {KES_RES(rLeft, ZIntR, outLeft), KES_RES(rRight, ZIntR, outRight), KES_RES(rXbar, ZIntR, outMean),
              KES_RES(rSx, ZIntR, outSx), KES_RES(rN, ZIntR, outN)}, kTestSaveAll, 0),
        Form({kData, kCLevel, kSigma, kXbar, kN, kSave, kCalc},
             {KES_RES(rLeft, ZIntR, outLeft), KES_RES(rRight, ZIntR, outRight), KES_RES(rXbar, ZIntR, mean),
              KES_RES(rN, ZIntR, n)}, kTestSaveAll, 0),
        {KES_CELL(ZIntR, level, cLevel), KES_CELL(ZIntR, sigma, sigma), KES_CELL(ZIntR, mean, xbar), KES_CELL(ZIntR, n, n),
         KES_WORD(ZIntR, dataList, list), KES_WORD(ZIntR, freqList, freq)},
        WithMode<ZIntR, OneSampleZInterval>),
    Row(kIntervalTwoSampleZ, kTestFormData,
        Form({kData, kCLevel, kSigma1, kSigma2, kList1, kList2, kFreq1, kFreq2, kSave, kCalc},
             {KES_RES(rLeft, ZInt2R, outLeft), KES_RES(rRight, ZInt2R, outRight), KES_RES(rXbar1, ZInt2R, outMean1),
              KES_RES(rXbar2, ZInt2R, outMean2), KES_RES(rSx1, ZInt2R, outSx1), KES_RES(rSx2, ZInt2R, outSx2),
              KES_RES(rN1, ZInt2R, outN1), KES_RES(rN2, ZInt2R, outN2)}, kTestSaveAll, 0),
        Form({kData, kCLevel, kSigma1, kSigma2, kXbar1, kN1, kXbar2, kN2, kSave, kCalc},
             {KES_RES(rLeft, ZInt2R, outLeft), KES_RES(rRight, ZInt2R, outRight), KES_RES(rXbar1, ZInt2R, mean1),
              KES_RES(rXbar2, ZInt2R, mean2), KES_RES(rN1, ZInt2R, n1), KES_RES(rN2, ZInt2R, n2)}, kTestSaveAll, 0),
        {KES_CELL(ZInt2R, level, cLevel), KES_CELL(ZInt2R, sigma1, sigma), KES_CELL(ZInt2R, sigma2, sigma2),
         KES_CELL(ZInt2R, mean1, xbar), KES_CELL(ZInt2R, mean2, xbar2), KES_CELL(ZInt2R, n1, n), KES_CELL(ZInt2R, n2, n2),
         KES_WORD(ZInt2R, list1, list), KES_WORD(ZInt2R, list2, list2), KES_WORD(ZInt2R, freq1, freq),
         KES_WORD(ZInt2R, freq2, freq2)},
        WithMode<ZInt2R, TwoSampleZInterval>),
    Row(kIntervalOnePropZ, kTestFormOnly,
        Form({kCLevel, kX, kN, kSave, kCalc},
             {KES_RES(rLeft, PIntR, outLeft), KES_RES(rRight, PIntR, outRight), KES_RES(rPhat, PIntR, outPhat),
              KES_RES(rN, PIntR, n)}, 4, 0), {},
        {KES_CELL(PIntR, level, cLevel), KES_CELL(PIntR, x, x), KES_CELL(PIntR, n, n)},
        WithoutMode<PIntR, OnePropZInterval>),
    Row(kIntervalTwoPropZ, kTestFormOnly,
        Form({kCLevel, kX1, kN1, kX2, kN2, kSave, kCalc},
             {KES_RES(rLeft, PInt2R, outLeft), KES_RES(rRight, PInt2R, outRight), KES_RES(rPhat1, PInt2R, outPhat1),
              KES_RES(rPhat2, PInt2R, outPhat2), KES_RES(rN1, PInt2R, n1), KES_RES(rN2, PInt2R, n2)}, 6, 0), {},
        {KES_CELL(PInt2R, level, cLevel), KES_CELL(PInt2R, x1, x), KES_CELL(PInt2R, x2, x2), KES_CELL(PInt2R, n1, n),
         KES_CELL(PInt2R, n2, n2)},
        WithoutMode<PInt2R, TwoPropZInterval>),
    Row(kIntervalOneSampleT, kTestFormData,
        Form({kData, kCLevel, kList, kFreq, kSave, kCalc},
             {KES_RES(rLeft, TIntR, outLeft), KES_RES(rRight, TIntR, outRight), KES_RES(rXbar, TIntR, outMean),
              KES_RES(rSx, TIntR, outSx), KES_RES(rN, TIntR, outN)}, 5, 0),
        Form({kData, kCLevel, kXbar, kSx, kN, kSave, kCalc},
             {KES_RES(rLeft, TIntR, outLeft), KES_RES(rRight, TIntR, outRight), KES_RES(rXbar, TIntR, mean),
              KES_RES(rSx, TIntR, sx), KES_RES(rN, TIntR, n)}, 5, 0),
        {KES_CELL(TIntR, level, cLevel), KES_CELL(TIntR, mean, xbar), KES_CELL(TIntR, sx, sx), KES_CELL(TIntR, n, n),
         KES_WORD(TIntR, dataList, list), KES_WORD(TIntR, freqList, freq)},
        WithMode<TIntR, OneSampleTInterval>),
    Row(kIntervalTwoSampleT, kTestFormData,
        Form({kData, kCLevel, kList1, kList2, kFreq1, kFreq2, kPooled, kSave, kCalc},
             {KES_RES(rLeft, TInt2R, outLeft), KES_RES(rRight, TInt2R, outRight), KES_RES(rDf, TInt2R, outDf),
              KES_RES(rXbar1, TInt2R, outMean1), KES_RES(rXbar2, TInt2R, outMean2), KES_RES(rSx1, TInt2R, outSx1),
              KES_RES(rSx2, TInt2R, outSx2), KES_RES(rSp, TInt2R, outSp), KES_RES(rN1, TInt2R, outN1),
              KES_RES(rN2, TInt2R, outN2)}, kTestSaveAll, 0),
        Form({kData, kCLevel, kXbar1, kSx1, kN1, kXbar2, kSx2, kN2, kPooled, kSave, kCalc},
             {KES_RES(rLeft, TInt2R, outLeft), KES_RES(rRight, TInt2R, outRight), KES_RES(rDf, TInt2R, outDf),
              KES_RES(rXbar1, TInt2R, mean1), KES_RES(rXbar2, TInt2R, mean2), KES_RES(rSx1, TInt2R, sx1),
              KES_RES(rSx2, TInt2R, sx2), KES_RES(rSp, TInt2R, outSp), KES_RES(rN1, TInt2R, n1),
              KES_RES(rN2, TInt2R, n2)}, kTestSaveAll, 0),
        {KES_CELL(TInt2R, level, cLevel), KES_CELL(TInt2R, mean1, xbar), KES_CELL(TInt2R, mean2, xbar2),
         KES_CELL(TInt2R, sx1, sx), KES_CELL(TInt2R, sx2, sx2), KES_CELL(TInt2R, n1, n), KES_CELL(TInt2R, n2, n2),
         KES_WORD(TInt2R, list1, list), KES_WORD(TInt2R, list2, list2), KES_WORD(TInt2R, freq1, freq),
         KES_WORD(TInt2R, freq2, freq2), KES_WORD(TInt2R, pooled, pooled)},
        WithMode<TInt2R, TwoSampleTInterval>),

    // ---- Tests
    Row(kTestOneSampleZ, kTestFormData,
        Form({kData, kMuCond, kMu0, kSigma, kList, kFreq, kSave, kDraw},
             {KES_RES(rMu, ZTestR, mu0), KES_RES(rZ, ZTestR, outZ), KES_RES(rP, ZTestR, outP),
              KES_RES(rXbar, ZTestR, outMean), KES_RES(rSx, ZTestR, outSx), KES_RES(rN, ZTestR, outN)},
             kTestSaveAll, 1, kTestGraphOneSampleZ),
        Form({kData, kMuCond, kMu0, kSigma, kXbar, kN, kSave, kDraw},
             {KES_RES(rMu, ZTestR, mu0), KES_RES(rZ, ZTestR, outZ), KES_RES(rP, ZTestR, outP),
              KES_RES(rXbar, ZTestR, mean), KES_RES(rN, ZTestR, n)}, kTestSaveAll, 1, kTestGraphOneSampleZ),
        {KES_WORD(ZTestR, tail, condition), KES_CELL(ZTestR, mu0, mu0), KES_CELL(ZTestR, sigma, sigma),
         KES_CELL(ZTestR, mean, xbar), KES_CELL(ZTestR, n, n), KES_WORD(ZTestR, dataList, list),
         KES_WORD(ZTestR, freqList, freq)},
        WithMode<ZTestR, OneSampleZTest>),
    Row(kTestTwoSampleZ, kTestFormData,
        Form({kData, kMu1Cond, kSigma1, kSigma2, kList1, kList2, kFreq1, kFreq2, kSave, kDraw},
             {Cond(rMu1), KES_RES(rZ, ZTest2R, outZ), KES_RES(rP, ZTest2R, outP), KES_RES(rXbar1, ZTest2R, outMean1),
              KES_RES(rXbar2, ZTest2R, outMean2), KES_RES(rSx1, ZTest2R, outSx1), KES_RES(rSx2, ZTest2R, outSx2),
              KES_RES(rN1, ZTest2R, outN1), KES_RES(rN2, ZTest2R, outN2)}, kTestSaveAll, 0, kTestGraphTwoSampleZ),
        Form({kData, kMu1Cond, kSigma1, kSigma2, kXbar1, kN1, kXbar2, kN2, kSave, kDraw},
             {Cond(rMu1), KES_RES(rZ, ZTest2R, outZ), KES_RES(rP, ZTest2R, outP), KES_RES(rXbar1, ZTest2R, mean1),
              KES_RES(rXbar2, ZTest2R, mean2), KES_RES(rN1, ZTest2R, n1), KES_RES(rN2, ZTest2R, n2)},
             kTestSaveAll, 0, kTestGraphTwoSampleZ),
        {KES_WORD(ZTest2R, tail, condition), KES_CELL(ZTest2R, sigma1, sigma), KES_CELL(ZTest2R, sigma2, sigma2),
         KES_CELL(ZTest2R, mean1, xbar), KES_CELL(ZTest2R, mean2, xbar2), KES_CELL(ZTest2R, n1, n),
         KES_CELL(ZTest2R, n2, n2), KES_WORD(ZTest2R, list1, list), KES_WORD(ZTest2R, list2, list2),
         KES_WORD(ZTest2R, freq1, freq), KES_WORD(ZTest2R, freq2, freq2)},
        WithMode<ZTest2R, TwoSampleZTest>),
    Row(kTestOnePropZ, kTestFormOnly,
        Form({kPropCond, kP0, kX, kN, kSave, kDraw},
             {KES_RES(rProp, PTestR, p0), KES_RES(rZ, PTestR, outZ), KES_RES(rP, PTestR, outP),
              KES_RES(rPhat, PTestR, outPhat), KES_RES(rN, PTestR, n)}, 4, 1, kTestGraphOnePropZ), {},
        {KES_WORD(PTestR, tail, condition), KES_CELL(PTestR, p0, p0), KES_CELL(PTestR, x, x), KES_CELL(PTestR, n, n)},
        WithoutMode<PTestR, OnePropZTest>),
    Row(kTestTwoPropZ, kTestFormOnly,
        Form({kP1Cond, kX1, kN1, kX2, kN2, kSave, kDraw},
             {Cond(rP1), KES_RES(rZ, PTest2R, outZ), KES_RES(rP, PTest2R, outP), KES_RES(rPhat1, PTest2R, outPhat1),
              KES_RES(rPhat2, PTest2R, outPhat2), KES_RES(rPhat, PTest2R, outPhat), KES_RES(rN1, PTest2R, n1),
              KES_RES(rN2, PTest2R, n2)}, 7, 3, kTestGraphTwoPropZ), {},
        {KES_WORD(PTest2R, tail, condition), KES_CELL(PTest2R, x1, x), KES_CELL(PTest2R, x2, x2), KES_CELL(PTest2R, n1, n),
         KES_CELL(PTest2R, n2, n2)},
        WithoutMode<PTest2R, TwoPropZTest>),
    Row(kTestOneSampleT, kTestFormData,
        Form({kData, kMuCond, kMu0, kList, kFreq, kSave, kDraw},
             {KES_RES(rMu, TTestR, mu0), KES_RES(rT, TTestR, outT), KES_RES(rP, TTestR, outP),
              KES_RES(rXbar, TTestR, outMean), KES_RES(rSx, TTestR, outSx), KES_RES(rN, TTestR, outN)},
             5, 1, kTestGraphOneSampleT),
        Form({kData, kMuCond, kMu0, kXbar, kSx, kN, kSave, kDraw},
             {KES_RES(rMu, TTestR, mu0), KES_RES(rT, TTestR, outT), KES_RES(rP, TTestR, outP),
              KES_RES(rXbar, TTestR, mean), KES_RES(rSx, TTestR, sx), KES_RES(rN, TTestR, n)},
             5, 1, kTestGraphOneSampleT),
        {KES_WORD(TTestR, tail, condition), KES_CELL(TTestR, mu0, mu0), KES_CELL(TTestR, mean, xbar),
         KES_CELL(TTestR, sx, sx), KES_CELL(TTestR, n, n), KES_WORD(TTestR, dataList, list),
         KES_WORD(TTestR, freqList, freq)},
        WithMode<TTestR, OneSampleTTest>),
    Row(kTestTwoSampleT, kTestFormData,
        Form({kData, kMu1Cond, kList1, kList2, kFreq1, kFreq2, kPooled, kSave, kDraw},
             {Cond(rMu1), KES_RES(rT, TTest2R, outT), KES_RES(rP, TTest2R, outP), KES_RES(rDf, TTest2R, outDf),
              KES_RES(rXbar1, TTest2R, outMean1), KES_RES(rXbar2, TTest2R, outMean2), KES_RES(rSx1, TTest2R, outSx1),
              KES_RES(rSx2, TTest2R, outSx2), KES_RES(rSp, TTest2R, outSp), KES_RES(rN1, TTest2R, outN1),
              KES_RES(rN2, TTest2R, outN2)}, kTestSaveAll, 0, kTestGraphTwoSampleT),
        Form({kData, kMu1Cond, kXbar1, kSx1, kN1, kXbar2, kSx2, kN2, kPooled, kSave, kDraw},
             {Cond(rMu1), KES_RES(rT, TTest2R, outT), KES_RES(rP, TTest2R, outP), KES_RES(rDf, TTest2R, outDf),
              KES_RES(rXbar1, TTest2R, mean1), KES_RES(rXbar2, TTest2R, mean2), KES_RES(rSx1, TTest2R, sx1),
              KES_RES(rSx2, TTest2R, sx2), KES_RES(rSp, TTest2R, outSp), KES_RES(rN1, TTest2R, n1),
              KES_RES(rN2, TTest2R, n2)}, kTestSaveAll, 0, kTestGraphTwoSampleT),
        {KES_WORD(TTest2R, tail, condition), KES_CELL(TTest2R, mean1, xbar), KES_CELL(TTest2R, mean2, xbar2),
         KES_CELL(TTest2R, sx1, sx), KES_CELL(TTest2R, sx2, sx2), KES_CELL(TTest2R, n1, n), KES_CELL(TTest2R, n2, n2),
         KES_WORD(TTest2R, list1, list), KES_WORD(TTest2R, list2, list2), KES_WORD(TTest2R, freq1, freq),
         KES_WORD(TTest2R, freq2, freq2), KES_WORD(TTest2R, pooled, pooled)},
        WithMode<TTest2R, TwoSampleTTest>),
    Row(kTestLinRegT, kTestFormOnly,
        Form({kBetaCond, kXList, kYList, kFreq, kSave, kCalc},
             {Cond(rBeta), KES_RES(rT, LinR, outT), KES_RES(rP, LinR, outP), KES_RES(rDf, LinR, outDf),
              KES_RES(rA, LinR, outA), KES_RES(rB, LinR, outB), KES_RES(rS, LinR, outS), KES_RES(rR, LinR, outR),
              KES_RES(rR2, LinR, outR2)}, 8, 2, kTestGraphNone, SaveLinRegResults), {},
        {KES_WORD(LinR, tail, condition), KES_WORD(LinR, xList, list), KES_WORD(LinR, yList, list2),
         KES_WORD(LinR, freqList, freq)},
        WithoutMode<LinR, LinRegTTest>),
    Row(kTestChiSquare, kTestFormOnly,
        Form({kObserved, kExpected, kSave, kDraw},
             {KES_RES(rChi2, ChiR, outChi2), KES_RES(rP, ChiR, outP), KES_RES(rDf, ChiR, outDf)}, 3, 3,
             kTestGraphChiSquare), {},
        {KES_WORD(ChiR, observed, observed)}, WithoutMode<ChiR, ChiSquareTest>, CopyExpectedMatrix),
    Row(kTestTwoSampleF, kTestFormData,
        Form({kData, kSigmaCond, kList1, kList2, kFreq1, kFreq2, kSave, kDraw},
             {Cond(rSigma1), KES_RES(rF, FR, outF), KES_RES(rP, FR, outP), KES_RES(rXbar1, FR, outMean1),
              KES_RES(rXbar2, FR, outMean2), KES_RES(rSx1, FR, outSx1), KES_RES(rSx2, FR, outSx2),
              KES_RES(rN1, FR, outN1), KES_RES(rN2, FR, outN2)}, kTestSaveAll, 0, kTestGraphTwoSampleF),
        Form({kData, kSigmaCond, kSx1, kN1, kSx2, kN2, kSave, kDraw},
             {Cond(rSigma1), KES_RES(rF, FR, outF), KES_RES(rP, FR, outP), KES_RES(rSx1, FR, sx1),
              KES_RES(rSx2, FR, sx2), KES_RES(rN1, FR, n1), KES_RES(rN2, FR, n2)}, kTestSaveAll, 0,
             kTestGraphTwoSampleF),
        {KES_WORD(FR, tail, condition), KES_WORD(FR, list1, list), KES_WORD(FR, list2, list2), KES_WORD(FR, freq1, freq),
         KES_WORD(FR, freq2, freq2), KES_CELL(FR, sx1, sx), KES_CELL(FR, sx2, sx2), KES_CELL(FR, n1, n),
         KES_CELL(FR, n2, n2)},
        ComputeFTest),
    Row(kTestAnova, kTestFormHowMany,
        Form({kHowMany, kFactorA1, kDependent, kSave22, kCalc}, {}, 0, 0, kTestGraphNone, SaveAnovaTable, ShowAnovaTable),
        Form({kHowMany, kFactorA2, kFactorB, kDependent, kSave22, kDraw}, {}, 0, 0, kTestGraphAnovaMeans, SaveAnovaTable,
             ShowAnovaTable),
        {KES_WORD(AnovaWork, two.aList, factorA), KES_WORD(AnovaWork, two.bList, factorB),
         KES_WORD(AnovaWork, two.dependentList, dependent), KES_WORD(AnovaWork, one.factorList, factorA),
         KES_WORD(AnovaWork, one.dependentList, dependent)},
        ComputeAnova, nullptr, ResetAnovaSaveRes),
};

} // namespace

} // namespace test_driver_table

// Gives the table a name outside the unnamed namespace. A const at namespace scope is local to its
// source file by default, so use from elsewhere depends on an extern declaration in an included
// header.
const TestDriverRow* const kTestDriverTable = test_driver_table::kRows;
// Taken from the array itself, so the count follows when a row is added or removed. At present it
// is 31, one row for each code from 50 to 81 except 60.
const int kTestDriverCount = int(sizeof test_driver_table::kRows / sizeof test_driver_table::kRows[0]);

// The pointer returned refers to the static table, so it stays valid for the whole run and the
// caller must not free it.
const TestDriverRow* FindTestDriverRow(int code)
{
    // The rows stand in groups with the distributions first, so their order does not follow the
    // codes: code 68 is at index 1 and code 50 near the end. A code therefore has to be searched
    // for and cannot serve as an index.
    for (int i = 0; i < kTestDriverCount; ++i)
        if (kTestDriverTable[i].code == code) return &kTestDriverTable[i];
    // Reached for 60 and for any code without a row, so the caller has to check for null before
    // using the result.
    return nullptr;
}

#undef KES_CELL
#undef KES_WORD
#undef KES_RES
