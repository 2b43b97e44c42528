// GetKey and the keyboard modes.
//
// GetKey is the one call through which screens read the keyboard. It waits
// for a key event, turns a matrix position into a key code by the current
// input mode, switches the input mode, lets the function keys act through
// the function-key menu on top of the menu stack, opens the key-driven menus
// (option, variable, program, clip, shift, alpha), runs the catalog and the
// capture popup, and says whether it hands out a character (or token) code
// or a control key code.
//
// The input mode and the insert mode are setup bytes 20 and 21, so they
// travel with the setup area. On the PC the keys come from a session's key
// source; outside a session an empty queue hands out EXIT at once.
#pragma once

#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/KeyQueue.h"

#include <cstdint>

// Input modes (setup byte 20).
enum : int {
    INPUT_MODE_NORMAL = 0,
    INPUT_MODE_SHIFT = 1,
    INPUT_MODE_CLIP = 2,         // clip selection
    INPUT_MODE_ALPHA = 4,        // one capital letter
    INPUT_MODE_SMALL = 8,        // one small letter
    INPUT_MODE_ALPHA_LOCK = 132, // SHIFT then ALPHA
    INPUT_MODE_SMALL_LOCK = 136,
};

// Insert modes (setup byte 21); the insert key swaps them.
enum : int {
    INSERT_MODE_OVERWRITE = 1,
    INSERT_MODE_INSERT = 2,
};

// Bits of the key-menu mask: a set bit leaves the key to the caller instead
// of opening its menu.
enum : std::uint16_t {
    KEY_MASK_OPTION = 1,
    KEY_MASK_VARIABLE = 2,
    KEY_MASK_PROGRAM = 4,
    KEY_MASK_CLIP = 16,       // also stops clip selection
    KEY_MASK_SHIFT_MENU = 32,
    KEY_MASK_ALPHA_MENU = 64,
    KEY_MASK_CATALOG = 128,
    // What overlays set while they run: every menu but clip selection masked.
    KEY_MASK_OVERLAY = KEY_MASK_OPTION | KEY_MASK_VARIABLE | KEY_MASK_PROGRAM | KEY_MASK_SHIFT_MENU |
                       KEY_MASK_ALPHA_MENU | KEY_MASK_CATALOG,
};

// Which key-driven menus may open; overlays set it to KEY_MASK_OVERLAY while they run.
extern std::uint16_t KeyMenuMask;

// Reads one key: 1 with a character or token code, 0 with a control key code
// (also 0 with code 0 when the menu logic used the key up, or when the key
// has no code in the mode).
int GetKey(std::int32_t* code);

int GetInputMode();
void SetInputMode(int mode);
int GetInsertMode();
void SetInsertMode(int mode);
// 1 when the mode is not 1, else 2.
void ToggleInsertMode();

// The code of a key index in an input mode, 0 for none (and for a key index
// outside 0..60 or a mode without a table).
int KeyCharForMode(int key, int mode);
int KeyControlForMode(int key, int mode);
// The same in the current input mode.
int KeyChar(int key);
int KeyControl(int key);

std::uint16_t GetKeyMenuMask();
std::uint16_t SetKeyMenuMask(std::uint16_t mask);
void OrKeyMenuMask(std::uint16_t bits);
void AndNotKeyMenuMask(std::uint16_t bits);
void ClearKeyMenuMask();

// Gives the text cursor the shape of the input and insert modes.
void ShowInputModeCursor();

// With the kind's set selected: drop the sub-menus and push the first id.
void OpenOptionMenu();
void OpenVariableMenu();
void OpenProgramMenu();
void OpenClipMenu();
// With the set selected: push the first id, dropping nothing.
void OpenShiftMenu();
void OpenAlphaMenu();
