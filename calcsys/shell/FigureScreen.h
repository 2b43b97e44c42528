// The display-figure screen: a hidden calculation screen that shows the
// integer result of an expression in decimal or hexadecimal with every
// digit, padded to a chosen number of figures and grouped with blanks.
//
// Hexadecimal digit texts hold '0'..'9' and the calculator's digit codes
// 0x1A..0x1F for 10..15; decimal digit strings hold '0'..'9', most
// significant digit first, without a sign.
#pragma once

#include <cstdint>
#include <string>

#include "calcsys/numbers/ValueCell.h"

struct FigureState {
    std::int32_t inputRadix; // 0 decimal, 1 hexadecimal
    std::int32_t viewRadix;  // 0 decimal, 1 hexadecimal (2 and 3 show decimal)
    std::int32_t figures;    // 0 automatic, else 1..16
    std::int32_t space;      // 0 off, else a blank after every 3..16 digits
};

// Runs the screen until EXIT or QUIT; then setup item 23 (Mode) is 0 and the
// menus, the key-menu mask and the cursor are as they were. Returns 0.
int FigureCalcScreen();
// The settings popup (figures and digit space): -2 for EXE or EXIT, -1 for QUIT.
int FigureSettingsScreen(FigureState* state);
// Asks for the number of figures (0 automatic): 0 with the figures set,
// -2 EXIT, -1 QUIT.
int FigureCountPopup(FigureState* state);

// The result text of a value in the state's view: 0, or the calculator
// error number that stands for a value the screen cannot show (3 for an
// exponent below -13, 15 for one above 14 or more digits than the figures).
int FigureResultText(const complex_bcd* value, const FigureState& state, std::string* text);
// Draws the result text right-aligned on line 3, or shows the error box
// instead: 0 or the error number shown.
int FigureResultDraw(const complex_bcd* value, const FigureState& state);

// The hexadecimal digits of a decimal digit string ("0" for zero).
void DecimalToHex(const char* decimal, std::string* hex);
// In place: the number times 16.
void DecStringTimes16(std::string* number);
// In place: a - b, for a not below b.
void DecStringSubtract(std::string* a, const std::string& b);
// -1, 0 or 1 as a is below, equal to or above b.
int DecStringCompare(const std::string& a, const std::string& b);
// In place: the two's complement of a hexadecimal digit text of its length.
void HexComplement(std::string* digits);
