// The setup area: 100 bytes of mode settings addressed by number (0 to 99),
// read by every application. It lives for the whole process; library
// start-up sets the defaults.
#pragma once

#include <cstdint>

constexpr int kSetupSize = 100;

// Named setup bytes.
enum : int {
    SETUP_ANGLE = 19,
    SETUP_MODE = 23,
    SETUP_FUNC_TYPE = 24,
    SETUP_COORD = 27,
    SETUP_STAT_WIND = 32,
    SETUP_GRAPH_FUNC = 33,
    SETUP_DUAL_SCREEN = 34,
    SETUP_SIGMA_DISPLAY = 37,
    SETUP_COMPLEX_MODE = 42,
    SETUP_DISPLAY = 43,
    SETUP_LIST_FILE = 46,
    SETUP_RECUR_TYPE = 48,
    SETUP_DUAL_TABLE = 49,
    SETUP_EVAL_STATE = 59,
    SETUP_DISPLAY_FORM = 61,
    SETUP_DISPLAY_EXP_RE = 62,
    SETUP_DISPLAY_EXP_IM = 64,
    SETUP_GRAPH_EVAL = 74,
    SETUP_AUTO_CALC = 78,  // spreadsheet Auto Calc: 0 On, 1 Off
    SETUP_SHOW_CELL = 79,  // spreadsheet Show Cell: 0 Formula, 1 Value
    SETUP_SHEET_MOVE = 80, // spreadsheet Move: 0 Lower, 1 Right
    SETUP_INPUT_MODE = 83,
    SETUP_FRAC_RESULT = 87,
};

extern std::uint8_t SetupArea[kSetupSize];
static_assert(sizeof(SetupArea) == 100, "the setup area is 100 bytes");

// The default of a setup byte; 0 outside 0 to 99.
std::uint8_t SetupDefault(int index);
// Sets one setup byte to its default; indexes outside 0 to 99 are ignored.
void SetupResetItem(int index);
// Sets all 100 setup bytes to their defaults.
void SetupInitAll();

// The setup byte as a signed byte, and its write. Indexes outside 0 to 99
// read 0 and are not written.
int SetupGet(int index);
void SetupSet(int index, int value);
// Raw read and write of a setup byte, and its location (null outside 0 to 99).
std::uint8_t SetupGetByte(int index);
void SetupSetByte(int index, std::uint8_t value);
std::uint8_t* SetupByteAddress(int index);

// Setup byte 19 ("Angle").
int SetupAngleUnit();
// The graph variable of setup byte 24 ("Func Type"): 1 gives theta (0xCE),
// 2 gives 'T', anything else 'X'.
unsigned SetupGraphVariable();
