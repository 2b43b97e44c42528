// Waiting on a child process that a test started (the program, or this test program again).
#pragma once
#include <chrono>
#include <sys/types.h>

// Waits (real time: another process) for the child to end: its exit status (128 + the signal when
// a signal ended it), or -1 when it still runs after `limit`.
int WaitForExit(pid_t child, std::chrono::milliseconds limit);
