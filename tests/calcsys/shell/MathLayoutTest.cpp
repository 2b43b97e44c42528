// Math layout and drawing: box sizes, placement, scrolling with its arrows,
// tall brackets, the fallback, and pictures of each kind of template.
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/MathEdit.h"
#include "calcsys/shell/MathLayout.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/calcsys/shell/MathTestText.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace math_layout_test {

namespace {

using Points = std::set<std::pair<int, int>>;

// Lays out and draws math texts on the rig's screen memory, then checks box sizes, single pixels,
// sets of lit points and stored pictures. Measure calls MathLayout with drawing off and yields a
// box, while Show goes through MathShowExpr and also yields scroll, cursor and drawn size. Some
// tests call the line and bracket drawing directly and must set the flags in MathState by hand.
// The helpers at the top read back what was drawn. The later tests cover texts that can't be laid
// out, with and without a usable backup.
Points SetPixels()
{
    Points on;
    for (int y = 0; y < kVramHeight; ++y) {
        for (int x = 0; x < kVramWidth; ++x) {
            if (GetPixel(x, y) != 0)
                on.insert({x, y});
        }
    }
    return on;
}

// Whether the glyph of a character stands at (x, y) as the text printer
// draws it.
bool GlyphShownAt(int x, int y, const char* code)
{
    // The screen is saved because the expected glyph is drawn by the real printer in the same
    // memory. It must be put back before the second reading, or the glyph would be compared with
    // itself.
    const std::vector<std::uint8_t> shown(Vram, Vram + kVramSize);
    ClearVram();
    PrintAtFull(x, y, code, 0);
    const std::string expected = Pixels(x, y, 6, 8);
    std::memcpy(Vram, shown.data(), kVramSize);
    return Pixels(x, y, 6, 8) == expected;
}

class MathLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MathState = {};
        MathMatrixSizeReset();
        ClearVram();
    }
    void TearDown() override { MathState = {}; }

    // Measures the text with drawing off.
    bool Measure(const std::string& bytes, MathBox* box)
    {
        m_buffer = MathBuffer(bytes);
        const MathText t = MathTextOf(m_buffer.data());
        // MathLayout is called without MathShowExpr around it, so the state it reads is set here,
        // which also clears what an earlier case left.
        MathState.enabled = 1;
        MathState.drawing = 0;
        MathState.listGuard = 0;
        return MathLayout(t, 0, box, 0, 60);
    }

    // Shows the text; the result.
    int Show(const std::string& bytes, int cursor, bool showCursor, int yOffset = 0, int arrows = 1)
    {
        // The text and the cursor are copied into the fixture because showing may change both.
        // Tests read them afterwards to see whether it did.
        m_buffer = MathBuffer(bytes);
        m_cursor = static_cast<std::uint16_t>(cursor);
        return MathShowExpr(m_buffer.data(), &m_cursor, 0, yOffset, showCursor ? 1 : 0, arrows, 1, &m_height,
                            &m_width);
    }

    ShellRig rig;
    std::vector<TokByte> m_buffer;
    std::uint16_t m_cursor = 0;
    int m_height = 0;
    int m_width = 0;
};

const std::string kHalf = MathBytes("BB 1D 1A '1' 1B 1A '2' 1B 1E");

TEST_F(MathLayoutTest, TemplateBoxesHaveTheirSizes)
{
    // Matrix rows stand one pixel apart, so two rows of characters 8 high make 8 + 1 + 8 = 17.
    const struct {
        std::string text;
        int width;
        int height;
        int descent;
    } cases[] = {
        {kHalf, 8, 18, 8},
        {MathBytes("86 1D 1A 'x' 1B 1E"), 13, 10, 3},
        {MathBytes("'x' A8 1A '2' 1B"), 13, 12, 3},
        {MathBytes("97 1D 1A 'x' 1B 1E"), 18, 9, 3},
        {MathBytes("7F5C 84 '1' 1C '2' 94"), 30, 8, 3},
        {MathBytes("7F5D A4 A4 '1' 1C '2' B4 A4 '3' 1C '4' B4 B4"), 31, 17, 8},
    };
    for (const auto& c : cases) {
        MathBox box = {};
        ASSERT_TRUE(Measure(c.text, &box));
        EXPECT_EQ(box.width, c.width);
        EXPECT_EQ(box.height, c.height);
        EXPECT_EQ(box.descent, c.descent);
    }
}

