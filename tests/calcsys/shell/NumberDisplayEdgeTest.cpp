// The edge cases of the number display, the fixed-width fields and the other
// forms as readable tables: texts are written with [E] the exponent mark,
// [-] the negative sign, [i] the imaginary unit, [<] the angle mark, [/] the
// line break, [o] ['] ["] the degree, minute and second marks, [mu] micro and
// [xx] any other code in hexadecimal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/NumberFields.h"

namespace number_display_edge_test {

namespace {

// Readable notation to calculator bytes.
std::string Chars(const char* readable)
{
    // The marks are tried in this order and the first match wins; no name is the start of another,
    // so new marks can go anywhere as long as that stays true. A mark may stand for one byte or
    // two: "[E]" becomes 0F, while "[i]" becomes 7F 50.
    static const struct {
        const char* name;
        const char* bytes;
    } kNames[] = {{"[E]", "\x0F"}, {"[-]", "\x87"}, {"[i]", "\x7F\x50"}, {"[<]", "\x7F\x54"}, {"[/]", "\x0D"},
                  {"[o]", "\x9C"}, {"[']", "\xE5\x96"}, {"[\"]", "\xE5\x98"}, {"[mu]", "\xE6\x4B"}, {"[r]", "\xBB"}};
    std::string out;
    // The header has no step because input and output advance by different amounts: a named mark
    // moves p by the length of its name, a hexadecimal code by four and a plain character by one.
    for (const char* p = readable; *p != '\0';) {
        bool named = false;
        for (const auto& n : kNames) {
            const std::size_t len = std::strlen(n.name);
            if (std::strncmp(p, n.name, len) == 0) {
                out += n.bytes;
                p += len;
                named = true;
                break;
            }
        }
        if (named) continue;
        // This has to follow the search for named marks: "[mu]" has the same shape, two characters
        // between brackets, and std::stoi would throw on "mu". For "[1F]" the digits are read in
        // base 16 and the single byte 31 is appended.
        if (p[0] == '[' && p[3] == ']') {
            out += static_cast<char>(std::stoi(std::string(p + 1, 2), nullptr, 16));
            p += 4;
            continue;
        }
        out += *p++;
    }
    return out;
}

// A value from ASCII number texts (a fraction with 'a' separators).
complex_bcd Value(const char* re, const char* im = nullptr)
{
    complex_bcd v{};
    TextToValue(re, &v.re);
    // An imaginary text makes the value complex even when it is "0". The flag shares the first
    // byte of the real part, so it is set after the real text has been converted into those bytes.
    // Value("5") and Value("5", "0") therefore differ, which the polar Fix test depends on.
    if (im != nullptr) {
        TextToValue(im, &v.im);
        v.re.b[0] |= kValueComplexFlag;
    }
    return v;
}

// The formatting functions take their settings and the state of the last display from the global
// SetupArea. The fixture copies the whole area, lets the test start from known zeros and puts the
// copy back, so that a style or mode set here does not leak into another test.
class NumberDisplayEdge : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(saved_, SetupArea, sizeof saved_);
        // Zeroing comes after the copy, or TearDown would restore zeros. Items 62 to 65 hold the
        // two shown exponents, so both start at 0 here.
        for (int i : {19, 23, 42, 43, 61, 62, 63, 64, 65, 87}) SetupSetByte(i, 0);
    }
    void TearDown() override { std::memcpy(SetupArea, saved_, sizeof saved_); }

    static std::string Shown(const complex_bcd& v, int options = FORMAT_NORMAL)
    {
        char out[kNumberTextBufferSize];
        FormatValue(&v, out, options);
        return out;
    }

private:
    std::uint8_t saved_[kSetupSize];
};

// The display value is a style constant with its digit count added, as in DISPLAY_FIX + 2. A null
// im leaves the value real.
struct DisplayCase {
    const char* name;
    int display; // setup item 43
    const char* re;
    const char* im;
    const char* shown;
};

