// Replays trace_vectors.txt, written by the reference model
// gen_trace_vectors.py: the derivative step, the slopes of Y=, X=,
// parametric and polar graphs through the evaluator on the model's
// expressions (with the letters afterwards), the curve trace's step index,
// the one-byte shift of the planes, and the pointer and mark rows.
#include "GraphTestSupport.h"
#include "VectorCells.h"

#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/graph/GraphSlopes.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "tests/support/ShellRig.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <vector>

namespace trace_vector_test {

namespace {

using graph_vector_cells::CellOf;
using graph_vector_cells::Hex;

using TraceVectors = GraphTest;

// Word 0 of each returned line is the kind, so the fields start at w[1]. The separators are
// dropped, which puts inputs and expected results in one run of indexes: in a step line w[1] is
// the input, w[2] and w[3] are the results.
std::vector<std::vector<std::string>> VectorLines(const char* kind)
{
    return graph_vector_cells::VectorLines("trace_vectors.txt", kind);
}

// Parses the text and prints it again, so that both sides of a comparison have the same upper-case
// form whatever case the file uses. Text shorter than 24 digits throws in CellOf; digits after the
// 24th are ignored.
std::string Hex(const std::string& text)
{
    return Hex(CellOf(text));
}

std::string Letter(unsigned code)
{
    complex_bcd v{};
    AlphaGet(code, &v);
    return Hex(v.re);
}

// The key is the kind and the case name; at() throws for a case that is not listed. The literal is
// split before "3*T" because a hex escape takes in all hex digits that follow it and would swallow
// the 3. In "2\xF6T" the T is no hex digit and ends the escape by itself.
const std::map<std::string, std::string> kTexts = {
    {"yslope square", "X*X"}, {"yslope line", "3*X+1"},
    {"xslope flat", "5"},
    {"pslope parabola", "T*T\xF6" "3*T"}, {"pslope vertical", "2\xF6T"},
    {"rslope spiral", "2*\xCE"},
};

// The entry points into text and ctx points at entries, so an object must stay where it was built:
// a copy would keep pointers into the first one. The second entry stays zeroed behind the only
// graph.
struct OneGraph {
    EvalText text;
    GraphFunctionEntry entries[2]{};
    GraphContext ctx{};
    OneGraph(const std::string& t, std::uint32_t type) : text(Tokens(t))
    {
        entries[0].text = text.data();
        entries[0].type = type;
        entries[0].style = kPenNormal;
        entries[0].components = 1;
        ctx.table = entries;
        ctx.window = Window("-6.3", "6.3", "-3.1", "3.1");
    }
};

// X = y * y as a callback entry: X= texts take no variable.
int SquareOfY(const oneside_bcd* v, oneside_bcd* out, GraphContext*, int)
{
    DecMultiply(v, v, out);
    return 0;
}

// Letters the evaluations would leave behind, so that the test sees them put back.
void Scribble()
{
    const complex_bcd junk = {Num("777"), {}};
    // The braces make the characters unsigned: the list of a range-for must have one type, and the
    // two codes at its end are unsigned already.
    for (unsigned l : {unsigned{'X'}, unsigned{'Y'}, unsigned{'T'}, 0xCDu, 0xCEu})
        AlphaSet(l, &junk);
}

TEST_F(TraceVectors, DerivativeStepIsOneEMinusEightAtTheExponent)
{
    const auto lines = VectorLines("step");
    // VectorLines gives an empty list when the file cannot be opened, and the loop would then pass
    // without a single comparison; the minimum count rules that out.
    ASSERT_GE(lines.size(), 10u);
    for (const auto& w : lines) {
        oneside_bcd x = CellOf(w[1]);
        oneside_bcd h = Scratch();
        EXPECT_EQ(DerivativeStep(&x, &h), std::stoi(w[2])) << w[1];
        EXPECT_EQ(Hex(h), Hex(w[3])) << w[1];
    }
}

TEST_F(TraceVectors, YAndXSlopesMatchTheModel)
{
    int n = 0;
    for (const char* kind : {"yslope", "xslope"}) {
        for (const auto& w : VectorLines(kind)) {
            const bool xFamily = std::string(kind) == "xslope";
            const bool callback = xFamily && w[1] == "square";
            // The square case has no text in kTexts, so the conditional must keep at() from being
            // called for it. Its text "0" only fills the entry, which gets a function and the
            // callback flag below.
            OneGraph g(callback ? "0" : kTexts.at(std::string(kind) + " " + w[1]), xFamily ? kGraphKindX : kGraphKindY);
            if (callback) {
                g.entries[0].function = SquareOfY;
                g.entries[0].type |= kGraphCallback;
            }
            oneside_bcd x = CellOf(w[2]);
            oneside_bcd y = CellOf(w[3]);
            GraphPointRecord r{};
            // Taken from the entry only after the callback flag is in, so that record and entry
            // agree. The record's field has 16 bits and drops any higher ones.
            r.type = static_cast<std::uint16_t>(g.entries[0].type);
            r.x = &x;
            r.y = &y;
            Scribble();
            EXPECT_EQ(GraphPointSlope(&r, &g.ctx, 0, 1), std::stoi(w[4])) << kind << " " << w[1] << " " << w[2];
            EXPECT_EQ(Hex(r.slope), Hex(w[5])) << kind << " " << w[1] << " " << w[2];
            // A letter takes no error value; it keeps what it held then.
            if (ValueErrorCode(&x) == 0) {
                EXPECT_EQ(Letter('X'), Hex(w[6])) << w[2];
            }
            // Tested apart from X: at a point whose y is an error value, the letter X is still
            // compared.
            if (ValueErrorCode(&y) == 0) {
                EXPECT_EQ(Letter('Y'), Hex(w[7])) << w[2];
            }
            ++n;
        }
    }
    EXPECT_GE(n, 25);
}

TEST_F(TraceVectors, ParametricSlopesMatchTheModel)
{
    const auto lines = VectorLines("pslope");
    ASSERT_GE(lines.size(), 8u);
    for (const auto& w : lines) {
        OneGraph g(kTexts.at("pslope " + w[1]), kGraphKindParam);
        g.entries[0].components = 3;
        oneside_bcd t = CellOf(w[2]);
        oneside_bcd x = CellOf(w[3]);
        oneside_bcd y = CellOf(w[4]);
        GraphPointRecord r{};
        r.type = kGraphKindParam;
        r.x = &x;
        r.y = &y;
        r.parameter = &t;
        Scribble();
        EXPECT_EQ(ParametricPointSlopes(&r, &g.ctx, 0, 1), std::stoi(w[5])) << w[1] << " " << w[2];
        EXPECT_EQ(Hex(r.slope), Hex(w[6])) << w[1] << " " << w[2];
        EXPECT_EQ(Hex(r.second), Hex(w[7])) << w[1] << " " << w[2];
        EXPECT_EQ(Hex(r.third), Hex(w[8])) << w[1] << " " << w[2];
        EXPECT_EQ(Letter('T'), Hex(w[9]));
        EXPECT_EQ(Letter('X'), Hex(w[10]));
        EXPECT_EQ(Letter('Y'), Hex(w[11]));
    }
}

TEST_F(TraceVectors, PolarSlopesMatchTheModel)
{
    const auto lines = VectorLines("rslope");
    ASSERT_GE(lines.size(), 8u);
    for (const auto& w : lines) {
        OneGraph g(kTexts.at("rslope " + w[1]), kGraphKindPolar);
        // The context starts zeroed, so the angle unit has to be set before the evaluation turns
        // radius and angle into x and y.
        g.ctx.mode0 = static_cast<std::uint8_t>(1 << kMode0AngleShift); // radians
        g.entries[0].components = 2;
        oneside_bcd t = CellOf(w[2]);
        oneside_bcd x = CellOf(w[3]);
        oneside_bcd y = CellOf(w[4]);
        oneside_bcd r0 = CellOf(w[5]);
        GraphPointRecord r{};
        r.type = kGraphKindPolar;
        r.x = &x;
        r.y = &y;
        r.parameter = &t;
        r.value = &r0;
        Scribble();
        EXPECT_EQ(PolarPointSlopes(&r, &g.ctx, 0, 1), std::stoi(w[6])) << w[2];
        EXPECT_EQ(Hex(r.slope), Hex(w[7])) << w[2];
        EXPECT_EQ(Hex(r.second), Hex(w[8])) << w[2];
        EXPECT_EQ(Letter(0xCE), Hex(w[9]));
        EXPECT_EQ(Letter(0xCD), Hex(w[10]));
        EXPECT_EQ(Letter('X'), Hex(w[11]));
        EXPECT_EQ(Letter('Y'), Hex(w[12]));
    }
}

// The point itself comes out of the curve evaluation as the model has it.
TEST_F(TraceVectors, PolarPointsMatchTheModel)
{
    // The same lines as in the slopes test, but x, y and the radius in w[3] to w[5], which are
    // inputs there, are results here. The two tests together cover the way from parameter to point
    // and from point to slope. The minimum line count is checked there.
    for (const auto& w : VectorLines("rslope")) {
        OneGraph g(kTexts.at("rslope " + w[1]), kGraphKindPolar);
        g.ctx.mode0 = static_cast<std::uint8_t>(1 << kMode0AngleShift);
        g.entries[0].components = 2;
        const oneside_bcd t = CellOf(w[2]);
        oneside_bcd x{};
        oneside_bcd y{};
        oneside_bcd r0{};
        ASSERT_EQ(EvalCurvePoint(&t, &x, &y, &r0, &g.ctx, 0, 1), 0) << w[2];
        EXPECT_EQ(Hex(x), Hex(w[3])) << w[2];
        EXPECT_EQ(Hex(y), Hex(w[4])) << w[2];
        EXPECT_EQ(Hex(r0), Hex(w[5])) << w[2];
    }
}

TEST_F(TraceVectors, CurveTraceStepsFromTheStepIndex)
{
    const auto lines = VectorLines("tstep");
    ASSERT_GE(lines.size(), 15u);
    for (const auto& w : lines) {
        GraphFunctionEntry entries[2]{};
        GraphContext ctx{};
        ctx.table = entries;
        entries[0].style = kPenNormal;
        entries[0].type = kGraphKindParam;
        ctx.window = Window("-6.3", "6.3", "-3.1", "3.1");
        ctx.window.tpitch = CellOf(w[1]);
        const bool own = w[2] == "1";
        // Declared outside the branch because entries[0].text points into it and must still be
        // valid when CurveTraceStep runs.
        EvalText text;
        if (own) {
            // An own range written behind the pair, as the syntax check finds it.
            auto bound = [](std::string v) {
                // Only the first character is changed: -2 becomes ~2, while a minus further on, as
                // in 1E-2, is kept.
                if (!v.empty() && v[0] == '-')
                    v[0] = '~';
                return v;
            };
            // With the bounds -2 and 3 this gives the pair, its closing bracket and then [~2,3].
            // The window keeps the T range from Window() here, not the range of the line.
            text = Tokens("T\xF6T),[" + bound(w[5]) + "," + bound(w[6]) + "]");
            entries[0].text = text.data();
            entries[0].type = kGraphBracketedPair | kGraphOwnRange;
        } else {
            ctx.window.tmin = CellOf(w[3]);
            ctx.window.tmax = CellOf(w[4]);
        }
        oneside_bcd t = CellOf(w[8]);
        // The arguments do not follow the order of the columns: w[9] comes first and w[7] second.
        // t goes in as w[8] and comes back as the new parameter, while the new step index is
        // returned.
        const int k = CurveTraceStep(std::stoi(w[9]), std::stoi(w[7]), &t, &ctx, 0);
        EXPECT_EQ(k, std::stoi(w[10])) << w[1] << " " << w[7] << " " << w[9];
        EXPECT_EQ(Hex(t), Hex(w[11])) << w[1] << " " << w[7] << " " << w[9];
    }
}

std::vector<std::uint8_t> Bytes(const std::string& hex)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// The planes lie in a larger buffer whose bytes behind them must stay as
// they were (a move of all 2,048 bytes by one would write the first of them).
TEST_F(TraceVectors, PlanesShiftByOneByteAndNothingBehindThemChanges)
{
    const auto lines = VectorLines("shift");
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& w : lines) {
        const std::vector<std::uint8_t> input = Bytes(w[2]);
        const std::vector<std::uint8_t> expected = Bytes(w[3]);
        ASSERT_EQ(input.size(), 2048u);
        std::vector<std::uint8_t> buffer(2048 + 16, 0xA5);
        std::copy(input.begin(), input.end(), buffer.begin());
        ShiftGraphPlanes(std::stoi(w[1]), buffer.data());
        EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 2048), expected) << w[1];
        for (std::size_t i = 2048; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xA5) << "byte " << i << " behind the planes changed";
    }
}