TEST_F(MathLayoutTest, FractionBarRunsFromOneToSevenAndTheResultIsRightAligned)
{
    EXPECT_EQ(Show(kHalf, 0, false), 1);
    EXPECT_EQ(m_width, 8);
    EXPECT_EQ(m_height, 18);
    // The reference line lies at 18 - 8 - 2 = 8; the text starts at 120.
    EXPECT_EQ(Pixels(119, 8, 9, 1), ".." + std::string(7, '#'));

    ClearVram();
    EXPECT_EQ(Show(MathBytes("'1234567890'"), 0, false), 1);
    const std::vector<std::uint8_t> shown(Vram, Vram + kVramSize);
    ClearVram();
    // Results end at the right edge: ten characters of 6 pixels take 60, so the text starts at 128
    // - 60 = 68. The whole screen is compared, so a stray pixel anywhere would show.
    PrintAtFull(68, 0, "1234567890", 0);
    EXPECT_EQ(std::vector<std::uint8_t>(Vram, Vram + kVramSize), shown);
}

TEST_F(MathLayoutTest, NestedListsAndMatricesInListsCannotBeLaidOut)
{
    for (const char* text : {"7F5C 84 7F5C 84 '1' 94 94", "7F5C 84 7F5D A4 A4 '1' B4 B4 94",
                             "7F5D A4 A4 7F5C 84 '1' 94 B4 B4"}) {
        MathBox box = {};
        EXPECT_FALSE(Measure(MathBytes(text), &box)) << text;
    }
    MathBox box = {};
    // Two lists side by side are allowed. Only nesting is refused, so the first list must be
    // closed off before the second is met.
    EXPECT_TRUE(Measure(MathBytes("7F5C 84 '1' 94 '+' 7F5C 84 '2' 94"), &box));
}

// Twenty-five halves: 200 pixels.
std::string WideText()
{
    std::string s;
    for (int i = 0; i < 25; ++i)
        s += kHalf;
    return s;
}

TEST_F(MathLayoutTest, AWideTextScrollsToItsCursorInEightPixelSteps)
{
    const std::string wide = WideText();
    // The result 0 doesn't mean failure here: the text is wider than the screen, is drawn scrolled
    // and reports a width of 128. A text that can't be laid out also gives 0, but with a width of
    // 0.
    EXPECT_EQ(Show(wide, static_cast<int>(wide.size()), true), 0);
    EXPECT_EQ(m_width, 128);
    EXPECT_EQ(MathState.hScroll % 8, 0);
    EXPECT_GT(MathState.hScroll, 0);
    // The cursor is 6 pixels wide, so 122 is the last column where it fits on a screen of 128. The
    // next check keeps it near that edge, so the scroll goes no further than its steps require.
    EXPECT_LE(MathState.cursorX, 122);
    EXPECT_GE(MathState.cursorX + 6, 122 - 8);
    // The left arrow on the reference line's character row (8 - 3 = 5).
    EXPECT_TRUE(GlyphShownAt(0, 5, "\xE6\x9A"));
    EXPECT_TRUE(MatchesGolden("math_wide_scrolled"));
}

TEST_F(MathLayoutTest, AnArrowOnTheAreasLastRowsIsCutAtItsBottom)
{
    PrintAtFull(0, 50, "\xE6\x9A", 0);
    // Only seven of the glyph's eight rows are kept, since the area ends at row 56 and the arrow
    // starts at row 50.
    const std::string arrowTop = Pixels(0, 50, 6, 7);
    ClearVram();
    const std::string wide = WideText();
    // Fractions 18 high with descent 8: the reference line at 18 - 8 - 2 + 45
    // = 53, the arrow's row 50.
    EXPECT_EQ(Show(wide, static_cast<int>(wide.size()), true, 45), 0);
    EXPECT_EQ(Pixels(0, 50, 6, 7), arrowTop);
    // The eighth row of the arrow would fall on row 57 and has to be missing, as does anything
    // else below the area.
    for (int y = 57; y < kVramHeight; ++y) {
        for (int x = 0; x < kVramWidth; ++x)
            EXPECT_EQ(GetPixel(x, y), 0) << x << "," << y;
    }
}

