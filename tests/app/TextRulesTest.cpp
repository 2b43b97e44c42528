/*
 * Checks the rules of the text windows: how keys edit the bytes, how command ids and token bytes
 * map to each other, how display bytes are shown as Unicode and read back, and what the insert
 * menu lists. Typing runs through a small editor model that applies the edit when TypeCharacter
 * handles a key and otherwise acts like a plain editor. The display tests go from single bytes to
 * pairs and whole lines, then to calculator codes, which BinToCg first turns into display bytes.
 * Bytes and ids can differ in meaning between generations 4, 5 and 7, so many tables carry the
 * generation in each row.
 */
#include <gtest/gtest.h>

#include <QString>

#include <set>
#include <string>
#include <vector>

#include "app/text/TextMenu.h"
#include "app/text/TextRules.h"
#include "common/codes/CgCode.h"

namespace text_rules_test {

namespace {
// An editor with a caret: keys go through the typing rules, and what they leave to the editor
// takes its normal path (a character replaces the selection, Backspace removes one character).
struct Editor {
    // The typing test fills these fields by position, so their order must match its braces: text,
    // caret, generation, read-only.
    std::string text;
    int caret = 0;
    int generation = 7;
    bool readOnly = false;

    Editor& Type(const std::string& keys)
    {
        for (char key : keys) {
            // The caret is passed as both ends of the selection, so this model always types with
            // nothing selected. OperatorsReplaceTheSelection covers a real selection.
            const TypingEdit edit = TypeCharacter(text, caret, caret, key, generation, readOnly);
            if (edit.handled) {
                // The range to replace comes from the rules and need not start at the caret. The
                // caret then goes behind what was inserted: from 1, to 2 and one new byte put it
                // at 2.
                text.replace(std::size_t(edit.from), std::size_t(edit.to - edit.from), edit.insert);
                caret = edit.from + int(edit.insert.size());
            } else if (readOnly) {
                // This comes after the handled branch on purpose. An edit the rules returned for a
                // read-only text would still be applied, and the read-only case would then fail.
                continue;
            } else if (key == '\b') {
                // The caret steps back first and the byte it lands on is removed. At position 0
                // there is nothing to remove and the text stays.
                if (caret > 0)
                    text.erase(std::size_t(--caret), 1);
            } else {
                // A carriage return is stored as a line feed, the break form the text uses. There
                // is no branch for Delete (0x7F), so unless the rules handle it, it would be
                // inserted as a character and the header case would fail.
                text.insert(std::size_t(caret++), 1, key == '\r' ? '\n' : key);
            }
        }
        return *this;
    }
};

// Takes ints because values such as 0xC0 in a list of char would be a narrowing error where char
// is signed. It also keeps a letter after a byte from being read as part of a hex escape.
std::string B(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += char(b);
    return s;
}
} // namespace

TEST(TextRules, TypingRulesPerGeneration)
{
    struct Case {
        const char* name;
        int generation;
        std::string text;
        int caret;
        std::string keys;
        bool readOnly;
        std::string expected;
        int expectedCaret;
    };
    // Carets count bytes, with the mark and the line feed as one each. In "enter after a mark" the
    // caret at 2 is between 0xD9 and its break; the new mark and break go in after that break, and
    // the caret ends at 5, before B. Backspace on either side of the break takes the mark with it,
    // while the break ending the first line can't be removed.
    const Case cases[] = {
        {"operators gen 7", 7, "", 0, "A*B/D", false, B({'A', 0xC0, 'B', 0xC1, 'D'}), 5},
        {"operators gen 4", 4, "", 0, "A*B/D", false, B({'A', 0xA3, 'B', 0xA4, 'D'}), 5},
        {"enter after a mark", 7, B({'A', 0xD9, '\n', 'B'}), 2, "\r", false,
         B({'A', 0xD9, '\n', 0xD9, '\n', 'B'}), 5},
        {"enter inside a line", 4, "AB", 1, "\r", false, B({'A', 0xB7, '\n', 'B'}), 3},
        {"enter at the end", 7, "AB", 2, "\r", false, B({'A', 'B', 0xD9, '\n'}), 4},
        {"backspace at a line start", 7, B({'H', '\n', 'A', 0xD9, '\n', 'B'}), 5, "\b", false, "H\nAB", 3},
        {"backspace at a line start, second mark", 4, B({'H', '\n', 'A', 0xBB, '\n', 'B'}), 5, "\b", false,
         "H\nAB", 3},
        {"backspace after a mark", 7, B({'H', '\n', 'A', 0xD9, '\n', 'B'}), 4, "\b", false, "H\nAB", 3},
        {"backspace after a line without mark", 7, "H\nA\nB", 4, "\b", false, "H\nAB", 3},
        {"backspace keeps the header's break", 7, B({'H', '\n', 'A', 0xD9, '\n'}), 2, "\b", false,
         B({'H', '\n', 'A', 0xD9, '\n'}), 2},
        {"delete keeps the header's break", 4, B({'H', '\n', 'A', 0xB7, '\n'}), 1, "\x7F", false,
         B({'H', '\n', 'A', 0xB7, '\n'}), 1},
        {"backspace of a letter", 7, "AB", 2, "\b", false, "A", 1},
        {"backspace at the start", 7, "AB", 0, "\b", false, "AB", 0},
        {"read-only passes through", 7, "AB", 1, "*\r\b", true, "AB", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh editor for each row, so text and caret never carry over between cases.
        Editor editor{c.text, c.caret, c.generation, c.readOnly};
        editor.Type(c.keys);
        EXPECT_EQ(editor.text, c.expected);
        EXPECT_EQ(editor.caret, c.expectedCaret);
    }
}

TEST(TextRules, OperatorsReplaceTheSelection)
{
    // One byte, B, is selected (1 to 2) and the edit covers just that range. Generation 5 gives
    // the same 0xC0 as generation 7, where generation 4 has 0xA3.
    const TypingEdit edit = TypeCharacter("ABC", 1, 2, '*', 5, false);
    EXPECT_TRUE(edit.handled);
    EXPECT_EQ(edit.from, 1);
    EXPECT_EQ(edit.to, 2);
    EXPECT_EQ(edit.insert, B({0xC0}));
}

TEST(TextRules, TokenCommandsAndBytes)
{
    struct Case {
        unsigned id;
        int generation;
        std::string bytes;
    };
    // The low byte of the id is the token's last byte and the high byte chooses the lead. 32897 is
    // 0x8081 and gives 0x81 alone; 33189 is 0x81A5 and gives 0x7F 0xA5. From 0x8200 on, each block
    // has its own lead: 0xF7, 0xF9, 0xE5, 0xE6.
    const Case cases[] = {
        {32897, 7, B({0x81})},          // sin
        {32781, 4, B({0x0D})},          // the line end
        {33189, 7, B({0x7F, 0xA5})},
        {33189, 4, B({0x7F, 0xA6})},    // exchanged for generation 4
        {33190, 4, B({0x7F, 0xA5})},
        {33190, 5, B({0x7F, 0xA6})},
        {33105, 7, B({0x7F, 0x51})},    // List
        {0x8200 + 0x0C, 7, B({0xF7, 0x0C})},
        {0x8300 + 0x23, 7, B({0xF9, 0x23})},
        {0x8400 + 0x01, 7, B({0xE5, 0x01})},
        {0x8500 + 0xDE, 7, B({0xE6, 0xDE})},
        {0x8000, 7, ""},                // below the first
        {0x8324, 7, ""},                // between the ranges
        {0x85DF, 7, ""},                // past the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TokenBytesOfCommand(c.id, c.generation), c.bytes);
        // CommandOfToken takes no generation, so the pair exchanged in generation 4 can't come
        // back to its own id: 33189 gives 0x7F 0xA6 there, which reads back as 33190. Ids without
        // bytes have nothing to look up.
        if (!c.bytes.empty() && c.generation != 4) {
            EXPECT_EQ(CommandOfToken(c.bytes), c.id);
        }
    }
    // Bytes that are no token, and no bytes at all, give 0, which no token command uses.
    EXPECT_EQ(CommandOfToken(B({0x12, 0x34})), 0u);
    EXPECT_EQ(CommandOfToken(""), 0u);
}

TEST(TextRules, EnabledTokensPerGeneration)
{
    struct Case {
        std::string token;
        bool gen4, gen5, gen7;
    };
    const Case cases[] = {
        {B({0x81}), true, true, true},
        {B({0xBB}), false, false, true},
        {B({0x13}), true, false, true},
        {B({0xF5}), true, false, true},
        {B({0x7F, 0x85}), false, false, true},
        {B({0x7F, 0xC5}), true, false, false},
        {B({0x7F, 0xCC}), true, false, true},
        {B({0x7F, 0xE9}), false, false, true},
        {B({0xF7, 0x3F}), false, false, true},
        {B({0xF7, 0x3E}), true, false, false},
        {B({0xF9, 0x05}), false, true, true},
        {B({0xF9, 0x23}), false, true, false},
        {B({0xE5, 0x10}), false, false, true},
        {B({0xE6, 0x01}), false, false, true},
    };
    for (const Case& c : cases) {
        const unsigned id = CommandOfToken(c.token);
        SCOPED_TRACE(id);
        // Without this stop, a token that wasn't found would go on with id 0, and the checks would
        // test that id in place of the row's token.
        ASSERT_NE(id, 0u);
        EXPECT_EQ(IsTokenEnabled(id, 4), c.gen4);
        EXPECT_EQ(IsTokenEnabled(id, 5), c.gen5);
        EXPECT_EQ(IsTokenEnabled(id, 7), c.gen7);
    }
    // 51000 is the first font size command, so an id from elsewhere in the menu must not count as
    // a token.
    EXPECT_FALSE(IsTokenEnabled(51000, 7));
}

TEST(TextRules, TitleOfAnItemWindow)
{
    CString path, title;
    // The window's path is the file and the item with a line feed between them. The title takes
    // the last part of the file's path and puts the item in brackets.
    ASSERT_TRUE(SplitItemWindowPath("/home/u/data/Default.g1r\nPROG1", path, title));
    EXPECT_STREQ(path.GetString(), "/home/u/data/Default.g1r");
    EXPECT_STREQ(title.GetString(), "Default.g1r(PROG1)");
    ASSERT_TRUE(SplitItemWindowPath("Catalog1\nA", path, title));
    EXPECT_STREQ(title.GetString(), "Catalog1(A)");
    // Without a line feed there is no item, and the call reports failure.
    EXPECT_FALSE(SplitItemWindowPath("no item", path, title));
}

TEST(TextRules, FontSizesAndMarks)
{
    int count = 0;
    const FontSizeRow* rows = FontSizeTable(count);
    ASSERT_EQ(count, 8);
    const int heights[] = {-10, -11, -14, -16, -19, -20, -28, -42};
    // The ids run without a gap from 51000 to 51007 in table order. The lookup must return the
    // table's own row, so addresses are compared and not contents.
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(rows[i].id, 51000u + unsigned(i));
        EXPECT_EQ(rows[i].height, heights[i]);
        EXPECT_EQ(FindFontSize(rows[i].id), &rows[i]);
    }
    EXPECT_STREQ(FindFontSize(51006)->text, "&18");
    // One past the last row, which is 51007.
    EXPECT_EQ(FindFontSize(51008), nullptr);
    EXPECT_EQ(MarksOfGeneration(4).lineEnd2, 0xBB);
    EXPECT_EQ(MarksOfGeneration(5).lineEnd2, 0xD8);
}

// Showing a byte must lose nothing, because an edited text is turned back into bytes from what is
// shown. Two bytes with the same look would make that way back ambiguous.
TEST(TextRules, EveryDisplayByteHasItsOwnCharacter)
{
    for (int generation : {4, 5, 7}) {
        // Collected anew for each generation: the same character may belong to different bytes in
        // two fonts, as the multiplication sign does below.
        std::set<std::u16string> seen;
        for (int b = 0; b < 256; ++b) {
            const std::u16string shown = DisplayTextOf((unsigned char)b, generation);
            ASSERT_FALSE(shown.empty());
            EXPECT_LE(shown.size(), 2u);
            // Even the line feed byte gets a visible character here, so showing a single byte
            // never breaks a line.
            EXPECT_EQ(shown.find(u'\n'), std::u16string::npos);
            EXPECT_TRUE(seen.insert(shown).second) << "generation " << generation << " byte " << b;
            std::vector<ShownSpan> spans;
            EXPECT_EQ(DisplayBytesOf(shown, generation, &spans), std::string(1, char(b)))
                << "generation " << generation << " byte " << b;
            // One byte gives one span covering all its characters, also when the glyph takes two
            // of them.
            ASSERT_EQ(spans.size(), 1u);
            EXPECT_EQ(spans[0].from, 0);
            EXPECT_EQ(spans[0].to, int(shown.size()));
            if (b >= 0x20 && b < 0x7F) {
                EXPECT_EQ(shown, std::u16string(1, char16_t(b)));
            }
        }
        unsigned char none = 0;
        // A character the font lacks is reported as not found, and in a text it is dropped without
        // leaving a byte.
        EXPECT_FALSE(DisplayByteOf(U'\u4E00', generation, none));
        EXPECT_EQ(DisplayBytesOf(u"\u4E00", generation), "");
    }
    // These are the bytes that typing '*' gives in generations 7 and 4, so both show as a
    // multiplication sign.
    EXPECT_EQ(DisplayTextOf(0xC0, 7), u"\u00D7");
    EXPECT_EQ(DisplayTextOf(0xA3, 4), u"\u00D7");
    EXPECT_NE(DisplayTextOf(0xD9, 7), DisplayTextOf(0xD8, 7));
}

TEST(TextRules, ShownTextReadsBackToTheSameBytesForEveryPairOfBytes)
{
    // Every two bytes side by side, so that no glyph's text runs into its neighbour's on the way back
    // (the two-character glyphs above all).
    for (int generation : {4, 5, 7}) {
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                // The line feed is left out of the pairs: alone it is covered by the test above,
                // and as a real break by the test of whole lines below.
                if (first == '\n' || second == '\n')
                    continue;
                const std::u16string shown =
                    DisplayTextOf((unsigned char)first, generation) + DisplayTextOf((unsigned char)second, generation);
                const std::string bytes{char(first), char(second)};
                // Stops at the first bad pair, since one wrong glyph would otherwise fail with
                // hundreds of neighbours.
                ASSERT_EQ(DisplayBytesOf(shown, generation), bytes)
                    << "generation " << generation << " bytes " << first << " " << second;
            }
        }
    }
}

