// Replays graph_vectors.txt, written by the reference model
// gen_graph_vectors.py: pixel rounding and column status, and sequences of
// plotting calls on the two planes.
#include "GraphTestSupport.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphPlot.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace graph_vector_test {

namespace {

using GraphVectors = GraphTest;

// Replays recorded cases against the graph code. Lines are picked from one text file by their
// leading word, split into inputs and the expected text after the arrow, and run through the
// rounding, column or plotting routines. For plotting, the operations of a line run in order on
// one context, and their effects build up in its two planes and in the global GraphStyleCounter.
// That final state is then written out in the notation of the file, so a case passes only if the
// strings match exactly.
std::vector<std::string> VectorLines(const char* kind)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/graph/graph_vectors.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(kind, 0) == 0)
            lines.push_back(line);
    return lines;
}

// Reading stops at the first word that is not a number, so "px 3 4 1" gives {3, 4, 1}. RunOp
// indexes the result directly, so an operation must carry as many numbers as its branch uses.
std::vector<int> Ints(const std::string& text)
{
    std::istringstream in(text);
    std::vector<int> v;
    std::string word;
    in >> word; // the op name
    for (int n; in >> n;)
        v.push_back(n);
    return v;
}

// Lists only non-zero bytes, as decimal index and two hex digits: 0x80 at 0 and 0x01 at 17 give
// "0:80,17:01". A blank plane gives "-".
std::string PlaneBytes(const std::uint8_t* plane)
{
    std::string out;
    char item[16];
    for (int i = 0; i < kGraphPlaneBytes; ++i) {
        if (plane[i] == 0)
            continue;
        std::snprintf(item, sizeof item, "%s%d:%02x", out.empty() ? "" : ",", i, plane[i]);
        out += item;
    }
    return out.empty() ? "-" : out;
}

void RunOp(GraphContext* ctx, const std::string& op)
{
    const std::vector<int> v = Ints(op);
    std::uint8_t* planes = ctx->planes;
    const int flags = ctx->arrangement;
    const std::string name = op.substr(0, op.find(' '));
    if (name == "px") {
        PlotPixel(v[0], v[1], planes, v[2], flags);
    } else if (name == "pt") {
        PlotStyledPoint(v[0], v[1], planes, v[2], flags);
    } else if (name == "ln") {
        PlotLine(v[0], v[1], v[2], v[3], planes, v[4], flags);
    } else if (name == "gl") {
        PlotGraphLine(v[0], v[1], v[2], v[3], planes, v[4], flags);
    } else {
        // These operations take seven numbers: the style, three for record 1, then three for
        // record 0. Names other than "seg" go to PlotGraphSegmentX.
        ctx->table[0].style = static_cast<std::uint8_t>(v[0]);
        ctx->plot[1] = {static_cast<std::int16_t>(v[1]), static_cast<std::int16_t>(v[2]),
                        static_cast<std::uint16_t>(v[3]), 0};
        ctx->plot[0] = {static_cast<std::int16_t>(v[4]), static_cast<std::int16_t>(v[5]),
                        static_cast<std::uint16_t>(v[6]), 0};
        if (name == "seg")
            PlotGraphSegment(ctx, 0, 1);
        else
            PlotGraphSegmentX(ctx, 0, 1);
    }
}

TEST_F(GraphVectors, RoundingFollowsTheDigitRule)
{
    const auto lines = VectorLines("round ");
    // Without a minimum count, an unreadable file would give an empty list and the loop would pass
    // having checked nothing.
    ASSERT_GT(lines.size(), 20u);
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string word, value, arrow, expected;
        in >> word >> value >> arrow;
        // The rest of the line keeps the space after the arrow, which is why both forms of the
        // result below begin with one.
        std::getline(in, expected);
        const oneside_bcd cell = Num(value.c_str());
        // If the call returned 0 without writing a pixel, 12345 would show up in the comparison.
        int n = 12345;
        const int sign = RoundToPixel(&cell, &n);
        const std::string got = sign != 0 ? " big " + std::to_string(sign) : " " + std::to_string(n);
        EXPECT_EQ(got, expected) << line;
    }
}

TEST_F(GraphVectors, ColumnStatusFollowsTheModel)
{
    // A window whose column width is 1 from Xmin 0: the quotient is x itself.
    GraphWindow w = Window("0", "126", "0", "62");
    w.xdotDual = Num("1");
    for (const std::string& line : VectorLines("column ")) {
        std::istringstream in(line);
        std::string word, value, arrow, column;
        int half = 0;
        unsigned status = 0;
        in >> word >> value >> half >> arrow >> status >> column;
        const oneside_bcd x = Num(value.c_str());
        // Marks a column that was never written; a "-" in the vector demands that it stays so.
        int got = -9999;
        EXPECT_EQ(WindowToPixelX(&x, &got, &w, half ? kArrHalf : 0), status) << line;
        EXPECT_EQ(column == "-" ? -9999 : std::stoi(column), got) << line;
    }
}

TEST_F(GraphVectors, PlottingSequencesGiveTheModelsPlanes)
{
    const auto lines = VectorLines("plot ");
    ASSERT_GT(lines.size(), 100u);
    for (const std::string& line : lines) {
        std::istringstream in(line.substr(5));
        int flags = 0;
        int counter = 0;
        in >> flags >> counter;
        std::string rest;
        std::getline(in, rest);
        const std::size_t arrow = rest.find(" -> ");
        // Skips the leading space and stops before the arrow: in " px 1 2 -> ..." the arrow is at
        // 7, so six characters from 1 give "px 1 2".
        const std::string ops = rest.substr(1, arrow - 1);
        const std::string expected = rest.substr(arrow + 4);

        GraphContext ctx{};
        GraphFunctionEntry table[2]{};
        PlotPointRecord plot[2]{};
        ctx.table = table;
        ctx.plot = plot;
        ctx.arrangement = static_cast<std::uint8_t>(flags);
        // The counter is global, so it must be set for each line or the previous sequence would
        // leak into this one.
        GraphStyleCounter = counter;
        std::size_t from = 0;
        while (from < ops.size()) {
            const std::size_t end = ops.find("; ", from);
            RunOp(&ctx, ops.substr(from, end == std::string::npos ? std::string::npos : end - from));
            // Steps over the two-character separator; the last operation has none and ends the
            // loop.
            from = end == std::string::npos ? ops.size() : end + 2;
        }
        const std::string got = std::to_string(GraphStyleCounter) + " | " + PlaneBytes(ctx.planes) + " | " +
                                PlaneBytes(ctx.planes + kGraphPlaneBytes);
        EXPECT_EQ(got, expected) << line;
    }
}

} // namespace

}  // namespace graph_vector_test
