// The program application: the list of stored programs (main-memory items of
// kind 1 in the "system" directory) and its screens.
//
// Only a window of at most eight programs is held, as ProgramListNodes linked
// both ways; it is rebuilt from main memory whenever the cursor runs past its
// ends and around every operation that changes the programs. Nodes are owned
// by the window (plain host allocations, never handle-heap blocks: a program
// run empties the handle heap while the list stays).
#pragma once

#include "calcsys/eval/ProgramRunState.h"
#include "calcsys/eval/TokenStream.h"

#include <cstdint>

constexpr int kProgramWindowNodes = 8;
constexpr int kProgramListRows = 6;  // screen lines 2-7
constexpr int kProgramPasswordBytes = 9;  // 8 token characters and a zero

struct ProgramListNode {
    char name[kProgramNameBytes];           // zero padded
    char password[kProgramPasswordBytes];   // all zero when the program has none
    std::uint8_t baseN;                     // 1: a base-n program
    std::uint32_t itemSize;                 // bytes of the main-memory item
    ProgramListNode* previous;
    ProgramListNode* next;
};

struct ProgramListWindow {
    ProgramListNode* first;
    ProgramListNode* cursor;
    ProgramListNode* top;         // the node on the first list line
    ProgramListNode* found;       // the node a search found
    std::uint32_t fromEnd;        // set while the window is rebuilt from the end of the list
    std::int32_t cursorRow;       // 1..6
};

// The screens' answers.
enum ProgramScreenKey : int {
    kProgramKeyNone = 0,
    kProgramKeyExit = 30002,
    kProgramKeyDone = 30004,
    kProgramKeyQuit = 30029,
};

// The application's entry: never returns (the application manager unwinds it).
int ProgramMain(int first, std::uint16_t subMode);

// Fills the window from main memory: from the program of that name (or the
// first one when name is null) forward (direction 1), or from the end (-1).
// An empty window (first null) when there are no programs.
void LoadProgramWindow(const char* name, ProgramListWindow* window, int direction);
void SlideProgramWindow(ProgramListWindow* window);
// Frees every node and clears the window; harmless on an empty window.
void FreeProgramList(ProgramListWindow* window);

// Alpha lock again when the saved input mode was alpha lock (132).
void RestoreAlphaLock(int savedInputMode);
