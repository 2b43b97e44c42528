// The user-interface seam for tests. Every prompt is recorded; answers come from a queue that the
// test fills beforehand; a prompt with no queued answer fails the test (and gets the safe answer),
// and answers left unused when the test ends fail it too. Once the program is ending (QuitRequested)
// nothing opens: each prompt gets its Escape answer at once, unrecorded, as from the real seam.
//
// The test runner installs a fresh one before every test: reach it with TestUi().
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/UserInterface.h"

// A progress window double: records what it was told; presses Cancel after a number of polls.
class ScriptedProgressWindow : public IProgressWindow {
public:
    void SetText(const CString& text) override { texts.push_back(text); }
    void SetRange(std::uint32_t lo, std::uint32_t hi) override { lower = lo; upper = hi; }
    void SetPos(std::uint32_t p) override { position = p; positions.push_back(p); }
    void SetStyle(ProgressStyle s) override { style = s; }
    void EnableCancel(bool enable) override { cancelEnabled = enable; }
    bool IsCancelled() override;

    std::vector<CString> texts;
    std::vector<std::uint32_t> positions;
    std::uint32_t lower = 0, upper = 0, position = 0;
    ProgressStyle style = ProgressStyle::None;
    bool cancelEnabled = true;
    // Cancel is reported from the (n+1)-th IsCancelled() call on; -1: never.
    int cancelAfterPolls = -1;
    int polls = 0;
    bool destroyed = false;
};

class ScriptedUserInterface : public IUserInterface {
public:
    struct Prompt {
        enum Kind { Message, Overwrite, File } kind;
        CString text;
        unsigned style = 0;
        unsigned helpId = 0;
        bool allowAll = false;
    };

    ~ScriptedUserInterface() override;

    // Queue the answer for the next prompt of that kind.
    void ExpectMessage(int answer = IDOK) { m_messageAnswers.push_back(answer); }
    void ExpectOverwrite(int answer) { m_overwriteAnswers.push_back(answer); }
    // A file dialog answered with these paths (empty: cancelled).
    void ExpectFileDialog(std::vector<CString> paths) { m_fileAnswers.push_back(std::move(paths)); }
    // Progress windows made from now on press Cancel after `polls` polls (-1: never).
    void CancelProgressAfter(int polls) { m_cancelAfter = polls; }

    const std::vector<Prompt>& Prompts() const { return m_prompts; }
    // Texts of the message boxes shown so far.
    std::vector<CString> MessageTexts() const;
    const std::vector<FileDialogRequest>& FileRequests() const { return m_fileRequests; }
    // The progress windows created so far (owned by their callers; `destroyed` tells which are gone).
    const std::vector<ScriptedProgressWindow*>& ProgressWindows() const { return m_progress; }
    int PumpCount() const { return m_pumps; }
    bool MainWindowEnabled() const { return m_mainEnabled; }
    // Checks that every queued answer was used, then forgets the queues.
    void VerifyAndClear();

    int MessageBox(const CString& text, unsigned style, unsigned helpId) override;
    int OverwriteQuestion(const CString& text, bool allowAll) override;
    std::unique_ptr<IProgressWindow> CreateProgressWindow(const CString& caption) override;
    void EnableMainWindow(bool enable) override { m_mainEnabled = enable; }
    bool IsMainWindowEnabled() override { return m_mainEnabled; }
    bool FileDialog(const FileDialogRequest& request, std::vector<CString>& paths) override;
    void PumpEvents() override { ++m_pumps; }

private:
    std::vector<Prompt> m_prompts;
    std::deque<int> m_messageAnswers;
    std::deque<int> m_overwriteAnswers;
    std::deque<std::vector<CString>> m_fileAnswers;
    std::vector<FileDialogRequest> m_fileRequests;
    std::vector<ScriptedProgressWindow*> m_progress;
    int m_cancelAfter = -1;
    int m_pumps = 0;
    bool m_mainEnabled = true;
};

// The scripted seam installed for the running test.
ScriptedUserInterface& TestUi();

// The texts, one a line, for a failure's report.
inline std::string Joined(const std::vector<CString>& texts)
{
    std::string all;
    for (const CString& text : texts)
        all += std::string(text.GetString()) + "\n--\n";
    return all;
}

// The reason a message gives: its second line (right below the heading, before any advice), or
// nothing for a message of one line.
inline std::string ReasonLine(const std::string& text)
{
    const std::size_t first = text.find('\n');
    if (first == std::string::npos)
        return std::string();
    const std::size_t end = text.find('\n', first + 1);
    return text.substr(first + 1, end == std::string::npos ? std::string::npos : end - first - 1);
}