TEST(TextRules, ShownTextOfWholeLinesReadsBack)
{
    // The inverse sine of each font, with a line break (both forms the editor gives) and a character
    // the font lacks, which is dropped.
    std::vector<ShownSpan> spans;
    EXPECT_EQ(DisplayBytesOf(u"sin\u207B\u00B9 X\nA\u2029\u4E00B", 4, &spans), "sin\xFC X\nA\nB");
    // Twelve characters give ten bytes: the inverse mark takes characters 3 and 4 but is one byte,
    // and the unknown character at 10 gives none. So span 3 runs from 3 to 5, span 4 starts at 5
    // and the last, for B, at 11.
    ASSERT_EQ(spans.size(), 10u);
    EXPECT_EQ(spans[3].from, 3);
    EXPECT_EQ(spans[3].to, 5);
    EXPECT_EQ(spans[4].from, 5);
    EXPECT_EQ(spans[9].from, 11);
    EXPECT_EQ(DisplayBytesOf(u"sin\u207B\u00B9 ", 7), "sin\xCE ");
    EXPECT_EQ(DisplayBytesOf(u"x\u03C3n\u208B\u2081", 7), "x\xE7n\xCF");
    // A half of a two-character glyph alone shows no byte.
    EXPECT_EQ(DisplayBytesOf(u"\u207B", 7), "");
    // The two sets of subscript digits keep their own bytes.
    EXPECT_EQ(DisplayBytesOf(u"f\u2081a\u2081\u034F", 7), "f\xA1" "a\xC3");
    // The joiner U+034F after the digit chooses the other byte: 0xF1 without it, 0xA7 with it. The
    // literal is split because the letter a would otherwise be read as part of the hex escape.
    EXPECT_EQ(DisplayBytesOf(u"f\u2081a\u2081\u034F", 4), "f\xF1" "a\xA7");
}

