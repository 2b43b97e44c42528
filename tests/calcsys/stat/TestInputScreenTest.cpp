// The test input screen through the rig: numbers typed in place (the
// C-Level rule), the cursor's wrap and scroll, what each key and F-key
// returns, the list and matrix popups, the record saved after each change,
// and the picture of a 1-Sample ZTest screen.
#include "calcsys/stat/TestInputScreen.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/stat/TestCommands.h"
#include "calcsys/stat/TestInputTables.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/NoiseDigitTexts.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace test_input_screen_test {

namespace {

// Numbers the error box records, compared with ErrorBoxLastError below.
constexpr int kMathError = 3;
constexpr int kArgumentError = 8;

class TestInputScreen : public ::testing::Test {
protected:
    // Also called by hand inside the loops to give each case fresh defaults. It does not touch
    // first and cursor, so the loops reset those themselves.
    void SetUp() override
    {
        ErrorBoxResetRecord();
        // Clears the whole record before the defaults go in, so whatever the initialiser leaves
        // alone is zero.
        std::memset(&record, 0, sizeof record);
        InitStatTestParams(&record);
        record.command = kTestOneSampleZ;
    }

    // Runs the screen on the kinds; the values come from the record's cells.
    ShellRig::Run Screen(const std::vector<int>& screenKinds, const KeyScript& keys)
    {
        // Kept in members because the screen works on the raw arrays for the whole run, and
        // because the tests look at values afterwards.
        kinds = screenKinds;
        record.itemCount = std::int16_t(kinds.size());
        values.assign(kinds.size(), Num("0"));
        // A number kind with a place in the record starts from that cell, found by its byte
        // offset. Other kinds, and numbers with no place (negative offset), start at 0.
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const TestItemKindRow* row = FindTestItemKind(kinds[i]);
            if (row != nullptr && row->form == kTestValueNumber && row->offset >= 0)
                std::memcpy(values[i].b, reinterpret_cast<const std::uint8_t*>(&record) + row->offset, 12);
        }
        // first and cursor are passed by address and keep their values after the run, so a second
        // Screen call in the same test starts where the first one stopped.
        return rig.RunScreen([this] { return StatInputScreen(&first, &cursor, &record, values.data(), kinds.data()); },
                             keys);
    }
    ShellRig::Run Screen(const std::vector<int>& screenKinds, const char* keys)
    {
        return Screen(screenKinds, KeyScript().Keys(keys));
    }

    // The record as "STATap" holds it.
    static StatTestParams Stored()
    {
        // Reads the saved copy and not the fixture's record, which shows whether a change was
        // really stored. EXPECT is used because ASSERT cannot stand in a function that returns a
        // value.
        StatTestParams r{};
        EXPECT_EQ(LoadStatTestParams(&r), 0);
        return r;
    }

    ShellRig rig;
    StatTestParams record{};
    std::vector<int> kinds;
    std::vector<oneside_bcd> values;
    // Both are 1-based: first is the item on the top line of the six shown, cursor the item
    // selected.
    int first = 1;
    int cursor = 1;
};

struct LevelCase {
    const char* keys;
    const char* stored;
};

// An entry of 1 or more is a percentage and is divided by 100: 95 becomes 0.95, 1 becomes 0.01 and
// 50.5 becomes 0.505. Anything below 1 is already a level, so 0 and 0.999 stay as typed.
TEST_F(TestInputScreen, ConfidenceLevelsAndPercentages)
{
    const LevelCase cases[] = {
        {"9 5 EXE", "0.95"}, {"1 EXE", "0.01"}, {"0 EXE", "0"}, {"0 . 9 9 9 EXE", "0.999"}, {"5 0 . 5 EXE", "0.505"},
    };
    for (const LevelCase& c : cases) {
        SetUp();
        first = cursor = 1;
        // A start value that no case expects, so an entry that was never stored cannot pass.
        TextToValue("0.5", &record.cLevel);
        const ShellRig::Run run = Screen({11, 62}, KeyScript().Keys(c.keys).Press("EXIT"));
        EXPECT_TRUE(run.returned) << c.keys;
        EXPECT_EQ(run.value, kTestInputExit) << c.keys;
        EXPECT_EQ(Show(record.cLevel), Show(c.stored)) << c.keys;
        EXPECT_EQ(Show(Stored().cLevel), Show(c.stored)) << c.keys;
        EXPECT_EQ(cursor, 2) << "the cursor moves on";
        EXPECT_EQ(ErrorBoxCount(), 0) << c.keys;
    }
}

