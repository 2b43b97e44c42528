// Point evaluation of graph texts through the expression evaluator.
#include "calcsys/graph/GraphEval.h"

#include "calcsys/eval/EvalCore.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/LetterOperands.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphSyntax.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"

#include <cstring>

namespace graph_eval {
namespace {

// The flag sets handed to EvalExpressionEx. The after-bracket set is used for purpose 4 alone, the
// y half of a pair that came from a command.
constexpr std::uint32_t kUsualFlags = kEvalAnyResult;
constexpr std::uint32_t kAfterBracketFlags = kEvalAfterBracket | kEvalAnyResult;
constexpr TokByte kTokFraction = 0xBB;
constexpr TokByte kTokPairSeparator = 0xF6;
// Both coordinate bits together, so a t outside its range suppresses x and y of the point;
// RangeClipColumn answers with the y bit alone.
constexpr unsigned kOutOfRange = kPixXError | kPixYError;

// Bits of setup byte 74 for each purpose (by the mode's second byte).
constexpr std::uint8_t kPurposeBits[] = {0x01, 0x02, 0x04, 0x08, 0x08};

const std::uint8_t kMostNegative[12] = {0x69, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99};
const std::uint8_t kMostPositive[12] = {0x19, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99};

// Runs the evaluator with the flag in setup byte 74; the low five bits are
// cleared afterwards whatever happened.
int EvalWithFlag(const TokByte** position, TokenCell* cell, complex_bcd* value, std::uint8_t flag,
                 std::uint32_t evalFlags)
{
    // The scope needs a name: an unnamed temporary would end at the semicolon and clear the bits
    // before the evaluator runs.
    const GraphVariableBitsScope bits(flag);
    return EvalExpressionEx(position, cell, value, 1, evalFlags);
}

// Scans from the read position to the end of the whole text, past commas and separators, so a
// fraction mark in the second half of a pair also counts for the first. The pointer is a copy; the
// caller's position stays put.
bool HasNoFractionMark(const TokByte* position)
{
    TokenCell cell{'0', '0'};
    for (;;) {
        NextToken(&cell, &position);
        if (cell.lead == 0)
            return true;
        if (cell.lead == kTokFraction)
            return false;
    }
}

// Codes that make a hole at one point instead of ending the drawing: EvalGraphExpression turns
// them into result 0 and leaves the error value in the output.
bool AbsorbedError(unsigned code)
{
    return code == kErrMath || code == kErrNonReal || code == kErrTimeOut;
}

// Writes the error value and returns the same number, so a caller can set its output and leave in
// one statement.
int Fail(unsigned code, oneside_bcd* out)
{
    MakeErrorValue(code, out);
    return static_cast<int>(code);
}

bool IsEndToken(const TokenCell& cell)
{
    return cell.lead == 0;
}

// The text of the entry, stepped over the expression and its comma. A pair
// written in parentheses ends at its ")", so the comma is one step further.
const TokByte* BehindExpression(const GraphFunctionEntry* e)
{
    const TokByte* p = e->text;
    int length = 0;
    CheckExprSyntax(&p, &length);
    // The type is compared with the whole mask because all of its bits must be set, and p >
    // e->text keeps p[-1] inside the text when nothing was stepped over.
    if ((e->type & kGraphBracketedPair) == kGraphBracketedPair && p > e->text && p[-1] == ')')
        ++p;
    return p;
}

// Evaluates one expression and brings it down to a single value. A failure still puts its error
// value in out, and a list yields the element in GraphListElementIndex, which the caller must have
// set beforehand.
int EvalBody(const GraphFunctionEntry* e, const TokByte* text, oneside_bcd* out, int purpose)
{
    const int kind = (e->type & kGraphListValued) ? kExprBodyElement : kExprBody;
    const TokByte* p = text;
    oneside_bcd value{};
    const int result = EvalGraphExpression(&p, &value, kind | purpose);
    if (e->type & kGraphListValued)
        PickListElement(&value, out, GraphListElementIndex);
    else
        CopyCell(&value, out);
    return result;
}

// Selects the value of a substitution list for the element and stores it in
// the entry's letter.
int SelectSubstitution(const GraphFunctionEntry* e, int element)
{
    const TokByte* p = BehindExpression(e);
    p += 3; // "[", the letter, "="
    // Values before the wanted one are stepped over without being evaluated: element 1 skips none,
    // element 3 skips two and the third is evaluated.
    for (int k = 1; k < element; ++k) {
        int length = 0;
        CheckExprSyntax(&p, &length);
    }
    oneside_bcd value{};
    const int result = EvalGraphExpression(&p, &value, kExprRange);
    if (result != 0)
        return result;
    // In a substitution entry rangeState holds the letter's code, not the range flags that
    // RangeClipColumn and TRangeTestDraw keep there.
    StoreLetter(e->rangeState, &value);
    return 0;
}

// Stores the variable in its letter, evaluates the callback or the text, then stores the result in
// the other letter. A text reads its variable from the letter, so that store must come first. On a
// nonzero result the other letter is not written; an absorbed error has result 0 and is stored
// like a value.
int EvalFunction(const oneside_bcd* v, oneside_bcd* out, GraphContext* ctx, int index, int element, bool first)
{
    const GraphFunctionEntry* e = &ctx->table[index];
    const bool yFamily = (e->type & kGraphYFamily) != 0;
    StoreLetter(yFamily ? kLetterX : kLetterY, v);
    int purpose = yFamily ? kPurposeY : kPurposeX;
    int result = 0;
    if (e->type & kGraphCallback) {
        if (first)
            BreakEnable();
        // Polled before every callback, so a drawing made of callbacks can be interrupted between
        // two points; the arming above is done on the first point alone.
        if (BreakPressed())
            return Fail(kErrBreak, out);
        result = e->function(v, out, ctx, index);
    } else {
        // A polar text is read here as a plain function of one variable, with v in the letter X
        // and the variable bit of the Y= family.
        if (e->type & kGraphPolar) {
            StoreLetter(kLetterX, v);
            purpose = kPurposeY;
        }
        if (e->type & kGraphListValued)
            GraphListElementIndex = static_cast<std::uint16_t>(element);
        // The substituted letter is set on the first point and kept for the following ones, so a
        // change to another element needs a call with first set before the Next form is used.
        if ((e->type & kGraphSubstitution) && first) {
            result = SelectSubstitution(e, element);
            if (result != 0)
                return Fail(static_cast<unsigned>(result), out);
        }
        result = EvalBody(e, e->text, out, purpose);
    }
    if (result != 0)
        return result;
    StoreLetter(yFamily ? kLetterY : kLetterX, out);
    return 0;
}

// x and y of a parametric text: the two expressions either side of 0xF6.
int EvalParametric(const GraphFunctionEntry* e, oneside_bcd* x, oneside_bcd* y)
{
    const TokByte* p = e->text;
    oneside_bcd value{};
    const int kind = (e->type & kGraphListValued) ? kExprBodyElement : kExprBody;
    int result = EvalGraphExpression(&p, &value, kind | kPurposeParam);
    if (result != 0)
        return Fail(static_cast<unsigned>(result), x);
    // The count has to be taken now, because PickListElement frees the temporary list that value
    // refers to.
    const bool xList = ValueKind(&value) == 2;
    const int xCount = xList ? RefCellCount(&value) : 0;
    PickListElement(&value, x, GraphListElementIndex);
    // The first half must have stopped directly behind the separator; a text with a single
    // expression is a Syntax ERROR.
    if (p == e->text || p[-1] != kTokPairSeparator)
        return Fail(kErrSyntax, x);
    const int purpose = (e->type & kGraphFromCommand) ? kPurposeParamY : kPurposeParam;
    result = EvalGraphExpression(&p, &value, kind | purpose);
    if (result != 0)
        return Fail(static_cast<unsigned>(result), y);
    // Lists of 3 and 2 elements give the error value for element 1 too, not just for element 3.
    // The x list is already freed here, so the y list is the one left to release.
    if (xList && ValueKind(&value) == 2 && RefCellCount(&value) != xCount) {
        FreeTempValue(&value);
        // Mismatched pairs are points that do not exist.
        MakeErrorValue(kErrDimension, x);
        MakeErrorValue(kErrDimension, y);
        return 0;
    }
    PickListElement(&value, y, GraphListElementIndex);
    return 0;
}

// Stores the parameter in its letter, gets x and y directly or a radius to convert, and leaves the
// point in the letters. On a nonzero result both x and y carry the error, although EvalParametric
// may have marked just one of them, and the point is not stored in the letters.
int EvalCurve(const oneside_bcd* t, oneside_bcd* x, oneside_bcd* y, oneside_bcd* r, GraphContext* ctx, int index,
              int element, bool first)
{
    const GraphFunctionEntry* e = &ctx->table[index];
    const bool parametric = (e->type & kGraphParametric) != 0;
    StoreLetter(parametric ? kLetterT : kLetterTheta, t);
    oneside_bcd radius{};
    int result = 0;
    if (e->type & kGraphCallback) {
        if (first)
            BreakEnable();
        if (BreakPressed()) {
            MakeErrorValue(kErrBreak, x);
            return Fail(kErrBreak, y);
        }
        result = parametric ? e->parametric(t, x, y) : e->polar(t, &radius, ctx, index);
    } else {
        if (e->type & kGraphListValued)
            GraphListElementIndex = static_cast<std::uint16_t>(element);
        if ((e->type & kGraphSubstitution) && first) {
            result = SelectSubstitution(e, element);
            if (result != 0) {
                MakeErrorValue(static_cast<unsigned>(result), x);
                return Fail(static_cast<unsigned>(result), y);
            }
        }
        result = parametric ? EvalParametric(e, x, y) : EvalBody(e, e->text, &radius, kPurposePolar);
    }
    if (result != 0) {
        MakeErrorValue(static_cast<unsigned>(result), x);
        return Fail(static_cast<unsigned>(result), y);
    }
    if (!parametric) {
        // r may be null; a parametric entry leaves it untouched.
        if (r != nullptr)
            CopyCell(&radius, r);
        StoreLetter(kLetterR, &radius);
        // With degrees set, radius 2 at t = 90 becomes x = 0 and y = 2.
        PolarToRectangular(&radius, t, x, y, GraphAngleUnit(ctx));
    }
    StoreLetter(kLetterX, x);
    StoreLetter(kLetterY, y);
    return 0;
}

// Where an expression may stop: at the end or a comma in any mode, at ] for a range value, and at
// 0xF6 when both bits of 0x300 are set. That holds for kPurposeParam (3), but not for
// kPurposePolar (2) or kPurposeParamY (4).
bool IsRangeValueEnd(const TokenCell& cell, int mode)
{
    if (IsEndToken(cell) || cell.lead == ',')
        return true;
    if ((mode & 0xFF) == kExprRange && cell.lead == ']')
        return true;
    return (mode & 0x300) == 0x300 && cell.lead == kTokPairSeparator;
}

} // namespace
} // namespace graph_eval

