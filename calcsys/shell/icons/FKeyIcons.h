// The function-key label pictures, drawn by gen_icon_table.py from
// labels.txt into FKeyIcons.cpp.
#pragma once

#include <cstdint>

constexpr int kFKeyIconLastId = 1016;
constexpr int kFKeyIconPictureCount = 887;
constexpr int kFKeyIconBytes = 24; // 8 rows of 3 bytes

// Per icon id the number of its picture, -1 for an id with a blank label.
extern const std::int16_t kFKeyIconSlot[kFKeyIconLastId + 1];
extern const std::uint8_t kFKeyIconPictures[kFKeyIconPictureCount][kFKeyIconBytes];
