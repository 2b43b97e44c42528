/*
 * Checks stack mappings laid out upwards as one guard page, then the usable bytes, with sizes
 * rounded up to whole pages.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <unistd.h>

#include "platform/GuardedStack.h"

namespace guarded_stack_test {

std::size_t Page()
{
    return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

TEST(GuardedStack, WholePagesAboveOneGuardPage)
{
    const std::size_t page = Page();
    struct Case {
        std::size_t asked;
        std::size_t pages;
    };
    // Sizes on both sides of a page boundary. With 5 pages and 17 bytes asked, 6 pages are usable
    // and 7 are mapped.
    const Case cases[] = {{1, 1}, {page - 1, 1}, {page, 1}, {page + 1, 2}, {5 * page + 17, 6}};
    for (const Case& c : cases) {
        const GuardedStack stack = MapGuardedStack(c.asked);
        ASSERT_NE(stack.mapping, nullptr) << c.asked;
        EXPECT_EQ(stack.bytes, c.pages * page) << c.asked;
        EXPECT_EQ(stack.guardBytes, page) << c.asked;
        EXPECT_EQ(stack.mappingBytes, (c.pages + 1) * page) << c.asked;
        EXPECT_EQ(stack.low, stack.mapping + page) << c.asked;
        // Every byte of the stack itself can be written and read back.
        std::memset(stack.low, 0xA5, stack.bytes);
        EXPECT_EQ(stack.low[0], 0xA5) << c.asked;
        EXPECT_EQ(stack.low[stack.bytes - 1], 0xA5) << c.asked;
        UnmapGuardedStack(stack);
    }
}

TEST(GuardedStack, GivingBackAStackWithoutMappingDoesNothing)
{
    UnmapGuardedStack(GuardedStack{});
}

TEST(GuardedStackDeathTest, TheByteBelowTheStackFaults)
{
    const GuardedStack stack = MapGuardedStack(2 * Page());
    volatile std::uint8_t* below = stack.low - 1;
    // The write happens in a child process, so the mapping here survives to be unmapped. Volatile
    // keeps the compiler from dropping the store.
    EXPECT_DEATH({ *below = 1; }, "");
    UnmapGuardedStack(stack);
}

} // namespace guarded_stack_test
