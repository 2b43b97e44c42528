// Sessions: a shell function (a screen, later the whole manager) run in a
// fresh context on keys from a key source, until it returns or the keys run
// out.
//
// The key source is the PC's keyboard producer. WaitKeyEvent sleeps through
// HostSleep while its queue is empty (a sleep handler may post keys there)
// and then asks the source whether anything more will come; when nothing
// will, the session ends: the waiting context and every other live context
// unwind (their destructors run) and RunShellSession returns "keys
// exhausted".
#pragma once

#include <functional>

class ShellKeySource {
public:
    virtual ~ShellKeySource() = default;
    // False once no key will come any more.
    virtual bool HasMore() = 0;
    // Called at every break poll of a computation inside the session, before
    // the poll empties the queue: the source may post a key typed while the
    // computation runs (an AC raises the break request). False when the
    // source gives up on the computation: the session then ends as when the
    // keys run out.
    virtual bool BreakPoll() { return true; }
};

// Installs the key source (null: none). The caller keeps ownership.
void SetKeySource(ShellKeySource* source);
ShellKeySource* GetKeySource();
// Whether a key source is installed and has more keys.
bool ShellKeySourceHasMore();

enum class ShellSessionEnd {
    Returned,      // the function returned; value is its result
    KeysExhausted, // the function waited for a key that will never come
};

struct ShellSessionResult {
    ShellSessionEnd end;
    int value;
};

// Runs the function in a fresh context and returns when it returns or the
// keys run out; all contexts left live are ended before it returns. An
// exception that leaves a context is thrown again here. Sessions do not
// nest (std::logic_error).
ShellSessionResult RunShellSession(const std::function<int()>& function);

bool InShellSession();

// Ends the session from the waiting context for want of keys; does not
// return. Used by WaitKeyEvent.
[[noreturn]] void EndShellSessionForWantOfKeys();
