// A result line is shown with the settings saved in its format block, not
// with those in force, and the settings in force come back afterwards.
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/documents/ResultLine.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/NumberDisplay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace result_line_test {

namespace {

// Each test writes a ResultFormatBlock into the global LineDocState.formatBlock, formats a value
// with FormatResultLine and looks at the text. What the text should be comes either from a literal
// or from FormatValue or FormatValueExpShift, run after the same settings were put in force by
// hand. Tests keep the block's settings different from those in force where they want to see which
// of the two was used. They then read the setup area again, because FormatResultLine has to leave
// it as it found it. The setup area and the block are shared by the whole program, so the fixture
// resets both around each test.
constexpr int kSetupAngle = 19;

class ResultLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupInitAll();
        std::memset(LineDocState.formatBlock, 0, sizeof LineDocState.formatBlock);
    }
    void TearDown() override
    {
        SetupInitAll();
        std::memset(LineDocState.formatBlock, 0, sizeof LineDocState.formatBlock);
    }

    // Saves a block made under display, fraction, complex and angle settings.
    static void SaveBlock(int kind, int display, int frac, int complexMode, int angle)
    {
        // Value-initialised, so the fields not set below are zero and not stack leftovers.
        ResultFormatBlock block{};
        block.displayKind = static_cast<std::uint16_t>(kind);
        block.display = static_cast<std::uint8_t>(display);
        // The three settings share one byte: frac from bit 0, complex mode from bit 2, angle from
        // bit 5. Frac 0, complex 1 and angle 1 give 0 | 4 | 32 = 36. Nothing is masked, so a frac
        // above 3 would run into the complex bits.
        block.modes = static_cast<std::uint8_t>(frac | complexMode << 2 | angle << 5);
        std::memcpy(LineDocState.formatBlock, &block, sizeof block);
    }

    static std::string Line(const complex_bcd& value)
    {
        char line[kResultLineBytes] = {};
        FormatResultLine(&value, line);
        return line;
    }

    static complex_bcd Real(const char* text)
    {
        complex_bcd value{};
        TextToValue(text, &value.re);
        return value;
    }

    static complex_bcd Complex(const char* re, const char* im)
    {
        complex_bcd value{};
        TextToValue(re, &value.re);
        TextToValue(im, &value.im);
        // Set after the parse, because TextToValue writes into the same cell.
        value.re.b[0] |= kValueComplexFlag;
        return value;
    }

    // The text FormatValue gives under the block's settings set by hand.
    static std::string Reference(const complex_bcd& value, int options, int display, int frac,
                                 int complexMode, int angle)
    {
        // Saved and put back so that Line and Reference can be called in either order, as within
        // one EXPECT_EQ, whose operands have no fixed order of evaluation.
        const int saved[4] = {SetupGet(SETUP_DISPLAY), SetupGet(SETUP_FRAC_RESULT),
                              SetupGet(SETUP_COMPLEX_MODE), SetupGet(kSetupAngle)};
        SetupSet(SETUP_DISPLAY, display);
        SetupSet(SETUP_FRAC_RESULT, frac);
        SetupSet(SETUP_COMPLEX_MODE, complexMode);
        SetupSet(kSetupAngle, angle);
        SetupSet(SETUP_DISPLAY_FORM, 0);
        // An exponent shift left by an earlier call would move the reference text, so both parts
        // start from zero.
        SetDisplayExpRe(0);
        SetDisplayExpIm(0);
        char text[kResultLineBytes] = {};
        FormatValue(&value, text, options);
        SetupSet(SETUP_DISPLAY, saved[0]);
        SetupSet(SETUP_FRAC_RESULT, saved[1]);
        SetupSet(SETUP_COMPLEX_MODE, saved[2]);
        SetupSet(kSetupAngle, saved[3]);
        // FormatValue leaves out the carriage return that ends a result line, so it is added here
        // for the comparison.
        return std::string(text) + "\r";
    }
};

TEST_F(ResultLineTest, AFixThreeResultStaysFixThreeUnderNormOne)
{
    SetupSet(SETUP_DISPLAY, DISPLAY_NORM1);
    SaveBlock(0, DISPLAY_FIX | 3, 0, 0, 1);
    EXPECT_EQ(Line(Real("12.5")), "12.500\r");
    EXPECT_EQ(SetupGet(SETUP_DISPLAY), DISPLAY_NORM1);
    // Same value and same settings in force, only the block differs: the change from 12.500 to
    // 12.5 can come from nowhere else.
    SaveBlock(0, DISPLAY_NORM1, 0, 0, 1);
    EXPECT_EQ(Line(Real("12.5")), "12.5\r");
}

TEST_F(ResultLineTest, AComplexResultKeepsItsFormAfterRealIsChosen)
{
    const complex_bcd value = Complex("1", "2");
    const std::string made = Reference(value, FORMAT_NORMAL, DISPLAY_NORM1, 0, 1, 1);
    // Complex mode 0 is now in force while the block below says 1, so a formatter that read the
    // setup area would give another text than the reference.
    SetupSet(SETUP_COMPLEX_MODE, 0);
    SaveBlock(0, DISPLAY_NORM1, 0, 1, 1);
    const std::string line = Line(value);
    EXPECT_EQ(line, made);
    // Checked apart from the reference: if both texts lost the imaginary part, they would still be
    // equal.
    EXPECT_NE(line.find("\x7F\x50"), std::string::npos) << "the imaginary unit is shown";
    EXPECT_EQ(SetupGet(SETUP_COMPLEX_MODE), 0);
    EXPECT_EQ(SetupGet(kSetupAngle), 1);
}

