// Ran#: the seed rules, the host count's mixing into the stored state, the
// setup bytes and the form of every value.
#include "MethodTestSupport.h"

#include "calcsys/eval/TokenHandlerTable.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/eval/methods/RandomNumbers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace random_numbers_test {

namespace {

std::uint32_t gCount = 0;
std::uint32_t CountingHost() { return gCount += 7919; }

class RandomNumbersTest : public MethodTest {
protected:
    void TearDown() override
    {
        SetHostTimerSource(nullptr);
        MethodTest::TearDown();
    }
    static complex_bcd Ran(const char* digits)
    {
        const EvalOutcome o = Evaluate(Tokens(std::string("\xC1") + digits));
        EXPECT_EQ(o.ok, 1);
        return o.value;
    }
    static bool Same(const complex_bcd& a, const complex_bcd& b) { return std::memcmp(a.re.b, b.re.b, 12) == 0; }
    static std::vector<std::uint8_t> StateBytes()
    {
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < 9; ++i) bytes.push_back(SetupGetByte(kSetupRandomState + i));
        return bytes;
    }
};

TEST_F(RandomNumbersTest, RanZeroGivesZeroAndForgetsTheSeedDigit)
{
    const TokenCell ran{0xC1, 0xC1};
    EXPECT_EQ(TokenHandlerRowOf(&ran)->kind, kCallRead);
    const complex_bcd a = Ran("1");
    EXPECT_EQ(SetupGetByte(kSetupRandomSeed), '1');
    const complex_bcd zero = Ran("0");
    EXPECT_EQ(AsDouble(zero), 0.0);
    EXPECT_EQ(SetupGetByte(kSetupRandomSeed), '0');
    const complex_bcd b = Ran("1");
    EXPECT_TRUE(Same(a, b)) << "Ran# 0 makes the next seeded call start afresh";
}

TEST_F(RandomNumbersTest, TheSameDigitContinuesAnotherRestarts)
{
    const complex_bcd a1 = Ran("1"), a2 = Ran("1");
    EXPECT_FALSE(Same(a1, a2));
    const complex_bcd f1 = Ran("5"), f2 = Ran("5");
    EXPECT_FALSE(Same(f1, f2));
    const complex_bcd again = Ran("1");
    EXPECT_TRUE(Same(again, a1));
}

TEST_F(RandomNumbersTest, TheDigitIsConsumedAndTheValueTakesPartInTheExpression)
{
    const complex_bcd a = Ran("2");
    SetupInitAll();
    const EvalOutcome o = Evaluate(Tokens("\xC1" "2*10"));
    ASSERT_EQ(o.ok, 1);
    EXPECT_NEAR(AsDouble(o.value), AsDouble(a) * 10, 1e-9);
}

TEST_F(RandomNumbersTest, ThePcHostCountGivesZeroAndClearsTheState)
{
    Ran("3"); // leaves a state behind
    ASSERT_NE(SetupGetByte(51), 0);
    const complex_bcd v = Ran("");
    EXPECT_EQ(AsDouble(v), 0.0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(SetupGetByte(kSetupRandomState + i), 0) << i;
    EXPECT_EQ(SetupGetByte(kSetupRandomSeed), '0');
}

TEST_F(RandomNumbersTest, AHostCountMixesIntoAStoredStateOrBuildsOne)
{
    gCount = 0;
    SetHostTimerSource(&CountingHost);
    const complex_bcd fresh = Ran(""); // no state: built from the count's digits
    SetupInitAll();
    Ran("4");                          // a stored state
    gCount = 0;
    const complex_bcd mixed = Ran("");
    EXPECT_FALSE(Same(fresh, mixed));
    EXPECT_EQ(SetupGetByte(kSetupRandomSeed), '0');
}

TEST_F(RandomNumbersTest, EveryValueHasTenDigitsAtMostAndLiesInTheUnitInterval)
{
    gCount = 0;
    SetHostTimerSource(&CountingHost);
    const char* calls[] = {"1", "", "9", "9", "", "6", "", "", "2", "0", ""};
    for (int round = 0; round < 20; ++round)
        for (const char* c : calls) {
            const complex_bcd v = Ran(c);
            ASSERT_EQ(ValueErrorCode(&v), 0u);
            EXPECT_EQ(v.re.b[6] & 0x0F, 0);
            EXPECT_EQ(v.re.b[7], 0);
            EXPECT_EQ(v.re.b[8], 0);
            EXPECT_GE(AsDouble(v), 0.0);
            EXPECT_LT(AsDouble(v), 1.0);
        }
}

// The seed mix is no base-n operation: in every mode, the 16-bit words of
// binary included (where the mixing constant does not fit a word), each seed
// gives the same value and the same stored state.
TEST_F(RandomNumbersTest, EverySeedStartsAlikeInEveryMode)
{
    for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
        SetupInitAll();
        const complex_bcd plain = Ran(digit);
        const std::vector<std::uint8_t> state = StateBytes();
        for (const int mode : {1, 7, 9, 15}) {
            SCOPED_TRACE(std::string("Ran# ") + digit + " in mode " + std::to_string(mode));
            SetupInitAll();
            SetupSetByte(SETUP_MODE, static_cast<std::uint8_t>(mode));
            const complex_bcd v = Ran(digit);
            EXPECT_EQ(ValueErrorCode(&v), 0u);
            EXPECT_TRUE(Same(v, plain));
            EXPECT_EQ(StateBytes(), state);
        }
    }
}

// A stored state that is no generator state (negative) makes the step fail:
// Ran# reports the error as its failure, and the stored state stays as it
// was instead of taking the error's bytes.
TEST_F(RandomNumbersTest, AFailedStepIsTheCommandsErrorAndKeepsTheState)
{
    Ran("3");
    const complex_bcd negative = Value("-0.5");
    for (int i = 0; i < 8; ++i) SetupSetByte(kSetupRandomState + i, negative.re.b[i]);
    const std::vector<std::uint8_t> state = StateBytes();
    const EvalOutcome o = Evaluate(Tokens("\xC1" "3"));
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(ValueErrorCode(&o.value), kErrArgument);
    EXPECT_EQ(StateBytes(), state);
}

TEST_F(RandomNumbersTest, GeneratorStepRules)
{
    complex_bcd state{}, r{};
    int seed = 0;
    EXPECT_EQ(RandomGenerate(&seed, &state, &r), 1);
    EXPECT_EQ(AsDouble(r), 0.0);
    seed = 1;
    state = Value("-0.5"); // a negative state gives a negative intermediate
    EXPECT_EQ(RandomGenerate(&seed, &state, &r), 0);
    EXPECT_EQ(ValueErrorCode(&r), kErrArgument);
}

} // namespace

}  // namespace random_numbers_test