void Background(const std::string& kind)
{
    // Rewrites all 128 by 64 pixels, so nothing of the last shape is left. Any kind but set and
    // clear gives a checkerboard, with (0, 0) clear and (1, 0) set, where setting two neighbouring
    // pixels looks different from inverting them.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            SetPixel(x, y, kind == "set" ? 1 : kind == "clear" ? 0 : (x + y) % 2);
}

// Gives the 9 by 9 pixels centred on the point as text, rows from the top joined by '/': 81 pixel
// signs and 8 slashes. For a point less than 4 pixels from an edge it asks GetPixel for
// coordinates outside the screen.
std::string Around(int px, int py)
{
    std::string out;
    for (int y = py - 4; y <= py + 4; ++y) {
        if (y != py - 4)
            out += '/';
        for (int x = px - 4; x <= px + 4; ++x)
            out += GetPixel(x, y) != 0 ? '#' : '.';
    }
    return out;
}

TEST_F(TraceVectors, PointerAndMarksApplyTheirRowsToTheBackground)
{
    const auto lines = VectorLines("shape");
    ASSERT_EQ(lines.size(), 48u);
    for (const auto& w : lines) {
        const int x = std::stoi(w[2]);
        const int y = std::stoi(w[3]);
        Background(w[4]);
        const std::string before = Around(x, y);
        GraphPointer p{x, y, 0, {}};
        if (w[1] == "pointer")
            DrawGraphPointer(&p);
        else if (w[1] == "select")
            DrawSelectionMark(&p);
        else
            DrawPointMark(x, y, w[1] == "plus" ? 1 : 0);
        EXPECT_EQ(Around(x, y), w[5]) << w[1] << " " << x << " " << y << " " << w[4];
        // Point marks have no erase step here. The pointer and the selection mark must give back
        // the background through the same p that they were drawn with.
        if (w[1] == "pointer" || w[1] == "select") {
            EraseGraphPointer(&p);
            EXPECT_EQ(Around(x, y), before) << "erased " << w[1] << " " << x << " " << y;
        }
    }
}

} // namespace

} // namespace trace_vector_test
