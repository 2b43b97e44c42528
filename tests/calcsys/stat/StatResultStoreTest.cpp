// The statistics result store as the estimates, t( and the result variables
// read it: STATV0 of a given kind built in a fresh main memory, the element of
// each code, the histogram values of "G_CND", and Memory ERROR when the store
// lacks what is asked for.
#include "../memory/McsMemoryTest.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "../numbers/RealCells.h"
#include "calcsys/eval/StatResultVar.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/NormalProbabilities.h"
#include "calcsys/stat/StatResultStore.h"

namespace stat_result_store_test {

namespace {

// STATV0 is list 0 of this file. The fixture fills it with plain list calls, so the readers are
// tested apart from the functions that write the store.
constexpr int kStoreFile = 254;
constexpr std::uint32_t kGraphSettingsSize = 94;

class StatStore : public McsMemoryTest {
protected:
    // STATV0 of the kind holding the values as elements 1, 2, ...
    void StoreResults(int kind, std::initializer_list<const char*> values)
    {
        ASSERT_EQ(ListCreate(kStoreFile, 0, int(values.size())), MCS_OK);
        int i = 1;
        for (const char* text : values) {
            complex_bcd v{};
            v.re = Num(text);
            ASSERT_EQ(ListSetElement(kStoreFile, 0, i++, &v), MCS_OK);
        }
        // The kind of calculation is kept as a one-byte sub name of the list, closed by 0. The
        // readers use it to decide which element belongs to a result code.
        const TokByte name[2] = {TokByte(kind), 0};
        ASSERT_EQ(ListSetSubName(kStoreFile, 0, name), MCS_OK);
    }

    void StoreHistogram(const char* start, const char* width)
    {
        // Only the first 24 of the 94 bytes matter here: the start in bytes 0 to 11 and the width
        // in bytes 12 to 23. The rest stays 0.
        std::vector<std::uint8_t> item(kGraphSettingsSize, 0);
        const oneside_bcd s = Num(start), w = Num(width);
        std::memcpy(item.data(), s.b, 12);
        std::memcpy(item.data() + 12, w.b, 12);
        McsCreateDirApi("@STAT");
        ASSERT_EQ(McsCreateByName("@STAT", "G_CND", kGraphSettingsSize, item.data()), MCS_OK);
    }

