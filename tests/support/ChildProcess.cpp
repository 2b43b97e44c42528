/*
 * Polls a child about every 10 ms until it ends or the limit passes, looking once even when the
 * limit is zero.
 */
#include "tests/support/ChildProcess.h"

#include <poll.h>
#include <sys/wait.h>

int WaitForExit(pid_t child, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        ::poll(nullptr, 0, 10);
    }
}