// Norm1 rounds to ten significant digits: 12345678915 is 1.2345678915 times ten to the tenth and
// ends in 892. Eng keeps the exponent a multiple of three, so 0.00012 is 120 times ten to the
// minus sixth. A leading minus is the [-] mark, but the one joining the two parts is a plain '-'.
// The line breaks above 20 characters, with [i] counted as one: 10 + 10 + 1 is 21 and breaks, 9 +
// 10 + 1 is 20 and does not.
const DisplayCase kDisplayCases[] = {
    {"Norm1 hundredth plain", DISPLAY_NORM1, "0.01", nullptr, "0.01"},
    {"Norm1 below a hundredth", DISPLAY_NORM1, "0.009", nullptr, "9[E][-]03"},
    {"Norm1 ten digits plain", DISPLAY_NORM1, "1234567890", nullptr, "1234567890"},
    {"Norm1 eleven digits", DISPLAY_NORM1, "12345678915", nullptr, "1.234567892[E]+10"},
    {"Norm2 nano plain", DISPLAY_NORM2, "1E-9", nullptr, "0.000000001"},
    {"Fix 2 rounds to zero", DISPLAY_FIX + 2, "0.004", nullptr, "0.00"},
    {"Fix 2 integer", DISPLAY_FIX + 2, "2", nullptr, "2.00"},
    {"Fix 2 rounds", DISPLAY_FIX + 2, "123.456", nullptr, "123.46"},
    {"Sci 3", DISPLAY_SCI + 3, "1234", nullptr, "1.23[E]+03"},
    {"Sci 0 keeps ten digits", DISPLAY_SCI, "1234", nullptr, "1.234000000[E]+03"},
    {"Eng kilo", DISPLAY_ENG, "12345", nullptr, "12.345k"},
    {"Eng micro", DISPLAY_ENG, "0.00012", nullptr, "120[mu]"},
    {"Eng exa", DISPLAY_ENG, "1E20", nullptr, "100[0B]"},
    {"Eng beyond the symbols", DISPLAY_ENG, "1E21", nullptr, "1[E]+21"},
    {"pure imaginary", DISPLAY_NORM1, "0", "3", "3[i]"},
    {"unit imaginary part", DISPLAY_NORM1, "1", "1", "1+[i]"},
    {"negative parts", DISPLAY_NORM1, "-2", "-3", "[-]2-3[i]"},
    {"21 characters break the line", DISPLAY_NORM1, "12345678.1", "9876543.1", "12345678.1[/]+9876543.1[i]"},
    {"20 characters stay on one line", DISPLAY_NORM1, "1234567.1", "9876543.1", "1234567.1+9876543.1[i]"},
};

TEST_F(NumberDisplayEdge, DisplayStylesShowTheNumbersAsTheRulesSay)
{
    for (const DisplayCase& c : kDisplayCases) {
        // SetUp runs once for the whole table, not per row, so whatever display state one row
        // leaves behind is still there when the next is formatted.
        SetupSetByte(SETUP_DISPLAY, static_cast<std::uint8_t>(c.display));
        EXPECT_EQ(Shown(Value(c.re, c.im)), Chars(c.shown)) << c.name;
    }
}

TEST_F(NumberDisplayEdge, PolarFormInDegreesShowsModulusAndAngle)
{
    SetupSetByte(SETUP_COMPLEX_MODE, 2);
    EXPECT_EQ(Shown(Value("1", "1")), Chars("1.414213562[<]45"));
    // With the setup item back at 0, the second check shows that the FORMAT_POLAR option alone is
    // enough. 1+i has modulus 1.414213562, the root of two, and angle 45 by either route.
    SetupSetByte(SETUP_COMPLEX_MODE, 0);
    EXPECT_EQ(Shown(Value("1", "1"), FORMAT_POLAR), Chars("1.414213562[<]45"));
}

// Fix forces both parts of a complex value to show; a real value in polar
// form is (r, 0) and its zero angle still ends the text, while a negative
// real has an angle to show.
TEST_F(NumberDisplayEdge, PolarFixShowsAZeroAngleOnlyForAComplexValue)
{
    SetupSetByte(SETUP_COMPLEX_MODE, 2);
    SetupSetByte(SETUP_DISPLAY, static_cast<std::uint8_t>(DISPLAY_FIX + 2));
    EXPECT_EQ(Shown(Value("5")), Chars("5.00"));
    EXPECT_EQ(Shown(Value("0")), Chars("0.00"));
    // Here the value carries no complex flag, yet it gains an angle: the modulus is 5 and the sign
    // turns into 180 degrees.
    EXPECT_EQ(Shown(Value("-5")), Chars("5.00[<]180.00"));
    EXPECT_EQ(Shown(Value("5", "0")), Chars("5.00[<]0.00"));
}

