// t(, x̂ and ŷ take the last statistics results from the installed readers:
// a stand-in store drives them without the statistics layer, an empty one
// gives Memory ERROR, and the library's own readers come back afterwards.
#include <gtest/gtest.h>

#include <cstdint>

#include "RealCells.h"
#include "calcsys/numbers/NormalProbabilities.h"
#include "calcsys/numbers/StatCalcKind.h"
#include "calcsys/numbers/StatResultReader.h"

namespace stat_result_reader_test {

namespace {

// The stand-in store: a kind (0 for none) and x̄, xσn, a and b.
struct StandIn {
    int kind = 0;
    const char* meanX = "0";
    const char* sdX = "0";
    const char* a = "0";
    const char* b = "0";
};

StandIn gStore;

int StandInInfo(int* kind)
{
    if (gStore.kind == 0) return 0;
    *kind = gStore.kind;
    return 5;
}

int StandInVariable(std::uint8_t token, oneside_bcd* value)
{
    switch (token) {
    case 0xC2: *value = Num(gStore.meanX); return 1;
    case 0xC4: *value = Num(gStore.sdX); return 1;
    case 0xC8: *value = Num(gStore.a); return 1;
    case 0xC9: *value = Num(gStore.b); return 1;
    default: return 0;
    }
}

class StatResultReaderTest : public ::testing::Test {
protected:
    void SetUp() override { library_ = SetStatResultReader({&StandInInfo, &StandInVariable}); }
    void TearDown() override
    {
        SetStatResultReader(library_);
        gStore = StandIn{};
    }

private:
    StatResultReader library_;
};

struct ReadCase {
    StandIn store;
    int (*run)(oneside_bcd*);
    const char* v;
    const char* want; // nullptr: Memory ERROR
};

// Expected values by hand: t(14) = (14 - 10) / 2; ŷ(2) = 3·2 + 1, x̂(7) =
// (7 - 1) / 3.
const ReadCase kCases[] = {
    {{kStatOneVariable, "10", "2"}, RealNormalT, "14", "2"},
    {{kStatLinear, "0", "0", "3", "1"}, RealEstimateY, "2", "7"},
    {{kStatLinear, "0", "0", "3", "1"}, RealEstimateX, "7", "2"},
    {{}, RealNormalT, "14", nullptr},
    {{}, RealEstimateY, "2", nullptr},
    {{kStatLinear, "10", "2"}, RealNormalT, "14", nullptr},
    {{kStatOneVariable, "10", "2", "3", "1"}, RealEstimateX, "7", nullptr},
    {{kStatQuadratic, "0", "0", "3", "1"}, RealEstimateY, "2", nullptr},
};

} // namespace

TEST_F(StatResultReaderTest, ResultsComeFromTheInstalledReaders)
{
    for (const ReadCase& k : kCases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.store.kind << " v " << k.v);
        gStore = k.store;
        oneside_bcd v = Num(k.v);
        const int answer = k.run(&v);
        if (k.want == nullptr) {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(Show(v), "ERR 4");
        } else {
            EXPECT_EQ(answer, 1);
            EXPECT_EQ(Show(v), Show(k.want));
        }
    }
}

TEST_F(StatResultReaderTest, InstallingAnswersTheReadersItReplaces)
{
    const StatResultReader mine = SetStatResultReader({});
    EXPECT_EQ(mine.info, &StandInInfo);
    EXPECT_EQ(mine.variable, &StandInVariable);
    SetStatResultReader(mine);
}

} // namespace stat_result_reader_test
