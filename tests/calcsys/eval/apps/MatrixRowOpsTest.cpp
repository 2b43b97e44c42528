// The matrix row operations: the program entry points with their argument
// orders and row checks, and the editor's dialog run through the rig.
#include "calcsys/eval/apps/MatrixEditor.h"
#include "calcsys/eval/apps/MatrixRowOps.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "tests/calcsys/eval/apps/MatrixTestSupport.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

namespace matrix_row_ops_test {

namespace {

using namespace matrix_test_support;
using V = std::vector<long>;

constexpr int kMatA = 1;

class MatrixRowOpsTest : public ::testing::Test {
protected:
    void SetUp() override { ErrorBoxResetRecord(); }

    ShellRig rig;
};

TEST_F(MatrixRowOpsTest, EachEntryPointTakesItsRowsInItsOwnOrder)
{
    MakeMatrix(kMatA, 3, 2); // 1 2 / 3 4 / 5 6
    const complex_bcd two = Value("2");
    const complex_bcd minusOne = Value("-1");
    // Row+ (X, n, m): row m (the third argument) is added to row n.
    EXPECT_EQ(MatRowAdd('A', 2, 1), 0);
    EXPECT_EQ(Elements(kMatA), (V{1, 2, 4, 6, 5, 6}));
    EXPECT_EQ(MatRowSwap('A', 3, 1), 0);
    EXPECT_EQ(Elements(kMatA), (V{5, 6, 4, 6, 1, 2}));
    EXPECT_EQ(MatRowSwap('A', 1, 3), 0);
    EXPECT_EQ(Elements(kMatA), (V{1, 2, 4, 6, 5, 6}));
    EXPECT_EQ(MatRowScale('A', &two, 3), 0);
    EXPECT_EQ(Elements(kMatA), (V{1, 2, 4, 6, 10, 12}));
    // *Row+ (X, k, m, n): k x row m added to row n.
    EXPECT_EQ(MatRowScaleAdd('A', &minusOne, 1, 2), 0);
    EXPECT_EQ(Elements(kMatA), (V{1, 2, 3, 4, 10, 12}));
}

TEST_F(MatrixRowOpsTest, AMissingMatrixIsMemoryErrorAndAnyOtherLetterMeansMatAns)
{
    const complex_bcd two = Value("2");
    EXPECT_EQ(MatRowSwap('B', 1, 2), 4);
    EXPECT_EQ(MatRowScale('?', &two, 1), 4);
    MakeMatrix(0, 1, 2);
    EXPECT_EQ(MatRowScale('?', &two, 1), 0);
    EXPECT_EQ(Elements(0), (V{2, 4}));
}

TEST_F(MatrixRowOpsTest, RowZeroAndOnePastTheLastRowAreDimensionErrorsThatChangeNothing)
{
    MakeMatrix(kMatA, 3, 2);
    const complex_bcd two = Value("2");
    for (int bad : {0, 4}) {
        EXPECT_EQ(MatRowSwap('A', bad, 1), 9) << bad;
        EXPECT_EQ(MatRowSwap('A', 1, bad), 9) << bad;
        EXPECT_EQ(MatRowAdd('A', bad, 1), 9) << bad;
        EXPECT_EQ(MatRowAdd('A', 1, bad), 9) << bad;
        EXPECT_EQ(MatRowScale('A', &two, bad), 9) << bad;
        EXPECT_EQ(MatRowScaleAdd('A', &two, bad, 1), 9) << bad;
        EXPECT_EQ(MatRowScaleAdd('A', &two, 1, bad), 9) << bad;
    }
    EXPECT_EQ(Elements(kMatA), (V{1, 2, 3, 4, 5, 6}));
}

TEST_F(MatrixRowOpsTest, AComplexRowScalesBothParts)
{
    MakeMatrix(kMatA, 2, 1, {"1,2", "3"});
    const complex_bcd three = Value("3");
    EXPECT_EQ(MatRowScale('A', &three, 1), 0);
    complex_bcd v = {};
    ASSERT_EQ(MatGetElement(kMatA, 1, 1, &v), 0);
    const complex_bcd want = Value("3,6");
    EXPECT_EQ(BytesToHex(v.re.b, 12) + " " + BytesToHex(v.im.b, 12),
              BytesToHex(want.re.b, 12) + " " + BytesToHex(want.im.b, 12));
    EXPECT_EQ(At(kMatA, 2, 1), 3);
}

// The editor on Mat A (3 x 2, elements 1 to 6), its row operation menu open.
KeyScript OnRowOperations()
{
    return KeyScript().Press("EXE").Press("F1");
}

// Each run starts as an application does, with the menu system reset: a run
// that ran out of keys inside a popup of the shell leaves the popup's menus.
ShellRig::Run RunEditor(ShellRig& rig, const KeyScript& keys)
{
    MenuSystemReset();
    return rig.RunScreen([] {
        MatrixEditorEntry();
        return 0;
    }, keys);
}

TEST_F(MatrixRowOpsTest, EachOperationRunsFromTheGridsMenuWithItsFields)
{
    const struct {
        const char* key;
        const char* line2;
        std::vector<const char*> labels;
        const char* entries;
        V after;
    } cases[] = {
        {"F1", " Swap Row m{E694}Row n", {"   m  :", "   n  :"}, "1 EXE 3 EXE", {5, 6, 3, 4, 1, 2}},
        {"F2", " k{A9}Row m{E691}Row m", {"   k  :", "   m  :"}, "3 EXE 2 EXE", {1, 2, 9, 12, 5, 6}},
        {"F3", " k{A9}Row m+Row n{E691}Row n", {"   k  :", "   m  :", "   n  :"}, "2 EXE 1 EXE 3 EXE",
         {1, 2, 3, 4, 7, 10}},
        {"F4", " Row m+Row n{E691}Row n", {"   m  :", "   n  :"}, "3 EXE 1 EXE", {6, 8, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        MakeMatrix(kMatA, 3, 2);
        RunEditor(rig, OnRowOperations().Press(c.key));
        EXPECT_EQ(ReadTextLine(1), "Row Operation") << c.key;
        EXPECT_EQ(ReadTextLine(2), c.line2) << c.key;
        EXPECT_EQ(ReadTextLine(3), "") << c.key;
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            const std::string expected = i == 0 ? "«" + std::string(c.labels[i]) + "»" : c.labels[i];
            EXPECT_EQ(ReadTextLine(4 + static_cast<int>(i)), expected) << c.key << " " << i;
        }
        EXPECT_EQ(ReadMenuBar()[5], "EXE") << c.key;
        RunEditor(rig, OnRowOperations().Press(c.key).Keys(c.entries).Press("EXE"));
        EXPECT_EQ(Elements(kMatA), c.after) << c.key;
        EXPECT_EQ(ErrorBoxCount(), 0) << c.key;
    }
}

TEST_F(MatrixRowOpsTest, TheFieldsShowTheirValuesAndUpAndDownMoveBetweenThem)
{
    MakeMatrix(kMatA, 3, 2);
    RunEditor(rig, OnRowOperations().Press("F3").Keys("2 . 5 EXE 1 EXE UP"));
    EXPECT_EQ(ReadTextLine(4), "   k  :2.5");
    EXPECT_EQ(ReadTextLine(5), "«   m  :»1");
    EXPECT_EQ(ReadTextLine(6), "   n  :");
    // F6 runs it too; the n field still empty is refused.
    RunEditor(rig, OnRowOperations().Press("F3").Keys("2 . 5 EXE 1 EXE F6"));
    EXPECT_EQ(ErrorBoxLastError(), 8);
    EXPECT_EQ(Elements(kMatA), (V{1, 2, 3, 4, 5, 6}));
    RunEditor(rig, OnRowOperations().Press("F3").Keys("2 . 5 EXE 1 EXE 2 F6"));
    EXPECT_EQ(ErrorBoxLastError(), 8);
    RunEditor(rig, OnRowOperations().Press("F3").Keys("2 EXE 1 EXE 2 EXE F6"));
    EXPECT_EQ(Elements(kMatA), (V{1, 2, 5, 8, 5, 6}));
}

TEST_F(MatrixRowOpsTest, ARowNumberThatIsNoRowIsAskedAgain)
{
    MakeMatrix(kMatA, 3, 2);
    RunEditor(rig, OnRowOperations().Press("F1").Keys(". 5 EXE"));
    EXPECT_EQ(ErrorBoxLastError(), 8);
    ErrorBoxResetRecord();
    RunEditor(rig, OnRowOperations().Press("F1").Keys("4 EXE"));
    EXPECT_EQ(ErrorBoxLastError(), 9);
    ErrorBoxResetRecord();
    // Edited again after the error: 4 becomes 2 and the cursor goes on to n.
    RunEditor(rig, OnRowOperations().Press("F1").Keys("4 EXE EXIT DEL 2 EXE 1 EXE EXE"));
    EXPECT_EQ(ErrorBoxLastError(), 9);
    EXPECT_EQ(Elements(kMatA), (V{3, 4, 1, 2, 5, 6}));
}

TEST_F(MatrixRowOpsTest, ExitAndQuitLeaveTheDialogAndQuitLeavesTheEditor)
{
    MakeMatrix(kMatA, 3, 2);
    MatGridView view = {kMatA, 1, 1, 1, 1, 3, 2};
    int result = 0;
    EXPECT_EQ(rig.RunScreen([&] { return MatRowDialog(kRowOpSwap, &view, &result); }, KeyScript().Press("EXIT")).value, -2);
    EXPECT_EQ(rig.RunScreen([&] { return MatRowDialog(kRowOpSwap, &view, &result); },
                            KeyScript().Keys("1").Control(30029)).value, -1);
    const ShellRig::Run run = RunEditor(rig, OnRowOperations().Press("F1").Control(30029));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(Elements(kMatA), (V{1, 2, 3, 4, 5, 6}));
}

// The dialog runs the operation by the matrix's letter through the same row
// checks as the programs: a row that the view still counts but the matrix no
// longer has is a Dimension ERROR that changes nothing, and Mat Ans is reached
// as any other matrix.
TEST_F(MatrixRowOpsTest, TheDialogGoesThroughTheRowChecksOfThePrograms)
{
    MakeMatrix(kMatA, 2, 2);
    MatGridView stale = {kMatA, 1, 1, 1, 1, 3, 2};
    int result = 0;
    EXPECT_EQ(rig.RunScreen([&] { return MatRowDialog(kRowOpSwap, &stale, &result); },
                            KeyScript().Keys("3 EXE 1 EXE EXE")).value, 0);
    EXPECT_EQ(result, 9);
    EXPECT_EQ(Elements(kMatA), (V{1, 2, 3, 4}));
    constexpr int kMatAns = 0;
    MakeMatrix(kMatAns, 2, 2);
    MatGridView ans = {kMatAns, 1, 1, 1, 1, 2, 2};
    result = -1;
    EXPECT_EQ(rig.RunScreen([&] { return MatRowDialog(kRowOpAdd, &ans, &result); },
                            KeyScript().Keys("1 EXE 2 EXE EXE")).value, 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Elements(kMatAns), (V{1, 2, 4, 6}));
    MatDelete(kMatAns);
}

TEST_F(MatrixRowOpsTest, AnOverflowShowsItsErrorBoxAndLeavesTheMatrix)
{
    MakeMatrix(kMatA, 2, 2, {"9e99", "1", "5e99", "2"});
    RunEditor(rig, OnRowOperations().Press("F3").Keys("1 0 EXE 1 EXE 2 EXE EXE"));
    EXPECT_EQ(ErrorBoxLastError(), 3);
    EXPECT_EQ(At(kMatA, 2, 2), 2);
    complex_bcd v = {};
    MatGetElement(kMatA, 2, 1, &v);
    EXPECT_EQ(v.re.b[0], Value("5e99").re.b[0]);
    EXPECT_EQ(v.re.b[1], Value("5e99").re.b[1]);
}

} // namespace

} // namespace matrix_row_ops_test
