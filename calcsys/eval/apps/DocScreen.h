// The document screen: one screen for every line-record document. It shows
// the document's lines stacked in the 128 x 56 pixel page above the
// function-key bar, keeps one current line, moves between lines, inserts,
// converts and deletes them, and hands the current line to the line editor.
#pragma once

#include "calcsys/shell/FunctionKeyMenus.h"

#include <cstdint>

// The editor's command codes besides those of DocLineEdit and DocCalculation.
enum : int {
    DOC_CMD_DELETE_LINE = 1,
    DOC_CMD_INSERT_TEXT = 2,
    DOC_CMD_INSERT_INPUT = 3,
    DOC_CMD_INSERT_SEPARATOR = 4,
    DOC_CMD_INSERT_STRIP = 5,
    DOC_CMD_CONVERT = 6,
    DOC_CMD_DELETE_ALL = 9,
    DOC_CMD_SAVE = 13,
    DOC_CMD_SAVE_AS = 14,
    DOC_CMD_RUN = 15,
    DOC_CMD_ALPHA_CASE = 16,
    DOC_CMD_FILE_SIZES = 20,
    DOC_CMD_OPTIMIZE = 21,
    DOC_CMD_STRIP_SIZES = 22,
    DOC_CMD_NOTHING = 23,
};


// Draws line `index` with its top at row y; reversed when highlight is set.
void DocDrawLine(std::uint32_t index, int y, int highlight);
// Clears the screen and draws the page around the current line.
void DocRedraw(int highlight);
// Moves the current top so that the current line shows and the page is full.
void DocFitCurrentLine();
// A movement key or command (up, down, page up, page down, 7, 8, 24, 25).
void DocScrollKey(int key, int* column);
// The key-menu mask and clip menu set for a line of that tag.
void DocMenusForLine(std::uint32_t tag);
// Input mode 0, insert mode 2, the cursor off.
void DocResetInput();

// What a popup over the document saves of the input state.
struct DocPopupSave {
    int inputMode;
    int insertMode;
    int cursorKind;
};
void DocPopupOpen(int size, DocPopupSave* save);
void DocPopupClose(int size, const DocPopupSave* save);

// The key loop over the open document; the key that ends it.
int DocEditLoop(int first);

// The launchers of the calculation document "RUN2D1" and the notes document
// "TEXT1". DocScreenRun returns when SET UP chose linear input or another
// Mode; DocNotesRun takes the strip table's entry arguments, unused.
int DocScreenRun();
int DocNotesRun(int first, std::uint16_t subMode);
