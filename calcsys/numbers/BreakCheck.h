// The break check of long computations. A computation switches the check on
// and polls BreakPressed between its steps; the keyboard raises the request
// when the AC/break key arrives while the check is on (PostKeyEvent in the
// shell's key queue).
//
// The keyboard lives above the computations: BreakPressed runs its poll
// first (the key source of a session asked, the queue emptied), declared
// here and defined by the shell (UpwardCalls.h).
#pragma once

#include <cstdint>

// Break-check state: 0 off, 1 on, 9 on by force.
extern std::uint8_t BreakCheckState;
// Set when the AC/break key arrived while the check was on.
extern std::int32_t BreakRequest;

// Switches the check on and clears a pending request, unless the check is on
// already (then nothing changes).
void BreakEnable();
// Clears the request when the check was off; the check is on by force.
void BreakEnableForce();
// Switches the check off and clears the request (nothing when already off).
void BreakDisable();
// Runs the keyboard's poll; 1 when the check is on and the request is set.
// The request stays, so every later poll of the computation sees it too.
int BreakPressed();

// The keyboard's break poll, run by every BreakPressed; defined by the
// shell's key queue (calcsys/shell/KeyQueue.cpp). Inside a session the key
// source is asked first (ShellKeySource::BreakPoll), so a key typed during
// the computation arrives here: an AC raises the request, any other key is
// thrown away with the queue; a source that gives up ends the session.
void PollBreakKey();