void StoreLetter(unsigned letter, const oneside_bcd* value)
{
    complex_bcd v{};
    CopyCell(value, &v.re);
    AlphaSet(letter, &v);
}

GraphVariableBitsScope::GraphVariableBitsScope(std::uint8_t bits)
{
    SetupSetByte(SETUP_GRAPH_EVAL, static_cast<std::uint8_t>(SetupGetByte(SETUP_GRAPH_EVAL) | bits));
}

GraphVariableBitsScope::~GraphVariableBitsScope()
{
    // Clears the whole mask instead of putting the former bits back, so a scope nested in another
    // would end the outer one's bits as well.
    SetupSetByte(SETUP_GRAPH_EVAL, static_cast<std::uint8_t>(SetupGetByte(SETUP_GRAPH_EVAL) & ~kGraphVariableMask));
}

int EvalGraphExpression(const TokByte** position, oneside_bcd* out, int mode)
{
    // kExprBodyElement | kPurposeParam is 0x301 and splits into kind 1 and purpose 3, whose flag
    // is 0x08. A range value takes 0x02 whatever its purpose, and a purpose above 4 falls back to
    // the first entry.
    const int kind = mode & 0xFF;
    const int purpose = (mode >> 8) & 0xFF;
    std::uint8_t flag = kind == kExprRange ? 0x02 : graph_eval::kPurposeBits[purpose <= 4 ? purpose : 0];
    // With a fraction mark ahead the evaluator runs without the list element bit; PickListElement
    // still selects the element if a list comes back.
    if (kind == kExprBodyElement && graph_eval::HasNoFractionMark(*position))
        flag |= kListElementMode;
    const std::uint32_t evalFlags = (kind != kExprRange && purpose == 4) ? graph_eval::kAfterBracketFlags : graph_eval::kUsualFlags;
    TokenCell cell{'0', 0};
    complex_bcd value{};
    const int ok = graph_eval::EvalWithFlag(position, &cell, &value, flag, evalFlags);
    // Copied before the success test, because a failed evaluation carries its error number in the
    // value itself.
    CopyCell(&value.re, out);
    if (!ok) {
        const unsigned code = ValueErrorCode(out);
        return graph_eval::AbsorbedError(code) ? 0 : static_cast<int>(code);
    }
    const std::uint8_t b0 = out->b[0];
    // First bytes of the form 0x3_, 0xA_ and 0xB_ are refused in both forms. 0x2_ passes in the
    // element form, where the caller picks one element, and is refused in the others.
    const bool refused = kind == kExprBodyElement ? ((b0 >> 4) == 0xA || (b0 & 0x70) == 0x30) : (b0 & 0x60) == 0x20;
    if (refused) {
        // The reference has to be released before Fail overwrites it with the error value.
        FreeTempValue(out);
        return graph_eval::Fail(kErrSyntax, out);
    }
    if (!graph_eval::IsRangeValueEnd(cell, mode))
        return graph_eval::Fail(kErrSyntax, out);
    // A complex result makes a missing point, not an error: the result stays 0, as for the
    // absorbed codes.
    if (ValueIsComplex(out) == 1)
        MakeErrorValue(kErrMath, out);
    return 0;
}