    // An in-place function of v; its answer and the cell's text.
    static std::pair<int, std::string> Apply(int (*f)(oneside_bcd*), const char* v)
    {
        // The function overwrites its argument, so a failure shows twice: as the answer 0 and as
        // an error value in the cell.
        oneside_bcd cell = Num(v);
        const int answer = f(&cell);
        return {answer, Show(cell)};
    }
};

struct EstimateCase {
    int kind;
    const char* a;
    const char* b;
    int (*estimate)(oneside_bcd*);
    const char* v;
    const char* want;
};

// Each kind is run forwards and back. Kind 9 with 2 and 1 gives 2 * 3 + 1 = 7, and 7 leads back to
// 3. Kind 16 with 3 and 2 gives 3 * 2^2 = 12, and 12 leads back to 2. Kinds 14 and 15 are taken
// where the logarithm is 0 or the exponential is 1, so the wanted values are whole numbers.
const EstimateCase kEstimates[] = {
    {9, "2", "1", RealEstimateY, "3", "7"},    {9, "2", "1", RealEstimateX, "7", "3"},
    {14, "1", "2", RealEstimateY, "1", "1"},   {14, "1", "2", RealEstimateX, "1", "1"},
    {15, "2", "1", RealEstimateY, "0", "2"},   {15, "2", "1", RealEstimateX, "2", "0"},
    {16, "3", "2", RealEstimateY, "2", "12"},  {16, "3", "2", RealEstimateX, "12", "2"},
    {9, "1a3", "0", RealEstimateY, "1", "0.333333333333333"}, // an exact result turned decimal
};

TEST_F(StatStore, EstimatesFollowTheStoredRegression)
{
    for (const EstimateCase& k : kEstimates) {
        SCOPED_TRACE(std::to_string(k.kind) + " at " + k.v);
        StoreResults(k.kind, {k.a, k.b, "0.9", "0.81", "0"});
        EXPECT_EQ(Apply(k.estimate, k.v), std::make_pair(1, Show(k.want)));
        // The store is removed at the end of each pass, so the next kind starts from a newly
        // created list.
        ListDelete(kStoreFile, 0);
    }
}

TEST_F(StatStore, StandardisationUsesTheOneVariableMeanAndDeviation)
{
    // The twelve values fit together: n = 4, mean 5, sum 20, sum of squares 116, and so a
    // population deviation of sqrt(116 / 4 - 25) = 2. The 9 then gives (9 - 5) / 2 = 2. Dividing
    // by the sixth value, 2.3, would give about 1.74, so the test tells the two deviations apart.
    StoreResults(kStatOneVariable, {"4", "5", "20", "116", "2", "2.3", "3", "7", "3.5", "5", "6.5", "1"});
    EXPECT_EQ(Apply(RealNormalT, "9"), std::make_pair(1, Show("2")));
    EXPECT_EQ(Apply(RealEstimateY, "1"), std::make_pair(0, std::string("ERR 4"))); // no regression
}

TEST_F(StatStore, MissingOrUnsuitableResultsGiveMemoryError)
{
    // What a failed in-place call leaves: the answer 0 and error 4 in the cell, in place of the
    // argument.
    const auto memoryError = std::make_pair(0, std::string("ERR 4"));
    EXPECT_EQ(Apply(RealNormalT, "1"), memoryError); // no STATV0
    EXPECT_EQ(Apply(RealEstimateX, "1"), memoryError);
    // All eight elements are present, so the refusals below come from the kind and not from a
    // short list.
    StoreResults(kStatMedMed, {"1", "2", "3", "4", "5", "6", "7", "8"});
    EXPECT_EQ(Apply(RealEstimateX, "1"), memoryError);
    EXPECT_EQ(Apply(RealEstimateY, "1"), memoryError);
    EXPECT_EQ(Apply(RealNormalT, "1"), memoryError);
}

TEST_F(StatStore, ResultsHeldByEachKind)
{
    complex_bcd out{};
    StoreResults(kStatOneVariable, {"4", "5", "20", "116", "2", "2.3", "3", "7", "3.5", "5", "6.5", "1"});
    EXPECT_EQ(GetStatResult(kStatA, &out), kStatUnavailable);
    // A successful read answers the kind of the store, not 0. The frequency of the mode is the
    // last of the twelve elements, here 1.
    EXPECT_EQ(GetStatResult(kStatModeFrequency, &out), kStatOneVariable);
    EXPECT_EQ(Show(out.re), Show("1"));
    // Code 0 asks for the kind alone; with no store at all it answers kStatUnavailable.
    EXPECT_EQ(GetStatResult(0, &out), kStatOneVariable);
    ListDelete(kStoreFile, 0);

    StoreResults(kStatLinear, {"2", "1", "0.9", "0.81", "0"});
    EXPECT_EQ(GetStatResult(19, &out), kStatUnavailable); // c
    EXPECT_EQ(GetStatResult(22, &out), kStatLinear);      // r
    EXPECT_EQ(Show(out.re), Show("0.9"));
    EXPECT_EQ(StatResultIndex(11, 22), 0); // a quadratic regression has no r
    // StatResultIndex gives the element that holds a code under a kind, or 0 when the kind lacks
    // it. Element order need not follow code order: under kind 21, code 16 is element 9 and code 9
    // is element 10.
    EXPECT_EQ(StatResultIndex(11, 23), 4);
    EXPECT_EQ(StatResultIndex(21, 16), 9);
    EXPECT_EQ(StatResultIndex(21, 9), 10);
    EXPECT_EQ(StatResultIndex(19, 1), 0); // the list result's kind never holds results
    int kind = 0;
    // The answer is the number of elements, and the kind comes back through the pointer.
    EXPECT_EQ(GetStatResultInfo(&kind), 5);
    EXPECT_EQ(kind, kStatLinear);
}

TEST_F(StatStore, ElementsMissingFromTheStoreAreUnavailable)
{
    complex_bcd out{};
    // One-variable results cut short: the mean is there, the deviation is not.
    StoreResults(kStatOneVariable, {"4", "5", "20"});
    EXPECT_EQ(GetStatResult(kStatMeanX, &out), kStatOneVariable);
    // The kind alone would allow the deviation, but it is element 5 and only three are stored. A
    // reader has to check the list's length as well as the kind.
    EXPECT_EQ(GetStatResult(kStatSdX, &out), kStatUnavailable);
    EXPECT_EQ(GetStatResult(kStatModeFrequency, &out), kStatUnavailable);
    EXPECT_EQ(Apply(RealNormalT, "9"), std::make_pair(0, std::string("ERR 4")));
    // Results stored but no "G_CND": the histogram values are still unavailable.
    EXPECT_EQ(GetStatResult(kStatHistogramStart, &out), kStatUnavailable);
    EXPECT_EQ(GetStatResult(kStatHistogramWidth, &out), kStatUnavailable);
}

TEST_F(StatStore, HistogramValuesComeWithOrWithoutResults)
{
    complex_bcd out{};
    EXPECT_EQ(GetStatResult(kStatHistogramStart, &out), kStatUnavailable); // no "G_CND"
    EXPECT_EQ(GetStatResult(0, &out), kStatUnavailable);
    StoreHistogram("-2.5", "0.5");
    // The histogram values come from "G_CND", not from STATV0, so they can be read with no results
    // stored. The answer is then kStatNoCalculation; once a store exists, it is the kind of that
    // store, as the last check shows.
    EXPECT_EQ(GetStatResult(kStatHistogramStart, &out), kStatNoCalculation);
    EXPECT_EQ(Show(out.re), Show("-2.5"));
    EXPECT_EQ(GetStatResult(kStatHistogramWidth, &out), kStatNoCalculation);
    EXPECT_EQ(Show(out.re), Show("0.5"));
    StoreResults(kStatLinear, {"2", "1", "0.9", "0.81", "0"});
    EXPECT_EQ(GetStatResult(kStatHistogramWidth, &out), kStatLinear);
}

TEST_F(StatStore, ResultVariableTokensReadTheStore)
{
    complex_bcd out{};
    // A result variable is a token of one or two bytes, with 0 as the second byte of a short one.
    // The last cell is a token that names no result.
    const TokenCell a{0xC8, 0}, start{0x7F, 0x97}, c{0x7F, 0x1D}, notAResult{0x41, 0};
    // Unlike GetStatResult, this reader answers 1 or 0 and puts the error into the value itself.
    EXPECT_EQ(GetStatResultVar(&out, &a), 0);
    EXPECT_EQ(Show(out.re), "ERR 4");
    StoreResults(kStatLinear, {"2", "1", "0.9", "0.81", "0"});
    StoreHistogram("3", "1");
    EXPECT_EQ(GetStatResultVar(&out, &a), 1);
    EXPECT_EQ(Show(out.re), Show("2"));
    EXPECT_EQ(GetStatResultVar(&out, &start), 1);
    EXPECT_EQ(Show(out.re), Show("3"));
    // The token for c is known, but a linear regression holds no c, so the failure is the same as
    // with an empty store.
    EXPECT_EQ(GetStatResultVar(&out, &c), 0);
    EXPECT_EQ(Show(out.re), "ERR 4");
    EXPECT_EQ(StatVarCodeOfToken(&notAResult), 0);
}

} // namespace

}  // namespace stat_result_store_test
