// The progress window of a link transfer: a text of one or two lines, a bar that shows a percentage
// or a plain count, and a Cancel button. The window itself is the user interface's progress window;
// this class keeps its range, position and Cancel state, and ProgressPump (called on every wait of a
// link) keeps the program's windows alive, moves the bar and reports a Cancel back.
#pragma once
#include <functional>
#include <memory>

#include "platform/CString.h"

class IProgressWindow;

// What the bar shows for a range and a position: the position's share of the range in percent (the
// position clamped into the range), or, when the range is empty (high equal to low), the position
// itself as a plain count; a count of 0 shows as 0%.
struct LinkProgressShown {
    long value;
    bool isCount;
};
LinkProgressShown LinkProgressValue(int low, int high, int pos);

class CLinkProgressDlg {
public:
    // Opens the window (caption null: "KESMO ZQ-731") and disables the main window while it is open,
    // remembering whether it was enabled. `fontFace` names the calculator-character font of the text.
    CLinkProgressDlg(const char* fontFace, const char* text, const char* caption);
    CLinkProgressDlg(const CLinkProgressDlg&) = delete;
    CLinkProgressDlg& operator=(const CLinkProgressDlg&) = delete;
    // Closes the window and leaves the main window as the constructor found it: enabled again when it
    // was enabled, still disabled when something else (an outer progress window) had disabled it.
    virtual ~CLinkProgressDlg();

    virtual void GetRange(int& low, int& high);
    virtual int GetPos();
    // low = -1: a length that cannot be told in advance; the bar shows 100%.
    virtual void SetRange(int low, int high, int redraw);
    // Returns the previous position.
    virtual int SetPos(int pos, int redraw);
    // While locked the Cancel button is disabled and a Cancel does nothing.
    virtual void DisableCancel(int lock);
    // Mode 1 shows the bar, any other mode hides it.
    virtual void ShowBar(int mode);
    // Loads string `id`, formats it with the arguments (at most 1,023 bytes) and sets it as the text.
    virtual void SetTextFormat(int id, ...);
    // Sets the text (lines separated by "\r\n"); null is ignored.
    virtual void SetText(const char* text);
    virtual void GetText(CString& text);
    // Shows the current value; unless `force`, only when it differs from the value shown last.
    virtual void DrawBar(int force);
    virtual void DrawCount(int value);

    // The Cancel button (or Escape): sets the Cancel flag unless Cancel is locked.
    void OnCancel();
    // Takes a Cancel press from the window, if there was a new one.
    void PollCancel();

    const CString& GetFontFace() const { return m_fontFace; }
    int GetLastDrawn() const { return m_nLastDrawn; }
    bool IsCancelLocked() const { return m_nCancelLock != 0; }
    bool IsBarShown() const { return m_bBarShown; }
    IProgressWindow* GetWindow() const { return m_window.get(); }

    // The newest progress window that still exists, or null.
    static CLinkProgressDlg* Current();

private:
    int m_nLow = 0;
    int m_nHigh = 0;
    int m_nPos = 0;
    int m_nLastDrawn = -1;
    CString m_fontFace;
    CString m_text;
    int m_nCancelLock = 0;
    bool m_bBarShown = true;
    bool m_bCancelSeen = false;
    bool m_bMainWasEnabled = true;
    std::unique_ptr<IProgressWindow> m_window;
};

// Keeps the windows alive, takes a Cancel and moves the current progress bar to `value`: 1 while
// the Cancel flag is clear, else 0 (the bar then stays).
int ProgressPump(long value);

// The process-wide Cancel flag of link transfers (cleared by every link Open).
int GetLinkCancelFlag();
void SetLinkCancelFlag(int flag);

// Installs what runs each time the last progress window has closed (a transfer has ended); null
// removes it. The main window that is asked to close during a transfer closes through it once the
// transfer is over.
void SetLinkProgressEndHandler(std::function<void()> handler);
