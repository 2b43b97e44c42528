// The equation application through the rig: its entry and top screen, the
// simultaneous screens and the polynomial screens.
#include "calcsys/apps/equation/EquationApp.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/linalg/EquationFrontEnds.h"
#include "calcsys/shell/AppTables.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "tests/calcsys/eval/apps/MatrixTestSupport.h"
#include "tests/support/MainMemoryFill.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace equation_app_test {

namespace {

using namespace matrix_test_support;
using V = std::vector<long>;

constexpr int kMathError = 3;
constexpr int kMemoryError = 4;
constexpr int kSystemError = 23;
constexpr int kNoRealRoots = 35;
constexpr int kSetupComplexMode = 42;

class EquationAppTest : public ::testing::Test {
protected:
    void SetUp() override { ErrorBoxResetRecord(); }

    ShellRig::Run Run(int first, int subMode, const KeyScript& keys)
    {
        MenuSystemReset();
        return rig.RunScreen([first, subMode] { return EquationMain(first, static_cast<std::uint16_t>(subMode)); },
                             keys);
    }
    // The simultaneous editor of n unknowns opened from the strip entry.
    ShellRig::Run Simultaneous(int n, const std::string& keys)
    {
        return Run(0, 0, KeyScript().Press("F" + std::to_string(n - 1)).Keys(keys));
    }
    ShellRig::Run Polynomial(int degree, const std::string& keys)
    {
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
    Run(1, 0, KeyScript().Keys("F1 EXIT"));
    EXPECT_EQ(ReadTextLine(4), "Select Type");
}

TEST_F(EquationAppTest, TheSolverKeyShowsSystemErrorUntilTheSolverIsBuilt)
{
    Run(1, 0, KeyScript().Keys("F3 EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kSystemError);
    EXPECT_EQ(ReadTextLine(4), "Select Type");
}

TEST_F(EquationAppTest, AStripOpensItsSubModeAtOnceAndOnlyOnce)
{
    Run(0, 1, KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Polynomial");
    Run(0, 1, KeyScript().Keys("EXIT"));
    EXPECT_EQ(ReadTextLine(4), "Select Type");
    Run(0, 0, KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Simultaneous");
}

TEST_F(EquationAppTest, TheApplicationRowAndTheThreeStripKindsStartTheEntry)
{
    int row = -1;
    for (int k = 0; k < kApplicationCount; ++k) {
        if (std::string(ApplicationTable[k].folder) == "@EQUA")
            row = k;
    }
    ASSERT_GE(row, 0);
    EXPECT_EQ(ApplicationTable[row].entry, &EquationMain);
    const struct {
        int kind, subMode;
    } strips[] = {{8, 2}, {12, 0}, {13, 1}};
    for (const auto& s : strips) {
        EXPECT_EQ(StripKindTable[s.kind].entry, &EquationMain) << s.kind;
        EXPECT_EQ(StripKindTable[s.kind].subMode, s.subMode) << s.kind;
    }
}

// ---- simultaneous

TEST_F(EquationAppTest, TheTypedSystemIsSolvedToXOneAndYTwo)
{
    // 2X + 3Y = 8, X - Y = -1
    Simultaneous(2, "2 EXE 3 EXE 8 EXE 1 EXE NEG 1 EXE NEG 1 EXE F1");
    EXPECT_EQ(Elements(kMatSimCoef), (V{2, 3, 8, 1, -1, -1}));
    EXPECT_EQ(Elements(kMatSimResult), (V{1, 2}));
    EXPECT_EQ(ReadMiniLine(3, 1, 4), "X");
    EXPECT_EQ(ReadMiniLine(4, 1, 4), "Y");
    EXPECT_EQ(ReadTextLine(7), "                    1");
}

} // namespace

} // namespace equation_app_test
