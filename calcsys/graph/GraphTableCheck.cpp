// The syntax check of a whole function table before a drawing: the graph
// count, list-valued functions, and the range or substitution list that may
// follow an expression as ",[start,end]" or ",[A=1,2,3]".
#include "calcsys/graph/GraphDraw.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphSyntax.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/RealOps.h"

namespace {

constexpr std::uint32_t kSuffixBits = kGraphListValued | kGraphOwnRange | kGraphSubstitution;

int AddGraphs(int* count, int more)
{
    *count += more;
    // The count is raised before the test, so it stays above the limit after a failure.
    return *count > kGraphMaxCount ? kErrSyntax : 0;
}

bool IsStatementEndByte(TokByte b)
{
    return b == ':' || b == 0x0C || b == 0x0D || b == 0;
}

// One bound or value: the evaluator's error, or the error value's code.
int RangeValue(const TokByte** p, TokenCell* stop, oneside_bcd* out)
{
    // p moves on behind the value, and stop receives the token that ended it, from which the
    // callers tell "," from "]" or the end of the text.
    const int result = EvalRangeValue(p, stop, out);
    if (result != 0)
        return result;
    return static_cast<int>(ValueErrorCode(out));
}

int SubstitutionList(GraphFunctionEntry* e, const TokByte* p, int* count)
{
    // p stands on "[", and the caller has already matched the "=" at p[2], so the first value
    // starts at p + 3.
    const TokByte letter = p[1];
    if (letter < 'A' || letter > 'Z' || letter == 'X' || letter == 'Y' || letter == 'T')
        return kErrSyntax;
    e->type |= kGraphSubstitution;
    // rangeState has two uses: the substituted letter here, the range marks in OwnRange. The type
    // bit tells which one applies.
    e->rangeState = letter;
    e->count = 0;
    p += 3;
    for (;;) {
        TokenCell stop{};
        oneside_bcd value{};
        const int result = RangeValue(&p, &stop, &value);
        if (result != 0)
            return result;
        // The entry itself was counted by CheckAllGraphSyntax, so only the values after the first
        // add graphs: [A=1,2,3] sets e->count to 3 and raises the total by 2.
        if (++e->count > 1 && AddGraphs(count, 1) != 0)
            return kErrSyntax;
        if (stop.lead == ',')
            continue;
        // Nothing may follow the "]", but the "]" itself may be missing when the text ends after
        // the last value.
        if (stop.lead == ']')
            return *p == 0 ? 0 : kErrSyntax;
        return stop.lead == 0 ? 0 : kErrSyntax;
    }
}

// Reads "start,end]" behind "[" into the two bounds.
int RangeBounds(const GraphFunctionEntry* e, const TokByte* p, oneside_bcd* start, oneside_bcd* end)
{
    const bool yFamily = (e->type & kGraphYFamily) != 0;
    TokenCell stop{};
    // Only the Y family may leave a bound empty, as in "[,5]" or "[1,]"; for other kinds the
    // evaluator gets to see the empty place.
    if (yFamily && *p == ',') {
        EmptyRangeBound(0, start);
        ++p;
    } else {
        const int result = RangeValue(&p, &stop, start);
        if (result != 0)
            return result;
        if (stop.lead != ',')
            return kErrSyntax;
    }
    if (yFamily && (*p == ']' || *p == 0)) {
        EmptyRangeBound(1, end);
        // p[1] is read only when *p is "]", so the test never looks behind the terminator.
        return (*p == 0 || p[1] == 0) ? 0 : kErrSyntax;
    }
    const int result = RangeValue(&p, &stop, end);
    if (result != 0)
        return result;
    if (stop.lead == ']')
        return *p == 0 ? 0 : kErrSyntax;
    return stop.lead == 0 ? 0 : kErrSyntax;
}

// "Before" in the order the columns are drawn.
bool Before(const oneside_bcd* a, const oneside_bcd* b, bool reversed)
{
    // Equal values are not before each other in either direction, which decides the edge cases in
    // RangeProgress.
    return reversed ? RealIsGreater(a, b) == 1 : RealIsLess(a, b) == 1;
}

// Range progress of a Y= function from the x values of the first and last
// column to be drawn.
std::uint8_t RangeProgress(GraphContext* ctx, std::uint8_t marks, const oneside_bcd* start, const oneside_bcd* end)
{
    const int arrangement = ctx->arrangement;
    const bool leftStrip = (arrangement & kArrStrip) && !(arrangement & kArrRightStrip);
    // The left strip toggles the mark instead of setting it, and the changed mark goes back to the
    // caller with the result.
    if (leftStrip)
        marks ^= kRangeAgainst;
    const GraphColumnSpan columns = GraphDrawnColumns(arrangement);
    oneside_bcd first{};
    oneside_bcd last{};
    PixelToWindowX(&first, columns.first, &ctx->window, arrangement);
    PixelToWindowX(&last, columns.last, &ctx->window, arrangement);
    // Two reversals cancel out: the order is turned only when exactly one of the mark and the
    // mirrored x axis is set.
    const bool reversed = ((marks & kRangeAgainst) != 0) != ((arrangement & kArrXReversed) != 0);
    // lo is the bound that drawing meets first. For [1,5] drawn in reversed order, lo is 5 and hi
    // is 1.
    const oneside_bcd* lo = reversed ? end : start;
    const oneside_bcd* hi = reversed ? start : end;
    // With columns from -3 to 3, the range [4,6] starts after the last one and is past; a range
    // that ends before the first column is past as well.
    if (Before(hi, &first, reversed) || Before(&last, lo, reversed))
        return marks | kRangePast;
    // The first column already lies within the range, so the question left is whether the range
    // ends before the last column is reached.
    if (Before(lo, &first, reversed))
        return marks | (Before(&last, hi, reversed) ? kRangeEverywhere : kRangeInside);
    // The range starts at or after the first column: with columns from -3 to 3, [-1,1] gives
    // kRangeBefore with kRangeEndVisible, while [-1,5] gives kRangeBefore alone.
    return marks | kRangeBefore | (Before(hi, &last, reversed) ? kRangeEndVisible : 0);
}

void WidenWorkingRange(GraphWindow* w, const oneside_bcd* start, const oneside_bcd* end, bool falling)
{
    // The working T range only ever grows. With a negative pitch tminWork is the larger end: 6 to
    // 0 with the range [-1,4] becomes 6 to -1.
    if (!falling) {
        if (RealIsLess(start, &w->tminWork) == 1)
            w->tminWork = *start;
        if (RealIsGreater(end, &w->tmaxWork) == 1)
            w->tmaxWork = *end;
    } else {
        if (RealIsGreater(end, &w->tminWork) == 1)
            w->tminWork = *end;
        if (RealIsLess(start, &w->tmaxWork) == 1)
            w->tmaxWork = *start;
    }
}

int OwnRange(GraphContext* ctx, GraphFunctionEntry* e, const TokByte* p)
{
    if (e->type & kGraphXFamily)
        return kErrSyntax;
    oneside_bcd start{};
    oneside_bcd end{};
    const int result = RangeBounds(e, p + 1, &start, &end);
    if (result != 0)
        return result;
    e->type |= kGraphOwnRange;
    std::uint8_t marks = 0;
    oneside_bcd zero;
    RealZero(&zero);
    const bool curve = (e->type & kGraphCurve) != 0;
    const bool falling = RealIsLess(&ctx->window.tpitch, &zero) == 1;
    if (curve && falling)
        marks |= kRangeAgainst;
    // The bounds must be given in rising order even when the T pitch is negative. The reversed
    // mark is stored before the error is returned.
    if (RealIsGreater(&start, &end) == 1) {
        e->rangeState = marks | kRangeReversed;
        return kErrSyntax;
    }
    if (RealIsEqual(&start, &end) == 1)
        marks |= kRangeSingle;
    // A curve keeps its marks and widens the T range shared by the window; a Y= function is
    // compared with the drawn columns instead.
    if (curve) {
        WidenWorkingRange(&ctx->window, &start, &end, falling);
        e->rangeState = marks;
    } else {
        e->rangeState = RangeProgress(ctx, marks, &start, &end);
    }
    return 0;
}

} // namespace