TEST_F(NumberDisplayEdge, HexadecimalMinusOneIsEightDigitsF)
{
    // Minus one as a 32-bit two's complement number is eight digits F. The digit is shown by its
    // own code 1F, not by the letter 'F'.
    SetupSetByte(SETUP_MODE, 15);
    EXPECT_EQ(Shown(Value("-1")), Chars("[1F][1F][1F][1F][1F][1F][1F][1F]"));
    // 32768 is one more than the largest signed 16-bit number, 32767; in this mode the text
    // becomes an error message instead of digits.
    SetupSetByte(SETUP_MODE, 1);
    EXPECT_EQ(Shown(Value("32768")), "MaERROR");
}

TEST_F(NumberDisplayEdge, SexagesimalOneAndAHalfIsOneDegreeThirtyMinutes)
{
    char out[kNumberTextBufferSize];
    const complex_bcd v = Value("1.5");
    // The half degree is 0.5 * 60 = 30 minutes with nothing left over, and the seconds still
    // appear as two digits, 00.
    FormatValueSexagesimal(&v, out);
    EXPECT_EQ(std::string(out), Chars("1[o]30[']00[\"]"));
}

TEST_F(NumberDisplayEdge, ExponentShiftMovesByThreeFromTheLastDisplay)
{
    const complex_bcd v = Value("12345");
    char out[kNumberTextBufferSize];
    FormatValue(&v, out, FORMAT_NORMAL);
    // The shift works from the state FormatValue has just stored, so the order of these two calls
    // matters. Direction 1 raises the exponent and 0 lowers it.
    FormatValueExpShift(&v, out, 1);
    EXPECT_EQ(std::string(out), Chars("0.012345[E]+06")) << "first press up";
    // Formatting again makes the next press a first one. From the plain text 12345 a first press
    // up gives exponent 6, but a first press down gives 3, the value's own multiple of three.
    FormatValue(&v, out, FORMAT_NORMAL);
    FormatValueExpShift(&v, out, 0);
    EXPECT_EQ(std::string(out), Chars("12.345[E]+03")) << "first press down";
    // No FormatValue comes between, so this press goes on from the stored exponent: 3 - 3 = 0.
    FormatValueExpShift(&v, out, 0);
    EXPECT_EQ(std::string(out), Chars("12345[E]+00")) << "second press down";
    EXPECT_EQ(GetDisplayExpRe(), 0);
}

TEST_F(NumberDisplayEdge, FractionKeysToggleMixedAndImproperForms)
{
    const complex_bcd third = Value("1a2a3");
    char out[kNumberTextBufferSize];
    SetupSetByte(SETUP_FRAC_RESULT, 1);
    FormatValue(&third, out, FORMAT_NORMAL);
    EXPECT_EQ(std::string(out), Chars("1[r]2[r]3"));
    // The value itself stays 1a2a3; the key picks the other form by the state the last call left,
    // and 1 2/3 turns into (1 * 3 + 2) / 3 = 5/3. A second press goes back.
    FormatValueAsFraction(&third, out);
    EXPECT_EQ(std::string(out), Chars("5[r]3"));
    FormatValueAsFraction(&third, out);
    EXPECT_EQ(std::string(out), Chars("1[r]2[r]3"));
    FormatValueAsDecimal(&third, out);
    EXPECT_EQ(std::string(out), "1.666666667");
}

TEST_F(NumberDisplayEdge, DisplayExponentsAreBigEndianWords)
{
    // The words have 16 bits, high byte first: -3 is FFFD, so item 62 gets FF and item 63 gets FD,
    // and 258 is 1 * 256 + 2. Reading -3 back needs the word taken as signed.
    SetDisplayExpRe(-3);
    SetDisplayExpIm(258);
    EXPECT_EQ(SetupGetByte(62), 0xFF);
    EXPECT_EQ(SetupGetByte(63), 0xFD);
    EXPECT_EQ(SetupGetByte(64), 0x01);
    EXPECT_EQ(SetupGetByte(65), 0x02);
    EXPECT_EQ(GetDisplayExpRe(), -3);
    EXPECT_EQ(GetDisplayExpIm(), 258);
}

