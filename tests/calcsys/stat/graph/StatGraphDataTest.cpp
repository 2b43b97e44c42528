// The stat-graph data on small lists: the box plot's quartiles, whisker ends
// and outlier tests, histogram classes at their limits, the normal scores of
// two values, the sorted insert, the scan's choice among equal values, and a
// failed preparation leaving no work list of its graph.
#include "../../memory/McsMemoryTest.h"

#include "../../numbers/ListArrays.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/StatGraphData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stat_graph_data_test {

namespace {

oneside_bcd Num(const char* text)
{
    oneside_bcd c;
    RealZero(&c);
    return *TextToValue(text, &c);
}

// A decimal cell as a double, read as its decimal text so that short values
// come out exact: sign and exponent in the first three digits, then fifteen
// digits of mantissa.
double AsDouble(const oneside_bcd& c)
{
    const int code = (c.b[0] >> 4) & 0x7;
    const int stored = (c.b[0] & 0x0F) * 10 + (c.b[1] >> 4);
    const int exponent = (code == 0 || code == 5) ? stored - 100 : stored;
    std::string text = (code == 5 || code == 6) ? "-" : "";
    for (int k = 0; k < 15; ++k) {
        const int nibble = k + 1;
        const std::uint8_t b = c.b[1 + nibble / 2];
        text += static_cast<char>('0' + (nibble % 2 == 1 ? (b & 0x0F) : (b >> 4)));
        if (k == 0) text += '.';
    }
    return std::stod(text + "e" + std::to_string(exponent));
}

void StoreNumbers(int file, int number, const std::vector<const char*>& values)
{
    ListDelete(file, number);
    for (std::size_t i = 0; i < values.size(); ++i) {
        complex_bcd v{};
        v.re = Num(values[i]);
        ASSERT_EQ(ListInsertElement(file, number, static_cast<int>(i) + 1, &v), 0);
    }
}

std::vector<double> ListValues(int file, int number)
{
    std::vector<double> out;
    for (int i = 1; i <= ListGetSize(file, number); ++i) {
        complex_bcd v{};
        ListGetElement(file, number, i, &v);
        out.push_back(AsDouble(v.re));
    }
    return out;
}

class StatGraphData : public McsMemoryTest {
protected:
    void TearDown() override
    {
        DeleteStatGraphWorkLists();
        ListDelete(0, 1);
        ListDelete(0, 2);
        McsMemoryTest::TearDown();
    }

