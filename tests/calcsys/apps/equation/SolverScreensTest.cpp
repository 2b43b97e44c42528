// The equation solver through the rig: its rows, values, bounds, result
// screen, recall of a graph function and the equation item from an image.
#include "calcsys/apps/equation/EquationApp.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GraphFuncList.h"
#include "tests/calcsys/numbers/ListArrays.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace solver_screens_test {

namespace {

constexpr int kSyntaxError = 2;
constexpr int kMathError = 3;
constexpr int kNoVariableError = 20;
constexpr int kCantSolve = 27;
// Equation texts are token strings: operators have byte codes of their own, while capital letters,
// digits, '=' and parentheses stand as their characters. A zero byte ends the text.
constexpr unsigned char kPlus = 0x89;
constexpr unsigned char kTimes = 0xA9;

using Bytes = std::vector<unsigned char>;

// The item holds exactly the given bytes, so a caller supplies the terminating 0 or leaves it out
// on purpose. A failed ASSERT_EQ leaves only this helper, not the calling test.
void StoreEquation(const Bytes& bytes)
{
    McsDeleteByKind(MCS_KIND_FMEM, "EQU_SOLV");
    ASSERT_EQ(McsCreateByKind(MCS_KIND_FMEM, "EQU_SOLV", static_cast<std::uint32_t>(bytes.size()), bytes.data()),
              MCS_OK);
}

// Returns the bytes up to and including the first 0, so the expected values end in 0 too. An item
// without a 0 comes back whole, and a missing item gives an empty vector.
Bytes StoredEquation()
{
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    if (McsPointerByKind(MCS_KIND_FMEM, "EQU_SOLV", &size, &data) != MCS_OK)
        return {};
    // The item may be padded after its terminator.
    const std::uint8_t* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    return Bytes(static_cast<const std::uint8_t*>(data), end == nullptr ? data + size : end + 1);
}

void SetLetter(unsigned letter, const std::string& value)
{
    const complex_bcd v = Value(value);
    AlphaSet(letter, &v);
}

// Builds a highlighted line as ReadTextLine reports it: 21 columns between the UTF-8 marks « and
// ». Eq:X+Y=3 has 8 characters and gets 13 blanks. The text must not exceed 21 bytes, because the
// subtraction is unsigned.
std::string Reversed(const std::string& text)
{
    return "\xC2\xAB" + text + std::string(21 - text.size(), ' ') + "\xC2\xBB";
}

std::string Trimmed(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? "" : line.substr(first);
}

class SolverScreensTest : public ::testing::Test {
protected:
    void SetUp() override { ErrorBoxResetRecord(); }

    // Each call enters EquationMain anew, so a script has to repeat the keys that lead to its
    // screen. What earlier calls left in memory, such as the stored equation, is still there.
    ShellRig::Run Run(const KeyScript& keys)
    {
        MenuSystemReset();
        return rig.RunScreen([] { return EquationMain(0, 2); }, keys);
    }

    ShellRig rig;
};

// A letter gets one row at its first appearance, and l and u follow for the two bounds: Y×X+Y
// gives Y, X, l, u. The equals sign may be missing, but two of them are a syntax error, and a text
// without letters has its own error.
TEST(ParseSolverEquation, LettersOnceInOrderThenTheBoundsOrTheError)
{
    const struct {
        Bytes text;
        int result;
        std::string rows;
    } cases[] = {
        {{'X', kPlus, 'Y', '=', '3', 0}, 0, "XYlu"},
        {{'Y', kTimes, 'X', kPlus, 'Y', 0}, 0, "YXlu"},
        {{0xCD, kPlus, 0xCE, '=', 'A', 0}, 0, "\xCD\xCE" "Alu"},
        {{'X', '=', 'Y', '=', '1', 0}, kSyntaxError, ""},
        {{'1', '2', '=', '3', 0}, kNoVariableError, ""},
        {{'X', kPlus, 0x7F, 0x51, 0}, kSyntaxError, ""}, // a two-byte token
        {{'x', '=', '1', 0}, kSyntaxError, ""},           // outside the solver's set
        {{0}, kNoVariableError, ""},
    };
    for (const auto& c : cases) {
        unsigned char rows[kSolverRowLimit] = {};
        int count = 0;
        EXPECT_EQ(ParseSolverEquation(c.text.data(), rows, &count), c.result) << c.rows;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(rows), static_cast<std::size_t>(count)), c.rows);
    }
}

