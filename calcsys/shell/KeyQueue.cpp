// The key event queue and break polling.
#include "calcsys/shell/KeyQueue.h"

#include "calcsys/memory/HostHooks.h"
#include "calcsys/numbers/BreakCheck.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/ShellSession.h"
#include "calcsys/shell/TaskSwitch.h"

#include <cstring>

KeyEventQueue KeyQueue;

namespace {

constexpr int kPollMs = 10;
// The two events outside the matrix that come in held pairs.
constexpr int kHeldRow = 11;
constexpr int kHeldFirstColumn = 6;
constexpr int kHeldSecondColumn = 7;
constexpr std::uint8_t kHoldNone = 0;
constexpr std::uint8_t kHoldQueued = 1;
constexpr std::uint8_t kHoldDropped = 2;

int g_exitHandedOut;
BreakPollHook PollHook = nullptr;

bool IsHeldEvent(int column, int row)
{
    return row == kHeldRow && (column == kHeldFirstColumn || column == kHeldSecondColumn);
}

bool IsBreakKey(int column, int row)
{
    return column == 1 && row == 1;
}

KeyEvent TakeOldest()
{
    KeyQueue.busy = 1;
    const KeyEvent e{KeyQueue.columns[0], KeyQueue.rows[0], KeyQueue.codes[0]};
    const int rest = KeyQueue.count - 1;
    std::memmove(KeyQueue.columns, KeyQueue.columns + 1, sizeof KeyQueue.columns[0] * rest);
    std::memmove(KeyQueue.rows, KeyQueue.rows + 1, sizeof KeyQueue.rows[0] * rest);
    std::memmove(KeyQueue.codes, KeyQueue.codes + 1, sizeof KeyQueue.codes[0] * rest);
    --KeyQueue.count;
    KeyQueue.busy = 0;
    return e;
}

// Sleeps until an event is queued. With no producer left it ends the
// session, or outside a session gives false (the caller hands out EXIT).
bool WaitUntilQueued()
{
    for (;;) {
        HostSleep(kPollMs);
        if (KeyQueue.count > 0)
            return true;
        if (ShellKeySourceHasMore())
            continue;
        if (InShellSession())
            EndShellSessionForWantOfKeys();
        return false;
    }
}

} // namespace

int PostKeyEvent(int column, int row, std::uint16_t code, int onlyIfEmpty)
{
    if ((onlyIfEmpty == 1 && KeyQueue.count > 0) || KeyQueue.count >= kKeyQueueCapacity)
        return 0;
    const int at = KeyQueue.count;
    KeyQueue.columns[at] = column;
    KeyQueue.rows[at] = row;
    KeyQueue.codes[at] = code;
    if ((BreakCheckState & 1) != 0 && IsBreakKey(column, row))
        BreakRequest = 1;
    ++KeyQueue.count;
    KeyQueue.busy = 0;
    if (!IsHeldEvent(column, row)) {
        KeyQueue.hold = kHoldNone;
        return 1;
    }
    if (KeyQueue.hold == kHoldDropped) {
        --KeyQueue.count;
        KeyQueue.hold = kHoldNone;
        return column == kHeldFirstColumn ? 2 : 3;
    }
    KeyQueue.hold = kHoldQueued;
    return 0;
}

int PushKeyEvent(int column, int row, std::uint16_t code)
{
    return PostKeyEvent(column, row, code, 0);
}

int PutKeyCode(int code, int kind)
{
    const int where = kind == 1 ? kCharacterEvent : kControlEvent;
    return PushKeyEvent(where, where, static_cast<std::uint16_t>(code));
}

int WaitKeyEvent(int* column, int* row, int /*unused1*/, int /*unused2*/, int /*unused3*/, std::uint16_t* code)
{
    // This wait is the application's resume point: when the manager takes a
    // key for a task switch, the context is suspended inside KeySwitchCheck
    // below, and a later jump back runs its code there before the wait goes on.
    for (;;) {
        if (!WaitUntilQueued()) {
            ++g_exitHandedOut;
            *column = kControlEvent;
            *row = kControlEvent;
            *code = KEY_CTRL_EXIT;
            return 0;
        }
        const KeyEvent e = TakeOldest();
        if (IsHeldEvent(e.column, e.row)) {
            KeyQueue.hold = kHoldDropped;
            *column = 0;
            *row = 0;
            continue;
        }
        if (KeySwitchCheck(e.column, e.row) == 0)
            continue; // the manager used the key
        *column = e.column;
        *row = e.row;
        *code = e.code;
        return 0;
    }
}

int KeyWaitExitCount()
{
    return g_exitHandedOut;
}

void KeyQueueFlush()
{
    KeyQueue.count = 0;
}

int KeyQueueTakeLast(int* column, int* row)
{
    if (KeyQueue.count <= 0)
        return 0;
    *column = KeyQueue.columns[KeyQueue.count - 1];
    *row = KeyQueue.rows[KeyQueue.count - 1];
    KeyQueueFlush();
    return 1;
}

void PollBreakKey()
{
    ShellKeySource* source = InShellSession() ? GetKeySource() : nullptr;
    if (source != nullptr && !source->BreakPoll())
        EndShellSessionForWantOfKeys();
    KeyQueueFlush();
    if (PollHook != nullptr)
        PollHook();
}

void SetBreakPollHook(BreakPollHook hook)
{
    PollHook = hook;
}

void ShowBusy()
{
    HostBusyIndicator();
}

void KeyQueueReset()
{
    KeyQueue = KeyEventQueue{};
    BreakCheckState = 0;
    BreakRequest = 0;
    PollHook = nullptr;
    g_exitHandedOut = 0;
}