TEST_F(MathLayoutTest, WithoutACursorTheScrollCountsSteps)
{
    const std::string wide = WideText();
    // With no cursor shown, the cursor argument is the number of scroll steps of 8 pixels.
    EXPECT_EQ(Show(wide, 0, false, 0, 0), 0);
    EXPECT_EQ(MathState.hScroll, 0);
    EXPECT_TRUE(GlyphShownAt(122, 5, "\xE6\x9F")); // the plain right arrow
    ClearVram();
    // Ten steps would leave 120 pixels: one step less.
    EXPECT_EQ(Show(wide, 10, false, 0, 0), 0);
    // The corrected count is written back to the caller: 9 steps are 72 pixels, which leaves 200 -
    // 72 = 128, just a full screen.
    EXPECT_EQ(m_cursor, 9);
    EXPECT_EQ(MathState.hScroll, 72);
    EXPECT_TRUE(GlyphShownAt(0, 5, "\xE6\xAF")); // the plain left arrow
}

TEST_F(MathLayoutTest, ATallMatrixShowsItsVerticalArrows)
{
    std::string tall = MathBytes("7F5D A4");
    for (int r = 0; r < 6; ++r)
        tall += MathBytes("A4") + kHalf + MathBytes("B4");
    tall += MathBytes("B4");
    EXPECT_EQ(Show(tall, 0, false, 0), 1);
    // Six rows of fractions 18 high with five gaps of one pixel make 113, more than the area
    // shows.
    EXPECT_EQ(m_height, 6 * 18 + 5);
    EXPECT_TRUE(GlyphShownAt(61, 49, "\xE6\x9D"));
    // At offset 0 nothing is hidden above, so only the lower arrow may appear. Scrolled by 20, the
    // matrix has hidden parts on both sides and shows both arrows.
    EXPECT_FALSE(GlyphShownAt(61, 0, "\xE6\x9C"));
    ClearVram();
    Show(tall, 0, false, -20);
    EXPECT_EQ(MathState.vScroll, 20);
    EXPECT_TRUE(GlyphShownAt(61, 49, "\xE6\x9D"));
    EXPECT_TRUE(GlyphShownAt(61, 0, "\xE6\x9C"));
}