// The display spelling of a calculator code, shown as the text and grid windows show it.
QString Shown(const std::string& codes, int generation)
{
    // The length goes with the pointer because a code may be a zero byte, as in the test of all
    // codes below.
    CKesCgCode text(codes.data(), int(codes.size()));
    text.BinToCg(short(generation));
    QString shown;
    // Line breaks in the spelling are skipped, so the rows for code 0x0D compare only the visible
    // mark.
    for (char b : text.GetStrData().str())
        if (b != '\r' && b != '\n')
            shown += QString::fromStdU16String(DisplayTextOf((unsigned char)b, generation));
    return shown;
}

TEST(TextRules, TokensShowTheCalculatorsCharacters)
{
    struct Case {
        int generation;
        std::string codes;
        const char16_t* shown;
    };
    // The codes are calculator bytes, not display bytes. Code 0x91 must look the same in every
    // generation although the inverse mark is byte 0xFC in generation 4 and 0xCE in generation 7.
    // Blanks in an expected text belong to the spelling.
    const Case cases[] = {
        {4, "\x91", u"sin\u207B\u00B9 "},   {5, "\x91", u"sin\u207B\u00B9 "},
        {7, "\x91", u"sin\u207B\u00B9 "},   {4, "\xB1", u"sinh\u207B\u00B9 "},
        {4, "\xC5", u"x\u03C3n\u208B\u2081"}, {7, "\xC5", u"x\u03C3n\u208B\u2081"},          {4, "\x0F", u"\u1D07"},
        {7, "\x0F", u"\u1D07"},              {4, "\x86", u"\u221A"},
        {7, "\x96", u"\u00B3\u221A"},        {4, "\x96", u"\u00B3\u221A"},
        {4, "\xCE\xD0", u"\u03B8\u03C0"},    {7, "\xCE\xD0", u"\u03B8\u03C0"},
        {4, "\x0E\x13", u"\u2192\u21D2"},    {7, "\x0E\x13", u"\u2192\u21D2"},
        {4, "\x11\x10\x12", u"\u2260\u2264\u2265"}, {7, "\x11\x10\x12", u"\u2260\u2264\u2265"},
        {4, "\xA9\xB9", u"\u00D7\u00F7"},    {7, "\xA9\xB9", u"\u00D7\u00F7"},
        {4, "\xBB\x8B\x9B", u"\u231F\u00B2\u207B\u00B9"}, {7, "\xBB\x8B\x9B", u"\u231F\u00B2\u207B\u00B9"},
        {7, "\x87" "4", u"\u20104"},        {4, "\x87" "4", u"\u20104"},
        {7, "\x9C", u"\u00B0"},              {4, "\x9C", u"\u00B0"},
        {7, "\x7F\x78", u"x\u2081"},         {4, "\x7F\x78", u"x\u2081"},
        {7, "\xC6\xC4", u"y\u03C3nx\u03C3n"}, {7, "\x7F\x53", u"\u221E"},
        {7, "\x0C", u"\u25E2"},              {4, "\x0C", u"\u25E2"},
        {7, "\x0D", u"\u21B5"},              {4, "\x0D", u"\u21B5"},
        // The sequence names' subscripts: the digit, and an invisible joiner that keeps the byte.
        {7, "\x7F\xA4", u"a\u2080\u034F"},    {4, "\x7F\xA4", u"\uFF41\u2080\u034F"},
        {5, "\x7F\xA5", u"a\u2081\u034F"},    {4, "\x7F\xA1", u"\uFF41\u2099\u208A\u2081\u034F"},
        {7, "\x7F\xA6", u"a\u2082\u034F"},    {4, "\x7F\xA5", u"\uFF41\u2082\u034F"},
        {7, "\x7F\x50", u"\u2148"},          {7, "\xF7\xF8", u"\u220F("},
        // The statistics letters: x and p with their bar or hat, and the correlation r (a letter r
        // with the invisible joiner, beside the plain r).
        {4, "\xC2", u"x\u0304"},            {5, "\xC2", u"x\u0304"},           {7, "\xC2", u"x\u0304"},
        {4, "\x7F\xC3", u"x\u03042"},       {7, "\x7F\xC2", u"x\u03041"},      {4, "\xCB", u"x\u0302"},
        {7, "\xCB", u"x\u0302"},            {4, "\x7F\xC7", u"p\u0302"},       {7, "\x7F\xC8", u"p\u03021"},
        {4, "\xCD", u"r\u034F"},            {7, "\xCD", u"r\u034F"},           {5, "\xCD" "r", u"r\u034Fr"},
        // The second division sign and the mixed fraction mark of generation 4.
        {4, "\x7F\xBC", u" Int\u00F7\u034F "}, {4, "\xF7\x38", u"a\u231F\u034Fb/c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.codes, c.generation), QString::fromUtf16(c.shown))
            << "generation " << c.generation << " shows " << Shown(c.codes, c.generation).toStdString();
}

TEST(TextRules, NoCodeOfAnyGenerationShowsAStandIn)
{
    // Every code of every display spelling, one font at a time: each glyph it uses shows a
    // look-alike, never a box-drawing stand-in, and never a letter of a wrong alphabet.
    for (int generation : {4, 5, 7}) {
        // Gathers the non-ASCII display bytes used by the spellings of one generation, so that
        // each glyph is checked once after the loop.
        std::set<unsigned char> glyphs;
        // A lead of 0 stands for no lead: the code is then a single byte. Six leads with 256 codes
        // each make 1536 codes per generation.
        const char leads[] = {0, '\x7F', '\xF7', '\xF9', '\xE5', '\xE6'};
        for (char lead : leads)
            for (int code = 0; code < 256; ++code) {
                std::string codes;
                if (lead)
                    codes += lead;
                codes += char(code);
                const QString shown = Shown(codes, generation);
                for (QChar c : shown)
                    EXPECT_FALSE(c.unicode() >= 0x2500 && c.unicode() < 0x2580)
                        << "generation " << generation << " code " << int((unsigned char)lead) << " " << code
                        << " shows " << shown.toStdString();
                // The spelling is made a second time because Shown returns characters, while the
                // set needs the font's bytes.
                CKesCgCode text(codes.data(), int(codes.size()));
                text.BinToCg(short(generation));
                for (char b : text.GetStrData().str())
                    if ((unsigned char)b >= 0x80)
                        glyphs.insert((unsigned char)b);
            }
        for (unsigned char b : glyphs) {
            const std::u16string text = DisplayTextOf(b, generation);
            // No accented Latin but the two look-alikes of the y statistics.
            for (char16_t c : text)
                EXPECT_FALSE(c >= 0x0100 && c < 0x0250 && c != 0x0177 && c != 0x0233)
                    << "generation " << generation << " glyph " << int(b);
        }
        // Guards the loop above, which would pass without checking anything if the spellings had
        // given no glyphs.
        EXPECT_GE(glyphs.size(), 60u);
    }
}

TEST(TextRules, LineBreaksCountTwiceAgainstTheLimit)
{
    // Only the pair of carriage return and line feed becomes one break. A lone carriage return
    // stays as it is, as the third check shows.
    EXPECT_EQ(EditorTextOf("A\r\nB\r\n"), "A\nB\n");
    EXPECT_EQ(SinkTextOf("A\nB"), "A\r\nB");
    EXPECT_EQ(EditorTextOf(B({'A', '\r', 'B'})), B({'A', '\r', 'B'}));
    // Three bytes in the editor, but four as stored, because the break is written as two.
    EXPECT_EQ(SinkLength("A\nB"), 4);
}

TEST(TextRules, InsertMenuListsNamedTokensInCodeOrder)
{
    std::string text;
    ASSERT_TRUE(TokenMenuText(32897, text));
    EXPECT_EQ(text, "sin");
    ASSERT_TRUE(TokenMenuText(32781, text));
    EXPECT_EQ(text, "CR");
    EXPECT_FALSE(TokenMenuText(0x807F, text));  // a lead byte alone
    EXPECT_FALSE(TokenMenuText(51000, text));
    // Spellings without a backslash are listed as they are; unnamed codes and the blank are not.
    ASSERT_TRUE(TokenMenuText(32905, text));
    // Id 32905 is 0x8089, the plus operator's token. The character '+' itself, 0x802B, is spelt
    // with a backslash and so isn't listed.
    EXPECT_EQ(text, "+");
    ASSERT_TRUE(TokenMenuText(0x8028, text));
    EXPECT_EQ(text, "(");
    EXPECT_FALSE(TokenMenuText(0x802B, text));  // spelt "\@2B"
    EXPECT_FALSE(TokenMenuText(0x8020, text));  // the blank

    // The pointer is used after the search loop, so the menu it points into has to outlive the
    // call that returned it.
    const MenuNode* insert = nullptr;
    for (const MenuNode& popup : TextWindowMenu())
        if (popup.title == "&Insert")
            insert = &popup;
    ASSERT_TRUE(insert);
    ASSERT_EQ(insert->children.size(), 6u);
    std::size_t listed = 0;
    bool sinListed = false, addListed = false, stopGoEscaped = false;
    for (const MenuNode& group : insert->children) {
        // Reset for each group but not for each submenu, so the ids must keep rising from one
        // submenu into the next. As the comparison is strict, it also rules out an id listed twice
        // in a group.
        unsigned last = 0;
        for (const MenuNode& submenu : group.children) {
            EXPECT_LE(submenu.children.size(), 32u) << group.title;
            for (const MenuNode& entry : submenu.children) {
                EXPECT_TRUE(IsTokenCommand(entry.id));
                EXPECT_GT(entry.id, last);
                EXPECT_FALSE(entry.title.empty());
                last = entry.id;
                // Each flag stays set once its entry is found; the id and the title must match in
                // the same entry.
                sinListed = sinListed || (entry.id == 32897 && entry.title == "sin");
                addListed = addListed || (entry.id == 32905 && entry.title == "+");
                // '&' would mark a shortcut letter in the menu.
                stopGoEscaped = stopGoEscaped || (entry.id == 0x8284 && entry.title == "Stop&&Go");
                ++listed;
            }
        }
    }
    EXPECT_TRUE(sinListed);
    EXPECT_TRUE(addListed);
    EXPECT_TRUE(stopGoEscaped);
    // The checks inside the loops say nothing about an empty menu, so the number of entries is
    // tested as well.
    EXPECT_GT(listed, 400u);
}

}  // namespace text_rules_test
