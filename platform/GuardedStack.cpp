/*
 * Maps the guard page and the stack as one block, then takes all access away from its lowest page.
 * The stack comes back by value with no destructor to free it, so the caller must hand it to
 * UnmapGuardedStack once nothing runs on it.
 */
#include "platform/GuardedStack.h"

#include <new>
#include <sys/mman.h>
#include <unistd.h>

GuardedStack MapGuardedStack(std::size_t bytes)
{
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    GuardedStack stack;
    stack.guardBytes = page;
    // Rounds up to whole pages: with 4096-byte pages, 10000 becomes 14095 / 4096 = 3 pages, 12288
    // bytes, and the mapping takes 16384.
    stack.bytes = (bytes + page - 1) / page * page;
    stack.mappingBytes = stack.guardBytes + stack.bytes;
    void* mapping = ::mmap(nullptr, stack.mappingBytes, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::bad_alloc();
    stack.mapping = static_cast<std::uint8_t*>(mapping);
    // The guard lies at the low end because the stack grows downwards towards it.
    if (::mprotect(stack.mapping, stack.guardBytes, PROT_NONE) != 0) {
        ::munmap(stack.mapping, stack.mappingBytes);
        throw std::bad_alloc();
    }
    stack.low = stack.mapping + stack.guardBytes;
    return stack;
}

void UnmapGuardedStack(const GuardedStack& stack)
{
    if (stack.mapping != nullptr)
        ::munmap(stack.mapping, stack.mappingBytes);
}
