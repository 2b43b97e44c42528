// The catalog and the character select: two full-screen popups that let the
// user pick a token or a character instead of typing it.
//
// Both cover text lines 1 to 7, save the screen in the popup slot of size 1,
// run with the key-menu mask of overlays, and leave the screen, the text
// cursor, the input mode, the key-menu mask and the menu registrations as
// they found them. Each returns 0 when the user leaves without choosing.
// The character select remembers the set used last; nothing else survives a
// call.
#pragma once

#include "calcsys/shell/CatalogTables.h"

#include <cstdint>

// The alphabetical catalog; GetKey opens it for the catalog key. The token
// code of the chosen row, or 0. It opens at row 0 every time.
std::uint32_t CatalogPopup();
// The title and the six rows from top (0-based), the selected row reversed.
void CatalogDraw(int top, int selected, const CatalogRow* table);
// The first row for a typed letter (small letters folded to capitals): the
// first row whose index letter is the key's or, for a letter, comes after
// it; the blank finds the first symbol row. -1 for any other key, or when no
// row is found.
int CatalogFindLetter(std::uint32_t key, const CatalogRow* table);
// The display name of a row: the token's display name when the row has no
// text, the name followed by the text for a few graph and recursion
// variables, otherwise the text alone. The buffer needs kCatalogNameBytes.
constexpr int kCatalogNameBytes = 64;
char* CatalogRowName(const CatalogRow& row, char* out);

// The character select on the current set: the chosen character code, or 0.
std::uint32_t CharacterSelectPopup();
// Blanks lines 2 to 7 and draws six grid rows of 19 entries from entry
// `first`, the selected entry reversed; the grid stops after entry `last`.
void CharacterGridDraw(int first, int selected, const CharacterSetEntry* set, int last);

// The current character set 0..3, kept between calls.
int GetCurrentCharacterSet();
void SetCurrentCharacterSet(int set);
// Back to set 0 (system start and shell reset).
void CharacterSetReset();
