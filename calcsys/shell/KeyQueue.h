// The key event queue and break polling.
//
// Every key reaching the shell passes through one queue of at most 20
// events. An event is a matrix position (column 1..7, row 1..12), a
// character event (column and row -1, carrying a character or token code)
// or a control event (column and row -2, carrying a control key code).
// WaitKeyEvent is the one blocking wait of the shell.
//
// On the PC no keyboard exists. Inside a session (ShellSession.h) the
// session's key source produces the keys: WaitKeyEvent sleeps through
// HostSleep while the queue is empty (the source posts from there) and ends
// the session when the source has nothing more. Outside a session with no
// key source, a wait on an empty queue hands out EXIT at once instead of
// waiting for a key that would never come.
//
// Long computations switch the break check on and poll BreakPressed, which
// reports the AC/break key posted while the check was on.
#pragma once

#include "calcsys/numbers/BreakCheck.h"
#include "calcsys/shell/KeyCodes.h"

#include <cstdint>

constexpr int kKeyQueueCapacity = 20;

// Column and row of the non-matrix events.
constexpr int kCharacterEvent = -1;
constexpr int kControlEvent = -2;

struct KeyEvent {
    std::int32_t column;
    std::int32_t row;
    std::uint16_t code;
};

// The queue, oldest event first, in three parallel arrays; the busy flag is
// set while WaitKeyEvent removes an entry; the hold state (0, 1, 2) belongs
// to the out-of-matrix events (6, 11) and (7, 11).
struct KeyEventQueue {
    std::int32_t columns[kKeyQueueCapacity];
    std::int32_t rows[kKeyQueueCapacity];
    std::uint16_t codes[kKeyQueueCapacity];
    std::int32_t count;
    std::int32_t busy;
    std::uint8_t hold;
};
extern KeyEventQueue KeyQueue;

// Appends an event. 1 stored; 0 not stored (queue full, or not empty when
// onlyIfEmpty is 1), or stored as the first of a held pair; 2 or 3 for the
// second event (6, 11) or (7, 11) of a held pair, which is not stored. The
// AC/break key (column 1, row 1) raises the break request while the check is
// on. The busy flag is never waited on: the one producer, the key source,
// runs from WaitKeyEvent's sleep, where the flag is clear.
int PostKeyEvent(int column, int row, std::uint16_t code, int onlyIfEmpty);
int PushKeyEvent(int column, int row, std::uint16_t code);
// Kind 1 posts a character event, any other kind a control event.
int PutKeyCode(int code, int kind);

// Takes the oldest event; returns 0. The three middle arguments are not
// read. Every event goes through the application manager's KeySwitchCheck
// first: a key it uses for a task switch is not handed out, and the wait
// goes on. Inside a session whose key source has nothing more, the session
// ends here (the waiting context unwinds and never returns from this call).
int WaitKeyEvent(int* column, int* row, int unused1, int unused2, int unused3, std::uint16_t* code);
// How many times a wait outside a session handed out EXIT for want of keys.
int KeyWaitExitCount();

void KeyQueueFlush();
// With events queued: the newest event's column and row, the queue emptied,
// 1. On an empty queue 0.
int KeyQueueTakeLast(int* column, int* row);

// PollBreakKey, the break poll of the keyboard that BreakPressed runs, is
// declared in BreakCheck.h and defined here.
// A function run at every BreakPressed before the request is read, so that a
// harness can press break after a number of polls; null for none.
using BreakPollHook = void (*)();
void SetBreakPollHook(BreakPollHook hook);
// The host busy indicator.
void ShowBusy();

// Puts the queue, its counters and the break state back to their load-time values.
void KeyQueueReset();
