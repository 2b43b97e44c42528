// Execution contexts on ucontext, with AddressSanitizer told of every switch.
#include "calcsys/shell/ShellContext.h"

#include "platform/GuardedStack.h"

#include <ucontext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KES_SHELL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KES_SHELL_ASAN 1
#endif
#endif

#ifdef KES_SHELL_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// A restart fills the stack up to this far below the entry's own frame,
// which leaves room for the fill's own call.
constexpr std::size_t kFillMargin = 8192;

// One stack of execution: a context's, or the host's.
struct Fiber {
    ucontext_t uc{};
    const void* stackBottom = nullptr;
    std::size_t stackSize = 0;
    void* fakeStack = nullptr;
};

void StartSwitch(void** fakeStackSave, const Fiber& to)
{
#ifdef KES_SHELL_ASAN
    __sanitizer_start_switch_fiber(fakeStackSave, to.stackBottom, to.stackSize);
#else
    (void)fakeStackSave;
    (void)to;
#endif
}

void FinishSwitch(void* fakeStack, Fiber* from)
{
#ifdef KES_SHELL_ASAN
    __sanitizer_finish_switch_fiber(fakeStack, &from->stackBottom, &from->stackSize);
#else
    (void)fakeStack;
    (void)from;
#endif
}

void Unpoison(void* begin, std::size_t bytes)
{
#ifdef KES_SHELL_ASAN
    __asan_unpoison_memory_region(begin, bytes);
#else
    (void)begin;
    (void)bytes;
#endif
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "shell context: %s\n", what);
    std::abort();
}

} // namespace

struct ShellContext::State {
    enum Phase { Idle, Ready, Suspended, Running, Ended };

    ShellContext* owner = nullptr;
    Fiber fiber;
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

namespace {

using State = ShellContext::State;

Fiber g_host;
State* g_current; // null: the host runs
Fiber* g_switchingFrom;
std::vector<State*> g_contexts;
bool g_teardown;  // the running context is being ended for good: it goes to the host
bool g_endingAll; // EndAllShellContexts is at work
std::exception_ptr g_failure;
// Where the ending switch jumps. Kept off every stack: the ending context's
// fake frames (where the sanitizer keeps its locals) are gone before the jump.
ucontext_t* g_endingTarget;

Fiber& FiberOf(State* s)
{
    return s != nullptr ? s->fiber : g_host;
}

void FillStack(State& s, std::size_t bytes)
{
    Unpoison(s.stackLow, bytes);
    std::memset(s.stackLow, kStackFillByte, bytes);
}

// Switches from the running fiber to `to`. `ending`: the running context
// is done and its fake stack is dropped; the call then never returns.
void SwitchFibers(State* to, bool ending)
{
    // Kept in memory: getcontext below returns a second time when another
    // switch resumes this fiber. (swapcontext would do it in one call, but
    // the sanitizer then warns on every run and wipes the resumed stack's
    // shadow.)
    Fiber* volatile fromFiber = &FiberOf(g_current);
    Fiber* volatile toFiber = &FiberOf(to);
    volatile bool resumed = false;
    g_switchingFrom = fromFiber;
    g_current = to;
    if (to != nullptr)
        to->phase = State::Running;
    if (ending) {
        g_endingTarget = &toFiber->uc;
        StartSwitch(nullptr, *toFiber);
        setcontext(g_endingTarget);
        Fail("setcontext failed");
    }
    StartSwitch(&fromFiber->fakeStack, *toFiber);
    if (getcontext(&fromFiber->uc) != 0)
        Fail("getcontext failed");
    if (!resumed) {
        resumed = true;
        setcontext(&toFiber->uc);
        Fail("setcontext failed");
    }
    FinishSwitch(fromFiber->fakeStack, g_switchingFrom);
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

void Trampoline()
{
    State* self = g_current;
    FinishSwitch(nullptr, g_switchingFrom);
    RunEntries(self);
    self->phase = State::Ended;
    self->requested = false;
    SwitchFibers(SuccessorOf(self), true);
}

void MakeFresh(State& s)
{
    FillStack(s, s.stackBytes);
    if (getcontext(&s.fiber.uc) != 0)
        Fail("getcontext failed");
    s.fiber.uc.uc_stack.ss_sp = s.stackLow;
    s.fiber.uc.uc_stack.ss_size = s.stackBytes;
    s.fiber.uc.uc_link = nullptr;
    makecontext(&s.fiber.uc, Trampoline, 0);
    s.fiber.stackBottom = s.stackLow;
    s.fiber.stackSize = s.stackBytes;
    s.fiber.fakeStack = nullptr;
    s.phase = State::Ready;
    s.requested = false;
    s.starter = nullptr;
}

} // namespace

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
    FillStack(s, s.stackBytes);
    g_contexts.push_back(&s);
}

ShellContext::~ShellContext()
{
    State& s = *m_state;
    if (g_current == &s)
        Fail("a running context cannot be destroyed");
    g_contexts.erase(std::remove(g_contexts.begin(), g_contexts.end(), &s), g_contexts.end());
    for (State* other : g_contexts) {
        if (other->starter == &s)
            other->starter = nullptr;
    }
    Unpoison(s.stackLow, s.stackBytes);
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
        MakeFresh(s);
        return;
    }
}

bool ShellContext::IsLive() const
{
    return m_state->phase != State::Idle && m_state->phase != State::Ended;
}

bool ShellContext::IsRunning() const
{
    return g_current == m_state.get();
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
    return g_current != nullptr ? g_current->owner : nullptr;
}

void EndCurrentShellContext()
{
    if (g_current == nullptr)
        return;
    g_teardown = true;
    throw ShellUnwind{ShellUnwind::End};
}

void EndAllShellContexts()
{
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
    return std::exchange(g_failure, nullptr);
}
