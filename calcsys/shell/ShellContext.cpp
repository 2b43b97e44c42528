// Execution contexts: each a fiber (platform/Fiber.h) on a guarded stack of its own.
#include "calcsys/shell/ShellContext.h"

#include "platform/Fiber.h"
#include "platform/GuardedStack.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace shell_context {

// A restart fills the stack up to this far below the entry's own frame,
// which leaves room for the fill's own call.
constexpr std::size_t kFillMargin = 8192;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "shell context: %s\n", what);
    std::abort();
}

} // namespace shell_context

struct ShellContext::State {
    enum Phase { Idle, Ready, Suspended, Running, Ended };

    ShellContext* owner = nullptr;
    FiberPtr fiber = NewFiber();
    std::uint8_t* mapping = nullptr;
    std::size_t mappingBytes = 0;
    std::size_t guardBytes = 0;
    std::uint8_t* stackLow = nullptr;
    std::size_t stackBytes = 0;
    Phase phase = Idle;
    ShellUnwind::Reason request = ShellUnwind::End;
    bool requested = false;
    std::function<void()> entry;
    State* starter = nullptr; // who first resumed it since its start; null: the host
};

namespace shell_context {

using State = ShellContext::State;

State* g_current; // null: the host runs
std::vector<State*> g_contexts;
bool g_teardown;  // the running context is being ended for good: it goes to the host
bool g_endingAll; // EndAllShellContexts is at work
std::exception_ptr g_failure;

// The thread's own stack, where the program calls into the shell.
Fiber& HostFiber()
{
    static const FiberPtr host = NewFiber();
    return *host;
}

Fiber& FiberOf(State* s)
{
    return s != nullptr ? *s->fiber : HostFiber();
}

void FillStack(State& s, std::size_t bytes)
{
    UnpoisonFiberStack(s.stackLow, bytes);
    std::memset(s.stackLow, kStackFillByte, bytes);
}

// Switches from the running context (or the host) to `to`. `ending`: the
// running context is done and gives up its stack; the call then never
// returns.
void SwitchFibers(State* to, bool ending)
{
    Fiber& from = FiberOf(g_current);
    g_current = to;
    if (to != nullptr)
        to->phase = State::Running;
    if (ending)
        EndFiber(from, FiberOf(to));
    SwitchFiber(from, FiberOf(to));
}

void ThrowIfRequested(State* self)
{
    if (self == nullptr || !self->requested)
        return;
    self->requested = false;
    throw ShellUnwind{self->request};
}

// Where control goes when a context ends.
State* SuccessorOf(State* ended)
{
    State* starter = ended->starter;
    if (g_teardown || g_endingAll || starter == nullptr)
        return nullptr;
    const bool starterLive = starter->phase != State::Ended && starter->phase != State::Idle;
    return starterLive ? starter : nullptr;
}

// Runs the entry, and again a new one after every restart, until it returns
// or unwinds for good.
void RunEntries(State* self)
{
    for (;;) {
        try {
            std::function<void()> entry = std::move(self->entry);
            self->entry = nullptr;
            entry();
            return;
        } catch (const ShellUnwind& unwind) {
            if (unwind.reason != ShellUnwind::Restart || g_teardown || g_endingAll)
                return;
        } catch (...) {
            if (!g_failure)
                g_failure = std::current_exception();
            return;
        }
        // A restart: the old frames are gone; fill below this one. The frame
        // address is the real stack's (the address of a local may lie in
        // the sanitizer's fake stack instead).
        const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        const auto low = reinterpret_cast<std::uintptr_t>(self->stackLow);
        const std::size_t below = frame > low ? static_cast<std::size_t>(frame - low) : 0;
        if (below > kFillMargin && below <= self->stackBytes)
            FillStack(*self, below - kFillMargin);
    }
}

// A context's fiber starts here, and ends by handing its stack over for good.
void ContextMain(void* context)
{
    State* self = static_cast<State*>(context);
    RunEntries(self);
    self->phase = State::Ended;
    self->requested = false;
    SwitchFibers(SuccessorOf(self), true);
}

void MakeFresh(State& s)
{
    FillStack(s, s.stackBytes);
    MakeFiber(*s.fiber, s.stackLow, s.stackBytes, ContextMain, &s);
    s.phase = State::Ready;
    s.requested = false;
    s.starter = nullptr;
}

} // namespace shell_context