int CheckGraphSuffix(GraphContext* ctx, int index, const TokByte* position, TokByte ender, int* count)
{
    GraphFunctionEntry* e = &ctx->table[index];
    const TokByte* p = position;
    // For a bracketed pair the scan stops at the closing ")", so the byte behind it takes over as
    // the ender and p moves on to what follows.
    if ((e->type & kGraphBracketedPair) == kGraphBracketedPair && ender == ')' && *p != 0) {
        ender = *p;
        ++p;
    }
    // Without a suffix, the bits left from an earlier check are cleared, so an old range or
    // substitution does not stay in force.
    if (ender == 0 || (ender == ')' && *p == 0 && (e->type & kGraphBracketedPair) == kGraphBracketedPair)) {
        e->type &= ~kSuffixBits;
        return 0;
    }
    if (ender != ',')
        return kErrSyntax;
    if (*p != '[') {
        // A comma without "[" is accepted only when both bits are set; either one alone is
        // refused.
        const bool accepted = (e->type & (kGraphYFamily | kGraphParametric)) == (kGraphYFamily | kGraphParametric);
        return accepted ? 0 : kErrSyntax;
    }
    // This test must come before the look at p[2], which would lie behind the terminator if the
    // text ended right after "[".
    if (IsStatementEndByte(p[1]))
        return kErrSyntax;
    // "[letter=": the letter is a one-byte token; the second byte of a two-byte token is no '='.
    if (!TokIsLeadByte(p[1]) && p[2] == '=')
        return SubstitutionList(e, p, count);
    return OwnRange(ctx, e, p);
}

int CheckAllGraphSyntax(GraphContext* ctx, int* count)
{
    *count = 0;
    // The table has no length field: the entry with style kPenEnd ends it. The first error stops
    // the loop, and entries already checked keep their new type bits.
    for (int i = 0; ctx->table[i].style != kPenEnd; ++i) {
        GraphFunctionEntry* e = &ctx->table[i];
        if (AddGraphs(count, 1) != 0)
            return kErrSyntax;
        if (!(e->type & (kGraphFromTable | kGraphCallback))) {
            if (e->text == nullptr)
                return kErrMemory; // a text without its terminator inside the item
            const TokByte* p = e->text;
            int length = 0;
            TokByte ender = 0;
            int result = CheckGraphSyntaxEnd(&p, &length, 0, &ender);
            if (result != 0)
                return result;
            if (length == 0) {
                result = CheckGraphSuffix(ctx, i, p, ender, count);
            } else {
                if ((e->type & kGraphBracketedPair) == kGraphBracketedPair && ender == ')' && *p != 0)
                    ++p;
                // A list of 3 adds 2 graphs to the one already counted. Any ender but ")" or the
                // end of the text is refused, so a list-valued function cannot carry a range or a
                // substitution.
                result = *p != 0 || (ender != 0 && ender != ')') ? kErrSyntax : AddGraphs(count, length - 1);
                e->type |= kGraphListValued;
                e->count = static_cast<std::uint32_t>(length);
            }
            if (result != 0)
                return result;
        }
        // This runs for table and callback entries too, though their text is not scanned.
        if (e->type & kGraphArea)
            InitAreaState(ctx, i);
    }
    return 0;
}
