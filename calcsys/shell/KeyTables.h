// The keyboard's tables: where each key sits in the key matrix, and the
// code each key gives in each input mode.
//
// A matrix position (row 1..12, column 1..7) holds a key index 0..60, or -1
// where no key sits. Seven tables give, by key index, the character or token
// code (three tables) or the control key code (four tables) of the key; 0
// means the key has nothing in that table.
#pragma once

#include <cstdint>

constexpr int kKeyMatrixRows = 12;
constexpr int kKeyMatrixColumns = 7;
constexpr int kKeyIndexCount = 61;
// A matrix position that holds no key.
constexpr std::int32_t kNoKey = -1;

// The seven tables of KeyMapTables.
enum : int {
    KEY_TABLE_CHAR_NORMAL = 0, // characters in mode 0
    KEY_TABLE_CHAR_ALPHA = 1,  // characters in the alpha modes
    KEY_TABLE_CHAR_SHIFT = 2,  // characters in shift mode
    KEY_TABLE_CTRL_NORMAL = 3, // control codes in mode 0
    KEY_TABLE_CTRL_ALPHA = 4,  // control codes in the alpha modes
    KEY_TABLE_CTRL_SHIFT = 5,  // control codes in shift mode
    KEY_TABLE_CTRL_CLIP = 6,   // control codes during clip selection
    KEY_TABLE_COUNT = 7,
};

// Key index of the matrix position ((row - 1) * 7 + (column - 1)).
extern const std::int32_t KeyMatrixTable[kKeyMatrixRows * kKeyMatrixColumns];
extern const std::int32_t KeyMapTables[KEY_TABLE_COUNT][kKeyIndexCount];

// The key index at a matrix position; kNoKey outside the matrix or where no
// key sits.
int KeyIndexAt(int row, int column);
