// The on-screen keypad's decisions without any toolkit: the keyboards as areas of equal keys over
// their pictures, the hit test, the calculator's SHIFT and ALPHA logic with its lock, and what a key
// code sends.
//
// Key codes: 0 no key; below 0x100 a character (0x08 backspace); 0x100 + a virtual key a key press
// (0x125 left, 0x126 up, 0x127 right, 0x128 down); 0x210 SHIFT, 0x211 ALPHA, 0x611 alpha lock (not
// sent); 0x8000 and up a token command of the program text window.
#pragma once
#include <vector>

enum : unsigned {
    KEY_BACKSPACE = 0x08,
    KEY_LEFT = 0x125, KEY_UP = 0x126, KEY_RIGHT = 0x127, KEY_DOWN = 0x128,
    KEY_SHIFT = 0x210, KEY_ALPHA = 0x211, KEY_ALPHA_LOCK = 0x611,
};

// A key's rectangle on the picture: right and bottom exclusive; empty when right <= left.
struct KeyRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const KeyRect&) const = default;
};

// One grid of equal keys: its top-left key's corner, key size, gaps, columns and rows, and its codes
// in three planes (plain, SHIFT, ALPHA), each row by row.
struct KeyArea {
    int x, y, width, height, gapX, gapY, columns, rows;
    const unsigned* codes;

    unsigned Code(int column, int row, int plane) const { return codes[column + columns * (row + rows * plane)]; }
    KeyRect Key(int column, int row) const;
};

// The keyboard of a model type (1 to 4): its caption and areas; none for another type.
struct Keyboard {
    const char* caption = nullptr;
    std::vector<KeyArea> areas;
};
const Keyboard& KeyboardOf(int modelType);
// The picture's size: 9 pixels beyond the rightmost and the lowest key edge.
void KeyboardPictureSize(const Keyboard& keyboard, int& width, int& height);

// The plane a click uses: the shift state, unless the PC's Shift (1) or else Ctrl (2) is held.
int PlaneOf(int shiftState, bool pcShift, bool pcCtrl);
// Whether (px, py) lies on a key of `area`: its code in `plane` and its rectangle.
bool HitKey(const KeyArea& area, int px, int py, int plane, unsigned& code, KeyRect& key);
// The first area's key under the point; false in a gap or outside every area.
bool HitKeyboard(const Keyboard& keyboard, int px, int py, int plane, unsigned& code, KeyRect& key);

// The calculator's SHIFT and ALPHA state: 0 none, 1 SHIFT, 2 ALPHA; a locked state survives keys;
// the lit key is the active SHIFT or ALPHA key (empty when none).
struct ShiftState {
    int state = 0;
    bool lock = false;
    KeyRect lit;
};
// The state after the key `code` at `pressed` was hit.
void RunShiftLogic(ShiftState& shift, unsigned code, const KeyRect& pressed);

// What a code sends to the target window.
struct KeyAction {
    enum Kind { None, Character, Key, Command } kind = None;
    unsigned value = 0;  // the character, the virtual key (low byte) or the command id
};
KeyAction ActionOfCode(unsigned code);

// The label a token key shows on the keypad's picture (UTF-8, the calculator's own marks such as
// "sin⁻¹", "ˣ√", "θ"); null for a code that is no token key of the keypads.
const char* TokenKeyLabel(unsigned code);
// Whether a key sends nothing in any plane: the picture shows it greyed, as a key without a use here.
bool KeyHasNoUse(const KeyArea& area, int column, int row);
// Whether a key sends nothing in its plain plane (a letter key left of "(" types only with ALPHA):
// its face is greyed and unlabelled, its other planes' labels stand above it.
bool KeyFaceHasNoUse(const KeyArea& area, int column, int row);
