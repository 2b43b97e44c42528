// A scripted calculator on a pseudo-terminal: the library opens the terminal side as a serial port
// (COMn is mapped to it through the environment), the calculator works the other side.
//
// Deterministic use: call Poll() from the library's idle callback (LinkTestUi::OnPump does this), so
// the calculator runs between the library's polls on the same thread. Real-time use: Start() runs
// it on a thread of its own until the script is done, fails or Stop() is called.
#pragma once
#include <atomic>
#include <string>
#include <thread>

#include "tests/support/CalculatorScript.h"
#include "tests/support/HangGuard.h"

// Maps COM1 to COM9 to nothing for its life (so a test never reaches a real port); a PtyCalculator
// made afterwards maps its own port.
class ScopedComPorts {
public:
    ScopedComPorts();
    ~ScopedComPorts();
    ScopedComPorts(const ScopedComPorts&) = delete;
    ScopedComPorts& operator=(const ScopedComPorts&) = delete;

private:
    std::string m_saved[10];
    bool m_had[10] = {};
};

class PtyCalculator {
public:
    // Opens a pseudo-terminal and maps COM`comPort` to it (KES_COMn) for the calculator's life.
    explicit PtyCalculator(int comPort = 1);
    ~PtyCalculator();
    PtyCalculator(const PtyCalculator&) = delete;
    PtyCalculator& operator=(const PtyCalculator&) = delete;

    CalculatorScript& Script() { return m_script; }
    const std::string& TerminalPath() const { return m_slavePath; }

    // One pass: takes what the library sent, runs the script, delivers its answers. Unless the
    // calculator runs on its own thread, bytes sent are readable on the library's side when Poll
    // returns.
    void Poll();
    // Takes everything the library has sent so far: polls until nothing more has come for `quietMs`
    // (real time; the terminal hands bytes over asynchronously). For a final look at what the
    // library sent beyond the script.
    void Drain(unsigned quietMs = 20);
    // Closes the calculator's side: the library's reads and writes then fail.
    void HangUpNow();
    // Whether the terminal is in exclusive mode (TIOCEXCL): then no other opening succeeds, but the
    // superuser's. The calculator keeps the terminal open, so the mode outlives a closing that does
    // not give it up.
    bool TerminalIsExclusive() const;

    // Real-time use.
    void Start();
    void Stop();
    // Waits (real time) until the script is done or failed; false when the hang guard ran out.
    bool WaitFinished(unsigned realMs = kHangGuardMs);

private:
    void Deliver(const Bytes& bytes);

    int m_master = -1;
    int m_slave = -1; // kept open so that the terminal lives while the library reopens it
    std::string m_slavePath;
    std::string m_variable;
    std::string m_previous;
    bool m_hadPrevious = false;
    CalculatorScript m_script;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_threaded{false};
};
