// Task switching on two shell contexts.
//
// Every place where a context waits to be jumped to (its key wait, the run
// step's wait in the main context, AppCallChild's wait, the waits after the
// code-4 and code-8 overlays) is a resume point: JumpTo suspends the context
// there, and when another context jumps back the code it brings is run by
// RunResumePoint, step after step, until a step no longer leaves the
// context. Restart jumps (codes 2 and 3) go through ShellContext::Start, so
// the old frames unwind with their destructors.
#include "calcsys/shell/TaskSwitch.h"

#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/MainMenu.h"
#include "calcsys/shell/NotebookSwitch.h"
#include "calcsys/eval/apps/NotebookApp.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ShellContext.h"
#include "calcsys/shell/ShellSession.h"

#include <pthread.h>

#include <cstring>
#include <stdexcept>
#include <utility>

namespace {
constexpr int kMenuColumn = 4;
constexpr int kMenuRow = 9;
// With SHIFT: the key that moves between the notebook and its child, and
// the one that opens the strip-kind selection.
constexpr int kSwapColumn = 2;
constexpr int kStripKindColumn = 3;
constexpr int kNotebookKeyRow = 6;
// Results of AppCallChild.
constexpr int kChildBack = 0;
constexpr int kChildFolderFailed = 1;
constexpr int kChildNotOpened = 6;

bool g_running;
bool g_abortPending;
int g_handedCode;
ShellContext* g_outer;

ShellContext& MainContext()
{
    static ShellContext context;
    return context;
}

ShellContext& ChildContext()
{
    static ShellContext context;
    return context;
}

// Runs a switch step that may end in the notebook's abort back to its file
// list: the switch state the step changed is put back on that way out, as
// the notebook's list runs as the application again. A context that is
// given up (ShellUnwind) leaves the state to the manager, which restarts it.
template <class Step>
void KeepingSwitchStateOnAbort(std::uint8_t saved, Step step)
{
    try {
        step();
    } catch (const ShellUnwind&) {
        throw;
    } catch (...) {
        AppSwitchState = saved;
        throw;
    }
}

int ReceiveCode()
{
    return std::exchange(g_handedCode, 0);
}

// Hands the code to the context and waits here until a jump resumes this
// one; returns the code that jump brings.
int JumpTo(ShellContext& target, int code)
{
    g_handedCode = code;
    SwitchToContext(target);
    return ReceiveCode();
}

int DispatchStep(int code);

// Runs the steps of the codes that reach this resume point; returns the
// last code run (0 for none).
int RunResumePoint(int code)
{
    int last = 0;
    while (code >= TASK_START && code <= TASK_CHILD_END_BACK) {
        last = code;
        code = DispatchStep(code);
    }
    return last;
}

// Gives up the frames of a context that waits (its destructors run); control
// comes back here once it has ended.
void EndWaitingContext(ShellContext& context)
{
    if (!context.IsLive() || context.IsRunning())
        return;
    context.Start([] {});
    SwitchToContext(context);
}

void MainEntry()
{
    StartSelectedApp();
    // The application returned, or the notebook could not be entered: the
    // main menu is all there is until a row is chosen. The row no longer
    // counts as running, so choosing it again starts it afresh.
    AppRunningSubMode = kSubModeNotStarted;
    for (;;)
        MainMenu();
}

// The step of a code. When it jumps to the other context: the code this
// one receives when resumed; otherwise 0.
int DispatchStep(int code)
{
    switch (code) {
    case TASK_START:
        JumpToStartSlot();
        return 0;
    case TASK_RUN:
        return JumpToRunSlot();
    case TASK_MENU:
        DebugDisplay();
        MainMenuOverlay();
        AppSwitchState = AppSwitchStateSaved;
        return JumpTo(ChildContext(), TASK_MENU_BACK);
    case TASK_TO_NOTEBOOK:
        ChildToNotebook();
        return 0;
    case TASK_STRIP_KIND: {
        const int received = StripKindSwitch();
        if (received != kNoStripKindChosen)
            return received;
        return JumpTo(ChildContext(), TASK_STRIP_BACK);
    }
    case TASK_STRIP_BACK:
        RepostShift();
        return 0;
    case TASK_CHILD_END:
        return JumpTo(MainContext(), TASK_CHILD_END_BACK);
    default: // 5, 7 and 11 only select the slot, which is the context in use
        return 0;
    }
}

void RestartRunningApplication()
{
    if (AppIsNotebook())
        NotebookLeave();
    AppSelectedIndex = AppRunningIndex;
    AppSelectedSubMode = AppRunningSubMode == kSubModeNotStarted ? 0 : AppRunningSubMode;
    AppRunningIndex = kNoApplication;
    AppSwitchState = kSwitchStateManager;
    MainMenuOpen = 0;
}

[[gnu::no_sanitize_address]] std::size_t CountFillBytes(const std::uint8_t* low, std::size_t bytes)
{
    std::size_t n = 0;
    while (n < bytes && low[n] == kStackFillByte)
        ++n;
    return n;
}

// The lowest byte of the calling thread's own stack. Asked once per thread:
// for the main thread the C library reads the process's memory map to
// answer, and the spreadsheet asks before every nested formula.
const std::uint8_t* ThreadStackLowUncached()
{
    pthread_attr_t attr;
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        pthread_attr_getstack(&attr, &low, &size);
        pthread_attr_destroy(&attr);
    }
    return static_cast<const std::uint8_t*>(low);
}