TEST_F(MathLayoutTest, LinesAreCutAtTheAreasEdgesBeforeTheyAreDrawn)
{
    MathState.drawing = 1;
    MathState.enabled = 1;
    // Builds the expected points from a start, a step and a range. In the first case x runs from 5
    // to 20 and y is 20 - x, so the line enters at the margin at (5, 15) and leaves at (20, 0).
    const auto line = [](int from, int to, int x0, int y0, int dx, int dy) {
        Points p;
        for (int i = from; i <= to; ++i)
            p.insert({x0 + dx * i, y0 + dy * i});
        return p;
    };
    const struct {
        int x1, y1, x2, y2, margin, vScroll;
        Points points;
    } cases[] = {
        {-10, 30, 30, -10, 5, 0, line(5, 20, 0, 20, 1, -1)},   // cut at the margin and at row 0
        {100, 70, 140, 30, 0, 0, line(114, 127, 0, 170, 1, -1)}, // cut at row 56 and column 127
        {-5, -5, -1, -1, 0, 0, {}},                              // wholly outside
        // A radical's stroke whose top is scrolled away: the cut end keeps its
        // column, so the stroke's last point moves over with it.
        {3, 20, 4, 2, 0, 10, [] {
             // The scroll of 10 turns the rows 20 and 2 into 10 and -8. The cut end lies on row 0
             // and keeps column 4, and the rest of the stroke stands in column 3.
             Points p = {{4, 0}};
             for (int y = 1; y <= 10; ++y) p.insert({3, y});
             return p;
         }()},
    };
    for (const auto& c : cases) {
        ClearVram();
        MathState.margin = static_cast<std::uint8_t>(c.margin);
        MathState.vScroll = static_cast<std::uint8_t>(c.vScroll);
        MathDrawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(SetPixels(), c.points) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST_F(MathLayoutTest, TallBracketsOfEachKind)
{
    MathState.drawing = 1;
    MathState.enabled = 1;
    const MathBox box = {6, 18, 8};
    // y 30, d 8, h 18: the box spans rows 21..38, its top at y + d - h = 20.
    const struct {
        int cls;
        Points points;
    } cases[] = {
        {MATH_CLASS_PAREN_OPEN, [] {
             Points p = {{13, 23}, {13, 37}, {14, 22}, {14, 38}};
             for (int y = 24; y <= 36; ++y) p.insert({12, y});
             return p;
         }()},
        {MATH_CLASS_PAREN_CLOSE, [] {
             Points p = {{12, 23}, {12, 37}, {11, 22}, {11, 38}};
             for (int y = 24; y <= 36; ++y) p.insert({13, y});
             return p;
         }()},
        {MATH_CLASS_BRACE_OPEN, [] {
             Points p = {{11, 30}, {13, 22}, {13, 38}};
             for (int y = 23; y <= 37; ++y)
                 if (y != 30) p.insert({12, y});
             return p;
         }()},
        {MATH_CLASS_BRACE_CLOSE, [] {
             Points p = {{14, 30}, {12, 22}, {12, 38}};
             for (int y = 23; y <= 37; ++y)
                 if (y != 30) p.insert({13, y});
             return p;
         }()},
        {MATH_CLASS_SQUARE_OPEN, [] {
             Points p = {{13, 22}, {14, 22}, {13, 38}, {14, 38}};
             for (int y = 22; y <= 38; ++y) p.insert({12, y});
             return p;
         }()},
        {MATH_CLASS_SQUARE_CLOSE, [] {
             Points p = {{12, 22}, {11, 22}, {12, 38}, {11, 38}};
             for (int y = 22; y <= 38; ++y) p.insert({13, y});
             return p;
         }()},
    };
    for (const auto& c : cases) {
        ClearVram();
        MathDrawBracket(box, 10, 30, c.cls);
        EXPECT_EQ(SetPixels(), c.points) << c.cls << "\n" << Pixels(8, 20, 10, 20);
    }
    // A box of one line gets the plain character.
    ClearVram();
    MathDrawBracket({6, 8, 3}, 12, 11, MATH_CLASS_SQUARE_OPEN);
    // The character's row lies 3 above the reference line, so 11 gives 8, the same offset as for
    // the scroll arrows.
    const std::string drawn = Pixels(12, 8, 6, 8);
    ClearVram();
    PrintAtFull(12, 8, "[", 0);
    EXPECT_EQ(drawn, Pixels(12, 8, 6, 8));
}

TEST_F(MathLayoutTest, PicturesOfTheTemplates)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"math_fraction", MathBytes("BB 1D 1A '12' 1B 1A '345' 1B 1E")},
        {"math_square_root", MathBytes("86 1D 1A '2+' BB 1D 1A '1' 1B 1A '3' 1B 1E 1B 1E")},
        {"math_integral", MathBytes("8D 1A 'X' A8 1A '2' 1B 1C '0' 1C '1' 1B")},
        {"math_sum", MathBytes("7F29 1A 'K' 1C 'K' 1C '1' 1C '10' 1B")},
        {"math_matrix_2x3", MathBytes("7F5D A4 A4 '1' 1C '22' 1C '3' B4 A4 '4' 1C '5' 1C '666' B4 B4")},
        {"math_nested_power", MathBytes("'2' A8 1A '3' A8 1A 'X' 1B 1B '+' A5 1D 1A '2' A8 1A '2' 1B 1B 1E")},
    };
    for (const auto& c : cases) {
        ClearVram();
        // The offset of 8 moves the picture down by one text line, so drawing that ignored it
        // would not match.
        EXPECT_EQ(Show(c.text, 0, false, 8), 1) << c.name;
        EXPECT_TRUE(MatchesGolden(c.name));
    }
}

TEST_F(MathLayoutTest, AResultThatCannotBeLaidOutLeavesItsLineBlank)
{
    // A screen filled beforehand shows exactly which rows are cleared: the line from 8 to 15 goes
    // blank, and the rows 7 and 16 next to it stay lit.
    std::memset(Vram, 0xFF, kVramSize);
    const std::string bad = MathBytes("'1' 1B 1A '2'");
    EXPECT_EQ(Show(bad, 0, false, 8), 0);
    EXPECT_EQ(MathString(m_buffer.data()), bad);
    // Pixels separates its rows by line breaks with none after the last, so the expected text is
    // built the same way.
    std::string blank;
    for (int r = 0; r < 8; ++r)
        blank += std::string(128, '.') + (r < 7 ? "\n" : "");
    EXPECT_EQ(Pixels(0, 8, 128, 8), blank);
    EXPECT_EQ(GetPixel(0, 7), 1);
    EXPECT_EQ(GetPixel(0, 16), 1);
}

