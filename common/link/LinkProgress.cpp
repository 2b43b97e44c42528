#include "common/link/LinkProgress.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "platform/QuitRequest.h"
#include "platform/StringTable.h"
#include "platform/UserInterface.h"

namespace {
CLinkProgressDlg* currentDlg = nullptr;
int cancelFlag = 0;
std::function<void()> endHandler;
const char kCaption[] = "KESMO ZQ-731";
} // namespace

LinkProgressShown LinkProgressValue(int low, int high, int pos)
{
    if (high == low)
        return {long(pos), pos != 0};
    long long v = pos;
    if (v < low)
        v = low;
    if (v > high)
        v = high;
    // 64-bit arithmetic: a wide range must not overflow into a wrong percentage.
    const long long percent = (v - low) * 100 / (static_cast<long long>(high) - low);
    return {long(percent), false};
}

int GetLinkCancelFlag()
{
    return cancelFlag;
}

void SetLinkCancelFlag(int flag)
{
    cancelFlag = flag;
}

void SetLinkProgressEndHandler(std::function<void()> handler)
{
    endHandler = std::move(handler);
}

CLinkProgressDlg* CLinkProgressDlg::Current()
{
    return currentDlg;
}

CLinkProgressDlg::CLinkProgressDlg(const char* fontFace, const char* text, const char* caption)
    : m_fontFace(fontFace)
{
    currentDlg = this;
    cancelFlag = 0;
    // The rest of the program takes no input while the progress window is up.
    m_bMainWasEnabled = UserInterface().IsMainWindowEnabled();
    if (m_bMainWasEnabled)
        UserInterface().EnableMainWindow(false);
    m_window = UserInterface().CreateProgressWindow(CString(caption ? caption : kCaption));
    if (m_window) {
        m_window->SetTextFont(m_fontFace);
        m_window->EnableCancel(true);
    }
    if (text)
        SetText(text);
}

CLinkProgressDlg::~CLinkProgressDlg()
{
    if (m_bMainWasEnabled)
        UserInterface().EnableMainWindow(true);
    m_nCancelLock = 0;
    m_window.reset();
    if (currentDlg == this)
        currentDlg = nullptr;
    // A copy runs: the handler may remove itself.
    if (!currentDlg && endHandler) {
        const std::function<void()> handler = endHandler;
        handler();
    }
}

void CLinkProgressDlg::GetRange(int& low, int& high)
{
    low = m_nLow;
    high = m_nHigh;
}

int CLinkProgressDlg::GetPos()
{
    return m_nPos;
}

void CLinkProgressDlg::SetRange(int low, int high, int redraw)
{
    if (low == -1) {
        m_nLow = 0;
        m_nHigh = 1;
        m_nPos = 1;
    } else {
        m_nLow = low;
        m_nHigh = high;
        m_nPos = low;
    }
    if (redraw)
        DrawBar(0);
}

int CLinkProgressDlg::SetPos(int pos, int redraw)
{
    const int previous = m_nPos;
    m_nPos = pos;
    if (redraw)
        DrawBar(0);
    return previous;
}

void CLinkProgressDlg::DisableCancel(int lock)
{
    m_nCancelLock = lock;
    if (m_window)
        m_window->EnableCancel(lock == 0);
}

void CLinkProgressDlg::ShowBar(int mode)
{
    m_bBarShown = mode == 1;
    if (!m_window)
        return;
    if (m_bBarShown)
        DrawBar(1);
    else
        m_window->SetStyle(ProgressStyle::None);
}

void CLinkProgressDlg::SetTextFormat(int id, ...)
{
    const CString format = LoadResString(id);
    char buffer[1024];
    va_list args;
    va_start(args, id);
    std::vsnprintf(buffer, sizeof buffer, format.GetString(), args);
    va_end(args);
    SetText(buffer);
}

void CLinkProgressDlg::SetText(const char* text)
{
    if (!text)
        return;
    m_text = text;
    if (m_window)
        m_window->SetText(m_text);
}

void CLinkProgressDlg::GetText(CString& text)
{
    text = m_text;
}

void CLinkProgressDlg::DrawBar(int force)
{
    const LinkProgressShown shown = LinkProgressValue(m_nLow, m_nHigh, m_nPos);
    if (!force && shown.value == m_nLastDrawn)
        return;
    m_nLastDrawn = int(shown.value);
    if (shown.isCount) {
        DrawCount(int(shown.value));
        return;
    }
    if (m_window && m_bBarShown)
        m_window->ShowBarValue(shown.value, false);
}

void CLinkProgressDlg::DrawCount(int value)
{
    if (m_window && m_bBarShown)
        m_window->ShowBarValue(value, true);
}

void CLinkProgressDlg::OnCancel()
{
    if (!m_nCancelLock)
        cancelFlag = 1;
}

void CLinkProgressDlg::PollCancel()
{
    if (!m_window || m_bCancelSeen)
        return;
    // While Cancel is locked a cancel the window reports (a quitting program's) waits for the lock
    // to end rather than being used up unheard.
    if (m_window->IsCancelled() && !m_nCancelLock) {
        m_bCancelSeen = true;
        OnCancel();
    }
}

int ProgressPump(long value)
{
    // A program that is ending waits for no calculator: every link wait ends at once, with a
    // progress window or without one (a connection test has none), unless Cancel is locked.
    if (QuitRequested() && !(currentDlg && currentDlg->IsCancelLocked()))
        return 0;
    if (!cancelFlag)
        UserInterface().PumpEvents();
    if (currentDlg)
        currentDlg->PollCancel();
    if (currentDlg && !cancelFlag)
        currentDlg->SetPos(int(value), 1);
    return cancelFlag ? 0 : 1;
}
