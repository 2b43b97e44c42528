// The equation application through the rig: its entry and top screen, the
// simultaneous screens and the polynomial screens.
#include "calcsys/apps/equation/EquationApp.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/apps/equation/EquationFrontEnds.h"
#include "calcsys/shell/AppTables.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "tests/calcsys/eval/apps/MatrixTestSupport.h"
#include "tests/support/DecimalCellValue.h"
#include "tests/support/MainMemoryFill.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/NoiseDigitTexts.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace equation_app_test {

namespace {

using namespace matrix_test_support;
using V = std::vector<long>;

// The first three are compared with ErrorBoxLastError(); kSetupComplexMode is the item number
// given to SetupSet and SetupGet.
constexpr int kMathError = 3;
constexpr int kMemoryError = 4;
constexpr int kNoRealRoots = 35;
constexpr int kSetupComplexMode = 42;

// Matrices and set-up values outlive a single run, so a test can store items first, run the
// application on them, and run it again to see what the previous run left.
class EquationAppTest : public ::testing::Test {
protected:
    // The error record lives outside the fixture, so it is reset before each test. Tests that
    // provoke an error and then expect none reset it again themselves.
    void SetUp() override { ErrorBoxResetRecord(); }

    // Starts the application afresh with the given keys; afterwards the screen can be read as the
    // last key left it. With first = 1 the top screen opens. With first = 0 the sub-mode opens
    // directly: 0 simultaneous, 1 polynomial, 2 solver.
    ShellRig::Run Run(int first, int subMode, const KeyScript& keys)
    {
        MenuSystemReset();
        return rig.RunScreen([first, subMode] { return EquationMain(first, static_cast<std::uint16_t>(subMode)); },
                             keys);
    }
    // The simultaneous editor of n unknowns opened from the strip entry.
    ShellRig::Run Simultaneous(int n, const std::string& keys)
    {
        // The function keys start at two unknowns: F1 is 2 and F5 is 6, so n = 3 presses F2. The
        // remaining keys then go to the coefficient editor.
        return Run(0, 0, KeyScript().Press("F" + std::to_string(n - 1)).Keys(keys));
    }
    ShellRig::Run Polynomial(int degree, const std::string& keys)
    {
        // Same shift as for the unknowns: degree 2 is F1 and degree 3 is F2.
        return Run(0, 1, KeyScript().Press("F" + std::to_string(degree - 1)).Keys(keys));
    }

