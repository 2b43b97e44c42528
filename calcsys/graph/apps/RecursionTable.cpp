// Generation of the recursion table from the formulas AN, BN, CN.
#include "calcsys/graph/apps/RecursionTable.h"

#include "calcsys/eval/EvalCore.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/StatReals.h"

#include <cstring>

namespace recursion_table {
namespace {
constexpr int kMaxRows = 255;
constexpr int kMaxSpan = 1000;

// Working terms in RECRW.
constexpr int kCodeN = 0x119;
constexpr int kCodeRowN = 0x11D;
// Each array holds a, b and c in order, so index i goes with formula i + 1 and with the mask bits
// shifted left by i.
constexpr int kTermCode[3] = {0x110, 0x113, 0x116};
constexpr int kNextCode[3] = {0x111, 0x114, 0x117};
constexpr int kSumCode[3] = {0x11A, 0x11B, 0x11C};

constexpr std::uint32_t kFuncHeaderSize = 4;
constexpr char kWorkRecordName[] = "RECRW";

constexpr std::uint32_t kRecurEvalFlags = kEvalRecursionTerms | kEvalAllowScalar;

using PutSequence = int (*)(int, const complex_bcd*, const complex_bcd*, int, int, int);
constexpr PutSequence kPut[3] = {RecurTablePutOne, RecurTablePutTwo, RecurTablePutThree};

bool IsTwoByteLead(TokByte b)
{
    return b == 0x7F || b == 0xF7 || b == 0xF9 || b == 0xE5 || b == 0xE6 || b == 0xE7;
}

oneside_bcd Work(int code)
{
    oneside_bcd v{};
    RecRwGetField(code, &v);
    return v;
}

int SetWork(int code, const oneside_bcd& v)
{
    return RecRwSetField(code, &v) == 0 ? 0 : static_cast<int>(kErrMemory);
}

oneside_bcd Range(int code)
{
    oneside_bcd v{};
    RecurRangeGet(code, &v);
    return v;
}

complex_bcd Complex(const oneside_bcd& re)
{
    complex_bcd c{};
    c.re = re;
    return c;
}

oneside_bcd Whole(int n)
{
    oneside_bcd v{};
    IntToValue(static_cast<std::int16_t>(n), &v);
    return v;
}

// The text of formula i when it ends inside its item; null otherwise.
const TokByte* FormulaText(int formula)
{
    const char* name = RecurFuncName(formula);
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // The size is compared with the header first: below 4 the unsigned subtraction would wrap and
    // the search would run past the item.
    if (name == nullptr || McsPointerByKind(MCS_KIND_GRAPH_FUNC, name, &size, &data) != MCS_OK ||
        size <= kFuncHeaderSize || std::memchr(data + kFuncHeaderSize, 0, size - kFuncHeaderSize) == nullptr)
        return nullptr;
    return data + kFuncHeaderSize;
}

// The whole working record in one piece (one look-up each way).
bool ReadWorkRecord(oneside_bcd* work)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByKind(MCS_KIND_APLWORK, kWorkRecordName, &size, &data) != MCS_OK || size < kRecurRangeSize)
        return false;
    std::memcpy(work, data, kRecurRangeSize);
    return true;
}

bool WriteWorkRecord(const oneside_bcd* work)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByKind(MCS_KIND_APLWORK, kWorkRecordName, &size, &data) != MCS_OK || size < kRecurRangeSize)
        return false;
    std::memcpy(data, work, kRecurRangeSize);
    return true;
}

// Start as a one-digit non-negative integer, else -1.
int SmallStart(const oneside_bcd& start)
{
    const oneside_bcd ten = Whole(10);
    const oneside_bcd zero = Whole(0);
    // RecurFirstRows compares the start with 0, 1 and 2 at most, so all else may share the answer
    // -1. The tests come before the conversion to an int.
    if (IsIntegerValue(&start) != 1 || RealIsLess(&start, &zero) != 0 || RealIsLess(&start, &ten) != 1)
        return -1;
    return ValueToInt(&start);
}

} // namespace
} // namespace recursion_table

int RecurTextRefs(const TokByte* text, std::uint32_t size)
{
    if (text == nullptr || std::memchr(text, 0, size) == nullptr)
        return 0;
    // Example: the bytes 7F A0 2B F9 12 00 give a at the first pair, pass 2B as a single byte,
    // give c at the second pair and return 1 | 4 = 5.
    int bits = 0;
    // The terminator lies inside the item, so a lead byte is always followed
    // by a byte of the item; a lead byte just before the terminator ends the
    // text there.
    for (std::uint32_t i = 0; text[i] != 0;) {
        const TokByte lead = text[i];
        if (!recursion_table::IsTwoByteLead(lead)) {
            ++i;
            continue;
        }
        const TokByte second = text[i + 1];
        if (second == 0)
            break;
        if (lead == 0x7F && (second == 0xA0 || second == 0xA1))
            bits |= kRecurComputeA;
        else if (lead == 0x7F && (second == 0xA7 || second == 0xA8))
            bits |= kRecurComputeB;
        else if (lead == 0xF9 && (second == 0x12 || second == 0x13))
            bits |= kRecurComputeC;
        i += 2;
    }
    return bits;
}

