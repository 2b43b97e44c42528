// The link application, the application of the main-menu folder "@LINK": its
// screens set the cable type, wake-up and screen-capture settings, choose
// data to transmit from main memory or the storage memory, and wait for a
// transfer. The calculator's cable protocol is not part of this system: a
// confirmed transmission and the receive screen poll Break for a bounded
// time (100 ms host sleeps) and then report a transmit or receive error,
// unless AC broke the wait off. It never returns by itself.
#pragma once

#include "calcsys/shell/FileList.h"

#include <cstdint>

// A screen of seven message lines (0: a blank line); the cable, wake-up and
// capture lines get their setting's value appended.
struct LinkScreenTable {
    int lines[7];
};

// The application's entry (the arguments of an application entry are not used).
int LinkMain(int first, std::uint16_t subMode);
// Clears the screen, draws the table's lines and refreshes the display.
void ShowLinkSettings(const LinkScreenTable& table);
void LinkTransmitType(FileListState* list, std::uint16_t* path);
// kind 0 main memory, 1 storage memory: EXIT, QUIT, or what the transmission returned.
int LinkTransmitSelect(FileListState* list, int kind, std::uint16_t* path);
int LinkTransmitData(FileListState* list, int kind, std::uint16_t* path);
void LinkCableScreen();
void LinkWakeupScreen();
void LinkCaptureScreen();
// Three message lines and "Press:[EXIT]" in a framed popup, until EXIT, AC or QUIT.
void LinkMessagePopup(int m1, int m2, int m3);
// "Transmit OK?" with Yes and No: true for F1; false for EXIT, F6 or QUIT.
bool TransmitConfirm();
