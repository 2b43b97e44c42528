// Replays conic_function_vectors.txt, written by the reference model
// gen_conic_function_vectors.py: every conic type's callbacks at sample
// values of Y, X or T in degrees and radians, and the coefficient check, all
// through the letter variables; then the table the callbacks sit in.
#include "../GraphTestSupport.h"
#include "../VectorCells.h"

#include "calcsys/graph/apps/ConicFunctions.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"

#include <fstream>
#include <sstream>

namespace conic_function_vector_test {

namespace {

using graph_vector_cells::CellOf;

using ConicFunctionVectors = GraphTest;

using graph_vector_cells::HexOf;

// An error value is compared by its number: the rest of its bytes are not
// part of the result.
std::string Described(const oneside_bcd& c)
{
    return ValueErrorCode(&c) != 0 ? "E:" + std::to_string(ValueErrorCode(&c)) : HexOf(c);
}

std::string Described(const std::string& hex)
{
    return Described(CellOf(hex));
}

void SetLetters(std::istringstream& words)
{
    for (const char letter : std::string("ABCDHKR")) {
        std::string word;
        words >> word;
        // Stored as they are: a letter read from a memory image may hold an
        // error value, which AlphaSet would refuse.
        complex_bcd v{};
        v.re = CellOf(word);
        McsStoreAlpha(static_cast<unsigned char>(letter), &v);
    }
}

struct Replay {
    int functions = 0;
    int checks = 0;
};

void ReplayFunction(std::istringstream& words, const std::string& line, Replay* counts)
{
    int type = 0;
    int entry = 0;
    int unit = 0;
    std::string value;
    words >> type >> entry >> unit >> value;
    SetLetters(words);
    std::string arrow;
    int code = 0;
    std::string x;
    std::string y;
    words >> arrow >> code >> x >> y;
    ASSERT_EQ(arrow, "->") << line;
    // The table's unit rules, whatever SET UP says.
    SetupSet(SETUP_ANGLE, (unit + 1) % 3);
    GraphFunctionEntry table[3]{};
    ASSERT_GT(ConicBuildFunctionTable(type, table, unit), entry) << line;
    const oneside_bcd v = CellOf(value);
    GraphContext ctx{};
    oneside_bcd outX{};
    oneside_bcd outY{};
    int r = 0;
    if (y.empty()) {
        r = table[entry].function(&v, &outX, &ctx, entry);
    } else {
        r = table[entry].parametric(&v, &outX, &outY);
        EXPECT_EQ(Described(outY), Described(y)) << line;
    }
    EXPECT_EQ(r, code) << line;
    EXPECT_EQ(Described(outX), Described(x)) << line;
    ++counts->functions;
}

TEST_F(ConicFunctionVectors, CallbacksAndCheckMatchTheModel)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/graph/apps/conic_function_vectors.txt");
    ASSERT_TRUE(in.good());
    Replay counts;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "fn") {
            ReplayFunction(words, line, &counts);
        } else if (kind == "valid") {
            int type = 0;
            words >> type;
            SetLetters(words);
            std::string arrow;
            int expected = 0;
            words >> arrow >> expected;
            EXPECT_EQ(ConicCoefficientsInvalid(type) ? 1 : 0, expected) << line;
            ++counts.checks;
        }
    }
    EXPECT_GT(counts.functions, 300);
    EXPECT_GT(counts.checks, 50);
}

// The entries: type words by family, the second branch of the hyperbolas,
// the style, label kind and components of every entry, the end marker.
TEST_F(ConicFunctionVectors, TableEntriesByType)
{
    const std::uint32_t kTypeWords[9] = {0x1200, 0x1200, 0x1100, 0x1100, 0x1401, 0x1401, 0x1401, 0x1200, 0x1100};
    for (int type = 1; type <= 9; ++type) {
        GraphFunctionEntry table[4]{};
        table[2].style = 9;
        const int count = ConicBuildFunctionTable(type, table, 0);
        ASSERT_EQ(count, type >= 8 ? 2 : 1) << type;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(table[i].type, kTypeWords[type - 1]) << type;
            EXPECT_EQ(table[i].number, static_cast<std::uint32_t>(type)) << type;
            EXPECT_EQ(table[i].style, 2) << type;
            EXPECT_EQ(table[i].label, 12) << type;
            EXPECT_EQ(table[i].components, 4) << type;
        }
        EXPECT_EQ(table[count].style, 0) << type;
    }
    GraphFunctionEntry table[2]{};
    EXPECT_EQ(ConicBuildFunctionTable(0, table, 0), 0);
    EXPECT_EQ(ConicBuildFunctionTable(10, table, 0), 0);
    EXPECT_TRUE(ConicCoefficientsInvalid(0));
    EXPECT_TRUE(ConicCoefficientsInvalid(10));
}

} // namespace

} // namespace conic_function_vector_test