const std::uint8_t* ThreadStackLow()
{
    thread_local const std::uint8_t* const low = ThreadStackLowUncached();
    return low;
}

} // namespace

int AppCurrentSlot()
{
    return ChildContext().IsRunning() ? SLOT_CHILD : SLOT_MAIN;
}

bool CalculatorSystemRunning()
{
    return g_running;
}

int RunCalculatorSystem(int firstRow)
{
    // Only a session's key source ends the key waits when it runs dry; with
    // no session the menu and the applications would wait for ever.
    ShellContext* outer = CurrentShellContext();
    if (outer == nullptr || !InShellSession())
        throw std::logic_error("the calculator system runs in a shell session");
    if (g_running)
        throw std::logic_error("the calculator system does not nest");
    struct Running {
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
        explicit Running(ShellContext* context)
        {
            g_running = true;
            g_outer = context;
        }
        ~Running()
        {
            g_running = false;
            g_outer = nullptr;
        }
    } running{outer};
    // A system start: nothing runs yet. A notebook that an earlier run left
    // open (its session ended inside it) gives main memory back first.
    NotebookLeave();
    AppSwitchState = kSwitchStateManager;
    AppRunningIndex = kNoApplication;
    NotebookStripState = STRIP_STATE_NONE;
    MainMenuOpen = 0;
    MainMenuTopRow = 0;
    AppStart(firstRow, 0);
    for (;;) {
        g_abortPending = false;
        MainContext().Start(MainEntry);
        SwitchToContext(MainContext());
        // Back here only through the abort point: the main context is the
        // child's starter, so it ends first.
        EndWaitingContext(MainContext());
        EndWaitingContext(ChildContext());
        if (!g_abortPending)
            return 0;
        RestartRunningApplication();
    }
}

int AppDispatchJump(int code)
{
    RunResumePoint(code);
    return code;
}

void JumpToStartSlot()
{
    if (!g_running)
        return;
    g_handedCode = 0;
    MainContext().Start(MainEntry); // the main context itself unwinds here
    SwitchToContext(MainContext());
}

int JumpToRunSlot()
{
    if (!g_running)
        return 0;
    g_handedCode = 0;
    ChildContext().Start(RunAppContext);
    SwitchToContext(ChildContext());
    return ReceiveCode();
}

void StartSelectedApp()
{
    // The main context was just restarted, which filled its stack.
    AppRunningIndex = AppSelectedIndex;
    AppRunningSubMode = AppSelectedSubMode;
    if (AppRunningIndex == kNotebookApplication) {
        EndWaitingContext(ChildContext());
        NotebookStripState = STRIP_STATE_NOTEBOOK;
        if (NotebookEnter()) {
            AppInvokeEntry(AppEntryOf(AppRunningIndex), 1, AppRunningSubMode);
            return;
        }
        AppRunningSubMode = kSubModeNotStarted;
        AppSwitchState = kSwitchStateManager;
        return;
    }
    NotebookStripState = STRIP_STATE_NONE;
    AppPendingChild = {AppRunningIndex, AppRunningSubMode};
    AppEntryToStart = AppEntryOf(AppRunningIndex);
    RunResumePoint(JumpToRunSlot());
}

