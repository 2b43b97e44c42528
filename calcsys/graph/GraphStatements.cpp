// The graph statements' entry, "Cls", "ClrGraph", "DrawDyna" and "DrawStat",
// the "Graph" statements and the draw and table statements.
#include "calcsys/graph/GraphStatements.h"

#include "calcsys/graph/apps/RecursionTable.h"

#include "calcsys/eval/EvalCore.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/OperandParsing.h"
#include "calcsys/graph/FunctionTable.h"
#include "calcsys/graph/GSolveScreen.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphKeptScreen.h"
#include "calcsys/stat/StatCommands.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphStatementArgs.h"
#include "calcsys/graph/GraphSyntax.h"
#include "calcsys/graph/ZoomWindow.h"
#include "calcsys/graph/apps/DynaGraph.h"
#include "calcsys/graph/apps/Recursion.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/stat/DensityCallbacks.h"

#include <cstring>

namespace graph_statements {

constexpr unsigned kTokCls = 0xD1;
constexpr unsigned kTokClrGraph = 0xF719;
constexpr unsigned kTokDrawDyna = 0xF722;
constexpr unsigned kTokDrawStat = 0xF723;
// The four pen tokens are consecutive, and their offset from the first one indexes kPenStyles:
// 0xF78E is offset 2, kPenBroken.
constexpr unsigned kTokPenFirst = 0xF78C;
constexpr unsigned kTokPenLast = 0xF78F;
constexpr unsigned kTokGraphY = 0xEE;
constexpr unsigned kTokGraphIntegral = 0xEF;
constexpr unsigned kTokGraphR = 0xF4;
constexpr unsigned kTokDrawGraph = 0xF720;
constexpr unsigned kTokDrawFtgCon = 0xF724;
constexpr unsigned kTokDrawFtgPlt = 0xF725;
constexpr unsigned kTokDrawRCon = 0xF726;
constexpr unsigned kTokDrawRSumCon = 0xF728;
constexpr unsigned kTokDrawRSumPlt = 0xF729;
constexpr unsigned kTokDrawWeb = 0xF72A;
constexpr unsigned kTokDispFTbl = 0xF72E;
constexpr unsigned kTokDispRTbl = 0xF72F;
constexpr unsigned kTokZoomAuto = 0xF920;
constexpr unsigned kTokP = 0xFB;
constexpr unsigned kTokQ = 0xFC;
constexpr unsigned kTokR = 0xFD;
constexpr int kPenStyles[4] = {kPenNormal, kPenThick, kPenBroken, kPenDot};
// Modes kept in GRPMODE after a drawing. ReloadForZoom uses them to find the source of the picture
// again, so a new mode needs a branch there or ZoomAuto answers with Condition ERROR. Modes 8, 9,
// 13, 14 and 16 to 18 appear as plain numbers further down.
constexpr int kModeDrawn = 1;
constexpr int kModeDrawGraph = 2;
constexpr int kModeStatistics = 4;
constexpr int kModeTablePlot = 5;
constexpr int kModeTableY = 6;
constexpr int kModeKept = 11;
constexpr int kModeIntegral = 15;
// Includes the terminator, so a statement's text may have at most 255 bytes.
constexpr int kTextBytes = 256;
// SET UP item 74 bit 0: the normal-distribution argument is being read.
constexpr int kRecurTable = 36;

// The pen is the default for a statement without a pen prefix.
struct TypeRow {
    unsigned token;
    std::uint32_t type;
    int pen;
};
const TypeRow kTypes[] = {
    {0xEE, 0x10C, kPenNormal}, {0xEF, 0x16D, kPenNormal}, {0xF0, 0x19C, kPenDot},
    {0xF1, 0x18C, kPenDot},    {0xF2, 0x1BC, kPenNormal}, {0xF3, 0x1AC, kPenNormal},
    {0xF4, 0x40E, kPenNormal}, {0xF5, 0x40D, kPenNormal}, {0xF762, 0x20D, kPenNormal},
};

// A function token alone after "Graph Y=" or "Graph r=": its text with the
// variable, and the preset windows of Y= and r=.
struct PresetRow {
    unsigned token;
    int y;
    int r;
};
// The tokens are all single bytes, which PresetOf relies on when it compares only the first byte
// of the text.
const PresetRow kPresets[] = {
    {0x81, 305, 324}, {0x82, 305, 325}, {0x83, 306, 326}, {0x85, 321, 341}, {0x86, 322, 342},
    {0x8B, 319, 339}, {0x91, 307, 327}, {0x92, 308, 328}, {0x93, 309, 329}, {0x95, 316, 336},
    {0x96, 323, 343}, {0x9B, 320, 340}, {0xA1, 310, 330}, {0xA2, 311, 331}, {0xA3, 312, 332},
    {0xA5, 317, 337}, {0xB1, 313, 333}, {0xB2, 314, 334}, {0xB3, 315, 335}, {0xB5, 318, 338},
};

bool IsPen(unsigned code) { return code >= kTokPenFirst && code <= kTokPenLast; }

// Doubles as the test for a "Graph" statement: null means that the token is none.
const TypeRow* TypeOf(unsigned code)
{
    for (const TypeRow& row : kTypes)
        if (row.token == code)
            return &row;
    return nullptr;
}

bool IsSketchToken(unsigned code)
{
    return code == 0xE0 || code == 0xE1 || code == 0xF793 || code == 0xF794 || (code >= 0xF7A0 && code <= 0xF7AD);
}

// The middle range also takes in 0xF727, which has no named constant here; LoadDrawEntries handles
// it as the second recursion graph.
bool IsDrawToken(unsigned code)
{
    return code == kTokDrawGraph || (code >= kTokDrawFtgCon && code <= kTokDrawWeb) || code == kTokDispFTbl ||
           code == kTokDispRTbl || code == kTokZoomAuto;
}

// Statement handlers return 1 for success and 0 with the error in the result cell. The helpers do
// the opposite and return 0 for success or an error number, which their handler passes through
// here.
int Fail(int code, complex_bcd* result) { return SetErrorResult(code, result); }

// Cls and ClrGraph: what they delete.
int Clear(unsigned code, const TokByte** readPos, TokenCell* cell, complex_bcd* result)
{
    NextToken(cell, readPos);
    // Checked before anything is deleted, so a statement with trailing tokens changes nothing.
    if (!IsStatementEnd(cell))
        return Fail(kErrSyntax, result);
    GraphCmdClearAll();
    GraphResetState();
    PlotDelete();
    // Cls stops above and keeps the view windows; ClrGraph also drops those and the saved screen.
    if (code == kTokClrGraph) {
        VWinDelete();
        VWinRDelete();
        OrigVWinDelete();
        PrevWinDelete();
        ScreenDelete();
    }
    return 1;
}

int MakeKeptItems(const GraphContext* ctx)
{
    // The two calls report in opposite ways: GrpModeCreate gives 0 on success, ScreenCreate gives
    // 0 on failure.
    if (GrpModeCreate() != 0)
        return kErrMemory;
    return ScreenCreate(ctx->planes) == 0 ? 0 : kErrMemory;
}

// DrawDyna and DrawStat: the screen they run leaves its answer in the key cell.
int RunScreenStatement(unsigned code, const TokByte** readPos, TokenCell* cell, complex_bcd* result, int* keyCell)
{
    NextToken(cell, readPos);
    if (!IsStatementEnd(cell))
        return Fail(kErrSyntax, result);
    GraphContext ctx{};
    if (const int error = MakeKeptItems(&ctx); error != 0)
        return Fail(error, result);
    if (code == kTokDrawDyna) {
        int error = 0;
        // Here 0 means failure, with the reason in error. The mode is recorded only once the run
        // has succeeded.
        if (RunDynamicGraph(0, &error, keyCell) == 0)
            return Fail(error, result);
        GrpModeSet(kModeKept);
        return 1;
    }
    *keyCell = 0;
    oneside_bcd value{};
    // On failure the error number comes back inside the value cell.
    if (StatGraphCommand(0, &value, keyCell) == 0)
        return Fail(static_cast<int>(ValueErrorCode(&value)), result);
    GrpModeSet(kModeStatistics);
    return 1;
}

// The statement's text from the read position up to its end, copied with a
// terminator; the cell ends on the statement end.
int StatementText(const TokByte** readPos, TokenCell* cell, TokByte* out)
{
    // The end is noted before each token is read, so the token that ends the statement is not
    // copied. For "X+1" and an ender, n is 3 and the cell already holds the ender.
    const TokByte* start = *readPos;
    const TokByte* end = start;
    for (;;) {
        end = *readPos;
        NextToken(cell, readPos);
        if (IsStatementEnd(cell))
            break;
    }
    const std::size_t n = static_cast<std::size_t>(end - start);
    // An empty text is refused together with one that leaves no room for the terminator.
    if (n == 0 || n >= kTextBytes)
        return kErrSyntax;
    std::memcpy(out, start, n);
    out[n] = 0;
    return 0;
}

// "P(t)", "Q(t)" or "R(t)" and nothing else: the letter's token, else 0.
unsigned DistributionOf(const TokByte* text)
{
    if (text[0] != kTokP && text[0] != kTokQ && text[0] != kTokR)
        return 0;
    // The letter's token contains its opening bracket, so counting starts at 1. "P(0.5)+1" reaches
    // depth 0 at the bracket with "+1" left over and gives 0. A missing closing bracket is
    // accepted, because the text then ends with the depth still above 0.
    int depth = 1;
    const TokByte* p = text + 1;
    for (; *p != 0 && depth > 0; ++p) {
        // Both bytes of a two-byte token are skipped, so that a second byte equal to a bracket or
        // letter code is not counted.
        if (TokIsLeadByte(*p) && p[1] != 0) {
            ++p;
            continue;
        }
        if (*p == '(' || *p == kTokP || *p == kTokQ || *p == kTokR)
            ++depth;
        else if (*p == ')')
            --depth;
    }
    return *p == 0 ? text[0] : 0;
}

// A single function token (and nothing after it): its preset row.
const PresetRow* PresetOf(const TokByte* text)
{
    // Only a text of exactly one byte qualifies; anything behind the token makes it an ordinary
    // expression.
    if (text[0] == 0 || text[1] != 0)
        return nullptr;
    for (const PresetRow& row : kPresets)
        if (row.token == text[0])
            return &row;
    return nullptr;
}

// The built text of a preset function: the token and the variable, the
// variable first for the postfix tokens.
void PresetText(unsigned token, bool polar, TokByte* out)
{
    const TokByte variable = polar ? 0xCE : 'X';
    const bool postfix = token == 0x8B || token == 0x9B;
    // Token 0x81 for Y= becomes 0x81, 'X'; the postfix token 0x8B becomes 'X', 0x8B. The buffer
    // may be the one the token came from, since the token is passed by value.
    out[0] = postfix ? variable : static_cast<TokByte>(token);
    out[1] = postfix ? static_cast<TokByte>(token) : variable;
    out[2] = 0;
}

int ApplyPreset(const PresetRow* row, bool polar)
{
    // The preset gives the edges (and T for its own range); the rest stays.
    ViewWindow w{};
    VWinGet(&w);
    VWinFromPreset(&w, polar ? row->r : row->y);
    if (VWinSet(&w) != 0)
        return kErrMemory;
    // Reset only after the new window is stored, so a failed store leaves the graph state as it
    // was.
    GraphResetState();
    return 0;
}

// The bounds are handed to the graph entry by pointer, so this object has to outlive the drawing.
struct Distribution {
    oneside_bcd bounds[2];
    oneside_bcd value;
    std::uint32_t type;
    int mode;
};

// The argument t of P(, Q( or R( read once with the graph bit of SET UP
// item 74 set, the bounds of the area, and the whole expression's value.
int ReadDistribution(unsigned letter, const TokByte* text, Distribution* d)
{
    // Behind the letter's token, which opens its bracket.
    const TokByte* p = text + 1;
    TokenCell cell{};
    // The cell is filled by hand as if the letter had just been read, because evaluation starts
    // behind a bracket that is already open.
    cell.lead = text[0];
    complex_bcd t{};
    SetupSet(SETUP_GRAPH_EVAL, SetupGet(SETUP_GRAPH_EVAL) | 1);
    const int ok = EvalExpressionEx(&p, &cell, &t, 1, kEvalToDecimal | kEvalAllowScalar | kEvalAfterBracket);
    // Cleared before the result is looked at, so that a failed argument does not leave the bit set
    // for later evaluations.
    SetupSet(SETUP_GRAPH_EVAL, SetupGet(SETUP_GRAPH_EVAL) & ~1);
    if (ok == 0 || ValueErrorCode(&t.re) != 0)
        return FailedEvalError(&t.re);
    // P( and R( keep the bounds as t and 0, and the type word tells them apart.
    d->bounds[0] = t.re;
    RealZero(&d->bounds[1]);
    switch (letter) {
    case kTokP: d->type = 0x1144; d->mode = 16; break;
    case kTokQ:
        d->type = 0x1164;
        d->mode = 17;
        // Q( needs its bounds in ascending order: Q(1.5) turns {1.5, 0} into {0, 1.5}, while Q(-1)
        // already has {-1, 0}.
        if (RealIsGreater(&d->bounds[0], &d->bounds[1]) == 1)
            std::swap(d->bounds[0], d->bounds[1]);
        break;
    default: d->type = 0x1154; d->mode = 18; break;
    }
    // The second pass starts again at the letter, now with the bit clear, to get the value of the
    // complete expression.
    p = text;
    cell.lead = ' ';
    complex_bcd whole{};
    if (EvalExpression(&p, &cell, &whole, 1) == 0 || ValueErrorCode(&whole.re) != 0)
        return FailedEvalError(&whole.re);
    if (IsArrayValue(&whole)) {
        FreeTempValue(&whole.re);
        return kErrSyntax;
    }
    d->value = whole.re;
    return 0;
}

// The text of a normal-distribution command: the letter, "(t)=" and t.
void DistributionText(unsigned letter, TokByte* out)
{
    out[0] = letter == kTokP ? 'P' : letter == kTokQ ? 'Q' : 'R';
    // Five bytes: the four characters and the terminator.
    std::memcpy(out + 1, "(t)=", 5);
}

// b has to follow a directly, because the graph entry receives the address of a as its pair of
// bounds.
struct Integral {
    oneside_bcd a;
    oneside_bcd b;
    oneside_bcd tolerance;
};

// "f, a, b[, tol]": f checked by the graph syntax check, the rest evaluated.
int ReadIntegral(TokByte* text, Integral* in)
{
    // The text is both input and output. On success the comma behind f is overwritten with a zero,
    // so "f,0,2" leaves only f for storing and drawing. That has to come last, since the bounds
    // are read from the same buffer.
    const TokByte* p = text;
    int length = 0;
    TokByte ender = 0;
    if (const int error = CheckGraphSyntaxEnd(&p, &length, 1, &ender); error != 0)
        return error;
    // Without a comma there are no bounds to read.
    if (ender != ',')
        return kErrSyntax;
    const TokByte* rest = p;
    TokenCell cell{};
    cell.lead = ',';
    if (const int error = EvalTwoGraphArguments(&rest, &cell, &in->a, &in->b); error != 0)
        return error;
    RealZero(&in->tolerance);
    // The tolerance is optional and stays 0 when it is not given.
    if (cell.lead == ',')
        if (const int error = EvalGraphArgument(&rest, &cell, &in->tolerance); error != 0)
            return error;
    if (cell.lead != 0)
        return kErrSyntax;
    // Bounds typed as 3, 1 become 1, 3, and both the shading and the integral use the sorted pair.
    if (RealIsGreater(&in->a, &in->b) == 1)
        std::swap(in->a, in->b);
    *const_cast<TokByte*>(p - 1) = 0;
    return 0;
}

// Modes that belong to "Graph" statements: plain drawings, integrals (15) and distributions (16 to
// 18). While one of them is kept, a new statement adds to the list of drawn commands instead of
// starting it afresh.
bool KeepsDrawnCommands(int mode) { return mode == kModeDrawn || (mode >= 15 && mode <= 18); }

// Step 7 of a "Graph" statement: what its mode records.
int FinishGraph(unsigned token, const Integral& in, const Distribution& d, bool distribution, GraphContext* ctx,
                const TokByte* text)
{
    if (token == kTokGraphIntegral) {
        oneside_bcd value{};
        const int error = GSolveIntegral(ctx, &in.a, &in.b, &in.tolerance, text, &value);
        if (error != 0)
            return error;
        // COMOBCD receives the result at 0 and the bounds at 1 and 2. The mode is set last, so
        // mode 15 is not recorded unless all three values were stored.
        if (ComObcdSet(&value, 0) != 0 || ComObcdSet(&in.a, 1) != 0 || ComObcdSet(&in.b, 2) != 0)
            return kErrMemory;
        GrpModeSet(kModeIntegral);
        return 0;
    }
    if (distribution) {
        if (ComObcdSet(&d.value, 0) != 0)
            return kErrMemory;
        // The mode is 16, 17 or 18, chosen from the letter in ReadDistribution.
        GrpModeSet(d.mode);
        return 0;
    }
    GrpModeSet(kModeDrawn);
    return 0;
}

} // namespace graph_statements

