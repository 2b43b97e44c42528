// The application manager's pictures, drawn by gen_app_icons.py from
// app_icons.txt into AppIcons.cpp. Rows of bytes, bit 7 of the first byte
// leftmost.
#pragma once

#include <cstdint>

constexpr int kAppIconCount = 15;
constexpr int kAppIconRowBytes = 4;
constexpr int kAppIconRows = 17;
constexpr int kAppIconBytes = kAppIconRowBytes * kAppIconRows; // 32 x 17
constexpr int kKeyLabelRows = 5;                               // 8 pixels a row
constexpr int kStripIconCount = 17;
constexpr int kStripIconRows = 11;
constexpr int kStripIconBytes = 4 * kStripIconRows; // 32 x 11
constexpr int kMainMenuTitleRows = 7;
constexpr int kMainMenuTitleBytes = 16 * kMainMenuTitleRows; // 128 x 7

// The icon of each main-menu row.
extern const std::uint8_t kAppIcons[kAppIconCount][kAppIconBytes];
// Per main-menu row the mask of its key label (1-9, A-F): ANDed into the
// rightmost 8 pixels of the icon's last five rows, it cuts the label out of
// the icon's dark corner.
extern const std::uint8_t kKeyLabelMasks[kAppIconCount][kKeyLabelRows];
// The title icon of each notebook strip kind, and the framed one of a kind
// not in the table.
extern const std::uint8_t kStripTitleIcons[kStripIconCount][kStripIconBytes];
extern const std::uint8_t kDefaultStripIcon[kStripIconBytes];
// The words MAIN MENU between hatched bands.
extern const std::uint8_t kMainMenuTitle[kMainMenuTitleBytes];