// Walks the entry's text again on every call; nothing is kept in between. The error number of the
// evaluation is dropped, so a caller that cares has to look for an error value in out.
void GetGraphFunctionRange(int which, const GraphFunctionEntry* table, int index, oneside_bcd* out)
{
    const GraphFunctionEntry* e = &table[index];
    const TokByte* p = graph_eval::BehindExpression(e);
    ++p; // the opening bracket
    if (which == 0 && *p == ',') {
        EmptyRangeBound(0, out);
        return;
    }
    if (which == 1) {
        int length = 0;
        CheckExprSyntax(&p, &length);
        // Both "[1,]" and a text that ends right after the comma count as having an empty end.
        if (*p == ']' || *p == 0) {
            EmptyRangeBound(1, out);
            return;
        }
    }
    EvalGraphExpression(&p, out, kExprRange);
}

void EmptyRangeBound(int which, oneside_bcd* out)
{
    std::memcpy(out->b, which == 0 ? graph_eval::kMostNegative : graph_eval::kMostPositive, sizeof out->b);
}

// Unlike EvalGraphExpression, it returns the number of a failed evaluation even for Ma ERROR, and
// it hands the stopping character to the caller instead of judging it.
int EvalRangeValue(const TokByte** position, TokenCell* stop, oneside_bcd* out)
{
    TokenCell cell{'0', 0};
    complex_bcd value{};
    const int ok = graph_eval::EvalWithFlag(position, &cell, &value, 0x02, graph_eval::kUsualFlags);
    CopyCell(&value.re, out);
    if (stop != nullptr)
        *stop = cell;
    if (!ok)
        return static_cast<int>(ValueErrorCode(out));
    if ((out->b[0] & 0x60) == 0x20) {
        FreeTempValue(out);
        MakeErrorValue(kErrSyntax, out);
    } else if (ValueIsComplex(out) == 1) {
        MakeErrorValue(kErrMath, out);
    }
    return 0;
}

