// The analyses of variance on their edge cases: the one-factor example table,
// the design rows, the stable index sort, the cell means against the cell
// averages of a balanced layout, and the work lists 101-108 and work matrix 41
// gone after success and after each failure (Dimension, Ma ERROR, Break and
// Memory ERROR), lists 101 and 102 kept after the cell means.
#include "../../support/MainMemoryFill.h"
#include "../../support/ShellRig.h"
#include "../memory/McsMemoryTest.h"
#include "../numbers/RealCells.h"
#include "tests/support/DecimalCellValue.h"

#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/Anova.h"
#include "calcsys/stat/AnovaTwoWay.h"
#include "calcsys/stat/StatTestAccess.h"

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace anova_test {

namespace {

using Texts = std::vector<std::string>;

bool Same(const oneside_bcd& got, const char* want)
{
    const oneside_bcd w = Num(want);
    return std::memcmp(got.b, w.b, 12) == 0;
}

void List(int n, const Texts& cells)
{
    ASSERT_EQ(StatListCreate(n, int(cells.size())), 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const oneside_bcd v = Num(cells[i].c_str());
        ASSERT_EQ(StatListSet(n, int(i) + 1, &v), 0);
    }
}

// The work lists and the work matrix that are present, as "101,102,41".
std::string WorkItems()
{
    std::string s;
    for (int list = 101; list <= 108; ++list) {
        oneside_bcd probe{};
        if (StatListGet(list, 1, &probe) != 4) s += (s.empty() ? "" : ",") + std::to_string(list);
    }
    int rows = 0, columns = 0;
    if (StatMatSize(41, &rows, &columns) == 0 && rows > 0) s += (s.empty() ? "" : ",") + std::string("41");
    return s;
}

TwoWayAnovaRecord TwoWay()
{
    TwoWayAnovaRecord r;
    std::memset(&r, 0, sizeof r);
    r.aList = 1;
    r.bList = 2;
    r.dependentList = 3;
    return r;
}

// 2 by 3 with two values a cell.
void Balanced()
{
    List(1, {"1", "1", "1", "1", "1", "1", "2", "2", "2", "2", "2", "2"});
    List(2, {"1", "1", "2", "2", "3", "3", "1", "1", "2", "2", "3", "3"});
    List(3, {"3", "5", "6", "8", "2", "2", "9", "7", "4", "6", "8", "12"});
}

class Anova : public McsMemoryTest {};

TEST_F(Anova, OneFactorExampleTable)
{
    List(1, {"1", "1", "2", "2", "3", "3"});
    List(2, {"1", "3", "5", "7", "9", "11"});
    OneWayAnovaRecord r;
    std::memset(&r, 0, sizeof r);
    r.factorList = 1;
    r.dependentList = 2;
    ASSERT_EQ(OneWayAnova(&r), 0);
    EXPECT_TRUE(Same(r.factor.df, "2") && Same(r.factor.ss, "64") && Same(r.factor.ms, "32") &&
                Same(r.factor.f, "16"));
    EXPECT_TRUE(Same(r.error.df, "3") && Same(r.error.ss, "6") && Same(r.error.ms, "2"));
    EXPECT_EQ(WorkItems(), "");
    struct Case {
        Texts factor, values;
        int rc;
    };
    for (const Case& c : {Case{{"1", "2", "3"}, {"1", "2", "3"}, 3}, Case{{"1", "1", "1"}, {"1", "2", "3"}, 3},
                          Case{{"1"}, {"1"}, 3}, Case{{"1", "2"}, {"1"}, 9}}) {
        List(1, c.factor);
        List(2, c.values);
        EXPECT_EQ(OneWayAnova(&r), c.rc);
        EXPECT_EQ(WorkItems(), "");
    }
}

// The example table times 1E-50: the deviations within the groups, 1E-50, square below the
// numbers, so the error sum of squares came out 0 and F the bound with p = 0 (F is 16). The sums of
// squares are those of the deviations over a power of ten, scaled back: 6.4E-99 stays, 6E-100 is
// below the numbers and 0 as any such result; times 1E60 they are past the range and Ma ERROR.
TEST_F(Anova, OneFactorDeviationsAtTheEndsOfTheRange)
{
    List(1, {"1", "1", "2", "2", "3", "3"});
    List(2, {"1E-50", "3E-50", "5E-50", "7E-50", "9E-50", "1.1E-49"});
    OneWayAnovaRecord r;
    std::memset(&r, 0, sizeof r);
    r.factorList = 1;
    r.dependentList = 2;
    ASSERT_EQ(OneWayAnova(&r), 0);
    EXPECT_TRUE(Same(r.factor.ss, "6.4E-99") && Same(r.factor.ms, "3.2E-99") && Same(r.factor.f, "16"));
    EXPECT_TRUE(Same(r.error.ss, "0") && Same(r.error.ms, "0"));
    EXPECT_EQ(WorkItems(), "");
    List(2, {"1E-80", "3E-80", "5E-80", "7E-80", "9E-80", "1.1E-79"});
    ASSERT_EQ(OneWayAnova(&r), 0);
    EXPECT_TRUE(Same(r.factor.f, "16") && Same(r.factor.ss, "0"));
    List(2, {"1E60", "3E60", "5E60", "7E60", "9E60", "1.1E61"});
    EXPECT_EQ(OneWayAnova(&r), 3);
    EXPECT_EQ(WorkItems(), "");
}

TEST_F(Anova, DesignRowsForThreeByTwo)
{
    // positions: 0 mean, 1-2 interaction, 3-4 A, 5 B
    const std::int16_t want[6][6] = {{1, 1, 0, 1, 0, 1},   {1, 0, 1, 0, 1, 1},   {1, -1, -1, -1, -1, 1},
                                     {1, -1, 0, 1, 0, -1}, {1, 0, -1, 0, 1, -1}, {1, 1, 1, -1, -1, -1}};
    int k = 0;
    for (int b = 1; b <= 2; ++b)
        for (int a = 1; a <= 3; ++a, ++k) {
            std::int16_t row[6];
            EXPECT_EQ(AnovaDesignRow(a, b, 3, 2, row), 0);
            EXPECT_EQ(std::memcmp(row, want[k], sizeof row), 0) << a << "," << b;
        }
}

TEST_F(Anova, IndexSortKeepsEqualValuesInOrder)
{
    List(1, {"3", "1", "2", "1", "3", "2", "1"});
    std::int16_t index[7] = {0, 1, 2, 3, 4, 5, 6};
    ASSERT_EQ(SortIndexByList(1, index), 0);
    const std::int16_t want[7] = {1, 3, 6, 2, 5, 0, 4};
    EXPECT_EQ(std::memcmp(index, want, sizeof want), 0);
}

// The balanced table times 1E-50 has the same F and p: its residuals, about 1E-50, squared below
// the numbers and left an error sum of squares of 0 (F at the bound). Times 1E60 the sums of
// squares are past the range: Ma ERROR.
TEST_F(Anova, TwoFactorDeviationsAtTheEndsOfTheRange)
{
    Balanced();
    TwoWayAnovaRecord plain = TwoWay();
    ASSERT_EQ(TwoWayAnova(&plain), 0);
    List(3, {"3E-50", "5E-50", "6E-50", "8E-50", "2E-50", "2E-50", "9E-50", "7E-50", "4E-50", "6E-50", "8E-50",
             "1.2E-49"});
    TwoWayAnovaRecord tiny = TwoWay();
    ASSERT_EQ(TwoWayAnova(&tiny), 0);
    for (auto [want, got] : {std::pair{&plain.a, &tiny.a}, std::pair{&plain.b, &tiny.b}, std::pair{&plain.ab, &tiny.ab}}) {
        EXPECT_EQ(Show(got->f), Show(want->f));
        EXPECT_EQ(Show(got->p), Show(want->p));
    }
    EXPECT_EQ(WorkItems(), "");
    List(3, {"3E60", "5E60", "6E60", "8E60", "2E60", "2E60", "9E60", "7E60", "4E60", "6E60", "8E60", "1.2E61"});
    TwoWayAnovaRecord huge = TwoWay();
    EXPECT_EQ(TwoWayAnova(&huge), 3);
    EXPECT_EQ(WorkItems(), "");
}

// Values near 1E-99 that differ from the first by 1E-113 .. 1E-112: the differences fell below the
// numbers and the analysis gave Ma ERROR. F of each row is that of the same digits near 1 (49/151,
// 441/151 and 25/151 in fractions), and its p the same; the sums of squares, near 1E-226, show 0.
TEST_F(Anova, TwoFactorValuesNearTheBottomOfTheRangeKeepTheirDifferences)
{
    const char* mantissas[8] = {"1.20000000000000", "1.20000000000003", "1.20000000000005", "1.20000000000011",
                                "1.20000000000007", "1.20000000000002", "1.20000000000013", "1.20000000000004"};
    List(1, {"1", "1", "1", "1", "2", "2", "2", "2"});
    List(2, {"1", "1", "2", "2", "1", "1", "2", "2"});
    TwoWayAnovaRecord plain = TwoWay(), tiny = TwoWay();
    for (auto [power, record] : {std::pair{"E0", &plain}, std::pair{"E-99", &tiny}}) {
        Texts values;
        for (const char* m : mantissas) values.push_back(std::string(m) + power);
        List(3, values);
        ASSERT_EQ(TwoWayAnova(record), 0) << power;
        EXPECT_EQ(WorkItems(), "");
    }
    const std::pair<const AnovaRow*, const char*> rows[3] = {
        {&tiny.a, "0.324503311258278"}, {&tiny.b, "2.92052980132450"}, {&tiny.ab, "0.165562913907285"}};
    const AnovaRow* plainRows[3] = {&plain.a, &plain.b, &plain.ab};
    for (int k = 0; k < 3; ++k) {
        const double want = std::stod(rows[k].second);
        EXPECT_NEAR(static_cast<double>(DecimalCellValue(rows[k].first->f)), want, 1e-10 * want);
        EXPECT_EQ(Show(rows[k].first->f), Show(plainRows[k]->f));
        EXPECT_EQ(Show(rows[k].first->p), Show(plainRows[k]->p));
        EXPECT_TRUE(Same(rows[k].first->ss, "0"));
    }
    EXPECT_TRUE(Same(tiny.error.ss, "0"));
}

TEST_F(Anova, TwoFactorBalancedTableAndCellMeans)
{
    Balanced();
    TwoWayAnovaRecord r = TwoWay();
    ASSERT_EQ(TwoWayAnova(&r), 0);
    EXPECT_EQ(r.onePerCell, 0);
    EXPECT_TRUE(Same(r.a.df, "1") && Same(r.b.df, "2") && Same(r.ab.df, "2") && Same(r.error.df, "6"));
    // SS A + SS B + SS AB + SSe = the total sum of squares, 100.
    oneside_bcd sum = r.a.ss;
    RealAdd(&sum, &r.b.ss, &sum);
    RealAdd(&sum, &r.ab.ss, &sum);
    RealAdd(&sum, &r.error.ss, &sum);
    oneside_bcd off = Num("100");
    RealSubtract(&sum, &off, &off);
    RealAbs(&off, &off);
    const oneside_bcd close = Num("1E-10");
    EXPECT_EQ(RealIsLess(&off, &close), 1) << "sum of squares";
    EXPECT_EQ(WorkItems(), "");
    ASSERT_EQ(TwoWayAnovaCellMeans(&r), 0);
    EXPECT_EQ(WorkItems(), "101,102");
    const char* means[2][3] = {{"4", "7", "2"}, {"8", "5", "10"}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            oneside_bcd c{};
            ASSERT_EQ(StatMatGet(0, i + 1, j + 1, &c), 0);
            oneside_bcd d = Num(means[i][j]);
            RealSubtract(&c, &d, &d);
            RealAbs(&d, &d);
            const oneside_bcd tiny = Num("1E-11");
            EXPECT_EQ(RealIsLess(&d, &tiny), 1) << i << "," << j;
        }
}

TEST_F(Anova, TwoFactorFailuresLeaveNoWorkItems)
{
    List(1, {"1", "1", "2", "2"});
    List(2, {"1", "2", "1", "2"});
    List(3, {"4", "7", "5", "11"});
    TwoWayAnovaRecord r = TwoWay();
    ASSERT_EQ(TwoWayAnova(&r), 0);
    EXPECT_EQ(r.onePerCell, 1);
    EXPECT_TRUE(Same(r.error.df, "1"));
    EXPECT_EQ(WorkItems(), "");
    EXPECT_EQ(TwoWayAnovaCellMeans(&r), 3) << "one value a cell";
    EXPECT_EQ(WorkItems(), "101,102");
    List(2, {"1", "2", "1", "1"});
    EXPECT_EQ(TwoWayAnova(&r), 9) << "a missing cell";
    EXPECT_EQ(WorkItems(), "");
    EXPECT_EQ(TwoWayAnovaCellMeans(&r), 9) << "a failed layout keeps no level lists";
    EXPECT_EQ(WorkItems(), "");
    List(2, {"1", "2", "1"});
    EXPECT_EQ(TwoWayAnova(&r), 9) << "lists of different sizes";
    EXPECT_EQ(WorkItems(), "");
}

TEST_F(Anova, NoSpreadAtAllIsMaErrorAfterTheFitsAndLeavesNoWorkItems)
{
    // Equal values everywhere: MS and MSe both 0, so the first factor row's p
    // is Ma ERROR, found after the design matrix and all work lists were made.
    Balanced();
    List(3, Texts(12, "5"));
    TwoWayAnovaRecord r = TwoWay();
    EXPECT_EQ(TwoWayAnova(&r), 3) << "several values a cell";
    EXPECT_EQ(r.onePerCell, 0);
    EXPECT_EQ(WorkItems(), "");
    List(1, {"1", "1", "2", "2"});
    List(2, {"1", "2", "1", "2"});
    List(3, {"5", "5", "5", "5"});
    EXPECT_EQ(TwoWayAnova(&r), 3) << "one value a cell";
    EXPECT_EQ(r.onePerCell, 1);
    EXPECT_EQ(WorkItems(), "");
}

TEST_F(Anova, MemoryErrorLeavesNoWorkItems)
{
    Balanced();
    ASSERT_GT(FillMainMemory(), 0u);
    TwoWayAnovaRecord r = TwoWay();
    EXPECT_EQ(TwoWayAnova(&r), 4);
    EXPECT_EQ(WorkItems(), "");
    OneWayAnovaRecord one;
    std::memset(&one, 0, sizeof one);
    one.factorList = 1;
    one.dependentList = 3;
    EXPECT_EQ(OneWayAnova(&one), 4);
    EXPECT_EQ(WorkItems(), "");
    McsDeleteByKind(MCS_KIND_FMEM, "FILLER");
}

class AnovaBreak : public ::testing::Test {
protected:
    int Run(const std::function<int()>& body, const KeyScript& keys)
    {
        BreakDisable();
        const ShellRig::Run run = rig.RunScreen(
            [&body] {
                BreakEnable();
                return body();
            },
            keys);
        return run.returned ? run.value : -1;
    }
    ShellRig rig;
};

// The two-factor table polls for Break while it sorts the layout (the 3rd and 40th polls), while it
// sums the cells (the 75th) and in the determinants of the interaction (the 84th, its last); the
// cell means while they factorise the design.
TEST_F(AnovaBreak, AcDuringTheAnalysisGivesBreakAndNoWorkItems)
{
    Balanced();
    for (int poll : {3, 40, 75, 84}) {
        TwoWayAnovaRecord r = TwoWay();
        EXPECT_EQ(Run([&] { return TwoWayAnova(&r); }, KeyScript().WhileRunning("AC", poll)), 1) << poll;
        EXPECT_EQ(WorkItems(), "") << poll;
    }
    TwoWayAnovaRecord r = TwoWay();
    EXPECT_EQ(Run([&] { return TwoWayAnovaCellMeans(&r); }, KeyScript().WhileRunning("AC", 90)), 1)
        << "after the layout was sorted";
    EXPECT_EQ(WorkItems(), "101,102");
}

} // namespace

} // namespace anova_test
