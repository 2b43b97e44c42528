// One- and two-variable statistics on lists of main memory and on sheet
// ranges: the results read back through the result variables, the modes in
// the answer list and the list result, the clearing rules of each entry, and
// Break and a full handle heap.
#include "../memory/McsMemoryTest.h"
#include "../numbers/ListArrays.h"
#include "../numbers/RealCells.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/OneTwoVarStats.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatListResult.h"
#include "calcsys/stat/StatResultStore.h"

#include <string>
#include <vector>

namespace one_two_var_stats_test {

namespace {

using Texts = std::vector<std::string>;

// The tests put data into lists with Store, choose the lists with Settings, run a calculation and
// read the outcome three ways: Result for single values by code, Modes for the list result and
// ListTexts(0, 0) for the answer list. Values are compared as shown text, so an error value can be
// compared like a number.
class Stats : public McsMemoryTest {
protected:
    void TearDown() override
    {
        // A test may end with its hook still set and a key still queued; both are removed here so
        // that they do not reach the next test. The heap slots are counted before the base class's
        // TearDown, so the count is what the test itself left.
        SetBreakPollHook(nullptr);
        BreakDisable();
        KeyQueueReset();
        EXPECT_EQ(UsedHeapSlots(), 0) << "a work array was left behind";
        McsMemoryTest::TearDown();
    }

    // With no values the list stays deleted. The tests use this to get a missing list, for example
    // where a case has no frequencies.
    static void Store(int number, const Texts& values)
    {
        ListDelete(0, number);
        if (values.empty()) return;
        ASSERT_EQ(ListCreate(0, number, int(values.size())), MCS_OK);
        int i = 1;
        for (const std::string& text : values) {
            const complex_bcd v = Value(text);
            ASSERT_EQ(ListSetElement(0, number, i++, &v), MCS_OK) << text;
        }
    }

    // The one-variable calculation uses x1 and f1, the two-variable one x2, y2 and f2. A 0 for f1
    // or f2 means no frequencies.
    static void Settings(int x1, int f1, int x2, int y2, int f2)
    {
        const StatCalcSettings s{20, std::uint16_t(x1), std::uint16_t(f1), std::uint16_t(x2), std::uint16_t(y2),
                                 std::uint16_t(f2)};
        ASSERT_EQ(WriteStatCalcSettings(&s), 0);
    }

    // The result variable by code: its value, "ERR n" or "none".
    static std::string Result(int code)
    {
        complex_bcd out{};
        // A negative return says that there is no such result. That differs from a result that
        // exists and holds an error, which Show turns into "ERR n".
        if (GetStatResult(code, &out) < 0) return "none";
        return Show(out.re);
    }

    static Texts ListTexts(int file, int number)
    {
        Texts out;
        for (int i = 1; i <= ListGetSize(file, number); ++i) {
            complex_bcd v{};
            ListGetElement(file, number, i, &v);
            out.push_back(Show(v.re));
        }
        return out;
    }

    static Texts Modes()
    {
        Texts out;
        for (int i = 1; i <= StatListResultLength(); ++i) {
            oneside_bcd v{};
            GetStatListResultItem(i, &v);
            out.push_back(Show(v));
        }
        return out;
    }

