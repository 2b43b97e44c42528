// The complete input loops built on the line editor: digit fields and the
// value prompts.
//
// Results: 0 accepted, -1 QUIT, -2 EXIT, -6 the first key was refused. Every
// loop reads its keys through GetKey, leaves the key-menu mask, the text
// cursor and the menus as it found them, and keeps no state of its own.
#pragma once

#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/ScreenResults.h"

#include <functional>

// What an input line answers: accepted, or the screen results kScreenQuit,
// kScreenExit and kScreenNothing (the first key refused).
enum : int {
    INPUT_ACCEPTED = 0,
};

// Flags of InputValueLine.
enum : int {
    INPUT_INDENTED = 1,        // prompt from column 3, the field up to column 18
    INPUT_CHARSET_SHIFT = 1,   // (flags >> 1) & 3: the character set typing accepts
    INPUT_ASSIGNMENT = 4,      // with character set 2 or 3: EXE evaluates in mode 3
    INPUT_NO_EVALUATION = 16,  // EXE takes any non-empty text as it is
    INPUT_ALLOW_COMPLEX = 128, // a result with an imaginary part is accepted
};

// The own text buffers of the value prompts: 255 bytes and the terminator.
constexpr int kInputLineMaxLength = 255;

// Edits a digit-only field of width columns at (column, line), the cursor
// starting at the given index. The caller's text (width + 1 bytes at least)
// receives the field only when EXE accepts a non-empty text: 0; EXIT -2,
// QUIT -1 leave it as it was.
int DigitFieldEdit(char* text, int column, int line, int width, int cursor);
// DigitFieldEdit with the cursor at 0.
int DigitFieldInput(char* text, int column, int line, int width);
// A two-digit field.
int TwoDigitInput(char* text, int column, int line);

// A two-digit field whose number must lie in low..high: 0 with *number set,
// -1 QUIT, -2 EXIT. A number out of range shows Argument ERROR and is edited
// again; *number holds the last number read, in range or not.
int InputNumberInRange(int* number, int column, int line, int low, int high);

// The value prompt on a line: the prompt text, then the edited token text
// (text, maximum length maxLength, so maxLength + 1 bytes). The first key
// opens it: a character the flags' set takes starts a new text; AC starts an
// empty one; cursor right starts from the value's edit text (the text as the
// caller gave it for character set 2); the variable key types the graph
// variable for character sets 1 and 2; EXIT and QUIT return at once; any
// other key is refused (-6). EXE evaluates the text, its decimal numbers
// with every digit typed (EvaluateTypedEntry), and writes the value
// only when it is accepted; an error is shown and editing goes on with the
// cursor at the fault. The text buffer keeps what was typed.
int InputValueLine(bool firstIsCharacter, int key, int line, complex_bcd* value, TokByte* text, int maxLength,
                   const char* prompt, int flags);

// Real value prompts (character set 1); only the real part goes back.
int InputRealValue(bool firstIsCharacter, int key, int line, oneside_bcd* value, const char* prompt);
int InputRealValueIndented(bool firstIsCharacter, int key, int line, oneside_bcd* value, const char* prompt);
// Value prompts that accept an imaginary part.
int InputValueLineTemp(bool firstIsCharacter, int key, int line, complex_bcd* value, const char* prompt);
int InputValueLineTempIndented(bool firstIsCharacter, int key, int line, complex_bcd* value, const char* prompt);
// InputRealValue under an empty function-key bar; the menus, menu slot 0 and
// the key-menu mask are as before afterwards. The bar on the screen stays
// empty: the caller redraws its own screen.
int InputRealValueBlankMenu(bool firstIsCharacter, int key, int line, oneside_bcd* value, const char* prompt);
// The key loop of a popup with two value fields: both drawn by draw(field,
// selected) on every pass; a character, the variable key or right edits the
// selected field by edit(field, isCharacter, key), and an accepted edit of
// the first field selects the second; up and down select a field. Ends with
// INPUT_ACCEPTED (EXE), kScreenQuit or kScreenExit.
int RunTwoFieldPopup(const std::function<void(int field, bool selected)>& draw,
                     const std::function<bool(int field, bool isCharacter, int key)>& edit);
