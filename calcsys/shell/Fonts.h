// The two fonts of the shell and their glyph look-ups.
//
// A character is a one-byte code or a two-byte code whose first byte is a
// prefix (0x7F, 0xE5, 0xE6, 0xE7, 0xF7, 0xF9); the code is prefix * 256 +
// second byte.
//
// Standard font: 6 by 8 cells, 8 row bytes a glyph, top row first, bit 7
// the leftmost pixel and bits 7..2 the six columns. Every glyph leaves the
// cell's left column and bottom row blank. One table of 256 glyphs for each
// of the one-byte codes and the prefixes 0x7F, 0xE5 and 0xE6 (codes without
// a glyph are blank); the prefixes 0xE7, 0xF7 and 0xF9 give a blank glyph
// for every code; other prefixes have none.
//
// Small font: proportional, 6 rows. A glyph's width counts its blank
// spacing column on the right. Widths up to 4 take 3 bytes, rows 0..5 as
// nibbles (row 0 in the high nibble of the first byte, the nibble's top bit
// leftmost); widths 5 and more take 5 bytes, rows 0..4 one byte each (bit 7
// leftmost), row 5 blank. Width 0 means no glyph (printed as a blank of
// width 4).
//
// The glyph data is drawn as text art in calcsys/shell/fonts/*.txt and
// turned into FontTables.cpp by calcsys/shell/fonts/gen_font_tables.py.
#pragma once

#include <cstdint>

struct MiniIndexEntry {
    std::uint16_t offset; // into the prefix's pool
    std::uint16_t width;
};

// An entry of the 0xE6 list, searched by code; an all-zero entry ends it.
struct MiniListEntry {
    std::uint16_t code;
    std::uint16_t zero;
    std::uint16_t offset;
    std::uint16_t width;
};

struct FontGlyphTables {
    // 256 glyphs each, for the one-byte codes and the prefixes 0x7F, 0xE5, 0xE6.
    const std::uint8_t (*standard[4])[8];
    // The small font's pools, in the same order; each begins with a blank.
    const std::uint8_t* miniPool[4];
    const MiniIndexEntry* miniOneByte;   // codes 0x00..0xFC
    const MiniIndexEntry* mini7F;        // 0: none, 1: 0x7F50, 2: 0x7F53, 3: 0x7F54, 4: 0x7FC7
    const MiniIndexEntry* miniE5Rows[3]; // 0xE5B0.., 0xE5C0.., 0xE5D0.., 16 entries each
    const MiniIndexEntry* miniE5Other;   // 0: none, 1: 0xE543, 2: 0xE551
    const MiniListEntry* miniE6;
};

extern const FontGlyphTables kFontGlyphTables;

// How many entries the one-byte small index has (codes 0x00..0xFC).
constexpr int kMiniOneByteEntries = 253;

// The standard glyph of a code; null for a prefix without a table.
const std::uint8_t* GetGlyph8x8(unsigned code);
// The small glyph of a code and its width; for a prefix without a table the
// width is 0 and the result null. Width 0 otherwise points at a blank.
const std::uint8_t* GetMiniGlyph(unsigned code, int* width);
