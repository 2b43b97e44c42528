#include "platform/UserInterface.h"

#include <cstdio>

namespace {
class QuietProgressWindow : public IProgressWindow {
public:
    void SetText(const CString&) override {}
    void SetRange(std::uint32_t, std::uint32_t) override {}
    void SetPos(std::uint32_t) override {}
    void SetStyle(ProgressStyle) override {}
    void EnableCancel(bool) override {}
    bool IsCancelled() override { return false; }
};

ConsoleUserInterface consoleUi;
IUserInterface* currentUi = &consoleUi;
} // namespace

void IProgressWindow::ShowBarValue(long value, bool isCount)
{
    SetStyle(isCount ? ProgressStyle::Count : ProgressStyle::Percent);
    SetRange(0, isCount ? 0 : 100);
    SetPos(std::uint32_t(value));
}

IUserInterface& UserInterface()
{
    return *currentUi;
}

void SetUserInterface(IUserInterface* ui)
{
    currentUi = ui ? ui : &consoleUi;
}

int ConsoleUserInterface::MessageBox(const CString& text, unsigned style, unsigned)
{
    std::fprintf(stderr, "%s\n", text.GetString());
    // The mask drops icon and default-button bits, so MB_YESNO combined with an icon flag still
    // matches MB_YESNO.
    switch (style & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    default: return IDCANCEL;
    }
}

int ConsoleUserInterface::OverwriteQuestion(const CString& text, bool)
{
    std::fprintf(stderr, "%s\n", text.GetString());
    return OverwriteNo;
}

std::unique_ptr<IProgressWindow> ConsoleUserInterface::CreateProgressWindow(const CString&)
{
    return std::make_unique<QuietProgressWindow>();
}

// m_previous is bound before the body installs this object; the other way round it would refer to
// the capture itself and the forwarded calls would recurse.
MessageCapture::MessageCapture() : m_previous(UserInterface())
{
    SetUserInterface(this);
}

MessageCapture::~MessageCapture()
{
    SetUserInterface(&m_previous == &consoleUi ? nullptr : &m_previous);
}

int MessageCapture::MessageBox(const CString& text, unsigned style, unsigned)
{
    m_texts.push_back(text);
    switch (style & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    default: return IDCANCEL;
    }
}

int MessageCapture::OverwriteQuestion(const CString&, bool)
{
    return OverwriteNo;
}

std::unique_ptr<IProgressWindow> MessageCapture::CreateProgressWindow(const CString&)
{
    return std::make_unique<QuietProgressWindow>();
}