// Every number item keeps the digits typed, also those the run line takes
// for rounding noise (x̄ of 1000000000000.01 is not 1E12), in the item's cell
// and in the record saved; a level just below 1 stays a level and is not
// read as a percentage of 1.
TEST_F(TestInputScreen, EveryNumberItemKeepsTheDigitsTyped)
{
    using namespace noise_digit_texts;
    // Goes through the table itself, so a number kind added there is tested without a change here.
    for (int k = 0; k < kTestItemKindCount; ++k) {
        const TestItemKindRow& row = kTestItemKinds[k];
        if (row.form != kTestValueNumber) continue;
        for (const std::string& text : Texts()) {
            const bool level = row.kind == 11;
            const bool belowOne = text.rfind("0.", 0) == 0;
            // A level of 1 or more would be divided by 100 and could not keep its digits, so only
            // the texts starting with "0." are typed for it.
            if (level && !belowOne) continue;
            SetUp();
            first = cursor = 1;
            Screen({row.kind, 62}, KeyScript().Keys(KeysOf(text)).Press("EXE").Press("EXIT"));
            EXPECT_EQ(ErrorBoxCount(), 0) << row.kind << " " << text;
            EXPECT_EQ(Show(values[0]), Show(text.c_str())) << "kind " << row.kind << " typed " << text;
            // A kind without a place in the record has only its cell in values to check.
            if (row.offset >= 0) {
                const StatTestParams saved = Stored();
                oneside_bcd cell{};
                std::memcpy(cell.b, reinterpret_cast<const std::uint8_t*>(&saved) + row.offset, 12);
                EXPECT_EQ(Show(cell), Show(text.c_str())) << "kind " << row.kind << " saved from " << text;
            }
        }
    }
}

// -0.5 is below the range, and 100 would become the level 1, which is not allowed either. Both are
// refused with the error box and nothing is stored.
TEST_F(TestInputScreen, ConfidenceLevelsOutsideTheRangeAreAskedAgain)
{
    for (const char* keys : {"NEG 0 . 5 EXE", "1 0 0 EXE"}) {
        SetUp();
        first = cursor = 1;
        // The error box closes on EXIT; the line is open again on the text typed.
        Screen({11, 62}, KeyScript().Keys(keys).Press("EXIT"));
        EXPECT_EQ(ErrorBoxLastError(), kMathError) << keys;
        const std::string line = ReadTextLine(2);
        // Only the digits are looked for. The minus sign typed with NEG is left out of the
        // comparison.
        EXPECT_NE(line.find(std::string(keys).find("NEG") == 0 ? "0.5" : "100"), std::string::npos) << line;
        EXPECT_EQ(Show(record.cLevel), Show("0.95")) << keys;
        // Leaving the line keeps the old value.
        first = cursor = 1;
        // The three EXITs close the error box, then the input line, then the screen. The cursor
        // stays on the item because no value was accepted.
        const ShellRig::Run run = Screen({11, 62}, KeyScript().Keys(keys).Keys("EXIT EXIT EXIT"));
        EXPECT_EQ(run.value, kTestInputExit);
        EXPECT_EQ(Show(record.cLevel), Show("0.95")) << keys;
        EXPECT_EQ(cursor, 1);
    }
}

