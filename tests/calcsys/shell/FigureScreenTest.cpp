// The display-figure screen: the result text in each view (digit groups,
// widths, negatives in two's complement, the ranges each view refuses), the
// decimal-string arithmetic on long numbers, and the screen through the rig
// (the hexadecimal view, the digit keys of the input line, the evaluator
// behind it, the settings popups and leaving).
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FigureScreen.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace figure_screen_test {

namespace {

// Hexadecimal digits written with A-F, as the codes 0x1A-0x1F.
std::string H(const std::string& text)
{
    std::string codes = text;
    for (char& c : codes)
        if (c >= 'A' && c <= 'F')
            c = char(0x1A + (c - 'A'));
    return codes;
}

complex_bcd Value(const char* text)
{
    complex_bcd value{};
    TextToValue(text, &value.re);
    return value;
}

TEST(FigureResult, TextsOfTheViews)
{
    const struct {
        const char* value;
        FigureState state; // input, view, figures, space
        const char* text;  // hexadecimal digits with A-F
        int error;
    } cases[] = {
        {"255", {0, 1, 0, 0}, "0FF", 0},
        {"255", {0, 1, 4, 0}, "00FF", 0},
        {"255", {0, 1, 1, 0}, "", 15},
        {"-1", {0, 1, 4, 0}, "FFFF", 0},
        {"-1", {0, 1, 0, 0}, "FF", 0},
        {"-16", {0, 1, 0, 0}, "FF0", 0},
        {"65535", {0, 1, 0, 4}, "0 FFFF", 0},
        {"65535", {0, 0, 0, 4}, "65535", 0},
        {"4294967295", {0, 1, 16, 3}, "0 000 000 0FF FFF FFF", 0},
        {"1.5", {0, 0, 0, 0}, "1.5", 0},
        {"1.5", {0, 1, 0, 0}, "01", 0},
        {"-0.025", {0, 0, 0, 0}, "-0.025", 0},
        {"0", {0, 1, 4, 0}, "0", 0},
        {"99999999999999E0", {0, 0, 0, 0}, "99999999999999", 0},
        {"1E15", {0, 0, 0, 0}, "", 15},
        {"1E15", {0, 1, 0, 0}, "", 15},
        {"1E-14", {0, 0, 0, 0}, "", 3},
        {"1E-13", {0, 0, 0, 0}, "0.0000000000001", 0},
        {"12", {0, 3, 0, 4}, "12", 0}, // the octal banner shows the decimal view
    };
    for (const auto& c : cases) {
        const complex_bcd value = Value(c.value);
        std::string text = "unchanged";
        EXPECT_EQ(FigureResultText(&value, c.state, &text), c.error) << c.value;
        if (c.error == 0) {
            EXPECT_EQ(text, H(c.text)) << c.value << " view " << c.state.viewRadix;
        }
    }
}

TEST(FigureResult, DecimalStringsOfAnyLength)
{
    std::string hex;
    DecimalToHex("18446744073709551615", &hex);
    EXPECT_EQ(hex, H("FFFFFFFFFFFFFFFF"));
    DecimalToHex("123456789012345678901234567890", &hex);
    EXPECT_EQ(hex, H("18EE90FF6C373E0EE4E3F0AD2"));
    DecimalToHex("1000000000000000000000", &hex);
    EXPECT_EQ(hex, H("3635C9ADC5DEA00000"));
    DecimalToHex("0", &hex);
    EXPECT_EQ(hex, "0");

    std::string n = "99999999999999999999";
    DecStringTimes16(&n);
    EXPECT_EQ(n, "1599999999999999999984");
    DecStringSubtract(&n, "599999999999999999985");
    EXPECT_EQ(n, "999999999999999999999");
    EXPECT_EQ(DecStringCompare("00123", "123"), 0);
    EXPECT_EQ(DecStringCompare("99", "100"), -1);
    EXPECT_EQ(DecStringCompare("1000000000000000000001", "1000000000000000000000"), 1);

    const struct {
        const char* digits;
        const char* complement;
    } complements[] = {{"0001", "FFFF"}, {"010", "FF0"}, {"0000", "0000"}, {"0F0000000000000000000", "F10000000000000000000"},
                       {"00FF", "FF01"}, {"0006", "FFFA"}};
    for (const auto& c : complements) {
        std::string digits = H(c.digits);
        HexComplement(&digits);
        EXPECT_EQ(digits, H(c.complement)) << c.digits;
    }
}

class FigureScreenTest : public ::testing::Test {
protected:
    ShellRig::Run Screen(const KeyScript& keys)
    {
        return rig.RunScreen([] { return FigureCalcScreen(); }, keys);
    }
    ShellRig rig;
};

// A session that ends while the screen waits for a key unwinds it with its
// menu context: any number of such runs leave the menu stack as the first left it.
TEST_F(FigureScreenTest, ARunEndingWhileTheScreenWaitsLeavesNoMenuEntry)
{
    int first = -1; // what the first run leaves
    for (int run = 0; run < 40; ++run) {
        EXPECT_FALSE(Screen(KeyScript().Keys(run % 2 == 0 ? "" : "1")).returned);
        if (first < 0)
            first = MenuStackDepth();
        ASSERT_EQ(MenuStackDepth(), first) << "run " << run;
    }
}

// A text of `cells` grid cells ending in column 21.
std::string RightAligned(const std::string& text, std::size_t cells)
{
    return std::string(21 - cells, ' ') + text;
}

TEST_F(FigureScreenTest, TheHexadecimalViewShowsEveryDigit)
{
    Screen(KeyScript().Keys("2 5 5 EXE"));
    EXPECT_EQ(ReadTextLine(1), "[Dec]");
    EXPECT_EQ(ReadTextLine(2), "--------[Dec]--------");
    EXPECT_EQ(ReadTextLine(3), RightAligned("255", 3));
    Screen(KeyScript().Keys("2 5 5 EXE F2"));
    EXPECT_EQ(ReadTextLine(2), "--------[Hex]--------");
    EXPECT_EQ(ReadTextLine(3), RightAligned("0{1F}{1F}", 3));
    // F5 sets the figures for the view; back on the input line a new entry replaces the old.
    Screen(KeyScript().Keys("2 5 5 EXE F2 F5 4 EXE AC 1 6 EXE"));
    EXPECT_EQ(ReadTextLine(3), RightAligned("0010", 4));
    EXPECT_EQ(ReadTextLine(6), "16");
}

TEST_F(FigureScreenTest, TheDigitKeysTypeHexadecimalDigitsThatTheEvaluatorReads)
{
    Screen(KeyScript().Keys("F2 XTHETAT LOG LN SIN COS TAN"));
    EXPECT_EQ(ReadTextLine(1), "[Hex]");
    EXPECT_EQ(SetupGet(SETUP_MODE), 15);
    EXPECT_EQ(ReadTextLine(6), "{1A}{1B}{1C}{1D}{1E}{1F}");
    Screen(KeyScript().Keys("1 XTHETAT 2 EXE"));
    EXPECT_EQ(ReadTextLine(3), RightAligned("418", 3)); // 0x1A2
    EXPECT_EQ(ReadTextLine(6), "1{1A}2");
    ErrorBoxResetRecord();
    Screen(KeyScript().Keys("1 XTHETAT ) 2 EXE EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 2);
    EXPECT_EQ(TextCursor.column, 2); // on the bracket the evaluator cannot take
    EXPECT_EQ(TextCursor.line, 5);
    // The radix suffix menu types its tokens.
    Screen(KeyScript().Keys("F6 F1 F2"));
    EXPECT_EQ(ReadMenuBar()[1], "Hex");
}

TEST_F(FigureScreenTest, QuitLeavesWithModeZeroAndTheMenusAsTheyWere)
{
    static const MenuRecord kOwn = {{{17, MENU_ACTION_CONTROL, 99}}};
    RegisterMenu(0, &kOwn);
    RegisterMenu(1, &kOwn);
    SetKeyMenuMask(0);
    const ShellRig::Run run = Screen(KeyScript().Keys("F2 1 EXE SHIFT EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(SetupGet(SETUP_MODE), 0);
    EXPECT_EQ(GetKeyMenuMask(), 0);
    for (int id : {0, 1}) {
        MenuRecord record{};
        GetMenuRecord(id, &record);
        EXPECT_EQ(record.items[0].value, 99u) << id;
    }
    EXPECT_EQ(TextCursor.visible, 0);
}

TEST_F(FigureScreenTest, TheSettingsPopupRefusesSeventeenAndAsksAgain)
{
    static FigureState state;
    state = FigureState{};
    ErrorBoxResetRecord();
    ShellRig::Run run = rig.RunScreen([] { return FigureSettingsScreen(&state); },
                                      KeyScript().Keys("F2 1 7 EXE EXIT AC 1 2 EXE DOWN F2 4 EXE"));
    EXPECT_EQ(ErrorBoxLastError(), 8);
    EXPECT_EQ(state.figures, 12);
    EXPECT_EQ(state.space, 4);
    EXPECT_EQ(ReadTextLine(1), "Figure      :Fig12");
    EXPECT_EQ(ReadTextLine(2), "\xC2\xABSpace       :4Char   \xC2\xBB");
    run = rig.RunScreen([] { return FigureSettingsScreen(&state); }, KeyScript().Keys("F1 DOWN F1 EXE"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(state.figures, 0);
    EXPECT_EQ(state.space, 0);

    run = rig.RunScreen([] { return FigureCountPopup(&state); }, KeyScript().Keys("1 7 EXE EXIT AC 1 EXE"));
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(state.figures, 1);
    rig.RunScreen([] { return FigureCountPopup(&state); }, KeyScript());
    EXPECT_NE(ReadTextGrid().find("Now: 1 Figure"), std::string::npos) << ReadTextGrid();
}

} // namespace

}  // namespace figure_screen_test