TEST_F(NumberDisplayEdge, NormTextsOfWholeValuesFollowTheVariant)
{
    // The variant is passed as an argument here instead of coming from the Display item. In the
    // polar rows re and im already are modulus and angle: 2 and 45 appear unconverted, unlike the
    // polar form of FormatValue.
    const struct {
        const char* re;
        const char* im;
        int variant;
        bool polar;
        const char* shown;
    } cases[] = {
        {"1.5E12", nullptr, 1, false, "1.5[E]+12"},
        {"0.001", nullptr, 1, false, "1[E][-]03"},
        {"0.001", nullptr, 2, false, "0.001"},
        {"-2", "1", 1, false, "[-]2+[i]"},
        {"2", "45", 1, true, "2[<]45"},
        {"2", "-45", 1, true, "2[<][-]45"},
    };
    for (const auto& c : cases) {
        char out[kNumberTextBufferSize];
        const complex_bcd v = Value(c.re, c.im);
        if (c.polar) FormatNormPolar(&v, c.variant, out);
        else FormatNorm(&v, c.variant, out);
        EXPECT_EQ(std::string(out), Chars(c.shown)) << c.re << " variant " << c.variant;
    }
}

struct FieldCase {
    const char* name;
    void (*format)(const complex_bcd*, char*);
    const char* re;
    const char* im;
    const char* shown;
};

// FormatValue6 fills six positions, and signs, point and exponent mark use them up: 1.23[E]6 has
// room for three digits, but the minus in 1.2[E][-]3 costs one. A complex text that is too long
// keeps five characters and ends in '>'. The wide form has ten positions and cuts instead of
// rounding: 1.234567 is shown as 1.2345, not 1.2346.
const FieldCase kFieldCases[] = {
    {"six digits without point", FormatValue6, "123456", nullptr, "123456"},
    {"negative five digits", FormatValue6, "-12345", nullptr, "[-]12345"},
    {"short exponent, three digits", FormatValue6, "1234567", nullptr, "1.23[E]6"},
    {"negative short exponent", FormatValue6, "0.001234", nullptr, "1.2[E][-]3"},
    {"complex right-aligned", FormatValue6, "1", "2", "  1+2[i]"},
    {"complex cut with '>'", FormatValue6, "12.5", "3.25", "12.5+>"},
    {"real field refuses complex", FormatReal13, "1", "2", "ERROR"},
    {"wide exponent form fills ten", FormatValueWide, "1234567", nullptr, "1.2345[E]+06"},
    {"wide plain nine digits", FormatValueWide, "123456.789", nullptr, "123456.789"},
};

TEST_F(NumberDisplayEdge, FieldsFitTheirWidths)
{
    for (const FieldCase& c : kFieldCases) {
        char out[kNumberTextBufferSize];
        const complex_bcd v = Value(c.re, c.im);
        c.format(&v, out);
        EXPECT_EQ(std::string(out), Chars(c.shown)) << c.name;
    }
}

TEST_F(NumberDisplayEdge, PaddingCountsTwoByteCharactersOnce)
{
    char out[kNumberTextBufferSize];
    PadLeftToWidth(out, "ab", 6);
    EXPECT_EQ(std::string(out), "    ab");
    // "1[i]" is three bytes but two characters, so width 4 needs two spaces; counting bytes would
    // give one.
    PadLeftToWidth(out, Chars("1[i]").c_str(), 4);
    EXPECT_EQ(std::string(out), Chars("  1[i]"));
    PadLeftToWidth(out, "abcdef", 3);
    EXPECT_EQ(std::string(out), "abc");
    PadLeftToWidth(out, "abc", 0);
    EXPECT_EQ(std::string(out), "");
    PadRightToWidth(out, Chars("[i]x").c_str(), 4);
    EXPECT_EQ(std::string(out), Chars("[i]x  "));
    // The two functions differ at width 0: PadLeftToWidth gives an empty text, while
    // PadRightToWidth still leaves the first character.
    PadRightToWidth(out, "abc", 0);
    EXPECT_EQ(std::string(out), "a");
}

} // namespace

namespace {

// Runs one entry into a buffer of the named size with a guard behind it;
// the text's length, or -1 when the guard was touched.
template <typename Entry>
int GuardedLength(Entry entry)
{
    // The 16 bytes past the named size are the guard. The fill value 0x55 makes a change to them
    // visible, a terminating zero included.
    char out[kNumberTextBufferSize + 16];
    std::memset(out, 0x55, sizeof out);
    entry(out);
    for (std::size_t i = kNumberTextBufferSize; i < sizeof out; ++i)
        if (static_cast<unsigned char>(out[i]) != 0x55) return -1;
    return static_cast<int>(std::strlen(out));
}

} // namespace