// The number reader keeps the first fifteen digits typed and drops the rest,
// so a level typed below 1 with more nines stays below 1: 0.999999999999999,
// never 1 and so never the percentage 0.01. A value typed as 1 or above that
// reads as 1 is the percentage 1.
TEST_F(TestInputScreen, ALevelTypedBelowOneIsNeverReadAsOnePercent)
{
    using noise_digit_texts::KeysOf;
    // Some of these get below 1 only through their exponent, so the test for a percentage has to
    // look at the value and not at the first digit typed. Leading zeros do not use up the fifteen
    // digits: the last text still gives fifteen nines.
    for (const char* text : {"0.9999999999999999", ".99999999999999999", "9.999999999999999E-1", "0.00999999999999999999E2"}) {
        SetUp();
        first = cursor = 1;
        Screen({11, 62}, KeyScript().Keys(KeysOf(text)).Keys("EXE EXIT"));
        EXPECT_EQ(ErrorBoxCount(), 0) << text;
        EXPECT_EQ(Show(record.cLevel), Show("0.999999999999999")) << text;
        EXPECT_EQ(Show(Stored().cLevel), Show("0.999999999999999")) << text;
    }
    // Four spellings of 1. In the second the final digit lies beyond the fifteen kept, so it too
    // reads as 1 and becomes 0.01.
    for (const char* text : {"1", "1.0000000000000001", "0.1E1", "100E-2"}) {
        SetUp();
        first = cursor = 1;
        Screen({11, 62}, KeyScript().Keys(KeysOf(text)).Keys("EXE EXIT"));
        EXPECT_EQ(ErrorBoxCount(), 0) << text;
        EXPECT_EQ(Show(record.cLevel), Show("0.01")) << text;
    }
}

TEST_F(TestInputScreen, SixItemsNeverScrollSevenWrapToTheLastSix)
{
    Screen({2, 3, 4, 5, 6, 62}, "UP");
    EXPECT_EQ(cursor, 6);
    EXPECT_EQ(first, 1);
    Screen({2, 3, 4, 5, 6, 62}, "DOWN");
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(first, 1);

    first = cursor = 1;
    Screen({2, 3, 4, 5, 6, 7, 62}, "UP");
    EXPECT_EQ(cursor, 7);
    EXPECT_EQ(first, 2);
    EXPECT_NE(ReadTextLine(2).find("{E692}"), std::string::npos);
    EXPECT_EQ(ReadTextLine(7).substr(0, 2), "\xC2\xAB") << ReadTextLine(7);
    Screen({2, 3, 4, 5, 6, 7, 62}, "DOWN");
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(first, 1);
    EXPECT_NE(ReadTextLine(7).find("{E693}"), std::string::npos) << ReadTextLine(7);
    // Down to the seventh scrolls by one.
    Screen({2, 3, 4, 5, 6, 7, 62}, "DOWN DOWN DOWN DOWN DOWN DOWN");
    // Five DOWNs reach the sixth item without scrolling; the sixth DOWN moves on to item 7 and
    // shifts the top to 2.
    EXPECT_EQ(cursor, 7);
    EXPECT_EQ(first, 2);
}

TEST_F(TestInputScreen, ExeOnAnyLineCalculates)
{
    const std::vector<int> screen = {1, 59, 20, 23, 17, 61, 62};
    for (int item = 1; item <= 7; ++item) {
        // For item 7 this puts the cursor below the six lines that start at item 1, and EXE must
        // calculate there as well.
        first = 1;
        cursor = item;
        const ShellRig::Run run = Screen(screen, "EXE");
        EXPECT_EQ(run.value, kTestInputCalculate) << item;
    }
    // The position is beyond the one-item layout that follows, as when a longer layout is replaced
    // by a shorter one. F1 must still act on the execute line.
    first = cursor = 7;
    EXPECT_EQ(Screen({62}, "F1").value, kTestInputCalculate);
}

