// The user-interface seam for link tests: the scripted seam (message answers, overwrite answers),
// plus hooks that run on every event pump (where the scripted calculators live), a virtual clock
// that advances a fixed step per pump, and progress-window doubles that record what they show and
// press Cancel when told.
//
// Construct it in the test (it installs itself; on destruction it checks its queued answers and puts
// the test's standard seam back).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "tests/support/ScriptedUserInterface.h"

// The receive error with `reason` as its second line, as the link shows it (for tests whose sources
// cannot take the link's string ids beside the data library's).
std::string ReceiveErrorWith(const char* reason);

// What one progress window was told.
struct LinkProgressRecord {
    CString caption;
    CString font;
    std::vector<CString> texts;
    // Each value shown on the bar: {value, isCount}.
    std::vector<std::pair<long, bool>> shown;
    ProgressStyle style = ProgressStyle::Percent;
    bool cancelEnabled = true;
    bool cancelPressed = false;
    bool destroyed = false;
    // Cancel is pressed (when the button is enabled) as soon as this returns true.
    std::function<bool()> pressCancelWhen;
};

// An idle callback for device tests: keeps the event pump (and with it the calculators and the
// virtual clock) going, and refuses (Cancel) from its `refuseAt`-th call on. Install it with
// device.SetIdleCallback(&RefuseAfter::Callback, &refuse).
struct RefuseAfter {
    int calls = 0;
    int refuseAt = 0;
    static int Callback(void* self);
};

class LinkTestUi : public ScriptedUserInterface {
public:
    LinkTestUi();
    ~LinkTestUi() override;

    // Installs a virtual clock that advances `msPerPump` on every event pump, by at most as much
    // on every wait of the link (which returns at once), and by the time slept on sleeps.
    VirtualClock& UseVirtualClock(std::uint32_t msPerPump = 1);
    // Runs `hook` on every event pump, after the clock step.
    void OnPump(std::function<void()> hook) { m_hooks.push_back(std::move(hook)); }
    // Progress windows made from now on press Cancel as soon as `when` returns true.
    void PressCancelWhen(std::function<bool()> when) { m_pressWhen = std::move(when); }
    // Presses Cancel on the newest progress window now.
    void PressCancel();

    const std::vector<std::shared_ptr<LinkProgressRecord>>& Progress() const { return m_records; }
    int Pumps() const { return m_pumpCount; }

    void PumpEvents() override;
    std::unique_ptr<IProgressWindow> CreateProgressWindow(const CString& caption) override;

private:
    std::optional<VirtualClock> m_clock;
    std::uint32_t m_step = 0;
    std::vector<std::function<void()>> m_hooks;
    std::function<bool()> m_pressWhen;
    std::vector<std::shared_ptr<LinkProgressRecord>> m_records;
    int m_pumpCount = 0;
};
