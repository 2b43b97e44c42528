// Replay of density_vectors.txt (gen_density_vectors.py): the Student t,
// chi-square, F and normal density callbacks, each with its constant prepared
// on the parameter block that its table entry points to, digit for digit.
#include "../memory/McsMemoryTest.h"

#include "tests/calcsys/stat/StatVectorCells.h"
#include "calcsys/stat/DensityCallbacks.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace density_vector_test {

namespace {

using stat_vector_cells::Hex;
using stat_vector_cells::HexOf;
using stat_vector_cells::SameCell;

using DensityVectorTest = McsMemoryTest;

} // namespace

// A line gives the density's name, its parameters, x, one word that is skipped, the expected
// return code and the expected result cell.
TEST_F(DensityVectorTest, ReplaysTheModelVectors)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/density_vectors.txt");
    ASSERT_TRUE(in.good());
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> t;
        std::istringstream words(line);
        for (std::string w; words >> w;) t.push_back(w);
        ++lines;
        // Fresh for each line, so a constant prepared for one line cannot carry over into the
        // next.
        GraphFunctionEntry table[2]{};
        GraphContext ctx{};
        ctx.table = table;
        oneside_bcd p[4]{};
        table[0].parameters = p;
        oneside_bcd x{}, y{};
        int rc = -1;
        std::size_t at = 0;
        if (t[0] == "t") {
            p[0] = Hex(t[1]);
            x = Hex(t[2]);
            // Takes only the block, so the parameter has to be stored in it first, and the density
            // call has to come after.
            PrepareStudentTDensity(p);
            rc = StudentTDensity(&x, &y, &ctx, 0);
            // For "t", words 1 and 2 are inputs and word 3 is not read, so the code is word 4 and
            // the result word 5.
            at = 4;
        } else if (t[0] == "chi") {
            p[0] = Hex(t[1]);
            x = Hex(t[2]);
            PrepareChiSquareDensity(p);
            rc = ChiSquareDensity(&x, &y, &ctx, 0);
            at = 4;
        } else if (t[0] == "f") {
            p[0] = Hex(t[1]);
            p[1] = Hex(t[2]);
            x = Hex(t[3]);
            PrepareFDensity(p);
            rc = FDensity(&x, &y, &ctx, 0);
            at = 5;
        } else if (t[0] == "normal") {
            // The normal density has no prepare step here; its two parameters go in as read.
            p[0] = Hex(t[1]);
            p[1] = Hex(t[2]);
            x = Hex(t[3]);
            rc = NormalPdDensity(&x, &y, &ctx, 0);
            at = 5;
        } else {
            FAIL() << "unknown line " << line;
        }
        // Both expected words must be there before they are indexed: at 4 needs at least six
        // words, at 5 seven.
        ASSERT_GT(t.size(), at + 1) << line;
        EXPECT_EQ(std::to_string(rc), t[at]) << line;
        EXPECT_TRUE(SameCell(y, Hex(t[at + 1]))) << line << " got " << HexOf(y);
    }
    // An empty or cut-off vector file would otherwise pass without testing much.
    EXPECT_GT(lines, 100);
}

} // namespace density_vector_test