int RecurFormulaRefs(int formula)
{
    return RecurTextRefs(RecurFuncGetText(formula), RecurFuncGetTextSize(formula));
}

int RecursionDependencies(int* mask)
{
    // Each formula's direct references are widened by those of the formulas it refers to, because
    // a sequence needed only by another must be computed too. With three sequences one further
    // step reaches all there is to reach. Example: AN refers to b, BN to c and CN to nothing, so
    // d1 = 2, d2 = 4 and a = 2 | 4 = 6.
    const int d1 = RecurFormulaRefs(1);
    const int d2 = RecurFormulaRefs(2);
    const int d3 = RecurFormulaRefs(3);
    const int a = d1 | ((d1 & kRecurComputeB) ? d2 : 0) | ((d1 & kRecurComputeC) ? d3 : 0);
    const int b = d2 | ((d2 & kRecurComputeA) ? a : 0) | ((d2 & kRecurComputeC) ? d3 : 0);
    const int c = d3 | ((d3 & kRecurComputeA) ? a : 0) | ((d3 & kRecurComputeB) ? b : 0);
    int m = 0;
    // With only AN selected in that example the mask is 16 | 6 | 1 = 23: all three are computed, a
    // alone is shown.
    if (RecurFuncIsSelected(1))
        m |= kRecurShowA | a | kRecurComputeA;
    if (RecurFuncIsSelected(2))
        m |= kRecurShowB | b | kRecurComputeB;
    if (RecurFuncIsSelected(3))
        m |= kRecurShowC | c | kRecurComputeC;
    *mask = m;
    return 0;
}

int RecurCheckRange(int type)
{
    using namespace recursion_table;
    const oneside_bcd start = Range(1);
    const oneside_bcd end = Range(2);
    const oneside_bcd one = Whole(1);
    const oneside_bcd zero = Whole(0);
    const oneside_bcd fourteen = Whole(14);
    oneside_bcd limit{};
    RealPow10(&fourteen, &limit);
    // Types 2 and 4 have their first given term at index 1, so there is no row for a smaller n.
    if ((type == 2 || type == 4) && (RealIsLess(&start, &one) != 0 || RealIsLess(&end, &one) != 0))
        return kErrRange;
    if (RealIsGreater(&start, &end) != 0)
        return kErrRange;
    for (const oneside_bcd* v : {&start, &end}) {
        if (ValueErrorCode(v) != 0)
            return kErrRange;
        oneside_bcd fraction{};
        RealFrac(v, &fraction);
        if (RealIsLess(&fraction, &zero) != 0 || RealIsGreater(v, &limit) != 0)
            return kErrRange;
    }
    return 0;
}

int RecurCreateTable(int withSums, int mask, int* rows, int* columns)
{
    using namespace recursion_table;
    const oneside_bcd start = Range(1);
    const oneside_bcd end = Range(2);
    const oneside_bcd zero = Whole(0);
    const oneside_bcd span = Whole(kMaxSpan);
    oneside_bcd d{};
    DecSubtract(&end, &start, &d);
    // The difference is held below 1000 before it becomes an int. Start 1 and end 5 give d = 4 and
    // 5 rows; 0 to 254 gives the full 255.
    if (ValueErrorCode(&d) != 0 || RealIsLess(&d, &zero) != 0 || RealIsLess(&d, &span) != 1)
        return kErrRange;
    oneside_bcd whole{};
    RealInt(&d, &whole);
    *rows = ValueToInt(&whole) + 1;
    if (*rows > kMaxRows)
        return kErrRange;
    // One column is n and each shown sequence adds one, or two with its sum: mask 23 with sums
    // gives 1 + 1 * 2 = 3. A count of 1 means that nothing was selected.
    int shown = 0;
    for (const int bit : {kRecurShowA, kRecurShowB, kRecurShowC})
        shown += (mask & bit) ? 1 : 0;
    *columns = 1 + shown * (withSums ? 2 : 1);
    if (*columns == 1)
        return kErrCondition;
    return RecurTableCreate(*rows, *columns);
}

