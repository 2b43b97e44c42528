// The distribution screens' inputs typed on the input screen, key by key,
// as a user enters them, then computed: a value typed with all its 15
// digits reaches the computation with them, and the result has its 10
// digits (references from mpmath, gen_dist_sweep_vectors.py's forms).
#include "../../support/DecimalCellValue.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/stat/DistRecord.h"
#include "calcsys/stat/NormalDistribution.h"
#include "calcsys/stat/TDistributions.h"
#include "calcsys/stat/TestCommands.h"
#include "calcsys/stat/TestInputScreen.h"
#include "calcsys/stat/TestInputTables.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellContext.h"
#include "calcsys/shell/ShellSession.h"
#include "tests/calcsys/eval/ProgramText.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace dist_typed_entry_test {

namespace {

// Item kinds of the input screen.
constexpr int kLower = 5, kUpper = 6, kDf = 9, kArea = 10, kSigma = 20, kMu = 55, kCalc = 63;
constexpr int kLevel = 11;

// The keys that type a number such as "-1.5E-20".
std::string KeysOf(const std::string& text)
{
    std::string keys;
    for (char ch : text) {
        const std::string key = ch == '-' ? "NEG" : ch == 'E' ? "EXP" : std::string(1, ch);
        keys += (keys.empty() ? "" : " ") + key;
    }
    return keys;
}

class DistTypedEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        std::memset(&record, 0, sizeof record);
        InitStatTestParams(&record);
        record.command = kDistInverseNormal;
    }

    // The texts typed into the items of the kinds, one after the other, each
    // ended by EXE; the cells of the items afterwards.
    std::vector<oneside_bcd> Typed(const std::vector<int>& kinds, const std::vector<std::string>& texts)
    {
        std::vector<int> screen = kinds;
        screen.push_back(kCalc);
        record.itemCount = static_cast<std::int16_t>(screen.size());
        std::vector<oneside_bcd> values(screen.size(), Num("0"));
        KeyScript keys;
        for (const std::string& text : texts) keys.Keys(KeysOf(text).c_str()).Press("EXE");
        keys.Press("EXIT");
        int first = 1, cursor = 1;
        rig.RunScreen([&] { return StatInputScreen(&first, &cursor, &record, values.data(), screen.data()); }, keys);
        EXPECT_EQ(ErrorBoxCount(), 0);
        values.pop_back();
        return values;
    }

    ShellRig rig;
    StatTestParams record{};
};

long double RelativeError(const oneside_bcd& got, const char* want)
{
    const long double w = std::strtold(want, nullptr);
    return std::fabs(DecimalCellValue(got) - w) / std::fabs(w);
}

struct InverseNormalCase {
    int tail; // -1 Left, 1 Right, 0 Center
    const char* area;
    const char* x; // the upper end for Center
};

// Areas from 1 - 9E-15 to 1 - 1E-15, a tiny central area and a middle one.
TEST_F(DistTypedEntry, InverseNormalAreasTypedKeepTheirLastDigit)
{
    const InverseNormalCase cases[] = {
        {-1, "0.999999999999991", "7.66416383778944"},  {1, "0.999999999999991", "-7.66416383778944"},
        {-1, "0.999999999999995", "7.73925631950437"},  {1, "0.999999999999995", "-7.73925631950437"},
        {-1, "0.999999999999999", "7.941345326171"},  {1, "0.999999999999999", "-7.941345326171"},
        {0, "1E-98", "1.2533141373155E-98"},            {-1, "0.3", "-0.524400512708041"},
        {0, "0.999999999999999", "8.02685888253454"},
    };
    for (const InverseNormalCase& c : cases) {
        SetUp();
        const std::vector<oneside_bcd> v = Typed({kArea, kSigma, kMu}, {c.area, "1", "0"});
        NormalDistRecord r{};
        r.tail = c.tail;
        r.c3 = v[0], r.c4 = v[1], r.c5 = v[2];
        ASSERT_EQ(InvNormal(0, &r), 0) << c.area;
        EXPECT_LE(RelativeError(r.c8, c.x), 1e-10L) << c.tail << " " << c.area << " typed as " << Show(v[0]) << ": " << Show(r.c8);
    }
}

// The t screens with a small level or bounds near 0, typed: the C-Level
// item takes a level below 1 as it is.
TEST_F(DistTypedEntry, TLevelsAndBoundsNearZeroTyped)
{
    record.command = kDistStudentTCd;
    std::vector<oneside_bcd> v = Typed({kLower, kUpper, kDf}, {"0", "1E-20", "5"});
    TDistRecord r{};
    r.c1 = v[0], r.c2 = v[1], r.c4 = v[2];
    ASSERT_EQ(StudentTCd(0, &r), 0);
    EXPECT_LE(RelativeError(r.c6, "3.79606689822494E-21"), 1e-10L) << Show(r.c6);
    SetUp();
    v = Typed({kLower, kUpper, kDf}, {"-1E-8", "1E-8", "7"});
    r = TDistRecord{};
    r.c1 = v[0], r.c2 = v[1], r.c4 = v[2];
    ASSERT_EQ(StudentTCd(0, &r), 0);
    EXPECT_LE(RelativeError(r.c6, "7.69982901664535E-9"), 1e-10L) << Show(r.c6);
    SetUp();
    v = Typed({kLevel, kDf}, {"1E-20", "5"});
    r = TDistRecord{};
    r.c3 = v[0], r.c4 = v[1];
    ASSERT_EQ(InvStudentT(0, &r), 0);
    EXPECT_LE(RelativeError(r.c8, "1.31715276207014E-20"), 1e-10L) << Show(r.c8);
}

// Another context runs while a distribution screen's input waits for its
// next key (as the notebook does when the user moves to it): a number it
// reads is cleaned of its rounding noise as every typed number is, however
// the waiting input reads its own.
ShellContext* g_waiting;
complex_bcd g_readElsewhere;

class SwitchingAtTheWait : public ShellKeySource {
public:
    explicit SwitchingAtTheWait(ShellContext* other) : m_other(other) {}
    bool HasMore() override
    {
        if (m_switched) return false;
        m_switched = true;
        g_waiting = CurrentShellContext();
        SwitchToContext(*m_other);
        return false;
    }

private:
    ShellContext* m_other;
    bool m_switched = false;
};

TEST_F(DistTypedEntry, ANumberReadElsewhereDuringTheInputsWaitIsCleanedAsUsual)
{
    ShellContext other;
    other.Start([] {
        const ProgramBytes text = ProgramSource("0.999999999999991");
        const TokByte* pos = text.data();
        EvaluateStatement(&pos, 1, &g_readElsewhere);
        SwitchToContext(*g_waiting);
    });
    std::vector<int> screen = {kArea, kCalc};
    record.itemCount = 2;
    oneside_bcd values[2] = {Num("0"), Num("0")};
    int column = 0, row = 0;
    ASSERT_TRUE(KeyPosition("5", &column, &row));
    PostKeyEvent(column, row, 0, 0);
    SwitchingAtTheWait source(&other);
    SetKeySource(&source);
    int first = 1, cursor = 1;
    RunShellSession([&] { return StatInputScreen(&first, &cursor, &record, values, screen.data()); });
    SetKeySource(nullptr);
    EXPECT_EQ(Show(g_readElsewhere.re), Show(Num("1")));
}

} // namespace

} // namespace dist_typed_entry_test
