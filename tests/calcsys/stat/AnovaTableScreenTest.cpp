// The ANOVA table: the cell cursor's walk (never onto the F or p of ERR, the
// view switching at the p column), error cells, the keys that leave, and the
// pictures of a one-factor and a two-factor table.
#include "calcsys/stat/AnovaTableScreen.h"

#include "calcsys/shell/GetKey.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace anova_table_screen_test {

namespace {

constexpr int U = KEY_CTRL_UP, D = KEY_CTRL_DOWN, L = KEY_CTRL_LEFT, R = KEY_CTRL_RIGHT;

AnovaRow Row(const char* df, const char* ss, const char* ms, const char* f, const char* p)
{
    return {Num(df), Num(ss), Num(ms), Num(f), Num(p)};
}

OneWayAnovaRecord OneFactor()
{
    OneWayAnovaRecord r{};
    r.factor = Row("2", "10.5", "5.25", "2.5", "0.1368");
    r.error = {Num("9"), Num("18.9"), Num("2.1")};
    return r;
}

TwoWayAnovaRecord TwoFactors()
{
    TwoWayAnovaRecord r{};
    r.a = Row("1", "2", "2", "4", "0.0917");
    r.b = Row("2", "6", "3", "6", "0.0371");
    r.ab = Row("2", "1", "0.5", "1", "0.4219");
    r.error = {Num("6"), Num("3"), Num("0.5")};
    return r;
}

struct Walk {
    int rows;
    AnovaCursor from;
    std::vector<int> keys;
    AnovaCursor to;
};

TEST(AnovaCursorWalk, KeySequences)
{
    const Walk walks[] = {
        {2, {1, 1, 1}, {U}, {2, 1, 1}},            // up from row 1 to ERR in df
        {2, {1, 4, 1}, {U}, {1, 4, 1}},            // in F only row 1 exists above ERR
        {4, {1, 4, 1}, {U}, {3, 4, 1}},            // to the last row but one
        {4, {3, 5, 2}, {D}, {1, 5, 2}},            // down past the last F/p row
        {4, {4, 2, 1}, {D}, {1, 2, 1}},
        {3, {1, 1, 1}, {R, R, R}, {1, 4, 1}},      // across to F, still view 1
        {3, {1, 4, 1}, {R}, {1, 5, 2}},            // F to p scrolls the view
        {3, {1, 5, 2}, {R}, {2, 1, 1}},            // p to the next row's df
        {3, {3, 3, 1}, {R}, {1, 1, 1}},            // ms of ERR wraps to the top
        {3, {3, 2, 1}, {R, R}, {1, 1, 1}},
        {3, {1, 1, 1}, {L}, {3, 3, 1}},            // left from the top to ERR's ms
        {3, {2, 1, 1}, {L}, {1, 5, 2}},            // left from df to the previous p
        {3, {1, 2, 2}, {L}, {1, 1, 1}},            // at the view's left edge it scrolls back
        {3, {1, 5, 2}, {L, L, L}, {1, 2, 2}},
        {2, {2, 1, 1}, {L, L}, {1, 4, 2}},
    };
    for (const Walk& w : walks) {
        AnovaCursor c = w.from;
        for (const int key : w.keys) MoveAnovaCursor(&c, w.rows, key);
        EXPECT_EQ(c.row, w.to.row) << w.rows << " " << w.from.row << "," << w.from.column;
        EXPECT_EQ(c.column, w.to.column) << w.rows << " " << w.from.row << "," << w.from.column;
        EXPECT_EQ(c.firstColumn, w.to.firstColumn) << w.rows << " " << w.from.row << "," << w.from.column;
    }
}

// Every walk of up to seven keys stays on a cell of the table, inside the view.
TEST(AnovaCursorWalk, NeverOnTheFOrPOfErr)
{
    const int keys[] = {U, D, L, R};
    for (int rows = 2; rows <= 4; ++rows) {
        for (int code = 0; code < (1 << 14); ++code) {
            AnovaCursor c{1, 1, 1};
            for (int step = 0, k = code; step < 7; ++step, k >>= 2) {
                MoveAnovaCursor(&c, rows, keys[k & 3]);
                ASSERT_GE(c.row, 1);
                ASSERT_LE(c.row, rows);
                ASSERT_FALSE(c.row == rows && c.column >= 4) << rows << " " << code;
                ASSERT_GE(c.column, c.firstColumn);
                ASSERT_LE(c.column, c.firstColumn + 3);
                ASSERT_TRUE(c.firstColumn == 1 || c.firstColumn == 2);
            }
        }
    }
}

class AnovaTable : public ::testing::Test {
protected:
    ShellRig::Run One(const KeyScript& keys)
    {
        return rig.RunScreen([this] { return AnovaTableScreen(1, &one, nullptr); }, keys);
    }
    ShellRig::Run Two(const KeyScript& keys)
    {
        return rig.RunScreen([this] { return AnovaTableScreen(2, nullptr, &two); }, keys);
    }
    ShellRig rig;
    OneWayAnovaRecord one = OneFactor();
    TwoWayAnovaRecord two = TwoFactors();
};

TEST_F(AnovaTable, LeavingKeys)
{
    EXPECT_EQ(One(KeyScript().Press("EXIT")).value, 3);
    EXPECT_EQ(One(KeyScript().Press("AC")).value, 3);
    EXPECT_EQ(One(KeyScript().Press("EXE")).value, 4);
    EXPECT_EQ(One(KeyScript().Control(30029)).value, 2);
}

TEST_F(AnovaTable, ErrorCellsReadError)
{
    MakeErrorValue(3, &one.factor.ss);
    One(KeyScript());
    EXPECT_NE(ReadMiniLine(3).find("ERROR"), std::string::npos) << ReadMiniLine(3);
    MakeErrorValue(3, &two.b.f);
    Two(KeyScript());
    EXPECT_NE(ReadMiniLine(4).find("ERROR"), std::string::npos) << ReadMiniLine(4);
}

TEST_F(AnovaTable, RowLabelsEndWithTheErrorRow)
{
    struct Case {
        int howMany;
        int onePerCell;
        std::vector<std::string> labels; // lines 3 on, three small-font columns each
    };
    const Case cases[] = {
        {1, 0, {"A  ", "ERR"}},
        {2, 0, {"A  ", "B  ", "AB ", "ERR"}},
        {2, 1, {"A  ", "B  ", "ERR"}},
    };
    for (const Case& c : cases) {
        two.onePerCell = c.onePerCell;
        if (c.howMany == 1)
            One(KeyScript());
        else
            Two(KeyScript());
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            const std::string line = ReadMiniLine(int(i) + 3);
            EXPECT_EQ(line.substr(0, 3), c.labels[i])
                << c.howMany << " factors, interaction " << (c.onePerCell == 0) << ", line " << i + 3 << ": " << line;
        }
    }
}

TEST_F(AnovaTable, OneFactorPicture)
{
    One(KeyScript().Keys("RIGHT DOWN"));
    EXPECT_EQ(ReadTextLine(1), "ANOVA");
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/stat/golden", "anova_one_factor"));
}

TEST_F(AnovaTable, TwoFactorPictureWithInteraction)
{
    Two(KeyScript().Keys("RIGHT RIGHT RIGHT RIGHT DOWN"));
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/stat/golden", "anova_two_factors"));
}

} // namespace

} // namespace anova_table_screen_test