int RecurInitWorking(int type)
{
    using namespace recursion_table;
    int failed = 0;
    for (int i = 0; i < 3; ++i) {
        // The given terms lie in groups of three for a, b and c: codes 3 to 5, then 6 to 8, then 9
        // to 11. Types 2 and 4 begin with the second group, one index later.
        const oneside_bcd a0 = Range(3 + i);
        const oneside_bcd a1 = Range(6 + i);
        const oneside_bcd a2 = Range(9 + i);
        switch (type) {
        case 0:
            failed |= SetWork(kSumCode[i], Whole(0));
            break;
        case 1:
        case 2: {
            const oneside_bcd& first = type == 1 ? a0 : a1;
            failed |= SetWork(kTermCode[i], first);
            // The running sum already contains the given term, as RecurStep adds only the terms it
            // computes.
            failed |= SetWork(kSumCode[i], first);
            break;
        }
        default: {
            const oneside_bcd& first = type == 3 ? a0 : a1;
            const oneside_bcd& second = type == 3 ? a1 : a2;
            // The sum of the two terms typed keeps what they differ by: the clean sum made
            // 1000000000000.01 + (-1E12) 0, not 0.01.
            oneside_bcd sum{};
            RealAdd(&first, &second, &sum);
            failed |= SetWork(kTermCode[i], first);
            failed |= SetWork(kNextCode[i], second);
            failed |= SetWork(kSumCode[i], sum);
            break;
        }
        }
    }
    return failed != 0 ? static_cast<int>(kErrMemory) : 0;
}

void RecurIncrementN()
{
    using namespace recursion_table;
    // The new n goes straight into RECRW. RecurStep must not call this, because it works on a copy
    // of the record and would write its own n over it.
    const oneside_bcd n = Work(kCodeRowN);
    const oneside_bcd one = Whole(1);
    oneside_bcd next{};
    RealAdd(&n, &one, &next);
    SetWork(kCodeRowN, next);
}

void RecurPutStartRow(int kind, int row, int withSums, int mask, int columns)
{
    using namespace recursion_table;
    for (int i = 0; i < 3; ++i) {
        const complex_bcd term = Complex(Work(kind == 1 ? kTermCode[i] : kNextCode[i]));
        // With two given terms the stored sum covers both from the outset, so the row of the first
        // one shows the term itself as its sum.
        const complex_bcd sum = kind == 1 ? term : Complex(Work(kSumCode[i]));
        kPut[i](row, &term, &sum, withSums, mask, columns);
    }
    const complex_bcd n = Complex(Work(kCodeRowN));
    RecurTablePutN(row, &n, columns);
    RecurIncrementN();
}

int RecurFirstRows(int row, int withSums, int type, int mask, int columns)
{
    using namespace recursion_table;
    const oneside_bcd start = Range(1);
    const oneside_bcd end = Range(2);
    SetWork(kCodeRowN, start);
    // Given terms are not computed, so their rows are written here when the start falls on them,
    // and the return value is the count of rows done. Otherwise n goes to the first index after
    // the given terms and RecurStep climbs from there. Example: type 3 with start 5 sets n to 2;
    // the steps for 2, 3 and 4 write nothing, and 5 fills the first row.
    const int k = SmallStart(start);
    switch (type) {
    case 1:
    case 2:
        if (k == type - 1) {
            RecurPutStartRow(1, row, withSums, mask, columns);
            return 1;
        }
        SetWork(kCodeRowN, Whole(type));
        return 0;
    case 3:
    case 4: {
        const int base = type - 3;
        if (k == base) {
            RecurPutStartRow(1, row, withSums, mask, columns);
            // With start equal to end the table has a single row, so the second given term must
            // not be written.
            if (RealIsEqual(&end, &start) == 1)
                return 1;
            RecurPutStartRow(2, row + 1, withSums, mask, columns);
            return 2;
        }
        if (k == base + 1) {
            RecurPutStartRow(2, row, withSums, mask, columns);
            return 1;
        }
        SetWork(kCodeRowN, Whole(type - 1));
        return 0;
    }
    default:
        return 0;
    }
}

int EvalRecurFormula(int formula, oneside_bcd* value)
{
    using namespace recursion_table;
    // The text pointer is taken afresh: the table and RECRW move items
    // between two evaluations.
    const TokByte* text = FormulaText(formula);
    if (text == nullptr)
        return kErrSyntax;
    const TokByte* p = text;
    TokenCell cell{};
    complex_bcd result{};
    const int ok = EvalExpressionEx(&p, &cell, &result, 1, kRecurEvalFlags);
    unsigned error = 0;
    if (ok == 0) {
        error = ValueErrorCode(&result.re);
        if (error == 0)
            error = kErrSyntax;
    } else if (cell.lead != 0) {
        // The expression ended on a token other than the terminator, so part of the text was left
        // unread.
        error = kErrSyntax;
    } else if (ValueIsComplex(&result)) {
        error = kErrNonReal;
    }
    // These two errors belong to a single term: they go into the cell as a value and the table
    // carries on. The others stop the generation.
    if (error == kErrMath || error == kErrNonReal) {
        MakeErrorValue(error, value);
        return 0;
    }
    if (error != 0)
        return static_cast<int>(error);
    *value = result.re;
    return 0;
}

