// The text cursor of the 21 by 8 text grid. Text output comes with the rest
// of the shell.
#pragma once

#include <cstdint>

struct TextCursorState {
    std::uint8_t column;    // 1 to 21
    std::uint8_t line;      // 1 to 8
    std::uint16_t shape;
    std::uint8_t visible;
    std::int32_t savedKind; // kind of the saved cursor; -1 when none was shown
};
extern TextCursorState TextCursor;

// Puts the cursor back to its load-time value.
void TextCursorReset();