    // True if either the result store or the list result holds something, so a false answer proves
    // both of them empty.
    static bool Stored()
    {
        int kind = 0;
        return GetStatResultInfo(&kind) != 0 || StatListResultLength() != 0;
    }
};

TEST_F(Stats, OneVariableEdgeCases)
{
    struct Case {
        Texts x, f;
        int rc;
        std::vector<std::pair<int, const char*>> results; // code -> value ("E3" Ma ERROR)
        Texts modes;
    };
    // Code 27 is how often a mode occurs, not how many modes there are: the last case has it at 2
    // with a single mode. One value alone leaves n - 1 = 0, so code 6 is an error although the
    // calculation succeeds. Frequencies 0 and 1 give n = 1, yet the minimum, code 7, is still 1: a
    // value of frequency 0 takes part in it.
    const Case cases[] = {
        {{"1", "2", "2", "3", "3"}, {}, 0, {{1, "5"}, {2, "2.2"}, {27, "2"}}, {"2", "3"}},
        {{"5"}, {}, 0, {{1, "1"}, {2, "5"}, {5, "0"}, {6, "E3"}, {24, "5"}, {25, "5"}, {26, "5"}, {27, "1"}}, {"5"}},
        {{"1", "2"}, {"0", "0"}, 3, {}, {}},
        {{"1", "2"}, {"0", "1"}, 0, {{1, "1"}, {7, "1"}, {8, "2"}}, {"2"}},
        {{"1a2", "0.5", "3"}, {}, 0, {{27, "2"}}, {"?"}},
    };
    for (const Case& c : cases) {
        Store(1, c.x);
        // For a case without frequencies this deletes the list of the case before.
        Store(2, c.f);
        Settings(1, c.f.empty() ? 0 : 2, 1, 2, 0);
        EXPECT_EQ(OneVarFromSettings(), c.rc) << c.x[0];
        EXPECT_EQ(Stored(), c.rc == 0) << c.x[0];
        for (const auto& [code, text] : c.results)
            EXPECT_EQ(Result(code), text[0] == 'E' ? "ERR 3" : Show(text)) << c.x[0] << " code " << code;
        // "?" checks the number of modes alone and leaves open whether the merged value is shown
        // as a fraction or as a decimal.
        if (c.modes.size() == 1 && c.modes[0] == "?")
            EXPECT_EQ(Modes().size(), 1u) << "1/2 and 0.5 are one mode";
        else
            EXPECT_EQ(Modes(), Expected(c.modes)) << c.x[0];
    }
}

TEST_F(Stats, EveryOneVariableCodeReadsBack)
{
    Store(1, {"4", "1", "3", "1", "6", "2"});
    Settings(1, 0, 1, 2, 0);
    ASSERT_EQ(OneVarFromSettings(), 0);
    // Sorted, the data are 1 1 2 3 4 6: the sum is 17, the squares add up to 67, the median is (2
    // + 3) / 2 = 2.5, and the halves have the medians 1 and 4.
    const std::vector<std::pair<int, const char*>> expected = {
        {1, "6"}, {2, "2.8333333333333"}, {3, "17"}, {4, "67"}, {7, "1"}, {8, "6"},
        {24, "1"}, {25, "2.5"}, {26, "4"}, {27, "2"}};
    // The mean 17 / 6 does not end, so texts are compared over their first 14 characters.
    for (const auto& [code, text] : expected) EXPECT_EQ(Result(code).substr(0, 14), Show(text).substr(0, 14)) << code;
    EXPECT_NE(Result(5), "none");
    EXPECT_NE(Result(6), "none");
    EXPECT_EQ(Result(17), "none");
    EXPECT_EQ(Modes(), Expected({"1"}));
    EXPECT_EQ(ListTexts(0, 0), Expected({"1"})) << "the answer list keeps the modes";
}

TEST_F(Stats, AnErrorClearsBothResultLists)
{
    Store(1, {"1", "2", "2"});
    Settings(1, 0, 1, 2, 0);
    ASSERT_EQ(OneVarFromSettings(), 0);
    ASSERT_TRUE(Stored());
    Store(2, {"0", "0", "0"});
    Settings(1, 2, 1, 2, 0);
    EXPECT_EQ(OneVarFromSettings(), 3);
    EXPECT_FALSE(Stored());
    McsDeleteByName("@STAT", "C_CND");
    EXPECT_EQ(OneVarFromSettings(), 4);
    EXPECT_FALSE(Stored());
}

// The poll hook is a plain function and can capture nothing, so its counter and the poll at which
// it presses the key live outside it. Both have to be set before a run.
int Polls = 0;
int PressAt = 0;
void PressAcAtPoll()
{
    if (++Polls == PressAt) PushKeyEvent(1, 1, 0);
}

TEST_F(Stats, BreakAtEachStepStopsTheCalculation)
{
    Store(1, {"4", "1", "3", "1", "6", "2"});
    Store(2, {"1", "2", "1", "1", "2", "1"});
    Settings(1, 2, 1, 2, 0);
    Polls = 0;
    // Polls counts up from 0 and so does not meet -1: this run presses no key and just counts the
    // polls.
    PressAt = -1;
    SetBreakPollHook(PressAcAtPoll);
    ASSERT_EQ(OneVarFromSettings(), 0);
    const int polls = Polls;
    // Without a lower limit, a calculation that no longer polls would make the loop below empty
    // and the test pass.
    ASSERT_GE(polls, 10);
    for (int at = 1; at <= polls; ++at) {
        BreakDisable();
        KeyQueueReset();
        Polls = 0;
        PressAt = at;
        SetBreakPollHook(PressAcAtPoll); // the reset dropped it
        EXPECT_EQ(OneVarFromSettings(), 1) << at;
        EXPECT_FALSE(Stored()) << at;
        EXPECT_EQ(UsedHeapSlots(), 0) << at;
    }
}

TEST_F(Stats, AFullHandleHeapGivesMemoryErrorWithNothingStored)
{
    Store(1, {"4", "1", "3", "1", "6", "2"});
    Settings(1, 0, 1, 2, 0);
    std::vector<McsHandle> filler;
    // Takes small blocks until none is left, so the calculation finds no handle for its work. The
    // check after it is an EXPECT, so that the blocks are freed even if it fails.
    for (McsHandle h; (h = HandleHeapAlloc(4)) != kNullHandle;) filler.push_back(h);
    EXPECT_EQ(OneVarFromSettings(), 4);
    for (McsHandle h : filler) HandleHeapFree(h);
    EXPECT_FALSE(Stored());
}

TEST_F(Stats, TwoVariableResultsAndClearing)
{
    // Lists 4 and 5 are lists 1 and 2 with the pair (2, 4) written out twice, as the frequencies
    // in list 3 say. Both forms must agree in all 16 codes; the sum of products is 2 + 8 + 8 + 21
    // = 39.
    Store(1, {"1", "2", "3"});
    Store(2, {"2", "4", "7"});
    Store(3, {"1", "2", "1"});
    Store(4, {"1", "2", "2", "3"});
    Store(5, {"2", "4", "4", "7"});
    Settings(1, 0, 4, 5, 0);
    ASSERT_EQ(TwoVarFromSettings(), 0);
    std::vector<std::string> plain;
    for (int code = 1; code <= 16; ++code) plain.push_back(Result(code));
    EXPECT_EQ(plain[15], Show("39")) << "Σxy";
    EXPECT_EQ(Result(24), "none") << "no quartiles";
    EXPECT_EQ(StatListResultLength(), 0) << "no modes";
    Settings(1, 0, 1, 2, 3);
    ASSERT_EQ(TwoVarFromSettings(), 0);
    for (int code = 1; code <= 16; ++code) EXPECT_EQ(Result(code), plain[code - 1]) << "frequencies weight code " << code;

    // A y list one shorter: 9, and the list form leaves the store alone.
    Store(2, {"2", "4"});
    EXPECT_EQ(TwoVarFromSettings(), 9);
    EXPECT_EQ(Result(16), Show("39"));
    McsDeleteByName("@STAT", "C_CND");
    EXPECT_EQ(TwoVarFromSettings(), 4);
    EXPECT_EQ(Result(16), Show("39"));
}

class SheetStats : public Stats {
protected:
    void SetUp() override
    {
        Stats::SetUp();
        SheetUseDefault();
        SheetGetCurrentName(sheet_);
    }
    void Put(int column, int row, const char* text)
    {
        complex_bcd v{};
        v.re = Num(text);
        ASSERT_EQ(SheetSetValue(sheet_, column, row, &v), 0) << text;
    }
    static CellRange Column(int c, int rows)
    {
        return CellRange{{std::int16_t(c), 1}, {std::int16_t(c), std::int16_t(rows)}};
    }
    char sheet_[9] = {};
};

TEST_F(SheetStats, SheetFormsMatchTheSameDataInLists)
{
    const Texts x = {"3", "1", "4", "1", "5"}, y = {"2", "7", "1", "8", "2"}, f = {"1", "2", "1", "1", "3"};
    for (int row = 1; row <= 5; ++row) {
        Put(1, row, x[row - 1].c_str());
        Put(2, row, y[row - 1].c_str());
        Put(3, row, f[row - 1].c_str());
    }
    McsDeleteByName("@SSHEET", "@SC_CND");
    EXPECT_EQ(OneVarFromSheet(), 4);
    EXPECT_EQ(TwoVarFromSheet(), 4);
    SheetStatCalcSettings sheet{};
    sheet.kind = 20;
    sheet.oneVarX = Column(1, 5);
    sheet.oneVarFreq = Column(3, 5);
    sheet.twoVarX = Column(1, 5);
    sheet.twoVarY = Column(2, 5);
    sheet.twoVarFreq = Column(3, 5);
    ASSERT_EQ(WriteSheetStatCalcSettings(&sheet), 0);
    Store(1, x);
    Store(2, y);
    Store(3, f);
    Settings(1, 3, 1, 2, 3);
    // Runs the one-variable form and then the two-variable form. The stores are cleared before
    // each calculation, so a result that the sheet form fails to write shows as "none" and not as
    // the value from the lists. Codes without a result are compared too.
    for (int oneVar = 1; oneVar >= 0; --oneVar) {
        ClearStatResults();
        ClearStatListResult();
        ASSERT_EQ(oneVar ? OneVarFromSettings() : TwoVarFromSettings(), 0);
        std::vector<std::string> fromLists;
        for (int code = 1; code <= 27; ++code) fromLists.push_back(Result(code));
        const Texts modes = Modes();
        ClearStatResults();
        ClearStatListResult();
        ASSERT_EQ(oneVar ? OneVarFromSheet() : TwoVarFromSheet(), 0);
        for (int code = 1; code <= 27; ++code) EXPECT_EQ(Result(code), fromLists[code - 1]) << oneVar << " " << code;
        EXPECT_EQ(Modes(), modes);
    }
    // A sheet two-variable calculation that fails clears the store.
    ASSERT_EQ(OneVarFromSheet(), 0);
    Put(2, 3, "1");
    // Four y cells against five x cells give error 9. The one-variable run just before filled the
    // store, so that its clearing can be seen.
    sheet.twoVarY = Column(2, 4);
    ASSERT_EQ(WriteSheetStatCalcSettings(&sheet), 0);
    EXPECT_EQ(TwoVarFromSheet(), 9);
    EXPECT_FALSE(Stored());
}

// ComputeModes returns an error code, gives the highest frequency through its last argument and
// leaves the modes in the answer list.
TEST_F(Stats, ModeRules)
{
    complex_bcd out{};
    EXPECT_EQ(ComputeModes(3, 0, &out), 3) << "a missing list";
    EXPECT_EQ(Show(out.re), "ERR 3");
    Store(1, {"2", "1,1"});
    EXPECT_EQ(ComputeModes(1, 0, &out), 25);
    Store(1, {"3", "1", "2"});
    Store(2, {"1", "1"});
    EXPECT_EQ(ComputeModes(1, 2, &out), 9);
    Store(2, {"1", "-2", "1"});
    EXPECT_EQ(ComputeModes(1, 2, &out), 3) << "frequencies summing to 0";
    EXPECT_EQ(ComputeModes(1, 4, &out), 3) << "a missing frequency list";
    Store(4, {"1", "1,2", "1"});
    EXPECT_EQ(ComputeModes(1, 4, &out), 25);

    ASSERT_EQ(ComputeModes(1, 0, &out), 0);
    EXPECT_EQ(Show(out.re), Show("1"));
    EXPECT_EQ(ListTexts(0, 0), Expected({"1", "2", "3"})) << "all distinct: every value a mode, ascending";

    // The values 3, 1, 2 have the frequencies -1, -3, -1. The highest is -1, shared by 3 and 2;
    // the sum is not 0, so this is no error.
    Store(2, {"-1", "-3", "-1"});
    ASSERT_EQ(ComputeModes(1, 2, &out), 0);
    EXPECT_EQ(Show(out.re), Show("-1"));
    EXPECT_EQ(ListTexts(0, 0), Expected({"2", "3"})) << "negative frequencies";

    // Equal values are added up across their forms: 0.5 has 2 + 1 = 3, 2 has 1 + 1 = 2 and 7 has
    // 3, so two modes share the frequency 3.
    Store(1, {"2", "0.5", "2", "1a2", "7"});
    Store(2, {"1", "2", "1", "1", "3"});
    ASSERT_EQ(ComputeModes(1, 2, &out), 0);
    EXPECT_EQ(Show(out.re), Show("3"));
    EXPECT_EQ(ListTexts(0, 0).size(), 2u) << "0.5 and 1/2 count once with frequency 3, beside 7";
}

} // namespace

} // namespace one_two_var_stats_test
