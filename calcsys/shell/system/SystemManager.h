// The system manager: the application of the main-menu folder @SYSTEM, with
// its settings screens (contrast, auto power-off, message and menu language,
// version with the user name) and the reset screens that clear the setup,
// main memory, the storage memory's add-ins or data files, or everything.
//
// Screens return 0 when something was stored, -2 for EXIT and -1 for QUIT.
// Every screen reads its keys through GetKey, takes the key-menu mask and
// the screen-menu slots it uses for its life and puts them back on leaving.
#pragma once

#include <cstdint>

// The application entry: shows the top screen and never returns by itself.
int SystemManagerMain(int first, std::uint16_t subMode);
int ContrastScreen();
int AutoPowerOffScreen();
int LanguageScreen();
int VersionScreen();
// 0 with the field stored as the user name (an empty field clears it).
int UserNameScreen();
// Reads keys until EXIT or QUIT; every other key is ignored.
void WaitExitOrQuit();

// ---- resets
// Reset codes: the function keys of the reset pages.
enum : int {
    RESET_SETUP = 1,
    RESET_MAIN = 2,
    RESET_ADDIN = 3,
    RESET_STORAGE = 4,
    RESET_ADDIN_AND_STORAGE = 5,
    RESET_MAIN_AND_STORAGE = 6,
    RESET_ALL = 7,
    RESET_CARD = 8,
};
// The two reset pages and their loop, until EXIT or QUIT.
void ResetScreen();
// The confirmation popup and the reset of one code; a failed storage step
// shows its error box in place of the "Reset!" popup.
void ResetConfirm(int code);

// Modes of the storage deletion.
enum : int { DELETE_ADDINS = 1, DELETE_DATA_FILES = 2 };
// Deletes the mode's files from the storage memory, then optimises it: a
// negative storage code when the deletion failed, else the optimisation's result.
int DeleteStorageFiles(int mode);
// Deletes the mode's files below a folder (a 16-bit path without the
// trailing '\') and the folders left empty: a negative storage code, or 1
// when something was kept in the folder, 0 when everything went.
int DeleteStorageTree(const std::uint16_t* folderPath, int mode);
// Whether a file extension (16-bit, zero-terminated) is g1a, g1l or g1n,
// case ignored.
bool IsAddInExtension(const std::uint16_t* extension);
