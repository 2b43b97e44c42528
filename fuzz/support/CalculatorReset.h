// The calculator system as after a reset, for the targets that run its screens and programs: a new
// main memory and handle heap, the set-up at its defaults, the letter variables cleared and the
// shell's screens, keys and menus reset.
#pragma once

void ResetCalculatorSystem();