int LoadStatementContext(GraphContext* ctx)
{
    // Loaded first, because the next lines override parts of what it sets.
    LoadGraphSettings(ctx);
    ctx->mode0 &= static_cast<std::uint8_t>(~kMode0Dual);
    ctx->arrangement = 0;
    ctx->tableMatrix = kGraphTableMatrix;
    if (const int error = LoadViewWindow(ctx, 1); error != 0)
        return error;
    return ScreenCreate(ctx->planes) == 0 ? 0 : kErrMemory;
}

int PrepareStatementScreen(GraphContext* ctx)
{
    // Mode 0 means that no picture is kept, so GRPMODE, the saved window and the planes are made
    // new. Otherwise the saved planes come back and the next graph is drawn over the earlier ones.
    if (GrpModeGet() == 0) {
        if (GrpModeCreate() != 0)
            return kErrMemory;
        OrigVWinSave();
        // Failure here is reported as a break, after the half-prepared state has been reset.
        if (PrepareGraphPlanes(ctx) != 0) {
            GraphResetState();
            return kErrBreak;
        }
    } else {
        ScreenGet(ctx->planes);
    }
    RefreshGraphScreen(ctx);
    return 0;
}

int DrawWithKeptCounter(GraphContext* ctx)
{
    // The inequality bits live in GRPMODE's second byte between statements. They are merged into
    // the context before drawing and written back afterwards, so a later statement continues from
    // where the last one stopped.
    ctx->mode0 = static_cast<std::uint8_t>((ctx->mode0 & ~kMode0Inequality) | (GrpModeGetSub() & kMode0Inequality));
    const int error = DrawGraphs(ctx);
    // After a failed drawing the counter is not written back, since the state it belongs to is
    // reset.
    if (error != 0) {
        GraphResetState();
        return error;
    }
    GrpModeSetSub(ctx->mode0 & kMode0Inequality);
    return 0;
}