TEST_F(ResultLineTest, DisplayKindsChooseTheirForms)
{
    // Kind 8 turns the saved fraction setting round: saved 0 is compared with a reference made
    // under 1, and saved 1 with one made under 0. Kind 0 takes the saved setting as it is, and
    // kind 5 asks for the sexagesimal form.
    const struct {
        const char* value;
        int kind;
        int frac;
        int options;   // FormatValue options of the reference
        int refFrac;   // "Frac Result" of the reference
    } cases[] = {
        {"1.5", 5, 0, FORMAT_SEXAGESIMAL, 0},
        {"7a2", 8, 0, FORMAT_NORMAL, 1},
        {"7a2", 8, 1, FORMAT_NORMAL, 0},
        {"7a2", 0, 1, FORMAT_NORMAL, 1},
    };
    const int fracBefore = SetupGet(SETUP_FRAC_RESULT);
    for (const auto& c : cases) {
        SaveBlock(c.kind, DISPLAY_NORM1, c.frac, 0, 1);
        const complex_bcd value = Real(c.value);
        EXPECT_EQ(Line(value), Reference(value, c.options, DISPLAY_NORM1, c.refFrac, 0, 1))
            << c.value << " kind " << c.kind << " frac " << c.frac;
        EXPECT_EQ(SetupGet(SETUP_FRAC_RESULT), fracBefore);
    }
    // The two fraction forms of 7/2 differ, so kind 8 shows the other one.
    SaveBlock(0, DISPLAY_NORM1, 0, 0, 1);
    const std::string first = Line(Real("7a2"));
    SaveBlock(8, DISPLAY_NORM1, 0, 0, 1);
    EXPECT_NE(Line(Real("7a2")), first);
}

TEST_F(ResultLineTest, ShiftedKindsStartFromTheSavedShift)
{
    SetupSet(SETUP_DISPLAY, DISPLAY_NORM1);
    const complex_bcd value = Real("12345");
    for (const int kind : {9, 10}) {
        SaveBlock(kind, DISPLAY_NORM1 | DISPLAY_ENG, 0, 0, 1);
        const std::string line = Line(value);
        // Line has put Norm 1 back by now, so the block's display setting must be put in force by
        // hand for the reference.
        SetupSet(SETUP_DISPLAY, DISPLAY_NORM1 | DISPLAY_ENG);
        SetupSet(SETUP_DISPLAY_FORM, 0);
        SetDisplayExpRe(0);
        SetDisplayExpIm(0);
        char text[kResultLineBytes] = {};
        FormatValueExpShift(&value, text, kind == 10 ? 1 : 0);
        // Back to the setting without DISPLAY_ENG, so that the next kind is again formatted from
        // its block and not from the setting in force.
        SetupSet(SETUP_DISPLAY, DISPLAY_NORM1);
        EXPECT_EQ(line, std::string(text) + "\r") << "kind " << kind;
    }
    SaveBlock(9, DISPLAY_NORM1 | DISPLAY_ENG, 0, 0, 1);
    const std::string down = Line(value);
    SaveBlock(10, DISPLAY_NORM1 | DISPLAY_ENG, 0, 0, 1);
    EXPECT_NE(Line(value), down);
    EXPECT_EQ(SetupGet(SETUP_DISPLAY), DISPLAY_NORM1);
}

// A block read from a file may hold any bytes: the line still fits its
// buffer and the settings in force come back.
TEST_F(ResultLineTest, AnyBlockGivesATextWithinTheLine)
{
    SetupSet(SETUP_DISPLAY, DISPLAY_NORM1);
    const complex_bcd values[] = {Real("12345"), Real("1a3"), Complex("1", "-2"), Real("-0.000123"),
                                  Real("9.87654321E99"), Complex("3E-99", "7a9")};
    // A fixed seed makes the same 600 blocks on every run, so a failing round can be repeated.
    std::uint32_t seed = 96;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The byte comes from bits 16 to 23, since the low bits of such a generator repeat after
        // short cycles.
        return static_cast<std::uint8_t>(seed >> 16);
    };
    for (int round = 0; round < 600; ++round) {
        std::uint8_t bytes[sizeof(ResultFormatBlock)];
        for (std::uint8_t& b : bytes)
            b = next();
        // Even rounds put a little-endian number from 0 to 12 in bytes 6 and 7 (round 24 gives 12,
        // round 26 gives 0 again). Two random bytes would land that low only about once in 5000
        // tries. Odd rounds keep the random bytes.
        if (round % 2 == 0)
            bytes[6] = static_cast<std::uint8_t>(round / 2 % 13), bytes[7] = 0;
        std::memcpy(LineDocState.formatBlock, bytes, sizeof bytes);
        // The 16 extra bytes catch a short overrun inside this array, where it can be measured.
        // The 0x55 fill holds no zero, so a terminator found later was written by
        // FormatResultLine.
        char line[kResultLineBytes + 16];
        std::memset(line, 0x55, sizeof line);
        FormatResultLine(&values[round % 6], line);
        const std::size_t n = strnlen(line, sizeof line);
        // Strictly less, so that the terminator too lies within kResultLineBytes.
        EXPECT_LT(n, static_cast<std::size_t>(kResultLineBytes)) << "round " << round;
        EXPECT_EQ(SetupGet(SETUP_DISPLAY), DISPLAY_NORM1) << "round " << round;
        EXPECT_EQ(SetupGet(SETUP_COMPLEX_MODE), 0) << "round " << round;
    }
}

} // namespace

} // namespace result_line_test
