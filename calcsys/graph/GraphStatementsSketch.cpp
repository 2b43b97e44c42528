// The sketch statements of programs: points, lines, pictures, tangents,
// normals and inverses, text, circles and pixels drawn into the kept screen.
#include "calcsys/graph/GraphStatements.h"

#include "calcsys/eval/EvalCore.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/OperandParsing.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/ProgramOutput.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphSlopes.h"
#include "calcsys/graph/GraphStatementArgs.h"
#include "calcsys/memory/GraphTypes.h"
#include "calcsys/graph/Sketch.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/TokenNames.h"

#include <cstring>
#include <string>

namespace graph_statements_sketch {

// Sketch statement codes as TokenCellCode gives them: one-byte tokens stand alone, two-byte tokens
// have the lead byte in the high half. Dispatch switches on these values, and Pixel also relies on
// their order.
constexpr unsigned kTokPlot = 0xE0;
constexpr unsigned kTokLine = 0xE1;
constexpr unsigned kTokStoPict = 0xF793;
constexpr unsigned kTokRclPict = 0xF794;
constexpr unsigned kTokTangent = 0xF7A0;
constexpr unsigned kTokNormal = 0xF7A1;
constexpr unsigned kTokInverse = 0xF7A2;
constexpr unsigned kTokVertical = 0xF7A3;
constexpr unsigned kTokHorizontal = 0xF7A4;
constexpr unsigned kTokText = 0xF7A5;
constexpr unsigned kTokCircle = 0xF7A6;
constexpr unsigned kTokFLine = 0xF7A7;
// Pixel subtracts the first code of a group from the statement's code to get 0, 1 or 2, so the
// codes of a group have to stay consecutive.
constexpr unsigned kTokPlotOn = 0xF7A8;
constexpr unsigned kTokPlotChg = 0xF7AA;
constexpr unsigned kTokPxlOn = 0xF7AB;
constexpr unsigned kTokFuncY = 0x7FF0;
constexpr unsigned kTokFuncR = 0x7FF1;
constexpr unsigned kTokFuncXt = 0x7FF2;
constexpr unsigned kTokFuncYt = 0x7FF3;
constexpr unsigned kTokFuncX = 0x7FF4;
constexpr unsigned kTokFuncFn = 0xF91B;
// Values written to GRPMODE when a sketch statement ends. Plot, Tangent and Normal name their own;
// for the rest ExecSketchStatement derives one from the mode already kept.
constexpr int kModePlot = 12;
constexpr int kModeTangent = 19;
constexpr int kModeNormal = 20;
constexpr int kModeKept = 11;
constexpr int kModeDrawn = 1;
constexpr int kPictures = 20;
constexpr int kTextCharacters = 32;
constexpr int kTextBytes = 256;
// The pixel that "Plot" without arguments starts from.
constexpr int kPlotCentreX = 64;
constexpr int kPlotCentreY = 32;
// The wide pixel range: a kept point outside it is taken as missing.
constexpr int kWideLeft = -127;
constexpr int kWideRight = 255;
constexpr int kWideTop = -63;
constexpr int kWideBottom = 127;

// A pixel position in the form PLOT keeps it. The pair (-1, -1) stands for a missing point.
struct Point {
    std::int32_t x;
    std::int32_t y;
};

// Reads x from bytes 0 to 3 and y from bytes 4 to 7, the layout Push writes. Copying with memcpy
// avoids any demand on the alignment of b.
Point Unpack(const std::uint8_t* b)
{
    Point p{};
    std::memcpy(&p.x, b, 4);
    std::memcpy(&p.y, b + 4, 4);
    return p;
}

bool Valid(const Point& p)
{
    // (-1, -1) lies inside the wide range, so the bounds below would accept it; the marker needs
    // its own test. A point such as (-1, 5) is still valid.
    if (p.x == -1 && p.y == -1)
        return false;
    return p.x >= kWideLeft && p.x <= kWideRight && p.y >= kWideTop && p.y <= kWideBottom;
}

// Adds a point to PLOT and returns 0, or kErrMemory when it can't be stored. Pushing {-1, -1}
// records a missing point.
int Push(Point p)
{
    std::uint8_t b[8];
    std::memcpy(b, &p.x, 4);
    std::memcpy(b + 4, &p.y, 4);
    return PlotPush(b) == 0 ? 0 : kErrMemory;
}

// PLOT's current and previous point; the state (0 when missing).
int ReadPlot(Point* current, Point* previous)
{
    // Zeroed so the points are defined even if nothing is kept. They then read as (0, 0), which
    // Valid accepts, so callers must test the returned state as well as the point.
    std::uint8_t b[16] = {};
    const int state = PlotGet(b);
    *current = Unpack(b);
    *previous = Unpack(b + 8);
    return state;
}

void SketchLine(GraphContext* ctx, int x1, int y1, int x2, int y2)
{
    // Restarts the style counter, so the look of a line doesn't depend on what was drawn before
    // it.
    GraphStyleCounter = 0;
    PlotGraphLine(x1, y1, x2, y2, ctx->planes, ctx->sketchPen, ctx->arrangement);
}

void SetLetter(unsigned letter, const oneside_bcd* v)
{
    // Zero-initialised, which leaves the imaginary part 0: the variable receives a real number.
    complex_bcd c{};
    c.re = *v;
    AlphaSet(letter, &c);
}

// The pixel of a window point: true when it lies on the screen.
bool PixelOf(const GraphContext* ctx, const oneside_bcd* x, const oneside_bcd* y, int* column, int* row)
{
    // When x is off the screen the row isn't converted at all, so the pixel may be used only after
    // a true result.
    return WindowToPixelX(x, column, &ctx->window, ctx->arrangement) == 0 &&
           WindowToPixelY(y, row, &ctx->window) == 0;
}

// Used by statements without arguments: steps to the next token and tells whether it ends the
// statement.
bool EndNext(const TokByte** readPos, TokenCell* cell)
{
    NextToken(cell, readPos);
    return IsStatementEnd(cell) != 0;
}

// "Plot" with or without x, y.
int Plot(const TokByte** readPos, TokenCell* cell, GraphContext* ctx, int* mode)
{
    // Looks ahead on copies. Only if the statement ends here do the caller's cell and read
    // position move on; otherwise the argument parser starts from the untouched position.
    const TokByte* peek = *readPos;
    TokenCell next = *cell;
    NextToken(&next, &peek);
    oneside_bcd x{};
    oneside_bcd y{};
    int column = kPlotCentreX;
    int row = kPlotCentreY;
    bool inside = true;
    if (IsStatementEnd(&next)) {
        *cell = next;
        *readPos = peek;
        // Without arguments the point is the centre pixel, and its window coordinates are worked
        // out so that X and Y can be set below as for a given point.
        PixelToWindowX(&x, column, &ctx->window, ctx->arrangement);
        PixelToWindowY(&y, row, &ctx->window);
    } else {
        if (const int error = EvalTwoGraphArguments(readPos, cell, &x, &y); error != 0)
            return error;
        if (!IsStatementEnd(cell))
            return kErrSyntax;
        inside = PixelOf(ctx, &x, &y, &column, &row);
    }
    Point current{};
    Point previous{};
    const int state = ReadPlot(&current, &previous);
    // Both tests are needed: state 0 means nothing is kept, while a kept point may still be the
    // missing marker.
    const bool keptValid = state != 0 && Valid(current);
    if (!inside) {
        // A point off the screen still fixes the earlier point in the planes, then records a
        // missing one. X, Y and the mode stay as they were.
        if (keptValid)
            PlotPixel(current.x, current.y, ctx->planes, 0, ctx->arrangement);
        return Push({-1, -1});
    }
    // The first Plot puts a missing point ahead of its own. From an empty PLOT the pushes are (-1,
    // -1) and then (64, 32), so a following Line finds no valid partner and draws nothing.
    if (state == 0)
        if (const int error = Push({-1, -1}); error != 0)
            return error;
    // Plot draws the earlier point into the planes, not the new one. The new point lives in PLOT
    // until a later Plot fixes it.
    if (keptValid)
        PlotPixel(current.x, current.y, ctx->planes, 0, ctx->arrangement);
    if (const int error = Push({column, row}); error != 0)
        return error;
    SetLetter('X', &x);
    SetLetter('Y', &y);
    *mode = kModePlot;
    return 0;
}

int Line(const TokByte** readPos, TokenCell* cell, GraphContext* ctx)
{
    if (!EndNext(readPos, cell))
        return kErrSyntax;
    Point current{};
    Point previous{};
    // Joins the last two plotted points. Fewer than two, or a missing one, is no error: the
    // statement succeeds without drawing.
    if (ReadPlot(&current, &previous) == 2 && Valid(current) && Valid(previous))
        SketchLine(ctx, previous.x, previous.y, current.x, current.y);
    return 0;
}

int Picture(unsigned code, const TokByte** readPos, TokenCell* cell, GraphContext* ctx, complex_bcd* result)
{
    int n = 0;
    // A failed evaluation leaves its error in the result, and the code is read back from there
    // because the handlers here return errors as numbers.
    if (EvalIntArgument(readPos, cell, result, &n, kPictures) == 0)
        return static_cast<int>(ValueErrorCode(&result->re));
    if (!IsStatementEnd(cell))
        return kErrSyntax;
    if (code == kTokStoPict)
        return PictStore(ctx->planes, n) == 0 ? 0 : kErrMemory;
    const std::uint8_t* picture = PictGetPointer(n);
    if (picture == nullptr)
        return kErrMemory;
    // Merged with OR, so a recalled picture adds pixels to the drawing and doesn't clear any: 0x0F
    // with 0x30 gives 0x3F.
    for (int i = 0; i < kGraphPlanesBytes; ++i)
        ctx->planes[i] |= picture[i];
    RefreshGraphScreen(ctx);
    return 0;
}

// The function of "Tangent", "Normal" and "Inverse": its number and kind.
int ReadFunction(unsigned code, const TokByte** readPos, TokenCell* cell, int* n)
{
    NextToken(cell, readPos);
    const unsigned f = TokenCellCode(cell);
    std::uint32_t need = 0;
    // Picks the type bits the stored function must have for the token used. The X= token is
    // recognised but refused as an argument error, unlike an unrelated token, which is a syntax
    // error.
    switch (f) {
    case kTokFuncY: need = kGraphYFamily; break;
    case kTokFuncR: need = kGraphKindPolar; break;
    case kTokFuncXt:
    case kTokFuncYt:
    case kTokFuncFn: need = kGraphKindParam; break;
    case kTokFuncX: return kErrArgument;
    default: return kErrSyntax;
    }
    if (code == kTokInverse && f != kTokFuncY)
        return kErrArgument;
    if (ParseGraphFuncNumber(readPos, cell, n) != 0)
        return kErrArgument;
    // Cut to 16 bits before widening, so a set top bit can't spread into the upper half and upset
    // the comparisons below.
    const std::uint32_t type = static_cast<std::uint16_t>(GraphFuncGetType(*n));
    if (!IsStoredTextType(type))
        return kErrArgument;
    // The inverse needs exactly the plain Y= type. Tangent and Normal accept further bits as long
    // as all those in need are set.
    if (code == kTokInverse)
        return type == kFuncTypeY ? 0 : static_cast<int>(kErrArgument);
    return (type & need) == need && type != 0 ? 0 : static_cast<int>(kErrArgument);
}

// Draws graph function n as the context's one entry. A function that turns
// out to be list-valued, ranged or substituted is refused with refused.
int DrawFunction(GraphContext* ctx, int n, int refused)
{
    // A reference into the table, not a copy: the syntax check below works on this entry, and the
    // later type test sees what it changed.
    GraphFunctionEntry& e = ctx->table[0];
    e = GraphFunctionEntry{};
    e.text = GraphFuncGetText(n);
    e.number = static_cast<std::uint32_t>(n);
    e.style = static_cast<std::uint8_t>(GraphFuncGetColor(n));
    if (e.style == kPenEnd)
        e.style = kPenNormal;
    e.type = static_cast<std::uint16_t>(GraphFuncGetType(n));
    const std::uint32_t kind = e.type & kGraphKindMask;
    // Values per point: 3 for parametric, 2 for polar and 1 for the other kinds.
    e.components = kind == kGraphKindParam ? 3 : kind == kGraphKindPolar ? 2 : 1;
    // An empty entry follows the function, so the table holds just this one.
    ctx->table[1] = GraphFunctionEntry{};
    int count = 0;
    if (const int error = CheckAllGraphSyntax(ctx, &count); error != 0)
        return error;
    // Has to come after the syntax check, which is what brings these type bits to light. Refusing
    // here happens before anything is drawn.
    if (e.type & (kGraphListValued | kGraphOwnRange | kGraphSubstitution))
        return refused;
    return DrawWithKeptCounter(ctx);
}

int StoreTangentState(const GraphContext* ctx, const GraphPointRecord& r, bool curve, const oneside_bcd* t,
                      const oneside_bcd* radius)
{
    // Slots 0 and 1 take the point, 2 and 3 the parameter and radius, 4 and 5 the work values.
    // Slots 2 and 3 are left alone for a function that isn't a curve. The single | makes all the
    // writes run even if one fails; any failure becomes kErrMemory.
    int failed = ComObcdSet(r.x, 0) | ComObcdSet(r.y, 1);
    if (curve)
        failed |= ComObcdSet(t, 2) | ComObcdSet(radius, 3);
    failed |= ComObcdSet(&ctx->work[0], 4) | ComObcdSet(&ctx->work[1], 5);
    std::uint8_t packed[kTangentRecordBytes];
    // The record points at the caller's local values, so it is packed into bytes before being
    // kept.
    TangentRecordPack(&r, packed);
    failed |= TangentSet(packed);
    return failed != 0 ? kErrMemory : 0;
}

// Reads and checks the whole statement, draws the function, then draws the tangent, normal or
// inverse over it. For the first two it also keeps the point's data and sets X, Y and the mode.
int TangentOrNormal(unsigned code, const TokByte** readPos, TokenCell* cell, GraphContext* ctx, int* mode)
{
    int n = 0;
    if (const int error = ReadFunction(code, readPos, cell, &n); error != 0)
        return error;
    oneside_bcd at{};
    // The inverse has no point argument; the other two need a comma and a value after the function
    // number.
    if (code != kTokInverse) {
        if (cell->lead != ',')
            return kErrSyntax;
        if (const int error = EvalGraphArgument(readPos, cell, &at); error != 0)
            return error;
    }
    if (!IsStatementEnd(cell))
        return kErrSyntax;
    // The inverse takes only a plain Y= function: one with a range, a list
    // or a substitution is no longer of that type once checked.
    if (const int error = DrawFunction(ctx, n, code == kTokInverse ? kErrArgument : kErrSyntax); error != 0)
        return error;
    // Leaves before X, Y and mode are set, so the closing mode is derived from the kept one.
    if (code == kTokInverse) {
        const GSolveSelection chosen{0, 1, 0, 0};
        return DrawInverseGraph(ctx, &chosen);
    }
    // Valid only after DrawFunction, which fills the table entry.
    const bool curve = (ctx->table[0].type & kGraphCurve) != 0;
    oneside_bcd x = at;
    oneside_bcd y{};
    oneside_bcd t = at;
    oneside_bcd r{};
    // For a curve the argument is the parameter, and x, y and r are computed from it. Otherwise
    // the argument is x itself and only y is evaluated.
    int error = curve ? EvalCurvePoint(&t, &x, &y, &r, ctx, 0, 0) : EvalGraphFunction(&at, &y, ctx, 0, 0);
    GraphPointRecord record{};
    record.type = static_cast<std::uint16_t>(ctx->table[0].type);
    record.components = ctx->table[0].components;
    record.showDerivative = 1;
    record.x = &x;
    record.y = &y;
    record.parameter = &t;
    record.value = &r;
    if (error == 0)
        error = EvalPointRecord(&record, ctx, 0, 0);
    int drawCode = code == kTokTangent ? KEY_CTRL_SKETCH_TANGENT : KEY_CTRL_SKETCH_NORMAL;
    if (error == 0)
        error = DrawTangentOrNormal(&drawCode, &x, &y, &record, ctx);
    if (error == 0)
        error = StoreTangentState(ctx, record, curve, &t, &r);
    // Errors of the steps since the function was drawn meet here, so the graph state is reset in
    // one place.
    if (error != 0) {
        GraphResetState();
        return error;
    }
    SetLetter('X', &x);
    SetLetter('Y', &y);
    *mode = code == kTokTangent ? kModeTangent : kModeNormal;
    return 0;
}

int StraightLine(unsigned code, const TokByte** readPos, TokenCell* cell, GraphContext* ctx)
{
    oneside_bcd v{};
    if (const int error = EvalGraphArgument(readPos, cell, &v); error != 0)
        return error;
    if (!IsStatementEnd(cell))
        return kErrSyntax;
    int at = 0;
    const int limit = LastGraphColumn(ctx->arrangement);
    if (code == kTokVertical) {
        // A value off the window draws nothing and still counts as success. Lines run from row 1
        // to 63, or from column 1 to the last column of the screen arrangement.
        if (WindowToPixelX(&v, &at, &ctx->window, ctx->arrangement) == 0)
            SketchLine(ctx, at, 1, at, 63);
    } else if (WindowToPixelY(&v, &at, &ctx->window) == 0) {
        SketchLine(ctx, 1, at, limit, at);
    }
    return 0;
}

// The text of a string's tokens, at most 32 characters.
void TokensAsText(const TokByte* tokens, std::string* out)
{
    char name[kTokenTextBytes];
    int characters = 0;
    // The limit counts tokens, so a command name of several letters uses up one of the 32.
    for (const TokByte* p = tokens; *p != 0 && characters < kTextCharacters;) {
        unsigned code = *p++;
        // A lead byte joins the byte after it, as 0xF7 and 0xA5 give 0xF7A5. At the end of the
        // string it stands alone, which keeps p from passing the terminator.
        if (TokIsLeadByte(static_cast<TokByte>(code)) && *p != 0)
            code = code << 8 | *p++;
        TokenToText(code, name);
        *out += name;
        ++characters;
    }
}

// Accepts a quoted string, a list, which gives its name, or an expression, which gives its
// formatted value. They are tried in that order, so a list operand isn't evaluated as an
// expression.
int TextItem(const TokByte** readPos, TokenCell* cell, complex_bcd* result, std::string* out)
{
    NextToken(cell, readPos);
    if (cell->lead == '"') {
        TokByte buffer[kTextBytes] = {};
        NextToken(cell, readPos);
        if (ReadStringLiteral(readPos, cell, result, buffer, 0) == 0)
            return static_cast<int>(ValueErrorCode(&result->re));
        TokensAsText(buffer, out);
        return 0;
    }
    int list = 0;
    if (ParseListOperand(readPos, cell, &list) != 0) {
        TokByte name[16] = {};
        // A list without a name has nothing to show and is reported as a memory error.
        if (ListGetSubName(SetupGetByte(SETUP_LIST_FILE), list, name) == 0 || name[0] == 0)
            return kErrMemory;
        TokensAsText(name, out);
        return 0;
    }
    complex_bcd v{};
    // Matrices and lists are let through the evaluation so that they can be refused below with a
    // syntax error.
    const std::uint32_t flags = kEvalToDecimal | kEvalAllowMatrix | kEvalAllowList | kEvalAllowScalar;
    if (EvalExpressionEx(readPos, cell, &v, 0, flags) == 0 || ValueErrorCode(&v.re) != 0)
        return FailedEvalError(&v.re);
    if (IsArrayValue(&v)) {
        // An array result holds temporary storage, which must be released before leaving.
        FreeTempValue(&v.re);
        return kErrSyntax;
    }
    char text[kNumberTextBufferSize] = {};
    FormatValueDefault(&v, text);
    *out = text;
    return 0;
}

int Text(const TokByte** readPos, TokenCell* cell, GraphContext* ctx, complex_bcd* result)
{
    oneside_bcd v{};
    int pixel[2] = {};
    if (const int error = ParsePixelArgs(readPos, cell, &v, pixel); error != 0)
        return error;
    if (cell->lead != ',')
        return kErrSyntax;
    std::string text;
    if (const int error = TextItem(readPos, cell, result, &text); error != 0)
        return error;
    // Checked before drawing, so a malformed statement leaves the planes untouched.
    if (!IsStatementEnd(cell))
        return kErrSyntax;
    DrawTextOnGraph(reinterpret_cast<const TokByte*>(text.c_str()), 0, pixel[0], pixel[1], ctx->planes,
                    ctx->arrangement);
    return 0;
}

int Circle(const TokByte** readPos, TokenCell* cell, GraphContext* ctx)
{
    oneside_bcd r{};
    if (const int error = EvalTwoGraphArguments(readPos, cell, &ctx->work[0], &ctx->work[2]); error != 0)
        return error;
    if (cell->lead != ',')
        return kErrSyntax;
    if (const int error = EvalGraphArgument(readPos, cell, &r); error != 0)
        return error;
    if (!IsStatementEnd(cell))
        return kErrSyntax;
    // DrawCircle takes its input from the work values: the centre in 0 and 2, the radius in 1.
    ctx->work[1] = r;
    return DrawCircle(ctx, 1);
}

int FLine(const TokByte** readPos, TokenCell* cell, GraphContext* ctx)
{
    oneside_bcd v[4]{};
    if (const int error = EvalTwoGraphArguments(readPos, cell, &v[0], &v[1]); error != 0)
        return error;
    if (cell->lead != ',')
        return kErrSyntax;
    if (const int error = EvalTwoGraphArguments(readPos, cell, &v[2], &v[3]); error != 0)
        return error;
    if (!IsStatementEnd(cell))
        return kErrSyntax;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Both ends must lie on the screen. The line isn't clipped: with one end outside, nothing is
    // drawn and the statement still succeeds.
    if (PixelOf(ctx, &v[0], &v[1], &x1, &y1) && PixelOf(ctx, &v[2], &v[3], &x2, &y2))
        SketchLine(ctx, x1, y1, x2, y2);
    return 0;
}

// Set (0), clear (1) or change (2) the pixel in both planes.
void ApplyPixel(GraphContext* ctx, int x, int y, int how)
{
    const int clearBoth = kPlaneClear | kPlaneFirst | kPlaneSecond;
    // A change is settled first as a clear for a lit pixel or a set for an unlit one.
    if (how == 2)
        how = TestPlanePixel(ctx->planes, x, y) != 0 ? 1 : 0;
    PlotPixel(x, y, ctx->planes, how == 1 ? clearBoth : 0, ctx->arrangement);
}

int Pixel(unsigned code, const TokByte** readPos, TokenCell* cell, GraphContext* ctx)
{
    // Codes up to kTokPlotChg take window coordinates, later ones pixel numbers. 0xF7AA - 0xF7A8 =
    // 2 is a change by window; 0xF7AB - 0xF7AB = 0 sets by pixel.
    const bool byWindow = code <= kTokPlotChg;
    const int how = static_cast<int>(code - (byWindow ? kTokPlotOn : kTokPxlOn));
    oneside_bcd x{};
    oneside_bcd y{};
    int column = 0;
    int row = 0;
    bool inside = true;
    if (byWindow) {
        if (const int error = EvalTwoGraphArguments(readPos, cell, &x, &y); error != 0)
            return error;
        inside = PixelOf(ctx, &x, &y, &column, &row);
    } else {
        int pixel[2] = {};
        if (const int error = ParsePixelArgs(readPos, cell, &x, pixel); error != 0)
            return error;
        column = pixel[0];
        row = pixel[1];
        // Pixel numbers are turned back into window coordinates, because X and Y receive those in
        // both forms.
        PixelToWindowX(&x, column, &ctx->window, ctx->arrangement);
        PixelToWindowY(&y, row, &ctx->window);
    }
    if (!IsStatementEnd(cell))
        return kErrSyntax;
    // Set even when the point is off the screen, unlike in Plot, where such a point leaves X and Y
    // alone.
    SetLetter('X', &x);
    SetLetter('Y', &y);
    if (inside)
        ApplyPixel(ctx, column, row, how);
    return 0;
}

// Codes without a case of their own go to Pixel, so callers must pass sketch tokens only. Just
// Plot, Tangent and Normal write mode.
int Dispatch(unsigned code, const TokByte** readPos, TokenCell* cell, GraphContext* ctx, complex_bcd* result,
             int* mode)
{
    switch (code) {
    case kTokPlot: return Plot(readPos, cell, ctx, mode);
    case kTokLine: return Line(readPos, cell, ctx);
    case kTokStoPict:
    case kTokRclPict: return Picture(code, readPos, cell, ctx, result);
    case kTokTangent:
    case kTokNormal:
    case kTokInverse: return TangentOrNormal(code, readPos, cell, ctx, mode);
    case kTokVertical:
    case kTokHorizontal: return StraightLine(code, readPos, cell, ctx);
    case kTokText: return Text(readPos, cell, ctx, result);
    case kTokCircle: return Circle(readPos, cell, ctx);
    case kTokFLine: return FLine(readPos, cell, ctx);
    default: return Pixel(code, readPos, cell, ctx);
    }
}

} // namespace graph_statements_sketch

