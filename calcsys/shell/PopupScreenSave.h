// Popup screen save and frames: five copies of the screen buffer, numbered
// 1, 2, 3, 7 and 8, into which a popup saves the screen it covers, and the
// framed box a popup draws.
//
// A popup of size 1 to 6 saves into the slot of its size and, while open,
// sets its F-key block bits so that GetKey leaves the function keys alone.
// Popups of different sizes nest because their slots differ; sizes 2 and 4
// share slot 7 and must not be nested.
#pragma once

#include <cstdint>

// The five save slots, in the order of their numbers 1, 2, 3, 7, 8.
extern std::uint8_t ScreenSaveSlots[5][1024];
static_assert(sizeof(ScreenSaveSlots) == 5 * 1024, "five save slots of 1,024 bytes");

// Clears every slot (their load-time value).
void ScreenSaveSlotsReset();

// The slot's copy, or null for a number without a slot.
std::uint8_t* ScreenSlotData(int slot);

// Operation 1 copies the screen buffer into the slot; 2 returns the slot's
// address; any other value copies the slot back into the screen buffer. The
// copies, and every operation on a number without a slot (which does
// nothing), return null.
std::uint8_t* ScreenSlot(int slot, int operation);
// ScreenSlot with operation 1, 0 and 2.
std::uint8_t* SaveScreenSlot(int slot);
std::uint8_t* RestoreScreenSlot(int slot);
std::uint8_t* GetScreenSlot(int slot);

// Slot and F-key block bits of a popup size (1 to 6).
int PopupSlotOf(int size);
unsigned PopupMenuMaskOf(int size);

// Saves the screen into the size's slot (size from the argument's low byte)
// and, for sizes other than 1, sets the size's F-key block bits.
void PopupOpen(int size);
// Restores the screen from the size's slot and, for sizes other than 1,
// clears the size's F-key block bits. The text cursor stays where it is;
// a visible one takes the shape of the input mode again.
void PopupClose(int size);

// Saves the screen into the slot (a slot number, not a popup size) and draws
// the frame of frame number 1..6 (DrawPopupFrame); other numbers draw
// nothing. Returns what DrawPopupFrame returns.
int OpenPopupFrame(int slot, int frame);