TEST_F(SolverScreensTest, XPlusYIsThreeGivesTwoRowsOfLettersAndTheBounds)
{
    StoreEquation({'X', kPlus, 'Y', '=', '3', 0});
    // With Y at 1 the root is 3 - 1 = 2, and both sides then evaluate to 3.
    SetLetter('Y', "1");
    Run(KeyScript());
    EXPECT_EQ(ReadTextLine(1), Reversed("Eq:X+Y=3"));
    EXPECT_EQ(ReadTextLine(2).substr(0, 7), "     X=");
    EXPECT_EQ(Trimmed(ReadTextLine(3).substr(7)), "1");
    EXPECT_EQ(ReadTextLine(4).substr(0, 7), " Lower=");
    EXPECT_EQ(ReadTextLine(5).substr(0, 7), " Upper=");
    EXPECT_EQ(ReadTextLine(6), "");

    Run(KeyScript().Keys("DOWN EXE"));
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(ReadTextLine(2), "X=2");
    EXPECT_EQ(ReadTextLine(3), "Lft=3");
    EXPECT_EQ(ReadTextLine(4), "Rgt=3");
    complex_bcd x = {};
    AlphaGet('X', &x);
    EXPECT_EQ(ValueToLong(&x.re), 2);
}

TEST_F(SolverScreensTest, ThetaAndRAreNamedByTheirDisplayTextsOnTheRowsAndTheResult)
{
    StoreEquation({0xCE, kPlus, 0xCD, '=', '3', 0});
    SetLetter(0xCD, "1");
    Run(KeyScript());
    EXPECT_EQ(ReadTextLine(2).substr(0, 12), "     {E647}="); // theta, a two-byte character
    EXPECT_EQ(ReadTextLine(3).substr(0, 10), "     {CD}="); // r, its own character

    Run(KeyScript().Keys("DOWN EXE"));
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(ReadTextLine(2), "{E647}=2");
}

TEST_F(SolverScreensTest, ATypedEquationIsStoredAndResetsTheBounds)
{
    // A lower bound of 5 is planted first, so that its replacement by the new equation's default
    // can be seen.
    const oneside_bcd five = Num("5");
    EqSolveLimitSet(0, &five);
    Run(KeyScript().Char('X').Char('=').Keys("3 EXE"));
    EXPECT_EQ(StoredEquation(), (Bytes{'X', '=', '3', 0}));
    oneside_bcd lower = {};
    oneside_bcd upper = {};
    EqSolveLimitGet(&lower, &upper);
    EXPECT_EQ(RealIsEqual(&lower, &five), 0);
    const oneside_bcd low = Num("-9E99");
    EXPECT_EQ(std::memcmp(&lower, &low, 12), 0);
    // Storing the equation moves the highlight to the first letter row. The mark « takes two
    // bytes, which makes the prefix 9 bytes instead of 7.
    EXPECT_EQ(ReadTextLine(2).substr(0, 9), "«     X=");
}

