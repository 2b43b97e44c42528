// Task switching between the manager's two execution contexts, the outer
// loop that runs them, the abort point and the stack measures.
#pragma once

#include "calcsys/shell/AppTables.h"

#include <cstddef>
#include <cstdint>

enum TaskSwitchCode : int {
    TASK_START = 2,          // start the selected application
    TASK_RUN = 3,            // run the application in the child context
    TASK_MENU = 4,           // main menu over a child-context application
    TASK_MENU_BACK = 5,      // back into the child context after it
    TASK_TO_NOTEBOOK = 6,    // from the child back to the notebook
    TASK_TO_CHILD = 7,       // from the notebook into its open child
    TASK_STRIP_KIND = 8,     // strip-kind selection over a child
    TASK_STRIP_BACK = 9,     // back into the child after it
    TASK_CHILD_END = 10,     // the child-end hook
    TASK_CHILD_END_BACK = 11 // back after it
};

// Slots of the two contexts.
enum : int {
    SLOT_MAIN = 0,
    SLOT_CHILD = 1,
};
// The context in use: SLOT_CHILD in the child context, else SLOT_MAIN.
int AppCurrentSlot();

// Runs the calculator system in the running shell session's context:
// starts the row (0 for the system start) as the first application and
// then lives in its main and child contexts. It returns only when the
// session ends (the keys ran out): the contexts unwind and it gives 0.
// Outside a shell session (or on the host): std::logic_error.
int RunCalculatorSystem(int firstRow = 0);
// While RunCalculatorSystem runs.
bool CalculatorSystemRunning();

// Performs the switch step of a code (codes outside 2..11 do nothing) and
// returns the code. A step that jumps to the other context goes on with the
// steps of the codes that reach this one when it is resumed.
int AppDispatchJump(int code);
// Called by WaitKeyEvent for every matrix event: 1 delivers the key, 0
// means the manager used it (a main-menu overlay, a notebook switch).
int KeySwitchCheck(int column, int row);

// The start step (code 2) and the run step (code 3).
void StartSelectedApp();
void RunAppContext();

// Opens a strip kind as the notebook's child: 0 when the notebook takes
// control back, 6 when the row is not found or the child cannot be
// opened, 1 when its folder cannot be made.
int AppCallChild(StripKindEntry* record);
// Jumps to the run step (code 3): restarts the child context with the
// pending child. Returns the code this context receives when a later jump
// resumes it (0 when the child's entry returned).
int JumpToRunSlot();
// Jumps to the start step (code 2): restarts the main context with the
// selected application. Does not return inside RunCalculatorSystem.
void JumpToStartSlot();
// Goes to the abort point: both contexts unwind and the outer loop starts
// the running application again. Returns only outside RunCalculatorSystem.
void AbortToOuterLoop();

// Shows the error box; error 23 then goes to the abort point: both
// contexts unwind and the outer loop starts the running application again
// from its entry. Outside RunCalculatorSystem only the box shows.
void ErrorAbort(int error);
// The same for the notebook: error 23 leaves through the notebook's abort.
void ErrorBoxNotebook(int error);

// Bytes between the caller's stack position and the lowest byte of the
// stack in use (a context's, or outside any the thread's own).
std::size_t StackBytesLeft();
// Count of fill bytes (0x55) from the limit of the main (0) or child (1)
// stack upward; -1: the stack in use. 0 when the byte at the limit is not one.
std::size_t StackUnusedBytes(int which);
// Size of the main and child stacks.
std::size_t AppStackBytes();
// The notebook switches need this much stack.
constexpr std::size_t kNotebookSwitchStackBytes = 15361;
