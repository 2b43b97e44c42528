// Replay of test_params_vectors.txt (gen_test_params_vectors.py, the reference
// model of the test parameter record): the record's default bytes, the cell
// each number kind and each stored result id writes, and the value shown on
// a result line.
#include "../memory/McsMemoryTest.h"

#include "StatVectorCells.h"
#include "calcsys/stat/TestParams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace test_params_vector_test {

namespace {

using stat_vector_cells::Hex;
using stat_vector_cells::HexOf;

std::string RecordHex(const StatTestParams& r)
{
    static const char* digits = "0123456789ABCDEF";
    const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
    std::string s;
    for (std::size_t i = 0; i < sizeof r; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// A record with every cell set to a marker, then value v stored by the kind
// or result id: the offset of the one cell that changed, or -1.
int ChangedCell(const StatTestParams& before, const StatTestParams& after)
{
    int changed = -1;
    for (int offset = 36; offset < 312; offset += 12) {
        if (std::memcmp(reinterpret_cast<const std::uint8_t*>(&before) + offset,
                        reinterpret_cast<const std::uint8_t*>(&after) + offset, 12) != 0) {
            if (changed != -1) return -2;
            changed = offset;
        }
    }
    return changed;
}

class TestParamsVectorTest : public McsMemoryTest {
protected:
    static StatTestParams Marked()
    {
        StatTestParams r;
        std::memset(&r, 0, sizeof r);
        InitStatTestParams(&r);
        return r;
    }
};

TEST_F(TestParamsVectorTest, EveryLineOfTheReferenceModelReplays)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/test_params_vectors.txt");
    ASSERT_TRUE(in.good());
    const oneside_bcd marker = Hex("123456789012345678000000"); // a value no default holds
    std::string line;
    int lines = 0, kinds = 0, results = 0, rounds = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        ++lines;
        std::istringstream words(line);
        std::string op, a, arrow, want;
        words >> op >> a;
        if (op == "defaults") {
            StatTestParams r;
            std::memset(&r, 0x5A, sizeof r);
            r.command = 0;
            r.graphValid = 0;
            InitStatTestParams(&r);
            EXPECT_EQ(RecordHex(r), a);
            continue;
        }
        words >> arrow >> want;
        if (op == "kind" || op == "result") {
            StatTestParams r = Marked();
            const StatTestParams before = r;
            if (op == "kind") {
                StoreTestInput(&r, std::stoi(a), &marker);
                ++kinds;
            } else {
                StoreTestResults(&marker, &r, std::stoi(a));
                ++results;
            }
            EXPECT_EQ(ChangedCell(before, r), std::stoi(want)) << line;
            continue;
        }
        ASSERT_EQ(op, "round") << line;
        const oneside_bcd value = Hex(a);
        oneside_bcd out;
        std::memset(&out, 0xEE, sizeof out);
        EXPECT_EQ(RoundTestResult(&value, &out), &out);
        EXPECT_TRUE(stat_vector_cells::SameCell(out, Hex(want))) << line << " got " << HexOf(out);
        ++rounds;
    }
    EXPECT_EQ(kinds, 61);
    EXPECT_EQ(results, 39);
    EXPECT_GE(rounds, 100);
    EXPECT_GT(lines, 0);
}

} // namespace

} // namespace test_params_vector_test