// Reads an optional pen prefix and picks the handler by the next token. The handlers start with
// that token still in the cell.
int ExecGraphStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, int* keyCell)
{
    using namespace graph_statements;
    *result = complex_bcd{};
    // The read position is on the statement's first token.
    NextToken(cell, readPos);
    int pen = 0;
    if (IsPen(TokenCellCode(cell))) {
        pen = kPenStyles[TokenCellCode(cell) - kTokPenFirst];
        NextToken(cell, readPos);
    }
    const unsigned code = TokenCellCode(cell);
    if (TypeOf(code) != nullptr)
        return ExecGraphTypeStatement(readPos, cell, pen, result, keyCell);
    const bool sketch = IsSketchToken(code);
    // Without a pen each sketch token goes to its handler. With a pen, 0xF793 and 0xF794 are held
    // back and fall into the Syntax ERROR below, as does a pen before any statement other than a
    // graph or sketch one.
    if (sketch && (pen == 0 || (code != 0xF793 && code != 0xF794)))
        return ExecSketchStatement(readPos, cell, pen, result, keyCell);
    if (pen != 0)
        return Fail(kErrSyntax, result);
    if (code == kTokCls || code == kTokClrGraph)
        return Clear(code, readPos, cell, result);
    if (code == kTokDrawDyna || code == kTokDrawStat)
        return RunScreenStatement(code, readPos, cell, result, keyCell);
    if (IsDrawToken(code))
        return ExecDrawStatement(readPos, cell, result, keyCell);
    return Fail(kErrSyntax, result);
}

