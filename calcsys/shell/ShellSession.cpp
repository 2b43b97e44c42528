// Sessions over the shell contexts.
#include "calcsys/shell/ShellSession.h"

#include "calcsys/shell/ShellContext.h"

#include <cstdlib>
#include <stdexcept>

namespace {

ShellKeySource* g_keySource;

struct Session {
    bool keysExhausted = false;
};
Session* g_session;

} // namespace

void SetKeySource(ShellKeySource* source)
{
    g_keySource = source;
}

ShellKeySource* GetKeySource()
{
    return g_keySource;
}

bool ShellKeySourceHasMore()
{
    return g_keySource != nullptr && g_keySource->HasMore();
}

bool InShellSession()
{
    return g_session != nullptr;
}

ShellSessionResult RunShellSession(const std::function<int()>& function)
{
    if (g_session != nullptr || CurrentShellContext() != nullptr)
        throw std::logic_error("shell sessions do not nest");
    Session session;
    g_session = &session;
    ShellContext context;
    int value = 0;
    bool returned = false;
    context.Start([&] {
        value = function();
        returned = true;
    });
    // Control comes back here when the session's context ends, or when a
    // context it started ends after it; the session's context then goes on.
    while (context.IsLive() && !session.keysExhausted)
        SwitchToContext(context);
    EndAllShellContexts();
    g_session = nullptr;
    if (std::exception_ptr failure = TakeShellContextFailure())
        std::rethrow_exception(failure);
    if (returned)
        return {ShellSessionEnd::Returned, value};
    return {ShellSessionEnd::KeysExhausted, 0};
}

void EndShellSessionForWantOfKeys()
{
    if (g_session == nullptr || CurrentShellContext() == nullptr)
        std::abort(); // WaitKeyEvent calls this only inside a session's context
    g_session->keysExhausted = true;
    EndCurrentShellContext();
    std::abort(); // not reached: the context unwinds
}
