// "Save Res": results written to the user's lists only when every value is
// sound and the memory holds them, the answer list of the list-computed
// distributions, the five ANOVA columns and the regression residuals.
#include "../memory/McsMemoryTest.h"
#include "../numbers/RealCells.h"
#include "../../support/MainMemoryFill.h"
#include "../../support/StackLeftovers.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestResultLists.h"

#include <string>
#include <vector>

namespace test_result_lists_test {

namespace {

using Texts = std::vector<std::string>;

// Fixture for writing results into lists. Tests prepare lists with MakeList, call one of the save
// functions, then compare ListOf with texts passed through Shown, so both sides share one display
// format. List 0 is the answer list and 1 to 26 are the user's lists. Return codes are compared
// with the error box record, which is cleared before each test.
class ResultLists : public McsMemoryTest {
protected:
    void SetUp() override
    {
        McsMemoryTest::SetUp();
        ErrorBoxResetRecord();
    }
    void TearDown() override
    {
        // Removes the filler before the base fixture's teardown, so a test that filled the memory
        // does not leave it full.
        McsDeleteByKind(MCS_KIND_FMEM, "FILLER");
        McsMemoryTest::TearDown();
    }

    // Creates the list at its final size and then sets the elements, whose numbers start at 1. A
    // failed assertion leaves only this helper, not the calling test.
    static void MakeList(int number, const Texts& values)
    {
        ASSERT_EQ(StatListCreate(number, int(values.size())), 0);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const oneside_bcd v = Num(values[i].c_str());
            ASSERT_EQ(StatListSet(number, int(i) + 1, &v), 0);
        }
    }

    // The list's elements as cell texts; {"missing"} when it does not exist.
    static Texts ListOf(int number)
    {
        // Size 0 can mean an absent list or an empty one. Only selecting the item by name tells
        // them apart, so an existing empty list gives an empty result and not the missing mark.
        if (ListGetSize(0, number) == 0 && StatListSize(number) == 0) {
            char name[12] = {};
            ListItemName(0, number, name);
            if (McsSelectByKind(MCS_KIND_LIST, name, nullptr) != MCS_OK) return {"missing"};
        }
        Texts out;
        for (int i = 1; i <= StatListSize(number); ++i) {
            oneside_bcd v{};
            StatListGet(number, i, &v);
            out.push_back(Show(v));
        }
        return out;
    }

    // The list's elements as all twelve bytes in hex, and the cells of texts alike.
    static Texts BytesOf(int number)
    {
        Texts out;
        for (int i = 1; i <= StatListSize(number); ++i) {
            oneside_bcd v{};
            StatListGet(number, i, &v);
            out.push_back(BytesToHex(v.b, 12));
        }
        return out;
    }
    static Texts BytesOf(const Texts& values)
    {
        Texts out;
        for (const std::string& v : values) out.push_back(BytesToHex(Num(v.c_str()).b, 12));
        return out;
    }

    // Sends expected texts through the same conversion as stored cells, so a test may write 3E-7
    // without knowing how it is displayed.
    static Texts Shown(const Texts& values)
    {
        Texts out;
        for (const auto& v : values) out.push_back(Show(v.c_str()));
        return out;
    }

