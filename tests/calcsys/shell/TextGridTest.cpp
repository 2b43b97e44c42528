// The text grid's cursor and the two printers, read back from the screen.
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace text_grid_test {

namespace {

// GoogleTest builds a new fixture object for every TEST_F, so each test starts with its own rig
// and can draw without regard to what an earlier test left behind.
class TextGridTest : public ::testing::Test {
protected:
    ShellRig rig;
};

// Takes a byte-for-byte snapshot by value, so later drawing cannot change it and a whole-screen
// comparison is possible.
std::vector<std::uint8_t> VramCopy()
{
    return std::vector<std::uint8_t>(Vram, Vram + kVramSize);
}

TEST_F(TextGridTest, PrintingEdgeCasesLeaveTheExpectedGrid)
{
    const struct {
        const char* what;
        std::function<void()> print;
        // Eight lines, each closed by a newline, with « and » around reversed cells.
        std::string grid;
    } cases[] = {
        {"a long text stops after column 21",
         [] {
             LocateText(1, 1);
             PrintText("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
             EXPECT_EQ(TextCursor.column, 20) << "the cursor stays in column 21";
         },
         "ABCDEFGHIJKLMNOPQRSTU\n\n\n\n\n\n\n"},
        {"a width field from column 2 prints four cells",
         [] {
             LocateText(2, 2);
             PrintTextWidth("[  ]", 5);
         },
         "\n [  ]\n\n\n\n\n\n"},
        {"a width field from column 4 cuts the text",
         [] {
             // The width counts from column 1, not from the cursor: with 5, a start in column 4
             // leaves columns 4 and 5, so only "[X" appears, while a start in column 2 leaves four
             // cells.
             LocateText(4, 2);
             PrintTextWidth("[XY]", 5);
         },
         "\n   [X\n\n\n\n\n\n"},
        {"a width field fills with reversed blanks behind the text",
         [] {
             LocateText(1, 3);
             PrintTextWidthReverse("AB", 4);
         },
         "\n\n«AB  »\n\n\n\n\n"},
        {"layout codes move without drawing",
         [] { PrintAt(0, 0, "A\xF9\xC9" "B\xF9\xCA\xF9\xCD" "C\xF9\xC9\xF9\xC8" "D", 0, 0); },
         "A B\nCD\n\n\n\n\n\n"},
        {"refused cursor places change nothing",
         [] {
             LocateText(5, 5);
             LocateText(22, 1);
             LocateText(1, 0);
             EXPECT_EQ(Locate(21, 0), 0);
             PrintText("X");
         },
         "\n\n\n\n    X\n\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearVram();
        c.print();
        EXPECT_EQ(ReadTextGrid(), c.grid);
    }
}

TEST_F(TextGridTest, NegativeXDrawsTheSecondCharacterAtThree)
{
    PrintAt(-3, 8, "AB", 0, 0);
    // 'B' is drawn from x = 3: its picture starts 3 pixels right.
    ClearVram();
    PutGlyph(1, 2, 'B');
    const std::string expected = Pixels(0, 8, 6, 8);
    ClearVram();
    PrintAt(-3, 8, "AB", 0, 0);
    EXPECT_EQ(Pixels(3, 8, 6, 8), expected);
    // The part of 'A' that would reach into x = 0 to 2 is not drawn: a character starting left of
    // the screen is dropped whole.
    EXPECT_EQ(Pixels(0, 8, 3, 8), std::string("...\n...\n...\n...\n...\n...\n...\n..."));
}

TEST_F(TextGridTest, TheLastColumnClearsTheTwoPixelsBesideItUnlessFull)
{
    // 21 columns of 6 pixels end at x = 125, so these two-pixel pictures cover x = 126 and 127
    // over one line's height.
    const std::string dark = "##\n##\n##\n##\n##\n##\n##\n##";
    const std::string light = "..\n..\n..\n..\n..\n..\n..\n..";
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "not full");
        // A dark screen is needed here, since cleared pixels would not show on a blank one.
        std::memset(Vram, 0xFF, kVramSize);
        PrintAt(120, 0, "A", 0, full ? 1 : 0);
        EXPECT_EQ(Pixels(126, 0, 2, 8), full ? dark : light);
        EXPECT_EQ(Pixels(126, 8, 2, 8), dark) << "the next line is not touched";
    }
    std::memset(Vram, 0xFF, kVramSize);
    LocateText(21, 1);
    PrintText("A");
    EXPECT_EQ(Pixels(126, 0, 2, 8), light);
}

TEST_F(TextGridTest, PrintModesAndSmallStylesMatchTheirPicture)
{
    AreaRecord band = {0, 20, 127, 23, AREA_SET}; // the lower half of the line shows how each mode combines
    FillArea(&band);
    PrintAt(0, 0, "Replace", 0, 0);
    PrintAt(48, 0, "Rev", PRINT_REVERSE, 0);
    PrintAt(0, 16, "Xor", PRINT_XOR, 0);
    PrintAt(24, 16, "Or", PRINT_OR, 0);
    PrintAt(42, 16, "RevOr", PRINT_REVERSE | PRINT_OR, 0);
    PrintAt(75, 16, "Rep", 0, 0); // replace at an odd x keeps the pixels around the cells
    PrintMiniText(0, 32, "Mini", MiniStyleToMode(0), -1);
    PrintMiniText(20, 32, "Rev", MiniStyleToMode(2), -1);
    PrintMiniText(40, 32, "Up1", MiniStyleToMode(16), -1);
    PrintMiniText(60, 32, "Up2", MiniStyleToMode(34), -1);
    // Drawn after the first four small texts and before the last two, so that only those two meet
    // dark pixels and show how or and replace differ.
    AreaRecord under = {80, 35, 127, 38, AREA_SET};
    FillArea(&under);
    PrintMiniText(82, 32, "Or", MiniStyleToMode(1), -1);
    PrintMiniText(100, 32, "Rep", MiniStyleToMode(0), -1);
    EXPECT_TRUE(MatchesGolden("print_modes"));
}

TEST_F(TextGridTest, StylesSwapTheirLowBits)
{
    // Bits 0 and 1 change places, so 17 becomes 18. The part above them is kept when it is 0, 16
    // or 32; the other values tried, 4 and 48, both give 16.
    const int cases[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {17, 18}, {18, 17}, {33, 34}, {35, 35}, {4, 16}, {48, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(MiniStyleToMode(c[0]), c[1]) << "style " << c[0];
}

TEST_F(TextGridTest, GlyphsBelowTheScreenWriteNothingOutsideIt)
{
    // The screen buffer sits among other data; guard bytes show a write past its end.
    std::memset(Vram, 0, kVramSize);
    PrintAt(0, 60, "ABCDEFGHIJKLMNOPQRSTU", 0, 1);
    PrintAt(0, 60, "ABCDEFGHIJKLMNOPQRSTU", PRINT_REVERSE, 0);
    PrintMiniText(0, 62, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF", MiniStyleToMode(32) | MINI_REVERSE, -1);
    // Rows 60-63 got the glyphs' top rows; all of row 59 and above stay blank.
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < kVramWidth; ++x)
            ASSERT_EQ(GetPixel(x, y), 0) << x << "," << y;
    }
    // Taken after the partly visible texts, so the two calls wholly below the screen are checked
    // against a buffer that is not blank.
    const std::vector<std::uint8_t> before = VramCopy();
    PrintAt(0, 200, "A", 0, 0);
    PrintMiniText(0, 100, "A", 0, -1);
    EXPECT_EQ(VramCopy(), before);
}

TEST_F(TextGridTest, SmallTextWithALimitCutsTheLastGlyph)
{
    int x = 0;
    int y = 0;
    // The call moves x past the glyph, so 'B' lands at x = 4 and both reference pictures come from
    // one run.
    PrintMiniChar(&x, &y, "A", 0);
    const std::string a = Pixels(0, 0, 4, 6);
    PrintMiniChar(&x, &y, "B", 0);
    const std::string bFirstTwo = Pixels(4, 0, 2, 6);
    ClearVram();
    // A limit of 6 leaves 'B' only x = 4 and 5. The result is 0 for a cut text, and the end
    // position, here 8, when everything fits.
    EXPECT_EQ(PrintMiniTextLimit(0, 0, "AB", 6, 0), 0);
    EXPECT_EQ(Pixels(0, 0, 4, 6), a);
    EXPECT_EQ(Pixels(4, 0, 2, 6), bFirstTwo);
    EXPECT_EQ(Pixels(6, 0, 2, 6), "..\n..\n..\n..\n..\n..");
    ClearVram();
    EXPECT_EQ(PrintMiniTextLimit(0, 0, "AB", 8, 0), 8) << "both glyphs whole";
    EXPECT_EQ(PrintMiniAt(1, 1, "AB", 0), 3);
    EXPECT_EQ(PrintMiniString(124, 0, "AB", 0, 0), 0) << "B does not fit";
    // Starting from 0, this ends up holding the width of the glyph, which must also be the advance
    // from x = 10 below.
    int sigmaX = 0;
    int sigmaY = 0;
    PrintMiniChar(&sigmaX, &sigmaY, "\xE5\x51", 0);
    EXPECT_EQ(PrintMiniCode(10, 0, 0xE551, 0), 10 + sigmaX) << "a two-byte code from its 16-bit value";
}

TEST_F(TextGridTest, CursorKindsSaveAndRestore)
{
    EXPECT_EQ(SetCursorShape(3), 0);
    EXPECT_EQ(SetCursorShape(24), 1);
    // Pairs of kind and expected shape. Kinds 2, 8 and 0 give shape 0, and the kind then reads
    // back as 0.
    const int kindShapes[][2] = {{1, 1}, {3, 2}, {4, 4}, {5, 8}, {6, 16}, {7, 17}, {9, 18}, {10, 20}, {11, 24},
                                 {12, 64}, {2, 0}, {8, 0}, {0, 0}};
    for (const auto& k : kindShapes) {
        SetCursorKind(k[0]);
        int state[4];
        EXPECT_EQ(GetCursorState(state), 1);
        EXPECT_EQ(state[2], k[1]) << "kind " << k[0];
        EXPECT_EQ(GetCursorKind(), k[1] == 0 ? 0 : k[0]);
    }

    LocateText(7, 3);
    CursorOff();
    SavedTextCursor hidden;
    SaveCursor(&hidden);
    EXPECT_EQ(hidden.kind, -1);
    EXPECT_EQ(hidden.column, 7);
    EXPECT_EQ(hidden.line, 3);
    // Moves and shows the cursor first, so the restore has a place and a visible state to undo.
    LocateText(1, 1);
    SetCursorKind(1);
    RestoreCursor(&hidden);
    int state[4];
    EXPECT_EQ(GetCursorState(state), 0) << "a hidden cursor stays hidden";
    EXPECT_EQ(state[0], 6);
    EXPECT_EQ(state[1], 2);

    // A raw record places the cursor without the range check.
    const SavedTextCursor raw = {5, 30, 2, 1};
    RestoreCursor(&raw);
    GetCursorState(state);
    EXPECT_EQ(state[0], 29);
    EXPECT_EQ(state[2], 8);
    EXPECT_EQ(TextCursor.rawPosition, 1);
    // Same place with the last field 0: column 30 is now refused, so the 29 left by the raw
    // restore remains, yet the raw flag is cleared.
    const SavedTextCursor checked = {5, 30, 2, 0};
    RestoreCursor(&checked);
    GetCursorState(state);
    EXPECT_EQ(state[0], 29) << "out of range: the place stays";
    EXPECT_EQ(TextCursor.rawPosition, 0);
}

TEST_F(TextGridTest, LineDownMovesTheCursorLine)
{
    LocateText(1, 7);
    PrintText("A\xF9\xCA" "B\xF9\xCA" "C");
    int state[4];
    GetCursorState(state);
    EXPECT_EQ(state[1], 7) << "the line stops at 8";
}

} // namespace

}  // namespace text_grid_test