// The longest texts the rules make (two long negative parts, Norm2 and Fix
// plain texts, sexagesimal parts, a line break and the unit), and a shown
// exponent left far from the value's own by an earlier answer, all stay
// within the named capacity.
TEST_F(NumberDisplayEdge, NoEntryWritesBeyondTheNamedCapacity)
{
    const complex_bcd values[] = {
        Value("-0.000000001234567891234", "-0.000000009876543219876"),
        Value("-0.123456789123456", "-0.987654321987654"),
        Value("-9999999.99999999", "-1234567.98765432"),
        Value("-1.23456789123456E-99", "-9.87654321987654E99"),
        Value("-123a4567a98765", "-12a345a678"),
    };
    const int styles[] = {DISPLAY_NORM1, DISPLAY_NORM2, DISPLAY_FIX + 9, DISPLAY_SCI, DISPLAY_ENG};
    // These are the exponents a previous answer may have left. Most lie far from the value's own,
    // which makes the shifted text need many zeros.
    const int staleExponents[] = {-99, -90, 0, 90, 99};
    for (const complex_bcd& v : values) {
        for (int style : styles) {
            SetupSetByte(SETUP_DISPLAY, static_cast<std::uint8_t>(style));
            for (int options : {FORMAT_NORMAL, FORMAT_SEXAGESIMAL, FORMAT_POLAR}) {
                const int n = GuardedLength([&](char* out) { FormatValue(&v, out, options); });
                // Both checks are needed: a touched guard returns -1, which would pass the upper
                // limit on its own. The length is in bytes, so a two-byte mark counts twice.
                EXPECT_GE(n, 0) << "style " << style << ", options " << options;
                EXPECT_LE(n, kNumberTextCapacity);
            }
            for (int d : staleExponents) {
                for (int direction : {0, 1}) {
                    // A press changes the stored state, so the form byte and both exponents are
                    // set again before each call. The imaginary part gets the opposite exponent,
                    // which pulls the two parts in different directions.
                    SetupSetByte(SETUP_DISPLAY_FORM, SHIFT_ACTIVE);
                    SetDisplayExpRe(d);
                    SetDisplayExpIm(-d);
                    const int n = GuardedLength([&](char* out) { FormatValueExpShift(&v, out, direction); });
                    EXPECT_GE(n, 0) << "style " << style << ", stale exponent " << d;
                    EXPECT_LE(n, kNumberTextCapacity);
                }
            }
        }
        for (int variant : {1, 2}) {
            EXPECT_GE(GuardedLength([&](char* out) { FormatNorm(&v, variant, out); }), 0);
            EXPECT_GE(GuardedLength([&](char* out) { FormatNormPolar(&v, variant, out); }), 0);
        }
    }
}

// The reference model turns only short exact decimals into fractions; the
// keys use the value layer's conversion, which also finds the fraction of a
// repeating decimal.
TEST_F(NumberDisplayEdge, FractionKeyFindsTheFractionOfARepeatingDecimal)
{
    const complex_bcd third = Value("0.333333333333333");
    char out[kNumberTextBufferSize];
    FormatValue(&third, out, FORMAT_NORMAL);
    EXPECT_EQ(std::string(out), "0.3333333333");
    FormatValueAsFraction(&third, out);
    EXPECT_EQ(std::string(out), Chars("1[r]3"));
    // Both keys give the text 1[r]3 in this test but leave different form bytes, so the text alone
    // would not tell the two paths apart.
    EXPECT_EQ(SetupGetByte(SETUP_DISPLAY_FORM), SHIFT_UP | FORM_AS_STORED);
    // A fresh display is needed before the decimal key; otherwise it would start from the form the
    // fraction key has just stored.
    FormatValue(&third, out, FORMAT_NORMAL);
    FormatValueAsDecimal(&third, out);
    EXPECT_EQ(std::string(out), Chars("1[r]3")) << "a fresh decimal answer is shown as a fraction";
    EXPECT_EQ(SetupGetByte(SETUP_DISPLAY_FORM), SHIFT_UP | FORM_MADE_FRACTION);
}

}  // namespace number_display_edge_test
