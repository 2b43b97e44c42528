// The glyph tables of the two fonts against their rules and their text art.
#include "calcsys/shell/Fonts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fonts_test {

namespace {

using Glyph = std::array<std::uint8_t, 8>;

// Copies the eight rows into an array that can be compared and used as a map key. The code must
// have a table, since GetGlyph8x8 returns null for codes such as 0x8000 and the copy would then
// read from null.
Glyph Standard(unsigned code)
{
    Glyph g{};
    std::memcpy(g.data(), GetGlyph8x8(code), g.size());
    return g;
}

// Both ends belong to the range.
void AddRange(std::set<unsigned>* codes, unsigned first, unsigned last)
{
    for (unsigned c = first; c <= last; ++c)
        codes->insert(c);
}

// The codes with a standard glyph: the one-byte codes and the four 0x7F codes of the font's
// rule, and the 0xE5 and 0xE6 codes that show as their own character.
std::set<unsigned> CodedGlyphs()
{
    std::set<unsigned> codes = {0x01, 0x03, 0x0C, 0x0D, 0x0F, 0x86, 0x87, 0x8C, 0x9C, 0xA9, 0xAC,
                                0xB5, 0xB9, 0xBB, 0xBC, 0xC2, 0xC3, 0xD8, 0x7F50, 0x7F53, 0x7F54, 0x7FC7};
    AddRange(&codes, 0x07, 0x0B);
    AddRange(&codes, 0x10, 0x13);
    AddRange(&codes, 0x1A, 0x1F);
    AddRange(&codes, 0x21, 0x7E);
    AddRange(&codes, 0xCB, 0xCD);
    // These are low bytes, to which the prefix is added: 0x01 becomes 0xE501. The first pair names
    // its type and so settles the type of the list, which lets the others be bare braces.
    for (auto [first, last] : {std::pair{0x01u, 0x1Eu}, {0x20u, 0x35u}, {0x40u, 0x51u}, {0x53u, 0x58u},
                               {0x60u, 0x7Eu}, {0x80u, 0x82u}, {0x90u, 0xA7u}, {0xB0u, 0xDFu}})
        AddRange(&codes, 0xE500 + first, 0xE500 + last);
    for (auto [first, last] : {std::pair{0x01u, 0x35u}, {0x40u, 0x58u}, {0x60u, 0x7Eu}, {0x80u, 0x82u},
                               {0x90u, 0xAAu}, {0xB0u, 0xDFu}})
        AddRange(&codes, 0xE600 + first, 0xE600 + last);
    // Codes added later for screens that print them go here (and into the text art).
    codes.insert(0xE6AF); // the plain left scroll arrow of the math display
    return codes;
}

// The four character sets of the character select.
std::set<unsigned> CharacterSetCodes()
{
    // Listed apart from CodedGlyphs on purpose: the test checks that each of these codes is in
    // that set, so a character offered for selection cannot lack a glyph.
    std::set<unsigned> codes = {0x2B, 0x2D, 0xA9, 0xB9, 0x5E, 0x2A, 0x2F, 0x3D, 0x11, 0x3C, 0x3E, 0x10, 0x12, 0x87,
                                0x7F50, 0xE5B0, 0x0F, 0xE64F, 0x7F53, 0xE542, 0x86, 0xE551, 0xE54F, 0xE6BB, 0x7FC7,
                                0x7F54, 0x8C, 0x9C, 0xAC, 0xBC, 0xE6D6, 0xE6BC, 0xE6B6, 0x2C, 0x2E, 0x13, 0xB5, 0xBB,
                                0xE5A1, 0xE59F, 0xE5A2, 0xE5A0};
    for (auto [first, last] : {std::pair{0xE5BEu, 0xE5BFu}, {0xE6B0u, 0xE6B1u}, {0xE5A3u, 0xE5A4u},
                               {0xE6B7u, 0xE6B9u}, {0xE5C0u, 0xE5DFu}, {0xC2u, 0xC3u}, {0xCBu, 0xCCu},
                               {0xE6BDu, 0xE6CBu}, {0xE6CCu, 0xE6D5u}, {0xE6B2u, 0xE6B5u}, {0xE6D7u, 0xE6DEu},
                               {0x21u, 0x29u}, {0x3Au, 0x3Bu}, {0x3Fu, 0x40u}, {0x5Bu, 0x5Du}, {0x5Fu, 0x60u},
                               {0x7Bu, 0x7Eu}, {0xE594u, 0xE598u}, {0xE590u, 0xE593u}, {0xE599u, 0xE59Eu},
                               {0xE5A5u, 0xE5A7u}, {0xE5B5u, 0xE5B6u}, {0xE5B8u, 0xE5BCu}, {0xE690u, 0xE6AAu},
                               {0xE540u, 0xE551u}, {0xE553u, 0xE558u}, {0xE501u, 0xE51Eu}, {0xE520u, 0xE535u},
                               {0xE560u, 0xE57Eu}, {0xE580u, 0xE582u}, {0xE640u, 0xE658u}, {0xE601u, 0xE635u},
                               {0xE660u, 0xE67Eu}, {0xE680u, 0xE682u}})
        AddRange(&codes, first, last);
    return codes;
}

// Gives 4 times 256, or 1024, codes. Prefix 0x00 yields the one-byte codes, and all four prefixes
// have tables, so Standard can be called on the results.
std::vector<unsigned> TableCodes()
{
    std::vector<unsigned> codes;
    for (unsigned prefix : {0x00u, 0x7Fu, 0xE5u, 0xE6u})
        for (unsigned low = 0; low < 256; ++low)
            codes.push_back(prefix << 8 | low);
    return codes;
}

TEST(Fonts, TheLetterAInBothFonts)
{
    // One byte is one row with the leftmost pixel in the top bit: 0x38 is 0011 1000, three pixels
    // starting at the third column.
    EXPECT_EQ(Standard('A'), (Glyph{0x38, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x44, 0x00}));
    int width = -1;
    const std::uint8_t* small = GetMiniGlyph('A', &width);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(width, 4);
    // A glyph of width 4 packs two rows into a byte, the upper row in the high four bits, so six
    // rows take three bytes.
    EXPECT_EQ(small[0], 0x4A); // rows 0100, 1010
    EXPECT_EQ(small[1], 0xEA); // 1110, 1010
    EXPECT_EQ(small[2], 0xA0); // 1010, 0000
}

TEST(Fonts, ExactlyTheCodedGlyphsAreDrawnAndAllDiffer)
{
    const std::set<unsigned> coded = CodedGlyphs();
    std::map<Glyph, unsigned> seen;
    int perPrefix[2] = {0, 0};
    for (unsigned code : TableCodes()) {
        const Glyph g = Standard(code);
        const bool drawn = g != Glyph{};
        // Works both ways: a listed code must have pixels and an unlisted one must be blank. A new
        // glyph therefore needs an entry in CodedGlyphs as well.
        EXPECT_EQ(drawn, coded.count(code) == 1) << std::hex << code;
        // Blank glyphs are all alike and would fail the uniqueness check below.
        if (!drawn)
            continue;
        // 0x83 is 1000 0011, which leaves five usable columns; 0x7C fills them.
        for (std::uint8_t row : g)
            EXPECT_EQ(row & 0x83, 0) << std::hex << code << ": the left column and bits 1, 0 stay blank";
        EXPECT_EQ(g[7], 0) << std::hex << code << ": the bottom row stays blank";
        // When the shape is already known, emplace keeps the old entry, and the message can name
        // the earlier code with the same shape.
        const auto [it, fresh] = seen.emplace(g, code);
        EXPECT_TRUE(fresh) << std::hex << code << " looks like " << it->second;
        if (code >> 8 == 0xE5 || code >> 8 == 0xE6)
            ++perPrefix[(code >> 8) - 0xE5];
    }
    // The ranges in CodedGlyphs add up to the same: 30 + 22 + 18 + 6 + 31 + 3 + 24 + 48 = 182 for
    // 0xE5, and 53 + 25 + 31 + 3 + 27 + 48 plus the single 0xE6AF = 188 for 0xE6.
    EXPECT_EQ(perPrefix[0], 182);
    EXPECT_EQ(perPrefix[1], 188);
    for (unsigned code : CharacterSetCodes())
        EXPECT_EQ(coded.count(code), 1u) << std::hex << code;
    // The marks the shell prints.
    for (unsigned code : {0xE596u, 0xE598u, 0xE64Bu, 0xE690u, 0xE691u, 0xE692u, 0xE693u, 0xE69Au, 0xE69Bu,
                          0xE69Cu, 0xE69Du, 0xE69Eu})
        EXPECT_NE(Standard(code), Glyph{}) << std::hex << code;
}

// The first three prefixes are accepted but have no glyphs: the result is a blank, not null, with
// width 0. Other prefixes, and codes above 16 bits, give null. Width starts at -1 so that the 0
// has to come from the call.
TEST(Fonts, PrefixRules)
{
    for (unsigned prefix : {0xE7u, 0xF7u, 0xF9u}) {
        for (unsigned low : {0x00u, 0x41u, 0xFFu}) {
            ASSERT_NE(GetGlyph8x8(prefix << 8 | low), nullptr);
            EXPECT_EQ(Standard(prefix << 8 | low), Glyph{});
            int width = -1;
            EXPECT_NE(GetMiniGlyph(prefix << 8 | low, &width), nullptr);
            EXPECT_EQ(width, 0);
        }
    }
    // 0x8041 and 0x10041 end in the code of the letter A, so ignoring their upper bits would
    // wrongly return that glyph.
    for (unsigned code : {0x8000u, 0x8041u, 0xFF00u, 0x10041u}) {
        EXPECT_EQ(GetGlyph8x8(code), nullptr) << std::hex << code;
        int width = -1;
        EXPECT_EQ(GetMiniGlyph(code, &width), nullptr);
        EXPECT_EQ(width, 0);
    }
}

// Among one-byte codes, a small glyph has a width exactly where the standard font draws something.
// The two-byte codes follow their own shorter list, so many that the standard font draws have
// width 0 here.
TEST(Fonts, SmallWidthsFollowTheIndexLayouts)
{
    int width = -1;
    for (unsigned code = 0; code <= 0xFF; ++code) {
        ASSERT_NE(GetMiniGlyph(code, &width), nullptr);
        const bool drawn = Standard(code) != Glyph{};
        if (code >= 0xFD)
            EXPECT_EQ(width, 0) << std::hex << code; // no entry: a blank of width 4
        else if (drawn)
            EXPECT_TRUE(width >= 2 && width <= 7) << std::hex << code << " width " << width;
        else
            EXPECT_EQ(width, 0) << std::hex << code;
    }
    const std::set<unsigned> smallTwoByte = {0x7F50, 0x7F53, 0x7F54, 0x7FC7, 0xE543, 0xE551, 0xE647, 0xE64B,
                                             0xE64F, 0xE651, 0xE690, 0xE691, 0xE692, 0xE693, 0xE69A, 0xE69B,
                                             0xE69C, 0xE69D, 0xE69E, 0xE6BB};
    for (unsigned prefix : {0x7Fu, 0xE5u, 0xE6u}) {
        for (unsigned low = 0; low < 256; ++low) {
            const unsigned code = prefix << 8 | low;
            ASSERT_NE(GetMiniGlyph(code, &width), nullptr);
            // True for 0xE5B0 to 0xE5B4 and 0xE5BE to 0xE5DF; the nine codes between them have no
            // small glyph.
            const bool e5Row = prefix == 0xE5 && low >= 0xB0 && low <= 0xDF && !(low >= 0xB5 && low <= 0xBD);
            const bool hasWidth = smallTwoByte.count(code) == 1 || e5Row;
            EXPECT_EQ(width != 0, hasWidth) << std::hex << code;
        }
    }
}

// The text art of a font: code -> rows.
std::map<unsigned, std::vector<std::string>> ReadArt(const std::string& file, int rows)
{
    // A file that cannot be opened gives an empty map, which the caller must check for.
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/calcsys/shell/fonts/" + file);
    std::map<unsigned, std::vector<std::string>> art;
    std::string line;
    while (std::getline(in, line)) {
        // A glyph starts with @ and its code in hex, followed by its rows. Lines between glyphs
        // are skipped.
        if (line.empty() || line[0] != '@')
            continue;
        const unsigned code = static_cast<unsigned>(std::stoul(line.substr(1), nullptr, 16));
        std::vector<std::string>& glyph = art[code];
        // The row count is tested before getline, so the line after the last row is left for the
        // outer loop.
        for (int r = 0; r < rows && std::getline(in, line); ++r)
            glyph.push_back(line);
    }
    return art;
}

TEST(Fonts, TheGeneratedTablesMatchTheTextArt)
{
    const auto standard = ReadArt("standard.txt", 8);
    ASSERT_FALSE(standard.empty());
    // Goes through the table codes and not the art, so a glyph without art is found too: its
    // expected value stays blank.
    for (unsigned code : TableCodes()) {
        Glyph expected{};
        if (auto it = standard.find(code); it != standard.end()) {
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 6; ++c)
                    if (it->second[r][c] == '#')
                        expected[r] |= static_cast<std::uint8_t>(0x80 >> c);
        }
        EXPECT_EQ(Standard(code), expected) << std::hex << code;
    }
    const auto small = ReadArt("small.txt", 6);
    ASSERT_FALSE(small.empty());
    for (const auto& [code, rows] : small) {
        int width = -1;
        const std::uint8_t* bits = GetMiniGlyph(code, &width);
        // Must stop the test on a mismatch, because width limits the column index into the art
        // rows below.
        ASSERT_EQ(width, static_cast<int>(rows[0].size())) << std::hex << code;
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < width; ++c) {
                bool on = false;
                // Up to width 4, row 3 is the low half of byte 1. Wider glyphs use a whole byte
                // per row and have five rows; the sixth counts as blank, and testing r first keeps
                // bits[5] from being read.
                if (width <= 4)
                    on = (bits[r / 2] >> (r % 2 == 0 ? 4 : 0)) & (0x8 >> c);
                else
                    on = r < 5 && (bits[r] & (0x80 >> c));
                EXPECT_EQ(on, rows[r][c] == '#') << std::hex << code << " row " << r << " column " << c;
            }
        }
    }
}

} // namespace

}  // namespace fonts_test
