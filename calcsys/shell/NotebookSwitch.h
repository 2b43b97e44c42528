// The notebook's switches: entering and leaving the notebook application
// (main memory packed into the work file and back), opening a child in a
// strip, and moving between the notebook's state and its child's state.
// Packing goes through the notebook packer (NotebookPack.h).
#pragma once

#include <cstdint>

// Packs main memory into the work file, clears the packed folders and
// reserves the packing block. Without the block: Memory ERROR, main memory
// back from the work file, false.
bool NotebookEnter();
// Saves the document when the notebook asks for it, releases the block and
// brings main memory back from the work file. Nothing without a block.
void NotebookLeave();
// The child's state from the current strip, the notebook's packed away.
// False without 15361 stack bytes or on a pack error.
bool NotebookOpenChild();
// From the notebook's screen into its open child. False without 15361
// stack bytes or on a pack error.
bool NotebookToChild();
// From the child back to the notebook's state. False on a pack error.
bool ChildToNotebook();
// The strip-kind selection over a child (code 8). When a kind is chosen it
// is opened as the child (the run step); the code this context receives
// afterwards is returned. kNoStripKindChosen when nothing was chosen.
constexpr int kNoStripKindChosen = -1;
int StripKindSwitch();
// Shift mode lives in the setup, which a switch replaces: posts SHIFT again
// when it is on, so that the next key still sees it.
void RepostShift();

// The main context's work-variable image, kept in a buffer of its own.
std::uint8_t* MainVarImage();
std::uint32_t MainVarImageBytes();
void NotebookSwitchReset();