// Loads the settings, prepares the kept screen, runs the handler on the local context, then writes
// back the mode and the planes. An error returns before that write-back. The key cell is not used.
int ExecSketchStatement(const TokByte** readPos, TokenCell* cell, int pen, complex_bcd* result, int*)
{
    using namespace graph_statements_sketch;
    const unsigned code = TokenCellCode(cell);
    GraphStyleCounter = 0;
    // The context holds only a pointer to this table, so it has to live as long as the context.
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    if (const int error = LoadStatementContext(&ctx); error != 0)
        return SetErrorResult(error, result);
    // Applied after loading, so the settings can't overwrite it; 0 means no pen prefix.
    if (pen != 0)
        ctx.sketchPen = static_cast<std::uint8_t>(pen);
    if (const int error = PrepareStatementScreen(&ctx); error != 0)
        return SetErrorResult(error, result);
    int mode = 0;
    if (const int error = Dispatch(code, readPos, cell, &ctx, result, &mode); error != 0)
        return SetErrorResult(error, result);
    // No mode was named by the handler. Modes 0, 11, 12, 19 and 20 become 11, 15 to 18 become 1,
    // and others stay. A Line after a Plot thus moves GRPMODE from 12 to 11.
    if (mode == 0) {
        const int kept = GrpModeGet();
        if (kept == 0 || kept == kModeKept || kept == kModePlot || kept == kModeTangent || kept == kModeNormal)
            mode = kModeKept;
        else if (kept >= 15 && kept <= 18)
            mode = kModeDrawn;
    }
    if (mode != 0)
        GrpModeSet(mode);
    ScreenSet(ctx.planes);
    return 1;
}
