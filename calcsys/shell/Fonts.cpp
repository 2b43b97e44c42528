// Glyph look-ups of the two fonts.
#include "calcsys/shell/Fonts.h"

namespace {

// The one glyph of every code of the blank-only prefixes.
constexpr std::uint8_t kBlankGlyph[8] = {};

constexpr std::uint16_t kMiniE543 = 0xE543;
constexpr std::uint16_t kMiniE551 = 0xE551;

// Table number of a prefix with glyph tables, or -1.
int TableOf(unsigned prefix)
{
    // The number indexes both the standard tables and the small font's pools, so it must follow
    // their common order in FontGlyphTables.
    switch (prefix) {
    case 0x00: return 0;
    case 0x7F: return 1;
    case 0xE5: return 2;
    case 0xE6: return 3;
    default: return -1;
    }
}

const std::uint8_t* SharedBlank(unsigned prefix)
{
    switch (prefix) {
    case 0xE7:
    case 0xF7:
    case 0xF9: return kBlankGlyph;
    default: return nullptr;
    }
}

MiniIndexEntry Mini7F(unsigned low)
{
    switch (low) {
    case 0x50: return kFontGlyphTables.mini7F[1];
    case 0x53: return kFontGlyphTables.mini7F[2];
    case 0x54: return kFontGlyphTables.mini7F[3];
    case 0xC7: return kFontGlyphTables.mini7F[4];
    default: return kFontGlyphTables.mini7F[0];
    }
}

MiniIndexEntry MiniE5(unsigned code)
{
    const unsigned low = code & 0xFF;
    // Each row covers 16 codes: 0xE5C3 has low byte 0xC3, which gives row (0xC3 - 0xB0) / 16 = 1
    // and entry 3.
    if (low >= 0xB0 && low <= 0xDF)
        return kFontGlyphTables.miniE5Rows[(low - 0xB0) / 16][low % 16];
    if (code == kMiniE543)
        return kFontGlyphTables.miniE5Other[1];
    if (code == kMiniE551)
        return kFontGlyphTables.miniE5Other[2];
    return kFontGlyphTables.miniE5Other[0];
}

MiniIndexEntry MiniE6(unsigned code)
{
    const MiniListEntry* e = kFontGlyphTables.miniE6;
    // A code not in the list stops at the all-zero end entry, whose offset 0 and width 0 select
    // the blank at the start of the pool.
    for (; e->code != 0; ++e) {
        if (e->code == code)
            break;
    }
    return {e->offset, e->width};
}

MiniIndexEntry MiniEntry(unsigned code)
{
    const unsigned low = code & 0xFF;
    switch (code >> 8) {
    // The index ends at 0xFC, so 0xFD to 0xFF get the empty entry instead of a read past the
    // table.
    case 0x00: return low < kMiniOneByteEntries ? kFontGlyphTables.miniOneByte[low] : MiniIndexEntry{0, 0};
    case 0x7F: return Mini7F(low);
    case 0xE5: return MiniE5(code);
    // Stands for prefix 0xE6 alone, because GetMiniGlyph has already turned away prefixes without
    // a table.
    default: return MiniE6(code);
    }
}

} // namespace

const std::uint8_t* GetGlyph8x8(unsigned code)
{
    if (code > 0xFFFF)
        return nullptr;
    const unsigned prefix = code >> 8;
    const int table = TableOf(prefix);
    if (table < 0)
        return SharedBlank(prefix);
    return kFontGlyphTables.standard[table][code & 0xFF];
}

const std::uint8_t* GetMiniGlyph(unsigned code, int* width)
{
    *width = 0;
    if (code > 0xFFFF)
        return nullptr;
    const unsigned prefix = code >> 8;
    const int table = TableOf(prefix);
    if (table < 0) {
        // The blank-only prefixes share one fixed entry of width 0.
        return SharedBlank(prefix);
    }
    const MiniIndexEntry e = MiniEntry(code);
    *width = e.width;
    // The offset counts bytes within the pool of this prefix, so entry and pool must come from the
    // same prefix.
    return kFontGlyphTables.miniPool[table] + e.offset;
}