void PickListElement(const oneside_bcd* value, oneside_bcd* out, int element)
{
    if (ValueKind(value) != 2) {
        CopyCell(value, out);
        return;
    }
    // A private copy of the reference, so the list can still be freed at the end even if out is
    // the same cell as value.
    const oneside_bcd list = *value;
    complex_bcd ref{};
    CopyCell(&list, &ref.re);
    const ArrayOperand array = SnapshotOperand(&ref);
    const std::uint8_t* cells = ArrayCells(array.handle);
    // Elements count from 1: a list of three accepts 1 to 3, read as offsets 0 to 2. Other numbers
    // give a Dimension ERROR value in out, with no result code to tell the caller.
    if (element < 1 || element > array.count || cells == nullptr) {
        MakeErrorValue(kErrDimension, out);
    } else {
        complex_bcd cell{};
        LoadOperandElement(array, cells, element - 1, false, &cell);
        CopyCell(&cell.re, out);
    }
    // Freed on both paths, so the caller must not use its value as a list afterwards.
    FreeTempValue(&list);
}

int EvalGraphFunction(const oneside_bcd* v, oneside_bcd* out, GraphContext* ctx, int index, int element)
{
    return graph_eval::EvalFunction(v, out, ctx, index, element, true);
}

int EvalGraphFunctionNext(const oneside_bcd* v, oneside_bcd* out, GraphContext* ctx, int index, int element)
{
    return graph_eval::EvalFunction(v, out, ctx, index, element, false);
}