int RecurStep(int row, int mask, int withSums, int type, int columns)
{
    using namespace recursion_table;
    const oneside_bcd start = Range(1);
    oneside_bcd work[kRecurRangeFields]{};
    // The step works on this copy and puts the new terms back at the end, so RECRW keeps the
    // previous terms while the formulas are evaluated and each sees the same state.
    if (!ReadWorkRecord(work))
        return -kErrMemory;
    const oneside_bcd n = work[kCodeRowN - 0x110];
    const bool inRange = RealIsLess(&n, &start) == 0;
    // Type 3 with row n = 5 gives back = 2, so the formula is evaluated at 3 and yields the term
    // two further on. RECRW must hold this n before the first evaluation, since the formulas read
    // it there.
    const int back = type >= 3 ? 2 : type >= 1 ? 1 : 0;
    const oneside_bcd shift = Whole(back);
    RealSubtract(&n, &shift, &work[kCodeN - 0x110]);
    WriteWorkRecord(work);
    oneside_bcd fresh[3]{};
    // The row's cells in their columns (n, then each shown term and its
    // sum), written with one look-up of the table after the evaluations.
    complex_bcd cells[7]{};
    int count = 1;
    cells[0] = Complex(n);
    for (int i = 0; i < 3; ++i) {
        if ((mask & (kRecurComputeA << i)) == 0)
            continue;
        if (const int error = EvalRecurFormula(i + 1, &fresh[i]); error != 0)
            return -error;
        // The sum also grows in rows before the start and for sequences not shown, so the first
        // visible sum covers the earlier terms too.
        oneside_bcd& sum = work[kSumCode[i] - 0x110];
        if (withSums) {
            oneside_bcd total{};
            StatRealAdd(&sum, &fresh[i], &total);
            sum = total;
        }
        if ((mask & (kRecurShowA << i)) != 0) {
            cells[count++] = Complex(fresh[i]);
            if (withSums)
                cells[count++] = Complex(sum);
        }
    }
    // Steps below the start only carry terms and sums forward; they return 0 and the caller's row
    // index stays put.
    if (inRange)
        RecurTablePutRow(row, cells, count, columns);
    const oneside_bcd one = Whole(1);
    oneside_bcd next{};
    RealAdd(&n, &one, &next);
    work[kCodeRowN - 0x110] = next;
    for (int i = 0; i < 3; ++i) {
        if ((mask & (kRecurComputeA << i)) == 0 || type == 0)
            continue;
        if (type <= 2) {
            work[kTermCode[i] - 0x110] = fresh[i];
        } else {
            // The later term moves down before the fresh one takes its place, or it would be lost.
            // Terms 1, 1 with a fresh 2 become 1, 2.
            work[kTermCode[i] - 0x110] = work[kNextCode[i] - 0x110];
            work[kNextCode[i] - 0x110] = fresh[i];
        }
    }
    if (!WriteWorkRecord(work))
        return -kErrMemory;
    return inRange ? 1 : 0;
}

int GenerateRecursionTable()
{
    using namespace recursion_table;
    // What follows only sets error and never returns early, so RECRW is deleted and the break
    // check turned off on each path.
    BreakEnable();
    const int type = SetupGet(SETUP_RECUR_TYPE);
    const int withSums = SetupGet(SETUP_SIGMA_DISPLAY) == 0 ? 1 : 0;
    RecurTableDelete();
    int mask = 0;
    RecursionDependencies(&mask);
    int rows = 0;
    int columns = 0;
    int error = RecurCheckRange(type);
    if (error == 0)
        error = RecurCreateTable(withSums, mask, &rows, &columns);
    if (error == 0)
        error = RecurInitWorking(type);
    if (error == 0) {
        int row = RecurFirstRows(0, withSums, type, mask, columns);
        while (row < rows) {
            const int r = RecurStep(row, mask, withSums, type, columns);
            if (r < 0) {
                error = -r;
                break;
            }
            row += r;
            // Tested after unwritten steps too: with given terms, a start of one million takes
            // nearly that many steps before the first row.
            if (BreakPressed()) {
                error = kErrBreak;
                break;
            }
        }
    }
    RecRwDelete();
    BreakDisable();
    return error;
}