    static StatGraphRecord Record(int type, int freq = 0) { return {1, std::uint16_t(type), 1, 0, std::uint16_t(freq), 0, 0}; }
};

TEST_F(StatGraphData, BoxPlotOfFiveValuesKeepsTheLargestOutOfTheOutlierList)
{
    StoreNumbers(0, 1, {"1", "2", "3", "4", "100"});
    const StatGraphRecord r = Record(kStatGraphMeanBox);
    ASSERT_EQ(BoxPlotOutliers(1, &r), 0);
    // Q1 1.5, Q3 52: the upper fence 127 lies above 100, so there is no high outlier.
    EXPECT_EQ(ListValues(255, 10), (std::vector<double>{1, 1, 1.5, 3, 52, 100, 100}));
    EXPECT_EQ(ListGetSize(255, 11), 0);
    EXPECT_EQ(ListGetSize(255, 12), 0);
    EXPECT_EQ(IsExtremeOutlier(1, 0), 0);
    EXPECT_EQ(IsExtremeOutlier(1, 1), 0);
}

TEST_F(StatGraphData, FarMaximumEndsTheWhiskerAtTheLargestDatumInside)
{
    StoreNumbers(0, 1, {"1", "2", "3", "4", "5", "6", "7", "100"});
    const StatGraphRecord r = Record(kStatGraphMeanBox);
    ASSERT_EQ(BoxPlotOutliers(1, &r), 0);
    const std::vector<double> seven = ListValues(255, 10);
    ASSERT_EQ(seven.size(), 7u);
    EXPECT_EQ(seven[5], 7);
    EXPECT_EQ(seven[6], 100);
    // The maximum itself is never put in the outlier list: the drawer tests it.
    EXPECT_EQ(ListGetSize(255, 12), 0);
    EXPECT_EQ(IsExtremeOutlier(1, 1), 1);
    EXPECT_EQ(IsExtremeOutlier(1, 0), 0);
    // Without the seven numbers the test answers 0.
    ListDelete(255, 10);
    EXPECT_EQ(IsExtremeOutlier(1, 1), 0);
}

TEST_F(StatGraphData, HistogramClassesAtTheirLimits)
{
    struct Case {
        std::vector<const char*> data;
        const char* start;
        const char* width;
        int code;
        std::vector<double> bounds, counts;
    };
    const std::vector<Case> cases = {
        {{"0", "5", "10"}, "0", "5", 0, {0, 5, 10}, {1, 1, 1}},
        {{"0", "1", "200"}, "0", "1", 3, {}, {}},
        {{"0", "125"}, "0", "1", 0, {}, {}},  // 126 classes, the most there are
        // The class whose lower bound reaches the largest datum is the last one.
        {{"-4", "1", "3"}, "0", "2", 0, {0, 2, 4}, {1, 1, 0}},
        {{"7"}, "7", "1", 0, {7}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.back());
        StoreNumbers(0, 1, c.data);
        const StatGraphRecord r = Record(kStatGraphHistogram);
        const oneside_bcd start = Num(c.start), width = Num(c.width);
        ASSERT_EQ(HistogramClasses(1, &r, &start, &width), c.code);
        if (c.code != 0) {
            EXPECT_EQ(ListGetSize(255, 10), 0);
            EXPECT_EQ(ListGetSize(255, 11), 0);
        } else if (!c.bounds.empty()) {
            EXPECT_EQ(ListValues(255, 10), c.bounds);
            EXPECT_EQ(ListValues(255, 11), c.counts);
        } else {
            EXPECT_EQ(GraphListLength(1), kHistogramMaxClasses);
        }
    }
}

TEST_F(StatGraphData, ExtendingAddsEmptyClassesUpToTheBound)
{
    StoreNumbers(0, 1, {"0", "5", "10"});
    const StatGraphRecord r = Record(kStatGraphHistogram);
    const oneside_bcd start = Num("0"), width = Num("5"), bound = Num("25");
    ASSERT_EQ(HistogramClasses(1, &r, &start, &width), 0);
    ASSERT_EQ(ExtendHistogramClasses(1, &bound, &width), 0);
    EXPECT_EQ(ListValues(255, 10), (std::vector<double>{0, 5, 10, 15, 20}));
    EXPECT_EQ(ListValues(255, 11), (std::vector<double>{1, 1, 1, 0, 0}));
    // A width of 0 never reaches the bound: the list limit stops it.
    const oneside_bcd none = Num("0");
    EXPECT_EQ(ExtendHistogramClasses(1, &bound, &none), kErrMemory);
}

TEST_F(StatGraphData, TwoValuesScoreAtTheQuartilesOfTheNormal)
{
    StoreNumbers(0, 1, {"9", "-3"});
    const StatGraphRecord r = Record(kStatGraphNPPlot);
    ASSERT_EQ(NormalProbabilityLists(1, &r), 0);
    EXPECT_EQ(ListValues(255, 10), (std::vector<double>{-3, 9}));
    const std::vector<double> z = ListValues(255, 11);
    ASSERT_EQ(z.size(), 2u);
    EXPECT_NEAR(z[0], -0.6744897, 1e-7);
    EXPECT_NEAR(z[1], 0.6744897, 1e-7);
    ListDelete(0, 1);
    EXPECT_EQ(NormalProbabilityLists(1, &r), kErrDimension);
}

TEST_F(StatGraphData, SortedInsertKeepsOrderWithoutDuplicates)
{
    for (const char* v : {"5", "1", "3", "5", "9", "1", "4"}) {
        const oneside_bcd c = Num(v);
        ASSERT_EQ(InsertSortedUnique(12, &c), 0);
    }
    EXPECT_EQ(ListValues(255, 12), (std::vector<double>{1, 3, 4, 5, 9}));
}

TEST_F(StatGraphData, ScanKeepsTheFirstOfEqualValuesFromTheLast)
{
    // 1/2 as a fraction and 0.5 as a decimal compare equal but differ in their bytes.
    oneside_bcd half;
    RealZero(&half);
    const oneside_bcd one = Num("1"), two = Num("2");
    RealDivideExact(&one, &two, &half);
    ASSERT_EQ(IsFraction(&half), 1);
    const oneside_bcd decimal = Num("0.5");
    for (const oneside_bcd* c : {&decimal, static_cast<const oneside_bcd*>(&half)}) {
        complex_bcd v{};
        v.re = *c;
        ListInsertElement(255, 10, ListGetSize(255, 10) + 1, &v);
        ListInsertElement(255, 11, ListGetSize(255, 11) + 1, &v);
    }
    oneside_bcd got{};
    ASSERT_EQ(GraphListMax(1, &got), 0);
    EXPECT_EQ(IsFraction(&got), 1);
    ASSERT_EQ(GraphList2Min(1, &got), 0);
    EXPECT_EQ(IsFraction(&got), 1);
    // ListExtreme scans from the first element.
    ASSERT_EQ(GraphList2Largest(1, &got), 0);
    EXPECT_EQ(IsFraction(&got), 0);
}

TEST_F(StatGraphData, FailedPreparationLeavesNoListOfItsGraph)
{
    complex_bcd c{};
    c.re = Num("1");
    c.im = Num("2");
    c.re.b[0] |= kValueComplexFlag;
    StoreNumbers(0, 1, {"1", "2", "3", "4"});
    ListInsertElement(0, 1, 5, &c);
    for (int type : {kStatGraphMedBox, kStatGraphMeanBox, kStatGraphNPPlot, kStatGraphHistogram}) {
        SCOPED_TRACE(type);
        for (int m = 10; m <= 12; ++m) StoreNumbers(255, m, {"8"});
        const StatGraphRecord r = Record(type);
        const oneside_bcd start = Num("0"), width = Num("1");
        int code = 0;
        switch (type) {
        case kStatGraphMedBox: code = BoxPlotFiveNumbers(1, &r); break;
        case kStatGraphMeanBox: code = BoxPlotOutliers(1, &r); break;
        case kStatGraphNPPlot: code = NormalProbabilityLists(1, &r); break;
        default: code = HistogramClasses(1, &r, &start, &width); break;
        }
        EXPECT_EQ(code, kErrComplexInList);
        for (int m = 10; m <= 12; ++m) EXPECT_EQ(ListGetSize(255, m), 0) << m;
    }
}

TEST_F(StatGraphData, NormalCurveParametersArePopulationMeanAndDeviation)
{
    StoreNumbers(0, 1, {"2", "4", "4", "4", "5", "5", "7", "9"});
    const StatGraphRecord r = Record(kStatGraphNormalDist);
    oneside_bcd minX{}, maxX{}, mean{}, dev{};
    ASSERT_EQ(NormalDistParams(1, &r, &minX, &maxX), 0);
    EXPECT_EQ(AsDouble(minX), 2);
    EXPECT_EQ(AsDouble(maxX), 9);
    ASSERT_EQ(GetNormalDistParams(1, &mean, &dev), 0);
    EXPECT_EQ(AsDouble(mean), 5);
    EXPECT_EQ(AsDouble(dev), 2);
}

} // namespace

} // namespace stat_graph_data_test