int EvalCurvePoint(const oneside_bcd* t, oneside_bcd* x, oneside_bcd* y, oneside_bcd* r, GraphContext* ctx,
                   int index, int element)
{
    return graph_eval::EvalCurve(t, x, y, r, ctx, index, element, true);
}

int EvalCurvePointNext(const oneside_bcd* t, oneside_bcd* x, oneside_bcd* y, oneside_bcd* r, GraphContext* ctx,
                       int index, int element)
{
    return graph_eval::EvalCurve(t, x, y, r, ctx, index, element, false);
}

// The point is thrown away, but the letters X, Y and r are still set by it. Every call counts as a
// first point, so a substitution is evaluated again.
int EvalPolarRadius(const oneside_bcd* theta, oneside_bcd* r, GraphContext* ctx, int index, int element)
{
    oneside_bcd x{};
    oneside_bcd y{};
    return graph_eval::EvalCurve(theta, &x, &y, r, ctx, index, element, true);
}

unsigned TRangeTest(const oneside_bcd* t, GraphContext* ctx, int index)
{
    const GraphFunctionEntry* e = &ctx->table[index];
    const GraphWindow& w = ctx->window;
    if (e->type & kGraphOwnRange) {
        oneside_bcd start{};
        oneside_bcd end{};
        GetGraphFunctionRange(0, ctx->table, index, &start);
        GetGraphFunctionRange(1, ctx->table, index, &end);
        return (RealIsLess(t, &start) == 1 || RealIsGreater(t, &end) == 1) ? graph_eval::kOutOfRange : 0;
    }
    oneside_bcd zero;
    RealZero(&zero);
    // With a negative pitch the window runs from a larger tmin down to a smaller tmax: tmin 6,
    // tmax 0 and pitch -1 give low 0 and high 6.
    const bool falling = RealIsLess(&w.tpitch, &zero) == 1;
    const oneside_bcd* low = falling ? &w.tmax : &w.tmin;
    const oneside_bcd* high = falling ? &w.tmin : &w.tmax;
    return (RealIsLess(t, low) == 1 || RealIsGreater(t, high) == 1) ? graph_eval::kOutOfRange : 0;
}

unsigned TRangeTestDraw(const oneside_bcd* t, GraphContext* ctx, int index)
{
    GraphFunctionEntry* e = &ctx->table[index];
    if (!(e->type & kGraphOwnRange))
        return TRangeTest(t, ctx, index);
    // A one-point range has already had its point; without this test the widened range could
    // accept a second one.
    if ((e->rangeState & kRangeSingle) && (e->rangeState & kRangePast))
        return graph_eval::kOutOfRange;
    oneside_bcd start{};
    oneside_bcd end{};
    oneside_bcd h{};
    oneside_bcd two{};
    GetGraphFunctionRange(0, ctx->table, index, &start);
    GetGraphFunctionRange(1, ctx->table, index, &end);
    DecAbs(&ctx->window.tpitch, &h);
    DecDivide(&h, RealTwo(&two), &h);
    // Steps that miss a bound by a little still count: the range 1 to 2 with pitch 0.1 accepts t
    // from 0.95 up to, but not including, 2.05.
    DecSubtract(&start, &h, &start);
    DecAdd(&end, &h, &end);
    if (RealIsLess(t, &start) == 1 || RealIsGreaterEqual(t, &end) == 1)
        return graph_eval::kOutOfRange;
    // The test changes the entry here, so asking twice for the same t gives different answers, and
    // the flag has to be cleared before the next drawing.
    if (e->rangeState & kRangeSingle)
        e->rangeState |= kRangePast;
    return 0;
}

