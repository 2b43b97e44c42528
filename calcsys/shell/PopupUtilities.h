// Popup utilities and the screen capture.
//
// Small popups that screens open over the current screen: the framed box of
// a popup size, the cleared popup that brackets long storage operations, and
// a one-message popup that waits for a closing key. And the screen capture:
// SHIFT with the 7 key opens a popup that stores the screen as main-memory
// item CAPTn (n 1..20, kind 10, folder "@REV2"), which CaptureLoad puts back.
//
// The popups read their keys through GetKey. Outside a session on the PC an
// empty key queue hands out EXIT at once, so a popup reached from the memory
// system closes at once with the screen restored.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/TextGrid.h"

// The first 20 capture items; the capture item's size: width and height as
// u16, then the 1,024 screen bytes.
constexpr int kCaptureFirst = 1;
constexpr int kCaptureLast = 20;
constexpr int kCaptureItemBytes = 1028;

// Prints message id of the current language at (column, line); a message
// the table does not hold prints nothing.
void PrintMessageAt(int column, int line, int id);
// A popup's value line: the prompt and the value in the wide number field
// from (column, line), printed up to lastColumn, reversed when selected.
void DrawPopupValueLine(const char* prompt, const oneside_bcd& value, int column, int line, int lastColumn,
                        bool selected);

// Draws the frame of a popup of size 1..6 (the frame numbers of
// OpenPopupFrame) without saving the screen: the inside cleared, a box and
// its shadow. 1 when drawn, 0 (nothing drawn) for other sizes.
int DrawPopupFrame(int size);

// Saves the screen in the save slot of popup size 5 (marking the function-key
// bar covered), blanks the size's text lines from column 3 on and draws the
// size's frame.
void PopupOpenCleared(int size);
// Restores the screen saved by PopupOpenCleared.
void PopupCloseCleared();

// Shows the text in a popup of the given size, on the size's message line
// from column 1, until EXIT, AC, left, right or QUIT; then the screen and the
// text cursor come back. Returns 0.
int PopupMessage(int size, const char* text);

// The frame of the popups that wait for a closing key (the message popup and
// the error box): the text cursor kept in *cursor and hidden, the screen
// saved in the slot of popup size 4, the frame of the given size drawn.
void BeginKeyPopup(int frame, SavedTextCursor* cursor);
// Restores the screen, puts the cursor back and, when it was shown, gives it
// the shape of the input mode again.
void EndKeyPopup(const SavedTextCursor& cursor);

// Reads keys until one of the popups' closing keys: EXIT, AC, cursor left,
// cursor right or QUIT. Characters and every other control code are ignored.
void WaitPopupClosingKey();

// Stores the screen as capture item n: 0, or 4 when the item cannot be made
// or written (no room for it in "@REV2" included).
int CaptureStore(int n);
// Loads capture item n into the screen: 0; 4 when it is missing or cannot
// be read; 28 when its width is not 128 or its height not 64.
int CaptureLoad(int n);
// The capture dialogue that GetKey runs on the capture popup's code. With the
// capture setting PC it calls the host capture hook and returns 2; when two
// capture popups are open already it returns their count; otherwise 0.
int CapturePopup();

// Shows the error box while keeping the contents of save slot 7, which the
// box uses, as they were.
void ErrorBoxKeepSlot(int error);