    ShellRig rig;
};

TEST_F(EquationAppTest, TheTopScreenKeepsTheKeyNamesInFrontOfTheThreeTypes)
{
    Run(1, 0, KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Equation");
    EXPECT_EQ(ReadTextLine(4), "Select Type");
    EXPECT_EQ(ReadTextLine(5), "F1:Simultaneous");
    EXPECT_EQ(ReadTextLine(6), "F2:Polynomial");
    EXPECT_EQ(ReadTextLine(7), "F3:Solver");
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(EquationAppTest, TheThreeKeysOpenTheirScreensAndExitComesBack)
{
    Run(1, 0, KeyScript().Keys("F1"));
    EXPECT_EQ(ReadTextLine(1), "Simultaneous");
    EXPECT_EQ(ReadTextLine(7), "Number Of Unknowns?");
    Run(1, 0, KeyScript().Keys("F2"));
    EXPECT_EQ(ReadTextLine(1), "Polynomial");
    EXPECT_EQ(ReadTextLine(7), "Degree?");
    // Each run begins at the top screen again, so this F1 doesn't continue the earlier scripts.
    Run(1, 0, KeyScript().Keys("F1 EXIT"));
    EXPECT_EQ(ReadTextLine(4), "Select Type");
}

TEST_F(EquationAppTest, TheSolverKeyOpensTheSolverAndExitComesBack)
{
    Run(1, 0, KeyScript().Keys("F3"));
    // In UTF-8 the opening sign takes two bytes, so these four characters are five bytes. The rest
    // of the line is left out of the comparison.
    EXPECT_EQ(ReadTextLine(1).substr(0, 5), "«Eq:");
    Run(1, 0, KeyScript().Keys("F3 EXIT"));
    EXPECT_EQ(ReadTextLine(4), "Select Type");
}

TEST_F(EquationAppTest, SetUpOpensTheSetUpScreenOfTheApplicationsFolder)
{
    // Control code 30037 opens the set-up screen. The whole grid is searched, so the test doesn't
    // depend on the line the item stands on.
    Run(1, 0, KeyScript().Control(30037));
    EXPECT_NE(ReadTextGrid().find("Complex Mode"), std::string::npos) << ReadTextGrid();
    Run(1, 0, KeyScript().Control(30037).Keys("EXIT"));
    EXPECT_EQ(ReadTextLine(4), "Select Type");
}

TEST_F(EquationAppTest, AStripOpensItsSubModeAtOnceAndOnlyOnce)
{
    Run(0, 1, KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Polynomial");
    // The sub-mode counts for the first entry only. If it were applied again after EXIT, the
    // polynomial screen would reopen and the top screen could not be reached.
    Run(0, 1, KeyScript().Keys("EXIT"));
    EXPECT_EQ(ReadTextLine(4), "Select Type");
    Run(0, 0, KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Simultaneous");
}

TEST_F(EquationAppTest, TheApplicationRowAndTheThreeStripKindsStartTheEntry)
{
    // The row is looked up by folder name, so the table may be reordered. It stays -1 when no row
    // matches, and the assertion stops the test before that is used as an index.
    int row = -1;
    for (int k = 0; k < kApplicationCount; ++k) {
        if (std::string(ApplicationTable[k].folder) == "@EQUA")
            row = k;
    }
    ASSERT_GE(row, 0);
    EXPECT_EQ(ApplicationTable[row].entry, &EquationMain);
    // Each kind is an index into StripKindTable, and its sub-mode is the one EquationMain
    // receives: 8 opens the solver, 12 the simultaneous screen and 13 the polynomial one.
    const struct {
        int kind, subMode;
    } strips[] = {{8, 2}, {12, 0}, {13, 1}};
    for (const auto& s : strips) {
        EXPECT_EQ(StripKindTable[s.kind].entry, &EquationMain) << s.kind;
        EXPECT_EQ(StripKindTable[s.kind].subMode, s.subMode) << s.kind;
    }
}

TEST_F(EquationAppTest, EachScreenLabelsItsFunctionKeysWithItsOwnItems)
{
    using Bar = std::vector<std::string>;
    // The bar always has six labels, with an empty text for a key without a function. The keys
    // lead from the entry to the screen under test.
    const struct {
        const char* what;
        int first, subMode;
        const char* keys;
        Bar bar;
    } cases[] = {
        {"top screen", 1, 0, "", {"SIM", "POLY", "SOLV", "", "", ""}},
        {"number of unknowns", 1, 0, "F1", {"2", "3", "4", "5", "6", ""}},
        {"degree", 1, 0, "F2", {"2", "3", "", "", "", ""}},
        {"coefficient editor", 0, 0, "F1", {"Solv", "DEL", "CLR", "Edit", "", ""}},
        {"polynomial editor", 0, 1, "F1", {"Solv", "DEL", "CLR", "Edit", "", ""}},
        {"solver", 0, 2, "", {"RCL", "DEL", "", "", "", "Solv"}},
    };
    for (const auto& c : cases) {
        Run(c.first, c.subMode, KeyScript().Keys(c.keys));
        EXPECT_EQ(ReadMenuBar(), c.bar) << c.what;
    }
}

// ---- simultaneous

TEST_F(EquationAppTest, TheTypedSystemIsSolvedToXOneAndYTwo)
{
    // 2X + 3Y = 8, X - Y = -1
    Simultaneous(2, "2 EXE 3 EXE 8 EXE 1 EXE NEG 1 EXE NEG 1 EXE F1");
    // Elements lists the matrix row by row, the constant last in each row. Substituting the
    // solution: 2 * 1 + 3 * 2 = 8 and 1 - 2 = -1.
    EXPECT_EQ(Elements(kMatSimCoef), (V{2, 3, 8, 1, -1, -1}));
    EXPECT_EQ(Elements(kMatSimResult), (V{1, 2}));
    EXPECT_EQ(ReadMiniLine(3, 1, 3), "  X");
    EXPECT_EQ(ReadMiniLine(4, 1, 3), "  Y");
    EXPECT_EQ(ReadTextLine(7), "                    1");
}

// Each coefficient keeps the digits typed, also those the run line takes
// for rounding noise (1000000000000.01 is not 1E12): three unknowns take the
// twelve texts row by row.
TEST_F(EquationAppTest, CoefficientsKeepTheDigitsTyped)
{
    using namespace noise_digit_texts;
    std::string keys;
    for (const std::string& text : Texts()) keys += KeysOf(text) + " EXE ";
    Simultaneous(3, keys);
    EXPECT_EQ(ErrorBoxCount(), 0);
    for (int i = 0; i < 12; ++i) {
        complex_bcd v = {};
        // Three rows of four cells: the text with index 5 belongs in row 5 / 4 + 1 = 2, column 5 %
        // 4 + 1 = 2.
        ASSERT_EQ(MatGetElement(kMatSimCoef, i / 4 + 1, i % 4 + 1, &v), 0);
        EXPECT_EQ(Show(v.re), Show(Texts()[static_cast<std::size_t>(i)].c_str())) << "typed " << Texts()[static_cast<std::size_t>(i)];
    }
}

// Coefficients typed with the digits the run line takes for rounding noise,
// solved: the roots and unknowns follow from the digits typed (from exact
// fractions, the quadratic's through mpmath at 50 digits): 10 digits each.
TEST_F(EquationAppTest, SolutionsFollowTheDigitsTyped)
{
    using namespace noise_digit_texts;
    // A case with unknowns goes through the simultaneous editor and one with a degree through the
    // polynomial editor; result names the matrix the solution is read from.
    const struct {
        const char* what;
        int unknowns, degree; // one of the two is 0
        std::vector<std::string> typed;
        int result;
        std::vector<const char*> want;
    } cases[] = {
        // x + y = 1E12 + 0.01, x - y = 1E12.
        {"sum 1000000000000.01", 2, 0, {"1", "1", "1000000000000.01", "1", "-1", "1E12"}, kMatSimResult,
         {"1000000000000.005", "0.005"}},
        // x + y = 9.99999999999999E99, x - y = 9.99999999999991E99.
        {"sum 9.99999999999999E99", 2, 0, {"1", "1", "9.99999999999999E99", "1", "-1", "9.99999999999991E99"},
         kMatSimResult, {"9.99999999999995E99", "4E85"}},
        // x + y = -1.00000000000009E-85, x - y = -1E-85.
        {"sum -1.00000000000009E-85", 2, 0, {"1", "1", "-1.00000000000009E-85", "1", "-1", "-1E-85"}, kMatSimResult,
         {"-1.000000000000045E-85", "-4.5E-99"}},
        // The same with z = 1 beside them.
        {"three unknowns, sum 1000000000000.01", 3, 0,
         {"1", "1", "0", "1000000000000.01", "1", "-1", "0", "1E12", "0", "0", "1", "1"}, kMatSimResult,
         {"1000000000000.005", "0.005", "1"}},
        // 7x^2 - 14x + 6.99999999999999: 1 -/+ sqrt(1E-14 / 7).
        {"quadratic 6.99999999999999", 0, 2, {"7", "-14", "6.99999999999999"}, kMatPolyResult,
         {"0.9999999622035527", "1.000000037796447"}},
        // x^3 - 3x^2 + 2.99999999999999x - 0.99999999999999 = (x - 1)((x - 1)^2 - 1E-14).
        {"cubic 2.99999999999999", 0, 3, {"1", "-3", "2.99999999999999", "-0.99999999999999"}, kMatPolyResult,
         {"0.9999999", "1", "1.0000001"}},
        // A second draw (exact solutions by fractions).
        {"three unknowns near 9.99999999999999E99", 3, 0,
         {"9.99999999999999E99", "-9.99999999999991E99", "0", "8E85", "1", "1", "1", "3", "0", "1", "-1", "0"},
         kMatSimResult, {"1", "1", "1"}},
        {"two unknowns near -1E-50", 2, 0, {"-1.00000000000009E-50", "1E-50", "-9E-99", "1", "1", "-2"}, kMatSimResult,
         {"-0.999999999999955", "-1.000000000000045"}},
    };
    for (const auto& c : cases) {
        // The cases share one test, so the error record is reset for each; an error in one would
        // otherwise be counted in those after it.
        SetUp();
        std::string keys;
        for (const std::string& text : c.typed) keys += KeysOf(text) + " EXE ";
        keys += "F1";
        if (c.unknowns != 0)
            Simultaneous(c.unknowns, keys);
        else
            Polynomial(c.degree, keys);
        EXPECT_EQ(ErrorBoxCount(), 0) << c.what;
        // The shape is asserted before elements are read: a missing solution, or two roots merged
        // into one, ends the test here instead of giving misleading differences.
        ASSERT_EQ(Size(c.result), std::to_string(c.want.size()) + "x1") << c.what;
        std::vector<long double> got;
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            complex_bcd v = {};
            ASSERT_EQ(MatGetElement(c.result, static_cast<int>(i) + 1, 1, &v), 0) << c.what;
            got.push_back(DecimalCellValue(v.re));
        }
        // Roots are compared in ascending order, whatever order the solver stores them in.
        // Unknowns are left alone, since their position says which one they are.
        if (c.degree != 0)
            std::sort(got.begin(), got.end());
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            const long double w = std::strtold(c.want[i], nullptr);
            // The tolerance is relative, so it works for 4E85 and -4.5E-99 alike. In the first
            // case y = 0.005 may be off by 2.5E-13; had 1000000000000.01 been taken as 1E12, y
            // would be 0 and fail.
            EXPECT_LE(std::fabs(got[i] - w), 5e-11L * std::fabs(w)) << c.what << " " << i << ": " << got[i];
        }
    }
}

// SIMLCOEF of n x (n + 1) with the given values row by row.
void StoreSystem(int n, const std::vector<std::string>& values)
{
    // A value written as two numbers with a comma is complex: "0,1" stands for i.
    MakeMatrix(kMatSimCoef, n, n + 1, values);
}

// Returns a copy, not the pointer into calculator memory, because the callers compare it with the
// item after a run that may have replaced it. Empty when there is no such matrix.
std::vector<std::uint8_t> ItemBytes(int matrix)
{
    char name[9] = {};
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    if (McsPointerByKind(MCS_KIND_MATRIX, MatItemName(matrix, name), &size, &data) != MCS_OK)
        return {};
    return std::vector<std::uint8_t>(data, data + size);
}

std::uint32_t FreeBytes()
{
    std::uint32_t total = 0, used = 0, free = 0;
    McsMemoryInfo(&total, &used, &free);
    return free;
}

// Fills main memory until exactly `target` bytes are free; false when no
// filler size leaves that many.
bool LeaveFreeBytes(std::uint32_t target)
{
    // Removes the filler of an earlier call, so that the free room is measured without it.
    McsDeleteByKind(MCS_KIND_FMEM, "FILLER");
    const std::uint32_t start = FreeBytes();
    // As large as all the free room, so it covers each filler size tried below.
    const std::vector<std::uint8_t> bytes(start, 0);
    // An item takes more room than its data, so the search starts at the difference and goes down,
    // at most 64 sizes. With 1000 bytes free and 92 wanted it tries 908 down to 845. The target
    // must not exceed the free bytes, because the subtraction is unsigned.
    for (std::uint32_t size = start - target; size + 64 > start - target && size > 0; --size) {
        if (McsCreateByKind(MCS_KIND_FMEM, "FILLER", size, bytes.data()) != MCS_OK)
            continue;
        if (FreeBytes() == target)
            return true;
        // A filler of the wrong size has to go before the next try, or the two would add up. On
        // success the filler stays, since it is what holds the room down.
        McsDeleteByKind(MCS_KIND_FMEM, "FILLER");
    }
    return false;
}

TEST_F(EquationAppTest, ThreeStoredAndThreeChosenOpensTheStoredCoefficients)
{
    StoreSystem(3, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
    MakeMatrix(kMatSimResult, 3, 1);
    Run(0, 0, KeyScript());
    EXPECT_EQ(ReadTextLine(2), "Data Exists In Memory");
    EXPECT_EQ(ReadTextLine(4), "          Unknowns:3");
    // Choosing the number of unknowns that is already stored opens the stored system instead of
    // zeroing it. Opening alone also keeps the solution matrix, as the size check below shows.
    Simultaneous(3, "");
    EXPECT_EQ(Elements(kMatSimCoef), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(Size(kMatSimResult), "3x1");
    EXPECT_EQ(ReadTextLine(7), "                    1");
    EXPECT_EQ(ReadMenuBar()[3], "Edit");
}

TEST_F(EquationAppTest, FourChosenWithThreeStoredNeedsTheOldItemsRoomAndKeepsThemWhenShort)
{
    // (4 x 5 + 3) x 12 = 276 bytes, counting the old SIMLCOEF (144 + 16 bytes
    // and 20): 96 free bytes are enough, 92 (free room comes in steps of
    // four) are not.
    StoreSystem(3, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
    const std::vector<std::uint8_t> before = ItemBytes(kMatSimCoef);
    // The filler is placed after the system is stored, because the free bytes must be counted with
    // the old item in memory.
    ASSERT_TRUE(LeaveFreeBytes(92));
    // The old item's 180 bytes and the 92 free ones make 272, four short of 276. The refusal must
    // come before the old item is deleted, which the byte comparison proves. EXIT closes the error
    // box.
    Simultaneous(4, "EXIT");
    EXPECT_EQ(ErrorBoxLastError(), kMemoryError);
    EXPECT_EQ(ItemBytes(kMatSimCoef), before);
    EXPECT_EQ(ReadTextLine(1), "Simultaneous");

    ErrorBoxResetRecord();
    ASSERT_TRUE(LeaveFreeBytes(96));
    // Now 180 + 96 = 276 is just enough, but only when the old item goes first: the new matrix
    // would not fit beside it. The new cells are all 0.
    Simultaneous(4, "");
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(Elements(kMatSimCoef), V(20, 0));
    EXPECT_EQ(Size(kMatSimCoef), "4x5");
}

TEST_F(EquationAppTest, DegreeThreeWithTwoStoredNeedsTheOldItemsRoomAndKeepsThemWhenShort)
{
    // (3 x 3 + 12) x 4 = 84 bytes, counting the old POLYCOEF (16 + 36 bytes
    // and 20); the new 1 x 4 matrix takes 64 of the free bytes and the old
    // one's 52: 12 free bytes are enough, 8 are not.
    MakeMatrix(kMatPolyCoef, 1, 3, {"1", "2", "3"});
    const std::vector<std::uint8_t> before = ItemBytes(kMatPolyCoef);
    ASSERT_TRUE(LeaveFreeBytes(8));
    // The old item's 72 bytes and the 8 free ones make 80, four short of 84, so the old
    // coefficients must survive unchanged.
    Polynomial(3, "EXIT");
    EXPECT_EQ(ErrorBoxLastError(), kMemoryError);
    EXPECT_EQ(ItemBytes(kMatPolyCoef), before);
    EXPECT_EQ(ReadTextLine(1), "Polynomial");

    ErrorBoxResetRecord();
    ASSERT_TRUE(LeaveFreeBytes(12));
    // With 12 free bytes 72 + 12 = 84 fits exactly, and the 1 x 3 matrix gives way to a zeroed 1 x
    // 4 one.
    Polynomial(3, "");
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(Elements(kMatPolyCoef), V(4, 0));
    EXPECT_EQ(Size(kMatPolyCoef), "1x4");
}

TEST_F(EquationAppTest, TheCursorRunsAlongTheRowsAndWrapsFromTheLastConstantToTheFirstCell)
{
    // The typed number marks where the cursor stood. With three cells to a row, index 3 is the
    // first cell of the second row, which both UP and three presses of RIGHT reach from a1. EXE
    // moves on to the next cell, where the 8 lands.
    const struct {
        const char* keys;
        V coefficients;
    } cases[] = {
        {"LEFT 7 EXE", {0, 0, 0, 0, 0, 7}},           // left from a1 is the last constant
        {"LEFT RIGHT 7 EXE", {7, 0, 0, 0, 0, 0}},     // right from it is a1 again
        {"UP 7 EXE", {0, 0, 0, 7, 0, 0}},             // up from the first row is the last
        {"RIGHT RIGHT RIGHT 7 EXE 8 EXE", {0, 0, 0, 7, 8, 0}},
    };
    for (const auto& c : cases) {
        // The zeros are stored again for each case, since the editor writes into the stored matrix
        // and the last case's number would remain.
        StoreSystem(2, {"0", "0", "0", "0", "0", "0"});
        Simultaneous(2, c.keys);
        EXPECT_EQ(Elements(kMatSimCoef), c.coefficients) << c.keys;
    }
}

TEST_F(EquationAppTest, AComplexValueInACellShowsMaErrorAndKeepsTheLine)
{
    StoreSystem(2, {"0", "0", "0", "0", "0", "0"});
    // Character 0x7F50 is the imaginary unit, so the line reads 1+i. EXE brings up the error and
    // EXIT closes the box, after which the typed line is still there to correct while the cell
    // keeps its 0.
    Run(0, 0, KeyScript().Press("F1").Keys("1 +").Char(0x7F50).Keys("EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kMathError);
    EXPECT_EQ(ReadTextLine(7).substr(0, 2), "1+");
    EXPECT_EQ(Elements(kMatSimCoef), V(6, 0));
}

TEST_F(EquationAppTest, AChangeAfterASolutionDeletesItAndTheNextSolveComputesAgain)
{
    StoreSystem(2, {"2", "3", "8", "1", "-1", "-1"});
    Simultaneous(2, "F1 EXIT");
    EXPECT_EQ(Elements(kMatSimResult), (V{1, 2}));
    // This run types 5 over the first coefficient without solving. The old solution must go at
    // once, or the next solve could show values that belong to the old system.
    Simultaneous(2, "5 EXE");
    EXPECT_EQ(Size(kMatSimResult), "none");
    // 5X + 3Y = 8, X - Y = -1 -> X = 5/8
    Simultaneous(2, "F1");
    EXPECT_EQ(Size(kMatSimResult), "2x1");
    // X = 0.625 and Y = 1.625 solve the changed system, so the 1 of the earlier solution must no
    // longer be shown.
    EXPECT_NE(ReadTextLine(7), "                    1");
}

TEST_F(EquationAppTest, ASingularSystemShowsMaErrorAndTheEditorStays)
{
    // The second equation is twice the first, so the determinant 1 * 2 - 1 * 2 is 0 and there is
    // no single solution.
    StoreSystem(2, {"1", "1", "2", "2", "2", "4"});
    Simultaneous(2, "F1 EXIT");
    EXPECT_EQ(ErrorBoxLastError(), kMathError);
    // "Edit" is the fourth label of the coefficient editor's bar, so finding it proves which
    // screen is left once EXIT has closed the error box.
    EXPECT_EQ(ReadMenuBar()[3], "Edit");
    EXPECT_EQ(Size(kMatSimResult), "none");
}

TEST_F(EquationAppTest, ComplexCoefficientsGiveComplexSolutionsInTheWideForm)
{
    // X = i, Y = 1
    StoreSystem(2, {"1", "0", "0,1", "0", "1", "1"});
    Simultaneous(2, "F1");
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(ReadTextLine(7), "                    {7F50}");
    // The current solution in reverse video, 14 characters wide.
    EXPECT_EQ(Pixels(17, 17, 55, 1), std::string(55, '#'));
}

TEST_F(EquationAppTest, AValueOnTwoLinesLeavesThreeRowsOfTheGrid)
{
    // X = 1.23456789012 + 2.34567890123i, Y = Z = T = 1
    StoreSystem(4, {"1", "0", "0", "0", "1.23456789012,2.34567890123", "0", "1", "0", "0", "1", "0", "0", "1", "0",
                    "1", "0", "0", "0", "1", "1"});
    Simultaneous(4, "F1");
    EXPECT_NE(ReadTextLine(6), "");
    EXPECT_EQ(ReadMiniLine(5, 1, 3), "  Z");
    EXPECT_EQ(ReadMiniLine(6, 1, 3), "");
    // DOWN makes Y current. Its value 1 fits on one line, which frees the space for the fourth
    // row.
    Simultaneous(4, "F1 DOWN");
    EXPECT_EQ(ReadMiniLine(6, 1, 3), "  T");
}

TEST_F(EquationAppTest, FiveUnknownsShowFourByFourCellsThatScrollByOneAndJumpOnWrap)
{
    std::vector<std::string> values;
    // Numbering the 5 x 6 cells row by row lets the shown value tell the position: row r, column c
    // holds (r - 1) * 6 + c. So 25 is row 5, column 1, and 30 is the constant of row 5.
    for (int i = 1; i <= 30; ++i)
        values.push_back(std::to_string(i));
    StoreSystem(5, values);
    const struct {
        const char* keys;
        const char* value; // of the current cell, on line 7
    } cases[] = {
        {"RIGHT RIGHT RIGHT RIGHT", "5"},      // the window scrolled right by one
        {"UP", "25"},                          // to the last row, the window at its end
        {"DOWN DOWN DOWN DOWN DOWN", "1"},     // down from the last row to the first
        {"LEFT", "30"},                        // to the constant of the last row
    };
    for (const auto& c : cases) {
        Simultaneous(5, c.keys);
        const std::string line = ReadTextLine(7);
        EXPECT_EQ(line.substr(line.find_first_not_of(' ')), c.value) << c.keys;
    }
    Simultaneous(5, "RIGHT RIGHT RIGHT RIGHT");
    // The values above tell where the cursor is; the picture also checks which cells the window
    // shows.
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/apps/golden", "equation_five_unknowns_scrolled"));
}

TEST_F(EquationAppTest, TheThreeUnknownEditorShowsItsFormHeadersAndBrackets)
{
    StoreSystem(3, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
    Simultaneous(3, "RIGHT");
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/apps/golden", "equation_three_unknowns"));
}

TEST_F(EquationAppTest, DeleteAsksFirstAndClearDoesNot)
{
    StoreSystem(2, {"1", "2", "3", "4", "5", "6"});
    // F2 puts the question; F6 declines it and F1 confirms. After a deletion the screen that asks
    // for the number of unknowns is back, without data.
    Simultaneous(2, "F2 F6");
    EXPECT_EQ(Elements(kMatSimCoef), (V{1, 2, 3, 4, 5, 6}));
    Simultaneous(2, "F2 F1");
    EXPECT_EQ(Size(kMatSimCoef), "none");
    EXPECT_EQ(ReadTextLine(2), "No Data In Memory");

    StoreSystem(2, {"1", "2", "3", "4", "5", "6"});
    MakeMatrix(kMatSimResult, 2, 1);
    // F3 acts without a question: it keeps the 2 x 3 shape, sets each cell to 0 and drops the
    // solution, which no longer matches.
    Simultaneous(2, "RIGHT F3");
    EXPECT_EQ(Elements(kMatSimCoef), V(6, 0));
    EXPECT_EQ(Size(kMatSimResult), "none");
    EXPECT_EQ(ReadTextLine(7), "                    0");
}

TEST_F(EquationAppTest, TheDisplayFormKeysReformatTheCurrentValue)
{
    StoreSystem(2, {"0.5", "0", "0", "0", "0", "0"});
    Simultaneous(2, "");
    EXPECT_EQ(ReadTextLine(7), "                  0.5");
    // Control code 30026 turns the shown 0.5 into the fraction 1/2; {BB} is the fraction sign in
    // the text read back.
    Run(0, 0, KeyScript().Press("F1").Control(30026));
    EXPECT_EQ(ReadTextLine(7), "                  1{BB}2");
}

TEST_F(EquationAppTest, OnePressOfAnExponentShiftKeyShiftsOnce)
{
    // One shift key moves the exponent by three places, as in the list editor.
    const struct {
        std::uint16_t key;
        const char* shown;
    } cases[] = {{31051, "123.456789{0F}+03"}, {31052, "0.123456789{0F}+06"}};
    for (const auto& t : cases) {
        StoreSystem(2, {"123456.789", "0", "0", "0", "0", "0"});
        Run(0, 0, KeyScript().Press("F1").Control(t.key));
        const std::string line = ReadTextLine(7);
        EXPECT_EQ(line.substr(line.find_first_not_of(' ')), t.shown) << t.key;
    }
}

// ---- polynomial

TEST_F(EquationAppTest, ADoubleRootIsOneRowWithItsMultiplicityMark)
{
    MakeMatrix(kMatPolyCoef, 1, 3, {"1", "-2", "1"});
    Polynomial(2, "F1");
    // X^2 - 2X + 1 = (X - 1)^2, so the root 1 is stored once and its count of two appears as the
    // mark beside the row.
    EXPECT_EQ(Size(kMatPolyResult), "1x1");
    EXPECT_EQ(ReadTextLine(7), "                    1");
    EXPECT_EQ(ReadMiniLine(3, 13, 16), "*2");

    // X^2 - 3X + 2 has the two different roots 1 and 2, so there are two rows and neither carries
    // a mark.
    MakeMatrix(kMatPolyCoef, 1, 3, {"1", "-3", "2"});
    Polynomial(2, "F1");
    EXPECT_EQ(Size(kMatPolyResult), "2x1");
    EXPECT_EQ(ReadMiniLine(3, 13, 16), "");
    EXPECT_EQ(ReadMiniLine(4, 13, 16), "");
}

TEST_F(EquationAppTest, XSquaredPlusOneHasComplexRootsInComplexModeAndNoRealRootsInRealMode)
{
    MakeMatrix(kMatPolyCoef, 1, 3, {"1", "0", "1"});
    SetupSet(kSetupComplexMode, 1);
    Polynomial(2, "F1");
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(ReadTextLine(7), "                    {7F50}");
    // The header "X" stands over the wide column.
    const std::string blank = ".....\n.....\n.....\n.....\n.....";
    // The X has moved from pixel column 27, where it would stand over a narrow column, to 46.
    EXPECT_NE(Pixels(46, 9, 5, 5), blank);
    EXPECT_EQ(Pixels(27, 9, 5, 5), blank);

    // Switching the mode between the runs is enough: entering the polynomial screen drops the
    // complex roots, so F1 computes again, now under real mode.
    SetupSet(kSetupComplexMode, 0);
    Polynomial(2, "F1 EXIT");
    EXPECT_EQ(ErrorBoxLastError(), kNoRealRoots);
    EXPECT_EQ(ReadMenuBar()[3], "Edit");
}

TEST_F(EquationAppTest, ACubicWithANonRealPairShowsItsOneRealRootInRealMode)
{
    // X^3 - X^2 + X - 1 = (X - 1)(X^2 + 1)
    MakeMatrix(kMatPolyCoef, 1, 4, {"1", "-1", "1", "-1"});
    SetupSet(kSetupComplexMode, 0);
    Polynomial(3, "F1");
    EXPECT_EQ(ErrorBoxCount(), 0);
    // The pair i and -i is left out without an error, because one real root remains. The
    // no-real-roots error is for equations such as X^2 + 1.
    EXPECT_EQ(Size(kMatPolyResult), "1x1");
    EXPECT_EQ(ReadTextLine(7), "                    1");
    EXPECT_EQ(ReadMiniLine(4, 1, 32), ""); // no second row
}

TEST_F(EquationAppTest, AZeroLeadingCoefficientGivesMaError)
{
    // With a leading 0 this is no longer a quadratic. It must be refused, not solved as X + 1 = 0,
    // and no roots may be stored.
    MakeMatrix(kMatPolyCoef, 1, 3, {"0", "1", "1"});
    Polynomial(2, "F1 EXIT");
    EXPECT_EQ(ErrorBoxLastError(), kMathError);
    EXPECT_EQ(Size(kMatPolyResult), "none");
}

TEST_F(EquationAppTest, EnteringThePolynomialScreenDropsTheRoots)
{
    MakeMatrix(kMatPolyCoef, 1, 3, {"1", "-3", "2"});
    // 7 and 8 are not roots of this equation, whose roots are 1 and 2. Entry drops the roots and
    // their multiplicities together but keeps the coefficients, so degree 2 is still offered.
    MakeMatrix(kMatPolyResult, 2, 1, {"7", "8"});
    MakeMatrix(kMatPolyMult, 2, 1, {"1", "1"});
    Run(0, 1, KeyScript());
    EXPECT_EQ(Size(kMatPolyResult), "none");
    EXPECT_EQ(Size(kMatPolyMult), "none");
    EXPECT_EQ(ReadTextLine(4), "            Degree:2");
}

TEST_F(EquationAppTest, AChangedSetUpDropsTheRootsAndAnUnchangedOneKeepsThem)
{
    MakeMatrix(kMatPolyCoef, 1, 3, {"1", "-3", "2"});
    // The two F1 choose degree 2 and solve; EXIT returns to the editor, from which the set-up
    // screen is opened and left with nothing changed.
    Run(0, 1, KeyScript().Keys("F1 F1 EXIT").Control(30037).Keys("EXIT"));
    EXPECT_EQ(Size(kMatPolyResult), "2x1");
    // Complex Mode (the fourth item) to a+bi.
    Run(0, 1, KeyScript().Keys("F1 F1 EXIT").Control(30037).Keys("DOWN DOWN DOWN F2 EXIT"));
    EXPECT_EQ(SetupGet(kSetupComplexMode), 1);
    // The roots were computed under the old mode, and the shape of their matrix depends on it too:
    // 2x1 in real mode, 2x2 in complex mode. So they can't be kept after the change.
    EXPECT_EQ(Size(kMatPolyResult), "none");
    EXPECT_EQ(Size(kMatPolyMult), "none");
}

TEST_F(EquationAppTest, TheDiagnosticKeyWritesTheFirstRootAsItsModeKeepsIt)
{
    MakeMatrix(kMatPolyCoef, 1, 3, {"1", "-3", "2"});
    Polynomial(2, "F1");
    ASSERT_EQ(Size(kMatPolyResult), "2x1");
    // After DIAG and EXIT, the typed 9 goes into the first root, while the matrix keeps its two
    // rows.
    Run(0, 1, KeyScript().Keys("F1 F1 DIAG EXIT 9 EXE"));
    EXPECT_EQ(At(kMatPolyResult, 1, 1), 9);
    EXPECT_EQ(Size(kMatPolyResult), "2x1");

    SetupSet(kSetupComplexMode, 1);
    Run(0, 1, KeyScript().Keys("F1 F1 DIAG EXIT 9 EXE"));
    // In complex mode each root has two columns, the real part and the imaginary part. Writing the
    // real 9 must fill both, hence the 0 expected in column 2.
    ASSERT_EQ(Size(kMatPolyResult), "2x2");
    EXPECT_EQ(At(kMatPolyResult, 1, 1), 9);
    EXPECT_EQ(At(kMatPolyResult, 1, 2), 0);
}

TEST_F(EquationAppTest, TheMultiplicityMarkStandsRightOfTheWideColumnWhenTheRootsAreComplex)
{
    // Roots as a stored solution brings them: 1 twice, then i.
    MakeMatrix(kMatPolyCoef, 1, 4, {"1", "-2", "1", "0"});
    // One row per root, real part then imaginary part: 1 + 0i and 0 + 1i.
    MakeMatrix(kMatPolyResult, 2, 2, {"1", "0", "0", "1"});
    MakeMatrix(kMatPolyMult, 2, 1, {"2", "1"});
    MenuSystemReset();
    // The solution screen is called directly, because going in through EquationMain would drop the
    // roots just stored. That also bypasses Run, so the menus are reset by hand above.
    rig.RunScreen([] { return PolynomialSolutionScreen(3); }, KeyScript());
    // The wide column pushes the mark from positions 13 to 16, where real roots have it, to 21 to
    // 24.
    EXPECT_EQ(ReadMiniLine(3, 21, 24), "*2");
    EXPECT_EQ(ReadMiniLine(4, 21, 24), "");
}

TEST_F(EquationAppTest, TheComplexRootsScreenShowsTheWideColumn)
{
    // X^3 - X^2 + X - 1 = (X - 1)(X^2 + 1)
    MakeMatrix(kMatPolyCoef, 1, 4, {"1", "-1", "1", "-1"});
    SetupSet(kSetupComplexMode, 1);
    Polynomial(3, "F1");
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/apps/golden", "equation_complex_roots"));
}

// ---- coefficient items of other shapes

TEST_F(EquationAppTest, CoefficientsOfAnotherShapeCountAsNoData)
{
    // A system of n unknowns is stored as n x (n + 1), so a 3 x 3 matrix can't be one and the
    // screen treats it as absent.
    MakeMatrix(kMatSimCoef, 3, 3);
    Run(0, 0, KeyScript());
    EXPECT_EQ(ReadTextLine(2), "No Data In Memory");
    Run(0, 0, KeyScript().Keys("EXE"));
    EXPECT_EQ(ReadTextLine(1), "Simultaneous");
    // Choosing three unknowns replaces the unusable matrix with a new one of the right shape.
    Simultaneous(3, "");
    EXPECT_EQ(Size(kMatSimCoef), "3x4");

    // Five coefficients would mean degree 4, while the screen offers only 2 and 3.
    MakeMatrix(kMatPolyCoef, 1, 5);
    Run(0, 1, KeyScript());
    EXPECT_EQ(ReadTextLine(2), "No Data In Memory");
}

TEST_F(EquationAppTest, ASolutionOfAnotherShapeIsSolvedAgain)
{
    StoreSystem(2, {"2", "3", "8", "1", "-1", "-1"});
    // Two unknowns need a 2x1 solution. This one is 10x1, so F1 must solve instead of displaying
    // it as an existing result.
    MakeMatrix(kMatSimResult, 10, 1);
    Simultaneous(2, "F1");
    EXPECT_EQ(Elements(kMatSimResult), (V{1, 2}));

    MakeMatrix(kMatPolyCoef, 1, 3, {"1", "-3", "2"});
    Run(0, 1, KeyScript().Keys("F1"));
    MakeMatrix(kMatPolyResult, 5, 3);
    MakeMatrix(kMatPolyMult, 2, 1);
    // F1 only chooses the degree here and nothing is solved, so no new roots take the place of the
    // dropped ones.
    Run(0, 1, KeyScript().Keys("F1").Pause(1));
    // Entering drops them anyway; from the editor a stale pair is solved again.
    EXPECT_EQ(Size(kMatPolyResult), "none");
}

} // namespace

} // namespace equation_app_test
