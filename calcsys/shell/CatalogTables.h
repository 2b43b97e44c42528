// The constant tables of the catalog and the character select: the
// alphabetical catalog of commands and functions, and the four character
// sets.
#pragma once

#include <cstdint>

// One catalog row. The table is in display order and ends with a row whose
// code is kCatalogEnd.
struct CatalogRow {
    std::uint32_t code;   // a one-byte token, or prefix << 8 plus the second byte
    const char* text;     // display text, empty for most rows
    std::uint16_t letter; // index letter 'A'..'Z', or kCatalogSymbols
    std::uint16_t unused;
};

constexpr std::uint32_t kCatalogEnd = 0xFFFF;
// The index letter of the symbol rows at the end of the table.
constexpr std::uint16_t kCatalogSymbols = 0x20;

// One character-set entry; a set ends with an entry whose code is 0.
struct CharacterSetEntry {
    std::uint32_t code;    // one-byte code, or prefix << 8 plus the second byte
    const char* display;   // shown instead of the code when not empty
};

constexpr int kCharacterSetCount = 4;

const CatalogRow* CatalogTable();
// Set 0..3; null for another number.
const CharacterSetEntry* CharacterSet(int set);

// Rows before the end row, entries before the end entry.
int CatalogRowCount(const CatalogRow* table);
int CharacterSetCount(const CharacterSetEntry* set);
