// Fibers: stacks of execution on one thread between which control moves only by explicit
// switches. A fiber record holds where its stack last switched away; a fresh record stands for
// whatever stack first switches away from it (the thread's own, say). AddressSanitizer is told of
// every switch, so that it follows the stack in use and keeps each one's fake frames apart.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct Fiber;
struct FiberDeleter {
    void operator()(Fiber* fiber) const;
};
using FiberPtr = std::unique_ptr<Fiber, FiberDeleter>;

// A fresh fiber record.
FiberPtr NewFiber();

// Makes `fiber` start afresh on the stack of `bytes` bytes from `low` at the next switch to it,
// calling `entry(arg)` there. The entry never returns: it leaves by EndFiber.
void MakeFiber(Fiber& fiber, std::uint8_t* low, std::size_t bytes, void (*entry)(void*),
               void* arg);

// Suspends the running fiber, whose record is `from`, and resumes `to` where it last switched
// away (or starts its entry). Returns when a later switch resumes `from`.
void SwitchFiber(Fiber& from, Fiber& to);

// The same switch from a fiber that never runs again: its fake frames are dropped and its stack
// given up (it may be made afresh or unmapped). Never returns.
[[noreturn]] void EndFiber(Fiber& from, Fiber& to);

// Makes `bytes` bytes from `begin` of a fiber's stack plain memory again for AddressSanitizer:
// frames given up there without returning leave their marks behind.
void UnpoisonFiberStack(void* begin, std::size_t bytes);
