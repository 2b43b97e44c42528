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
#include "calcsys/memory/TokenStream.h"

#include <cstdint>

constexpr int kProgramWindowNodes = 8;
constexpr int kProgramListRows = 6;  // screen lines 2-7
constexpr int kProgramPasswordBytes = 9;  // 8 token characters and a zero
constexpr unsigned kBaseNMarkToken = 0xE5B5;  // shown beside a base-n program's name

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
};

// The application's entry: never returns (the application manager unwinds it).
int ProgramMain(int first, std::uint16_t subMode);

// Fills the window from main memory with up to eight programs. Direction 1:
// forward from the program of that name (the first one for a null name),
// the cursor on it on the first line. Direction -1: backwards, ending at the
// named program (the last one for a null name), the cursor on it on the
// lowest line it can take. An empty window (first null) when there are no
// programs.
void LoadProgramWindow(const char* name, ProgramListWindow* window, int direction);
// Rebuilds the window forward from its top program, the cursor staying on
// its program: the nodes below the shown lines are held again.
void SlideProgramWindow(ProgramListWindow* window);
// Frees every node and clears the window; harmless on an empty window.
void FreeProgramList(ProgramListWindow* window);

// Reads the current main-memory item (a program found by a search) into the
// node and steps the search one program in the direction: 1 when a node was
// read and the search stepped, 2 when it was read and no program follows,
// 0 when there is no current program.
int ReadProgramNode(ProgramListNode* node, int direction);
// Makes the program of exactly that name the current item: 0 when found,
// 1 when there is none. Names are sorted, so the direction changes nothing.
int FindProgramItem(const char* name, int direction);
// Creates an empty program (header and terminator) with the password (null
// or "" for none) and the base-n flag and loads the window at it: 0, or 1
// when it could not be made (nothing left behind).
int CreateProgram(const char* name, const char* password, int baseN, ProgramListWindow* window);
// Loads the window from the first program whose name begins with the prefix
// and sets window->found to it (null, with the window from the first
// program, when none does). 0; 1 would be a break request, which a single
// lookup in the item table never meets.
int FindProgramByPrefix(const char* prefix, ProgramListWindow* window);
// The program's token text when its base-n flag agrees with the Mode
// (both zero or both non-zero), else null.
const TokByte* ProgramTextIfModeMatches(const ProgramListNode* node);

// Draws the list: mode 0 the whole screen (title and lines 2-7), 1 only
// lines 2-7. The cursor's screen row (1-6) goes to *cursorRow.
void DrawProgramList(int mode, ProgramListWindow* window, std::int32_t* cursorRow);
// The 21-column list line of a node, zero-terminated; arrow is 0 or the
// arrow glyph's code for column 21.
void FormatProgramLine(char* buffer, const ProgramListNode* node, unsigned arrow);
constexpr int kProgramLineBytes = 2 * 21 + 1;

// The screens. Each answers 30002 (EXIT), 30004 (done), 30029 (QUIT) or 0.
int NewProgramScreen(ProgramListWindow* window);
int RenameProgramScreen(ProgramListWindow* window);
int SearchProgramScreen(ProgramListWindow* window);
// Asks for a password on lines 3-4. With a node: 0 once the entered text
// matches the node's password (a mismatch shows Mismatch and keeps the
// field). Without one: 0 with any text, copied to entered (9 bytes).
int PasswordInput(char* entered, const ProgramListNode* node);
// 1: one program, 2: all programs. 30004 yes, 30002 no.
int ConfirmProgramDelete(int which);
// Runs the program under the cursor as Prog "name" and shows its end; the
// window is reloaded afterwards. Answers 30029 after QUIT, else 0.
int RunProgram(ProgramListWindow* window);

// Alpha lock again when the saved input mode was alpha lock (132).
void RestoreAlphaLock(int savedInputMode);