TEST_F(TestInputScreen, QuitClearsTheGraphFlagExitKeepsIt)
{
    record.graphValid = 1;
    // EXIT has to run first: the QUIT run then starts with the flag still at 1, and its clearing
    // can be seen.
    EXPECT_EQ(Screen({62}, "EXIT").value, kTestInputExit);
    EXPECT_EQ(record.graphValid, 1);
    EXPECT_EQ(Screen({62}, KeyScript().Control(30029)).value, kTestInputQuit);
    EXPECT_EQ(record.graphValid, 0);
}

TEST_F(TestInputScreen, AConditionOutOfRangeIsShownAndSavedAsNotEqual)
{
    // 5 is none of the conditions 0, 1 and -1. Showing the screen is enough to bring it to 0, for
    // no choice key is pressed before the first check.
    record.condition = 5;
    Screen({59, 62}, "DOWN");
    EXPECT_NE(ReadTextLine(2).find("{11}"), std::string::npos) << ReadTextLine(2);
    EXPECT_EQ(Stored().condition, 0);
    // The run before left the cursor on the second item, so UP goes back to the condition line
    // before F2 chooses "<", stored as 1. F3 then stores -1 for ">".
    Screen({59, 62}, "UP F2");
    EXPECT_EQ(Stored().condition, 1);
    Screen({59, 62}, "F3");
    EXPECT_EQ(Stored().condition, -1);
}

// These choices decide which items the screen has, so it saves the record and returns for the
// caller to build a new list of kinds. F1 stores data as 1 and F2 as 0, and the change also drops
// the graph.
TEST_F(TestInputScreen, DataAndHowManyAskForTheOtherLayout)
{
    record.graphValid = 1;
    EXPECT_EQ(Screen({1, 62}, "F2").value, kTestInputRelayout);
    EXPECT_EQ(Stored().data, 0);
    EXPECT_EQ(record.graphValid, 0);
    EXPECT_EQ(Screen({1, 62}, "F1").value, kTestInputRelayout);
    EXPECT_EQ(Stored().data, 1);
    EXPECT_EQ(Screen({29, 62}, "F2").value, kTestInputRelayout);
    EXPECT_EQ(Stored().howMany, 2);
}

TEST_F(TestInputScreen, EveryKeyShowsTheLabelOfItsChoice)
{
    struct Case {
        int kind;
        std::vector<std::string> labels; // F1-F6, leading blanks dropped
    };
    const Case cases[] = {
        {1, {"List", "Var", "", "", "", ""}},
        {26, {"1", "LIST", "", "", "", ""}},
        {29, {"1", "2", "", "", "", ""}},
        {59, {"{11}", "<", ">", "", "", ""}},
        {62, {"Exe", "", "", "", "", "DRAW"}},
    };
    for (const Case& c : cases) {
        Screen({c.kind}, "EXIT");
        std::vector<std::string> shown = ReadMenuBar();
        // For a label of blanks only, the search finds nothing and gives the largest size value.
        // The min cuts that down to the label's length, so the label becomes empty.
        for (std::string& label : shown) label.erase(0, std::min(label.size(), label.find_first_not_of(' ')));
        EXPECT_EQ(shown, c.labels) << "kind " << c.kind;
    }
}

TEST_F(TestInputScreen, DrawIsOfferedOnlyOnTheFirstExecuteKind)
{
    EXPECT_EQ(Screen({62}, "F6").value, kTestInputDraw);
    // F6 is ignored on this kind, so the added EXIT is what ends the run. Were F6 taken as a draw
    // key, the result would be kTestInputDraw.
    EXPECT_EQ(Screen({63}, "F6 EXIT").value, kTestInputExit);
    EXPECT_EQ(Screen({11, 63}, "F6 EXIT").value, kTestInputExit);
}