// Column 1 holds x, T or theta, and the entries follow in blocks of equal width. Entry index 1 has
// its value in column 3 for Y=, or 4 with derivatives; in 3 or 5 for polar; and its x and y in 4
// and 5, or 7 and 8, for parametric.
TableRowLayout TableRowColumns(const GraphContext* ctx, int index)
{
    const GraphFunctionEntry* e = &ctx->table[index];
    const int i = index;
    const bool derivative = (ctx->mode1 & kMode1Derivative) != 0;
    TableRowLayout layout{1, derivative ? 2 * i + 2 : i + 2, kTableRowY};
    // A table-drawn entry carries the mark bits with its kind; a table
    // function itself (the table trace's entries) carries only the curve bit.
    if (e->type & (kGraphRelationAbove | kGraphCurve)) {
        const std::uint32_t kind = e->type & kGraphKindMask;
        if (kind == kGraphKindPolar) {
            layout.kind = kTableRowPolar;
            layout.yColumn = derivative ? 3 * i + 2 : i + 2;
        } else if (kind == kGraphKindParam) {
            layout.kind = kTableRowParam;
            layout.xColumn = derivative ? 5 * i + 2 : 2 * i + 2;
            layout.yColumn = derivative ? 5 * i + 3 : 2 * i + 3;
        }
    } else if (e->components >= 8 && e->components <= 10) {
        // Two columns per entry whatever the derivative setting: index 0 has its value in column
        // 3, index 1 in column 5.
        layout.kind = kTableRowRecursion;
        layout.yColumn = 2 * i + 3;
    }
    return layout;
}

int TablePointValue(int row, oneside_bcd* x, oneside_bcd* y, GraphContext* ctx, int index)
{
    const int m = ctx->tableMatrix;
    const TableRowLayout layout = TableRowColumns(ctx, index);
    const int xColumn = layout.xColumn;
    const int yColumn = layout.yColumn;
    const bool polar = layout.kind == kTableRowPolar;
    complex_bcd a{};
    complex_bcd b{};
    int result = MatGetElement(m, row, xColumn, &a);
    if (result == 0)
        result = MatGetElement(m, row, yColumn, &b);
    // A failed read is reported as a memory error, whatever number MatGetElement gave.
    if (result != 0) {
        MakeErrorValue(kErrMemory, x);
        return graph_eval::Fail(kErrMemory, y);
    }
    if (polar) {
        PolarToRectangular(&b.re, &a.re, x, y, GraphAngleUnit(ctx));
    } else {
        CopyCell(&a.re, x);
        CopyCell(&b.re, y);
    }
    StoreLetter(kLetterX, x);
    StoreLetter(kLetterY, y);
    return 0;
}

// Keeps its progress in the entry's rangeState: before the range, inside it, past it. Columns must
// therefore be asked for in drawing order, and a finished entry stays skipped until rangeState is
// set up again.
unsigned RangeClipColumn(int column, GraphContext* ctx, int index)
{
    GraphFunctionEntry* e = &ctx->table[index];
    std::uint8_t& state = e->rangeState;
    if (state & kRangePast)
        return kPixYError;
    if (!(state & (kRangeBefore | kRangeInside)))
        return 0;
    // The two flags cancel out: with neither or both set the start bound is awaited first and the
    // end bound second; with just one set it is the other way round.
    const bool against = ((state & kRangeAgainst) != 0) != ((ctx->arrangement & kArrXReversed) != 0);
    const int first = against ? 1 : 0;
    const bool decreasing = (state & kRangeAgainst) != 0;
    oneside_bcd bound{};
    int boundColumn = 0;
    if (state & kRangeBefore) {
        GetGraphFunctionRange(first, ctx->table, index, &bound);
        WindowToPixelXWide(&bound, &boundColumn, &ctx->window, ctx->arrangement);
        // Rising columns with the bound at 40 are skipped up to 39 and evaluated from 40; falling
        // columns with the bound at 80 are skipped down to 81 and evaluated from 80.
        if (decreasing ? boundColumn < column : boundColumn > column)
            return kPixYError;
        // The column that reaches the range is evaluated without a look at the far bound; that
        // comparison starts with the next call, and only if kRangeEndVisible was set.
        state = static_cast<std::uint8_t>((state & ~kRangeBefore) | ((state & kRangeEndVisible) ? kRangeInside : kRangeEverywhere));
        return 0;
    }
    GetGraphFunctionRange(1 - first, ctx->table, index, &bound);
    WindowToPixelXWide(&bound, &boundColumn, &ctx->window, ctx->arrangement);
    // The far bound's own column still belongs to the range; the first one beyond it moves the
    // entry to past, after which the bound is no longer evaluated.
    if (decreasing ? column < boundColumn : column > boundColumn) {
        state = static_cast<std::uint8_t>((state & ~kRangeInside) | kRangePast);
        return kPixYError;
    }
    return 0;
}
