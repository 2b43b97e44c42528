// Popup utilities: the cleared popup that brackets long storage operations.
// On the PC it only saves and restores the screen and the F-key block bits.
#pragma once

// Saves the screen in the save slot of popup size 5 (marking the function-key
// bar covered). The size chooses which text lines the calculator blanks; on
// the PC nothing is drawn.
void PopupOpenCleared(int size);
// Restores the screen saved by PopupOpenCleared.
void PopupCloseCleared();

// Stands in for the one-message popup (a framed text of the given popup size
// that waits for a closing key) until that popup is built: draws nothing and
// returns 0, so callers go on as after the popup closed.
int PopupMessagePlaceholder(int size, const char* text);
