/*
 * Stands in for the user interface in link tests and drives simulated time: each event pump
 * advances the virtual clock, then runs the hooks in which the calculators act. Progress windows
 * are doubles that write into shared records, so a test can still inspect them after the link has
 * destroyed the window.
 */
#include "tests/support/LinkTestUi.h"

#include "common/KesComnStrings.h"
#include "common/Messages.h"

namespace {
class ProgressDouble : public IProgressWindow {
public:
    explicit ProgressDouble(std::shared_ptr<LinkProgressRecord> record) : m_record(std::move(record)) {}
    ~ProgressDouble() override { m_record->destroyed = true; }

    void SetText(const CString& text) override { m_record->texts.push_back(text); }
    void SetRange(std::uint32_t, std::uint32_t) override {}
    void SetPos(std::uint32_t) override {}
    void SetStyle(ProgressStyle style) override { m_record->style = style; }
    void EnableCancel(bool enable) override { m_record->cancelEnabled = enable; }
    bool IsCancelled() override
    {
        // The condition is evaluated only when the link asks, and only while the button is
        // enabled. Once it has returned true the press is latched and it is not called again.
        if (!m_record->cancelPressed && m_record->cancelEnabled && m_record->pressCancelWhen &&
            m_record->pressCancelWhen())
            m_record->cancelPressed = true;
        return m_record->cancelPressed;
    }
    void SetTextFont(const CString& face) override { m_record->font = face; }
    void ShowBarValue(long value, bool isCount) override
    {
        m_record->style = isCount ? ProgressStyle::Count : ProgressStyle::Percent;
        m_record->shown.emplace_back(value, isCount);
    }

private:
    std::shared_ptr<LinkProgressRecord> m_record;
};
} // namespace

int RefuseAfter::Callback(void* self)
{
    auto* refuse = static_cast<RefuseAfter*>(self);
    ChkMessage();
    // Counts before comparing: with refuseAt 3, calls one and two return 1, the third and later
    // ones 0. A refuseAt of 0 or 1 refuses at once.
    return ++refuse->calls < refuse->refuseAt ? 1 : 0;
}

LinkTestUi::LinkTestUi()
{
    SetUserInterface(this);
}

LinkTestUi::~LinkTestUi()
{
    VerifyAndClear();
    SetUserInterface(&TestUi());
    // The installed clock is a member of this object, so it is withdrawn before the member is
    // destroyed.
    if (m_clock)
        SetClock(nullptr);
}

VirtualClock& LinkTestUi::UseVirtualClock(std::uint32_t msPerPump)
{
    m_clock.emplace(1000, 0);
    // A wait between two pumps lets at most one more step pass, so the calculator, which only acts
    // on a pump, sees time move in steps of about the same size as it does on the real clock.
    m_clock->SetWaitStep(msPerPump);
    m_step = msPerPump;
    SetClock(&*m_clock);
    return *m_clock;
}

void LinkTestUi::PressCancel()
{
    // Without a window, or with its button disabled, the press is dropped, not kept for later.
    if (!m_records.empty() && m_records.back()->cancelEnabled)
        m_records.back()->cancelPressed = true;
}

void LinkTestUi::PumpEvents()
{
    ScriptedUserInterface::PumpEvents();
    ++m_pumpCount;
    if (m_clock)
        m_clock->Advance(m_step);
    // A hook must not call OnPump, since growing the vector could invalidate this loop.
    for (auto& hook : m_hooks)
        hook();
}

std::unique_ptr<IProgressWindow> LinkTestUi::CreateProgressWindow(const CString& caption)
{
    auto record = std::make_shared<LinkProgressRecord>();
    record->caption = caption;
    // The condition is copied now, so a later PressCancelWhen does not affect this window.
    record->pressCancelWhen = m_pressWhen;
    m_records.push_back(record);
    return std::make_unique<ProgressDouble>(record);
}

std::string ReceiveErrorWith(const char* reason)
{
    return MessageWithDetail(IDS_RECEIVE_ERROR, reason).str();
}
