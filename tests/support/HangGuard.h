// The real-time limit of the tests' waits on other threads and processes: far longer than any busy
// machine takes, it only keeps a test that hangs from holding up the run. A test shows what it
// shows by what happens (or in simulated time), never by how soon something happens in real time.
#pragma once

#include <chrono>

inline constexpr std::chrono::seconds kHangGuard{60};
inline constexpr int kHangGuardMs = int(std::chrono::milliseconds(kHangGuard).count());
