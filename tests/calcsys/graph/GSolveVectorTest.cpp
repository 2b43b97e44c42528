// Replays gsolve_vectors.txt, written by the reference model
// gen_gsolve_vectors.py: sequences of root, intersection, X-CAL, maximum and
// minimum searches walked with the left and right keys from the window's
// left edge, through the evaluator on the model's expressions, with the
// result and the current solution after every press.
#include "GraphTestSupport.h"
#include "VectorCells.h"

#include "calcsys/graph/GSolveSearch.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/shell/KeyCodes.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace gsolve_vector_test {

namespace {

using graph_vector_cells::CellOf;
using graph_vector_cells::Hex;

using GSolveVectors = GraphTest;

// A file that can't be opened yields no lines rather than an error, so the caller has to check how
// many came back. Blank lines and lines starting with '#' are dropped.
std::vector<std::string> VectorLines()
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/graph/gsolve_vectors.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

const std::map<std::string, int> kCommands = {
    {"root", KEY_CTRL_GSOLVE_ROOT}, {"isect", KEY_CTRL_GSOLVE_ISECT}, {"xcal", KEY_CTRL_GSOLVE_X_CAL},
    {"max", KEY_CTRL_GSOLVE_MAX},   {"min", KEY_CTRL_GSOLVE_MIN},
};

TEST_F(GSolveVectors, SearchesWalkLikeTheModel)
{
    const auto lines = VectorLines();
    // Stops a missing or cut-short vector file from passing as a loop with nothing to check.
    ASSERT_GE(lines.size(), 15u);
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string cmd;
        int count = 0;
        words >> cmd >> count;
        // The entries below keep raw pointers into these texts. The pointers are taken only after
        // the last push_back, since growth of the vector may move its elements, and the vector
        // lives until the line's last search.
        std::vector<EvalText> texts;
        for (int i = 0; i < count; ++i) {
            std::string t;
            words >> t;
            texts.push_back(Tokens(t));
        }
        std::string xmin, xmax, target, keys, arrow;
        words >> xmin >> xmax >> target >> keys >> arrow;
        // Zeroed, so with one or two texts the entry behind the last one keeps a zero style.
        GraphFunctionEntry entries[3]{};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            entries[i].text = texts[i].data();
            entries[i].type = kGraphKindY;
            entries[i].style = kPenNormal;
            entries[i].components = 1;
        }
        GraphContext ctx{};
        ctx.table = entries;
        ctx.window = Window(xmin.c_str(), xmax.c_str(), "-3.1", "3.1");
        const GSolveSelection selection{0, 1, 1, 1};
        // A command missing from the map throws here, so a misspelt vector line fails the test
        // instead of running some other search.
        const int code = kCommands.at(cmd);
        const oneside_bcd goal = Num(target.c_str());
        // Declared outside the key loop: each search continues from the position the previous
        // press left, so the order of keys matters.
        oneside_bcd position = ctx.window.xmin;
        oneside_bcd current = Scratch();
        // Before the first press there is no solution, so the current one starts as an error
        // value.
        MakeErrorValue(3, &current);
        for (const char k : keys) {
            const int key = k == 'R' ? KEY_CTRL_RIGHT : KEY_CTRL_LEFT;
            std::string expected;
            words >> expected;
            // Only the crossing searches receive the goal, but each vector line must still carry a
            // target word because the words are read by position.
            const int result = code == KEY_CTRL_GSOLVE_MAX || code == KEY_CTRL_GSOLVE_MIN
                                   ? GSolveFindExtremum(code, &ctx, &selection, key, &position, &current)
                                   : GSolveFindCrossing(&ctx, &selection, key, &goal, &position, &current, code);
            // An expected word is the result code, a colon and the solution's cell; both are
            // checked after every press.
            const std::size_t colon = expected.find(':');
            EXPECT_EQ(result, std::stoi(expected.substr(0, colon))) << line;
            EXPECT_EQ(Hex(current), Hex(CellOf(expected.substr(colon + 1)))) << line;
        }
    }
}

} // namespace

} // namespace gsolve_vector_test
