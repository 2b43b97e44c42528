/*
 * Plays the user's part for code that opens prompts, so a test can run it without a display. The
 * message, overwrite and file prompts take the same path: a quit check first, then a record of the
 * prompt, then the front answer of that kind's queue, or a test failure and a refusing fallback
 * when the queue is empty. The three queues are separate, so the order between different kinds of
 * prompt is not checked. A progress window is split into a handle, which the caller owns, and a
 * record, which stays here until the destructor.
 */
#include "tests/support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include "platform/QuitRequest.h"

// The poll is counted before the comparison: with cancelAfterPolls at 2, polls 1 and 2 return
// false and poll 3 returns true, as does each later one. With 0 the first poll already cancels.
bool ScriptedProgressWindow::IsCancelled()
{
    ++polls;
    return cancelAfterPolls >= 0 && polls > cancelAfterPolls;
}

namespace {
// The caller owns the window it gets; the test keeps a record of it that outlives it.
class ProgressHandle : public IProgressWindow {
public:
    explicit ProgressHandle(ScriptedProgressWindow* record) : m_record(record) {}
    // Writes into the record, so a handle must be destroyed before the ScriptedUserInterface that
    // owns the record.
    ~ProgressHandle() override { m_record->destroyed = true; }
    void SetText(const CString& text) override { m_record->SetText(text); }
    void SetRange(std::uint32_t lo, std::uint32_t hi) override { m_record->SetRange(lo, hi); }
    void SetPos(std::uint32_t p) override { m_record->SetPos(p); }
    void SetStyle(ProgressStyle s) override { m_record->SetStyle(s); }
    void EnableCancel(bool enable) override { m_record->EnableCancel(enable); }
    bool IsCancelled() override { return m_record->IsCancelled(); }

private:
    ScriptedProgressWindow* m_record;
};
} // namespace

ScriptedUserInterface::~ScriptedUserInterface()
{
    for (auto* p : m_progress)
        delete p;
}

std::vector<CString> ScriptedUserInterface::MessageTexts() const
{
    std::vector<CString> texts;
    for (const auto& p : m_prompts) {
        if (p.kind == Prompt::Message)
            texts.push_back(p.text);
    }
    return texts;
}

void ScriptedUserInterface::VerifyAndClear()
{
    // EXPECT, not ASSERT: a failure here still lets the other queues be checked and cleared.
    EXPECT_TRUE(m_messageAnswers.empty()) << m_messageAnswers.size() << " expected message box(es) never shown";
    EXPECT_TRUE(m_overwriteAnswers.empty()) << m_overwriteAnswers.size() << " expected overwrite question(s) never asked";
    EXPECT_TRUE(m_fileAnswers.empty()) << m_fileAnswers.size() << " expected file dialog(s) never shown";
    m_messageAnswers.clear();
    m_overwriteAnswers.clear();
    m_fileAnswers.clear();
}

namespace {
// The answer of a box closed with Escape, the one a program that is ending gets without a box.
int EscapeAnswer(unsigned style)
{
    // The mask drops icon and default-button bits, so MB_YESNO | MB_ICONQUESTION still finds IDNO.
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}
} // namespace

int ScriptedUserInterface::MessageBox(const CString& text, unsigned style, unsigned helpId)
{
    if (QuitRequested())
        return EscapeAnswer(style);
    // Recorded before the queue is looked at, so an unexpected box shows up in Prompts() too.
    m_prompts.push_back({Prompt::Message, text, style, helpId, false});
    if (m_messageAnswers.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << text.GetString() << "\"";
        return (style & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    }
    int answer = m_messageAnswers.front();
    m_messageAnswers.pop_front();
    return answer;
}

int ScriptedUserInterface::OverwriteQuestion(const CString& text, bool allowAll)
{
    if (QuitRequested())
        return OverwriteNo;
    m_prompts.push_back({Prompt::Overwrite, text, 0, 0, allowAll});
    if (m_overwriteAnswers.empty()) {
        ADD_FAILURE() << "unexpected overwrite question: \"" << text.GetString() << "\"";
        return OverwriteNo;
    }
    int answer = m_overwriteAnswers.front();
    m_overwriteAnswers.pop_front();
    return answer;
}

std::unique_ptr<IProgressWindow> ScriptedUserInterface::CreateProgressWindow(const CString& caption)
{
    auto record = new ScriptedProgressWindow;
    // The caption becomes texts[0]; what SetText passes follows from index 1.
    record->texts.push_back(caption);
    record->cancelAfterPolls = m_cancelAfter;
    m_progress.push_back(record);
    return std::make_unique<ProgressHandle>(record);
}

bool ScriptedUserInterface::FileDialog(const FileDialogRequest& request, std::vector<CString>& paths)
{
    // Cleared ahead of the quit check, so a refused dialog never leaves the caller's old paths
    // behind.
    paths.clear();
    if (QuitRequested())
        return false;
    m_prompts.push_back({Prompt::File, request.title, 0, 0, false});
    m_fileRequests.push_back(request);
    paths.clear();
    if (m_fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected file dialog: \"" << request.title.GetString() << "\"";
        return false;
    }
    paths = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    // An empty queued answer is a cancelled dialog: it is recorded and used up, but returns false.
    return !paths.empty();
}