TEST_F(MathLayoutTest, TextsWhoseMarkersDoNotNestAreNotShown)
{
    std::string pairs;
    for (int i = 0; i < 200; ++i)
        pairs += MathBytes("1B 1A");
    // Each text breaks the nesting in its own way: a close with nothing open, a fraction cut off
    // after its first slot, closes that come before their opens though the counts agree, a stray
    // template end, and a matrix without its outer close.
    for (const std::string& bad : {MathBytes("1B '1'"), MathBytes("BB 1D 1A '1' 1B"), pairs,
                                   MathBytes("'2' 1E '+3'"), MathBytes("7F5D A4 A4 '1' B4")}) {
        std::memset(Vram, 0xFF, kVramSize);
        EXPECT_EQ(Show(bad, 0, true, 0), 0);
        EXPECT_EQ(m_width, 0);
        EXPECT_EQ(MathString(m_buffer.data()), bad);
        EXPECT_EQ(GetPixel(3, 3), 0);
        EXPECT_EQ(GetPixel(3, 8), 1);
    }
}

TEST_F(MathLayoutTest, TheEditedTextFallsBackToItsBackup)
{
    TokByte text[kMathEditMax + 1] = {'1', '2'};
    SetInsertMode(INSERT_MODE_INSERT);
    // Typing the 3 also keeps the text and cursor from before the key, here "12" and 2, as the
    // backup that is used below.
    std::uint16_t cursor = MathEditKeyAt(text, 2, '3', 0);
    EXPECT_EQ(cursor, 3);
    // The edit went wrong: a slot close with nothing around it.
    text[1] = MATH_SLOT_CLOSE;
    int height = 0;
    int width = 0;
    // The broken text is replaced by the backup and shown, so the result is 1 and the width is two
    // characters of 6 pixels.
    EXPECT_EQ(MathShowExpr(text, &cursor, 0, 0, 1, 1, 1, &height, &width), 1);
    EXPECT_EQ(MathString(text), "12");
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(width, 12);
}

TEST_F(MathLayoutTest, ABackupThatCannotBeLaidOutEitherLeavesTheTextAndCursor)
{
    // The text is already broken before the key is typed, so the backup taken then can't be laid
    // out either.
    TokByte text[kMathEditMax + 1] = {'1', MATH_SLOT_CLOSE};
    SetInsertMode(INSERT_MODE_INSERT);
    std::uint16_t cursor = MathEditKeyAt(text, 2, '3', 0);
    ASSERT_EQ(cursor, 3);
    const std::string edited = MathString(text);
    ASSERT_EQ(edited, MathBytes("'1' 1B '3'"));
    std::memset(Vram, 0xFF, kVramSize);
    int height = 0;
    int width = 0;
    EXPECT_EQ(MathShowExpr(text, &cursor, 0, 8, 1, 1, 1, &height, &width), 0);
    // Neither version can be shown, so the edited text is kept instead of being replaced by a
    // backup that is no better.
    EXPECT_EQ(MathString(text), edited);
    EXPECT_EQ(cursor, 3);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(GetPixel(3, 10), 0);
    EXPECT_EQ(GetPixel(3, 20), 1);
}

TEST_F(MathLayoutTest, DeepNestingFailsLikeATooTallTemplate)
{
    // One such template is just one pixel higher than its content, so forty of them stay far below
    // the height limit. It is the depth that is refused.
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += MathBytes("97 1D 1A");
    deep += "1";
    for (int i = 0; i < 40; ++i)
        deep += MathBytes("1B 1E");
    MathBox box = {};
    EXPECT_FALSE(Measure(deep, &box));
    // Each fraction adds a denominator of 8 and 2 pixels around the bar, so twelve of them around
    // a character of 8 make 8 + 12 * 10 = 128 pixels.
    std::string tall;
    for (int i = 0; i < 12; ++i)
        tall += MathBytes("BB 1D 1A");
    tall += "1";
    for (int i = 0; i < 12; ++i)
        tall += MathBytes("1B 1A '2' 1B 1E");
    EXPECT_FALSE(Measure(tall, &box)); // 12 stacked numerators pass 120 pixels
}

} // namespace

}  // namespace math_layout_test
