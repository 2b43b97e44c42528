// The function memory popups shared by the run-matrix, program and graph
// editors (store the edit text as one of the function memories f1 to f20,
// recall one into the text, browse them), and the zoom factor popup of the
// graph screens.
//
// Results: 0 done, -1 QUIT, -2 EXIT; the list adds -3 (store), -4 (recall)
// and -5 (insert the function memory token).
#pragma once

#include "calcsys/memory/TokenString.h"

#include <cstdint>

// Commands of FuncMemoryPopup.
enum : int {
    FMEM_COMMAND_NONE = 0,
    FMEM_COMMAND_STORE = 1,
    FMEM_COMMAND_RECALL = 2,
    FMEM_COMMAND_LIST = 3,
};

enum : int {
    FMEM_LIST_STORE = -3,
    FMEM_LIST_RECALL = -4,
    FMEM_LIST_INSERT = -5,
};

// The token that stands for "function memory" in a formula.
constexpr unsigned kFMemToken = 0xF91B;

// Runs the function memory dialogue for the command on the caller's edit
// text (maximum length bytes and the terminator) and its cursor, with the
// function-key bar blocked and the text cursor put back afterwards. Store
// shows the list from the stored memory; recall pastes at the cursor; F3 in
// the list types the function memory token at the cursor. 0 when done
// (also after an error box), -1 QUIT, -2 EXIT; -2 and nothing opened for a
// command that is none of the above.
int FuncMemoryPopup(int command, TokByte* text, std::int32_t* cursor, int maxLength);
// The list alone from f1, for callers without an edit text: the list's result
// (-5 for F3, whose token the caller types).
int FuncMemoryListPopup();
// The list of f(first) to f(first + 5) until a key ends it: -1 QUIT, -2 EXIT,
// -3 F1 or 31001, -4 F2 or 31007, -5 F3. Up and down scroll and wrap
// between f1 and f15 at the top.
int FuncMemoryList(int first);
// The number popups: 0 with *n in 1..20, or -1 QUIT, -2 EXIT.
int FuncMemoryStorePrompt(std::int32_t* n);
int FuncMemoryRecallPrompt(std::int32_t* n);

// The zoom factor popup: edits Xfact and Yfact; 0 EXE, -1 QUIT, -2 EXIT;
// -1 at once, after its error box, when the factors cannot be read.
int ZoomFactorScreen();
