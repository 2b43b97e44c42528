// The dynamic-graph application ("@DYNA"): the functions selected for it are
// drawn once per step of one coefficient letter running from a start value to
// an end value by a pitch, each step into a 1,024-byte frame, and the frames
// are then shown forward and backward at a chosen speed. Programs run the same
// animation through RunDynamicGraph ("DrawDyna").
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/memory/DynaCond.h"
#include "calcsys/memory/HandleHeap.h"

#include <cstdint>

constexpr int kDynaFrameBytes = 1024;
// A frame block holds fewer frames than this.
constexpr int kDynaMaxFrames = 64;

// What DynaScanVariables found in the functions selected for the dynamic
// graph (flag 0x10).
#pragma pack(push, 1)
struct DynaVarInfo {
    std::uint8_t letters[26];   // A..Z: 0 not used, 2 the first letter found, 1 any other used
    std::uint16_t occurrences;  // letter occurrences in all selected texts
    std::uint16_t selected;     // functions selected for the dynamic graph
    std::uint16_t distinct;     // distinct letters
    std::uint16_t lastFunction; // the last selected function that uses a letter
};
#pragma pack(pop)
static_assert(sizeof(DynaVarInfo) == 34, "26 letter marks and four counts");

// The frame images of one computation: a handle-heap block of n x 1,024
// bytes, frame k holding the first graph plane of step k.
using DynaFrames = McsHandle;

// DynaPlay's modes.
enum : int {
    DYNA_PLAY_STORED = 0,      // show D_MEMG
    DYNA_PLAY_COMPUTE = 1,     // compute the frames, then show them
    DYNA_PLAY_AGAIN = 2,       // show the frames kept
    DYNA_PLAY_STORED_AGAIN = 3,
    DYNA_PLAY_AGAIN_WAIT = 4,  // as 2, the first frame waiting for EXE
    DYNA_PLAY_STORED_WAIT = 5, // as 3, the first frame waiting for EXE
    DYNA_PLAY_PROGRAM = 10,    // a program's run: compute, show, keep SCREEN
};

// The entry of the application table: calls DynamicGraphMain.
int DynamicGraphEntry(int first, std::uint16_t subMode);
// The application's main loop: never returns.
int DynamicGraphMain();

// The animation of a program's "DrawDyna": 1 when it ran, 0 with the error
// number in *error. *result gets 0, or with waitForKey the code of the key
// that ended the display: -2 EXIT, -12 EXE, -1 QUIT, -11 the graph/text key.
int RunDynamicGraph(int waitForKey, int* error, int* result);

// Fills info for the selected functions; *selected gets their number.
// Returns the letter occurrences (0: no letter).
int DynaScanVariables(DynaVarInfo* info, int* selected);
// The number of frames of the range, or 0 with *error 28 (Range ERROR) or
// 4 (Memory ERROR).
int DynaFrameCount(const DynaCond* cond, int* error);
// A new frame block for the range, or kNullHandle with *error.
DynaFrames DynaAllocFrames(const DynaCond* cond, int* count, int* error);
// COND for a run: read (the defaults written first when it is missing), the
// dynamic letter moved to the first letter found when the functions do not
// use it, and written. 0, or 4 (Memory ERROR).
int DynaPrepareCond(DynaCond* cond, const DynaVarInfo* info);
// The letter's value at frame k: start + k x pitch, product and sum cleaned.
void DynaLetterValue(const DynaCond* cond, int k, oneside_bcd* value);

// Plays the animation (modes above): 0, -1 QUIT, -11 an error was shown; in
// mode 10 an error number, 1 (stopped by a key) or 0.
int DynaPlay(int mode, int count, DynaCond* cond, DynaFrames frames);
// Shows one frame with the letter's value and the labels.
void DynaShowFrame(const std::uint8_t* image, GraphContext* ctx, const DynaCond* cond);
// The wait after a frame (see the speeds): 0 go on, 1 stop, -1 QUIT.
int DynaWaitStep(int* steps);
// Draws every step into the frames: 0 or an error number.
int DynaComputeFrames(const DynaCond* cond, DynaFrames frames, int count, GraphContext* ctx);

// The interactive application's frames: kept across plays, freed whenever a
// change makes them stale, and the mark that the recalled dynamic memory is
// current.
DynaFrames DynaCurrentFrames();
void DynaSetCurrentFrames(DynaFrames frames);
void DynaFreeFrames();
bool DynaRecalledIsCurrent();
void DynaSetRecalledCurrent(bool current);

// The screens of the application.
int ChooseFromList(const char* const* names, int count, int* choice);
int DynaVarScreen(int mode);
int DynaRangeScreen(DynaCond* cond, int* changed);
int DynaSpeedScreen(DynaCond* cond, int* changed);
int DynaRunLoop(int mode, int count, DynaCond* cond, DynaFrames frames, const DynaVarInfo* info);
int DynaAfterPlay(DynaCond* cond, const DynaVarInfo* info, int count, DynaFrames frames);
// Line 1 of the variable screen: the function's prefix by its type, its
// number, "=" and as much of its text as fits in 21 columns.
char* FuncLabelText(int n, char* out);
// The speed's two-column symbol (a calculator text).
const char* DynaSpeedSymbol(int speed);

// The built-in functions: seven display names and their token texts.
constexpr int kDynaBuiltInCount = 7;
const char* const* DynaBuiltInNames();
const char* DynaBuiltInText(int k);
