// The error box: where the calculator system shows a calculator error.
//
// A framed popup over the current screen with the error's text lines from
// the current language's message table and the line "Press:[EXIT]", shown
// until EXIT, AC, cursor left, cursor right or QUIT is pressed; then the
// screen and the text cursor come back. Outside a session on the PC no key
// will come, and an empty key queue hands out EXIT at once, so the box
// closes at once there. The box records the last error number for callers
// and tests.
#pragma once

// Shows the box for a calculator error number and returns 0; 0 shows nothing
// and touches nothing. Numbers 1 to 46 have their own texts; any other
// number is shown as an undefined error with its decimal number.
int ShowErrorBox(int error);

// Numbers the box is given that are no calculator error numbers: they show
// as undefined errors with their number.
enum ErrorBoxOtherNumber : int {
    kBoxStorageWriteRefused = 851, // a write below the first storage sector
    kBoxFreeFileFailed = 999,      // the test mode's free file was not made
};

// The number of the last box shown (0 when none since the last reset) and
// how many boxes were shown.
int ErrorBoxLastError();
int ErrorBoxCount();
void ErrorBoxResetRecord();