// Copies and interprets the statement's text first, then records the command, and only then loads
// the context and draws. Mistakes in the arguments are therefore found before the list of drawn
// commands is touched.
int ExecGraphTypeStatement(const TokByte** readPos, TokenCell* cell, int pen, complex_bcd* result, int*)
{
    using namespace graph_statements;
    const unsigned token = TokenCellCode(cell);
    const TypeRow* row = TypeOf(token);
    if (pen == 0)
        pen = row->pen;
    // Lives in this frame because the graph entry points into it while drawing.
    TokByte text[kTextBytes] = {};
    if (const int error = StatementText(readPos, cell, text); error != 0)
        return Fail(error, result);
    std::uint32_t type = row->type;
    Integral in{};
    Distribution d{};
    bool distribution = false;
    // Only "Graph Y=" can be a distribution; the same text behind another type is treated as an
    // expression.
    const unsigned letter = token == kTokGraphY ? DistributionOf(text) : 0;
    if (letter != 0) {
        if (const int error = ReadDistribution(letter, text, &d); error != 0)
            return Fail(error, result);
        distribution = true;
        type = d.type;
    } else if (token == kTokGraphIntegral) {
        if (const int error = ReadIntegral(text, &in); error != 0)
            return Fail(error, result);
    } else if (token == kTokGraphY || token == kTokGraphR) {
        // The lone token is expanded in place before the text is stored, and the preset window is
        // set before the context loads it.
        if (const PresetRow* preset = PresetOf(text)) {
            PresetText(preset->token, token == kTokGraphR, text);
            if (const int error = ApplyPreset(preset, token == kTokGraphR); error != 0)
                return Fail(error, result);
        }
    }
    // A picture from another source, such as a table plot, has no place in this list, so the list
    // starts empty.
    if (!KeepsDrawnCommands(GrpModeGet()))
        GraphCmdClearAll();
    TokByte stored[kTextBytes] = {};
    // A distribution is stored as its label, not as the typed text; the other types store the text
    // they draw.
    if (distribution)
        DistributionText(letter, stored);
    else
        std::memcpy(stored, text, sizeof stored);
    if (GraphCmdAdd(stored, static_cast<int>(type), pen) != 0)
        return Fail(kErrMemory, result);
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    if (const int error = LoadStatementContext(&ctx); error != 0)
        return Fail(error, result);
    if (const int error = PrepareStatementScreen(&ctx); error != 0)
        return Fail(error, result);
    // Only the first entry is filled; the table's other entries stay zero.
    GraphFunctionEntry& e = table[0];
    if (distribution) {
        // The curve comes from a callback instead of a text, which is also why the syntax check
        // below is skipped.
        e.function = StdNormalDensity;
        e.bounds = d.bounds;
    } else {
        e.text = text;
        if (token == kTokGraphIntegral)
            e.bounds = &in.a;
    }
    e.type = type;
    e.style = static_cast<std::uint8_t>(pen);
    e.number = 1;
    // Values per point: three for parametric, two for polar and one for the other kinds.
    e.components = (type & kGraphKindMask) == kGraphKindParam ? 3 : (type & kGraphKindMask) == kGraphKindPolar ? 2 : 1;
    int count = 0;
    if (!distribution)
        if (const int error = CheckAllGraphSyntax(&ctx, &count); error != 0) {
            // The command was already recorded, so the list is cleared along with the graph state.
            GraphResetState();
            GraphCmdClearAll();
            return Fail(error, result);
        }
    // The integral's graph and its area leave X as the program had it.
    complex_bcd x{};
    AlphaGet('X', &x);
    if (const int error = DrawWithKeptCounter(&ctx); error != 0) {
        GraphCmdClearAll();
        return Fail(error, result);
    }
    const int finished = FinishGraph(token, in, d, distribution, &ctx, text);
    // Restored before the outcome is checked, so a failed integral gives X back too.
    if (token == kTokGraphIntegral)
        AlphaSet('X', &x);
    if (finished != 0)
        return Fail(finished, result);
    // The planes are saved only when drawing and recording both worked.
    ScreenSet(ctx.planes);
    return 1;
}

