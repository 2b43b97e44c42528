// Fibers: switches there and back, and entries that end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Fiber.h"
#include "platform/GuardedStack.h"

namespace fiber_test {

constexpr std::size_t kStackBytes = 256 * 1024;

// A fiber on a stack of its own, and the host that switches to it.
struct Trip {
    FiberPtr host = NewFiber();
    FiberPtr worker = NewFiber();
    GuardedStack stack = MapGuardedStack(kStackBytes);
    std::vector<std::string> log;
    bool frameOnStack = false;
    int runs = 0;

    // The fiber's frames leave their sanitizer marks on the stack; memory mapped later at the
    // same place must not inherit them.
    ~Trip()
    {
        UnpoisonFiberStack(stack.low, stack.bytes);
        UnmapGuardedStack(stack);
    }

    bool OnStack(const void* address) const
    {
        const auto at = reinterpret_cast<std::uintptr_t>(address);
        const auto low = reinterpret_cast<std::uintptr_t>(stack.low);
        return at >= low && at < low + stack.bytes;
    }
};

// Logs a local kept across three switches back to the host, then ends.
void PingPong(void* arg)
{
    Trip& trip = *static_cast<Trip*>(arg);
    trip.frameOnStack = trip.OnStack(__builtin_frame_address(0));
    std::string mine = "w";
    for (int i = 0; i < 3; ++i) {
        mine += std::to_string(i);
        trip.log.push_back(mine);
        SwitchFiber(*trip.worker, *trip.host);
    }
    trip.log.push_back("end");
    EndFiber(*trip.worker, *trip.host);
}

// Ends at once, counting its runs.
void EndAtOnce(void* arg)
{
    Trip& trip = *static_cast<Trip*>(arg);
    ++trip.runs;
    EndFiber(*trip.worker, *trip.host);
}

TEST(Fiber, SwitchesThereAndBackKeepingEachSidesLocals)
{
    Trip trip;
    MakeFiber(*trip.worker, trip.stack.low, trip.stack.bytes, PingPong, &trip);
    std::string hostSide = "h";
    for (int i = 0; i < 4; ++i) {
        hostSide += std::to_string(i);
        SwitchFiber(*trip.host, *trip.worker);
    }
    EXPECT_TRUE(trip.frameOnStack) << "the entry runs on the stack it was given";
    EXPECT_EQ(trip.log, (std::vector<std::string>{"w0", "w01", "w012", "end"}));
    EXPECT_EQ(hostSide, "h0123");
}

TEST(Fiber, AnEndedFibersStackCanBeMadeAfreshAgainAndAgain)
{
    Trip trip;
    for (int i = 0; i < 3; ++i) {
        MakeFiber(*trip.worker, trip.stack.low, trip.stack.bytes, EndAtOnce, &trip);
        SwitchFiber(*trip.host, *trip.worker);
        EXPECT_EQ(trip.runs, i + 1);
    }
}

TEST(Fiber, AFiberEndedHalfWayIsMadeAfreshFromTheStart)
{
    Trip trip;
    MakeFiber(*trip.worker, trip.stack.low, trip.stack.bytes, PingPong, &trip);
    SwitchFiber(*trip.host, *trip.worker);
    // Its frames are abandoned where they wait; the stack starts over.
    UnpoisonFiberStack(trip.stack.low, trip.stack.bytes);
    MakeFiber(*trip.worker, trip.stack.low, trip.stack.bytes, PingPong, &trip);
    SwitchFiber(*trip.host, *trip.worker);
    EXPECT_EQ(trip.log, (std::vector<std::string>{"w0", "w0"}));
}

} // namespace fiber_test