TEST_F(SolverScreensTest, AnEquationWithoutLettersIsRefusedAndLeavesNoBoundsBehind)
{
    Run(KeyScript().Keys("1").Char('=').Keys("2 EXE EXIT EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kNoVariableError);
    std::uint32_t size = 0;
    // The bounds live in an item of their own, and a refused equation must create neither that
    // item nor EQU_SOLV.
    EXPECT_NE(McsSelectByName("@EQUA", "EQSLVLMT", &size), MCS_OK);
    EXPECT_TRUE(StoredEquation().empty());
}

TEST_F(SolverScreensTest, UpperNotAboveLowerGivesMaError)
{
    StoreEquation({'X', '=', '3', 0});
    const oneside_bcd five = Num("5");
    const oneside_bcd one = Num("1");
    // Index 0 is the lower bound and 1 the upper. X=3 has an obvious root, so the error has to
    // come from the bounds 5 and 1 being in the wrong order.
    EqSolveLimitSet(0, &five);
    EqSolveLimitSet(1, &one);
    Run(KeyScript().Keys("DOWN EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kMathError);
    EXPECT_EQ(ReadTextLine(2).substr(0, 9), "«     X=");
}

TEST_F(SolverScreensTest, TheLetterRowsShowRealValuesAndAnErrorValueBecomesZero)
{
    StoreEquation({'X', kPlus, 'Y', '=', '3', 0});
    SetLetter('X', "2,5");
    // Makes Y an error value directly in its cell: 0xF0 in the first byte marks it and the second
    // byte holds the code.
    AlphaMemory[AlphaIndex('Y')].re.b[0] = 0xF0;
    AlphaMemory[AlphaIndex('Y')].re.b[1] = kMathError;
    // No key is pressed: showing the rows is enough to rewrite both letters.
    Run(KeyScript());
    complex_bcd x = {};
    AlphaGet('X', &x);
    EXPECT_EQ(ValueIsComplex(&x.re), 0);
    EXPECT_EQ(ValueToLong(&x.re), 2);
    complex_bcd y = {};
    AlphaGet('Y', &y);
    EXPECT_EQ(ValueErrorCode(&y.re), 0u);
    EXPECT_EQ(Trimmed(ReadTextLine(3).substr(7)), "0");
}

TEST_F(SolverScreensTest, MoreThanSixRowsScrollWithArrowsAtTheRightEdge)
{
    StoreEquation({'A', kPlus, 'B', kPlus, 'C', kPlus, 'D', kPlus, 'E', '=', 'F', 0});
    Run(KeyScript());
    EXPECT_EQ(ReadTextLine(7).substr(ReadTextLine(7).size() - 6), "{E693}");
    EXPECT_EQ(ReadTextLine(2).find("{E692}"), std::string::npos);
    Run(KeyScript().Keys("UP"));
    EXPECT_EQ(ReadTextLine(7).substr(0, 9), "« Upper=");
    EXPECT_NE(ReadTextLine(2).find("{E692}"), std::string::npos);
    Run(KeyScript().Keys("UP DOWN"));
    EXPECT_EQ(ReadTextLine(2).substr(0, 7), "     A=");
}

TEST_F(SolverScreensTest, AnEquationWithoutARootShowsTheSolversErrorAndTheRowsStay)
{
    // X x X + 1 = 0 has no real root.
    StoreEquation({'X', kTimes, 'X', kPlus, '1', '=', '0', 0});
    Run(KeyScript().Keys("DOWN EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), kCantSolve);
    EXPECT_EQ(ReadTextLine(2).substr(0, 9), "«     X=");
}

TEST_F(SolverScreensTest, AnEquationTheSearchGivesUpOnShowsTheResultWithTheRetryPrompt)
{
    // 1 / (X - 1) = 0 only comes nearer to 0 as X runs away.
    StoreEquation({'1', 0xB9, '(', 'X', 0x99, '1', ')', '=', '0', 0});
    Run(KeyScript().Keys("DOWN EXE"));
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(ReadTextLine(7), " Retry :[EXE]");
    EXPECT_EQ(ReadTextLine(3).substr(0, 4), "Lft=");

    // EXE searches again from the value found; F1 goes back to the rows.
    Run(KeyScript().Keys("DOWN EXE EXE"));
    EXPECT_EQ(ReadTextLine(7), " Retry :[EXE]");
    Run(KeyScript().Keys("DOWN EXE F1"));
    EXPECT_EQ(ReadTextLine(2).substr(0, 9), "«     X=");
}

TEST_F(SolverScreensTest, RecallTakesY1OrTheSecondHalfOfAParametricFunction)
{
    const TokByte y1[] = {'X', kPlus, '1', 0};
    ASSERT_EQ(GraphFuncSetText(1, y1), 0);
    GraphFuncSetType(1, GRAPH_TYPE_Y);
    // The first EXE takes the recalled text into the equation line, and only the second stores it.
    Run(KeyScript().Keys("F1 EXE EXE"));
    EXPECT_EQ(StoredEquation(), (Bytes{'X', kPlus, '1', 0}));

    // 0xF6 separates the two halves of a parametric text. DOWN before EXE picks the second, B+2;
    // without it the first half, A, is taken.
    const TokByte both[] = {'A', 0xF6, 'B', kPlus, '2', 0};
    ASSERT_EQ(GraphFuncSetText(1, both), 0);
    GraphFuncSetType(1, GRAPH_TYPE_PARAM);
    Run(KeyScript().Keys("F1 DOWN EXE EXE"));
    EXPECT_EQ(StoredEquation(), (Bytes{'B', kPlus, '2', 0}));
    Run(KeyScript().Keys("F1 EXE EXE"));
    EXPECT_EQ(StoredEquation(), (Bytes{'A', 0}));
}

TEST_F(SolverScreensTest, ARecalledFunctionLeftWithExitLeavesTheStoredEquationShownAndSolved)
{
    StoreEquation({'X', kPlus, 'Y', '=', '3', 0});
    SetLetter('Y', "1");
    // The recalled text uses A, which the stored equation lacks, so rows wrongly built from it
    // would offer A instead of X.
    const TokByte y1[] = {'A', kPlus, '1', 0};
    ASSERT_EQ(GraphFuncSetText(1, y1), 0);
    GraphFuncSetType(1, GRAPH_TYPE_Y);
    Run(KeyScript().Keys("F1 EXE EXIT"));
    EXPECT_EQ(ReadTextLine(1), Reversed("Eq:X+Y=3"));
    EXPECT_EQ(StoredEquation(), (Bytes{'X', kPlus, 'Y', '=', '3', 0}));

    // The rows still belong to the shown equation: X is solved in X+Y=3.
    Run(KeyScript().Keys("F1 EXE EXIT DOWN EXE"));
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(ReadTextLine(2), "X=2");
}

TEST_F(SolverScreensTest, ARecalledFunctionLongerThanTheBufferStopsBeforeAHalfToken)
{
    // 254 one-byte tokens, then the two-byte i that would straddle the
    // buffer's last byte, then more.
    std::vector<TokByte> text = {'X'};
    // One X and 126 pairs make 253 bytes; the digit after the loop brings it to 254.
    for (int k = 0; k < 126; ++k) {
        text.push_back(kPlus);
        text.push_back('1');
    }
    text.push_back('1');
    ASSERT_EQ(text.size(), 254u);
    for (TokByte b : {TokByte(0x7F), TokByte(0x50), TokByte(kPlus), TokByte('2'), TokByte(0)})
        text.push_back(b);
    ASSERT_EQ(GraphFuncSetText(1, text.data()), 0);
    GraphFuncSetType(1, GRAPH_TYPE_Y);
    Run(KeyScript().Keys("F1 EXE EXE"));
    EXPECT_EQ(ErrorBoxCount(), 0);
    // A 255th byte would fit before the terminator, but it would be 0x7F alone, so the token and
    // all that follows are dropped.
    Bytes expected(text.begin(), text.begin() + 254);
    expected.push_back(0);
    EXPECT_EQ(StoredEquation(), expected);
}

TEST_F(SolverScreensTest, DeleteAsksFirst)
{
    StoreEquation({'X', '=', '3', 0});
    Run(KeyScript().Keys("F2 F6"));
    EXPECT_FALSE(StoredEquation().empty());
    Run(KeyScript().Keys("F2 F1"));
    EXPECT_TRUE(StoredEquation().empty());
    EXPECT_EQ(ReadTextLine(1), Reversed("Eq:"));
}

TEST_F(SolverScreensTest, ALongEquationWithoutTerminatorLoadsAsItsFirst255Bytes)
{
    StoreEquation(Bytes(300, 'X'));
    // RIGHT and EXE make the screen store back the text it loaded, which is how the cut becomes
    // visible in the item.
    Run(KeyScript().Keys("RIGHT EXE"));
    Bytes expected(255, 'X');
    expected.push_back(0);
    EXPECT_EQ(StoredEquation(), expected);

    // Never half of a two-byte token: 254 letters and a token across byte 255.
    Bytes split(254, 'X');
    split.push_back(0x7F);
    split.push_back(0x51);
    StoreEquation(split);
    Run(KeyScript().Keys("RIGHT EXE EXIT"));
    // The parser test refuses 0x7F 0x51 with a syntax error, so the absence of an error here also
    // shows that the token is gone.
    EXPECT_EQ(ErrorBoxLastError(), 0);
    Bytes shorter(254, 'X');
    shorter.push_back(0);
    EXPECT_EQ(StoredEquation(), shorter);
}

} // namespace

} // namespace solver_screens_test
