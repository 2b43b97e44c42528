// Execution contexts of the shell: coroutines, each on a stack of its own,
// between which control moves by explicit switches. The application manager
// runs its main and child contexts on them; a session (ShellSession.h) runs
// a screen in one.
//
// A switch suspends the running context exactly where it is and resumes the
// target where it last switched away (or starts its entry). The thread's own
// stack, where the program calls into the shell, is the host: a context
// whose entry returns hands control back to the context that started it, or
// to the host when that one has ended.
//
// Stacks are mapped with an inaccessible guard page below them, so an
// overflow faults instead of writing over other memory. A stack is filled
// with kStackFillByte whenever it is made ready for a fresh start (never
// below a running frame), so the untouched depth can be read back.
//
// Giving up a context's frames never jumps over them: a context resumed with
// an end or restart request unwinds from the switch where it waits by the
// exception ShellUnwind, caught at the context's entry, so every destructor
// on its stack runs. Shell code never swallows it (a catch (...) rethrows),
// and nothing on that path is noexcept or switches in a destructor. An
// exception other than ShellUnwind that leaves an entry ends the context and
// is kept for the host (TakeShellContextFailure; RunShellSession throws it
// again there); none crosses between stacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

constexpr std::size_t kShellStackBytes = std::size_t(1) << 20;
constexpr std::uint8_t kStackFillByte = 0x55;

// Thrown by a switch into a context that must give up its frames.
struct ShellUnwind {
    enum Reason { End, Restart } reason;
};

class ShellContext {
public:
    explicit ShellContext(std::size_t stackBytes = kShellStackBytes);
    // A context is destroyed idle or ended; the frames of a context destroyed
    // while suspended are abandoned without their destructors.
    ~ShellContext();
    ShellContext(const ShellContext&) = delete;
    ShellContext& operator=(const ShellContext&) = delete;

    // Makes the context run `entry` afresh from its next resume. An idle or
    // ended context has its whole stack filled now; a suspended one unwinds
    // when next resumed and then starts the entry; the running context
    // unwinds at once (this call does not return) and starts the entry.
    void Start(std::function<void()> entry);

    // Started and not yet ended.
    bool IsLive() const;
    bool IsRunning() const;
    // The lowest byte of the usable stack and its size.
    const std::uint8_t* StackLimit() const;
    std::size_t StackBytes() const;
    // The inaccessible page just below the stack.
    const std::uint8_t* GuardPage() const;

    struct State;

private:
    friend void SwitchToContext(ShellContext& target);

    std::unique_ptr<State> m_state;
};

// Suspends the running context (or the host) and resumes the target.
// Returns when some context switches back. Throws ShellUnwind when this
// context is resumed with an end or restart request. Switching to the
// running context does nothing.
void SwitchToContext(ShellContext& target);

// The running context; null on the host.
ShellContext* CurrentShellContext();

// Ends the running context from where it is: it unwinds to its entry and
// control goes to the host. On the host it does nothing.
void EndCurrentShellContext();

// From the host: resumes every live context once with an end request, so
// each unwinds; contexts that never ran just end.
void EndAllShellContexts();

// The exception that left a context's entry, if any, taken (and cleared).
std::exception_ptr TakeShellContextFailure();
