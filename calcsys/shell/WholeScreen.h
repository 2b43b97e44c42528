// The whole 128 by 64 screen copied out to a caller's buffer and back, for
// screens that lay themselves over another screen without a popup save slot
// (the graph screens, the capture popup, the hidden test mode).
#pragma once

#include "calcsys/shell/ScreenBuffer.h"

#include <cstdint>

// Copies the screen buffer into the 1,024-byte buffer, 16 bytes a row, top
// row first, the most significant bit leftmost.
void SaveWholeScreen(std::uint8_t* buffer);
// Puts a buffer saved by SaveWholeScreen back as the whole screen.
void RestoreWholeScreen(const std::uint8_t* buffer);