    static std::vector<oneside_bcd> Cells(const Texts& values)
    {
        std::vector<oneside_bcd> out;
        for (const auto& v : values) out.push_back(Num(v.c_str()));
        return out;
    }
};

TEST_F(ResultLists, ValuesReplaceTheSaveResList)
{
    // Six old elements against three new ones: if the values were only written over the old list,
    // three 9s would remain at the end.
    MakeList(3, {"9", "9", "9", "9", "9", "9"});
    const auto values = Cells({"1.5", "-2", "3E-7"});
    EXPECT_EQ(SaveTestResults(3, 3, values.data()), 0);
    EXPECT_EQ(ListOf(3), Shown({"1.5", "-2", "3E-7"}));
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(ResultLists, AnErrorValueStopsBeforeAnyListIsTouched)
{
    MakeList(3, {"9"});
    auto values = Cells({"1", "2", "3"});
    // The error sits in the last value, so the save has to look at all three before it touches
    // list 3.
    MakeErrorValue(3, &values[2]);
    EXPECT_EQ(SaveTestResults(3, 3, values.data()), 3);
    EXPECT_EQ(ErrorBoxLastError(), 3);
    EXPECT_EQ(ListOf(3), Shown({"9"}));
    // Also with Save Res None the error is reported.
    EXPECT_EQ(SaveTestResults(0, 3, values.data()), 3);
}

TEST_F(ResultLists, NoneWritesNothing)
{
    const auto values = Cells({"1"});
    EXPECT_EQ(SaveTestResults(0, 1, values.data()), 0);
    // Includes list 0, so with None not even the answer list is created.
    for (int l = 0; l <= 26; ++l) EXPECT_EQ(ListOf(l), Texts{"missing"}) << l;
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(ResultLists, FullMemoryKeepsTheOldList)
{
    MakeList(5, {"7", "8"});
    // Memory is filled only after list 5 exists, otherwise creating it would already fail. Eleven
    // values need more room than the two they would replace.
    ASSERT_GT(FillMainMemory(), 0u);
    const auto values = Cells({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"});
    EXPECT_EQ(SaveTestResults(5, 11, values.data()), 4);
    EXPECT_EQ(ErrorBoxLastError(), 4);
    EXPECT_EQ(ListOf(5), Shown({"7", "8"}));
}

TEST_F(ResultLists, AnswerListWithAnErrorElementIsDeleted)
{
    MakeList(0, {"0.5", "0.25"});
    oneside_bcd error{};
    MakeErrorValue(3, &error);
    ASSERT_EQ(StatListSet(0, 2, &error), 0);
    MakeList(4, {"1"});
    // The error element costs the answer list itself, while the target list 4 keeps its old
    // content.
    EXPECT_EQ(SaveAnswerListResults(4), 3);
    EXPECT_EQ(ErrorBoxLastError(), 3);
    EXPECT_EQ(ListOf(0), Texts{"missing"});
    EXPECT_EQ(ListOf(4), Shown({"1"}));
}

TEST_F(ResultLists, SoundAnswerListIsCopied)
{
    MakeList(0, {"0.5", "0.25"});
    // Target 0 means no user list: the answer list stays as it is and the call succeeds.
    EXPECT_EQ(SaveAnswerListResults(0), 0);
    EXPECT_EQ(ListOf(0), Shown({"0.5", "0.25"}));
    EXPECT_EQ(SaveAnswerListResults(7), 0);
    EXPECT_EQ(ListOf(7), Shown({"0.5", "0.25"}));
    EXPECT_EQ(ErrorBoxCount(), 0);
}

AnovaRow Row(const char* df, const char* ss, const char* ms, const char* f, const char* p)
{
    return {Num(df), Num(ss), Num(ms), Num(f), Num(p)};
}

// The error row has no F or p, which is why those two columns come out shorter than the others.
AnovaErrorRow ErrRow(const char* df, const char* ss, const char* ms) { return {Num(df), Num(ss), Num(ms)}; }

OneWayAnovaRecord OneFactor()
{
    OneWayAnovaRecord r{};
    r.factor = Row("2", "10", "5", "2.5", "0.125");
    r.error = ErrRow("9", "18", "2");
    return r;
}

TEST_F(ResultLists, OneFactorAnovaFillsFiveListsFrom22)
{
    const OneWayAnovaRecord one = OneFactor();
    // 22 is the highest start that leaves room for all five columns, in lists 22 to 26: df, sum of
    // squares, mean square, F and p.
    EXPECT_EQ(SaveAnovaResults(22, 1, &one, nullptr), 0);
    EXPECT_EQ(ListOf(22), Shown({"2", "9"}));
    EXPECT_EQ(ListOf(23), Shown({"10", "18"}));
    EXPECT_EQ(ListOf(24), Shown({"5", "2"}));
    EXPECT_EQ(ListOf(25), Shown({"2.5"}));
    EXPECT_EQ(ListOf(26), Shown({"0.125"}));
}

TEST_F(ResultLists, TwoFactorAnovaListsTheInteractionOnlyWhenItExists)
{
    TwoWayAnovaRecord two{};
    two.a = Row("1", "2", "2", "4", "0.1");
    two.b = Row("2", "6", "3", "6", "0.05");
    two.ab = Row("2", "1", "0.5", "1", "0.4");
    two.error = ErrRow("6", "3", "0.5");
    two.onePerCell = 0;
    EXPECT_EQ(SaveAnovaResults(1, 2, nullptr, &two), 0);
    // Rows are listed as A, B, interaction, error. With onePerCell set, the interaction drops out
    // and the column shrinks from 1, 2, 2, 6 to 1, 2, 6.
    EXPECT_EQ(ListOf(1), Shown({"1", "2", "2", "6"}));
    EXPECT_EQ(ListOf(4), Shown({"4", "6", "1"}));
    EXPECT_EQ(ListOf(5), Shown({"0.1", "0.05", "0.4"}));
    two.onePerCell = 1;
    MakeErrorValue(3, &two.ab.f); // no interaction row: its cells are not read
    EXPECT_EQ(SaveAnovaResults(1, 2, nullptr, &two), 0);
    EXPECT_EQ(ListOf(1), Shown({"1", "2", "6"}));
    EXPECT_EQ(ListOf(5), Shown({"0.1", "0.05"}));
}

TEST_F(ResultLists, AnovaErrorValueOrShortMemoryWritesNoColumn)
{
    OneWayAnovaRecord one = OneFactor();
    // The bad cell belongs to the third column, yet list 1 must not remain either.
    MakeErrorValue(3, &one.error.ms);
    EXPECT_EQ(SaveAnovaResults(1, 1, &one, nullptr), 3);
    EXPECT_EQ(ErrorBoxLastError(), 3);
    EXPECT_EQ(ListOf(1), Texts{"missing"});
    EXPECT_EQ(SaveAnovaResults(0, 1, &one, nullptr), 0) << "Save Res None checks nothing";

    // A sound record is needed again, so that the failure below can come only from the full
    // memory.
    one = OneFactor();
    ASSERT_GT(FillMainMemory(), 0u);
    // Clears the earlier error 3, so the 4 checked below belongs to the second call.
    ErrorBoxResetRecord();
    EXPECT_EQ(SaveAnovaResults(1, 1, &one, nullptr), 4);
    EXPECT_EQ(ErrorBoxLastError(), 4);
    for (int l = 1; l <= 5; ++l) EXPECT_EQ(ListOf(l), Texts{"missing"}) << l;
}

TEST_F(ResultLists, FailedColumnDeletesTheColumnsBeforeIt)
{
    MakeList(10, {"1"});
    MakeList(11, {"2"});
    MakeList(12, {"3"});
    auto values = Cells({"4", "5"});
    MakeErrorValue(3, &values[1]);
    // Start list 10 with column index 2 means list 12. The failure also removes lists 10 and 11,
    // because a partial table would look like a finished one.
    EXPECT_EQ(SaveAnovaColumn(10, 2, 2, values.data()), 3);
    for (int l = 10; l <= 12; ++l) EXPECT_EQ(ListOf(l), Texts{"missing"}) << l;

    // Columns past list 26 are refused: none of those written stays.
    const OneWayAnovaRecord one = OneFactor();
    // Columns one to three would fit into lists 24 to 26, but the fourth would need list 27.
    EXPECT_EQ(SaveAnovaResults(24, 1, &one, nullptr), 23);
    for (int l = 24; l <= 26; ++l) EXPECT_EQ(ListOf(l), Texts{"missing"}) << l;
}

TEST_F(ResultLists, ResidualsGoToTheAnswerListAndResidList)
{
    MakeList(1, {"1", "2", "3"});
    MakeList(2, {"2", "4", "7"});
    const oneside_bcd b = Num("2"), a = Num("0.5");
    // Without a residual list chosen in the setup, the call succeeds and does not even create the
    // answer list.
    EXPECT_EQ(StoreLinRegTResiduals(1, 2, &b, &a), 0) << "Resid List None";
    EXPECT_EQ(ListOf(0), Texts{"missing"});
    // Setup item 45 holds the number of the residual list, here 6.
    SetupSet(45, 6);
    LeaveOnStack(0xA5); // the cells of each step are whole: bytes 9-11 zero
    EXPECT_EQ(StoreLinRegTResiduals(1, 2, &b, &a), 0);
    // Each residual is y - (a + b * x): 2 - 2.5 = -0.5, 4 - 4.5 = -0.5 and 7 - 6.5 = 0.5.
    EXPECT_EQ(ListOf(0), Shown({"-0.5", "-0.5", "0.5"}));
    EXPECT_EQ(BytesOf(6), BytesOf({"-0.5", "-0.5", "0.5"}));
}

TEST_F(ResultLists, ResidualsOfAnEmptyXListChangeNothing)
{
    SetupSet(45, 6);
    MakeList(2, {"2"});
    MakeList(6, {"8"});
    const oneside_bcd b = Num("2"), a = Num("0.5");
    // List 1 was never created, so there is no x value. The call returns 4 before it touches the
    // answer list or the old residuals in list 6.
    EXPECT_EQ(StoreLinRegTResiduals(1, 2, &b, &a), 4);
    EXPECT_EQ(ListOf(0), Texts{"missing"});
    EXPECT_EQ(ListOf(6), Shown({"8"}));
    EXPECT_EQ(ListOf(2), Shown({"2"}));
}

TEST_F(ResultLists, AResidualErrorDeletesTheAnswerList)
{
    SetupSet(45, 6);
    MakeList(1, {"1", "1E99"});
    MakeList(2, {"2", "4"});
    // 50 * 1E99 is 5E100, above the largest value 9.99999999999E99. The first residual, 2 - 50 =
    // -48, is fine, so the failure comes only at the second element.
    const oneside_bcd b = Num("50"), a = Num("0");
    EXPECT_EQ(StoreLinRegTResiduals(1, 2, &b, &a), 3);
    EXPECT_EQ(ListOf(0), Texts{"missing"});
    EXPECT_EQ(ListOf(6), Texts{"missing"});
}

} // namespace

} // namespace test_result_lists_test