void RunAppContext()
{
    // The child context was just restarted, which filled its stack.
    AppSwitchState = kSwitchStateApplication;
    AppSwitchStateSaved = kSwitchStateApplication;
    AppCurrentChild = AppPendingChild;
    NotebookStripState = STRIP_STATE_CHILD;
    std::memcpy(NotebookScreenCopy, Vram, sizeof NotebookScreenCopy);
    if (AppIsNotebook())
        AppEntryToStart(0, AppCurrentChild.subMode);
    else
        AppInvokeEntry(AppEntryToStart, 1, AppCurrentChild.subMode);
}

int KeySwitchCheck(int column, int row)
{
    if (AppSwitchState != kSwitchStateApplication || !g_running)
        return 1;
    const bool inChild = ChildContext().IsRunning();
    if (column == kMenuColumn && row == kMenuRow) {
        if (MainMenuOpen != 0 || (GetInputMode() & (INPUT_MODE_SHIFT | INPUT_MODE_CLIP)) != 0)
            return 1;
        const std::uint8_t saved = AppSwitchState;
        AppSwitchState = kSwitchStateManager;
        KeepingSwitchStateOnAbort(saved, [inChild] {
            if (inChild) {
                RunResumePoint(JumpTo(MainContext(), TASK_MENU));
            } else {
                DebugDisplay();
                MainMenuOverlay();
            }
        });
        return 0;
    }
    const bool notebookShift = AppIsNotebook() && MainMenuOpen == 0 && GetInputMode() == INPUT_MODE_SHIFT &&
                               row == kNotebookKeyRow;
    if (notebookShift && column == kSwapColumn && NotebookStripState == STRIP_STATE_CHILD) {
        if (inChild)
            RunResumePoint(JumpTo(MainContext(), TASK_TO_NOTEBOOK));
        else if (NotebookToChild())
            RunResumePoint(JumpTo(ChildContext(), TASK_TO_CHILD));
        return 0;
    }
    if (notebookShift && column == kStripKindColumn && inChild) {
        RunResumePoint(JumpTo(MainContext(), TASK_STRIP_KIND));
        return 0;
    }
    return 1;
}

int AppCallChild(StripKindEntry* record)
{
    const std::uint8_t saved = AppSwitchState;
    AppSwitchState = kSwitchStateManager;
    if (AppLookup(record) == 0) {
        AppSwitchState = saved;
        return kChildNotOpened;
    }
    if (!MakeAppFolder(record->folder)) {
        AppSwitchState = saved;
        return kChildFolderFailed;
    }
    AppPendingChild = {0, record->subMode};
    AppEntryToStart = record->entry;
    std::memcpy(NotebookScreenCopy, Vram, sizeof NotebookScreenCopy);
    AppSwitchState = kSwitchStateApplication;
    if (!NotebookOpenChild()) {
        AppSwitchState = saved;
        return kChildNotOpened;
    }
    AppSwitchState = kSwitchStateManager;
    SetCurrentFolder(record->folder);
    KeepingSwitchStateOnAbort(saved, [] {
        // The resume point: the notebook takes control back with code 6.
        const int last = RunResumePoint(JumpToRunSlot());
        if (last == 0)
            ChildToNotebook(); // the child's entry returned on its own
    });
    AppSwitchState = saved;
    return kChildBack;
}

void AbortToOuterLoop()
{
    if (!g_running || CurrentShellContext() == g_outer)
        return;
    g_abortPending = true;
    EndCurrentShellContext();
}

void ErrorAbort(int error)
{
    ShowErrorBox(error);
    if (error == kErrSystem)
        AbortToOuterLoop();
}

void ErrorBoxNotebook(int error)
{
    ShowErrorBox(error);
    if (error == kErrSystem)
        NotebookAbort();
}

std::size_t StackBytesLeft()
{
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const ShellContext* context = CurrentShellContext();
    const auto low = reinterpret_cast<std::uintptr_t>(context != nullptr ? context->StackLimit() : ThreadStackLow());
    return here > low ? static_cast<std::size_t>(here - low) : 0;
}

std::size_t StackUnusedBytes(int which)
{
    const ShellContext* context = which == SLOT_MAIN    ? &MainContext()
                                  : which == SLOT_CHILD ? &ChildContext()
                                                        : CurrentShellContext();
    if (context == nullptr)
        return 0;
    return CountFillBytes(context->StackLimit(), context->StackBytes());
}

std::size_t AppStackBytes()
{
    return kShellStackBytes;
}
