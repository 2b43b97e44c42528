// Pieces the system manager's screens share: the frame every settings screen
// opens (key-menu mask and its menu record), whole text lines, and the
// control-code reader under the function-key bar.
#pragma once

#include <cstdint>

#include "calcsys/shell/OverlaySupport.h"
#include "calcsys/shell/ScreenResults.h"

namespace system_screens {

// The key-menu mask of most settings screens, and of the version and
// user-name screens (clip selection masked too).
constexpr std::uint16_t kScreenMask = KEY_MASK_OVERLAY;
constexpr std::uint16_t kTextScreenMask = KEY_MASK_OVERLAY | KEY_MASK_CLIP;
constexpr int kLastColumn = 21;
constexpr int kScreenLines = 7;
// The scroll arrows at the right of a list that goes on above or below.
constexpr unsigned kArrowUp = 0xE692;
constexpr unsigned kArrowDown = 0xE693;

struct ScreenFrame {
    std::uint16_t mask;
    OverlayMenu menu;
};
// Saves the mask and sets the given one; registers the record as screen
// menu 0 (its old record kept) and pushes its menu context.
ScreenFrame OpenScreenFrame(const MenuRecord* record, std::uint16_t mask);
// Pops the context, puts menu 0 back, clears and restores the mask.
void CloseScreenFrame(const ScreenFrame& frame);

// The text filled with blanks to column 21 on a line.
void TextLine(int line, const char* text, bool reversed = false);
// Message id of the selected table as a whole line; 0 a blank line.
void MessageLine(int line, int id);
// Message ids of the selected table on lines 1-7, one each.
void MessageLines(const int (&ids)[kScreenLines]);
// Draws the bar and reads keys until a control code comes (characters are
// ignored).
std::int32_t ReadControlCode();

inline bool IsExitOrQuit(std::int32_t code) { return code == KEY_CTRL_EXIT || code == KEY_CTRL_QUIT; }
// kScreenQuit for QUIT, kScreenExit for EXIT.
inline int LeaveResult(std::int32_t code) { return code == KEY_CTRL_QUIT ? kScreenQuit : kScreenExit; }

} // namespace system_screens
