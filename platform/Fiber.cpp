// Fibers on ucontext, with AddressSanitizer told of every switch.
#include "platform/Fiber.h"

#include <ucontext.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

// AddressSanitizer's fiber interface, looked up when the library is loaded: a process that runs
// under the sanitizer is told of every switch even where this library was compiled without it (the
// optimised libraries under a test program built with the sanitizer), so that it keeps each stack's
// shadow right. Elsewhere the weak names stay unresolved and the calls are skipped.
extern "C" {
void __sanitizer_start_switch_fiber(void** fakeStackSave, const void* bottom, std::size_t size)
    __attribute__((weak));
void __sanitizer_finish_switch_fiber(void* fakeStackSave, const void** bottomOld, std::size_t* sizeOld)
    __attribute__((weak));
void __asan_unpoison_memory_region(const volatile void* begin, std::size_t size) __attribute__((weak));
}

struct Fiber {
    ucontext_t uc{};
    const void* stackBottom = nullptr;
    std::size_t stackSize = 0;
    void* fakeStack = nullptr;
    void (*entry)(void*) = nullptr;
    void* arg = nullptr;
};

namespace fiber {

// The two ends of the switch under way: the resumed side completes it.
Fiber* g_switchingFrom;
Fiber* g_switchingTo;
// Where the ending switch jumps. Kept off every stack: the ending fiber's
// fake frames (where the sanitizer keeps its locals) are gone before the jump.
ucontext_t* g_endingTarget;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fiber: %s\n", what);
    std::abort();
}

void StartSwitch(void** fakeStackSave, const Fiber& to)
{
    if (__sanitizer_start_switch_fiber)
        __sanitizer_start_switch_fiber(fakeStackSave, to.stackBottom, to.stackSize);
}

void FinishSwitch(void* fakeStack, Fiber* from)
{
    if (__sanitizer_finish_switch_fiber)
        __sanitizer_finish_switch_fiber(fakeStack, &from->stackBottom, &from->stackSize);
}

// Where a fiber made by MakeFiber starts.
void Trampoline()
{
    Fiber* self = g_switchingTo;
    FinishSwitch(nullptr, g_switchingFrom);
    self->entry(self->arg);
    Fail("a fiber's entry returned");
}

} // namespace fiber

void FiberDeleter::operator()(Fiber* fiber) const
{
    delete fiber;
}

FiberPtr NewFiber()
{
    return FiberPtr(new Fiber);
}

void MakeFiber(Fiber& fiber, std::uint8_t* low, std::size_t bytes, void (*entry)(void*), void* arg)
{
    if (getcontext(&fiber.uc) != 0)
        fiber::Fail("getcontext failed");
    fiber.uc.uc_stack.ss_sp = low;
    fiber.uc.uc_stack.ss_size = bytes;
    fiber.uc.uc_link = nullptr;
    makecontext(&fiber.uc, fiber::Trampoline, 0);
    fiber.stackBottom = low;
    fiber.stackSize = bytes;
    fiber.fakeStack = nullptr;
    fiber.entry = entry;
    fiber.arg = arg;
}

void SwitchFiber(Fiber& from, Fiber& to)
{
    // Kept in memory: getcontext below returns a second time when another
    // switch resumes this fiber. (swapcontext would do it in one call, but
    // the sanitizer then warns on every run and wipes the resumed stack's
    // shadow.)
    Fiber* volatile fromFiber = &from;
    Fiber* volatile toFiber = &to;
    volatile bool resumed = false;
    fiber::g_switchingFrom = fromFiber;
    fiber::g_switchingTo = toFiber;
    fiber::StartSwitch(&fromFiber->fakeStack, *toFiber);
    if (getcontext(&fromFiber->uc) != 0)
        fiber::Fail("getcontext failed");
    if (!resumed) {
        resumed = true;
        setcontext(&toFiber->uc);
        fiber::Fail("setcontext failed");
    }
    fiber::FinishSwitch(fromFiber->fakeStack, fiber::g_switchingFrom);
}

void EndFiber(Fiber& from, Fiber& to)
{
    fiber::g_switchingFrom = &from;
    fiber::g_switchingTo = &to;
    fiber::g_endingTarget = &to.uc;
    fiber::StartSwitch(nullptr, to);
    setcontext(fiber::g_endingTarget);
    fiber::Fail("setcontext failed");
}

void UnpoisonFiberStack(void* begin, std::size_t bytes)
{
    if (__asan_unpoison_memory_region)
        __asan_unpoison_memory_region(begin, bytes);
}

