// Page geometry of the document screen, as pure functions over the heights
// of a document's lines: which line is current and at which screen row its
// top lies, how the movement keys change both, and where each line is drawn.
//
// The page is the 128 x 56 pixel area above the function-key bar. A line of
// height h whose top is at row y covers rows y .. y + h - 1; the top may be
// negative while a line taller than the page is scrolled. The screen reads
// the lines of the open document into DocPageLine records and writes the
// results back into LineDocState; nothing here touches memory.
#pragma once

#include <cstdint>
#include <vector>

// One line as the page geometry sees it: its tag (LineTag), its height in
// pixels and the number of tokens of its text (0 for lines without text).
struct DocPageLine {
    std::uint32_t tag = 0;
    int height = 0;
    int tokens = 0;
};

// Rows of the page above the function-key bar.
constexpr int kDocPageRows = 56;

// Movement keys and commands of the document screen.
enum DocMoveKey : int {
    DOC_MOVE_FIRST = 7,
    DOC_MOVE_LAST = 8,
    DOC_MOVE_PREVIOUS = 24,
    DOC_MOVE_NEXT = 25,
};

// The current line and its top after a movement key, with what the screen
// must do because of it.
struct DocPageMove {
    std::uint32_t current = 0;
    int top = 0;
    // The remembered text column: kept only between plain text lines.
    int column = 0;
    // The line editor's input modes go back to their defaults.
    bool resetInput = false;
    // The menus above the base menu are dropped (page keys).
    bool dropMenus = false;
    // A calculation input or result line to be shown from its start (its
    // scroll field, when not 0, becomes 1), or -1.
    int showFromStart = -1;
};

// True for a movement key or command handled by DocScrollKey.
bool DocIsMoveKey(int key);

// The top that keeps the current line visible and fills the page: no empty
// rows above line 0, and none below the last line when the document is
// taller than the page. A line taller than the page that fills it keeps its
// scroll position; a current line just under a title line keeps the top 8.
// An empty document or a current line past the end keeps the top.
int DocFitTop(const std::vector<DocPageLine>& lines, std::uint32_t current, int top);

// One movement key (DocMoveKey). Up and down first scroll a line taller
// than the page by 8 rows; at the ends of the document nothing moves.
DocPageMove DocScrollMove(const std::vector<DocPageLine>& lines, std::uint32_t current, int top,
                          int key, int column);

// Where the page draws its lines: the current line at its top, the lines
// below it while their top is above the bar, then the lines above it
// upward while the previous top is at least 1.
struct DocPlacedLine {
    std::uint32_t index = 0;
    int y = 0;
};
std::vector<DocPlacedLine> DocPlaceLines(const std::vector<DocPageLine>& lines,
                                         std::uint32_t current, int top);

// The top that keeps the line editor's cursor on the page: cursorRow is the
// cursor's screen row, height the edited line's height.
int DocCursorVisible(int top, int cursorRow, int height);
