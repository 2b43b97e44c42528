// The SET UP screen: the setup bytes that matter to an application, one per
// text line with the name of its current value, and a function-key bar that
// offers the values of the selected item. The screen keeps nothing: the
// values live in the setup area.
#pragma once

#include <cstdint>

// Runs the screen for the application of the main-memory folder name (case
// ignored, "@GRAPH" or "All"): 0 when left with EXE, -1 QUIT, -2 EXIT; also 0
// at once for an application without a list. *changed is 1 when any setup
// byte was written, else 0.
int SetupScreen(const char* folder, std::int32_t* changed);

// A popup that asks for a number in low..high: kind 3 shows messages m1 and
// m2, kind 4 m1, m2 and m3, then the prompt and a two-digit field. Returns
// the number, -1 for QUIT (and for an unknown kind), -2 for EXIT.
int AskNumberPopup(int kind, int m1, int m2, int m3, const char* prompt, int low, int high);

// Draws text lines 1 to 7 of the list from the 1-based top index, the
// selected index reversed.
void SetupListDraw(const std::uint8_t* items, int count, int top, int selected);

// The application index of a folder name (ASCII case ignored), -1 for none.
int SetupAppIndex(const char* folder);
