// Execution contexts and sessions.
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellContext.h"
#include "calcsys/shell/ShellSession.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KES_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of the sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__. The
// feature test sits in an #if of its own because a preprocessor without __has_feature could not
// parse it on the #elif line.
#define KES_TEST_ASAN 1
#endif
#endif

namespace {

// Counts its destructions, to see which frames were unwound.
struct Guard {
    explicit Guard(int* count) : m_count(count) {}
    ~Guard() { ++*m_count; }
    int* m_count;
};

// Blocks until the next event and keeps only its code. When the script has no key left, the wait
// does not return: the session unwinds through this frame.
std::uint16_t WaitCode()
{
    int column = 0, row = 0;
    std::uint16_t code = 0;
    WaitKeyEvent(&column, &row, 0, 1, 0, &code);
    return code;
}

class ShellContextTest : public ::testing::Test {
protected:
    ShellRig rig;
};

TEST_F(ShellContextTest, TwoContextsSwitchingBackAndForthKeepTheirLocals)
{
    ShellContext a;
    ShellContext b;
    std::vector<std::string> log;
    a.Start([&] {
        int mine = 100;
        // Three rounds: a logs a100, b answers b0, then a101, b01, a102, b012. After the third
        // answer this loop ends, a's entry returns and control goes back to the host.
        for (int i = 0; i < 3; ++i) {
            log.push_back("a" + std::to_string(mine + i));
            SwitchToContext(b);
        }
    });
    b.Start([&] {
        std::string mine = "b";
        // No exit condition: b stays suspended in its switch until EndAllShellContexts unwinds it,
        // and so it is still live after a has ended.
        for (int i = 0;; ++i) {
            mine += std::to_string(i);
            log.push_back(mine);
            SwitchToContext(a);
        }
    });
    // Start only makes the entry ready; nothing of it runs before the first switch.
    EXPECT_FALSE(a.IsRunning());
    SwitchToContext(a); // returns when a's entry ends (the host started it)
    EXPECT_EQ(log, (std::vector<std::string>{"a100", "b0", "a101", "b01", "a102", "b012"}));
    EXPECT_FALSE(a.IsLive());
    EXPECT_TRUE(b.IsLive());
    EXPECT_EQ(CurrentShellContext(), nullptr);
    EndAllShellContexts();
    EXPECT_FALSE(b.IsLive());
}

TEST_F(ShellContextTest, ASessionWhoseKeysRunOutUnwindsEveryContext)
{
    ShellContext other; // outlives the session, as the manager's contexts do
    int unwound = 0;
    std::vector<std::uint16_t> codes;
    const ShellRig::Run run = rig.RunScreen(
        [&] {
            // One guard lives on the session's own stack and one on the other context's, so a
            // count of 2 proves that both were unwound.
            Guard inSession(&unwound);
            other.Start([&] {
                Guard inOther(&unwound);
                codes.push_back(WaitCode());
                codes.push_back(WaitCode()); // no key left: the session ends here
                ADD_FAILURE() << "not reached";
            });
            SwitchToContext(other);
            ADD_FAILURE() << "not reached";
            // Never reached, but it gives the lambda the int result that a screen must have.
            return 1;
        },
        KeyScript().Press("EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(codes.size(), 1u);
    EXPECT_EQ(unwound, 2);
    EXPECT_FALSE(other.IsLive());
    EXPECT_FALSE(InShellSession());
}

TEST_F(ShellContextTest, ARestartUnwindsTheSuspendedFramesAndRunsTheNewEntry)
{
    ShellContext worker;
    int unwound = 0;
    int secondRan = 0;
    worker.Start([&] {
        Guard g(&unwound);
        ShellContext* self = CurrentShellContext();
        // A fatal assertion returns from the function around it, which works here because the
        // lambda returns void.
        ASSERT_EQ(self, &worker);
        self->Start([&] { ++secondRan; }); // restarting the running context unwinds it at once
        ADD_FAILURE() << "not reached";
    });
    SwitchToContext(worker);
    // The guard of the first entry was destroyed exactly once, although that entry never reached
    // its end.
    EXPECT_EQ(unwound, 1);
    EXPECT_EQ(secondRan, 1);
    EXPECT_FALSE(worker.IsLive());
}

TEST_F(ShellContextTest, ASuspendedContextRestartsWhenNextResumed)
{
    ShellContext worker;
    ShellContext boss;
    int unwound = 0;
    std::vector<std::string> log;
    worker.Start([&] {
        Guard g(&unwound);
        log.push_back("first entry");
        SwitchToContext(boss);
        ADD_FAILURE() << "not reached";
    });
    boss.Start([&] {
        // Start on a suspended context only replaces the entry. The old frames stay until the
        // switch below resumes the worker, so the guard has not counted yet.
        worker.Start([&] { log.push_back("second entry"); }); // worker waits in its switch
        EXPECT_TRUE(worker.IsLive());
        EXPECT_EQ(unwound, 0);
        SwitchToContext(worker);
        ADD_FAILURE() << "not reached";
    });
    SwitchToContext(worker); // back here when the worker's second entry returns
    EXPECT_EQ(log, (std::vector<std::string>{"first entry", "second entry"}));
    EXPECT_EQ(unwound, 1);
    EXPECT_FALSE(worker.IsLive());
    EXPECT_TRUE(boss.IsLive());
    EndAllShellContexts();
    EXPECT_FALSE(boss.IsLive());
}

TEST_F(ShellContextTest, AnExceptionLeavingASessionIsThrownOnTheHost)
{
    // The result type is spelled out because a body that only throws would be deduced as void.
    EXPECT_THROW(RunShellSession([]() -> int { throw std::runtime_error("broken screen"); }), std::runtime_error);
    EXPECT_FALSE(InShellSession());
    const ShellSessionResult nested = RunShellSession([] {
        // Sessions do not nest: the inner call throws, and the outer session goes on to return 7.
        EXPECT_THROW(RunShellSession([] { return 0; }), std::logic_error);
        return 7;
    });
    EXPECT_EQ(nested.end, ShellSessionEnd::Returned);
    EXPECT_EQ(nested.value, 7);
}

std::size_t UnusedBytes(const ShellContext& context)
{
    // The stack is used from the top down, so the untouched fill is one run starting at the lowest
    // address. The bound is tested before the byte is read, which keeps an unused stack from being
    // overrun.
    const std::uint8_t* p = context.StackLimit();
    std::size_t n = 0;
    while (n < context.StackBytes() && p[n] == kStackFillByte)
        ++n;
    return n;
}

int Deep(int depth)
{
    // Volatile, and read again after the recursive call, so that each level keeps its array and
    // the call cannot become a loop. Deep(200) makes 201 frames, at least 51,456 bytes.
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    if (depth == 0)
        return frame[0];
    return Deep(depth - 1) + frame[0];
}

TEST_F(ShellContextTest, TheStackFillShowsHowDeepItWasUsed)
{
    ShellContext context;
    EXPECT_EQ(UnusedBytes(context), context.StackBytes());
    context.Start([] { Deep(200); });
    SwitchToContext(context);
    const std::size_t unused = UnusedBytes(context);
    EXPECT_LT(unused, context.StackBytes() - 200 * 256);
    // The upper bound on use: without it, a stack that was never filled would pass the check
    // above.
    EXPECT_GT(unused, context.StackBytes() / 2);
    context.Start([] {}); // made ready afresh: filled again up to the start frame at the top
    EXPECT_GT(UnusedBytes(context), context.StackBytes() - 256);
    SwitchToContext(context);
}

TEST_F(ShellContextTest, ARestartFillsTheStackBelowTheEntryAgain)
{
    ShellContext context;
    std::size_t unusedInSecondEntry = 0;
    context.Start([&] {
        Deep(200); // over 50 KB deep
        context.Start([&] { unusedInSecondEntry = UnusedBytes(context); });
    });
    SwitchToContext(context);
    // The first entry used over 50 KB. Had its traces stayed, the unused run would be shorter than
    // this 32 KB allowance permits.
    EXPECT_GT(unusedInSecondEntry, context.StackBytes() - 32 * 1024);
    EXPECT_FALSE(context.IsLive());
}

int Endless(int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    // Depth counts up from 0, so this exit is not taken before the stack runs out; it gives the
    // recursion a formal end. Frames of about 512 bytes are far smaller than a page and cannot
    // step over the guard page.
    if (frame[0] == 1 && depth < 0)
        return 0;
    return Endless(depth + 1) + frame[0];
}

#ifndef KES_TEST_ASAN
// Without AddressSanitizer, say where the fault was as it would.
void ReportFault(int, siginfo_t* info, void*)
{
    char text[80];
    const int n = std::snprintf(text, sizeof text, "SEGV on address %p\n", info->si_addr);
    (void)!write(2, text, static_cast<std::size_t>(n));
    // Ends the process without exit handlers; returning would run the faulting instruction again.
    _exit(1);
}

void ReportFaultsOnAnAlternateStack()
{
    // The overflowed stack has no room for a handler frame, hence SA_ONSTACK and a separate stack.
    // It is static because it must outlast this function.
    static char altStack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_sigaction = ReportFault;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(SIGSEGV, &sa, nullptr);
}
#else
void ReportFaultsOnAnAlternateStack() {}
#endif

namespace shell_context_test {

TEST(ShellContextDeathTest, AStackOverflowHitsTheGuardPage)
{
    // The fast style forks and runs the statement in the child at once, so the guard page keeps
    // the address the pattern was built from. Executing the test program anew could map the stack
    // elsewhere.
    GTEST_FLAG_SET(death_test_style, "fast");
    ShellContext context(64 * 1024);
    const auto page = reinterpret_cast<std::uintptr_t>(context.GuardPage());
    char pattern[128];
    // Shifting by 12 drops the last three hex digits, and the pattern accepts any three in their
    // place. A page at 0x7f1234567000 thus matches a fault at 0x7f1234567ff8, but none in a
    // neighbouring page.
    std::snprintf(pattern, sizeof pattern, "(stack-overflow|SEGV) on (unknown )?address (0x)?0*%lx[0-9a-f]{3}",
                  static_cast<unsigned long>(page >> 12));
    EXPECT_DEATH(
        {
            ReportFaultsOnAnAlternateStack();
            context.Start([] { Endless(0); });
            SwitchToContext(context);
        },
        pattern);
}

} // namespace

}  // namespace shell_context_test