namespace graph_statements {

// The recursion table and its graphs carry the sum column in the context's
// derivative bit while Sigma display is on (item 37 = 0); GRPMODE's second
// byte is the inequality counter and stays as it is.
void SetRecursionSumColumn(GraphContext* ctx)
{
    if (SetupGet(SETUP_SIGMA_DISPLAY) == 0)
        ctx->mode1 |= kMode1Derivative;
    else
        ctx->mode1 &= static_cast<std::uint8_t>(~kMode1Derivative);
}

// The table graphs and the graph of the selected functions: the entries
// loaded, or the statement's error.
int LoadDrawEntries(unsigned code, GraphContext* ctx, int* mode)
{
    // Each branch also chooses the mode that DrawEntries records once the drawing has succeeded.
    switch (code) {
    case kTokDrawGraph:
        *mode = kModeDrawGraph;
        // The loader's 0 means that no function is selected.
        return LoadGraphFunctionTable(ctx, kPurposeGraph) == 0 ? kErrCondition : 0;
    case kTokDrawFtgCon:
    case kTokDrawFtgPlt: {
        int rows = 0;
        int columns = 0;
        // An existing table is plotted as it stands; it is generated only when missing or without
        // rows.
        if (MatGetSize(kGraphTableMatrix, &rows, &columns) != 0 || rows == 0) {
            if (LoadGraphFunctionTable(ctx, kPurposeTable) == 0)
                return kErrCondition;
            if (const int error = GenerateFunctionTable(ctx); error != 0)
                return error;
        }
        *mode = code == kTokDrawFtgCon ? kModeTableY : kModeTablePlot;
        // Loaded again for plotting, because the entries above were loaded for generating the
        // table.
        LoadGraphFunctionTable(ctx, code == kTokDrawFtgCon ? kPurposeTableY : kPurposeTablePlot);
        return 0;
    }
    default: break;
    }
    // The recursion graphs: kinds 33, 32, 38, 40 in modes 14, 13, 9, 8.
    static const int kKinds[4] = {33, 32, 38, 40};
    static const int kModes[4] = {14, 13, 9, 8};
    // The four tokens from 0xF726 to 0xF729 index both arrays: 0xF728 gives i = 2, kind 38 and
    // mode 9. ReloadForZoom holds the same pairs and has to be changed along with these.
    const int i = static_cast<int>(code - kTokDrawRCon);
    const bool sum = code == kTokDrawRSumCon || code == kTokDrawRSumPlt;
    // The sum graphs need Sigma display, which is on when the item is 0.
    if (sum && SetupGet(SETUP_SIGMA_DISPLAY) != 0)
        return kErrMemory;
    int rows = 0;
    int columns = 0;
    // Unlike the function table, the recursion table is not generated on demand here.
    if (MatGetSize(kRecurTable, &rows, &columns) != 0 || rows == 0)
        return kErrMemory;
    *mode = kModes[i];
    SetRecursionSumColumn(ctx);
    RecurBuildGraphTable(ctx, kKinds[i]);
    return 0;
}

// Whether the web table holds an entry of formula 1-3.
bool HasWebEntry(const GraphContext* ctx, int number)
{
    // The list ends at the entry with style kPenEnd or at the table's limit. Formulas 1, 2 and 3
    // are marked by component values 5, 6 and 7.
    for (int i = 0; i < kGraphTableEntries && ctx->table[i].style != kPenEnd; ++i)
        if (ctx->table[i].components == 4 + number)
            return true;
    return false;
}

int KeptOrFresh(GraphContext* ctx)
{
    // Any kept mode brings the saved planes back; mode 0 takes the path that saves the window and
    // prepares new planes.
    if (GrpModeGet() != 0) {
        ScreenGet(ctx->planes);
        return 0;
    }
    if (GrpModeCreate() != 0)
        return kErrMemory;
    OrigVWinSave();
    return PrepareGraphPlanes(ctx) != 0 ? kErrBreak : 0;
}

int DrawEntries(unsigned code, GraphContext* ctx)
{
    int mode = 0;
    // The entries come before the planes, so a missing table or selection fails without touching
    // the picture.
    if (const int error = LoadDrawEntries(code, ctx, &mode); error != 0)
        return error;
    if (const int error = KeptOrFresh(ctx); error != 0)
        return error;
    RefreshGraphScreen(ctx);
    if (const int error = DrawWithKeptCounter(ctx); error != 0)
        return error;
    RefreshGraphScreen(ctx);
    // Set last, so a failed drawing does not record a source that ZoomAuto would try to reload.
    GrpModeSet(mode);
    return 0;
}

// Reads its own arguments, which is why ExecDrawStatement leaves the cell on the statement's token
// for this one.
int DrawWeb(const TokByte** readPos, TokenCell* cell, GraphContext* ctx)
{
    NextToken(cell, readPos);
    const unsigned formula = TokenCellCode(cell);
    if (formula != 0x7FA1 && formula != 0x7FA8 && formula != 0xF913)
        return kErrSyntax;
    NextToken(cell, readPos);
    // Used when no count is given; a typed count may be 0 to 255.
    int steps = 30;
    if (cell->lead == ',') {
        oneside_bcd n{};
        if (const int error = EvalGraphArgument(readPos, cell, &n); error != 0)
            return error;
        if (ParseSmallInteger(&n, &steps) != 0)
            return kErrArgument;
    }
    if (!IsStatementEnd(cell))
        return kErrSyntax;
    // The texts of the web entries live as long as the drawing.
    RecurWebTexts texts{};
    int number = formula == 0x7FA1 ? 1 : formula == 0x7FA8 ? 2 : 3;
    // It is not enough that some web entry exists: the formula named in the statement must have
    // one.
    if (RecurBuildWebTable(ctx, &texts) <= 0 || !HasWebEntry(ctx, number))
        return kErrCondition;
    if (const int error = KeptOrFresh(ctx); error != 0)
        return error;
    if (const int error = DrawWithKeptCounter(ctx); error != 0)
        return error;
    if (const int error = RecurWebSteps(ctx, steps, &number); error != 0)
        return error;
    // Overrides the counter that DrawWithKeptCounter has just stored, so later statements start
    // from 0. Mode 11 has no source to reload, so ZoomAuto after a web graph is Condition ERROR.
    GrpModeSetSub(0);
    GrpModeSet(kModeKept);
    return 0;
}

int ShowTable(unsigned code, GraphContext* ctx)
{
    // Read before the table is generated, so the decision at the end rests on the mode the
    // statement found.
    const int kept = GrpModeGet();
    if (code == kTokDispFTbl) {
        if (LoadGraphFunctionTable(ctx, kPurposeTable) == 0)
            return kErrCondition;
        if (const int error = GenerateFunctionTable(ctx); error != 0)
            return error;
    } else {
        SetRecursionSumColumn(ctx);
        if (const int error = GenerateRecursionTable(); error != 0) {
            // A recursion table that failed to generate is removed, so later statements do not
            // find part of one.
            MatDeleteResetGraph(kRecurTable);
            return error;
        }
    }
    // A picture that was kept stays, but under mode 11, so it is no longer tied to the source that
    // drew it.
    if (kept != 0)
        GrpModeSet(kModeKept);
    return 0;
}

// What ZoomAuto reloads for the kept mode.
int ReloadForZoom(GraphContext* ctx)
{
    // The picture alone does not hold its functions, so the mode decides which entries are loaded
    // again. Tables are only read here, not generated, and a missing one is Syntax ERROR.
    const int mode = GrpModeGet();
    int rows = 0;
    int columns = 0;
    if (mode == kModeDrawn || (mode >= 15 && mode <= 18)) {
        LoadDrawnGraphCommands(ctx->table);
        return 0;
    }
    if (mode == kModeDrawGraph) {
        LoadGraphFunctionTable(ctx, kPurposeGraph);
        return 0;
    }
    if (mode == kModeTablePlot || mode == kModeTableY) {
        if (MatGetSize(kGraphTableMatrix, &rows, &columns) != 0 || rows == 0)
            return kErrSyntax;
        LoadGraphFunctionTable(ctx, mode == kModeTableY ? kPurposeTableY : kPurposeTablePlot);
        return 0;
    }
    if (mode == 8 || mode == 9 || mode == 13 || mode == 14) {
        if (MatGetSize(kRecurTable, &rows, &columns) != 0 || rows == 0)
            return kErrSyntax;
        // Indexed by mode - 8: modes 8, 9, 13 and 14 give kinds 40, 38, 32 and 33. The zeros fill
        // modes 10 to 12, which the condition above excludes.
        static const int kKinds[] = {40, 38, 0, 0, 0, 32, 33};
        RecurBuildGraphTable(ctx, kKinds[mode - 8]);
        return 0;
    }
    return kErrCondition;
}

// The entries have to be loaded before the zoom is computed, and the window read again after it,
// so that the new planes and the redraw use the new range. No mode is set, so the picture keeps
// its source and can be zoomed again.
int ZoomAuto(GraphContext* ctx)
{
    if (const int error = ReloadForZoom(ctx); error != 0)
        return error;
    ScreenGet(ctx->planes);
    RefreshGraphScreen(ctx);
    if (const int error = ComputeZoomWindow(KEY_CTRL_ZOOM_AUTO, ctx); error != 0)
        return error;
    if (const int error = LoadViewWindow(ctx, 1); error != 0)
        return error;
    if (PrepareGraphPlanes(ctx) != 0) {
        GraphResetState();
        return kErrBreak;
    }
    return DrawWithKeptCounter(ctx);
}

} // namespace graph_statements

int ExecDrawStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, int*)
{
    using namespace graph_statements;
    const unsigned code = TokenCellCode(cell);
    // DrawWeb takes arguments, so the check for the statement's end is left to its reader.
    if (code != kTokDrawWeb) {
        NextToken(cell, readPos);
        if (!IsStatementEnd(cell))
            return Fail(kErrSyntax, result);
    }
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    LoadGraphSettings(&ctx);
    ctx.mode0 &= static_cast<std::uint8_t>(~kMode0Dual);
    ctx.tableMatrix = kGraphTableMatrix;
    const bool table_display = code == kTokDispFTbl || code == kTokDispRTbl;
    // The table displays draw nothing, so they need no GRPMODE, view window or saved screen.
    if (!table_display) {
        int error = GrpModeCreate() != 0 ? kErrMemory : 0;
        if (error == 0)
            error = LoadViewWindow(&ctx, 1);
        if (error == 0)
            error = ScreenCreate(ctx.planes) == 0 ? 0 : kErrMemory;
        if (error != 0)
            return Fail(error, result);
        // A fresh GRPMODE has mode 0: the drawing starts on new planes.
    }
    int error = 0;
    if (table_display)
        error = ShowTable(code, &ctx);
    else if (code == kTokDrawWeb)
        error = DrawWeb(readPos, cell, &ctx);
    else if (code == kTokZoomAuto)
        error = ZoomAuto(&ctx);
    else
        error = DrawEntries(code, &ctx);
    if (error != 0)
        return Fail(error, result);
    // Only statements that drew have planes worth saving.
    if (!table_display)
        ScreenSet(ctx.planes);
    return 1;
}
