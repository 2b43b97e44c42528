// The function-key bar around the key reads of the graph screens: the bar's
// screen rows saved and put back, the labels redrawn when a menu other than
// the base menu is on top, and the test for the list-store menu.
#pragma once

#include <cstdint>

// Screen rows 56 to 63 over the full width: 128 bytes.
constexpr int kMenuBarAreaBytes = 128;

void SaveMenuBarArea(std::uint8_t* buffer);
void RestoreMenuBarArea(const std::uint8_t* buffer);
// Redraws the labels when the top menu id is 0 or more and not the base menu.
void RedrawMenuBarIfChanged();
// True when the top menu id lies in 192..212 and its record's first icon is
// the list-store icon 635.
bool IsListStoreMenuShown();