TEST_F(TestInputScreen, ChoicesAreSavedAtOnce)
{
    struct Choice {
        std::vector<int> kinds;
        const char* keys;
        std::size_t offset;
        std::int16_t value;
    };
    // The offset names the 16-bit field that the choice must change, which lets one loop check
    // choices on many different fields. 26 is the highest list number the ordinary popups take,
    // and 22 the highest in the popup of kind 65.
    const Choice choices[] = {
        {{12}, "F1", offsetof(StatTestParams, pooled), 1},
        {{35}, "F1 7 EXE", offsetof(StatTestParams, list), 7},
        {{37}, "F1 1 2 EXE", offsetof(StatTestParams, list2), 12},
        {{31}, "F1 3 EXE", offsetof(StatTestParams, factorB), 3},
        {{28}, "F1 2 6 EXE", offsetof(StatTestParams, dependent), 26},
        {{26}, "F2 4 EXE", offsetof(StatTestParams, freq), 4},
        {{41}, "F2 5 EXE", offsetof(StatTestParams, freq2), 5},
        {{61}, "F2 2 6 EXE", offsetof(StatTestParams, saveRes), 26},
        {{65}, "F2 2 2 EXE", offsetof(StatTestParams, saveRes), 22},
        {{64}, "F2", offsetof(StatTestParams, tail), 1},
        {{64}, "F3", offsetof(StatTestParams, tail), 0},
        {{64}, "F2 F1", offsetof(StatTestParams, tail), -1},
    };
    for (const Choice& c : choices) {
        SetUp();
        first = cursor = 1;
        // Set before each run because every choice must also clear the flag in the saved record: a
        // graph drawn from the old input no longer matches.
        record.graphValid = 1;
        // The scripts have no EXIT, so the screen is still open when they run out. The record read
        // next must therefore have been saved at the key itself and not on leaving.
        Screen(c.kinds, c.keys);
        const StatTestParams stored = Stored();
        std::int16_t got = 0;
        std::memcpy(&got, reinterpret_cast<const std::uint8_t*>(&stored) + c.offset, 2);
        EXPECT_EQ(got, c.value) << c.keys;
        EXPECT_EQ(stored.graphValid, 0) << c.keys;
    }
}

TEST_F(TestInputScreen, ListPopupsRefuseNumbersBeyondTheirRange)
{
    // 27 in the list popup: Argument ERROR, and EXIT leaves the list as it was.
    const ShellRig::Run run = Screen({35, 62}, "F1 2 7 EXE EXIT EXIT EXIT");
    EXPECT_EQ(run.value, kTestInputExit);
    EXPECT_EQ(ErrorBoxLastError(), kArgumentError);
    EXPECT_EQ(record.list, 1);
    // 23 in the ANOVA Save Res popup.
    ErrorBoxResetRecord();
    Screen({65, 62}, "F2 2 3 EXE EXIT EXIT EXIT");
    EXPECT_EQ(ErrorBoxLastError(), kArgumentError);
    EXPECT_EQ(record.saveRes, 0);
    // The popup's prompt.
    Screen({65, 62}, "F2");
    EXPECT_NE(ReadTextLine(5).find("List[1~22]:"), std::string::npos) << ReadTextLine(5);
    EXPECT_NE(ReadTextLine(3).find("Select List No."), std::string::npos) << ReadTextLine(3);
}

TEST_F(TestInputScreen, MatrixPopupsPickObservedAndExpected)
{
    // Matrices are stored by letter number with A as 1, so D is 4.
    Screen({49, 50, 62}, KeyScript().Press("F1").Char('D').Press("EXE"));
    EXPECT_EQ(Stored().observed, 4);
    Screen({49, 50, 62}, KeyScript().Press("F1").Char('Q').Press("EXIT").Press("EXIT"));
    EXPECT_EQ(Stored().observed, 4) << "a popup left with EXIT changes nothing";
    Screen({49, 50, 62}, KeyScript().Press("DOWN").Press("F1").Char('9').Press("EXE"));
    EXPECT_EQ(Stored().expected, 15) << "the 9 key carries O";
    EXPECT_NE(ReadTextLine(3).find("Mat O"), std::string::npos) << ReadTextLine(3);
}

struct LetterCase {
    int code;
    int number;
};

