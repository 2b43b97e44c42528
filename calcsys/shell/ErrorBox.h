// The error box: where the calculator system shows a calculator error.
//
// On the PC no key ever arrives, so the box returns at once instead of
// waiting for a closing key. It keeps the popup's screen-save effect (the
// screen passes through the size-4 save slot) and records the error number
// for the caller and for tests.
#pragma once

// Shows the box for a calculator error number and returns 0; 0 shows nothing
// and touches nothing.
int ShowErrorBox(int error);

// The number of the last box shown (0 when none since the last reset) and
// how many boxes were shown.
int ErrorBoxLastError();
int ErrorBoxCount();
void ErrorBoxResetRecord();
