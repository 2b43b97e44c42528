// Replay of test_window_vectors.txt (gen_test_window_vectors.py): the window
// of every test and distribution graph computed from the INIT window, the
// record's parameters and the ANOVA means, and the four densities at the
// columns of their preset windows, digit for digit.
#include "../memory/McsMemoryTest.h"

#include "tests/calcsys/stat/StatVectorCells.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/stat/DensityCallbacks.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestGraphs.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_window_vector_test {

namespace {

using stat_vector_cells::CellList;
using stat_vector_cells::Hex;
using stat_vector_cells::HexOf;
using stat_vector_cells::SameCell;

// Setup item that ReplayWindow fills from the third word of a "window" line before it asks for the
// window.
constexpr int kSetupStatWind = 32;

using TestWindowVectorTest = McsMemoryTest;

// The means as matrix 0 (a rows, b columns) with the levels 1..a and 1..b in
// "STAT1" and "STAT2".
void StoreMeans(int a, int b, const std::vector<oneside_bcd>& means)
{
    // The lists and the matrix left by an earlier vector go first, so that old levels or means
    // cannot reach this one.
    StatListDelete(101);
    StatListDelete(102);
    StatMatDelete(0);
    if (a > 0) {
        ASSERT_EQ(StatListCreate(101, a), 0);
    }
    if (b > 0) {
        ASSERT_EQ(StatListCreate(102, b), 0);
    }
    // With a or b at 0 there are no means to store: matrix 0 stays deleted, and the window is
    // computed without it.
    if (a == 0 || b == 0) return;
    ASSERT_EQ(StatMatCreate(0, a, b), 0);
    // The means come row by row in one flat vector, while matrix indices start at 1: with b = 3,
    // means[3] is row 2, column 1.
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j)
            ASSERT_EQ(StatMatSet(0, i + 1, j + 1, &means[static_cast<std::size_t>(i * b + j)]), 0);
}

void ReplayWindow(const std::vector<std::string>& t, const std::string& line)
{
    const int kind = std::stoi(t[1]);
    SetupSet(kSetupStatWind, std::stoi(t[2]));
    oneside_bcd p[3] = {Hex(t[3]), Hex(t[4]), {}};
    // Index of the "->" word. The line name, kind, setup value and two parameters take words 0 to
    // 4; an ANOVA line adds a, b and the means, which moves the arrow to word 8.
    std::size_t at = 5;
    if (kind == kTestGraphAnovaMeans) {
        const int a = std::stoi(t[5]);
        const int b = std::stoi(t[6]);
        StoreMeans(a, b, t[7] == "-" ? std::vector<oneside_bcd>{} : CellList(t[7]));
        at = 8;
    }
    // The F kinds have their parameter array prepared before the curve entry is filled from it.
    // The line gives two parameters, so the third slot starts at zero.
    if (kind == kTestGraphTwoSampleF || kind == kTestGraphFPd)
        PrepareFDensity(p);
    TestCurveEntry curve{};
    FillTestCurveEntry(&curve, nullptr, nullptr, kind, p, kTestCurvePlain);
    GraphContext ctx{};
    ctx.table = &curve.entry;
    ASSERT_EQ(VWinSetInit(1), 0);
    ViewWindow before{};
    ASSERT_EQ(VWinGet(&before), 0);
    // ComputeTestWindow writes into a copy, so the INIT window remains for the comparisons below.
    ViewWindow w = before;
    ASSERT_EQ(t[at], "->") << line;
    const int rc = ComputeTestWindow(&ctx, &w);
    EXPECT_EQ(std::to_string(rc), t[at + 1]) << line;
    // A line that ends after the return code expects no window: the copy must then equal the INIT
    // window byte for byte.
    if (t.size() == at + 2) {
        EXPECT_EQ(std::memcmp(&w, &before, sizeof w), 0) << line << ": the window must stay unchanged";
        return;
    }
    const oneside_bcd* got[8] = {&w.xmin, &w.xmax, &w.xscale, &w.xdot, &w.ymin, &w.ymax, &w.yscale, &w.halfXdot};
    // The arrow, the return code and eight cells make ten words from the arrow on; checking this
    // first keeps the loop's indices inside t.
    ASSERT_EQ(t.size(), at + 10) << line;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(SameCell(*got[i], Hex(t[at + 2 + static_cast<std::size_t>(i)])))
            << line << " field " << i << " got " << HexOf(*got[i]);
    // One comparison covers three cells from tmin on, so it relies on the T fields lying side by
    // side in ViewWindow.
    EXPECT_EQ(std::memcmp(&w.tmin, &before.tmin, 3 * sizeof(oneside_bcd)), 0) << line << ": T keeps its values";
}

} // namespace

TEST_F(TestWindowVectorTest, ReplaysTheModelVectors)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/test_window_vectors.txt");
    ASSERT_TRUE(in.good());
    int windows = 0;
    int columns = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> t;
        std::istringstream words(line);
        for (std::string w; words >> w;) t.push_back(w);
        if (t[0] == "window") {
            ++windows;
            ReplayWindow(t, line);
            continue;
        }
        ++columns;
        GraphFunctionEntry table[2]{};
        GraphContext ctx{};
        ctx.table = table;
        oneside_bcd p[3]{};
        // The density reaches p through the context, so p has to be filled, then prepared, before
        // the density is called.
        table[0].parameters = p;
        oneside_bcd x{}, y{};
        int rc = -1;
        // Here the index is that of the return code, not of the arrow: two parameters and x put it
        // at word 5, one parameter and x at word 4.
        std::size_t at = 5;
        if (t[0] == "t") {
            p[0] = Hex(t[1]);
            x = Hex(t[2]);
            PrepareStudentTDensity(p);
            rc = StudentTDensity(&x, &y, &ctx, 0);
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
        } else if (t[0] == "normal") {
            p[0] = Hex(t[1]);
            p[1] = Hex(t[2]);
            x = Hex(t[3]);
            rc = NormalPdDensity(&x, &y, &ctx, 0);
        } else {
            FAIL() << "unknown line " << line;
        }
        ASSERT_GT(t.size(), at + 1) << line;
        EXPECT_EQ(std::to_string(rc), t[at]) << line;
        EXPECT_TRUE(SameCell(y, Hex(t[at + 1]))) << line << " got " << HexOf(y);
    }
    // An empty or shortened file would pass the loop without a failure. The counts catch that: at
    // least 51 windows and exactly 508 columns.
    EXPECT_GT(windows, 50);
    EXPECT_EQ(columns, 4 * 127);
}

} // namespace test_window_vector_test
