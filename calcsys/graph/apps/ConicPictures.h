// The equation pictures of the conics application: for each conic type 1-9
// a 128 x 16 picture (16 bytes a row, the leftmost pixel in the most
// significant bit) with the type's equation at the left and a small sketch of
// the curve at the right. The table is written by gen_conic_pictures.py.
#pragma once

#include <cstdint>

constexpr int kConicTypes = 9;
constexpr int kConicPictureBytes = 256;

extern const std::uint8_t kConicPictures[kConicTypes][kConicPictureBytes];

// The picture of a type; null outside 1..9.
const std::uint8_t* ConicEquationPicture(std::uint32_t type);
// Draws the type's picture with its top on text line `line` (y = 8 (line -
// 1)), reversed when asked.
void ConicDrawEquation(int type, int line, bool reversed);
