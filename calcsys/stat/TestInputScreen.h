// The input screen of every test, interval and distribution command: the
// command's title, up to six items with their values from the parameter
// record, an F-key menu by the kind of the item under the cursor, numbers
// typed in place and lists and matrices picked in popups. Every change is
// saved to the record at once.
//
// The driver passes the item kinds of the screen (the record's item count
// says how many), a value array with one cell per item (the current value of
// each number item) and two integers it keeps between calls: the item on the
// first screen line and the item under the cursor, both from 1.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/TestParams.h"

// Results of StatInputScreen.
enum TestInputResult : int {
    kTestInputRelayout = 1, // Data or How Many changed: the item list changes
    kTestInputQuit = 2,
    kTestInputExit = 3,
    kTestInputCalculate = 4,
    kTestInputDraw = 5,
    kTestInputGraphToggle = 6,
};

int StatInputScreen(int* firstLine, int* cursor, StatTestParams* record, oneside_bcd* values, const int* kinds);

// The command's title on line 1.
void ShowTestTitle(int command);

// The text of an item's line: its label, then its value (value: the item's
// cell, read for number items only). A condition outside -1..1 reads as 0.
constexpr int kTestItemLineBytes = 64;
void TestItemLine(const StatTestParams* record, int kind, const oneside_bcd* value, char* out);

// The popup "Select List No." for a list 1..highest: 0 with *out set, -1
// QUIT, -2 EXIT.
int InputTestListNumber(int* out, int highest);
// The popup "Select Mat Name": 0 with a matrix number 1-26, -1 QUIT, -2 EXIT.
int InputTestMatrix(int* out);
// A one-letter field at (column, line): EXE with a letter gives its matrix
// number (A = 1) and 0; QUIT -1, EXIT -2.
int InputMatrixLetter(int* out, int column, int line);
// Edits the number item under the cursor in place, opened by the key (a
// character when firstIsCharacter); the value is stored and the cursor moves
// on when it is accepted. 0, or -1 when the line was left with QUIT.
int InputTestValue(int* firstLine, int* cursor, StatTestParams* record, oneside_bcd* values, const int* kinds,
                   bool firstIsCharacter, int key);
