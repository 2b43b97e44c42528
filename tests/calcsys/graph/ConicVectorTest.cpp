// Replays conic_vectors.txt, written by the reference model
// gen_conic_vectors.py: every analysis command each conic type offers, at
// every solution index, on edge and random coefficients (integers, decimals
// and exact fractions), through the letter variables.
#include "GraphTestSupport.h"
#include "VectorCells.h"

#include "calcsys/graph/ConicValues.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/numbers/RealOps.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace conic_vector_test {

namespace {

using graph_vector_cells::CellOf;

using ConicVectors = GraphTest;

using graph_vector_cells::HexOf;

// Writes a result in the notation of the vector file, which is compared as text: a changed space
// or prefix here fails the vectors of that kind. Cells go in as hex, so every digit counts, not
// just those displayed.
std::string Describe(const ConicResult& r)
{
    switch (r.kind) {
    case ConicResultKind::Point: return "P " + std::to_string(r.count) + " " + HexOf(r.x) + " " + HexOf(r.y);
    case ConicResultKind::LineX: return "LX " + HexOf(r.x);
    case ConicResultKind::LineY: return "LY " + HexOf(r.x);
    // The cast makes the letter print as a character rather than a number.
    case ConicResultKind::Number: return std::string("N ") + static_cast<char>(r.letter) + " " + HexOf(r.x);
    case ConicResultKind::None: return "NONE";
    case ConicResultKind::MathError: return "E:3";
    case ConicResultKind::Asymptotes: return "ASYMPTOTES";
    }
    return "?";
}

TEST_F(ConicVectors, EveryCommandAndIndexMatchesTheModel)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/graph/conic_vectors.txt");
    ASSERT_TRUE(in.good());
    int cases = 0;
    for (std::string line; std::getline(in, line);) {
        // True only when the line starts with the word, so other lines are passed over.
        if (line.rfind("conic ", 0) != 0)
            continue;
        std::istringstream words(line);
        std::string word;
        int type = 0;
        int command = 0;
        int index = 0;
        words >> word >> type >> command >> index;
        // The seven cells stand in this fixed order, and each vector sets all of them, so nothing
        // carries over from the line before.
        for (const char letter : std::string("ABCDHKR")) {
            words >> word;
            complex_bcd v{};
            v.re = CellOf(word);
            AlphaSet(static_cast<unsigned char>(letter), &v);
        }
        words >> word;
        // Catches a line with too few or too many cells before its remainder is taken as the
        // result.
        ASSERT_EQ(word, "->");
        std::string expected;
        std::getline(words, expected);
        // Reading stopped just after the arrow, so the remainder still begins with a space.
        expected.erase(0, expected.find_first_not_of(' '));
        EXPECT_EQ(Describe(ConicComputeResult(command, type, index)), expected) << line;
        ++cases;
    }
    // Without a floor, a file holding no vectors would pass.
    EXPECT_GT(cases, 830);
}

// The derived quantities of an ellipse A = 3, B = 2 and a parabola A = 2, B = 4.
TEST_F(ConicVectors, DerivedQuantitiesReadTheLetters)
{
    const auto set = [](unsigned letter, const char* text) {
        complex_bcd v{};
        v.re = Num(text);
        AlphaSet(letter, &v);
    };
    set('A', "3");
    set('B', "2");
    // The values expected are sqrt(9 + -4) = sqrt(5), sqrt(9 + 4) = sqrt(13), then with A = 2, B =
    // 4: 1/(4*2) = 0.125, -4/(2*2) = -1 and -16/(4*2) = -2.
    oneside_bcd out{};
    const auto root = [](const char* text) {
        const oneside_bcd v = Num(text);
        oneside_bcd r{};
        return Shown(*RealSqrt(&v, &r));
    };
    EXPECT_EQ(Shown(*ConicEllipseFocalDistance(&out)), root("5"));
    EXPECT_EQ(Shown(*ConicHyperbolaFocalDistance(&out)), root("13"));
    set('A', "2");
    set('B', "4");
    EXPECT_EQ(Shown(*ConicQuarterInverse(&out)), Show("0.125"));
    EXPECT_EQ(Shown(*ConicAxisOffset(&out)), Show("-1"));
    EXPECT_EQ(Shown(*ConicVertexShift(&out)), Show("-2"));
}

} // namespace

} // namespace conic_vector_test