TEST_F(TestInputScreen, MatrixLetterKeys)
{
    // The two tables are read in step: the code at position i gives the letter at position i, so
    // the 0 key gives Z and the 9 key gives O. An entry added to one needs its partner in the
    // other and a new loop bound. Subtracting 64 turns a letter into its number, Z into 26.
    const char* letters = "ZUVWPQRMNOSTXYBCDEFHLIJK";
    const int codes[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0xA9, 0xB9,
                         0x89, 0x99, 0x95, 0x85, 0x81, 0x82, 0x83, 0x8B, 0x0E, '(', ')', ','};
    std::vector<LetterCase> cases;
    for (int i = 0; i < 24; ++i) cases.push_back({codes[i], letters[i] - 64});
    // G is the one letter tested by a key code outside the tables. M after it is typed as its own
    // character, which must be accepted as well.
    cases.push_back({0xBB, 'G' - 64});
    cases.push_back({'M', 'M' - 64});
    for (const LetterCase& c : cases) {
        int out = 0;
        const ShellRig::Run run =
            rig.RunScreen([&out] { return InputMatrixLetter(&out, 17, 5); }, KeyScript().Char(std::uint16_t(c.code)).Press("EXE"));
        EXPECT_TRUE(run.returned) << c.code;
        EXPECT_EQ(run.value, 0) << c.code;
        EXPECT_EQ(out, c.number) << c.code;
    }
    int out = 0;
    // The variable key gives A; AC and DEL clear; EXE on nothing is ignored.
    EXPECT_EQ(rig.RunScreen([&out] { return InputMatrixLetter(&out, 17, 5); },
                            KeyScript().Control(30001).Press("EXE")).value, 0);
    EXPECT_EQ(out, 1);
    // AC empties the field, the EXE after it is ignored, and with no keys left the input is still
    // waiting, so the run does not return.
    const ShellRig::Run cleared = rig.RunScreen([&out] { return InputMatrixLetter(&out, 17, 5); },
                                                KeyScript().Char('C').Press("AC").Press("EXE"));
    EXPECT_FALSE(cleared.returned);
    // The same after DEL, but here E and a second EXE follow: the ignored EXE must leave the field
    // usable, and the answer is 5.
    const ShellRig::Run deleted = rig.RunScreen([&out] { return InputMatrixLetter(&out, 17, 5); },
                                                KeyScript().Char('C').Press("DEL").Press("EXE").Char('E').Press("EXE"));
    EXPECT_EQ(deleted.value, 0);
    EXPECT_EQ(out, 5);
    // Leaving without a letter has two results, -2 for EXIT and -1 for the quit key, so a caller
    // can tell closing the popup from leaving altogether.
    EXPECT_EQ(rig.RunScreen([&out] { return InputMatrixLetter(&out, 17, 5); }, KeyScript().Press("EXIT")).value, -2);
    EXPECT_EQ(rig.RunScreen([&out] { return InputMatrixLetter(&out, 17, 5); }, KeyScript().Control(30029)).value, -1);
}

TEST_F(TestInputScreen, ShiftPagesReachTheGraphToggleAndViewWindow)
{
    // The toggle to the graph is tried with a graph marked as valid. The V-Window page is then
    // reached with the flag cleared.
    record.graphValid = 1;
    EXPECT_EQ(Screen({62}, "SHIFT F6").value, kTestInputGraphToggle);
    record.graphValid = 0;
    Screen({62}, "SHIFT F3");
    EXPECT_NE(ReadTextGrid().find("View Window"), std::string::npos) << ReadTextGrid();
}

TEST_F(TestInputScreen, OneSampleZTestPicture)
{
    // Seven items with the cursor moved to the second, so the picture shows the lowest of the six
    // lines with one more item below. The title comes from the command that SetUp puts in the
    // record.
    Screen({1, 59, 20, 35, 26, 61, 62}, "DOWN");
    EXPECT_EQ(ReadTextLine(1), "1-Sample ZTest");
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/stat/golden", "one_sample_ztest_input"));
}

} // namespace

} // namespace test_input_screen_test