ShellContext::ShellContext(std::size_t stackBytes) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    s.owner = this;
    const GuardedStack stack = MapGuardedStack(stackBytes);
    s.mapping = stack.mapping;
    s.mappingBytes = stack.mappingBytes;
    s.guardBytes = stack.guardBytes;
    s.stackLow = stack.low;
    s.stackBytes = stack.bytes;
    shell_context::FillStack(s, s.stackBytes);
    shell_context::g_contexts.push_back(&s);
}

ShellContext::~ShellContext()
{
    using namespace shell_context;
    State& s = *m_state;
    if (g_current == &s)
        Fail("a running context cannot be destroyed");
    g_contexts.erase(std::remove(g_contexts.begin(), g_contexts.end(), &s), g_contexts.end());
    for (State* other : g_contexts) {
        if (other->starter == &s)
            other->starter = nullptr;
    }
    UnpoisonFiberStack(s.stackLow, s.stackBytes);
    GuardedStack stack;
    stack.mapping = s.mapping;
    stack.mappingBytes = s.mappingBytes;
    UnmapGuardedStack(stack);
}

void ShellContext::Start(std::function<void()> entry)
{
    State& s = *m_state;
    s.entry = std::move(entry);
    switch (s.phase) {
    case State::Running:
        throw ShellUnwind{ShellUnwind::Restart};
    case State::Suspended:
        s.requested = true;
        s.request = ShellUnwind::Restart;
        return;
    default:
        shell_context::MakeFresh(s);
        return;
    }
}

bool ShellContext::IsLive() const
{
    return m_state->phase != State::Idle && m_state->phase != State::Ended;
}

bool ShellContext::IsRunning() const
{
    return shell_context::g_current == m_state.get();
}

const std::uint8_t* ShellContext::StackLimit() const
{
    return m_state->stackLow;
}

std::size_t ShellContext::StackBytes() const
{
    return m_state->stackBytes;
}

const std::uint8_t* ShellContext::GuardPage() const
{
    return m_state->mapping;
}

void SwitchToContext(ShellContext& target)
{
    using namespace shell_context;
    State* to = target.m_state.get();
    if (to == g_current || !target.IsLive())
        return;
    State* self = g_current;
    if (to->phase == State::Ready && to->starter == nullptr)
        to->starter = self;
    if (self != nullptr)
        self->phase = State::Suspended;
    SwitchFibers(to, false);
    if (self == nullptr && !g_endingAll)
        g_teardown = false;
    ThrowIfRequested(self);
}

ShellContext* CurrentShellContext()
{
    return shell_context::g_current != nullptr ? shell_context::g_current->owner : nullptr;
}

void EndCurrentShellContext()
{
    using namespace shell_context;
    if (g_current == nullptr)
        return;
    g_teardown = true;
    throw ShellUnwind{ShellUnwind::End};
}

void EndAllShellContexts()
{
    using namespace shell_context;
    if (g_current != nullptr)
        Fail("contexts are ended from the host");
    g_endingAll = true;
    const std::vector<State*> contexts = g_contexts;
    for (State* s : contexts) {
        if (s->phase == State::Ready) {
            s->phase = State::Ended;
            s->entry = nullptr;
        } else if (s->phase == State::Suspended) {
            s->requested = true;
            s->request = ShellUnwind::End;
            SwitchToContext(*s->owner);
        }
    }
    g_endingAll = false;
    g_teardown = false;
}

std::exception_ptr TakeShellContextFailure()
{
    return std::exchange(shell_context::g_failure, nullptr);
}
